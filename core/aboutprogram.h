#pragma once

#include <QString>

// How starting the About program went.
enum class AboutProgramStart {
    Started,
    Missing,    // the program folder has no About program
    NotStarted, // it is there, but could not be started
};

// Starts the About program of the program folder, detached, with "Version" and the suite's
// version as its arguments.
AboutProgramStart launchAboutProgram();

// The same, false with a sentence that names the program when it could not be started.
bool startAboutProgram(QString &errorText);
