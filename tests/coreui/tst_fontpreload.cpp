// The font database loaded on a thread of its own while the main thread lays out text.

#include "core/ui/designform.h"
#include "core/ui/fontpreload.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_FontPreload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainThreadLaysOutTextMeanwhile();
};

// A window made while the load may be in progress gets its fonts, as it would without a
// preload, and the main thread does not wait on the preload for good.
void tst_FontPreload::mainThreadLaysOutTextMeanwhile()
{
    int width = 0;
    QString family;
    {
        const StartupTask preload = fontPreload();
        QLineEdit box;
        box.setFont(designFont());
        box.setText(u"Form1"_s);
        box.show();
        width = box.fontMetrics().horizontalAdvance(box.text());
        family = QFontInfo(box.font()).family();
    }
    QVERIFY(width > 0);
    QVERIFY(!family.isEmpty());
    QVERIFY(!QFontDatabase::families().isEmpty());
    // What the main thread resolved meanwhile is what it resolves now.
    QCOMPARE(QFontInfo(designFont()).family(), family);
    QCOMPARE(QFontMetrics(designFont()).horizontalAdvance(u"Form1"_s), width);
}

QTEST_MAIN(tst_FontPreload)
#include "tst_fontpreload.moc"
