#pragma once

#include "registration.h"

#include <QString>

// The choices the setup window starts with: the suite ticked, and each add-in ticked where the
// development environment of its bit size is known to be installed: by its location in
// "VB.INI" (vb32location, vb16location of section "Visual Basic"), which the environment writes
// when it first starts, or, for the 32-bit one, by the environment's program (devenv) in
// `programFolder`, where it is installed beside the suite.
RegistrationChoices startingChoices(const QString &programFolder);
