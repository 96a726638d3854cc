/*
 * Builds the paths of the program's template, data and per-user files, and creates, copies,
 * migrates and resets the files behind them. Most paths start at dataDir(), whose last part is the
 * highest version recorded in the shipped configuration database found through appDir(). The one
 * piece of shared state is the folder override with its cached data folder, guarded by a mutex.
 * Database work goes through short-lived DBOperator objects with a fresh connection name each.
 * initDataDir() has to come first: migration returns early without its files, and initUserDir()
 * copies a user's database from the data folder. resetUserDataIfServerChanged() in turn needs the
 * database that initUserDir() puts in place.
 */
#include "app/core/AppDataHelper.h"

#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"
#include "app/core/Logger.h"
#include "platform/AppDataLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <tuple>
#include <vector>

namespace AppDataHelper {

namespace {

// Doubles as a folder name and as a comparison value: two databases without version records both
// answer with this text and so count as equal in initUserDir().
const char* const kDefaultVersion = "1.0.0";

// The mutex guards both strings. They belong together: the cached folder is derived from the
// program folder, so a new override has to empty the cache.
struct FolderState {
    std::mutex mutex;
    QString appDirOverride;
    QString cachedDataDir; // empty until computed for the current program folder
};

// Built at the first call, which the language makes thread-safe, so it also works when called
// while other static objects are still being set up.
FolderState& folderState() {
    static FolderState state;
    return state;
}

// The bytes live until the end of the full expression, so utf8(x).constData() is valid as a call
// argument, but the pointer must not be stored for later.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// A name as it may appear in a log line: control characters (a refused name may hold a line feed that
// would fake a line of its own) are shown as "?".
QByteArray printable(const QString& text) {
    // The loop writes through references, so it needs a copy of its own. A name "a", line feed,
    // "b" comes out as "a?b".
    QString shown = text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char('?');
        }
    }
    return shown.toUtf8();
}

// True means that the target exists afterwards, whether it was there before or has just been
// copied. An existing target is not compared with the source.
bool copyIfMissing(const QString& from, const QString& to) {
    if (QFileInfo::exists(to)) {
        return true;
    }
    if (!QFileInfo::exists(from)) {
        writeLog(LM_ERROR, "App Data Heler - the template database %s is missing", utf8(from).constData());
        return false;
    }
    // A journal or write-ahead log left behind by an earlier file of that name would be replayed into the
    // fresh copy and corrupt it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        QFile::remove(to + QLatin1String(suffix));
    }
    if (!QFile::copy(from, to)) {
        writeLog(LM_ERROR, "App Data Heler - failed to copy %s to %s", utf8(from).constData(),
                 utf8(to).constData());
        return false;
    }
    // The shipped file may be read-only (an installed program); its copy is the user's to write.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// A users row on its way from the old data database to the current one. The password is carried as
// the stored text, without conversion.
struct MigratedUser {
    QString name;
    QString password;
    int lastUsed = 0;
};

// True when the database reports at least one row in users; a database that cannot be opened or has no
// such table counts as having none.
bool hasUsers(const QString& databaseFile) {
    // The connection below is opened for writing, and SQLite would create an empty file for a
    // missing one, so existence is tested first.
    if (!QFileInfo::exists(databaseFile)) {
        return false;
    }
    DBOperator db(databaseFile, syncLogonAndIniConnectionName());
    if (!db.createConnection() || !db.tableExists(QStringLiteral("users"))) {
        return false;
    }
    // Declared after the operator and therefore destroyed before it: a query still alive when the
    // operator removes its connection would make Qt report the connection as in use.
    QSqlQuery query;
    if (!db.executeQuery(query, QStringLiteral("select count(*) as Count from users u "))) {
        return false;
    }
    return query.next() && query.value(0).toInt() > 0;
}

// A missing file, a failed open, a missing table and a failed query all give an empty list, which
// the migration takes as nothing to carry over.
std::vector<MigratedUser> readUsers(const QString& databaseFile) {
    std::vector<MigratedUser> users;
    if (!QFileInfo::exists(databaseFile)) {
        return users;
    }
    DBOperator db(databaseFile, syncLogonAndIniConnectionName());
    db.setReadOnly(true);
    if (!db.createConnection() || !db.tableExists(QStringLiteral("users"))) {
        return users;
    }
    QSqlQuery query;
    if (!db.executeQuery(
            query,
            QStringLiteral("select u.Name, u.Password, u.LastUsed from users u order by u.Name desc"))) {
        writeLog(LM_ERROR, "App Data Heler - failed to read the users of %s: %s",
                 utf8(databaseFile).constData(), utf8(db.lastError()).constData());
        return users;
    }
    while (query.next()) {
        MigratedUser user{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()};
        // The names become folder and file names in the migration, so rows from the old database
        // have to pass the same test as a name typed at login.
        if (!isValidUserName(user.name)) {
            writeLog(LM_ERROR,
                     "App Data Heler - the user name <%s> of %s cannot name a folder; not carried over",
                     printable(user.name).constData(), utf8(databaseFile).constData());
            continue;
        }
        users.push_back(std::move(user));
    }
    return users;
}

// Expects a name that passed isValidUserName(), since dataFile() gives an empty path otherwise.
// The template is the configuration database in the data folder, not the shipped one. An existing
// folder is no failure for mkpath.
bool copyUserDatabase(const QString& userName) {
    const QString folder = dataFile(userName);
    if (!QDir().mkpath(folder)) {
        writeLog(LM_ERROR, "App Data Heler - failed to create the folder %s", utf8(folder).constData());
        return false;
    }
    return copyIfMissing(configDbPath(), userConfigDbPath(userName));
}

} // namespace

// Compares numbers, not text, so 1.9.3 sorts before 1.10.0. The text takes no part: "1.2" and
// "1.2.0" are one entry in a VersionSet.
bool operator<(const Version& left, const Version& right) {
    return std::tie(left.major, left.minor, left.patch) < std::tie(right.major, right.minor, right.patch);
}

// "2.10.x.7" gives 2, 10 and 0, and the fourth part is ignored. The original text is kept because
// it names the version's folder.
Version parseVersion(const QString& text) {
    Version version;
    version.text = text;
    // Empty parts hold their position: "1..5" reads as 1, 0, 5, whereas skipping them would read
    // it as 1, 5, 0.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // Pointers in order of significance let one loop fill the fields. A text with fewer parts,
    // such as "3", leaves the remaining fields at 0.
    int* numbers[] = {&version.major, &version.minor, &version.patch};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts.at(i).toInt(&ok, 10);
        *numbers[i] = ok ? value : 0;
    }
    return version;
}

QString appName() {
    return QStringLiteral("Quorvex");
}
QString dataDbFileName() {
    return QStringLiteral("Quorvex.dat");
}
QString configDbFileName() {
    return QStringLiteral("NimbalConfig.dat");
}
QString iniFileName() {
    return QStringLiteral("Quorvex.ini");
}

QString userConfigDbFileName(const QString& userName) {
    return isValidUserName(userName) ? userName + QLatin1Char('-') + configDbFileName() : QString();
}

QString userIniFileName(const QString& userName) {
    return isValidUserName(userName) ? userName + QLatin1Char('-') + iniFileName() : QString();
}

// An empty name would turn dataFile() into the data folder itself, which initUserDir() might then
// delete as an outdated user folder. The dot names are refused only as a whole: "a..b" passes
// because, without a separator, it stays a single path component.
bool isValidUserName(const QString& userName) {
    if (userName.isEmpty() || userName == QLatin1String(".") || userName == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : userName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

void setAppDir(const QString& folder) {
    FolderState& state = folderState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.appDirOverride = folder;
    // The data folder depends on the version of the configuration database in the program folder,
    // so the next dataDir() call has to read it again.
    state.cachedDataDir.clear();
}

// Takes the folder mutex itself, so it must not be called with that mutex held.
QString appDir() {
    {
        FolderState& state = folderState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.appDirOverride.isEmpty()) {
            return state.appDirOverride;
        }
    }
    return platform::executableDir();
}

// With "2.3.1" as the highest version in the shipped configuration database, the result ends in
// Quorvex/2.3.1.
QString dataDir() {
    FolderState& state = folderState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.cachedDataDir.isEmpty()) {
            return state.cachedDataDir;
        }
    }
    // Read outside the lock: the version read opens a connection of its own.
    const QString folder = versionDir(dbVersion(shippedConfigDbPath()));
    // Two threads may both find the cache empty and both read the version. With an unchanged
    // program folder they store the same text, so the repetition costs only time.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.cachedDataDir = folder;
    return folder;
}

QString dataFile(const QString& name) {
    return isValidUserName(name) ? dataDir() + QLatin1Char('/') + name : QString();
}

// The version text is used as it stands, so an older folder is found only with the text stored in
// the versions table, not with one rebuilt from its numbers.
QString versionDir(const QString& version) {
    return platform::localAppDataLocation() + QLatin1Char('/') + appName() + QLatin1Char('/') + version;
}

// Reaches into the folder of a given version, where dataFile() and the path functions built on
// dataDir() stay in the current one.
QString fileInVersionDir(const QString& file, const QString& version) {
    return versionDir(version) + QLatin1Char('/') + file;
}

QString shippedDataDbPath() {
    return appDir() + QLatin1Char('/') + dataDbFileName();
}
QString shippedConfigDbPath() {
    return appDir() + QLatin1Char('/') + configDbFileName();
}
QString dataDbPath() {
    return dataDir() + QLatin1Char('/') + dataDbFileName();
}
QString configDbPath() {
    return dataDir() + QLatin1Char('/') + configDbFileName();
}

// The user name appears twice, as folder and as file prefix: "user1" gives
// user1/user1-NimbalConfig.dat below the data folder.
QString userConfigDbPath(const QString& userName) {
    return isValidUserName(userName) ? dataFile(userName) + QLatin1Char('/') + userConfigDbFileName(userName)
                                     : QString();
}

QString userIniFilePath(const QString& userName) {
    return isValidUserName(userName) ? dataFile(userName) + QLatin1Char('/') + userIniFileName(userName)
                                     : QString();
}

QByteArray newestIniTemplate() {
    DBOperator db(dataDbPath(), loadIniTemplateConnectionName());
    db.setReadOnly(true);
    if (!db.createConnection()) {
        return QByteArray();
    }
    QSqlQuery query;
    // Only the first row is read, so the order set by the SQL text decides which template counts
    // as newest.
    if (!db.executeQuery(query, selectIniTemplateSql()) || !query.next()) {
        return QByteArray();
    }
    return query.value(0).toByteArray();
}

VersionSet listVersions(const QString& databaseFile) {
    VersionSet versions;
    if (databaseFile.isEmpty() || !QFileInfo::exists(databaseFile)) {
        return versions;
    }
    DBOperator db(databaseFile, checkVersionConnectionName());
    db.setReadOnly(true);
    if (!db.createConnection()) {
        return versions;
    }
    if (!db.tableExists(QStringLiteral("versions"))) {
        // A failing lookup (rather than a missing table) means the file is no readable database.
        if (!db.lastError().isEmpty()) {
            writeLog(LM_ERROR, "App Data Heler - failed to read the versions of %s: %s",
                     utf8(databaseFile).constData(), utf8(db.lastError()).constData());
        }
        return versions;
    }
    QSqlQuery query;
    // As text, "1.9.0" sorts above "1.10.0", so this order is not the numeric one; the set sorts
    // again by number. The SQL order still decides which of two equal versions is read first and
    // thus kept.
    if (!db.executeQuery(query,
                         QStringLiteral("select VersionNumber from versions order by VersionNumber desc"))) {
        writeLog(LM_ERROR, "App Data Heler - failed to read the versions of %s: %s",
                 utf8(databaseFile).constData(), utf8(db.lastError()).constData());
        return versions;
    }
    while (query.next()) {
        versions.insert(parseVersion(query.value(0).toString()));
    }
    return versions;
}

// The set ascends, so its last element is the highest version.
QString dbVersion(const QString& databaseFile) {
    const VersionSet versions = listVersions(databaseFile);
    return versions.empty() ? QString::fromLatin1(kDefaultVersion) : versions.rbegin()->text;
}

QString configDbVersion() {
    return dbVersion(configDbPath());
}

QString userConfigDbVersion(const QString& userName) {
    const QString path = userConfigDbPath(userName);
    return path.isEmpty() ? QString::fromLatin1(kDefaultVersion) : dbVersion(path);
}

// The data folder is specific to a version, so a program shipped with a newer configuration
// database gets a new folder with fresh copies, while the older folder stays as a source for the
// migration. The two copies are independent: if one fails, the other is still tried.
void initDataDir() {
    const QString folder = dataDir();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        writeLog(LM_ERROR, "App Data Heler - failed to create the data folder %s", utf8(folder).constData());
        return;
    }
    copyIfMissing(shippedDataDbPath(), dataDbPath());
    copyIfMissing(shippedConfigDbPath(), configDbPath());
}

// Uses the versions table of the configuration database as the list of earlier versions, picks the
// source folder from it, inserts its users into the current data database and then copies their
// settings files.
void migrateFromOlderVersion() {
    if (!QFileInfo::exists(dataDbPath()) || !QFileInfo::exists(configDbPath())) {
        return;
    }
    // Makes the migration a one-time step: once users are present, later starts stop here.
    if (hasUsers(dataDbPath())) {
        return;
    }
    const VersionSet versions = listVersions(configDbPath());
    // The highest entry is the current version, so a single entry leaves no older one to look for.
    if (versions.size() < 2) {
        return;
    }
    // From the second highest down to the lowest: the newest older version that left a folder here.
    QString source;
    // Starts one past the highest entry, which the size test above makes valid. With 1.0.0, 1.2.0
    // and 2.0.0 recorded and a folder only for 1.0.0, the loop tries 1.2.0 and then settles on
    // 1.0.0.
    for (auto it = std::next(versions.rbegin()); it != versions.rend(); ++it) {
        if (QDir(versionDir(it->text)).exists()) {
            source = it->text;
            break;
        }
    }
    if (source.isEmpty()) {
        return;
    }
    const std::vector<MigratedUser> users = readUsers(fileInVersionDir(dataDbFileName(), source));
    if (users.empty()) {
        return;
    }
    writeLog(LM_INFO, "App Data Heler - carrying %d users over from version %s",
             static_cast<int>(users.size()), utf8(source).constData());
    {
        // The inner block closes this connection before the file work starts. The insert text
        // stays the same for each user, so the operator prepares it once and reuses it. A failed
        // row is logged and the loop goes on.
        DBOperator db(dataDbPath(), syncLogonAndIniConnectionName());
        if (db.createConnection() && db.tableExists(QStringLiteral("users"))) {
            const QString insert =
                QStringLiteral("insert into users (Name, Password, LastUsed) values (?, ?, ?)");
            for (const MigratedUser& user : users) {
                if (!db.executeNonQuery(insert, {user.name, user.password, user.lastUsed})) {
                    writeLog(LM_ERROR, "App Data Heler - Failed to execute the insertion sql <%s>",
                             utf8(insert).constData());
                }
            }
        }
    }
    for (const MigratedUser& user : users) {
        // An existing user folder keeps the database it has.
        if (!QDir(dataFile(user.name)).exists()) {
            copyUserDatabase(user.name);
        }
        const QString settings = userIniFilePath(user.name);
        // QFile::copy does not overwrite, so a settings file already in place has to go before the
        // old one can be copied.
        if (QFileInfo::exists(settings)) {
            QFile::remove(settings);
        }
        // The file name is the same in both versions; only the version folder differs.
        const QString oldSettings =
            versionDir(source) + QLatin1Char('/') + user.name + QLatin1Char('/') + userIniFileName(user.name);
        if (QFileInfo::exists(oldSettings)) {
            QFile::copy(oldSettings, settings);
        }
    }
}

// After the name check there are three outcomes: a matching folder is kept, a folder of another
// version is deleted and rebuilt, and a missing folder or database is created from the template.
bool initUserDir(const QString& userName) {
    if (!isValidUserName(userName)) {
        writeLog(LM_ERROR, "App Data Heler - refused the user name <%s>: it cannot name a folder",
                 printable(userName).constData());
        return false;
    }
    const QString folder = dataFile(userName);
    bool create = !QDir(folder).exists();
    // The versions are compared as text for equality, so a newer user database is replaced just
    // like an older one. The folder test comes first and spares a new user both version reads.
    if (!create && configDbVersion() != userConfigDbVersion(userName)) {
        writeLog(LM_INFO,
                 "App Data Heler - the database of the user %s is of another version; starting afresh",
                 utf8(userName).constData());
        // This takes the user's settings file along with the database, since both lie in this
        // folder.
        removeDirRecursively(folder);
        create = true;
    }
    // A folder whose database went missing gets a fresh one; the settings file stays.
    if (create || !QFileInfo::exists(userConfigDbPath(userName))) {
        return copyUserDatabase(userName);
    }
    return true;
}

void resetUserDataIfServerChanged(const QString& userName, const QString& host, int port) {
    if (!isValidUserName(userName)) {
        return;
    }
    // This exact text is what the info table stores, so host "alpha" with port 7001 is compared as
    // "alpha:7001", and a change of port alone counts as another server.
    const QString server = host + QLatin1Char(':') + QString::number(port);
    const QString path = userConfigDbPath(userName);
    // The connection below may write, and SQLite would create an empty database for a missing
    // file.
    if (!QFileInfo::exists(path)) {
        writeLog(LM_ERROR, "App Data Heler - the database of the user %s is missing: %s",
                 utf8(userName).constData(), utf8(path).constData());
        return;
    }
    DBOperator db(path, checkVersionConnectionName());
    if (!db.createConnection()) {
        return;
    }
    QSqlQuery query;
    if (!db.executeQuery(query, QStringLiteral("select INFO from info order by DateCreated desc"))) {
        writeLog(LM_ERROR, "App Data Heler - failed to read the server of the user %s: %s",
                 utf8(userName).constData(), utf8(db.lastError()).constData());
        return;
    }
    if (!query.next()) {
        return;
    }
    const QString last = query.value(0).toString();
    // Only one row was fetched, so the select is still active. Replacing the query ends it before
    // the statements below change tables on the same connection; the value was copied out
    // beforehand.
    query = QSqlQuery();
    if (last == server) {
        return;
    }
    // Kept in a variable so that the pointer passed to the log calls below stays valid throughout.
    const QByteArray user = utf8(userName);
    if (!db.executeNonQuery(QStringLiteral("delete from instruments"))) {
        writeLog(LM_ERROR, "App Data Heler - Failed to delete the instruments for the user <%s>",
                 user.constData());
    }
    if (!db.executeNonQuery(QStringLiteral("delete from messages"))) {
        writeLog(LM_ERROR, "App Data Heler - Failed to delete the messages for the user <%s>",
                 user.constData());
    }
    // Clearing the old rows first leaves the new server as the row that the next login reads.
    if (!db.executeNonQuery(QStringLiteral("delete from info"))) {
        writeLog(LM_ERROR, "App Data Heler - Failed to delete the info for the user <%s>", user.constData());
    }
    if (!db.executeNonQuery(QStringLiteral("insert or replace into info (INFO) values (?)"), {server})) {
        writeLog(LM_ERROR, "App Data Heler - Failed to set the INFO <%s> to the user <%s>",
                 utf8(server).constData(), user.constData());
    }
}

bool removeDirRecursively(const QString& folder) {
    const QFileInfo top(folder);
    // Has to come before the existence test: exists() follows a link, so a link with a missing
    // target would pass for an absent folder and stay behind.
    if (top.isSymLink()) {
        // A link is removed as a link; what it points to is not ours to delete.
        return QFile::remove(folder);
    }
    if (!top.exists()) {
        return true;
    }
    if (!top.isDir()) {
        return false;
    }
    // Hidden and system entries, which include broken links on Unix, must be listed too; one left
    // over would make the final rmdir fail, as it removes empty folders only.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        bool removed = false;
        // isDir() is also true for a link to a folder, so the link test has to come first.
        if (entry.isSymLink()) {
            removed = QFile::remove(path);
        } else if (entry.isDir()) {
            removed = removeDirRecursively(path);
        } else {
            removed = QFile::remove(path);
        }
        if (!removed) {
            return false;
        }
    }
    return QDir().rmdir(folder);
}

} // namespace AppDataHelper
