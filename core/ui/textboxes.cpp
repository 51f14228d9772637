#include "textboxes.h"

#include "core/appinit.h"
#include "core/insertmode.h"
#include "core/settings.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

int g_lastShift = 0;

QString outdented(const QString &text)
{
    QString out = text;
    if (out.startsWith(u'\t') || out.startsWith(u' '))
        out.remove(0, 1);
    for (qsizetype i = out.indexOf(u'\n'); i >= 0; i = out.indexOf(u'\n', i + 1)) {
        if (i + 1 < out.size() && (out.at(i + 1) == u'\t' || out.at(i + 1) == u' '))
            out.remove(i + 1, 1);
    }
    return out;
}

QString indented(const QString &text)
{
    QString out = u"\t"_s + text;
    for (qsizetype i = out.indexOf(u'\n'); i >= 0; i = out.indexOf(u'\n', i + 1)) {
        if (i + 1 < out.size())
            out.insert(i + 1, u'\t');
    }
    return out;
}

// Sends a text box's key presses through InsOvrKeyDown and EditKeyPress.
class EditKeyFilter : public QObject
{
public:
    EditKeyFilter(QObject *box, QLabel *indicator, std::function<void(int &)> press)
        : QObject(box)
        , m_indicator(indicator)
        , m_press(std::move(press))
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        InsOvrKeyDown(m_indicator, key);
        int code = typedCharCode(key);
        if (code == 0 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        m_press(code);
        return code == 0; // used up
    }

private:
    QLabel *m_indicator;
    std::function<void(int &)> m_press;
};

template<typename Box>
void editKeyPress(Box *box, int &keyAscii)
{
    QTextCursor cursor = box->textCursor();
    EditKeyPress(cursor, keyAscii);
    box->setTextCursor(cursor);
}

} // namespace

QString selectedWidgetText(const QTextCursor &cursor)
{
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

int LastShift()
{
    return g_lastShift;
}

void showInsOvr(QLabel *indicator)
{
    if (indicator)
        indicator->setText(InsertMode() ? u"INS"_s : u"OVR"_s);
}

void InsOvrKeyDown(QLabel *indicator, int keyCode, int shift)
{
    g_lastShift = shift;
    if (keyCode == KeyCode::Insert && shift == 0) {
        setInsertMode(!InsertMode());
        showInsOvr(indicator);
    }
}

void InsOvrKeyDown(QLabel *indicator, const QKeyEvent *event)
{
    InsOvrKeyDown(indicator, systemKeyCode(event), systemShiftState(event->modifiers()));
}

void EditKeyPress(QTextCursor &cursor, int &keyAscii)
{
    if (cursor.hasSelection() && keyAscii == KeyAscii::Tab) {
        if (g_lastShift != ShiftState::Shift && g_lastShift != 0)
            return;
        const QString selected = selectedWidgetText(cursor);
        const QString changed
            = g_lastShift == ShiftState::Shift ? outdented(selected) : indented(selected);
        const int start = cursor.selectionStart();
        cursor.insertText(changed);
        cursor.setPosition(start);
        cursor.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
        keyAscii = 0;
        return;
    }
    if (!InsertMode() && !cursor.hasSelection() && keyAscii != KeyAscii::Backspace
        && keyAscii != KeyAscii::Return && keyAscii != KeyAscii::LineFeed
        && keyAscii != KeyAscii::Tab) {
        // The next character (a line break is one in the widget) is replaced; at the end
        // of the text nothing is selected and the character is added.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
}

void EditKeyPress(QPlainTextEdit *box, int &keyAscii)
{
    editKeyPress(box, keyAscii);
}

void EditKeyPress(QTextEdit *box, int &keyAscii)
{
    editKeyPress(box, keyAscii);
}

void attachEditKeys(QPlainTextEdit *box, QLabel *indicator)
{
    box->installEventFilter(
        new EditKeyFilter(box, indicator, [box](int &code) { EditKeyPress(box, code); }));
}

void attachEditKeys(QTextEdit *box, QLabel *indicator)
{
    box->installEventFilter(
        new EditKeyFilter(box, indicator, [box](int &code) { EditKeyPress(box, code); }));
}

QRect centerRect(const QRect &target, const QSize &size, const QRect &screen)
{
    QRect placed(QPoint(target.left() + (target.width() - size.width()) / 2,
                        target.top() + (target.height() - size.height()) / 2),
                 size);
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed;
}

void CenterForm(const QWidget *target, QWidget *form)
{
    const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect over = target ? target->frameGeometry() : screenRect;
    form->move(centerRect(over, form->frameGeometry().size(), screenRect).topLeft());
}

void applyWizardFont(QWidget *box)
{
    QFont font = box->font();
    const QString key = appKey();
    const QString section = u"Wizard"_s;
    font.setFamily(getSetting(key, section, u"FontName"_s, font.family()));
    double size = font.pointSizeF();
    if (settingToReal(getSetting(key, section, u"FontSize"_s, settingText(size)), size) && size > 0
        && size < 200)
        font.setPointSizeF(size);
    bool flag = false;
    if (settingToBool(getSetting(key, section, u"FontBold"_s, settingText(font.bold())), flag))
        font.setBold(flag);
    if (settingToBool(getSetting(key, section, u"FontItalic"_s, settingText(font.italic())), flag))
        font.setItalic(flag);
    box->setFont(font);
}

void CopyFont(QWidget *target, const QFont &source, bool keepSize)
{
    QFont font = target->font();
    font.setFamily(source.family());
    if (!keepSize)
        font.setPointSizeF(source.pointSizeF());
    font.setBold(source.bold());
    font.setItalic(source.italic());
    target->setFont(font);
}

void CursorPointerDisplay::set(int pointer)
{
    if (pointer == m_current)
        return;
    if (m_current == MousePointer::Hourglass)
        QGuiApplication::restoreOverrideCursor();
    if (pointer == MousePointer::Hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_current = pointer;
}
