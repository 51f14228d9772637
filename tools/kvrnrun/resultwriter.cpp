#include "resultwriter.h"

#include <cstdio>

ResultWriter::ResultWriter()
{
    m_out.open(stdout, QIODevice::WriteOnly);
}

ResultWriter::~ResultWriter()
{
    flush();
}

void ResultWriter::write(QStringView text)
{
    if (text.isEmpty())
        return;
    if (!m_held.isEmpty()) {
        QString joined = std::exchange(m_held, QString());
        joined += text;
        write(joined);
        return;
    }
    if (text.back().isHighSurrogate()) {
        m_held = text.back();
        text.chop(1);
    }
    m_out.write(text.toUtf8());
}

void ResultWriter::writeBytes(const QByteArray &bytes)
{
    m_out.write(bytes);
}

void ResultWriter::flush()
{
    if (!m_held.isEmpty())
        m_out.write(std::exchange(m_held, QString()).toUtf8());
    m_out.flush();
}
