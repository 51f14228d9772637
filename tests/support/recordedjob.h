#pragma once

#include "core/ui/frmprint.h"

#include <QStringList>

// A print job that records the lines it draws (blank ones left out) on pages of a fixed size,
// each character 100 units wide and each line 200 high.
class RecordedJob : public PrintJob, public PrintSurface
{
public:
    explicit RecordedJob(QStringList &lines)
        : m_lines(lines)
    {}
    PrintSurface &surface() override { return *this; }
    QSizeF pageSize() const override { return QSizeF(12000, 15000); }
    bool portrait() const override { return true; }
    double textWidth(const QString &text, const QFont &) const override
    {
        return 100.0 * text.size();
    }
    double textHeight(const QString &, const QFont &) const override { return 200; }
    void drawText(double, double, const QString &text, const QFont &) override
    {
        if (!text.trimmed().isEmpty())
            m_lines.append(text);
    }
    void newPage() override {}

private:
    QStringList &m_lines;
};
