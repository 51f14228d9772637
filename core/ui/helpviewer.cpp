/*
 * Shows help pages in one window that is reused until it is closed. The showHelp functions get
 * that window from openHelpWindow(), which creates it if needed, ties it to the active modal
 * window and places it; they then load a page and call bringToFront(). Topics, pages and searches
 * all end in setSource() on the browser, so they share one history. A search is a URL too, whose
 * page HelpBrowser builds when asked to load it. The help folder is a setting common to the whole
 * process.
 */
#include "helpviewer.h"

#include "helpplacement.h"
#include "helpsearch.h"

#include "core/appinit.h"
#include "core/helptopics.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Empty until setHelpFolder() is called; helpFolder() then falls back to the help folder beside
// the program.
QString g_helpFolder;

const QString SearchScheme = u"search"_s;

// Search results are pages of their own, "search:results?q=words", made when they are
// shown, so that Back and Forward go through them like through any topic.
class HelpBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    // Answers search addresses with generated HTML and leaves everything else, such as the style
    // sheet the results link to, to the base class. The search runs again on each load, so going
    // back to a results page reads the topics anew.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::HtmlResource || name.scheme() != SearchScheme)
            return QTextBrowser::loadResource(type, name);
        const QString folder = HelpViewer::helpFolder();
        // Undoes the percent-encoding, so that the search gets the words as they were typed.
        const QString query = QUrlQuery(name).queryItemValue(u"q"_s, QUrl::FullyDecoded);
        return helpSearchResultsHtml(folder, query, searchHelp(folder, query));
    }
};

QUrl pageUrl(const QString &page)
{
    return QUrl::fromLocalFile(HelpViewer::helpFolder() + u'/' + page);
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new HelpBrowser(this))
    , m_search(new QLineEdit(this))
{
    setObjectName(u"HelpViewer"_s);
    m_browser->setObjectName(u"txtHelpTopic"_s);
    m_browser->setOpenLinks(true);
    // Taken from the folder set at this moment; a later setHelpFolder() does not change the search
    // paths of an open window.
    m_browser->setSearchPaths({helpFolder()});

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(u"HelpToolbar"_s);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto addAction = [&](const QString &name, const QString &text, QStyle::StandardPixmap icon,
                         const QKeySequence &key) {
        QAction *action = toolbar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(name);
        action->setShortcut(key);
        return action;
    };
    QAction *back = addAction(u"cmdBack"_s, tr("&Back"), QStyle::SP_ArrowBack, QKeySequence::Back);
    QAction *forward = addAction(u"cmdForward"_s, tr("&Forward"), QStyle::SP_ArrowForward,
                                 QKeySequence::Forward);
    QAction *home = addAction(u"cmdHome"_s, tr("&Contents"), QStyle::SP_DirHomeIcon,
                              QKeySequence(Qt::ALT | Qt::Key_Home));
    QAction *index
        = addAction(u"cmdIndex"_s, tr("&Index"), QStyle::SP_FileDialogListView, QKeySequence());
    // A new window has no history; the browser's signals below enable the two actions once there
    // is somewhere to go.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, &HelpViewer::showContents);
    connect(index, &QAction::triggered, this, &HelpViewer::showIndex);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    m_search->setObjectName(u"txtSearch"_s);
    m_search->setPlaceholderText(tr("Search all topics"));
    m_search->setClearButtonEnabled(true);
    toolbar->addSeparator();
    toolbar->addWidget(m_search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(m_search->text()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_browser);
    resize(560, 480);
    // The title belongs to the loaded document, so it is read after the source has changed.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
}

QString HelpViewer::helpFolder()
{
    return g_helpFolder.isEmpty() ? appFolder() + u"/help"_s : g_helpFolder;
}

void HelpViewer::setHelpFolder(const QString &folder)
{
    g_helpFolder = folder;
}

// Gives an empty string both for a number without a page and for a page whose file does not exist,
// so showTopic() has one case to test.
QString HelpViewer::topicFile(int context)
{
    const QString page = helpPageForContext(context);
    if (page.isEmpty())
        return QString();
    const QString file = helpFolder() + u'/' + page;
    return QFileInfo::exists(file) ? file : QString();
}

void HelpViewer::showContents()
{
    m_browser->setSource(pageUrl(helpContentsPage()));
}

void HelpViewer::showIndex()
{
    m_browser->setSource(pageUrl(helpIndexPage()));
}

void HelpViewer::showTopic(int context)
{
    const QString file = topicFile(context);
    if (file.isEmpty())
        showContents();
    else
        m_browser->setSource(QUrl::fromLocalFile(file));
}

void HelpViewer::showPage(const QString &page)
{
    if (page.isEmpty() || !QFileInfo::exists(helpFolder() + u'/' + page))
        showContents();
    else
        m_browser->setSource(pageUrl(page));
}

void HelpViewer::search(const QString &query)
{
    // A blank query leaves the current page and the search field as they are.
    if (query.trimmed().isEmpty())
        return;
    // Matters when the search is started from code: the field then shows the words the results
    // belong to.
    m_search->setText(query);
    QUrl url;
    url.setScheme(SearchScheme);
    url.setPath(u"results"_s);
    QUrlQuery items;
    // Blanks are evened out, so "a  b" and "a b" lead to the same address.
    items.addQueryItem(u"q"_s, query.simplified());
    url.setQuery(items);
    m_browser->setSource(url);
}

void HelpViewer::placeBeside(QWidget *caller)
{
    QWidget *window = caller ? caller->window() : nullptr;
    // Without a visible caller, or when the help window is its own caller, the window stays where
    // it is.
    if (!window || window == this || !window->isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect place = helpWindowPlace(window->frameGeometry(), frame.size(),
                                        window->screen()->availableGeometry());
    // The place is measured with the frame but resize() takes the size without it, so the inner
    // size loses what the frame has to lose. With an inner height of 480, a frame height of 519
    // and a place 500 high, it becomes 461.
    if (place.size() != frame.size())
        resize(size() - (frame.size() - place.size()));
    move(place.topLeft());
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

HelpViewer *openHelpWindow(QWidget *caller)
{
    // Turns null by itself when the window is deleted on closing, so the next request creates a
    // new one instead of using a dangling pointer.
    static QPointer<HelpViewer> viewer;
    // Settled before the help window is shown and activated, while the active window is still the
    // one that asked.
    if (!caller)
        caller = QApplication::activeWindow();
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A modal window blocks every window outside it, so the help opens as a window of the
    // modal one, usable while that waits (and closed with it).
    QWidget *modal = QApplication::activeModalWidget();
    // With no modal window the parent goes back to null, which frees the help from an earlier
    // dialog. Qt::Window has to be given again, or the viewer would be embedded in the dialog as a
    // child.
    if (viewer->parentWidget() != modal)
        viewer->setParent(modal, Qt::Window);
    viewer->placeBeside(caller);
    return viewer;
}

// show() is needed for an open window as well, since setParent() hides it.
HelpViewer *bringToFront(HelpViewer *viewer)
{
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace

HelpViewer *showHelp(int context, QWidget *caller)
{
    HelpViewer *viewer = openHelpWindow(caller);
    viewer->showTopic(context);
    return bringToFront(viewer);
}

HelpViewer *showHelpPage(const QString &page, QWidget *caller)
{
    HelpViewer *viewer = openHelpWindow(caller);
    viewer->showPage(page);
    return bringToFront(viewer);
}

HelpViewer *showHelpSearch(QWidget *caller)
{
    HelpViewer *viewer = openHelpWindow(caller);
    // A window already open keeps its page; a new one has no source and gets the contents, so that
    // it does not come up blank.
    if (viewer->browser()->source().isEmpty())
        viewer->showContents();
    bringToFront(viewer);
    viewer->searchField()->setFocus();
    // Selects the previous query, so that typing replaces it.
    viewer->searchField()->selectAll();
    return viewer;
}
