// The trade client's local store on a real user database made from the shipped template: instruments and
// today's order messages read back, the tag list, the base currency and the reset of the tables.

#include "TradeClientTestSupport.h"

#include "app/core/AppDataHelper.h"
#include "app/core/Digest.h"
#include "app/core/RecordRows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

namespace {

// Each test starts with a fresh user directory, puts rows into it through run() on a separate
// SQLite connection, then logs a TestClient on and reads the result through the client's own load
// calls. The rows must be in place before the client loads them. Where a test asks what was really
// saved, a second client logs on and loads again, so that its answer comes from the database and
// not from the first client's memory.
const QString kUser = QStringLiteral("storeuser");
// The logon reply carries this date, which makes it the client's current day; kTradeDate - 1
// (20261221) stands for an earlier one.
constexpr std::uint32_t kTradeDate = 20261222;

// Executes one statement on a connection of its own, so no test client has to be running. Gives
// false when opening, preparing or executing fails; the last two also log the SQL and the error
// text.
bool run(const QString& path, const QString& sql, const QVariantList& values = {}) {
    const QString name = QStringLiteral("tcstore-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.prepare(sql);
            for (const QVariant& v : values) {
                query.addBindValue(v);
            }
            // Values were bound even after a failed prepare; the short circuit keeps such a query
            // from being executed.
            ok = ok && query.exec();
            if (!ok) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            }
            db.close();
        }
    }
    // The inner block has ended, so db and query are destroyed; Qt requires this before the
    // connection's name is removed.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool run(const QString& path, const SqlStatement& statement) {
    return run(path, statement.sql, statement.values);
}

QString userDb() {
    return AppDataHelper::userConfigDbPath(kUser);
}

// Plays both sides of the logon: the client sends its request, then gets a hand-made reply with
// the trade date. A failing QVERIFY returns from this helper, not from the test that called it.
void logOnAs(TestClient& c) {
    c.onConnected();
    QVERIFY(c.logon(kUser.toStdString(), "pw"));
    LogonResponse r;
    zeroRecord(r);
    r.MsgType = LOGON;
    r.UserID = 3;
    r.TradeDate = kTradeDate;
    c.receive(r);
}

} // namespace

class TestTradeClientStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void instrumentsReadBack();
    void legInformation_data();
    void legInformation();
    void todayOrdersOnly();
    void tagList();
    void baseCurrency();
    void clearTables();
};

void TestTradeClientStore::initTestCase() {
    AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    AppDataHelper::initDataDir();
}

// Qt calls this before each test and before each data row, which is why legInformation() can
// insert instrument 300 again for every row without meeting a duplicate.
void TestTradeClientStore::init() {
    AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(kUser));
    QVERIFY(AppDataHelper::initUserDir(kUser));
}

void TestTradeClientStore::instrumentsReadBack() {
    SecurityDefinition d = makeDefinition(101);
    setFieldText(d.Currency, "USDT");                     // the whole field of 4
    setFieldText(d.Symbol, "ABCDEFGHIJKLMNOP");           // the whole field of 16
    setFieldText(d.InstrumentCode, std::string(32, 'C')); // the whole field of 32
    // The highest and the lowest bit are set, so a mask that lost its sign bit on the way through
    // the database would show.
    d.OrdTypeMask = 0x80000001u;
    d.VersionNumber = 7;
    d.ExpireDate = 20271231;
    QVERIFY(run(userDb(), insertInstrumentSql(d)));
    QVERIFY(run(userDb(), insertInstrumentSql(makeDefinition(102))));
    TestClient c;
    logOnAs(c);
    c.loadSecurities();
    QCOMPARE(c.cachedDefinitionCount(), std::size_t(2));
    const SecurityDefinition back = c.cachedDefinitions().at(101);
    QCOMPARE(std::string(fieldText(back.Currency)), std::string("USDT"));
    QCOMPARE(std::string(fieldText(back.Symbol)), std::string("ABCDEFGHIJKLMNOP"));
    QCOMPARE(std::string(fieldText(back.InstrumentCode)), std::string(32, 'C'));
    QCOMPARE(back.OrdTypeMask, 0x80000001u);
    QCOMPARE(back.VersionNumber, 7u);
    QCOMPARE(back.ExpireDate, 20271231u);
    // From here on the values are not set by this test; they come from makeDefinition().
    QCOMPARE(back.SecurityType, 'F');
    QCOMPARE(int(back.DecimalPlace), 2);
    QCOMPARE(back.TickSize, 0.01f);
    QCOMPARE(int(back.LegNumber), 0);
}

// The text is a leg count followed by legs of the form ID/price factor/ratio, separated by
// semicolons inside brackets.
void TestTradeClientStore::legInformation_data() {
    QTest::addColumn<char>("type");
    QTest::addColumn<QString>("legs");
    QTest::addColumn<int>("legNumber");
    QTest::addColumn<int>("secondLeg"); // SecurityID of leg 1, 0 when it stays zero
    QTest::newRow("spread") << 'R' << "2[1001/1/1;1002/1/-1]" << 2 << 1002;
    // Leg 1 lacks its third part: it stays zero, but the count remains 2.
    QTest::newRow("short part") << 'R' << "2[1001/1/1;1002/1]" << 2 << 0;
    QTest::newRow("stock ignores legs") << 'S' << "2[1001/1/1;1002/1/-1]" << 0 << 0;
    QTest::newRow("no bracket") << 'B' << "2" << 0 << 0;
    QString many = QStringLiteral("40[");
    for (int i = 0; i < 40; ++i) {
        many += QStringLiteral("%1/1/1;").arg(2000 + i);
    }
    // Drops the last semicolon, so the list ends in "2039/1/1]".
    many.chop(1);
    many += QLatin1Char(']');
    QTest::newRow("more than 32 legs") << 'B' << many << 32 << 2001;
    // The count is limited to 32 before it is stored in a narrow field: 300 cut to a byte would
    // give 44. Two legs are listed, so leg 1 is still filled.
    QTest::newRow("count above a byte") << 'B' << "300[1/1/1;2/1/1]" << 32 << 2;
}

void TestTradeClientStore::legInformation() {
    QFETCH(char, type);
    QFETCH(QString, legs);
    QFETCH(int, legNumber);
    QFETCH(int, secondLeg);
    SecurityDefinition d = makeDefinition(300, type);
    QVERIFY(run(userDb(), insertInstrumentSql(d)));
    // Overwrites the leg text that the insert wrote, which lets a row hold malformed text that no
    // record would produce.
    QVERIFY(
        run(userDb(), QStringLiteral("update instruments set LegInformation = ? where ID = ?"), {legs, 300}));
    TestClient c;
    logOnAs(c);
    c.loadSecurities();
    const SecurityDefinition back = c.cachedDefinitions().at(300);
    QCOMPARE(int(back.LegNumber), legNumber);
    QCOMPARE(int(back.Legs[1].SecurityID), secondLeg);
    // Applies to the rows whose first leg is 1001 and whose type keeps legs; the ratio of leg 1 is
    // checked where that leg was complete.
    if (legs.startsWith(QLatin1String("2[1001")) && legNumber > 0) {
        QCOMPARE(back.Legs[0].SecurityID, 1001u);
        QCOMPARE(back.Legs[0].PriceFactor, 1.0);
        QCOMPARE(int(back.Legs[0].LegRatio), 1);
        if (secondLeg != 0) {
            QCOMPARE(int(back.Legs[1].LegRatio), -1);
        }
    }
}

// Of five stored messages two may come back: 1 has the wrong date, 3 an account that is not
// cached, 4 the execution type 'D'. Messages 2 and 5 remain, in that order.
void TestTradeClientStore::todayOrdersOnly() {
    auto store = [](std::uint32_t msgID, std::uint32_t account, char execType, std::uint32_t tradeDate,
                    const std::string& text) {
        Order o =
            makeReport(makeNewOrder(msgID, account, 101, 1'790'000'000), 900 + msgID, msgID, execType, '0');
        setFieldText(o.Text, text);
        setFieldText(o.Reserve1, "tag-ten-ch");
        // Bit 0 marks Reserve1 as present; its text of ten characters fills the field.
        o.ReserveBits = 1;
        setFieldText(o.ExecID, std::string(32, 'E'));
        return run(userDb(), insertOrderMessageSql(o, static_cast<int>(tradeDate)));
    };
    QVERIFY(store(1, 7, '0', kTradeDate - 1, "old"));
    QVERIFY(store(2, 7, '0', kTradeDate, "today text"));
    QVERIFY(store(3, 8, '0', kTradeDate, "")); // account not listed
    QVERIFY(store(4, 7, 'D', kTradeDate, "")); // restated: left out
    QVERIFY(store(5, 3, '2', kTradeDate, ""));
    TestClient c;
    logOnAs(c);
    // The accounts must be cached before the load, because it leaves out messages of unlisted
    // accounts.
    c.cacheAccounts({accountWithId(7), accountWithId(3)});
    QVERIFY(c.loadTodayOrders());
    const auto messages = c.storedOrderMessages();
    QCOMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages[0].MsgID, 2u);
    QCOMPARE(messages[1].MsgID, 5u);
    QCOMPARE(std::string(fieldText(messages[0].Text)), std::string("today text"));
    QCOMPARE(std::string(fieldText(messages[1].Text)), std::string());
    QCOMPARE(std::string(fieldText(messages[0].Reserve1)), std::string("tag-ten-ch"));
    QCOMPARE(std::string(fieldText(messages[0].ExecID)), std::string(32, 'E'));
    QCOMPARE(messages[0].TransactTime, std::uint64_t(1'790'000'000));
    QCOMPARE(messages[1].ExecType, '2');
    QCOMPARE(c.lastMessageID(7), 2u);
    QCOMPARE(c.lastMessageID(3), 5u);
    QCOMPARE(c.highestClOrdID(), 5u);
    // Other trade dates are gone from the table.
    TestClient again;
    logOnAs(again);
    // Account 3 is not listed this time, so message 5 drops out and message 2 is left.
    again.cacheAccounts({accountWithId(7)});
    QVERIFY(again.loadTodayOrders());
    QCOMPARE(again.storedOrderMessages().size(), std::size_t(1));
}

void TestTradeClientStore::tagList() {
    QVERIFY(
        run(userDb(), QStringLiteral("insert into tag_list (Name) values (?)"), {QStringLiteral("zeta")}));
    QVERIFY(
        run(userDb(), QStringLiteral("insert into tag_list (Name) values (?)"), {QStringLiteral("alpha")}));
    TestClient c;
    logOnAs(c);
    // A set compares without regard to the order in which the rows were inserted or read.
    const std::set<std::string> tags = c.loadTagList();
    QCOMPARE(tags, (std::set<std::string>{"alpha", "zeta"}));
}

void TestTradeClientStore::baseCurrency() {
    // The user gets a row in the shared data database first, not in the user's own one.
    QVERIFY(run(AppDataHelper::dataDbPath(), QStringLiteral("insert or replace into users (Name) values (?)"),
                {kUser}));
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::Currency).add(&r);
    logOnAs(c);
    CurrencyUpdate u;
    zeroRecord(u);
    u.MsgType = CURRENCY_UPDATE;
    u.ItemNumber = 2;
    setFieldText(u.Currencies[0].Code, "USD");
    u.Currencies[0].ID = 1;
    setFieldText(u.Currencies[1].Code, "EUR");
    u.Currencies[1].ID = 2;
    u.Currencies[1].Rate = 1.1;
    c.receive(u);
    c.selectBaseCurrency("EUR", true);
    QCOMPARE(c.baseCurrency().ID, 2u);
    c.selectBaseCurrency("XXX", false); // unknown: the previous one stays
    QCOMPARE(c.baseCurrency().ID, 2u);
    pumpEvents();
    QCOMPARE(r.count<CurrencyOKEvent>(), 2);

    // A new session finds the saved code when the currencies arrive.
    TestClient again;
    logOnAs(again);
    // The first client's update had Completed at zero. Here the list is marked complete, and the
    // base currency is set without a call of selectBaseCurrency().
    u.Completed = 1;
    again.receive(u);
    QCOMPARE(std::string(fieldText(again.baseCurrency().Code)), std::string("EUR"));
}

void TestTradeClientStore::clearTables() {
    QVERIFY(run(userDb(), insertInstrumentSql(makeDefinition(101))));
    TestClient c;
    logOnAs(c);
    // The persistor is switched off before the tables are cleared; the second client then proves
    // that the database itself is empty.
    c.disableDataPersistor();
    c.clearSecuritiesAndOrders();
    TestClient again;
    logOnAs(again);
    again.loadSecurities();
    QCOMPARE(again.cachedDefinitionCount(), std::size_t(0));
}

// Runs with a core application but no GUI, which gives pumpEvents() an event system to work with.
QTEST_GUILESS_MAIN(TestTradeClientStore)
#include "tst_tradeclient_store.moc"
