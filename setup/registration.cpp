/*
 * Registers the suite by starting its programs one after another and judging each by how it ended.
 * run() resets the settings, publishes the favourites, starts the three servers and then takes the
 * ticked add-ins. Each start passes through start(), which calls the replaceable starter, then
 * pause, then stopRequested. A step that ends the registering leaves `completed` false, and the
 * messages gathered up to then are still returned.
 */
#include "registration.h"

#include "catalogplace.h"
#include "firstfavorites.h"

#include "core/appinit.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const QString RegisterArgument = u"/REGSERVER"_s;

// How long a registration start and a plain start may take.
constexpr int RegistrationLimitMs = 30000;
constexpr int PlainStartLimitMs = 10000;
constexpr int PollMs = 20;

// processEvents() returns at once when nothing is pending, so the 100 rounds are no fixed delay.
// Events that one round's handlers post get their turn in a later round.
void pendingEvents100Times()
{
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
}

StartOutcome raised(const QString &description)
{
    return {StartOutcome::Raised, description};
}

} // namespace

StartOutcome startSuiteProgram(const QString &path, StartKind kind)
{
    const QFileInfo file(path);
    if (!file.exists())
        return raised(u"File not found: "_s + path);
    // A folder usually carries the execute permission too, so isExecutable() alone would let one
    // through.
    if (!file.isFile() || !file.isExecutable())
        return raised(u"Permission denied: "_s + path);

    // A plain start of an add-in only writes its line and ends; one that outlives its limit is
    // ended rather than left running.
    const bool plain = kind == StartKind::Plain;
    QProcess process;
    process.setWorkingDirectory(file.absolutePath());
    // The program writes straight to the output of this process, so no pipe has to be read while
    // it runs.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, plain ? QStringList() : QStringList{RegisterArgument});
    // A plain start that cannot launch is Failed without a text, and start() then uses
    // failedMessage(). A registration start is Raised with the system's reason, which ends the
    // registering even where a failure does not count.
    if (!process.waitForStarted())
        return plain ? StartOutcome{StartOutcome::Failed, {}}
                     : raised(process.errorString() + u": "_s + path);
    const QDeadlineTimer deadline(plain ? PlainStartLimitMs : RegistrationLimitMs);
    // The events let through meanwhile may be the ones that take the program's end, after
    // which waitForFinished() says false at once: the state tells.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(PollMs)) {
        if (deadline.hasExpired()) {
            process.kill();
            // Waits for the kill to take effect, so that `process` is not destroyed while its
            // program still runs.
            process.waitForFinished();
            return {StartOutcome::Failed, {}};
        }
        // Keeps the setup window alive, and lets a click on Close come through while the program
        // runs.
        QCoreApplication::processEvents();
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {StartOutcome::Failed, {}};
    return {};
}

QString resetSuiteSettings(const QString &programFolder)
{
    for (const QString &section : {u"ExplodeAnode"_s, u"Directory"_s, u"Result"_s, u"Wizard"_s,
                                   u"ImportExport"_s, u"General"_s})
        deleteSetting(appKey(), section);
    QString notice;
    // Saved after the loop, which deletes the whole General section; written earlier, the name
    // would be lost with it.
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, setupCatalogPath(programFolder, notice));
    return notice;
}

SuiteRegistration::SuiteRegistration(const QString &programFolder)
    : starter(startSuiteProgram)
    , pause(pendingEvents100Times)
    , m_folder(programFolder)
{}

QString SuiteRegistration::completedMessage()
{
    return u"Registration has completed succesfully."_s;
}

QString SuiteRegistration::failedMessage()
{
    return u"Error occured while registering, make sure that all components of Quorvane Tesselo "
           "97 are in the same directory as this registration application."_s;
}

QString SuiteRegistration::folderHint()
{
    return u", make sure that all components of Quorvane Tesselo 97 are in the same directory as "
           "this registration application."_s;
}

QString SuiteRegistration::programPath(const QString &program) const
{
    return m_folder + u'/' + program;
}

// The order of the checks decides the message. A raised start is reported even if a stop was asked
// for, while a stop noticed after the pause hides a plain failure. With `failureCounts` false, a
// program that ended with status 1 still gives true.
bool SuiteRegistration::start(const QString &program, StartKind kind, bool failureCounts,
                              QString &message) const
{
    const StartOutcome outcome = starter(programPath(program), kind);
    if (outcome.kind == StartOutcome::Raised) {
        message = outcome.description + folderHint();
        return false;
    }
    // Comes before the stop question, because the events handled here may be the ones that ask for
    // the stop.
    pause();
    if (stopRequested && stopRequested()) {
        message.clear();
        return false;
    }
    if (outcome.kind == StartOutcome::Failed && failureCounts) {
        message = failedMessage();
        return false;
    }
    return true;
}

bool SuiteRegistration::registerAddIn(const QString &program, QStringList &messages) const
{
    // Gives true although nothing was registered, so run() goes on and can still end as completed,
    // with this message before the final one.
    if (skipMissingAddIns && !QFileInfo::exists(programPath(program))) {
        messages.append(u"File not found: "_s + programPath(program) + folderHint());
        return true;
    }
    QString message;
    // The result of the registration start is not looked at; only the plain start's is.
    if (!start(program, StartKind::Registration, false, message)
        || !start(program, StartKind::Plain, true, message)) {
        if (!message.isEmpty())
            messages.append(message);
        return false;
    }
    return true;
}

RegistrationResult SuiteRegistration::run(const RegistrationChoices &choices) const
{
    RegistrationResult result;
    if (choices.suite) {
        const QString notice = resetSuiteSettings(m_folder);
        // A notice does not end the registering; it is only shown ahead of the later messages.
        if (!notice.isEmpty())
            result.messages.append(notice);
        // A new user's add-ins show the catalog's favourites before the library first runs.
        const QString unlisted = publishFirstFavorites(
            getSetting(appKey(), u"General"_s, u"DatabaseName"_s, QString()));
        if (!unlisted.isEmpty())
            result.messages.append(unlisted);
        for (const QString &program : {u"kvrneng"_s, u"kvrnedt"_s, u"kvrnlib"_s}) {
            QString message;
            if (!start(program, StartKind::Registration, true, message)) {
                if (!message.isEmpty())
                    result.messages.append(message);
                return result;
            }
        }
    }
    if (choices.addIn32 && !registerAddIn(u"kvrnadd"_s, result.messages))
        return result;
    if (choices.addIn16 && !registerAddIn(u"kvrnad16"_s, result.messages))
        return result;
    // Also reached when no box is ticked: nothing is started, and the completed message is the
    // only one.
    result.completed = true;
    result.messages.append(completedMessage());
    return result;
}
