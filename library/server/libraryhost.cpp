/*
 * Runs the life of the window: asks about another instance, makes and loads the window, claims its
 * place on the bus and gives that up when the window is destroyed. The show calls do not ask, so
 * askAboutOtherInstance() has to come before them. m_window, m_showPending and m_loading tell
 * whether a window exists, is due or is not ready yet, and keep a second one from being made.
 */
#include "libraryhost.h"

#include "core/aftercall.h"
#include "core/messagebox.h"
#include "library/libraryprocess.h"
#include "library/ui/frmlibrary.h"
#include "library/ui/librarycommands.h"

using namespace Qt::StringLiterals;

LibraryHost::LibraryHost(const QDBusConnection &bus, WizardHandOverRef handOver,
                         std::function<void(int status)> endProgram, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_handOver(std::move(handOver))
    , m_endProgram(std::move(endProgram))
    , m_instance(bus)
{}

LibraryHost::~LibraryHost()
{
    m_instance.withdraw();
    // The window is made without a parent, so it is deleted here, while m_instance still exists
    // for the destroyed handler.
    delete m_window.data();
}

QString LibraryHost::secondInstanceQuestion()
{
    return u"There is already an instance of '"_s + libraryTitle()
           + u"' running. Do you want to start another instance."_s;
}

LibraryHost::SecondStart LibraryHost::askAboutOtherInstance()
{
    // The window of this program is no other instance.
    if (m_window || m_showPending || !m_instance.otherRunning())
        return SecondStart::None;
    const int answer = ShowMessage(secondInstanceQuestion(), MessageButtons::YesNo);
    if (answer == MessageResponse::Yes) {
        libraryProcess().VBInstance = nullptr;
        return SecondStart::Go;
    }
    if (answer != MessageResponse::No)
        return SecondStart::Stopped;
    m_instance.activateOther(); // a window that cannot be found stays where it is
    libraryProcess().VBInstance = nullptr;
    m_endProgram(0);
    return SecondStart::Handed;
}

bool LibraryHost::showWindow()
{
    if (m_window) {
        activateWindow();
        return true;
    }
    auto *window = new frmLibrary(m_handOver);
    // Set before load(), so that a call arriving while load() asks the user finds this window and
    // makes no second one.
    m_window = window;
    connect(window, &frmLibrary::programEnding, this, [this] { m_endProgram(0); });
    connect(window, &QObject::destroyed, this, [this] { m_instance.withdraw(); });
    m_loading = true;
    const bool loaded = window->load();
    m_loading = false;
    if (!loaded) {
        window->deleteLater();
        return false;
    }
    // Claimed only after a good load, so that a window that failed to load is not announced to
    // other programs.
    m_instance.claim([this] { activateWindow(); });
    window->show();
    return true;
}

void LibraryHost::showWindowAfterCall()
{
    if (m_showPending)
        return; // the window comes up once
    if (m_window) {
        activateWindow();
        return;
    }
    m_showPending = true;
    afterCurrentCall(this, [this] {
        // Cleared before showWindow(): an Execute that arrives during loading then meets m_window
        // and m_loading, and activateWindow() returns at once.
        m_showPending = false;
        showWindow();
    });
}

void LibraryHost::activateWindow()
{
    // A window that is still loading (asking for another catalog, say) is shown when done.
    if (!m_window || m_loading)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void LibraryHost::shutDown()
{
    if (m_window)
        m_window->MenuClick(LibraryCommand::Exit);
}
