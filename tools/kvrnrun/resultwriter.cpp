#include "resultwriter.h"

#include <cstdio>

namespace {

// Bytes gathered before one write to standard output.
constexpr qsizetype WriteSize = 1 << 16;

} // namespace

ResultWriter::ResultWriter()
{
    // Written by descriptor, with no buffer between: the writes are gathered here.
    m_out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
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
    const QByteArray bytes = text.toUtf8();
    if (m_pending.isEmpty() && bytes.size() >= WriteSize) { // a piece of the run, most often
        writeOut(bytes);
        return;
    }
    m_pending += bytes;
    if (m_pending.size() >= WriteSize)
        writePending();
}

void ResultWriter::writeOut(const QByteArray &bytes)
{
    // A reader that went away or a full disk cuts the output short: that is told, and the
    // rest is not tried.
    if (!ok() || bytes.isEmpty())
        return;
    if (m_out.write(bytes) != bytes.size())
        m_error = m_out.errorString();
}

void ResultWriter::writePending()
{
    writeOut(m_pending);
    m_pending.resize(0); // the storage serves the next bytes
}

void ResultWriter::writeBytes(const QByteArray &bytes)
{
    writePending();
    writeOut(bytes);
}

void ResultWriter::flush()
{
    if (!m_held.isEmpty())
        m_pending += std::exchange(m_held, QString()).toUtf8();
    writePending();
    m_out.flush();
}
