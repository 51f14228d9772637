/*
 * Helpers for tests that run an add-in on a private bus: they register it as a startable service,
 * provide a project to open and read back its log.
 */
#include "devenvfixture.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QString testAddInProgram()
{
    return QStringLiteral(KVRN_TEST_DIR "/devenvtestaddin");
}

bool registerTestAddIn(const PrivateSessionBus &bus, const QString &className, const QString &mode,
                       const QString &log)
{
    // QSaveFile puts the file in place only at commit, so a failed write leaves no partial service
    // file.
    QSaveFile file(bus.dataHome() + u"/dbus-1/services/"_s + className + u".service"_s);
    const QString text = u"[D-BUS Service]\nName=%1\nExec=%2 --class=%1 --mode=%3 --log=%4 "
                         u"-Embedding\n"_s.arg(className, testAddInProgram(), mode, log);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0 && file.commit();
}

QString copySampleProject(const QString &folder)
{
    const QDir sample(QStringLiteral(KVRN_SOURCE_DIR "/devenv/sample"));
    for (const QString &name : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(name), folder + u'/' + name);
    return folder + u"/Project1.vbp"_s;
}

QStringList logLines(const QString &path)
{
    QFile file(path);
    // A log that cannot be opened, for instance because nothing was written yet, counts as having
    // no lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
