#pragma once
// Where the operating system keeps per-user application data and where the running program lies.

#include <QString>

namespace platform {

// The user's own data location with no organisation or application name appended: on Linux the XDG data
// home ($XDG_DATA_HOME, by default ~/.local/share). Empty when the system names none.
QString localAppDataLocation();

// The folder of the running executable. Works before (and without) a Qt application object.
QString executableDir();

} // namespace platform
