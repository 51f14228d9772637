#pragma once

#include <QString>

// Starts the About program of the program folder, detached, with "Version" and the suite's
// version as its arguments. False with the reason when it could not be started.
bool startAboutProgram(QString &errorText);
