/*
 * Two print jobs that are their own surface, so whatever prints through them draws straight into
 * the recorder. RecordedJob measures with fixed sizes and draws nothing, while WatchedJob passes
 * measuring and drawing on to the job it wraps. Both append to a list of the caller's, held by
 * reference, which must outlive the job.
 */
#pragma once

#include "core/ui/frmprint.h"

#include <QList>
#include <QStringList>

#include <memory>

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
    // The font plays no part: ten characters are 1000 wide, so the full page width of 12000 holds
    // 120.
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
    // Page breaks leave no trace, so the lines of all pages form one continuous list.
    void newPage() override {}

private:
    QStringList &m_lines;
};

// A real print job that also records where each line was drawn, in twips.
class WatchedJob : public PrintJob, public PrintSurface
{
public:
    struct Line
    {
        double x;
        double y;
        QString text;
        int page = 1;
        bool bold = false;
    };

    WatchedJob(std::unique_ptr<PrintJob> job, QList<Line> &lines)
        : m_job(std::move(job))
        , m_lines(lines)
    {}
    PrintSurface &surface() override { return *this; }
    QSizeF pageSize() const override { return real().pageSize(); }
    bool portrait() const override { return real().portrait(); }
    double textWidth(const QString &text, const QFont &font) const override
    {
        return real().textWidth(text, font);
    }
    double textHeight(const QString &text, const QFont &font) const override
    {
        return real().textHeight(text, font);
    }
    void drawText(double x, double y, const QString &text, const QFont &font) override
    {
        // A blank line is missing from the record but still reaches the real job, whose output
        // stays the same.
        if (!text.trimmed().isEmpty())
            m_lines.append({x, y, text, m_page, font.bold()});
        real().drawText(x, y, text, font);
    }
    void newPage() override
    {
        real().newPage();
        // Text drawn after the first page break is recorded as page 2.
        ++m_page;
    }

private:
    PrintSurface &real() const { return m_job->surface(); }
    std::unique_ptr<PrintJob> m_job;
    QList<Line> &m_lines;
    int m_page = 1;
};
