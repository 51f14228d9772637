// kvrnabt: the About window. One window at a time: a second start brings the first window
// to the front and ends.

#include "frmabout.h"

#include "core/appinit.h"
#include "core/ui/textboxes.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>

using namespace Qt::StringLiterals;

namespace {

bool activateRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(aboutInstanceName());
    if (!socket.waitForConnected(500))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(500);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(suiteVersion());
    if (activateRunningInstance())
        return 0;

    QLocalServer server;
    QLocalServer::removeServer(aboutInstanceName()); // a socket left by an ended program
    server.listen(aboutInstanceName());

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
