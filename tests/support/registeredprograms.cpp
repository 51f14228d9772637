/*
 * Sets up what real server programs need to be started over D-Bus: a catalog, a setting that names
 * it, a private bus and the registrations on that bus. The constructor stops at the first failure
 * and leaves the reason in m_error, from which the object's validity is read. The bus is declared
 * after the catalog and so is destroyed before it.
 */
#include "registeredprograms.h"

#include "automation/objectref.h"
#include "core/appinit.h"
#include "core/settings.h"

#include <QDBusConnection>
#include <QProcess>

using namespace Qt::StringLiterals;

bool registerProgramOn(const PrivateSessionBus &bus, const QString &program, QString &errorText)
{
    QProcess reg;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, bus.dataHome());
    reg.setProcessEnvironment(env);
    reg.start(QStringLiteral(KVRN_PROGRAM_DIR "/") + program, {u"/REGSERVER"_s});
    // The wait also fails when the program could not start or takes longer than 30 seconds.
    if (reg.waitForFinished(30000) && reg.exitStatus() == QProcess::NormalExit
        && reg.exitCode() == 0)
        return true;
    const QString said = QString::fromLocal8Bit(reg.readAllStandardError()).trimmed();
    // A program that never started has written nothing, so the process object's own error text is
    // used instead.
    errorText = program + u" /REGSERVER failed: "_s + (said.isEmpty() ? reg.errorString() : said);
    return false;
}

RegisteredPrograms::RegisteredPrograms(const QStringList &programs)
    : m_catalog(std::make_unique<TestCatalog>())
{
    if (!m_catalog->isValid()) {
        m_error = u"The test catalog could not be made."_s;
        return;
    }
    // Saved before the bus starts, whose environment (this settings folder) the programs it
    // starts inherit.
    saveSetting(appKey(), u"General"_s, u"DatabaseName"_s, m_catalog->path());
    m_bus = std::make_unique<PrivateSessionBus>();
    if (!m_bus->isValid() || !QDBusConnection::sessionBus().isConnected()) {
        m_error = u"The private session bus could not be started."_s;
        return;
    }
    registerAutomationTypes();
    for (const QString &program : programs) {
        if (!registerProgramOn(*m_bus, program, m_error))
            return;
    }
}

RegisteredPrograms::~RegisteredPrograms() = default;
