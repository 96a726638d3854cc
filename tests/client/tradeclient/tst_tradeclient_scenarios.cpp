// The trade client against the simulated trading server over 127.0.0.1: the real connection library,
// ACE, the batch writer and SQLite. Each test starts its own server on a free port and its own client.

#include "TradeClientTestSupport.h"

#include "app/core/AppDataHelper.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/core/LogonDigest.h"
#include "app/core/RecordRows.h"
#include "client/core/BarDataCalculator.h"
#include "sim/Simulator.h"
#include "tests/support/SilentListener.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

using quorvex::sim::SimConfig;
using quorvex::sim::Simulator;

namespace {

// The name is also the name of the user folder: init() removes and recreates the folder under it,
// and replayProgressAboveThousand() writes its database there before a client starts. The
// simulator's account and startSession() must use the same name.
const std::string kUser = "alice";
const std::string kPassword = "Al1ce#Pass";
// The simulator's configuration carries this date and logonAccepted() expects the client to report
// it. Written as year, month and day in one number, so kTradeDate - 1 is 20261221, a different
// date for the row that the replay has to leave out.
constexpr std::uint32_t kTradeDate = 20261222;

// The real client; its own destructor stops the timer before the object goes.
class LiveClient : public TradeClient {
public:
    // Called here, close() still runs on a whole object, before the destructor of TradeClient
    // begins. Some tests have already called close() themselves, so it must stand being called
    // twice. The tests declare the simulator before the client, so the client closes while the
    // simulator object still exists.
    ~LiveClient() override { close(); }
};

std::uint64_t nowUtcSeconds() {
    return static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch());
}

// Polls the condition and runs the Qt event loop between two checks, because events posted to the
// test's thread are delivered only while that loop runs. The condition is evaluated on each pass,
// so one with side effects has them many times; subscriptionsAndLiveBar() relies on that.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The clock is read only after a failed check, so a condition that already holds succeeds
        // whatever the limit is, and a wait can overrun the limit by about one pass.
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Builds a future whose texts follow from its number: id 101 gives symbol S101 and code C101,
// which is also its exchange id. The two decimals and the tick size of 0.01 belong together;
// change one and the other has to follow.
quorvex::sim::InstrumentSpec instrument(std::uint32_t id, double price = 100.0) {
    quorvex::sim::InstrumentSpec instr;
    instr.id = id;
    instr.exchange = "SIMX";
    instr.exchangeId = 9;
    instr.type = 'F';
    instr.symbol = "S" + std::to_string(id);
    instr.code = "C" + std::to_string(id);
    instr.exchSecurityId = instr.code;
    instr.currency = "USDT";
    instr.decimals = 2;
    instr.tickSize = 0.01;
    instr.tickValue = 10.0f;
    instr.expireDate = 20271231;
    instr.ordTypeMask = 0xFFFFFFFFu;
    instr.referencePrice = price;
    return instr;
}

// The parameter counts the futures, not the definitions. They get the ids from 101 upwards, and
// the spread 900 comes on top: 3 gives 101 to 103 and four definitions, 599 gives 101 to 699 and
// 600 definitions. Above 799 futures the ids would run into 900.
SimConfig simConfig(int instruments = 3) {
    SimConfig c;
    c.tradeDate = kTradeDate;
    c.seed = 99;
    c.challenge = true;
    c.currencies = {{"USDT", 1, 1.0}, {"EUR", 2, 1.1}};
    // Account 7 stands before 3 here and in the user's list. That tells two orders apart:
    // logonAccepted() expects 7 as the default account, while chainInWireOrder() expects the
    // positions of 3 to be requested first.
    for (const std::uint32_t id : {7u, 3u}) {
        quorvex::sim::AccountSpec a;
        a.id = id;
        a.code = "ACC-" + std::to_string(id);
        a.currencyId = 1;
        a.sodNlv = 1e6;
        c.accounts.push_back(a);
    }
    quorvex::sim::UserSpec alice;
    alice.name = kUser;
    alice.passwordDigest = logonPasswordDigest(kUser, kPassword);
    alice.userId = 11;
    alice.accounts = {7, 3};
    c.users.push_back(alice);
    // This user has the same password as the first one and a matching digest made with its own
    // name, so when it logs on with that password the disabled flag is what is left to refuse it.
    quorvex::sim::UserSpec blocked;
    blocked.name = "blocked";
    blocked.passwordDigest = logonPasswordDigest("blocked", kPassword);
    blocked.userId = 12;
    blocked.disabled = true;
    c.users.push_back(blocked);
    for (int i = 0; i < instruments; ++i) {
        c.instruments.push_back(instrument(101 + i));
    }
    quorvex::sim::InstrumentSpec spread = instrument(900, 1.0);
    spread.type = 'R';
    spread.legs = {{101, 1.0, 1}, {102, 1.0, -1}};
    // The legs of the spread are 101 and 102, which exist only from two futures on. With fewer,
    // the spread would point to an instrument that is not in the configuration, so it is left out.
    if (instruments >= 2) {
        c.instruments.push_back(spread);
    }
    // No running stream of updates by default, which keeps prices still for the order tests. A
    // subscription still brings a first quote, as orderLife() waits for one at this setting; tests
    // that need a stream raise the rate.
    c.market.updatesPerSecond = 0;
    c.market.historyDays = 1;
    return c;
}

// Returns what the log gained after a position taken with logMark(). The position is a byte
// offset, so the file is opened without text translation, which could shift the bytes on some
// platforms. An unreadable file gives an empty result, as does a mark at the end.
QByteArray logSince(qint64 mark) {
    QFile file(diagnosticLogPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().mid(mark);
}

// Take the mark before the action whose log lines are to be checked. A new QFileInfo is made on
// each call because an existing one may hand out a cached size.
qint64 logMark() {
    return QFileInfo(diagnosticLogPath()).size();
}

// Connects and logs on, then runs the steps of the login dialog and the main window up to the end of the
// start-up chain.
bool startSession(TradeClient& client, EventRecorder& recorder, quint16 port, IniSetting* settings = nullptr,
                  bool waitInitialised = true) {
    // Stops at the first step that fails, so a caller needs just one check. A true result from
    // connect() is not yet a connection; the logon has to wait for the event that reports it.
    if (!client.connect("127.0.0.1", port)) {
        return false;
    }
    if (!waitUntil([&] { return recorder.count<ConnectedEvent>() > 0; })) {
        return false;
    }
    if (!client.logon(kUser, kPassword)) {
        return false;
    }
    // Waits for either answer, so a refusal ends the wait at once instead of using up the 15
    // seconds. The second half of the test then tells the two apart: no logon event means the
    // session was refused.
    if (!waitUntil([&] { return recorder.count<LogonEvent>() > 0 || recorder.count<LogoffEvent>() > 0; }) ||
        recorder.count<LogonEvent>() == 0) {
        return false;
    }
    client.requestAccounts();
    if (!waitUntil([&] { return recorder.count<AccountDataFinishEvent>() > 0; })) {
        return false;
    }
    // The settings are read before the securities are loaded because they decide which are taken
    // in: with IsStrategyEnabled set the client has the spread 900 afterwards, without it the
    // spread is missing.
    client.readSettings(settings);
    client.loadSecurities();
    client.loadTodayOrders();
    client.setTagList(client.loadTagList());
    // The request for the currencies comes last in the steps made by hand. From here the client
    // goes on by itself, and the wait below watches for the end of that chain.
    client.requestCurrencies();
    if (!waitInitialised) {
        return true;
    }
    // Completions of the message sync also arrive for the accounts, so a count would not do: the
    // one with id 0 marks the end. The limit is twice the usual one because the whole start-up has
    // to fit in it.
    return waitUntil(
        [&] {
            for (const auto* e : recorder.of<MsgSyncCompletionEvent>()) {
                if (e->getID() == 0) {
                    return true;
                }
            }
            return false;
        },
        30000);
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase() once, init() before each test and each
// data row, and a slot ending in _data to supply the rows of its namesake. The tests share no
// members; what connects them is the user folder, which init() empties, and the log file, which
// grows through the run and is therefore read from a mark.
class TestTradeClientScenarios : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void logonAccepted();
    void logonRefused_data();
    void logonRefused();
    void chainInWireOrder();
    void replayProgressAboveThousand();
    void orderLife();
    void cancelReject();
    void endedAtTheClose_data();
    void endedAtTheClose();
    void resendAfterTimeout();
    void subscriptionsAndLiveBar();
    void recoveryAfterDrop();
    void recoveryRunsOffTheCallersThread();
    void recoveryIsGivenUpWhileTheServerDoesNotAnswer();
    void persistedAndReloaded();
    void readersOnAnotherThread();

private:
    std::unique_ptr<Simulator> startSim(SimConfig config);
};

// The data folder has to be set up before init() asks for paths in it. The log must really be
// open, since several tests look for their evidence there; a failure here makes Qt Test skip the
// test functions.
void TestTradeClientScenarios::initTestCase() {
    AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    AppDataHelper::initDataDir();
    QVERIFY(!openDiagnosticLog(QDir::currentPath() + QStringLiteral("/log")).isEmpty());
}

void TestTradeClientScenarios::init() {
    // Every test starts with a fresh user folder: nothing stored from an earlier test.
    AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(QString::fromStdString(kUser)));
    // The folder must exist again before the test starts: replayProgressAboveThousand() opens a
    // database in it without a client, and SQLite creates a missing file but not a missing folder.
    QVERIFY(AppDataHelper::initUserDir(QString::fromStdString(kUser)));
}

// Returns null after a warning when the configuration is invalid or the server cannot start, and
// the test then checks the pointer. QVERIFY cannot be used in here, because it leaves the function
// with a plain return and this one has a value to give.
std::unique_ptr<Simulator> TestTradeClientScenarios::startSim(SimConfig config) {
    const QString problem = config.validate();
    if (!problem.isEmpty()) {
        qWarning("simulator configuration: %s", qPrintable(problem));
        return nullptr;
    }
    auto sim = std::make_unique<Simulator>(std::move(config));
    QString error;
    // Port 0 lets the system choose a free port, so runs side by side do not collide. The tests
    // read the chosen number back with port().
    if (!sim->start(QHostAddress(QHostAddress::LocalHost), 0, &error)) {
        qWarning("simulator: %s", qPrintable(error));
        return nullptr;
    }
    return sim;
}

// The expected values come from simConfig(): user id 11, two currencies, and account 7 as the
// default although 3 is the smaller number. The events are listened to before the connection is
// made; otherwise the first ones could be missed.
void TestTradeClientScenarios::logonAccepted() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    QVERIFY(client.isOnline());
    QVERIFY(client.isInitialised());
    QCOMPARE(client.getUserID(), 11u);
    QCOMPARE(client.getTradeDate(), int(kTradeDate));
    QCOMPARE(client.getDefaultAccountID(), 7u);
    QVERIFY(client.hasDataPersistor());
    QVERIFY(client.security(101).has_value());
    QVERIFY(!client.security(900)); // a spread stays out while strategies are disabled
    QCOMPARE(client.currenciesById().size(), std::size_t(2));
    const int session = sim->waitForClient(100);
    Q_UNUSED(session);
    const auto sessions = sim->sessions();
    QCOMPARE(sessions.size(), std::size_t(1));
    QVERIFY(sessions[0].loggedOn);
}

// A row differs from a logon that would succeed in one point, so the reason code can be put down
// to that point. A server that accepts minor version 2 and up lets this client in, as the row with
// a second session shows; one that demands 3 turns it away.
void TestTradeClientScenarios::logonRefused_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("minorVersion"); // the server's lowest accepted minor version
    QTest::addColumn<bool>("secondSession");
    QTest::addColumn<char>("reason");
    QTest::newRow("unknown user") << "nobody" << QString::fromStdString(kPassword) << 2 << false << '1';
    QTest::newRow("wrong password") << QString::fromStdString(kUser) << "wrong" << 2 << false << '2';
    QTest::newRow("disabled user") << "blocked" << QString::fromStdString(kPassword) << 2 << false << '3';
    QTest::newRow("already logged on")
        << QString::fromStdString(kUser) << QString::fromStdString(kPassword) << 2 << true << '4';
    QTest::newRow("client too old") << QString::fromStdString(kUser) << QString::fromStdString(kPassword) << 3
                                    << false << '7';
}

void TestTradeClientScenarios::logonRefused() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, minorVersion);
    QFETCH(bool, secondSession);
    QFETCH(char, reason);
    SimConfig config = simConfig();
    config.minVersionMinor = static_cast<std::uint8_t>(minorVersion);
    auto sim = startSim(config);
    QVERIFY(sim);
    // Used only by the row with a second session. It is declared outside the condition because it
    // must stay logged on until the test ends; gone earlier, the second logon of the same user
    // would not be refused.
    LiveClient first;
    EventRecorder firstEvents;
    listenToAll(first, firstEvents);
    if (secondSession) {
        QVERIFY(startSession(first, firstEvents, sim->port()));
    }
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(client.connect("127.0.0.1", sim->port()));
    QVERIFY(waitUntil([&] { return r.count<ConnectedEvent>() > 0; }));
    // True although the server will refuse: the result covers the sending of the request, and the
    // verdict comes later as a logoff event. For this reason the test does not use startSession(),
    // which reports a refusal as a failure.
    QVERIFY(client.logon(user.toStdString(), password.toStdString()));
    QVERIFY(waitUntil([&] { return r.count<LogoffEvent>() > 0; }));
    QCOMPARE(r.of<LogoffEvent>()[0]->getLogoff()->Reason, reason);
    QCOMPARE(r.count<LogonEvent>(), 0);
    QVERIFY(!client.isLoggedOn());
    QVERIFY(!client.hasDataPersistor());
    // The server closes: the loss of a connection that never logged on reports no network issue.
    QVERIFY(waitUntil([&] { return r.count<DisConnectedEvent>() > 0; }));
    const auto issues = r.of<NetworkIssueEvent>();
    QCOMPARE(issues.size(), std::size_t(1));
    // The one issue carries the character of the refusal as a number, so for a wrong password '2'
    // is expected as 50. A lost session reports 0 instead, as recoveryAfterDrop() checks; a second
    // entry here would mean that the closing was reported too.
    QCOMPARE(issues[0]->getReason(), int(reason));
}

// The order of the requests is read from the positions of their lines in the log. A missing line
// gives -1, and since the first position must be at least 0 and the later ones greater than their
// predecessors, a missing line fails the same comparisons.
void TestTradeClientScenarios::chainInWireOrder() {
    auto sim = startSim(simConfig(599)); // 599 futures and one spread: 600 definitions to fetch
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    const qint64 mark = logMark();
    QVERIFY(startSession(client, r, sim->port()));
    const QByteArray log = logSince(mark);
    const qsizetype q3 = log.indexOf("Request all positions for account id <3>");
    const qsizetype q7 = log.indexOf("Request all positions for account id <7>");
    const qsizetype list = log.indexOf("Request the latest security list");
    QVERIFY(q3 >= 0 && q7 > q3 && list > q7);
    // The 600 definitions are asked for in batches: 256 + 256 + 88. The first two lines read the
    // same, so the second search starts one byte after the first hit; from the same place it would
    // find the same line again.
    const qsizetype first = log.indexOf("Send Security Request - Size: 256", list);
    const qsizetype second = log.indexOf("Send Security Request - Size: 256", first + 1);
    const qsizetype last = log.indexOf("Send Security Request - Size: 88", second + 1);
    QVERIFY(first > list && second > first && last > second);
    QVERIFY(log.indexOf("Send the message sync request for Account 3-alice") > last);
    QVERIFY(log.indexOf("Send the message sync request for Account 7-alice") > last);
    // Initialised once, after the last completion.
    const auto done = r.of<MsgSyncCompletionEvent>();
    // Two accounts and the closing one with id 0 make three.
    QCOMPARE(done.size(), std::size_t(3));
    QCOMPARE(done.back()->getID(), 0u);
    QCOMPARE(client.securities().size(), std::size_t(599)); // the spread waits for strategies
}

void TestTradeClientScenarios::replayProgressAboveThousand() {
    // 1001 stored messages of the trade date and one of another date, written as the batch writer does.
    const QString db = AppDataHelper::userConfigDbPath(QString::fromStdString(kUser));
    {
        QSqlDatabase connection =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        connection.setDatabaseName(db);
        QVERIFY(connection.open());
        // One transaction for the 1002 rows; without it SQLite would commit each insert on its
        // own, which is far slower.
        connection.transaction();
        // Runs from 0 to 1001 inclusive. The first 1001 rows carry the trade date and the request
        // numbers 1 to 1001; the last has number 1002 and the day before. If the replay took it
        // in, the highest number checked below would be 1002 instead of 1001.
        for (int i = 0; i <= 1001; ++i) {
            Order o = makeReport(makeNewOrder(i + 1, 7, 101, 1'790'000'000), 5000 + i, i + 1, '0', '0');
            const SqlStatement insert = insertOrderMessageSql(o, i == 1001 ? kTradeDate - 1 : kTradeDate);
            QSqlQuery query(connection);
            QVERIFY(query.prepare(insert.sql));
            // The values are bound by position, so their order must match the placeholders in the
            // statement.
            for (const QVariant& v : insert.values) {
                query.addBindValue(v);
            }
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        connection.commit();
        connection.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));

    auto sim = startSim(simConfig());
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    QCOMPARE(client.storedOrderMessageCount(), std::size_t(1001));
    const auto progress = r.of<OrderMessageProgressEvent>();
    // Twelve reports fit a first one at 0, one for each full hundred up to 1000, and a last one at
    // 1001. The total is not a multiple of 100, so the closing report cannot coincide with a
    // regular one.
    QCOMPARE(progress.size(), std::size_t(12));
    QCOMPARE(progress.front()->getDone(), 0);
    QCOMPARE(progress.back()->getDone(), 1001);
    QCOMPARE(progress.back()->getTotal(), 1001);
    QCOMPARE(client.highestClOrdID(), 1001u);
    QCOMPARE(client.lastMessageID(7), 1001u);
    QCOMPARE(client.orderBook(101)->allOrders().size(), std::size_t(1001));
}

// Follows a market order from the request to the position. The quote is waited for first because
// the order carries no price of its own and is filled against the simulated market.
void TestTradeClientScenarios::orderLife() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    QVERIFY(client.subscribeMarketData(101, true));
    QVERIFY(waitUntil([&] { return client.marketData(101).has_value(); }));

    Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    order.UserID = client.getUserID();
    order.OrdType = '1'; // market: fills against the simulated quote
    order.Price = 0;
    // Drops the events of the start-up, so that the counts and the first report below belong to
    // this order.
    r.clear();
    QVERIFY(client.sendOrderMessage(&order, true));
    QVERIFY(waitUntil([&] {
        for (const auto* e : r.of<ExecutionReportEvent>()) {
            if (e->getMessage()->OrdStatus == '2') {
                return true;
            }
        }
        return false;
    }));
    QCOMPARE(r.count<UserOrderMessageEvent>(), 1);
    const auto reports = r.of<ExecutionReportEvent>();
    QCOMPARE(reports.front()->getMessage()->ExecType, '0');
    QVERIFY(!reports.front()->isReplay());
    const std::uint32_t orderID = reports.front()->getMessage()->OrderID;
    const auto messages = client.orderBook(101)->messages(orderID);
    // The book files the client's own request first, followed by the acceptance and at least one
    // fill. Hence three messages or more: the fill may come in parts.
    QCOMPARE(messages.front().MsgType, ORDER_SINGLE);
    QVERIFY(messages.size() >= 3);
    QCOMPARE(client.pendingNewOrders().size(), std::size_t(0));
    const auto position = client.logicalPosition(7, 0, 101);
    QVERIFY(position != nullptr);
    // The order size of makeNewOrder() is 3, so a complete fill on an empty account leaves a
    // position of 3.
    QCOMPARE(position->getPosition(), 3);
    QVERIFY(waitUntil([&] { return r.count<LogicalPositionReportEvent>() > 0; }));
}

void TestTradeClientScenarios::cancelReject() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    // A limit far below the market rests; cancelling it twice: the second cancel is refused.
    Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    order.UserID = client.getUserID();
    order.Price = 50.0;
    QVERIFY(client.sendOrderMessage(&order, true));
    QVERIFY(waitUntil([&] { return r.count<ExecutionReportEvent>() > 0; }));
    // The cancel is built from the newest report in the book and not from the order as sent,
    // because the report has the order number given by the server.
    const Order working =
        client.orderBook(101)->lastExecutionReport(r.of<ExecutionReportEvent>()[0]->getMessage()->OrderID);
    Order cancel = working;
    cancel.MsgType = ORDER_CANCEL_REQUEST;
    cancel.ExecType = '6';
    cancel.OrdStatus = '6';
    cancel.OrigClOrdID = working.ClOrdID;
    cancel.TransactTime = nowUtcSeconds();
    QVERIFY(client.sendOrderMessage(&cancel, true));
    // The second cancel must wait until the first is confirmed by a report with type '4'. Sent
    // earlier, it could reach the server while the order is still working, and there would be
    // nothing to refuse.
    QVERIFY(waitUntil([&] {
        for (const auto* e : r.of<ExecutionReportEvent>()) {
            if (e->getMessage()->ExecType == '4') {
                return true;
            }
        }
        return false;
    }));
    Order again = cancel;
    QVERIFY(client.sendOrderMessage(&again, true));
    QVERIFY(waitUntil([&] { return r.count<OrderCancelRejectEvent>() > 0; }));
    const Order* reject = r.of<OrderCancelRejectEvent>()[0]->getMessage();
    QCOMPARE(reject->ExecType, '8');
    QCOMPARE(reject->MsgType, ORDER_CANCEL_REJECT);
    QCOMPARE(reject->Side, '1');
    // Both cancels have been answered, one by a confirmation and one by a refusal. Either answer
    // has to take its request off the pending list, or it would be resent later.
    QCOMPARE(client.pendingCancelOrders().size(), std::size_t(0));
}

void TestTradeClientScenarios::endedAtTheClose_data() {
    QTest::addColumn<char>("status");
    QTest::newRow("done for day") << '3';
    QTest::newRow("expired") << 'C';
}

// An order the server ends for the day or lets expire is filed in its book: its newest report says it
// ended, so it is no longer counted as working, and the margin it held is released.
void TestTradeClientScenarios::endedAtTheClose() {
    QFETCH(char, status);
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    order.UserID = client.getUserID();
    // Half the reference price of 100, so the buy order rests in the market and is still working
    // when the server ends it.
    order.Price = 50.0;
    r.clear();
    QVERIFY(client.sendOrderMessage(&order, true));
    QVERIFY(waitUntil([&] { return r.count<ExecutionReportEvent>() > 0; }));
    const std::uint32_t orderID = r.of<ExecutionReportEvent>()[0]->getMessage()->OrderID;
    QVERIFY(waitUntil([&] { return r.count<LogicalPositionReportEvent>() > 0; }));
    // Margin and working state are checked before the order ends. Without this the zero and the
    // empty list at the end could also come from an order that was never counted.
    QVERIFY(client.logicalPosition(7, 0, 101)->getMargin() > 0.0);
    QVERIFY(client.orderBook(101)->hasWorkingOrders(7));

    QVERIFY(sim->endOrder(orderID, status));
    // Counted from the clear above: report 0 is the acceptance, report 1 the end of the order.
    QVERIFY(waitUntil([&] { return r.count<ExecutionReportEvent>() > 1; }));
    const Order ended = *r.of<ExecutionReportEvent>()[1]->getMessage();
    QCOMPARE(ended.ExecType, status);
    const Order last = client.orderBook(101)->lastExecutionReport(orderID);
    QCOMPARE(last.ExecType, status);
    QCOMPARE(last.OrdStatus, status);
    QVERIFY(!client.orderBook(101)->hasWorkingOrders(7));
    QVERIFY(client.orderBook(101)->workingOrders(7).empty());
    // QCOMPARE allows a small relative difference between doubles, but against 0.0 that leaves no
    // room: the margin must be exactly zero, with no rounding remainder.
    QCOMPARE(client.logicalPosition(7, 0, 101)->getMargin(), 0.0);
}

void TestTradeClientScenarios::resendAfterTimeout() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    QTemporaryDir folder;
    IniSetting settings(folder.path() + QStringLiteral("/fast.ini"));
    // Short values, so that a resend falls within the stall of 4500 ms and would also fall within
    // the 3500 ms that the offline part waits. Raise them and both waits have to grow as well.
    settings.setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderInterval"), 1);
    settings.setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderTimeout"), 2);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    // Read before connecting as well, since startSession() applies the settings only after the
    // logon.
    client.readSettings(&settings);
    QVERIFY(startSession(client, r, sim->port(), &settings));
    const int session = sim->sessions().at(0).id;

    // The server stalls: the request stays unanswered past the time-out and is resent.
    const qint64 mark = logMark();
    QVERIFY(sim->stall(session, 4500));
    Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    order.UserID = client.getUserID();
    order.Price = 50.0;
    QVERIFY(client.sendOrderMessage(&order, true));
    const QByteArray line =
        "Pending Orders - resend the pending new order - " + QByteArray::number(order.ClOrdID);
    QVERIFY(waitUntil([&] { return logSince(mark).contains(line); }, 8000));
    QVERIFY(waitUntil([&] { return client.pendingNewOrders().size() == 0; }, 10000));
    // The request went out twice under one ClOrdID, once at first and once as the resend. A single
    // order in the book shows that the second copy was not taken as a new one.
    QCOMPARE(client.orderBook(101)->allOrders().size(), std::size_t(1)); // the server kept one order

    // Offline nothing is resent.
    Order second = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    second.UserID = client.getUserID();
    second.Price = 50.0;
    QVERIFY(sim->dropConnection(session));
    QVERIFY(waitUntil([&] { return !client.isConnected(); }));
    client.sendOrderMessage(&second, true); // the send fails; the request stays pending
    // Marked after the drop and the failed send, so that resends from the online part of the test
    // do not count.
    const qint64 offline = logMark();
    QTest::qWait(3500);
    QVERIFY(!logSince(offline).contains("resend the pending new order"));
    QVERIFY(client.pendingNewOrders().contains(second.ClOrdID));
}

// The server's count follows the instruments, not the windows. 103 asked for twice counts 1; the
// spread adds 101, 102 and itself, which makes 4. Giving up 103 once changes nothing, as one
// window still holds it; the second time leaves 3.
void TestTradeClientScenarios::subscriptionsAndLiveBar() {
    SimConfig config = simConfig();
    config.market.updatesPerSecond = 40;
    config.market.tradeProbability = 1.0;
    auto sim = startSim(config);
    QVERIFY(sim);
    QTemporaryDir folder;
    IniSetting settings(folder.path() + QStringLiteral("/strategies.ini"));
    settings.setBool(QStringLiteral("StrategyConfig"), QStringLiteral("IsStrategyEnabled"), true);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port(), &settings));
    QVERIFY(client.security(900).has_value());
    // Two windows on one instrument: one subscription at the server.
    QVERIFY(client.subscribeMarketData(103, true));
    QVERIFY(client.subscribeMarketData(103, true));
    QVERIFY(waitUntil([&] { return sim->sessions().at(0).subscriptions == 1; }));
    // The spread: its legs first, then itself.
    QVERIFY(client.subscribeMarketData(900, true));
    QVERIFY(waitUntil([&] { return sim->sessions().at(0).subscriptions == 4; }));
    QVERIFY(client.subscribeMarketData(103, false));
    // That nothing happens cannot be waited for. The pause gives a wrongly sent unsubscribe time
    // to reach the server before the count is read.
    QTest::qWait(200);
    QCOMPARE(sim->sessions().at(0).subscriptions, 4);
    QVERIFY(client.subscribeMarketData(103, false));
    QVERIFY(waitUntil([&] { return sim->sessions().at(0).subscriptions == 3; }));

    // The live bar from the trades of 101: the trade client's, fed every trade, and one a window folds from
    // the quote events it is delivered.
    QVERIFY(client.startLiveBar(101, '0'));
    BarDataCalculator calculator(101, '0', &client);
    int fed = 0;
    // The condition does the work itself: each pass feeds the calculator for the quote events of
    // 101 that have arrived. The events are then cleared so that none is fed twice, and a call
    // counts only if the calculator reports that it took a trade. Five of them are enough.
    QVERIFY(waitUntil([&] {
        for (const auto* e : r.of<MarketDataUpdateEvent>()) {
            if (e->getID() == 101) {
                if (client.marketData(101).has_value() && calculator.feedLatestTrade(101)) {
                    ++fed;
                }
            }
        }
        r.events.clear();
        return fed >= 5;
    }));
    const BarRecord bar = calculator.lastBar();
    QVERIFY(bar.Time != 0);
    QVERIFY(bar.Volume > 0);
    QVERIFY(bar.High >= bar.Low);
    // The trade client's live bar, which the chart reads, folded the same trades on the network side.
    QVERIFY(waitUntil([&] { return !client.liveBars(101, '0').empty(); }));
    const std::vector<BarRecord> live = client.liveBars(101, '0');
    QVERIFY(live.back().Time != 0);
    QVERIFY(live.back().Volume > 0);
    QVERIFY(client.liveBar(101, '0')->High >= client.liveBar(101, '0')->Low);
    client.stopLiveBar(101, '0');
}

// The test subscribes once and asks for the recovery; logging on again, the message sync, the two
// subscriptions and the resend of the open order are then the client's own work.
void TestTradeClientScenarios::recoveryAfterDrop() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    QTemporaryDir folder;
    IniSetting settings(folder.path() + QStringLiteral("/fast.ini"));
    settings.setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderInterval"), 1);
    settings.setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderTimeout"), 2);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    client.readSettings(&settings);
    QVERIFY(startSession(client, r, sim->port(), &settings));
    QVERIFY(client.subscribeMarketData(101, true));
    QVERIFY(client.subscribeMarketData(102, true));
    const int session = sim->sessions().at(0).id;
    QVERIFY(waitUntil([&] { return sim->sessions().at(0).subscriptions == 2; }));

    // A request sent while the connection goes: pending, and answered after the recovery.
    QVERIFY(sim->stall(session, 1500));
    Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
    order.UserID = client.getUserID();
    order.Price = 50.0;
    QVERIFY(client.sendOrderMessage(&order, true));
    QVERIFY(sim->dropConnection(session));
    QVERIFY(waitUntil([&] { return r.count<NetworkIssueEvent>() > 0; }));
    QCOMPARE(r.of<NetworkIssueEvent>()[0]->getReason(), 0);
    QVERIFY(!client.isOnline());
    QVERIFY(client.pendingNewOrders().contains(order.ClOrdID));

    // Mark and clear come before the recovery starts, so the log lines, the single logon and the
    // events checked below stem from it and not from the first session.
    const qint64 mark = logMark();
    r.clear();
    QVERIFY(client.recoverConnection());
    QVERIFY(waitUntil([&] { return r.count<NetworkOKEvent>() > 0; }));
    QVERIFY(client.isOnline());
    QVERIFY(waitUntil([&] { return client.isInitialised(); }));
    const QByteArray log = logSince(mark);
    // One request for account 3 and one for account 7.
    QCOMPARE(log.count("Send the message sync request for Account"), 2);
    QVERIFY(log.contains("Send market data request for instrument: 101"));
    QVERIFY(log.contains("Send market data request for instrument: 102"));
    const auto sessions = sim->sessions();
    QVERIFY(!sessions.empty());
    // The dropped session may still be listed, so the newest one, at the end, is the one to ask.
    QVERIFY(waitUntil([&] { return sim->sessions().back().subscriptions == 2; }));
    // The pending order is resent once its time-out has passed and then answered.
    QVERIFY(waitUntil([&] { return client.pendingNewOrders().size() == 0; }, 20000));
    QVERIFY(client.orderBook(101).has_value());
    QCOMPARE(r.count<LogonEvent>(), 1);
}

void TestTradeClientScenarios::recoveryRunsOffTheCallersThread() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    // Kept because the client reconnects to the port it knows: the server started later must take
    // this number again and not a free one.
    const quint16 port = sim->port();
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, port));

    // The server is gone: the call returns at once, the failed attempt is told by its event.
    sim->stop();
    QVERIFY(waitUntil([&] { return r.count<NetworkIssueEvent>() > 0; }));
    r.clear();
    QVERIFY(client.recoverConnection());
    // Waits for both, as the event can be delivered while the attempt is still winding up. A new
    // recovery asked for in that gap could be taken as part of the old one.
    QVERIFY(waitUntil([&] { return r.count<NetworkIssueEvent>() > 0 && !client.isRecovering(); }));
    QCOMPARE(r.count<NetworkIssueEvent>(), 1);
    QCOMPARE(r.of<NetworkIssueEvent>()[0]->getReason(), 0);
    QCOMPARE(r.count<ConnectedEvent>(), 0);
    QVERIFY(!client.isConnected());

    // The server is back on its port: one attempt, however often it is asked for while it runs.
    sim = std::make_unique<Simulator>(simConfig());
    QString error;
    QVERIFY2(sim->start(QHostAddress(QHostAddress::LocalHost), port, &error), qPrintable(error));
    r.clear();
    QVERIFY(client.recoverConnection());
    // True again although an attempt is already running; the call joins it and starts no other.
    // The single connection and logon counted below, and the one session at the server, confirm
    // this.
    QVERIFY(client.recoverConnection());
    QVERIFY(waitUntil([&] { return r.count<NetworkOKEvent>() > 0; }));
    QVERIFY(!client.isRecovering());
    QVERIFY(client.isOnline());
    QCOMPARE(r.count<ConnectedEvent>(), 1);
    QCOMPARE(r.count<LogonEvent>(), 1);
    QCOMPARE(r.count<NetworkIssueEvent>(), 0);
    QCOMPARE(sim->sessions().size(), std::size_t(1));
    // Online: nothing to recover, nothing started.
    QVERIFY(client.recoverConnection());
    QVERIFY(!client.isRecovering());

    // Closed while an attempt runs: close waits for it and leaves no connection behind.
    const int session = sim->sessions().at(0).id;
    QVERIFY(sim->dropConnection(session));
    QVERIFY(waitUntil([&] { return !client.isOnline(); }));
    QVERIFY(client.recoverConnection());
    client.close();
    QVERIFY(!client.isRecovering());
    QVERIFY(!client.isConnected());
    // After close() the client refuses to recover, which sets it apart from the online case above,
    // where there was nothing to do and the answer was true.
    QVERIFY(!client.recoverConnection());
    for (const auto& info : sim->sessions()) {
        QVERIFY(sim->waitForClose(info.id));
    }
}

// A server that never answers the handshake: the user's disconnect and close() each give a running attempt
// up at once; it reports nothing, connects no later and logs nobody on.
void TestTradeClientScenarios::recoveryIsGivenUpWhileTheServerDoesNotAnswer() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    const quint16 port = sim->port();
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, port));
    sim->stop();
    QVERIFY(waitUntil([&] { return r.count<NetworkIssueEvent>() > 0; }));
    SilentListener silent(port);
    QVERIFY(silent.isListening());

    // The disconnect has to be tried first. close() is final, so in the other order the second
    // round could not start an attempt at all.
    for (const bool byClose : {false, true}) {
        r.clear();
        QVERIFY(client.recoverConnection());
        // Time for the attempt to reach the handshake. If it has already ended by then, the system
        // did not leave the handshake open, and the situation to be tested does not exist here;
        // the test is skipped.
        QThread::msleep(300);
        if (!client.isRecovering()) {
            QSKIP("this kernel answered a handshake beyond the backlog");
        }
        QElapsedTimer elapsed;
        elapsed.start();
        if (byClose) {
            client.close();
            QVERIFY(!client.isRecovering());
        } else {
            // disconnect() may return before the attempt has ended, so its end is waited for, up
            // to a second. close() gets no such wait: it has to have finished the attempt when it
            // returns.
            client.disconnect();
            QVERIFY(waitUntil([&] { return !client.isRecovering(); }, 1000));
        }
        QVERIFY2(elapsed.elapsed() < 2000, qPrintable(QString::number(elapsed.elapsed())));
        // Delivers whatever the abandoned attempt may have posted. Without it the zero counts
        // below could merely mean that the events had not been handed over yet.
        QCoreApplication::processEvents();
        QCOMPARE(r.count<NetworkIssueEvent>(), 0);
        QCOMPARE(r.count<ConnectedEvent>(), 0);
        QVERIFY(!client.isConnected());
    }

    // The server answers again: nothing of the client comes.
    silent.close();
    sim = std::make_unique<Simulator>(simConfig());
    QString error;
    QVERIFY2(sim->start(QHostAddress(QHostAddress::LocalHost), port, &error), qPrintable(error));
    QThread::msleep(1500);
    QCOMPARE(sim->stats().connectionsAccepted, quint64(0));
    QVERIFY(!client.recoverConnection());
}

void TestTradeClientScenarios::persistedAndReloaded() {
    auto sim = startSim(simConfig());
    QVERIFY(sim);
    std::uint32_t orderID = 0;
    int firstSession = -1;
    {
        LiveClient client;
        EventRecorder r;
        listenToAll(client, r);
        QVERIFY(startSession(client, r, sim->port()));
        Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
        order.UserID = client.getUserID();
        order.Price = 50.0;
        setFieldText(order.Text, "kept text");
        QVERIFY(client.sendOrderMessage(&order, true));
        QVERIFY(waitUntil([&] { return r.count<ExecutionReportEvent>() > 0; }));
        orderID = r.of<ExecutionReportEvent>()[0]->getMessage()->OrderID;
        firstSession = sim->sessions().at(0).id;
        client.disconnect();
        client.close(); // the writer's last flush
    }
    // The server has to see the first session closed; while it is open, the second logon of the
    // same user would be refused as already logged on.
    QVERIFY(sim->waitForClose(firstSession, 5000));
    LiveClient again;
    EventRecorder r;
    listenToAll(again, r);
    const qint64 mark = logMark();
    QVERIFY(startSession(again, r, sim->port()));
    // The instruments came from the database: nothing to ask for.
    QVERIFY(!logSince(mark).contains("Send Security Request"));
    // Three futures and the spread. The spread is counted in the cache although strategies are
    // disabled and the client does not offer it as a security.
    QCOMPARE(again.cachedDefinitionCount(), std::size_t(4));
    const std::optional<SecurityDefinition> d = again.security(101);
    QVERIFY(d.has_value());
    QCOMPARE(std::string(fieldText(d->Currency)), std::string("USDT"));
    QVERIFY(again.storedOrderMessageCount() >= 2);
    const auto messages = again.orderBook(101)->messages(orderID);
    QVERIFY(messages.size() >= 2);
    QCOMPARE(messages.front().MsgType, ORDER_SINGLE);
    QCOMPARE(std::string(fieldText(messages.front().Text)), std::string("kept text"));
    // The numbering goes on above the stored orders. Starting again from 1 would give a new order
    // the number of an old one.
    QVERIFY(again.nextClOrdID() > messages.front().ClOrdID);
}

// A window on another thread reads quotes, accounts, positions, the order book and the live bar while
// market data, fills and liquidity updates arrive on the network thread. Every reader hands out a copy
// taken under its cache's lock; the ThreadSanitizer build of this test checks that no read meets a write.
void TestTradeClientScenarios::readersOnAnotherThread() {
    SimConfig config = simConfig();
    config.market.updatesPerSecond = 500;
    config.market.tradeProbability = 1.0;
    auto sim = startSim(config);
    QVERIFY(sim);
    LiveClient client;
    EventRecorder r;
    listenToAll(client, r);
    QVERIFY(startSession(client, r, sim->port()));
    QVERIFY(client.subscribeMarketData(101, true));
    QVERIFY(client.subscribeMarketData(102, true));
    QVERIFY(client.startLiveBar(101, '0'));
    QVERIFY(waitUntil([&] { return client.marketData(101).has_value(); }));
    const int session = sim->sessions().at(0).id;

    // The window thread and the test share these three as atomics: one ends the loop, one proves
    // that reads took place, and one receives the sum.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<double> used{0};
    std::thread window([&] {
        double sink = 0;
        while (!stop.load()) {
            if (const auto quote = client.marketData(101)) {
                sink += quote->getPrice(5) + quote->getDepthPrice('1', 1);
            }
            for (const auto& [id, account] : client.accounts()) {
                sink += account.SODNLV;
            }
            for (const auto& [key, position] : client.logicalPositions()) {
                sink += position->getOpenPnL() + position->getPosition();
            }
            if (const auto book = client.orderBook(101)) {
                sink += static_cast<double>(book->allOrders().size());
            }
            if (const auto bar = client.liveBar(101, '0')) {
                sink += bar->Close;
            }
            sink += client.baseCurrency().Rate + static_cast<double>(client.currenciesById().size());
            reads.fetch_add(1);
        }
        used.store(sink); // the reads are used
    });

    constexpr int kOrders = 20;
    for (int i = 0; i < kOrders; ++i) {
        Order order = makeNewOrder(client.nextClOrdID(), 7, 101, nowUtcSeconds());
        order.UserID = client.getUserID();
        order.OrdType = '1'; // market: fills against the simulated quote
        order.Price = 0;
        QVERIFY(client.sendOrderMessage(&order, true));
        LiquidityUpdate liquidity;
        // Zeroed first, so that the fields not set below go to the server with a defined value.
        zeroRecord(liquidity);
        liquidity.MsgType = LIQUIDITY_UPDATE;
        liquidity.AccountID = 7;
        liquidity.CurrencyID = 1;
        // A different value each time, from 1000000 to 1000019. The wait below looks for the last
        // one, which shows that the whole series has arrived.
        liquidity.SODLiquidity = 1e6 + i;
        QVERIFY(sim->pushRecord(session, liquidity));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The result is kept and checked after the join. A failing QVERIFY would leave the function at
    // once, and destroying a thread that is still joinable ends the program. Complete means 20
    // orders of 3, a position of 60, and the last liquidity value in the account.
    const bool filled = waitUntil([&] {
        const auto position = client.logicalPosition(7, 0, 101);
        return position && position->getPosition() == 3 * kOrders &&
               client.account(7)->SODNLV == 1e6 + kOrders - 1;
    });
    stop = true;
    window.join();
    QVERIFY(filled);
    QVERIFY(reads.load() > 0);
    QVERIFY(client.liveBar(101, '0').has_value());
    client.stopLiveBar(101, '0');
}

// Creates a QCoreApplication without a user interface, which the event loop in waitUntil() needs.
QTEST_GUILESS_MAIN(TestTradeClientScenarios)
#include "tst_tradeclient_scenarios.moc"
