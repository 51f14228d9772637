#pragma once

#include "privatebus.h"
#include "testcatalog.h"

#include <QString>
#include <QStringList>

#include <memory>

// Registers a server program of the program folder with /REGSERVER, as setup does, with the
// bus's data folder as its XDG_DATA_HOME: the bus starts it from then on. On failure
// `errorText` holds what the program said.
bool registerProgramOn(const PrivateSessionBus &bus, const QString &program, QString &errorText);

// Where the tests start the real server programs: a catalog of their own made the current
// one, a private session bus made current, and each of `programs` (such as "kvrneng")
// registered on it.
class RegisteredPrograms
{
public:
    explicit RegisteredPrograms(const QStringList &programs);
    ~RegisteredPrograms();

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    PrivateSessionBus &bus() { return *m_bus; }
    TestCatalog &catalog() { return *m_catalog; }

private:
    std::unique_ptr<TestCatalog> m_catalog;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QString m_error;
};
