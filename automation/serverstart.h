#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class AutomationServer;

// How a server program was started: by the user, by automation ("-Embedding", which the
// activation file puts on the command line), or to register its class ("/REGSERVER").
enum class ServerStart { StandAlone, Embedding, Register };

namespace Automation {
inline const QString EmbeddingArgument = QStringLiteral("-Embedding");
inline const QString RegisterArgument = QStringLiteral("/REGSERVER");
} // namespace Automation

// Reads and removes the start argument from a program's arguments (the program name
// first). Letter case of the arguments is ignored.
ServerStart serverStartFromArguments(QStringList &arguments);

// The activation file of a class: $XDG_DATA_HOME/dbus-1/services/<class>.service.
QString activationFilePath(const QString &className);
// Writes the activation file that starts `programPath` with "-Embedding" when a client asks
// for the class.
bool registerServer(const QString &className, const QString &programPath, QString &errorText);

// Ends a server program at the right time: started by automation, when it holds no object and
// shows no window; started either way, when its bus goes away.
class ServerLifetime : public QObject
{
    Q_OBJECT
public:
    // `windowsOpen` tells whether the program shows a window.
    ServerLifetime(AutomationServer &server, bool embedding, std::function<bool()> windowsOpen,
                   QObject *parent = nullptr);

    // Checks now (also done each second and when the last object goes).
    void check();

Q_SIGNALS:
    void ended();

private:
    AutomationServer &m_server;
    bool m_embedding;
    std::function<bool()> m_windowsOpen;
    QTimer m_timer;
    int m_idleChecks = 0;
    bool m_withdrawn = false;
    bool m_ended = false;
};
