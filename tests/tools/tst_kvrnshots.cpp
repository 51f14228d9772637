/*
 * Runs kvrnshots as a separate process that writes its pictures into a new temporary folder, then
 * checks the PNG files found there. The names in the list must all be present, and each PNG in the
 * folder, listed or not, must load and be wider than 50 pixels. What the pictures show is not
 * compared.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The review renders: every window comes out as a picture.
class tst_Kvrnshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rendersEveryWindow();
};

void tst_Kvrnshots::rendersEveryWindow()
{
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program create windows on a machine without a display. The
    // variable is set in a copy of the environment, so only the child process gets it.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVRN_PROGRAM_DIR) + u"/kvrnshots"_s, {dir.path()});
    // The folder is read only after the program has ended, when its pictures are complete.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList pictures = QDir(dir.path()).entryList({u"*.png"_s});
    // A new window needs its picture added here, or its absence goes unnoticed; pictures beyond
    // the list are accepted. A failure prints the missing name.
    for (const QString &name : {u"frmMessage-replace.png"_s,
                                u"frmProperties-edit.png"_s,
                                u"frmProperties-readonly.png"_s,
                                u"Toolbar.png"_s,
                                u"frmAbout.png"_s,
                                u"Form1.png"_s,
                                u"HelpViewer.png"_s,
                                u"frmExecute-yesno.png"_s,
                                u"frmExecute-options.png"_s,
                                u"frmExecute-checks.png"_s,
                                u"frmExecute-list.png"_s,
                                u"frmExecute-multilist.png"_s,
                                u"frmExecute-text.png"_s,
                                u"frmExecute-multiline.png"_s,
                                u"frmResults.png"_s,
                                u"frmPrompt-yesno.png"_s,
                                u"frmPrompt-single.png"_s,
                                u"frmPrompt-multiple.png"_s,
                                u"frmPrompt-multiple-list.png"_s,
                                u"frmPrompt-fillin.png"_s,
                                u"frmCommonDialog-open.png"_s,
                                u"frmCommonDialog-save.png"_s,
                                u"frmFolder.png"_s,
                                u"frmCreateWiz.png"_s,
                                u"frmCreateWiz-tip.png"_s,
                                u"frmLibrary.png"_s,
                                u"frmLibrary-tip.png"_s,
                                u"frmLibrary-list.png"_s,
                                u"frmLibrary-popup-folder.png"_s,
                                u"frmLibrary-popup-wizard.png"_s,
                                u"frmSearch.png"_s,
                                u"frmDevEnv.png"_s,
                                u"frmDevEnv-addins.png"_s})
        QVERIFY2(pictures.contains(name), qPrintable(name));
    // An image that cannot be read is null and has width 0, so a damaged or empty file fails here
    // too. A width of exactly 50 fails, 51 passes.
    for (const QString &name : pictures)
        QVERIFY(QImage(dir.filePath(name)).width() > 50);
}

// No GUI application is needed in this process: the windows belong to the child, and QImage works
// without one.
QTEST_GUILESS_MAIN(tst_Kvrnshots)
#include "tst_kvrnshots.moc"
