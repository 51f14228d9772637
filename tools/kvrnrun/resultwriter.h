#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

// Standard output of kvrnrun: the result in UTF-8, written piece by piece as the run hands
// it over, in writes of 64 KB or more. A piece that ends inside a surrogate pair keeps its first
// half for the next, so the pieces make the bytes the whole text would.
class ResultWriter
{
public:
    ResultWriter();
    ~ResultWriter();
    void write(QStringView text);
    void writeBytes(const QByteArray &bytes);
    void flush();
    // Whether every byte so far reached standard output; otherwise why not.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    void writePending();
    void writeOut(const QByteArray &bytes);

    QFile m_out;
    QByteArray m_pending; // written when it has grown to a write's size, or at a flush
    QString m_held;       // a high surrogate that ended the last piece
    QString m_error;      // of the first write that failed; nothing is written after it
};
