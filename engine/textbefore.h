#pragma once

#include <QString>
#include <QStringView>

// The text of the current segment before its delimiter. Usually one piece of the line
// remainder, seen in place; only a doubled delimiter makes it a text of its own. It is read
// while the remainder it came from is unchanged (the item it stands before is dispatched).
class TextBefore
{
public:
    void clear()
    {
        m_view = QStringView();
        m_ownsText = false;
    }
    void append(QStringView piece)
    {
        if (!m_ownsText && m_view.isEmpty()) {
            m_view = piece;
            return;
        }
        if (!m_ownsText) {
            m_owned.resize(0); // keeps its storage
            m_owned += m_view;
            m_ownsText = true;
        }
        m_owned += piece;
        m_view = m_owned;
    }
    void dropLeading(qsizetype count) { m_view = m_view.mid(count); }

    QStringView view() const { return m_view; }
    QString toString() const { return m_view.toString(); }
    bool isEmpty() const { return m_view.isEmpty(); }

private:
    QString m_owned;
    QStringView m_view;
    bool m_ownsText = false;
};
