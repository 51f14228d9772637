#include "menubarkeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

bool isAltKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
}

bool typesCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.front().isPrint();
}

bool isChoosable(const QAction *item)
{
    return item && item->isVisible() && item->isEnabled() && !item->isSeparator();
}

// Watches every key event of the application and takes those of the menu bar's window.
class MenuBarKeys : public QObject
{
public:
    explicit MenuBarKeys(QMenuBar *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        qApp->installEventFilter(this);
        // An item chosen otherwise (its access key, the mouse) ends the visit as well.
        connect(bar, &QMenuBar::triggered, this, [this] {
            if (m_bar->hasFocus())
                leave();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inWindow(QObject *object) const;
    bool keyPress(QKeyEvent *key);
    bool barKeyPress(QKeyEvent *key);
    void toggle();
    void enter();
    void leave();
    void choose(QAction *item);

    QMenuBar *m_bar;
    QPointer<QWidget> m_restore; // where the focus goes back to
    bool m_altAlone = false;     // Alt is down and no other key was pressed since
};

bool MenuBarKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_altAlone = false;
        return false;
    case QEvent::FocusOut:
        // Clicked away from the menu bar: nothing stays current on it. A menu opening takes
        // the focus with a popup reason and keeps its item.
        if (watched == m_bar
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            m_bar->setActiveAction(nullptr);
            m_restore = nullptr;
        }
        return false;
    default:
        return false;
    }
    if (!inWindow(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key comes here first, shortcuts too (which then come as no key press).
        if (!isAltKey(key)) {
            m_altAlone = false;
            return false;
        }
        // A lone Alt is handled here alone: the menu bar's own handling, on the styles that
        // have it, would take it a second time and undo it.
        event->accept();
        return true;
    case QEvent::KeyRelease:
        if (!isAltKey(key) || !std::exchange(m_altAlone, false))
            return false;
        toggle();
        return true;
    default:
        return keyPress(key);
    }
}

bool MenuBarKeys::inWindow(QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == m_bar->window();
}

bool MenuBarKeys::keyPress(QKeyEvent *key)
{
    if (isAltKey(key)) {
        m_altAlone = m_altAlone || !key->isAutoRepeat();
        return false;
    }
    m_altAlone = false;
    if (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        toggle();
        return true;
    }
    if (m_bar->hasFocus())
        return barKeyPress(key);
    // Not a shortcut of the window, or it would not have come as a key press.
    return key->modifiers() & (Qt::AltModifier | Qt::MetaModifier) && typesCharacter(key);
}

bool MenuBarKeys::barKeyPress(QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        leave();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        choose(m_bar->activeAction());
        return true;
    default:
        break;
    }
    if (!typesCharacter(key))
        return false;
    const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    const QList<QAction *> items = m_bar->actions();
    for (QAction *item : items) {
        if (isChoosable(item) && QKeySequence::mnemonic(item->text()) == letter) {
            choose(item);
            break;
        }
    }
    return true; // typed on the menu bar: nothing else takes it
}

void MenuBarKeys::toggle()
{
    if (m_bar->hasFocus())
        leave();
    else
        enter();
}

void MenuBarKeys::enter()
{
    QWidget *focus = QApplication::focusWidget();
    m_restore = focus && focus != m_bar && inWindow(focus) ? focus : nullptr;
    const QList<QAction *> items = m_bar->actions();
    const auto first = std::find_if(items.begin(), items.end(), isChoosable);
    if (first == items.end())
        return;
    m_bar->setFocus(Qt::MenuBarFocusReason);
    m_bar->setActiveAction(*first);
}

void MenuBarKeys::leave()
{
    const QPointer<QWidget> restore = std::exchange(m_restore, nullptr);
    m_bar->setActiveAction(nullptr);
    if (restore)
        restore->setFocus(Qt::MenuBarFocusReason);
    else
        m_bar->clearFocus();
}

void MenuBarKeys::choose(QAction *item)
{
    leave();
    if (!isChoosable(item))
        return;
    if (item->menu())
        m_bar->setActiveAction(item); // opens it
    else
        item->trigger();
}

} // namespace

void attachMenuBarKeys(QMenuBar *bar)
{
    new MenuBarKeys(bar);
}
