#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The choices of the setup window: register the suite's servers (and reset the settings), and
// register the 32-bit and the 16-bit add-in.
struct RegistrationChoices
{
    bool suite = true;
    bool addIn32 = false;
    bool addIn16 = false;
};

// How one start of a program went.
struct StartOutcome
{
    enum Kind {
        Started, // it ran to its end with status 0
        Failed,  // it did not start, ended with an error or ran past its time limit
        Raised,  // it could not be started at all: `description` says why
    };
    Kind kind = Started;
    QString description;
};

// How a program is started: with "/REGSERVER", or plainly (an add-in's plain start lists it in
// VB.INI and ends); either runs to its end.
enum class StartKind { Registration, Plain };
using ProgramStarter = std::function<StartOutcome(const QString &path, StartKind kind)>;

// The outcome of one registering: whether it ran to its end, and the messages to show, in order.
struct RegistrationResult
{
    bool completed = false;
    QStringList messages;
};

// The registration steps of the setup program over the programs of one folder.
class SuiteRegistration
{
public:
    explicit SuiteRegistration(const QString &programFolder);

    static QString completedMessage(); // "Registration has completed succesfully."
    static QString failedMessage();    // "Error occured while registering, ..."
    static QString folderHint();       // ", make sure that all components ..."

    // Starts the programs; by default startSuiteProgram.
    ProgramStarter starter;
    // Runs after each start; by default lets pending events run 100 times.
    std::function<void()> pause;
    // When set, an add-in program that is not in the folder is passed over with the message a
    // missing program gives, and the rest goes on (for install scripts, which may install the
    // suite without its add-ins).
    bool skipMissingAddIns = false;
    // Asked after each start: true ends the registering there, quietly (its window is closing).
    std::function<bool()> stopRequested;

    RegistrationResult run(const RegistrationChoices &choices) const;

    QString programFolder() const { return m_folder; }
    QString programPath(const QString &program) const;

private:
    // The start of one program; false ends the registering with `message` (empty when it was
    // asked to stop).
    bool start(const QString &program, StartKind kind, bool failureCounts, QString &message) const;
    // Registers an add-in; false ends the registering (its message added to `messages`).
    bool registerAddIn(const QString &program, QStringList &messages) const;

    QString m_folder;
};

// Starts a program without a shell and runs it to its end while pending events run: at most
// half a minute for a registration start, ten seconds for a plain start; a program that runs
// longer is ended, and counts as failed.
StartOutcome startSuiteProgram(const QString &path, StartKind kind);

// Deletes the settings sections that registering resets and points General/DatabaseName at
// the catalog of the program folder (see setupCatalogPath); each failure is ignored. Gives the
// notice of setupCatalogPath: empty, or why the read-only catalog is used.
QString resetSuiteSettings(const QString &programFolder);
