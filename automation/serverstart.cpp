#include "serverstart.h"

#include "automationserver.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

ServerStart serverStartFromArguments(QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        ServerStart start = ServerStart::StandAlone;
        if (a.compare(Automation::EmbeddingArgument, Qt::CaseInsensitive) == 0
            || a.compare(u"/Embedding"_s, Qt::CaseInsensitive) == 0)
            start = ServerStart::Embedding;
        else if (a.compare(Automation::RegisterArgument, Qt::CaseInsensitive) == 0
                 || a.compare(u"-REGSERVER"_s, Qt::CaseInsensitive) == 0)
            start = ServerStart::Register;
        if (start != ServerStart::StandAlone) {
            arguments.removeAt(i);
            return start;
        }
    }
    return ServerStart::StandAlone;
}

QString activationFilePath(const QString &className)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + u"/dbus-1/services/"_s + className + u".service"_s;
}

namespace {

// A path as one argument of the activation file's Exec line, which the bus splits like a
// shell does.
QString execArgument(const QString &path)
{
    QString quoted = path;
    quoted.replace(u'\'', u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

} // namespace

bool registerServer(const QString &className, const QString &programPath, QString &errorText)
{
    const QString file = activationFilePath(className);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        errorText = u"Unable to create the folder of "_s + file;
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        errorText = u"Unable to write "_s + file + u": "_s + out.errorString();
        return false;
    }
    const QString text = u"[D-BUS Service]\nName="_s + className + u"\nExec="_s
                         + execArgument(QFileInfo(programPath).absoluteFilePath()) + u' '
                         + Automation::EmbeddingArgument + u'\n';
    out.write(text.toUtf8());
    if (!out.commit()) {
        errorText = u"Unable to write "_s + file + u": "_s + out.errorString();
        return false;
    }
    return true;
}

ServerLifetime::ServerLifetime(AutomationServer &server, bool embedding,
                               std::function<bool()> windowsOpen, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_embedding(embedding)
    , m_windowsOpen(std::move(windowsOpen))
{
    connect(&m_server, &AutomationServer::idle, this, &ServerLifetime::check, Qt::QueuedConnection);
    connect(&m_timer, &QTimer::timeout, this, &ServerLifetime::check);
    m_timer.start(1000);
}

void ServerLifetime::check()
{
    if (m_ended)
        return;
    const bool busGone = !m_server.connection().isConnected();
    bool idle = false;
    if (!busGone && m_embedding && m_server.createdObjectCount() == 0
        && !(m_windowsOpen && m_windowsOpen())) {
        // The client that started the program creates its object at once; a program that
        // never got one ends after a grace of ten seconds.
        idle = m_server.hasCreatedObjects() || ++m_idleChecks >= 10;
    }
    if (idle && !m_withdrawn) {
        // A client may be asking for an object just now: give up the name first, serve what
        // is already on its way, and end only when that brought nothing.
        m_withdrawn = true;
        m_server.withdraw();
        QTimer::singleShot(250, this, &ServerLifetime::check);
        return;
    }
    if (busGone || idle) {
        m_ended = true;
        m_timer.stop();
        Q_EMIT ended();
    }
}
