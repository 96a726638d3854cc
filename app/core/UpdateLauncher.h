#pragma once
// Starts the outside update program, which then runs on its own: the terminal neither waits for it, nor
// reads its output, nor ends it, also not when the terminal itself exits.

#include <QString>

// Starts "Updater.exe" from the program's own folder with the arguments "Quorvex.xml" and "silence" (silent)
// or "interactive". A start that fails is written to the log and changes nothing else.
void startUpdater(bool silent);

// As startUpdater with the program taken from folder; true when the process was started.
bool startUpdaterIn(const QString& folder, bool silent);
