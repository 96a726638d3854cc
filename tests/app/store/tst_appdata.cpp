/*
 * Checks how the application's data folders are named, filled, migrated and reset, using real
 * SQLite files in temporary folders. Every test starts with an empty home folder, reached through
 * XDG_DATA_HOME, and an empty program folder, which it fills with the shipped templates, small
 * databases built from SQL, or nothing. The newest version listed in the program folder's
 * NimbalConfig.dat names the data folder; initDataDir() fills that folder, and migration, user
 * folders and server resets build on it. Tests that want a particular version put the templates in
 * place before they call setAppDir(). Results are read back through the raw helpers of storetest
 * and through the diagnostic log.
 */
#include "StoreTestSupport.h"

#include "app/core/AppDataHelper.h"

#include <QFileInfo>
#include <QtTest>

#include <unistd.h>

using namespace storetest;
namespace adh = AppDataHelper;

class TestAppData : public QObject {
    Q_OBJECT

private:
    // One log serves all tests, so a test that checks messages takes a mark first and looks only
    // at what follows it.
    std::unique_ptr<LogTap> m_log;
    // Held by pointer so that init() can swap in a new folder; the old QTemporaryDir deletes its
    // files as it goes.
    std::unique_ptr<QTemporaryDir> m_home;    // stands for the user's data location
    std::unique_ptr<QTemporaryDir> m_program; // stands for the program folder with the shipped templates

    QString home() const { return m_home->path(); }
    QString program() const { return m_program->path(); }

    // A configuration database holding only table versions with the given rows.
    static bool makeVersionsDb(const QString& path, const QStringList& versions) {
        // The versions are put into the SQL text as they are, so they must not contain a quote.
        // The path must not hold such a table yet, or the create statement fails and the result is
        // false.
        QStringList sql{QStringLiteral("create table versions (VersionNumber text)")};
        for (const QString& v : versions) {
            sql.append(QStringLiteral("insert into versions values ('%1')").arg(v));
        }
        return runSql(path, sql);
    }

    static bool makeUsersDb(const QString& path, const QStringList& names) {
        QStringList sql{QStringLiteral("create table users (Name text, Password text, LastUsed integer, "
                                       "DateLastUpdated text, BaseCurrency text)")};
        for (int i = 0; i < names.size(); ++i) {
            // The first name is marked as the last used one and the rest are not: {"bob", "alice",
            // "carol"} gives bob 1, alice 0 and carol 0. An empty list leaves an empty table,
            // which is what a new installation's template needs.
            sql.append(QStringLiteral("insert into users (Name, Password, LastUsed) values ('%1', '', %2)")
                           .arg(names.at(i))
                           .arg(i == 0 ? 1 : 0));
        }
        return runSql(path, sql);
    }

    // QFile::copy() does not overwrite, so earlier templates are removed first. The program folder
    // is set only once both files are there.
    void useShippedTemplates() {
        QFile::remove(program() + "/Quorvex.dat");
        QFile::remove(program() + "/NimbalConfig.dat");
        QVERIFY(QFile::copy(shippedTemplate("Quorvex.dat"), program() + "/Quorvex.dat"));
        QVERIFY(QFile::copy(shippedTemplate("NimbalConfig.dat"), program() + "/NimbalConfig.dat"));
        adh::setAppDir(program());
    }

    // Logs a user on to its folder: data folder prepared and user folder ready.
    void prepareUser(const QString& user) {
        // The data folder comes first because a user's database is a copy of the configuration
        // database in it; without one initUserDir() refuses.
        adh::initDataDir();
        QVERIFY(adh::initUserDir(user));
        QVERIFY(QFileInfo::exists(adh::userConfigDbPath(user)));
    }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<LogTap>();
        QVERIFY(m_log->isOpen());
        QVERIFY(QFileInfo::exists(shippedTemplate("Quorvex.dat")));
        QVERIFY(QFileInfo::exists(shippedTemplate("NimbalConfig.dat")));
    }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        m_program = std::make_unique<QTemporaryDir>();
        // This keeps the tests out of the real user's data, and it must be set before a path is
        // asked for. It is repeated for each test because home() changes each time.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home()));
        adh::setAppDir(program());
    }

    void cleanupTestCase() {
        // An empty folder name brings back the default, the folder of the executable. Resetting
        // the log closes it and removes its temporary folder.
        adh::setAppDir(QString());
        m_log.reset();
    }

    void namesAndPaths() {
        // The expected paths contain the project version, which dataDir() takes from the shipped
        // configuration database, so the templates are needed even for plain name checks.
        useShippedTemplates();
        QCOMPARE(adh::appName(), QString("Quorvex"));
        QCOMPARE(adh::dataDbFileName(), QString("Quorvex.dat"));
        QCOMPARE(adh::configDbFileName(), QString("NimbalConfig.dat"));
        QCOMPARE(adh::iniFileName(), QString("Quorvex.ini"));
        QCOMPARE(adh::userConfigDbFileName("alice"), QString("alice-NimbalConfig.dat"));
        QCOMPARE(adh::userIniFileName("alice"), QString("alice-Quorvex.ini"));
        QCOMPARE(adh::shippedConfigDbPath(), program() + "/NimbalConfig.dat");
        QCOMPARE(adh::dataDir(), home() + "/Quorvex/" + QUORVEX_PROJECT_VERSION);
        QCOMPARE(adh::dataDbPath(), home() + "/Quorvex/" + QUORVEX_PROJECT_VERSION + "/Quorvex.dat");
        QCOMPARE(adh::userConfigDbPath("alice"),
                 home() + "/Quorvex/" + QUORVEX_PROJECT_VERSION + "/alice/alice-NimbalConfig.dat");
        // The version is passed in here, so the path is built for a folder that does not exist and
        // is not the current one.
        QCOMPARE(adh::fileInVersionDir("Quorvex.dat", "0.9.0"), home() + "/Quorvex/0.9.0/Quorvex.dat");
    }

    void programFolderIsTheExecutables() {
        adh::setAppDir(QString());
        QCOMPARE(adh::appDir(), QCoreApplication::applicationDirPath());
        adh::setAppDir(program());
    }

    void shippedTemplateCarriesTheProjectVersion() {
        // Ties the version stored in the template to the one compiled in. If the two drift apart,
        // the paths expected in namesAndPaths() no longer match either.
        QCOMPARE(adh::dbVersion(shippedTemplate("NimbalConfig.dat")), QString(QUORVEX_PROJECT_VERSION));
    }

    // A version is read as up to three parts split at the dots. A missing, empty or non-numeric
    // part counts as 0, and parts after the third are ignored.
    void versionParsing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::newRow("full") << "1.10.0" << 1 << 10 << 0;
        QTest::newRow("two parts") << "2.1" << 2 << 1 << 0;
        // The unreadable part becomes 0 but keeps its place, so the 3 is still the patch number.
        QTest::newRow("not a number") << "1.x.3" << 1 << 0 << 3;
        QTest::newRow("empty parts") << "..7" << 0 << 0 << 7;
        QTest::newRow("extra parts") << "3.2.1.9" << 3 << 2 << 1;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
    }
    void versionParsing() {
        QFETCH(QString, text);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        const adh::Version v = adh::parseVersion(text);
        QCOMPARE(v.text, text);
        QCOMPARE(v.major, major);
        QCOMPARE(v.minor, minor);
        QCOMPARE(v.patch, patch);
    }

    void versionChoice_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        // As numbers 10 is above 9, so 1.10.0 wins; compared as text, 1.9.2 would.
        QTest::newRow("numeric not text order") << QStringList{"1.9.2", "1.10.0"} << "1.10.0";
        // The answer is the stored text and not a filled-up "2.1.0", and the data folder gets the
        // same short name.
        QTest::newRow("short text kept as stored") << QStringList{"2.1", "1.99.99"} << "2.1";
        // Both parse to 2, 0 and 0. The expected 2.0.0 is inserted second, so the order of
        // insertion does not decide.
        QTest::newRow("equal versions keep the first read") << QStringList{"2.0", "2.0.0"} << "2.0.0";
        // An empty table falls back to the same 1.0.0 as a missing template.
        QTest::newRow("no rows") << QStringList{} << "1.0.0";
    }
    void versionChoice() {
        // This local variable hides the storetest function rows() within the test.
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        QVERIFY(makeVersionsDb(program() + "/NimbalConfig.dat", rows));
        adh::setAppDir(program());
        QCOMPARE(adh::dbVersion(program() + "/NimbalConfig.dat"), expected);
        QCOMPARE(adh::dataDir(), home() + "/Quorvex/" + expected);
    }

    void missingTemplateGivesVersionFolderOneZeroZero() {
        QCOMPARE(adh::dataDir(), home() + "/Quorvex/1.0.0");
        // SQLite creates a missing file when it opens a database for writing, so this checks that
        // asking for the version left no empty file behind.
        QVERIFY(!QFileInfo::exists(program() + "/NimbalConfig.dat"));
        QVERIFY(adh::listVersions(program() + "/NimbalConfig.dat").empty());
    }

    void corruptTemplateIsLoggedNotFatal() {
        // SQLite looks at the content only on first use, so opening such a file can succeed and
        // the failure comes with the first query. Both stages have to be handled.
        QVERIFY(writeFile(program() + "/NimbalConfig.dat", QByteArray(4096, 'x')));
        QVERIFY(writeFile(program() + "/Quorvex.dat", QByteArray("not a database")));
        const qint64 mark = m_log->mark();
        QCOMPARE(adh::dataDir(), home() + "/Quorvex/1.0.0");
        adh::initDataDir();
        adh::migrateFromOlderVersion();
        // Either outcome is accepted, refusal or a copied file, but success must not be reported
        // without a file.
        QVERIFY(!adh::initUserDir("alice") || QFileInfo::exists(adh::userConfigDbPath("alice")));
        adh::resetUserDataIfServerChanged("alice", "127.0.0.1", 9000);
        const QString logged = m_log->since(mark);
        // The prefix is matched exactly as it is logged, including its spelling, so a change to
        // the message must be made in both places.
        QVERIFY2(logged.contains("App Data Heler - failed to read the versions of " + program() +
                                 "/NimbalConfig.dat"),
                 qPrintable(logged));
        QVERIFY2(logged.contains("App Data Heler - failed to read the server of the user alice"),
                 qPrintable(logged));
    }

    void missingTemplateIsLogged() {
        const qint64 mark = m_log->mark();
        adh::initDataDir();
        // The folder is created even when there is nothing to copy into it.
        QVERIFY(QDir(adh::dataDir()).exists());
        QVERIFY(!QFileInfo::exists(adh::dataDbPath()));
        const QString logged = m_log->since(mark);
        QVERIFY2(logged.contains("App Data Heler - the template database " + program() +
                                 "/Quorvex.dat is missing"),
                 qPrintable(logged));
        // Without a configuration database no user folder can be made ready, and nothing crashes.
        const qint64 second = m_log->mark();
        // The second mark keeps the messages of initDataDir() out of the next two checks.
        QVERIFY(!adh::initUserDir("alice"));
        QVERIFY(m_log->since(second).contains("NimbalConfig.dat is missing"));
        adh::resetUserDataIfServerChanged("alice", "h", 1);
        QVERIFY(m_log->since(second).contains("App Data Heler - the database of the user alice is missing"));
    }

    void copiesOnlyWhenMissing() {
        useShippedTemplates();
        adh::initDataDir();
        QVERIFY(QFileInfo::exists(adh::dataDbPath()));
        QVERIFY(QFileInfo::exists(adh::configDbPath()));
        QCOMPARE(single(adh::dataDbPath(), "select count(*) from templates"), QString("1"));
        // The added row marks this copy: if the second initDataDir() copied the template again,
        // the row would be gone.
        QVERIFY(runSql(adh::dataDbPath(), {"insert into users (Name) values ('kept')"}));
        const QByteArray config = readFile(adh::configDbPath());
        adh::initDataDir();
        QCOMPARE(single(adh::dataDbPath(), "select Name from users"), QString("kept"));
        QCOMPARE(readFile(adh::configDbPath()), config);
    }

    void shippedTemplatesHoldTheirTables() {
        useShippedTemplates();
        const QString data = shippedTemplate("Quorvex.dat");
        for (const char* table : {"users", "Languages", "fonts", "templates"}) {
            QVERIFY2(single(data,
                            QString("select count(*) from sqlite_master where type = 'table' and name = '%1'")
                                .arg(table)) == "1",
                     table);
        }
        // The row with the highest ID is the one examined, so a template added later is checked in
        // place of the older ones.
        QVERIFY(single(data, "select IniTemplate from templates where ID = (select max(ID) from templates)")
                    .contains("[ExchangeConfig]"));
        const QString config = shippedTemplate("NimbalConfig.dat");
        for (const char* table : {"versions", "instruments", "messages", "info", "user_order_sequence",
                                  "tag_list", "account_list", "reflectors", "chart_drawings"}) {
            QVERIFY2(single(config,
                            QString("select count(*) from sqlite_master where type = 'table' and name = '%1'")
                                .arg(table)) == "1",
                     table);
        }
        // The server check depends on this row: with an empty info table a logon records no server
        // and clears nothing.
        QCOMPARE(single(config, "select count(*) from info"), QString("1"));
        QCOMPARE(single(config, "select UserOrderIDSequence from user_order_sequence"), QString("0"));
        // The statements of the window stores run against the template as written.
        QVERIFY(!single(config,
                        "select UUID, AccountID, InstrumentID, Quantity, PriceCount, Left, Top, Width, "
                        "Height, EnableMktOrder from reflectors")
                     .startsWith("ERROR"));
        // The statements below write, so they run on a copy in the program folder, which is
        // deleted with it; the shipped file stays as built.
        const QString copy = m_program->filePath("copy.dat");
        QVERIFY(QFile::copy(config, copy));
        QVERIFY(
            runSql(copy, {"insert or replace into chart_drawings (InstrumentID, BarDataType, DrawingList) "
                          "values (7, 48, '|||')",
                          "insert or replace into chart_drawings (InstrumentID, BarDataType, DrawingList) "
                          "values (7, 48, '1,0-0-0,1,0|||')",
                          "insert or replace into info (INFO) values ('h:1')"}));
        // Both inserts use instrument 7 and type 48, so the second replaces the first: one row
        // remains and it holds the later drawing list.
        QCOMPARE(single(copy, "select count(*), DrawingList from chart_drawings"),
                 QString("1|1,0-0-0,1,0|||"));
        // The insert gave no date, so the table itself must fill in DateCreated, in seconds since
        // 1970. A minute of difference allows for a slow run.
        const qint64 created = single(copy, "select DateCreated from chart_drawings").toLongLong();
        QVERIFY(qAbs(created - QDateTime::currentSecsSinceEpoch()) < 60);
        QCOMPARE(single(copy, "select INFO from info order by DateCreated desc"), QString("h:1"));
    }

    void migrationFromNewestOlderFolder() {
        // Versions 3.0.0 (current), 2.0.0 and 1.0.0; only the 1.0.0 folder is there besides the current one.
        QVERIFY(makeVersionsDb(program() + "/NimbalConfig.dat", {"1.0.0", "2.0.0", "3.0.0"}));
        // The new user table has to be empty, since migration does nothing once there are users.
        QVERIFY(makeUsersDb(program() + "/Quorvex.dat", {}));
        adh::setAppDir(program());
        QCOMPARE(adh::dataDir(), home() + "/Quorvex/3.0.0");
        const QString old = home() + "/Quorvex/1.0.0";
        QVERIFY(makeUsersDb(old + "/Quorvex.dat", {"bob", "alice", "carol"}));
        QVERIFY(writeFile(old + "/alice/alice-Quorvex.ini", "[Server]\nIPAddress=10.0.0.1\n"));
        QVERIFY(writeFile(old + "/bob/bob-Quorvex.ini", "[Server]\nIPAddress=10.0.0.2\n"));
        // This is not a database, so carrying it over would show in the byte comparison with the
        // configuration database below.
        QVERIFY(writeFile(old + "/bob/bob-NimbalConfig.dat", "old user database, not carried"));
        adh::initDataDir();
        // carol already has a settings file in the new folder, but none in the old one: hers goes.
        QVERIFY(writeFile(adh::userIniFilePath("carol"), "[Server]\nIPAddress=stale\n"));
        // Version 2.0.0 is listed but has no folder, so the search must go past it to 1.0.0. The
        // new databases must already be in place, which is why initDataDir() ran before.
        adh::migrateFromOlderVersion();

        QCOMPARE(rows(adh::dataDbPath(), "select Name, LastUsed from users order by Name"),
                 (QStringList{"alice|0", "bob|1", "carol|0"}));
        QCOMPARE(readFile(adh::userIniFilePath("alice")), QByteArray("[Server]\nIPAddress=10.0.0.1\n"));
        QCOMPARE(readFile(adh::userIniFilePath("bob")), QByteArray("[Server]\nIPAddress=10.0.0.2\n"));
        QVERIFY(!QFileInfo::exists(adh::userIniFilePath("carol")));
        // Each migrated user starts from a fresh copy of the configuration database.
        QCOMPARE(readFile(adh::userConfigDbPath("bob")), readFile(adh::configDbPath()));
        // The copy lists all three versions, and the highest one counts as its version.
        QCOMPARE(adh::userConfigDbVersion("alice"), QString("3.0.0"));

        // A second start finds users and carries nothing over again.
        QVERIFY(writeFile(old + "/alice/alice-Quorvex.ini", "[Server]\nIPAddress=changed\n"));
        adh::migrateFromOlderVersion();
        QCOMPARE(readFile(adh::userIniFilePath("alice")), QByteArray("[Server]\nIPAddress=10.0.0.1\n"));
        QCOMPARE(single(adh::dataDbPath(), "select count(*) from users"), QString("3"));
    }

    void migrationSkipsNamesThatCannotBeFolders() {
        QVERIFY(makeVersionsDb(program() + "/NimbalConfig.dat", {"1.0.0", "2.0.0"}));
        QVERIFY(makeUsersDb(program() + "/Quorvex.dat", {}));
        adh::setAppDir(program());
        const QString old = home() + "/Quorvex/1.0.0";
        QVERIFY(makeUsersDb(old + "/Quorvex.dat", {"ok", "..", "a/b"}));
        adh::initDataDir();
        const qint64 mark = m_log->mark();
        adh::migrateFromOlderVersion();
        QCOMPARE(rows(adh::dataDbPath(), "select Name from users"), QStringList{"ok"});
        // Below the new data folder the name ".." leads to its parent, so handling it as a user
        // folder could affect the 2.0.0 folder itself.
        QVERIFY(QDir(home() + "/Quorvex/2.0.0").exists());
        QVERIFY(m_log->since(mark).contains("App Data Heler - the user name <..> of"));
    }

    void noMigrationWithoutAnOlderFolder() {
        QVERIFY(makeVersionsDb(program() + "/NimbalConfig.dat", {"1.0.0", "2.0.0"}));
        QVERIFY(makeUsersDb(program() + "/Quorvex.dat", {}));
        adh::setAppDir(program());
        adh::initDataDir();
        adh::migrateFromOlderVersion();
        // Version 1.0.0 is only a row in the table here. Without its folder there is nothing to
        // carry over, and the call ends quietly.
        QCOMPARE(single(adh::dataDbPath(), "select count(*) from users"), QString("0"));
    }

    void userFolderPreparation() {
        useShippedTemplates();
        prepareUser("alice");
        const QString ini = adh::userIniFilePath("alice");
        QVERIFY(writeFile(ini, "[Server]\nPortNumber=1\n"));
        // Same version: kept as it is.
        QVERIFY(runSql(adh::userConfigDbPath("alice"), {"insert into tag_list values ('mine')"}));
        QVERIFY(adh::initUserDir("alice"));
        QCOMPARE(single(adh::userConfigDbPath("alice"), "select Name from tag_list"), QString("mine"));
        QVERIFY(QFileInfo::exists(ini));
        // A database that went missing is replaced; the settings file stays, and a journal or log the old
        // file left behind does not reach the fresh copy.
        QVERIFY(QFile::remove(adh::userConfigDbPath("alice")));
        // SQLite looks for files with these suffixes beside a database and may apply them when it
        // opens it, so leftovers of the old file could damage the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            QVERIFY(writeFile(adh::userConfigDbPath("alice") + suffix, "stale"));
        }
        QVERIFY(adh::initUserDir("alice"));
        QCOMPARE(readFile(adh::userConfigDbPath("alice")), readFile(adh::configDbPath()));
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            QVERIFY(!QFileInfo::exists(adh::userConfigDbPath("alice") + suffix));
        }
        QVERIFY(QFileInfo::exists(ini));
        // Another version: the folder is replaced by one holding only a fresh user database.
        QVERIFY(runSql(adh::userConfigDbPath("alice"), {"update versions set VersionNumber = '0.9.0'"}));
        // The file sits in a subfolder, so replacing the user folder has to remove nested content
        // as well.
        QVERIFY(writeFile(adh::dataFile("alice") + "/notes/extra.txt", "x"));
        QVERIFY(adh::initUserDir("alice"));
        // The settings file goes too in this case, whereas it stayed when only the database was
        // missing.
        QCOMPARE(QDir(adh::dataFile("alice")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"alice-NimbalConfig.dat"});
        QCOMPARE(adh::userConfigDbVersion("alice"), adh::configDbVersion());
    }

    void refusedUserNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash") << "../alice";
        QTest::newRow("inner slash") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("line feed") << "a\nb";
        QTest::newRow("tab") << "\t";
        // Built from two pieces because the control character is given by its code.
        QTest::newRow("escape") << QString("a") + QChar(0x1b);
    }
    void refusedUserNames() {
        QFETCH(QString, name);
        useShippedTemplates();
        adh::initDataDir();
        // A data folder of another version in the user database's place must survive any refused name.
        QVERIFY(runSql(adh::configDbPath(), {"update versions set VersionNumber = '9.9.9'"}));
        // With an empty name or "." the user folder would be the data folder itself, and
        // initUserDir() replaces a folder whose database has another version. The 9.9.9 set above
        // creates that mismatch, so a name that slipped through would change this listing.
        const QStringList before = QDir(adh::dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QVERIFY(!adh::isValidUserName(name));
        // The functions that build names and paths give an empty string for a refused name, so no
        // partial path comes out of them.
        QVERIFY(adh::userConfigDbFileName(name).isEmpty());
        QVERIFY(adh::userIniFileName(name).isEmpty());
        QVERIFY(adh::dataFile(name).isEmpty());
        QVERIFY(adh::userConfigDbPath(name).isEmpty());
        QVERIFY(!adh::initUserDir(name));
        // This call returns nothing, so the unchanged folders below are the only evidence that it
        // did no work.
        adh::resetUserDataIfServerChanged(name, "h", 1);
        QVERIFY(QFileInfo::exists(adh::dataDbPath()));
        QVERIFY(QFileInfo::exists(adh::configDbPath()));
        QCOMPARE(QDir(adh::dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // The parent folder is checked as well, because "../alice" would end up there, beside the
        // version folder.
        QCOMPARE(QDir(home() + "/Quorvex").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QUORVEX_PROJECT_VERSION});
    }

    void acceptedUserNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "alice";
        // Dots are refused only when they make up the whole name, as "." or "..".
        QTest::newRow("dots inside") << "a.b..c";
        QTest::newRow("blank and digits") << "trader 7";
        QTest::newRow("chinese") << QString::fromUtf8("交易员");
    }
    void acceptedUserNames() {
        QFETCH(QString, name);
        useShippedTemplates();
        prepareUser(name);
        // The user folder must be a direct child of the data folder, so no accepted name may add
        // or remove a level.
        QCOMPARE(QFileInfo(adh::dataFile(name)).absolutePath(), adh::dataDir());
    }

    void serverChangeReset() {
        useShippedTemplates();
        prepareUser("alice");
        const QString db = adh::userConfigDbPath("alice");
        const QStringList fill{"insert into instruments (ID, Code) values (1, 'IF2301')",
                               "insert into messages (MsgID, ClOrdID) values (5, 6)"};
        // The shipped row matches no server: the first logon records its server.
        QVERIFY(runSql(db, fill));
        adh::resetUserDataIfServerChanged("alice", "10.1.1.1", 7001);
        QCOMPARE(rows(db, "select INFO from info"), QStringList{"10.1.1.1:7001"});
        QCOMPARE(single(db, "select count(*) from instruments"), QString("0"));

        // Same host and port: everything stays.
        QVERIFY(runSql(db, fill));
        // Repeats the recorded pair, so the refilled rows must survive. They are also what the
        // change of port below has to clear.
        adh::resetUserDataIfServerChanged("alice", "10.1.1.1", 7001);
        QCOMPARE(single(db, "select count(*) from instruments"), QString("1"));
        QCOMPARE(single(db, "select count(*) from messages"), QString("1"));
        QCOMPARE(rows(db, "select INFO from info"), QStringList{"10.1.1.1:7001"});

        // Another port: instruments, messages and info go; the new server is recorded.
        adh::resetUserDataIfServerChanged("alice", "10.1.1.1", 7002);
        QCOMPARE(single(db, "select count(*) from instruments"), QString("0"));
        QCOMPARE(single(db, "select count(*) from messages"), QString("0"));
        QCOMPARE(rows(db, "select INFO from info"), QStringList{"10.1.1.1:7002"});

        // Another host, and a host text that tries to break out of its value.
        QVERIFY(runSql(db, fill));
        // If this text were joined into the SQL, its quote would end the value and the rest would
        // run as a statement. The messages table would then be gone, and the count below would
        // give an error text and not "0".
        const QString host = "x'); drop table messages; --";
        adh::resetUserDataIfServerChanged("alice", host, 1);
        QCOMPARE(rows(db, "select INFO from info"), QStringList{host + ":1"});
        QCOMPARE(single(db, "select count(*) from messages"), QString("0"));
    }

    void serverChangeResetWithoutInfoRowChangesNothing() {
        useShippedTemplates();
        prepareUser("alice");
        const QString db = adh::userConfigDbPath("alice");
        // With no recorded server there is nothing to compare against, so the instruments stay and
        // no info row is added.
        QVERIFY(runSql(db, {"delete from info", "insert into instruments (ID) values (3)"}));
        adh::resetUserDataIfServerChanged("alice", "h", 2);
        QCOMPARE(single(db, "select count(*) from info"), QString("0"));
        QCOMPARE(single(db, "select count(*) from instruments"), QString("1"));
    }

    void removeDirDoesNotFollowLinks() {
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath("precious/file.txt"), "keep"));
        const QString victim = home() + "/victim";
        QVERIFY(writeFile(victim + "/a/b/c.txt", "x"));
        // A plain directory listing leaves out hidden files, and a folder that still holds one
        // cannot be removed.
        QVERIFY(writeFile(victim + "/.hidden", "x"));
        QVERIFY(QFile::link(outside.filePath("precious"), victim + "/a/link-to-dir"));
        QVERIFY(QFile::link(outside.filePath("precious/file.txt"), victim + "/link-to-file"));
        // The target does not exist, so an existence check on this entry says no although the link
        // is there. It must still be removed, or its folder is not empty.
        QVERIFY(QFile::link(outside.filePath("gone"), victim + "/dangling"));
        QVERIFY(adh::removeDirRecursively(victim));
        QVERIFY(!QFileInfo::exists(victim));
        QCOMPARE(readFile(outside.filePath("precious/file.txt")), QByteArray("keep"));

        // A folder that is itself a link: the link goes, its target stays.
        QVERIFY(QFile::link(outside.filePath("precious"), home() + "/linked"));
        // The link is removed as an entry of its own; listing its content first would reach the
        // files outside.
        QVERIFY(adh::removeDirRecursively(home() + "/linked"));
        QVERIFY(!QFileInfo(home() + "/linked").isSymLink());
        QCOMPARE(readFile(outside.filePath("precious/file.txt")), QByteArray("keep"));

        // A folder that is not there counts as removed, so callers need not check first.
        QVERIFY(adh::removeDirRecursively(home() + "/never-there"));
    }

    void removeDirStopsAtFirstFailure() {
        // The super-user can delete in a folder without write permission, so the failure this test
        // needs would not occur.
        if (geteuid() == 0) {
            QSKIP("permissions do not bind the super-user");
        }
        const QString victim = home() + "/locked";
        QVERIFY(writeFile(victim + "/inner/file", "x"));
        // Deleting a file needs write permission on its folder. Read and execute remain, so the
        // folder can be listed and only the removal fails.
        QVERIFY(QFile::setPermissions(victim + "/inner", QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!adh::removeDirRecursively(victim));
        QVERIFY(QFileInfo::exists(victim + "/inner/file"));
        // Write permission is given back so that the temporary home folder can delete its own
        // content later.
        QFile::setPermissions(victim + "/inner", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// No window is used, so a QCoreApplication is enough and no display is needed;
// applicationDirPath() depends on it.
QTEST_GUILESS_MAIN(TestAppData)
#include "tst_appdata.moc"
