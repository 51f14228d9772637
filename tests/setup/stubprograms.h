#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program folder of stand-in programs: each records its start ("name argument...") in the
// folder's start log and ends with the status it was given for that kind of start.
struct StubProgram
{
    int registrationStatus = 0; // the start with /REGSERVER
    int plainStatus = 0;        // the start without arguments
    bool executable = true;
    bool plainHangs = false; // the start without arguments never ends by itself
};

class StubProgramFolder
{
public:
    using Stub = StubProgram;

    QString path() const { return m_dir.path(); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("starts.log")); }

    bool add(const QString &name) { return add(name, Stub()); }
    bool add(const QString &name, const Stub &stub)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "echo \"$(basename \"$0\") $*\" >> '%1'\n"
                                              "if [ \"$1\" = /REGSERVER ]; then exit %2; fi\n"
                                              "%4"
                                              "exit %3\n")
                                   .arg(logPath())
                                   .arg(stub.registrationStatus)
                                   .arg(stub.plainStatus)
                                   .arg(stub.plainHangs ? QStringLiteral("echo $$ >> '%1'\n"
                                                                         "exec sleep 600\n")
                                                              .arg(hangingPidsPath())
                                                        : QString());
        file.write(script.toUtf8());
        file.close();
        QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
        if (stub.executable)
            mode |= QFile::ExeOwner;
        return file.setPermissions(mode);
    }

    QString hangingPidsPath() const { return m_dir.filePath(QStringLiteral("hanging.pids")); }

    // The processes of the starts that hang.
    QList<qint64> hangingPids() const
    {
        QFile file(hangingPidsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<qint64> pids;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                pids.append(line.trimmed().toLongLong());
        }
        return pids;
    }

    // The starts so far, one a line, each without trailing blanks.
    QStringList starts() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        return lines;
    }

private:
    QTemporaryDir m_dir;
};
