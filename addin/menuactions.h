#pragma once

#include "automation/objectref.h"

#include <QDBusConnection>
#include <QString>

// What the add-in's menu commands start, each through automation on `bus`, handing on the
// development environment object and its bit size; each releases the object it made at once
// and ignores every failure (the servers report their own): a property the object refuses is
// passed over, and the next ones and Execute follow.
namespace MenuActions {
// LibraryClass: VBInstance, VBVersion, Execute.
void openLibrary(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion);
// EditorClass with ID 0, a new wizard: ID, VBInstance, VBVersion, Execute.
void openEditor(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion);
// WizardClass on the catalog path `fileName`: Name, VBVersion, VBInstance, Execute(itself).
void runWizard(const QDBusConnection &bus, const ObjectRef &environment, qint16 vbVersion,
               const QString &fileName);
} // namespace MenuActions
