#pragma once
// Exit status of the outside update program "Updater.exe".

enum class UpdaterExit : int {
    NothingToDo = 0,      // up to date, no answer from the server, or prompts skipped for today
    InstallerStarted = 1, // the installer runs on its own now
    Declined = 2,         // the user did not want the update now (remembered for today)
    Usage = 3,            // wrong arguments
    Locked = 4,           // another update of the module runs, or its description is unreadable
    UpdateFailed = 5,     // the download failed, was cancelled or did not match its digest
    Exception = 6,        // the library threw
};
