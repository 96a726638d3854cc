// The enabled accounts against a user database made from the shipped template: pruning to the server's
// accounts, loading, saving in one transaction, and the set in memory beside the table.

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/Digest.h"
#include "app/core/Logger.h"
#include "orders/ops/AccountListStore.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

#include <map>

namespace {

// Removing the user folder, making it again and building the database path in init() all go by
// this one name, so they concern the same user.
const QString kUser = QStringLiteral("alice");

} // namespace

// Every test starts from a freshly made user database and a store that has been reset. A test
// writes its rows with setRows() or runSql(), which go past the store, then calls the store and
// compares two results: the table as rows() reads it back, and the set that the store answers from
// memory. The store is reached through static calls, so its state belongs to the process and not
// to the test object.
class TestAccountList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initPrunesToTheServersAccounts();
    void noEnabledRowEnablesTheDefault();
    void loadStartsFromAnEmptySet();
    void noAccountsEmptiesTheTable();
    void saveReplacesTheEnabledSet();
    void failedSaveChangesNothing();
    void unopenableDatabaseChangesNothing();
    void accountZeroIsNeverEnabled();
    void idsAreUnsigned32Bit();
    void joinIds();

private:
    void setRows(const std::map<qlonglong, int>& rows);
    std::map<qlonglong, int> rows();
    void runSql(const QString& sql);

    QString m_db;
};

// A failed check here keeps Qt Test from running the tests at all.
void TestAccountList::initTestCase() {
    AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    AppDataHelper::initDataDir();
    QVERIFY(!openDiagnosticLog(QDir::currentPath() + QStringLiteral("/log")).isEmpty());
}

// Qt Test calls this before each test. The old folder goes first, so a trigger or a changed row
// from one test cannot reach the next.
void TestAccountList::init() {
    AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(kUser));
    QVERIFY(AppDataHelper::initUserDir(kUser));
    m_db = AppDataHelper::userConfigDbPath(kUser);
    AccountListStore::reset();
}

void TestAccountList::cleanup() {
    AccountListStore::reset();
}

// Each call opens a connection of its own under a random name, so it does not share a name with
// one that is still open. QVERIFY returns from this helper only: a failed statement marks the test
// as failed, but the caller goes on.
void TestAccountList::runSql(const QString& sql) {
    DBOperator db(m_db, QStringLiteral("test-") + makeUuidText());
    QVERIFY(db.createConnection());
    QVERIFY2(db.executeNonQuery(sql), qPrintable(db.lastError()));
}

// Ids are 64-bit here, so a test can also store values that no account id can have.
void TestAccountList::setRows(const std::map<qlonglong, int>& rows) {
    runSql(QStringLiteral("delete from account_list"));
    for (const auto& [id, enabled] : rows) {
        runSql(QStringLiteral("insert into account_list(AccountID, Enabled) values(%1, %2)")
                   .arg(id)
                   .arg(enabled));
    }
}

// The map is empty for an empty table, and also when the database does not open or the select
// fails.
std::map<qlonglong, int> TestAccountList::rows() {
    std::map<qlonglong, int> result;
    DBOperator db(m_db, QStringLiteral("test-") + makeUuidText());
    if (!db.createConnection()) {
        return result;
    }
    // Declared after db and so destroyed before it: Qt wants no query alive when its connection is
    // removed.
    QSqlQuery query;
    if (db.executeQuery(query, QStringLiteral("select AccountID, Enabled from account_list"))) {
        while (query.next()) {
            result[query.value(0).toLongLong()] = query.value(1).toInt();
        }
    }
    return result;
}

void TestAccountList::initPrunesToTheServersAccounts() {
    // One row for each case: 7 is enabled and known to the server, 8 is known but disabled, 9 is
    // enabled but unknown. Only 7 survives, so disabled rows are deleted as well.
    setRows({{7, 1}, {8, 0}, {9, 1}});
    QVERIFY(AccountListStore::init(m_db, {7, 8}));
    QCOMPARE(rows(), (std::map<qlonglong, int>{{7, 1}}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
    QVERIFY(AccountListStore::hasEnabledAccount());
    QVERIFY(AccountListStore::isAccountEnabled(7));
    QVERIFY(!AccountListStore::isAccountEnabled(8));
    QCOMPARE(AccountListStore::firstEnabledAccount(), 7u);
}

void TestAccountList::noEnabledRowEnablesTheDefault() {
    // Neither row survives the pruning: 8 is disabled and 9 is not the server's. init() still
    // succeeds and enables nothing by itself; account 0 is the answer for "none".
    setRows({{8, 0}, {9, 1}});
    QVERIFY(AccountListStore::init(m_db, {7, 8}));
    QVERIFY(!AccountListStore::hasEnabledAccount());
    QCOMPARE(AccountListStore::firstEnabledAccount(), 0u);
    // The table is empty by now, so this has to insert row 7, not just update it.
    QVERIFY(AccountListStore::setEnabledAccount(7));
    QCOMPARE(rows(), (std::map<qlonglong, int>{{7, 1}}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
}

void TestAccountList::loadStartsFromAnEmptySet() {
    setRows({{7, 1}});
    QVERIFY(AccountListStore::init(m_db, {7}));
    // Another user's table on the same process: nothing of the first one stays.
    runSql(QStringLiteral("update account_list set Enabled = 0"));
    // The store still holds 7 at this point, because the update went past it. A load that only
    // added to the set would keep 7.
    QVERIFY(AccountListStore::load());
    QVERIFY(!AccountListStore::hasEnabledAccount());
}

void TestAccountList::noAccountsEmptiesTheTable() {
    setRows({{7, 1}, {8, 0}});
    // An empty server list is taken at its word: every row goes, and the call still counts as a
    // success.
    QVERIFY(AccountListStore::init(m_db, {}));
    QVERIFY(rows().empty());
    QVERIFY(!AccountListStore::hasEnabledAccount());
}

void TestAccountList::saveReplacesTheEnabledSet() {
    setRows({{7, 1}, {8, 0}});
    QVERIFY(AccountListStore::init(m_db, {7, 8, 9}));
    // After init() only row 7 is left. The save turns it off without deleting it, and adds 8 and 9
    // as new rows.
    QVERIFY(AccountListStore::save({8, 9}));
    QCOMPARE(rows(), (std::map<qlonglong, int>{{7, 0}, {8, 1}, {9, 1}}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{8, 9}));
    QCOMPARE(AccountListStore::firstEnabledAccount(), 8u);
    // This enables one account alone: 8 and 9 are switched off in the same call.
    QVERIFY(AccountListStore::setEnabledAccount(7));
    QCOMPARE(rows(), (std::map<qlonglong, int>{{7, 1}, {8, 0}, {9, 0}}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
}

void TestAccountList::failedSaveChangesNothing() {
    setRows({{7, 1}, {8, 0}});
    // Pruning deletes row 8 and there was never a row 13, so the save must insert both. The
    // trigger fires on inserts only.
    QVERIFY(AccountListStore::init(m_db, {7, 8, 13}));
    // The second row of the save fails: the first is rolled back with it.
    runSql(QStringLiteral("create trigger refuse13 before insert on account_list when new.AccountID = 13 "
                          "begin select raise(abort, 'refused'); end"));
    QVERIFY(!AccountListStore::save({8, 13}));
    // The purge left row 7 alone; without the rollback it would read {7: 0, 8: 1}.
    QCOMPARE(rows(), (std::map<qlonglong, int>{{7, 1}}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
}

void TestAccountList::unopenableDatabaseChangesNothing() {
    setRows({{7, 1}});
    QVERIFY(AccountListStore::init(m_db, {7, 8}));
    // Removing the file would not be enough, since SQLite creates a missing database file when it
    // opens one.
    QVERIFY(QFile::remove(m_db));
    QVERIFY(QDir().mkpath(m_db)); // a folder where the file was: no database opens there
    QVERIFY(!AccountListStore::save({8}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
    // A failed load() drops the set in memory, while the failed save() above kept it.
    QVERIFY(!AccountListStore::load());
    QVERIFY(!AccountListStore::hasEnabledAccount());
    QVERIFY(QDir(m_db).removeRecursively());
}

void TestAccountList::accountZeroIsNeverEnabled() {
    setRows({{0, 1}, {7, 0}});
    // Account 0 is on the server's list and its row is enabled, yet it stays out of the set: 0
    // already means "no account" in firstEnabledAccount().
    QVERIFY(AccountListStore::init(m_db, {0, 7}));
    QVERIFY(!AccountListStore::hasEnabledAccount());
    QVERIFY(!AccountListStore::setEnabledAccount(0));
    QVERIFY(AccountListStore::save({0, 7}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{7}));
    QCOMPARE(rows()[7], 1);
    // The map gives 0 for a missing key too, so this holds whether row 0 is disabled or absent.
    QCOMPARE(rows()[0], 0);
}

void TestAccountList::idsAreUnsigned32Bit() {
    // Above 2147483647, the largest signed 32-bit value; read as signed it would become
    // -294967296.
    const std::uint32_t high = 4'000'000'000u;
    setRows({});
    QVERIFY(AccountListStore::init(m_db, {high, 7}));
    QVERIFY(AccountListStore::save({high}));
    QCOMPARE(rows(), (std::map<qlonglong, int>{{4'000'000'000LL, 1}}));
    // The second init() reads the id back from the table, which tests the way in as well as the
    // way out.
    QVERIFY(AccountListStore::init(m_db, {high, 7}));
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{high}));
    // A row that holds no 32-bit id is not taken for one.
    runSql(QStringLiteral("insert into account_list(AccountID, Enabled) values(8589934599, 1)"));
    QVERIFY(AccountListStore::load());
    QCOMPARE(AccountListStore::enabledAccounts(), (std::set<std::uint32_t>{high}));
}

void TestAccountList::joinIds() {
    // The ids come out in ascending order whatever order they are given in, with a comma and no
    // blank between them.
    QCOMPARE(AccountListStore::joinIds({12, 3, 40}), std::string("3,12,40"));
    QCOMPARE(AccountListStore::joinIds({}), std::string());
    QCOMPARE(AccountListStore::joinIds({4'000'000'000u}), std::string("4000000000"));
}

QTEST_GUILESS_MAIN(TestAccountList)
#include "tst_account_list.moc"
