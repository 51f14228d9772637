// The outline under a real tree view, wired as the library window wires it: the view's expand
// and collapse notifications run the outline's actions, and the view follows the rows that the
// outline marks itself.

#include "library/myoutline.h"
#include "library/outlinewindow.h"

#include "core/catalogdb.h"
#include "support/testcatalog.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The outline's window over a QTreeView.
class ViewWindow : public OutlineWindow
{
public:
    ViewWindow(MyOutline &outline, QTreeView &view)
        : m_outline(outline)
        , m_view(view)
    {
        // The functor connections run the action directly, so a folder's rows are already in the
        // outline when expand() or collapse() returns to the test.
        QObject::connect(&view, &QTreeView::expanded,
                         [this](const QModelIndex &index) { act(MyOutline::ExpandNode, index); });
        QObject::connect(&view, &QTreeView::collapsed,
                         [this](const QModelIndex &index) { act(MyOutline::CollapseNode, index); });
        // The way back: a row marked by the outline is expanded in the view, which then emits
        // expanded and enters act() again while the first update may still be running. The tests
        // count the status texts to see that this second call reads nothing twice.
        QObject::connect(&outline, &MyOutline::expandMarkChanged, &view, &QTreeView::setExpanded);
    }

    int whoOwnsFocus() const override { return 1; }
    qint32 focusOutLineIndex() const override { return -1; }
    int selectedOutlineRow() const override { return m_outline.outlineRow(m_view.currentIndex()); }
    void selectOutlineRow(int row) override { m_view.setCurrentIndex(m_outline.indexOfRow(row)); }
    int topOutlineRow() const override
    {
        // The point lies one pixel inside the viewport, on the topmost visible row. A negative row
        // number is raised to 0.
        return std::max(m_outline.outlineRow(m_view.indexAt(QPoint(1, 1))), 0);
    }
    void setTopOutlineRow(int row) override
    {
        m_view.scrollTo(m_outline.indexOfRow(row), QAbstractItemView::PositionAtTop);
    }
    void showStatus(const QString &text) override
    {
        // Pending events run in the middle of an outline update, so the view may lay itself out
        // and paint at this moment. The model has to be consistent whenever it reports a status.
        statuses.append(text);
        QCoreApplication::processEvents();
    }
    void updateTreeList() override {}

    QStringList statuses;
    QStringList failures;

private:
    // A slot has no caller to return an error to, so errors are gathered in failures and the tests
    // check at their end that the list is empty.
    void act(int action, const QModelIndex &index)
    {
        QString error;
        if (!m_outline.DBUpdateTree(*this, action, error, m_outline.outlineRow(index)))
            failures.append(error);
    }

    MyOutline &m_outline;
    QTreeView &m_view;
};

// Catalog with A > A1 > A1x and B > B1 under the root. Members are destroyed in reverse order, so
// the catalog outlives the model and the model outlives the view.
struct Fixture
{
    Fixture()
    {
        a = storeFolder(RootFolderID, u"A"_s);
        a1 = storeFolder(a, u"A1"_s);
        a1x = storeFolder(a1, u"A1x"_s);
        b = storeFolder(RootFolderID, u"B"_s);
        storeFolder(b, u"B1"_s);
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
    }

    // Works only for a folder whose row is in the outline now: findFolderRow gives -1 for the
    // others, such as A1 while A is collapsed.
    QModelIndex indexOf(qint32 key) const { return model.indexOfRow(model.findFolderRow(key)); }

    TestCatalog catalog;
    qint32 a = 0, a1 = 0, a1x = 0, b = 0;
    MyOutline model;
    // Watches the model's signals during every test; Fatal ends the run at the first inconsistent
    // one.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QTreeView view;
    ViewWindow window{model, view};
};

} // namespace

class tst_OutlineView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theViewShowsTheRoot();
    void userExpandsAndCollapses_data();
    void userExpandsAndCollapses();
    void revealExpandsTheViewOnce();
    void refreshKeepsTheViewsExpansion();
};

void tst_OutlineView::theViewShowsTheRoot()
{
    Fixture f;
    QString error;
    QVERIFY(f.model.DBUpdateTree(f.window, MyOutline::RebuildRoot, error, 0));
    // Nothing here touches the view, so this expansion can only have come through
    // expandMarkChanged.
    QVERIFY(f.view.isExpanded(f.model.indexOfRow(0)));
    QCOMPARE(f.view.currentIndex(), f.model.indexOfRow(0));
    QCOMPARE(f.window.statuses, QStringList{u"Expanding ' Catalog'"_s});
    // A folder with subfolders shows its expander before they are read.
    QVERIFY(f.model.hasChildren(f.indexOf(f.a)));
    QCOMPARE(f.model.rowCount(f.indexOf(f.a)), 0);
}

void tst_OutlineView::userExpandsAndCollapses_data()
{
    QTest::addColumn<bool>("collapse");
    QTest::newRow("expand") << false;
    QTest::newRow("expand, then collapse") << true;
}

void tst_OutlineView::userExpandsAndCollapses()
{
    QFETCH(bool, collapse);
    Fixture f;
    QString error;
    QVERIFY(f.model.DBUpdateTree(f.window, MyOutline::RebuildRoot, error, 0));
    // Drops the status of the root, so that the list below holds only what the expansion by the
    // view caused.
    f.window.statuses.clear();
    f.view.expand(f.indexOf(f.a));
    QCOMPARE(f.window.statuses, QStringList{u"Expanding ' Catalog\\A'"_s});
    QCOMPARE(f.model.rowCount(f.indexOf(f.a)), 1);
    QCOMPARE(f.model.folderPicture(f.model.findFolderRow(f.a)), int(MyOutline::SubfoldersShown));
    if (collapse) {
        f.view.collapse(f.indexOf(f.a));
        QCOMPARE(f.model.rowCount(f.indexOf(f.a)), 0);
        QCOMPARE(f.model.folderPicture(f.model.findFolderRow(f.a)),
                 int(MyOutline::SubfoldersHidden));
        // Collapsing takes the subfolder rows out of the outline instead of just hiding them.
        QCOMPARE(f.model.findFolderRow(f.a1), -1);
    }
    QVERIFY(f.window.failures.isEmpty());
}

// The rows the outline expands itself show expanded in the view, and each folder is read once.
void tst_OutlineView::revealExpandsTheViewOnce()
{
    Fixture f;
    QString error;
    // The last argument is the key of the folder to reveal. Its three ancestors are read and
    // expanded from the top down; A1x itself is selected only.
    QVERIFY(f.model.DBUpdateTree(f.window, MyOutline::RebuildRoot, error, f.a1x));
    QCOMPARE(f.window.statuses,
             (QStringList{u"Expanding ' Catalog'"_s, u"Expanding ' Catalog\\A'"_s,
                          u"Expanding ' Catalog\\A\\A1'"_s}));
    QVERIFY(f.view.isExpanded(f.indexOf(f.a)));
    QVERIFY(f.view.isExpanded(f.indexOf(f.a1)));
    QCOMPARE(f.view.currentIndex(), f.indexOf(f.a1x));
    QVERIFY(f.window.failures.isEmpty());
}

void tst_OutlineView::refreshKeepsTheViewsExpansion()
{
    Fixture f;
    QString error;
    QVERIFY(f.model.DBUpdateTree(f.window, MyOutline::RebuildRoot, error, f.a1x));
    f.view.expand(f.indexOf(f.b));
    QVERIFY(f.model.DBUpdateTree(f.window, MyOutline::RefreshTree, error));
    // Root, A and A1 were expanded by the outline, B through the view; the refresh has to keep
    // both kinds.
    for (qint32 key : {RootFolderID, f.a, f.a1, f.b})
        QVERIFY(f.view.isExpanded(f.indexOf(key)));
    QVERIFY(!f.view.isExpanded(f.indexOf(f.a1x)));
    QCOMPARE(f.view.currentIndex(), f.indexOf(f.a1x));
    QVERIFY(f.window.failures.isEmpty());
}

// A QTreeView needs a QApplication, which this macro creates in a program built with Qt Widgets.
QTEST_MAIN(tst_OutlineView)
#include "tst_outlineview.moc"
