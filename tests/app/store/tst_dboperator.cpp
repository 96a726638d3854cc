/*
 * Checks an operator class that owns one named database connection, and the functions that make up
 * those names, against real database files in a temporary folder. The first step opens a log tap
 * and creates a.db with table t, which later tests share, so a test that adds rows to t also
 * deletes them or rolls them back. After each test the global list of Qt connections must be
 * empty, which means that operators have to give up their connection when they are closed,
 * assigned over or destroyed. Tests about logging take a mark first and then look only at text
 * written after it.
 */
#include "StoreTestSupport.h"

#include "app/core/DBOperator.h"

#include <QRegularExpression>
#include <QtTest>

#include <type_traits>

using namespace storetest;

static_assert(!std::is_copy_constructible_v<DBOperator>, "a copy would close the original's connection");
static_assert(!std::is_copy_assignable_v<DBOperator>, "a copy would close the original's connection");
// Ownership of the connection passes by move alone, and noexcept is pinned at compile time, so a
// new member whose move may throw breaks the build here.
static_assert(std::is_nothrow_move_constructible_v<DBOperator>);
static_assert(std::is_nothrow_move_assignable_v<DBOperator>);

using NameFunction = QString (*)();
// Qt Test stores data columns as meta types, so the function pointer type has to be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(NameFunction)

class TestDBOperator : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that the tap exists only between initTestCase and cleanupTestCase, not
    // for the whole life of the test object.
    std::unique_ptr<LogTap> m_log;
    // Lives as long as the test object, which is why a.db survives from one test to the next.
    QTemporaryDir m_dir;

    // Only joins a path and creates nothing; the tests with missing files and folders depend on
    // that.
    QString file(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<LogTap>();
        QVERIFY(m_log->isOpen());
        QVERIFY(runSql(file("a.db"), {"create table t (v text)"}));
    }
    void cleanupTestCase() { m_log.reset(); }

    // Qt Test runs this after each test function, and after each row of a data-driven one, when
    // the function's locals are already gone. Connections closed by a destructor therefore count
    // as closed here.
    void cleanup() {
        // No test leaves a connection behind.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    void connectionNames_data() {
        QTest::addColumn<NameFunction>("function");
        QTest::addColumn<QString>("prefix");
        // The cast turns the function into the exact pointer type of the column; the types must
        // match for the row to be accepted.
        QTest::newRow("sync logon") << NameFunction(syncLogonAndIniConnectionName)
                                    << "SyncLogonAndIniConnection";
        QTest::newRow("check version") << NameFunction(checkVersionConnectionName) << "CheckVerionConnection";
        QTest::newRow("config db") << NameFunction(configDbConnectionName) << "ConfigDbConnection";
        QTest::newRow("user login") << NameFunction(userLoginConnectionName) << "UserLoginConnection";
        QTest::newRow("user load") << NameFunction(userLoadConnectionName) << "UserLoadConnection";
        QTest::newRow("user save") << NameFunction(userSaveConnectionName) << "UserSaveConnection";
        QTest::newRow("clear") << NameFunction(clearSecuritiesAndOrdersConnectionName)
                               << "ClearSecuritiesAndOrders";
        QTest::newRow("load securities")
            << NameFunction(loadSecuritiesConnectionName) << "LoadSecuritiesConnection";
        QTest::newRow("remove securities")
            << NameFunction(removeSecuritiesConnectionName) << "RemoveSecuritiesConnection";
        QTest::newRow("today orders")
            << NameFunction(loadAllTodayOrdersConnectionName) << "LoadAllTodayOrders";
        QTest::newRow("indicators") << NameFunction(loadIndicatorsConnectionName)
                                    << "LoadIndicatorsConnection";
        QTest::newRow("languages") << NameFunction(loadLanguagesConnectionName) << "LoadLanguagesConnection";
        QTest::newRow("ini template")
            << NameFunction(loadIniTemplateConnectionName) << "LoadIniTemplateConnName";
        QTest::newRow("load fonts") << NameFunction(loadFontSettingConnectionName)
                                    << "LoadFontSettingConnName";
        QTest::newRow("update fonts")
            << NameFunction(updateFontSettingConnectionName) << "UpdateFontSettingConnName";
        // From here on the prefixes end in a dash. It belongs to the expected prefix, so the
        // length check in connectionNames works the same with or without it.
        QTest::newRow("load accounts")
            << NameFunction(loadAccountListConnectionName) << "LoadAccountListConnName-";
        QTest::newRow("update accounts")
            << NameFunction(updateAccountListConnectionName) << "UpdateAccountListConnName-";
        QTest::newRow("remove accounts")
            << NameFunction(removeAccountListConnectionName) << "RemoveAccountListConnName-";
        QTest::newRow("load reflectors")
            << NameFunction(loadReflectorConnectionName) << "LoadReflectorConnName-";
        QTest::newRow("update reflector")
            << NameFunction(updateReflectorConnectionName) << "UpdateReflectorConnName-";
        QTest::newRow("remove reflector")
            << NameFunction(removeReflectorConnectionName) << "RemoveReflectorConnName-";
        QTest::newRow("drawings") << NameFunction(loadCyclicOrderConnectionName)
                                  << "LoadCyclicOrderConnName-";
        QTest::newRow("tag list") << NameFunction(loadTagListConnectionName) << "LoadTagList-";
    }
    void connectionNames() {
        QFETCH(NameFunction, function);
        QFETCH(QString, prefix);
        // Accepts a UUID in braces with lower-case hex digits only, anchored at both ends.
        static const QRegularExpression uuid(
            "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
        const QString first = function();
        const QString second = function();
        QVERIFY(first.startsWith(prefix));
        // 32 hex digits, 4 dashes and 2 braces make 38 characters, so a name with the 12-character
        // prefix "LoadTagList-" is 50 long.
        QCOMPARE(first.size(), prefix.size() + 38);
        QVERIFY2(uuid.match(first.mid(prefix.size())).hasMatch(), qPrintable(first));
        // Qt keeps connections in one list by name, and adding a name twice replaces the earlier
        // entry, so each call has to give a new name.
        QVERIFY(first != second);
    }

    void emptyFileOrNameRegistersNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("no file") << QString() << "Name";
        QTest::newRow("no name") << file("a.db") << QString();
    }
    void emptyFileOrNameRegistersNothing() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const qint64 mark = m_log->mark();
        DBOperator db(path, name);
        QVERIFY(!db.createConnection());
        QVERIFY(!db.isOpen());
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        // Running a statement on an operator that was never opened must return false.
        QVERIFY(!db.executeNonQuery("select 1"));
        // A missing path or name is refused without a log line, unlike a real open that fails,
        // which failedOpenLeavesNothingRegistered expects to be logged.
        QVERIFY(!m_log->since(mark).contains("DB Operator"));
    }

    void failedOpenLeavesNothingRegistered() {
        const qint64 mark = m_log->mark();
        DBOperator db(file("no/such/folder/x.db"), checkVersionConnectionName());
        QVERIFY(!db.createConnection());
        // The entry must be gone although the operator still exists, so createConnection itself
        // has to take it back when the open fails.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        QVERIFY(!db.lastError().isEmpty());
        const QString logged = m_log->since(mark);
        // The text ends at the opening brace of the UUID, which checks path and name prefix
        // without knowing the random part.
        QVERIFY2(logged.contains("DB Operator - Create Connection<" + file("no/such/folder/x.db") +
                                 " - CheckVerionConnection{"),
                 qPrintable(logged));
        // A failed open must not create the parent folders on its way.
        QVERIFY(!QFileInfo::exists(file("no/such/folder")));
    }

    void neverOpenedOperatorIsDestroyedQuietly() {
        const qint64 mark = m_log->mark();
        { DBOperator db(file("a.db"), checkVersionConnectionName()); }
        { DBOperator empty; }
        // Both operators died at their closing braces, so the destructors have run by now. The
        // whole log text is compared, so a line of any kind would fail the test.
        QCOMPARE(m_log->since(mark), QString());
    }

    void twoOperatorsOnOneFile() {
        DBOperator first(file("a.db"), loadTagListConnectionName());
        DBOperator second(file("a.db"), loadTagListConnectionName());
        QVERIFY(first.connectionName() != second.connectionName());
        QVERIFY(first.createConnection());
        QVERIFY(second.createConnection());
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
        QVERIFY(first.executeNonQuery("insert into t values (?)", {"one"}));
        QSqlQuery query;
        QVERIFY(second.executeQuery(query, "select v from t where v = ?", {"one"}));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QString("one"));
        // Releases the select on the second connection before that connection is used for the
        // delete below.
        query = QSqlQuery();
        first.closeConnection();
        // Closing one operator removes just its own entry; the other stays registered and usable
        // on the same file.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList{second.connectionName()});
        QVERIFY(second.executeNonQuery("delete from t"));
    }

    void moveKeepsOneOwner() {
        DBOperator original(file("a.db"), loadTagListConnectionName());
        QVERIFY(original.createConnection());
        // Copied before the move, because the source has an empty name afterwards.
        const QString name = original.connectionName();
        DBOperator moved(std::move(original));
        QVERIFY(!original.isOpen());
        QVERIFY(original.connectionName().isEmpty());
        QVERIFY(moved.isOpen());
        QCOMPARE(moved.connectionName(), name);
        {
            // The moved-from operator going away must not close the connection it gave up.
            DBOperator gone(std::move(original));
        }
        QVERIFY(moved.executeNonQuery("insert into t values (?)", {"moved"}));

        DBOperator target(file("a.db"), loadTagListConnectionName());
        QVERIFY(target.createConnection());
        const QString replaced = target.connectionName();
        // Two connections are registered here. The assignment must close the target's own one
        // before taking over the other, which leaves only the name first given to original.
        target = std::move(moved);
        QVERIFY(!QSqlDatabase::connectionNames().contains(replaced));
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList{name});
        QVERIFY(target.executeNonQuery("delete from t where v = ?", {"moved"}));
        // Assigning an empty operator closes the connection at once, without waiting for the
        // destructor.
        target = DBOperator();
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    void tableExists() {
        // A file of its own, so that the table is sure to be absent at the first check.
        const QString path = file("tables.db");
        DBOperator db(path, checkVersionConnectionName());
        QVERIFY(db.createConnection());
        QVERIFY(!db.tableExists("versions"));
        QVERIFY(!db.tableExists(QString()));
        QVERIFY(db.executeNonQuery("create table versions (VersionNumber text)"));
        QVERIFY(db.tableExists("versions"));
        // Pasted between quotes into a where clause, this name would add a condition that is true
        // for any row. It is tried after the table exists, since in an empty database the answer
        // would be false either way.
        QVERIFY(!db.tableExists("versions' or '1'='1"));
    }

    void failingStatementWritesNoLine() {
        const qint64 mark = m_log->mark();
        DBOperator db(file("a.db"), loadTagListConnectionName());
        QVERIFY(db.createConnection());
        // The three failures differ: a syntax error without values, an unknown column in a select,
        // and a missing table in an insert with a value.
        QVERIFY(!db.executeNonQuery("selec nothing frm t"));
        QVERIFY(!db.lastError().isEmpty());
        QSqlQuery query;
        QVERIFY(!db.executeQuery(query, "select missing from t where v = ?", {"x"}));
        QVERIFY(!db.executeNonQuery("insert into nowhere values (?)", {1}));
        // Failed statements are reported through the return value and lastError, not through the
        // log.
        QVERIFY(!m_log->since(mark).contains("DB Operator"));
        // The operator still works after failures.
        QVERIFY(db.executeQuery(query, "select count(*) from t"));
        // A statement that succeeds clears the error left by the failed ones.
        QVERIFY(db.lastError().isEmpty());
    }

    void valuesAreBoundNeverSpliced() {
        DBOperator db(file("a.db"), loadTagListConnectionName());
        QVERIFY(db.createConnection());
        // Spliced into a quoted insert, this text would close the value, drop the table and
        // comment out the rest. Bound, it has to come back letter for letter.
        const QString hostile = "x'); drop table t; --";
        QVERIFY(db.executeNonQuery("insert into t values (?)", {hostile}));
        QSqlQuery query;
        QVERIFY(db.executeQuery(query, "select v from t where v = ?", {hostile}));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), hostile);
        query = QSqlQuery();
        QVERIFY(db.executeNonQuery("delete from t where v = ?", {hostile}));
    }

    void preparedStatementReuseAndTransactions() {
        DBOperator db(file("a.db"), configDbConnectionName());
        QVERIFY(db.createConnection());
        QVERIFY(db.transaction());
        for (int i = 0; i < 50; ++i) {
            QVERIFY(db.executeNonQuery("insert into t values (?)", {QString::number(i)}));
        }
        QVERIFY(db.rollback());
        // The count is 0 only if the rollback removed all fifty rows and earlier tests left t
        // empty.
        QCOMPARE(single(file("a.db"), "select count(*) from t"), QString("0"));
        QVERIFY(db.transaction());
        for (int i = 0; i < 50; ++i) {
            QVERIFY(db.executeNonQuery("insert into t values (?)", {QString::number(i)}));
        }
        QVERIFY(db.commit());
        // The column is text, so min and max compare as strings: among "0" to "49" the largest is
        // "9", because '9' sorts after '4'.
        QCOMPARE(single(file("a.db"), "select count(*), min(v), max(v) from t"), QString("50|0|9"));
        // Runs outside a transaction, so it takes effect by itself and leaves t empty for the
        // tests that follow.
        QVERIFY(db.executeNonQuery("delete from t"));
        // Commit without a transaction is a failure, not a success.
        QVERIFY(!db.commit());
    }

    void readOnlyNeverCreatesOrWrites() {
        const QString missing = file("missing.db");
        DBOperator absent(missing, checkVersionConnectionName());
        // The mode has to be set before createConnection, as it decides how the file is opened.
        absent.setReadOnly(true);
        QVERIFY(!absent.createConnection());
        // An ordinary open could create the missing file; a read-only one must fail and leave the
        // folder as it was.
        QVERIFY(!QFileInfo::exists(missing));

        DBOperator reader(file("a.db"), checkVersionConnectionName());
        reader.setReadOnly(true);
        QVERIFY(reader.createConnection());
        QVERIFY(!reader.executeNonQuery("insert into t values (?)", {"no"}));
        QSqlQuery query;
        // The select works on the same connection, so the refused insert above is due to the mode
        // and not to a broken connection.
        QVERIFY(reader.executeQuery(query, "select count(*) from t"));
    }
};

QTEST_GUILESS_MAIN(TestDBOperator)
#include "tst_dboperator.moc"
