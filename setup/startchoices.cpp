/*
 * Derives the setup window's first ticks from a non-empty VB.INI location for each add-in, with an
 * executable devenv file in the program folder as a second sign for the 32-bit one.
 */
#include "startchoices.h"

#include "vbini.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool holdsDevelopmentEnvironment(const QString &programFolder)
{
    const QFileInfo program(programFolder + u"/devenv"_s);
    return program.isFile() && program.isExecutable();
}

} // namespace

RegistrationChoices startingChoices(const QString &programFolder)
{
    RegistrationChoices choices;
    choices.addIn32
        = !vbLocation(u"vb32location"_s).isEmpty() || holdsDevelopmentEnvironment(programFolder);
    choices.addIn16 = !vbLocation(u"vb16location"_s).isEmpty();
    return choices;
}
