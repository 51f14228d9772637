// kvrnabt: the About window. One window at a time: a second start brings the first window
// to the front and ends.

#include "frmabout.h"

#include "core/appinit.h"
#include "core/ui/appicon.h"
#include "core/ui/textboxes.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace {

// Hands the start over to the program that serves `name`: true when one answered.
bool activateRunningInstance(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    return true;
}

enum class Start { Listening, HandedOver, NoSocket };

// Waits at `name` for later starts, or hands this start over to the program already waiting
// there. A socket that no program answers was left by one that ended without closing it, and
// gives way; one that a program answers is never removed.
Start listenForLaterStarts(QLocalServer &server, const QString &name)
{
    if (name.isEmpty())
        return Start::NoSocket;
    // Starts at the same moment take turns, so that none removes a socket another has just
    // begun to serve.
    QLockFile turn(name + u".lock"_s);
    turn.tryLock(5000);
    if (server.listen(name))
        return Start::Listening;
    if (server.serverError() != QAbstractSocket::AddressInUseError)
        return Start::NoSocket;
    if (activateRunningInstance(name))
        return Start::HandedOver;
    QLocalServer::removeServer(name);
    return server.listen(name) ? Start::Listening : Start::NoSocket;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(suiteVersion());
    setSuiteWindowIcon();
    QLocalServer server;
    if (listenForLaterStarts(server, aboutInstanceName()) == Start::HandedOver)
        return 0;

    frmAbout window(aboutVersionLine(app.arguments().mid(1).join(u' '), suiteVersion()));
    QObject::connect(&server, &QLocalServer::newConnection, &window, [&] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            window.showNormal();
            window.raise();
            window.activateWindow();
        }
    });
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    CenterForm(nullptr, &window);
    window.show();
    return app.exec();
}
