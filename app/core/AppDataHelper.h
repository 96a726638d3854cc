#pragma once
// The program's folders and files: the program folder with the two shipped template databases, the data
// folder of this program version under the user's data location (<data location>/Quorvex/<version>), the
// data and configuration databases in it, and one folder per user with the user's database and settings
// file. Also the preparation of these at start-up and login, the carrying over of users from an older
// version's folder, and the reset of cached server data when a user logs on to another server.
//
// User names become folder and file names, so every function that builds a path from one refuses a name
// that could leave the data folder or name the data folder itself (isValidUserName): it answers with an
// empty path, and the preparations do nothing.

#include <QByteArray>
#include <QString>

#include <set>

namespace AppDataHelper {

// One row of table versions: the text as stored and its three numbers.
struct Version {
    QString text;
    int major = 0;
    int minor = 0;
    int patch = 0;
};
// Numeric order of major, then minor, then patch; two versions with equal numbers are the same version.
bool operator<(const Version& left, const Version& right);
// Splits at "." keeping empty parts; the first three parts read as decimal numbers (anything else is 0).
Version parseVersion(const QString& text);
// The versions of a database in ascending order; of equal versions the first read is kept.
using VersionSet = std::set<Version>;

// Names.
QString appName();
QString dataDbFileName();
QString configDbFileName();
QString iniFileName();
// user + "-" + "NimbalConfig.dat" / user + "-" + "Quorvex.ini"; empty for a refused user name.
QString userConfigDbFileName(const QString& userName);
QString userIniFileName(const QString& userName);

// A user name names a folder of the data folder: it must not be empty, ".", "..", nor hold "/", "\" or
// a control character.
bool isValidUserName(const QString& userName);

// Folders. The program folder is the executable's folder unless setAppDir named another one (tools and
// tests that bring their own templates); an empty text returns to the executable's folder.
void setAppDir(const QString& folder);
QString appDir();
// The version folder of the shipped configuration database's version ("1.0.0" when it has none). Read
// once per program folder: the shipped templates do not change while the program runs.
QString dataDir();
// dataDir() + "/" + name; with a user name this is the user's folder. Empty for a refused name.
QString dataFile(const QString& name);
QString versionDir(const QString& version);
QString fileInVersionDir(const QString& file, const QString& version);

// Files.
QString shippedDataDbPath();
QString shippedConfigDbPath();
QString dataDbPath();
QString configDbPath();
// Empty for a refused user name.
QString userConfigDbPath(const QString& userName);
QString userIniFilePath(const QString& userName);
// The newest template of a user's settings file from the data database, as stored; empty when the
// database or the template cannot be read.
QByteArray newestIniTemplate();

// Versions. A file that does not exist, does not open, is not a database or has no table versions has no
// version records; its version is then "1.0.0". Files are only read, never created.
VersionSet listVersions(const QString& databaseFile);
QString dbVersion(const QString& databaseFile);
QString configDbVersion();
QString userConfigDbVersion(const QString& userName);

// Start-up: creates the data folder and copies the shipped templates into it when they are missing
// (existing files are never overwritten).
void initDataDir();
// Start-up: while the data database has no users, carries the users and their settings files over from
// the newest older version folder that exists.
void migrateFromOlderVersion();
// Login: makes sure the user's folder exists and holds a user database of the current version (a folder of
// another version is replaced). False for a refused name or when no user database could be put there.
bool initUserDir(const QString& userName);
// Login: when the user last logged on to another server than host:port, empties the cached instruments,
// messages and info and records the new server.
void resetUserDataIfServerChanged(const QString& userName, const QString& host, int port);

// Deletes a folder with everything in it. Symbolic links are removed as links, never followed: a link to a
// folder elsewhere leaves that folder and its content alone. False at the first entry that cannot be
// removed (entries not yet reached stay). True when the folder does not exist.
bool removeDirRecursively(const QString& folder);

} // namespace AppDataHelper
