/*
 * Shows a modal message box sized to its text and returns the value of the button pressed.
 * MessageBoxPresenter stores the text and the button set in the box and runs it; showing the box
 * triggers arrange, which builds the buttons and computes the geometry. The setters only store, so
 * they must be called before the box is shown. A click or a dismissal ends in press, which records
 * the response and closes the box. The mouse pointer is pushed on show and popped once on the way
 * out.
 */
#include "frmmessage.h"

#include "twips.h"

#include "core/mousepointer.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace MessageDesign;

namespace {

// The widest line of a text in a font, in twips.
int textWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // Works on a copy, because replace changes the string in place and the caller's text must keep
    // its CR LF pairs.
    for (const QString &line : QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return pixelsToTwips(widest);
}

// The lines of each paragraph of a text (line feeds between them) as a word-wrapping label
// of that width shows them.
QList<QStringList> wrappedLines(const QFont &font, const QString &text, int widthInTwips)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QList<QStringList> paragraphs;
    for (const QString &paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // A line knows how much text it holds only after its width is set, and the next createLine
        // starts where that text ends, so the width must come first.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(twipsToPixels(widthInTwips));
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        paragraphs.append(lines);
    }
    return paragraphs;
}

} // namespace

frmMessage::frmMessage(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_picture(new QLabel(this))
    , m_prompt_label(new QLabel(this))
{
    setObjectName(u"frmMessage"_s);
    setWindowTitle(defaultMessageTitle());
    setModal(true);
    m_picture->setObjectName(u"Image1"_s);
    const int size = twipsToPixels(PictureSize);
    m_picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    m_picture->setGeometry(twipsRect(PictureLeft, PictureTop, PictureSize, PictureSize));
    m_prompt_label->setObjectName(u"lPrompt"_s);
    m_prompt_label->setWordWrap(true);
    m_prompt_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a prompt with angle brackets from being read as markup.
    m_prompt_label->setTextFormat(Qt::PlainText);
}

frmMessage::~frmMessage()
{
    // Needed for a box destroyed while visible: once this destructor is done, a hide from the base
    // class no longer reaches this class's hideEvent.
    restorePointer();
}

void frmMessage::setButtons(int buttons)
{
    m_buttons = buttons;
}

void frmMessage::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
}

void frmMessage::arrange()
{
    // The box may be shown again with another button set, so the buttons of the earlier showing go
    // first.
    qDeleteAll(m_actions);
    m_actions.clear();
    const QList<MessageButton> set = messageButtonSet(m_buttons);
    for (int i = 0; i < set.size(); ++i) {
        auto *button = new QPushButton(set.at(i).caption, this);
        button->setObjectName(u"cmdAction(%1)"_s.arg(i));
        const int value = set.at(i).value;
        connect(button, &QPushButton::clicked, this, [this, value] { press(value); });
        m_actions.append(button);
    }
    QString shown = m_prompt;
    shown.replace(u"\r\n"_s, u"\n"_s);
    m_prompt_label->setText(shown);

    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(font());
    const QFont labelFont = m_prompt_label->font();
    // The width is settled before the height, since the label's width decides where the text
    // wraps. The line break test uses m_prompt because shown no longer has any CR LF.
    m_layout = layoutMessageWidth(
        textWidth(metrics, m_prompt), m_prompt.contains(u"\r\n"_s), int(set.size()),
        pixelsToTwips(available.width()),
        [&](int labelWidth) { return wrappedLines(labelFont, shown, labelWidth); });
    // The rectangle's height, 1 << 20 pixels, is only room to grow; the result has the height the
    // wrapped text needs.
    const QRect wrapped
        = metrics.boundingRect(QRect(0, 0, twipsToPixels(m_layout.labelWidth), 1 << 20),
                               Qt::TextWordWrap | Qt::AlignLeft, shown);
    layoutMessageHeight(m_layout, pixelsToTwips(wrapped.height()));

    m_prompt_label->setGeometry(twipsRect(m_layout.labelLeft, m_layout.labelTop,
                                          m_layout.labelWidth,
                                          m_layout.buttonTop - m_layout.labelTop));
    for (int i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->setGeometry(twipsRect(m_layout.buttonLefts.value(i), m_layout.buttonTop,
                                            ButtonWidth, ButtonHeight));
        // Children made while their parent is already being shown stay hidden until shown
        // explicitly.
        m_actions[i]->show();
    }
    setFixedSize(twipsToPixels(m_layout.windowWidth), twipsToPixels(m_layout.windowHeight));
    // Must follow setFixedSize, as rect() is the new size. On a 1024 by 768 area at the origin, a
    // 300 by 120 box moves to 511 - 149 = 362 and 383 - 59 = 324.
    move(available.center() - rect().center());

    // Bits 8 and 9 hold the default button's index, limited to the last button: 0x200 asks for
    // index 2, which becomes 1 in a set of two. The set must have at least one button.
    const int defaultIndex = std::min<int>((m_buttons >> 8) & 3, int(m_actions.size()) - 1);
    QPushButton *defaultButton = m_actions.at(defaultIndex);
    defaultButton->setDefault(true);
    defaultButton->setFocus();
}

void frmMessage::showEvent(QShowEvent *event)
{
    arrange();
    // A show event can come again while the box is still up, after a spontaneous hide for
    // instance; the flag keeps to one push for one pop.
    if (!m_pointerPushed) {
        PushMousePointer(MousePointer::Default);
        m_pointerPushed = true;
    }
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

// Every way the box goes away hides it: a button, a dismissal, the program ending.
void frmMessage::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, as when minimised, and the box is still
    // open then.
    if (!event->spontaneous())
        restorePointer();
    QDialog::hideEvent(event);
}

void frmMessage::restorePointer()
{
    if (m_pointerPushed) {
        m_pointerPushed = false;
        PopMousePointer();
    }
}

void frmMessage::reject()
{
    // Without a dismissal answer the box stays until a button is pressed.
    if (const int answer = messageDismissResponse(m_buttons))
        press(answer);
}

void frmMessage::press(int value)
{
    if (m_busy) // an earlier press is still being handled
        return;
    m_busy = true;
    m_response = value;
    done(value);
    // Lets pending events, such as repaints of the windows underneath, run before the caller goes
    // on. A further click delivered here is dropped by m_busy.
    QCoreApplication::processEvents();
    m_busy = false;
}

int MessageBoxPresenter::present(const QString &text, int buttons, const QString &title)
{
    frmMessage box(QApplication::activeWindow());
    box.setPrompt(text);
    box.setButtons(buttons);
    box.setWindowTitle(title);
    box.exec();
    return box.Response();
}
