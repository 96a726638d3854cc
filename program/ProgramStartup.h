#pragma once
// The program's start-up and shutdown, in their fixed order: the data folder exists before anything reads
// or writes it, older logs are purged before the new log opens, and the translator and the font tables
// are in place before the first window is built. main() only calls runProgram.

#include <QStringList>

#include <memory>

class LoginDialog;

// What start-up prepares once the application object exists: the data folder from the shipped templates
// (and users carried over from an older version), the purge of old logs and this run's log, the font
// file, the plug-in folder, the translator with the last used language and the font tables, the indicator
// catalogue with its default parameter sets. No step stops start-up: each reports its own trouble in the
// log and leaves its table empty or its default in place.
void prepareProgram();

// The login dialog of the run, for the command line after the program's own path; shown.
std::unique_ptr<LoginDialog> showLoginDialog(const QStringList& arguments);

// Shutdown after the event loop: the login dialog goes (and the main window with it), then the trade
// client, while the log still takes its last lines, then the log.
void shutdownProgram(std::unique_ptr<LoginDialog> dialog);

// The whole run: the framework, the application object, prepareProgram, the trade client, the login
// dialog, the event loop, shutdownProgram. Returns the event loop's result.
int runProgram(int argc, char** argv);
