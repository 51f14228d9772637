#pragma once

#include <QString>

// The automation classes of the suite: each is also the bus name of the program that serves
// it and the interface name of its objects.
namespace ClassName {
inline const QString Engine = QStringLiteral("QuorvaneTesseloEngine.WizardClass");
inline const QString Editor = QStringLiteral("QuorvaneTesseloEditor.EditorClass");
inline const QString Library = QStringLiteral("QuorvaneTesseloLibrary.LibraryClass");
inline const QString AddIn = QStringLiteral("QuorvaneTesseloAddIn.Application");
inline const QString AddIn16 = QStringLiteral("QuorvaneTesseloAddIn16.Application");
} // namespace ClassName
