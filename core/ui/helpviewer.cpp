#include "helpviewer.h"

#include "core/appinit.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(u"HelpViewer"_s);
    m_browser->setObjectName(u"txtHelpTopic"_s);
    m_browser->setOpenLinks(true);
    m_browser->setSearchPaths({helpFolder()});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 480);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
}

namespace {
QString g_helpFolder;
}

QString HelpViewer::helpFolder()
{
    return g_helpFolder.isEmpty() ? appFolder() + u"/help"_s : g_helpFolder;
}

void HelpViewer::setHelpFolder(const QString &folder)
{
    g_helpFolder = folder;
}

QString HelpViewer::topicFile(int context)
{
    const QString file = helpFolder() + u'/' + QString::number(context) + u".html"_s;
    return QFileInfo::exists(file) ? file : QString();
}

void HelpViewer::showContents()
{
    m_browser->setSource(QUrl::fromLocalFile(helpFolder() + u"/contents.html"_s));
}

void HelpViewer::showTopic(int context)
{
    const QString file = topicFile(context);
    if (file.isEmpty())
        showContents();
    else
        m_browser->setSource(QUrl::fromLocalFile(file));
}

HelpViewer *showHelp(int context)
{
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->showTopic(context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}
