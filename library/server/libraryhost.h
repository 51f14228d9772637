#pragma once

#include "libraryinstance.h"

#include "library/ui/frmlibrary.h"
#include "library/wizardhandover.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>

// The one library window of a process: made and loaded when first shown, known on the bus to
// other library programs while it is up, and what ends the program when the window cannot
// load or the user chooses the other program's window.
class LibraryHost : public QObject
{
    Q_OBJECT

public:
    // How the question about another running library was answered.
    enum class SecondStart {
        None,    // no other library runs
        Go,      // Yes: start another one
        Handed,  // No: the other one's window came to the front; this program ends
        Stopped, // no answer: nothing is shown
    };

    // `endProgram` ends the program (with the status given); the window's hand-overs go
    // through `handOver`.
    LibraryHost(const QDBusConnection &bus, WizardHandOverRef handOver,
                std::function<void(int status)> endProgram, QObject *parent = nullptr);
    ~LibraryHost() override;

    frmLibrary *window() const { return m_window; }
    LibraryInstance &instance() { return m_instance; }

    // When another library program shows its window, asks whether to start another one, and on
    // No brings that window to the front and ends this program.
    SecondStart askAboutOtherInstance();
    // Shows the window, loading it first when it is not loaded; a loaded window comes up as it
    // is. False when it could not be loaded (the program ends).
    bool showWindow();
    // The same once the call being handled has been answered: a client's Execute does not wait
    // while the loading window asks (a load failure, the choice of another catalog).
    void showWindowAfterCall();
    // The Exit command of the window, when there is one.
    void shutDown();
    // Brings the window to the front, restored when it is minimised.
    void activateWindow();

    static QString secondInstanceQuestion();

private:
    QDBusConnection m_bus;
    WizardHandOverRef m_handOver;
    std::function<void(int)> m_endProgram;
    LibraryInstance m_instance;
    QPointer<frmLibrary> m_window;
    bool m_showPending = false; // showWindowAfterCall() has not shown the window yet
    bool m_loading = false;     // the window loads: it comes up when done, not before
};
