/*
 * Runs the prepared SQL of DbStatements on real databases, so that a wrong table or column name
 * fails here. Each test gets a fresh user database, fills it with runSql() and then executes the
 * statement through a DBOperator. Besides the rows that result, the tests fix the sort orders, the
 * column positions and the limit on bound values per statement, which splits long deletes and
 * changes how a long account list is passed.
 */
#include "StoreTestSupport.h"

#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"

#include <QtTest>

#include <set>
#include <vector>

using namespace storetest;

class TestStatements : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_user; // a fresh user database per test

    // Gives -1 when the query fails or has no row, so an error cannot pass for an expected count.
    static int countOf(DBOperator& db, const QString& sql) {
        QSqlQuery query;
        if (!db.executeQuery(query, sql) || !query.next()) {
            return -1;
        }
        return query.value(0).toInt();
    }

private Q_SLOTS:
    void init() {
        m_user = freshUserDb(m_dir);
        QVERIFY(!m_user.isEmpty());
    }

    void instrumentsOrder() {
        // The values are chosen so that simpler sorts fail: the CFFEX rows by Code alone would
        // come as 2, 3, 5, 1 and by Symbol alone as 5, 2, 1, 3, while the right order is 3, 5, 2,
        // 1.
        QVERIFY(runSql(
            m_user, {"insert into instruments (ID, SecurityType, Symbol, Code, SecurityExchange, ExpireDate) "
                     "values (1, 'F', 'IF', 'ZZZ', 'CFFEX', '20230301'), "
                     "(2, 'F', 'IF', 'AAA', 'CFFEX', '20230201'), "
                     "(3, 'S', 'ZZZ', 'BBB', 'CFFEX', '0'), "
                     "(4, 'F', 'AU', 'XXX', 'SHFE', '20230601'), "
                     "(5, 'R', 'IC', 'CCC', 'CFFEX', '0')"}));
        DBOperator db(m_user, loadSecuritiesConnectionName());
        QVERIFY(db.createConnection());
        QSqlQuery query;
        QVERIFY(db.executeQuery(query, selectInstrumentsSql()));
        QStringList ids;
        while (query.next()) {
            ids.append(query.value(0).toString());
            // Fixes the positions of these two columns, because a reader that fetches values by
            // index would silently take the wrong one if they moved.
            QCOMPARE(query.record().fieldName(15), QString("VersionNumber"));
            QCOMPARE(query.record().fieldName(16), QString("LegInformation"));
        }
        // CFFEX before SHFE; within CFFEX the stock by its Code "BBB", the others by Symbol, then expiry.
        QCOMPARE(ids, (QStringList{"3", "5", "2", "1", "4"}));
    }

    void fixedStatementsRunOnTheTemplates() {
        DBOperator user(m_user, loadSecuritiesConnectionName());
        QVERIFY(user.createConnection());
        // The user database starts without instruments, and the deletes below must succeed on
        // empty tables too.
        QCOMPARE(countOf(user, countInstrumentsSql()), 0);
        QVERIFY(user.executeNonQuery(deleteInstrumentsSql()));
        QVERIFY(user.executeNonQuery(deleteMessagesSql()));

        const QString data = m_dir.filePath("data.dat");
        QVERIFY(QFile::copy(shippedTemplate("Quorvex.dat"), data));
        // A copy takes over the permissions of its source, so a read-only template would give a
        // database that the insert below cannot write to.
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        DBOperator shared(data, loadIniTemplateConnectionName());
        QVERIFY(shared.createConnection());
        QSqlQuery query;
        QVERIFY(shared.executeQuery(query, selectIniTemplateSql()));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toByteArray().startsWith("[ExchangeConfig]"));
        QVERIFY(shared.executeQuery(query, selectLanguagesSql()));
        QVERIFY(shared.executeQuery(query, selectFontSettingsSql()));
        // Inserted with b before a, so a plain sort by Name would give a, b, c and fail the check
        // below.
        QVERIFY(
            shared.executeNonQuery("insert into users (Name, LastUsed) values ('b', 0), ('a', 0), ('c', 1)"));
        QVERIFY(shared.executeQuery(query, selectLoginUsersSql()));
        QStringList names;
        while (query.next()) {
            names.append(query.value("Name").toString());
        }
        QCOMPARE(names, (QStringList{"b", "a", "c"}));
    }

    // Covers both sides of the chunk limit. An empty list gives no statement at all. The last row
    // ties the test to the limit: 1201 ids make three statements only while
    // kMaxBoundValuesPerStatement lies between 401 and 600.
    void deleteByIdIsChunked_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("statements");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("exactly one chunk") << kMaxBoundValuesPerStatement << 1;
        QTest::newRow("one more") << kMaxBoundValuesPerStatement + 1 << 2;
        QTest::newRow("many") << 1201 << 3;
    }
    void deleteByIdIsChunked() {
        QFETCH(int, count);
        QFETCH(int, statements);
        std::vector<std::uint32_t> ids;
        QStringList fill;
        // Ten rows more than will be deleted, so that a delete reaching too far is noticed.
        for (int i = 1; i <= count + 10; ++i) {
            fill.append(QString("insert into instruments (ID) values (%1)").arg(i));
            if (i <= count) {
                ids.push_back(static_cast<std::uint32_t>(i));
            }
        }
        // One transaction around all inserts saves a commit for each of them, which matters with
        // more than a thousand rows.
        QVERIFY(runSql(m_user, QStringList{"begin"} + fill + QStringList{"commit"}));
        const QList<SqlStatement> chunks = deleteInstrumentsByIdSql(ids);
        QCOMPARE(chunks.size(), statements);
        DBOperator db(m_user, removeSecuritiesConnectionName());
        QVERIFY(db.createConnection());
        for (const SqlStatement& chunk : chunks) {
            QVERIFY(chunk.values.size() <= kMaxBoundValuesPerStatement);
            // The last chunk is usually shorter, so its placeholders must be made for its own size
            // and not for the limit.
            QCOMPARE(chunk.sql.count('?'), chunk.values.size());
            QVERIFY(db.executeNonQuery(chunk));
        }
        QCOMPARE(countOf(db, "select count(*) from instruments"), 10);
        // The survivors must be the ten highest ids, so the smallest one left is count + 1.
        QCOMPARE(countOf(db, "select min(ID) from instruments"), count + 1);
    }

    // Ids are stored as signed numbers, so 0xFFFFFFFF has to be bound as -1 to match its row.
    // Bound as 4294967295 it would delete nothing and leave two rows.
    void deleteByIdTakesUnsignedIds() {
        QVERIFY(runSql(m_user, {"insert into instruments (ID) values (-1), (7)"}));
        const std::set<std::uint32_t> ids{0xFFFFFFFFu};
        DBOperator db(m_user, removeSecuritiesConnectionName());
        QVERIFY(db.createConnection());
        for (const SqlStatement& chunk : deleteInstrumentsByIdSql(ids)) {
            QVERIFY(db.executeNonQuery(chunk));
        }
        QCOMPARE(countOf(db, "select count(*) from instruments"), 1);
    }

    // The day given is the one to keep: the row of 20230101 goes, and the second count shows that
    // both remaining rows belong to 20230102.
    void messagesOfOtherDays() {
        QVERIFY(
            runSql(m_user, {"insert into messages (MsgID, TradeDate) values (1, 20230101), (2, 20230102), "
                            "(3, 20230102)"}));
        DBOperator db(m_user, loadAllTodayOrdersConnectionName());
        QVERIFY(db.createConnection());
        QVERIFY(db.executeNonQuery(deleteMessagesOfOtherDaysSql(20230102)));
        QCOMPARE(countOf(db, "select count(*) from messages"), 2);
        QCOMPARE(countOf(db, "select count(*) from messages where TradeDate = 20230102"), 2);
    }

    // A short list gets one placeholder per account. The second case has twice the limit in extra
    // accounts, so the list must be passed as one value instead.
    void accountMessages_data() {
        QTest::addColumn<int>("extraAccounts");
        QTest::newRow("placeholders") << 0;
        QTest::newRow("long list as one array") << 2 * kMaxBoundValuesPerStatement;
    }
    void accountMessages() {
        QFETCH(int, extraAccounts);
        // Rows of accounts 7 and 9 and 4; one cancel-reject style row with ExecType 'D' is left out.
        QVERIFY(runSql(m_user, {"insert into messages (MsgID, AccountID, ExecType) values "
                                "(10, 9, '0'), (11, 7, 'D'), (12, 4, '0'), (13, 7, 'F'), (14, 9, '2')"}));
        std::set<std::uint32_t> accounts{7, 9};
        for (int i = 0; i < extraAccounts; ++i) {
            // The fillers start at 1000 and match no row, so both cases expect the same result.
            accounts.insert(static_cast<std::uint32_t>(1000 + i));
        }
        const SqlStatement statement = selectAccountMessagesSql(accounts);
        QVERIFY(statement.values.size() <= kMaxBoundValuesPerStatement);
        DBOperator db(m_user, loadAllTodayOrdersConnectionName());
        QVERIFY(db.createConnection());
        QSqlQuery query;
        QVERIFY2(db.executeQuery(query, statement), qPrintable(db.lastError()));
        // The number of columns and some of their positions are fixed, for readers that fetch
        // values by index.
        QCOMPARE(query.record().count(), 48);
        QCOMPARE(query.record().fieldName(0), QString("MsgID"));
        QCOMPARE(query.record().fieldName(45), QString("Text"));
        QCOMPARE(query.record().fieldName(47), QString("Margin"));
        QStringList ids;
        while (query.next()) {
            ids.append(query.value(0).toString());
        }
        // Row 11 is left out for its ExecType and row 12 for its account. The rest come in the
        // order they were inserted, not grouped by account: 10 and 14 belong to account 9, 13 to
        // account 7.
        QCOMPARE(ids, (QStringList{"10", "13", "14"}));
    }

    // An empty list must still make a valid statement that finds nothing; it must neither fail nor
    // drop the filter and return every account's messages.
    void accountMessagesOfNoAccount() {
        QVERIFY(runSql(m_user, {"insert into messages (MsgID, AccountID, ExecType) values (10, 9, '0')"}));
        DBOperator db(m_user, loadAllTodayOrdersConnectionName());
        QVERIFY(db.createConnection());
        QSqlQuery query;
        QVERIFY(db.executeQuery(query, selectAccountMessagesSql(std::vector<std::uint32_t>{})));
        QVERIFY(!query.next());
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
