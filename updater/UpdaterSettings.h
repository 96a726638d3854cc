#pragma once
// The update library's own settings: the ini file "Updater.ini" in the user's configuration folder
// ($XDG_CONFIG_HOME/Quorvex), group [Updater]. Every key is optional; a missing key gives its default.
//   Salt                 the text mixed into installer digests; must match the publisher's
//   InstallerProgram     the program that installs a downloaded image
//   InstallerArguments   fixed arguments before the image path (an ini list, comma separated)

#include <QString>
#include <QStringList>

#include <string>

namespace UpdaterSettings {

// The salt the publisher of the module descriptions uses unless told otherwise (24 ASCII characters).
inline constexpr const char* kDefaultSalt = "Qvx.Update/Image#Salt-24";
// Opens the image with the desktop's package installer, which shows its own confirmation.
inline constexpr const char* kDefaultInstallerProgram = "xdg-open";

QString filePath();
std::string salt();
QString installerProgram();
QStringList installerArguments();

} // namespace UpdaterSettings
