// The trade client without a network: bodies go through the real dispatch, what the client sends is
// decoded and checked, events are delivered to a recorder.

#include "TradeClientTestSupport.h"

#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/core/LogonDigest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <set>
#include <thread>

namespace {

// passwordNeverLogged looks for this name as a literal in the logged logon line, so the two have
// to change together.
const std::string kUser = "trader01";
const std::string kPassword = "Secret#Pw-4711";
constexpr std::uint32_t kTradeDate = 20261222;
// A multiple of 60, so it falls on a full minute: 1800000000 / 60 = 30000000. The live bar test
// relies on this when it expects a bar to start 40 s before its first trade.
constexpr std::uint64_t kNow = 1'800'000'000;

// A settings file whose resend interval is long enough that only the test's own ticks resend.
std::unique_ptr<IniSetting> quietSettings(const QString& folder, int timeout = 10) {
    auto ini = std::make_unique<IniSetting>(folder + QStringLiteral("/quiet.ini"));
    ini->setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderInterval"), 3600);
    // The time-out is the age in seconds at which a tick resends a pending order: with the default
    // 10, an order stamped kNow goes out again at kNow + 10. Calls with the same folder write the
    // same quiet.ini.
    ini->setInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderTimeout"), timeout);
    return ini;
}

// Takes the client through connection, logon request and accepted reply, in that order, and leaves
// it online as user 77 on kTradeDate. The LOGON body stays in sent(), so tests that count bodies
// call clearSent() afterwards. The resend timer runs from here on, and unless quietSettings was
// read before, it ticks by itself during the test.
void logOn(TestClient& c) {
    c.onConnected();
    QVERIFY(c.logon(kUser, kPassword));
    c.receive(makeLogonReply(77, kTradeDate));
    QVERIFY(c.isOnline());
}

AccountRecord account(std::uint32_t id) {
    AccountRecord a;
    zeroRecord(a);
    a.AccountID = id;
    setFieldText(a.AccountCode, "ACC" + std::to_string(id));
    return a;
}

// Keeps the ids in the order given, which matters for the default account: chainInWireOrder passes
// 7, 3 and expects 7. An empty list is valid and stands for a user without accounts.
AccountList accountList(std::initializer_list<std::uint32_t> ids, bool complete = true) {
    auto list = std::make_unique<AccountList>();
    zeroRecord(*list);
    list->MsgType = ACCOUNT_LIST;
    list->CompleteFlag = complete ? 1 : 0;
    for (const std::uint32_t id : ids) {
        list->Accounts[list->ItemNumber++] = account(id);
    }
    return *list;
}

// One currency in a single, completed part, which lets the start-up chain move on to the positions
// or, without accounts, straight to the security list.
CurrencyUpdate currencies() {
    CurrencyUpdate u;
    zeroRecord(u);
    u.MsgType = CURRENCY_UPDATE;
    u.Completed = 1;
    u.ItemNumber = 1;
    setFieldText(u.Currencies[0].Code, "USD");
    u.Currencies[0].ID = 1;
    u.Currencies[0].Rate = 1.0;
    return u;
}

// Holds no positions, only the end mark; chainInWireOrder feeds in one for each of its two
// accounts.
PositionReport positionsDone() {
    PositionReport r;
    zeroRecord(r);
    r.MsgType = POSITION_REPORT;
    r.Completed = 1;
    return r;
}

// Splits the ids over as many SECURITY_LIST parts as kMaxSecurityListItems requires and sets
// Completed on the last one only. The do loop runs at least once, so an empty id list still yields
// one completed, empty part.
void receiveSecurityList(TestClient& c, const std::vector<std::uint32_t>& ids) {
    std::size_t next = 0;
    do {
        auto list = std::make_unique<SecurityList>();
        zeroRecord(*list);
        list->MsgType = SECURITY_LIST;
        while (next < ids.size() && list->ItemNumber < kMaxSecurityListItems) {
            list->Securities[list->ItemNumber].SecurityID = ids[next++];
            list->Securities[list->ItemNumber].VersionNumber = 1;
            ++list->ItemNumber;
        }
        list->Completed = next >= ids.size() ? 1 : 0;
        c.receive(*list);
    } while (next < ids.size());
}

// The client goes by requestID, which therefore has to come from a decoded MessageSyncRequest if
// the completion is to count. The tests pass the account as reference.
RequestCompletion completion(std::uint32_t requestID, std::uint32_t reference) {
    RequestCompletion r;
    zeroRecord(r);
    r.MsgType = REQUEST_COMPLETION;
    r.ReqMsgType = MESSAGE_SYNC_REQUEST;
    r.RequestID = requestID;
    r.ReferenceID = reference;
    return r;
}

MarketDataUpdate trade(std::uint32_t id, std::uint32_t time, float lastPx, int lastVol, int totalVol) {
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    u.SecurityID = id;
    u.Time = time;
    // Marks LastPx, LastVol and TotalVol as the changed fields. The book update in
    // tradeUpdatesYieldTicks sets a depth bit instead and yields no tick.
    u.ChangeBits = (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol);
    u.LastPx = lastPx;
    u.LastVol = lastVol;
    u.TotalVol = totalVol;
    return u;
}

} // namespace

// Each test that needs a client builds its own, so no client state passes from one test to the
// next. The log file is shared: initTestCase opens it, the clients write to it and
// passwordNeverLogged reads it. Qt Test runs the slots in the order they are declared here, and a
// slot ending in _data supplies the rows for the slot of the same name.
class TestTradeClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void logonDigest();
    void logonRefusesEmptyCredentials_data();
    void logonRefusesEmptyCredentials();
    void challengeAnswer();
    void ignoredBodies_data();
    void ignoredBodies();
    void executionReportCorrections();
    void logoffEvents();
    void tradeDateChangeAsksForRestart();
    void passwordChangeReply_data();
    void passwordChangeReply();

    void chainInWireOrder();
    void completionOfUnknownRequestDoesNotInitialise();
    void userWithoutAccountsCompletesChain();
    void missingDefinitionTimesOut();
    void replayProgress_data();
    void replayProgress();

    void orderLife();
    void duplicateNewIsNotAnnounced();
    void resendTimeline_data();
    void resendTimeline();
    void nothingResentOffline();
    void endedOrderStopsResend_data();
    void endedOrderStopsResend();
    void businessRejectEndsNoOrder();
    void newestAmendIsKeptAndResent();
    void logoffDoesNotDeadlockWithTimer();
    void repeatedLogonKeepsOneSchedule();
    void clOrdIdsAreUnique();

    void subscriptionCounting();
    void legsAreClampedWhenSubscribing();
    void tradeUpdatesYieldTicks();
    void lastPriceRevaluesOnlyItsInstrument();
    void barDataTypes_data();
    void barDataTypes();

    void tagListIsACopy();
    void receiversAreIndexedByKind();
    void readersReturnCopies();
    void quotesAreCoalescedTradesAreNot();
    void positionEventsAreCoalesced();
    void portAboveRangeIsRefused();

    // Has to stay the last slot: it searches the log for what the earlier tests wrote, and needs a
    // logon and a password change among them to prove anything.
    void passwordNeverLogged();

private:
    // Holds the log folder and quiet.ini; QTemporaryDir deletes it together with the test object.
    QTemporaryDir m_folder;
};

void TestTradeClient::initTestCase() {
    QVERIFY(m_folder.isValid());
    // The log is opened before the first test so that the logon lines of all later tests end up in
    // it.
    QVERIFY(!openDiagnosticLog(m_folder.path() + QStringLiteral("/log")).isEmpty());
}

// ---- logon -------------------------------------------------------------------------------------------

void TestTradeClient::logonDigest() {
    // The digest is repeatable and depends on the user name as well as the password, so two users
    // with the same password have different digests. It is 32 characters long, with its letters in
    // upper case.
    const std::string first = logonPasswordDigest(kUser, kPassword);
    QCOMPARE(first, logonPasswordDigest(kUser, kPassword));
    QVERIFY(first != logonPasswordDigest("trader02", kPassword));
    QVERIFY(first != logonPasswordDigest(kUser, kPassword + "x"));
    QCOMPARE(first.size(), std::size_t(32));
    QCOMPARE(QString::fromStdString(first), QString::fromStdString(first).toUpper());

    TestClient c;
    QVERIFY(c.logon(kUser, kPassword));
    const auto bodies = c.sentOfType(LOGON);
    QCOMPARE(bodies.size(), std::size_t(1));
    // The whole encoded body is searched, so the password may not turn up in any field, not just
    // the digest ones.
    QVERIFY(bodies[0].find(kPassword) == std::string::npos);
    const auto request = decoded<LogonRequest>(bodies[0]);
    QCOMPARE(std::string(fieldText(request.UserName)), kUser);
    QCOMPARE(std::string(fieldText(request.PasswordDigest)), first);
    QCOMPARE(std::string(fieldText(request.NewPasswordDigest)), std::string());
    QCOMPARE(int(request.VersionMajor), 2);
    QCOMPARE(int(request.VersionMinor), 2);
}

void TestTradeClient::logonRefusesEmptyCredentials_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("no password") << QString::fromStdString(kUser) << QString();
    QTest::newRow("no user") << QString() << QString::fromStdString(kPassword);
}

void TestTradeClient::logonRefusesEmptyCredentials() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    TestClient c;
    // Refused before it has any effect: no body goes out and the user name is not kept.
    QVERIFY(!c.logon(user.toStdString(), password.toStdString()));
    QVERIFY(c.sent().empty());
    QCOMPARE(c.userName(), std::string());
}

// The answer is computed from the logon digest and the server's text, not from the plain password.
// The logon has to come first because it supplies the credentials that the answer is built on.
void TestTradeClient::challengeAnswer() {
    TestClient c;
    QVERIFY(c.logon(kUser, kPassword));
    Challenge challenge;
    zeroRecord(challenge);
    challenge.MsgType = CHALLENGE;
    setFieldText(challenge.ChallengeText, "5F3A0C77E1");
    c.receive(challenge);
    const auto answers = c.sentOfType(CHALLENGE_RESPONSE);
    QCOMPARE(answers.size(), std::size_t(1));
    const auto answer = decoded<Challenge>(answers[0]);
    QCOMPARE(std::string(fieldText(answer.ChallengeText)),
             challengeAnswerDigest(logonPasswordDigest(kUser, kPassword), "5F3A0C77E1"));
}

// Where char is signed, 0x80 and 0xFF are negative, so these rows reach a lookup by type byte from
// the other side than 0x0D and 0x7C do. The 16-byte rows start with printable type bytes that the
// client has to drop as well.
void TestTradeClient::ignoredBodies_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("0x0D") << QByteArray(8, '\x0D');
    QTest::newRow("0x7C") << QByteArray(8, '\x7C');
    QTest::newRow("0x80") << QByteArray(8, '\x80');
    QTest::newRow("0xFF") << QByteArray(8, '\xFF');
    QTest::newRow("market data reject") << QByteArray(16, 'Y');
    QTest::newRow("bar data reject") << QByteArray(16, '!');
    QTest::newRow("outbound type") << QByteArray(16, 'D');
}

void TestTradeClient::ignoredBodies() {
    QFETCH(QByteArray, body);
    TestClient c;
    EventRecorder r;
    listenToAll(c, r);
    c.onReceived(body.constData(), static_cast<unsigned>(body.size()));
    pumpEvents();
    QVERIFY(r.events.empty());
    QVERIFY(c.sent().empty());
}

// A report is corrected before it is posted: StrategyID 7 comes out as 0, and a TransactTime of 0
// is replaced by the client's time, here kNow. A time that is already set, 12345, is kept. The
// definition of 35 has to be cached first, since a report for an unknown security gives no event.
void TestTradeClient::executionReportCorrections() {
    TestClient c;
    c.clock = kNow;
    c.addSecurityDefinition(makeDefinition(35));
    EventRecorder r;
    c.receivers(ReceiverKind::Order).add(&r);
    Order report = makeReport(makeNewOrder(1, 9, 35, 0), 500, 1, '0', '0');
    report.StrategyID = 7;
    report.TransactTime = 0;
    c.receive(report);
    report.TransactTime = 12345;
    // A new OrderID makes the second report the NEW of another order. With 500 again it would be a
    // duplicate, and duplicates are not posted.
    report.OrderID = 501;
    c.receive(report);
    pumpEvents();
    const auto events = r.of<ExecutionReportEvent>();
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0]->getMessage()->StrategyID, 0u);
    QCOMPARE(events[0]->getMessage()->TransactTime, kNow);
    QCOMPARE(events[1]->getMessage()->TransactTime, std::uint64_t(12345));
    QVERIFY(!events[0]->isReplay());

    // A one-byte body is a zero report of security 0: no definition, no event.
    r.clear();
    const char one = EXECUTION_REPORT;
    c.onReceived(&one, 1);
    pumpEvents();
    QVERIFY(r.events.empty());
}

// A LOGOFF on a live connection ends everything at once: logged off, disconnected, no resend timer
// (id -1) and no persistor, with one LogoffEvent and one NetworkIssueEvent. The event's reason is
// the character code, so '4' arrives as 52.
void TestTradeClient::logoffEvents() {
    {
        TestClient c;
        EventRecorder r;
        listenToAll(c, r);
        logOn(c);
        Logoff logoff;
        zeroRecord(logoff);
        logoff.MsgType = LOGOFF;
        logoff.Reason = '4';
        c.receive(logoff);
        pumpEvents();
        QVERIFY(!c.isLoggedOn());
        QVERIFY(!c.isConnected());
        QCOMPARE(c.resendTimerId(), -1L);
        QVERIFY(!c.hasDataPersistor());
        QCOMPARE(r.count<LogoffEvent>(), 1);
        const auto issues = r.of<NetworkIssueEvent>();
        QCOMPARE(issues.size(), std::size_t(1));
        QCOMPARE(issues[0]->getReason(), int('4'));
    }
    {
        // After a loss only the LogoffEvent comes.
        TestClient c;
        EventRecorder r;
        logOn(c);
        c.onDisconnected();
        // Registered only after the loss, so the events of onDisconnected itself do not reach the
        // recorder and the count of 0 below concerns the LOGOFF alone.
        listenToAll(c, r);
        Logoff logoff;
        zeroRecord(logoff);
        logoff.MsgType = LOGOFF;
        logoff.Reason = '3';
        c.receive(logoff);
        pumpEvents();
        QCOMPARE(r.count<LogoffEvent>(), 1);
        QCOMPARE(r.count<NetworkIssueEvent>(), 0);
    }
}

// A second logon with another TradeDate does not open a session: RestartAppEvent takes the place
// of LogonEvent and the client stays logged off. It still takes the user id and the permission
// flags from that reply, but keeps the old trade date, 20261222 and not 20261223.
void TestTradeClient::tradeDateChangeAsksForRestart() {
    TestClient c;
    EventRecorder r;
    listenToAll(c, r);
    logOn(c);
    c.onDisconnected();
    c.onConnected();
    LogonResponse second = makeLogonReply(78, kTradeDate + 1);
    second.PermissionFlags = kPermissionFlagTestAccount;
    // The events of the first logon and of the loss are still queued. Unless they are delivered
    // and dropped first, they would be counted with those of the second reply.
    pumpEvents();
    r.clear();
    c.receive(second);
    pumpEvents();
    QCOMPARE(r.count<RestartAppEvent>(), 1);
    QCOMPARE(r.count<LogonEvent>(), 0);
    QVERIFY(!c.isLoggedOn());
    QCOMPARE(c.getUserID(), 78u);
    QVERIFY(c.isTestAccount());
    QCOMPARE(c.getTradeDate(), int(kTradeDate));
}

// In the reply the first character of NewPasswordDigest is a result code, not part of a digest:
// '0' means accepted, '1' refused.
void TestTradeClient::passwordChangeReply_data() {
    QTest::addColumn<char>("result");
    QTest::addColumn<bool>("success");
    QTest::newRow("accepted") << '0' << true;
    QTest::newRow("refused") << '1' << false;
}

void TestTradeClient::passwordChangeReply() {
    QFETCH(char, result);
    QFETCH(bool, success);
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::PasswordChange).add(&r);
    QVERIFY(c.logon(kUser, kPassword));
    // The two entries of the new password differ, so the change is refused.
    QVERIFY(!c.changePassword(kPassword, "NewPw#1", "NewPw#2"));
    QVERIFY(c.changePassword(kPassword, "NewPw#1", "NewPw#1"));
    const auto request = decoded<LogonRequest>(c.sentOfType(CHANGE_PASSWORD).at(0));
    QCOMPARE(std::string(fieldText(request.NewPasswordDigest)), logonPasswordDigest(kUser, "NewPw#1"));
    QCOMPARE(std::string(fieldText(request.PasswordDigest)), logonPasswordDigest(kUser, kPassword));
    LogonRequest reply;
    zeroRecord(reply);
    reply.MsgType = CHANGE_PASSWORD;
    reply.NewPasswordDigest[0] = result;
    c.receive(reply);
    pumpEvents();
    const auto events = r.of<PasswordChangeEvent>();
    QCOMPARE(events.size(), std::size_t(1));
    QCOMPARE(events[0]->isSuccess(), success);
    // The kept password changes only when the server accepts the new one, not already when the
    // request is sent; after a refusal the old one is still there.
    QCOMPARE(c.getPassword(), success ? std::string("NewPw#1") : kPassword);
}

// ---- start-up chain ----------------------------------------------------------------------------------

void TestTradeClient::chainInWireOrder() {
    // Runs the whole start-up: accounts, currencies, positions, security list, definitions, then
    // one synchronisation per account. The test calls requestAccounts and requestCurrencies
    // itself, while the later requests go out by themselves as the answers complete.
    TestClient c;
    EventRecorder r;
    listenToAll(c, r);
    logOn(c);
    // Drops the LOGON body so that the indexes checked below start at the account request.
    c.clearSent();
    QVERIFY(c.requestAccounts());
    c.receive(accountList({7, 3}));
    pumpEvents();
    QCOMPARE(r.count<AccountDataFinishEvent>(), 1);
    QCOMPARE(c.getDefaultAccountID(), 7u);
    QVERIFY(c.hasMultipleAccounts());
    QVERIFY(c.requestCurrencies());
    c.receive(currencies());
    c.receive(positionsDone());
    c.receive(positionsDone());

    // The wire so far: 'r', 'C', 'Q' for 3, 'Q' for 7, 'x'.
    auto sent = c.sent();
    QCOMPARE(sent.size(), std::size_t(5));
    QCOMPARE(sent[0][0], ACCOUNT_LIST_REQUEST);
    QCOMPARE(sent[1][0], CURRENCY_REQUEST);
    QCOMPARE(decoded<PositionRequest>(sent[2]).AccountID, 3u);
    QCOMPARE(decoded<PositionRequest>(sent[3]).AccountID, 7u);
    QCOMPARE(sent[4][0], SECURITY_LIST_REQUEST);

    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 1000; id < 1600; ++id) {
        ids.push_back(id);
    }
    c.clearSent();
    receiveSecurityList(c, ids);
    const auto requests = c.sentOfType(SECURITY_DEFINITION_REQUEST);
    // The 600 ids are asked for in blocks of at most 256: 256 + 256 + 88. The last block starts at
    // id 1000 + 512 = 1512, so its entry 87 is 1599.
    QCOMPARE(requests.size(), std::size_t(3));
    std::vector<int> counts;
    for (const auto& body : requests) {
        counts.push_back(decoded<SecurityDefinitionRequest>(body).Count);
    }
    QCOMPARE(counts, (std::vector<int>{256, 256, 88}));
    QCOMPARE(decoded<SecurityDefinitionRequest>(requests[2]).SecurityIDs[87], 1599u);

    c.clearSent();
    for (const std::uint32_t id : ids) {
        // Checked before each definition is fed in: no synchronisation may go out while one is
        // missing, so it is the arrival of 1599 that releases them.
        QVERIFY(c.sentOfType(MESSAGE_SYNC_REQUEST).empty());
        c.receive(makeDefinition(id));
    }
    pumpEvents();
    const auto securityEvents = r.of<SecurityEvent>();
    // 600 definitions and one closing event, which is the one marked finished.
    QCOMPARE(securityEvents.size(), std::size_t(601));
    QVERIFY(securityEvents.back()->isFinished());
    QCOMPARE(r.count<OrderReplayFinishEvent>(), 1);

    // One synchronisation per account, in ascending AccountID; initialised after the last completion only.
    const auto syncs = c.sentOfType(MESSAGE_SYNC_REQUEST);
    QCOMPARE(syncs.size(), std::size_t(2));
    const auto first = decoded<MessageSyncRequest>(syncs[0]);
    const auto second = decoded<MessageSyncRequest>(syncs[1]);
    QCOMPARE(first.AccountID, 3u);
    QCOMPARE(second.AccountID, 7u);
    QCOMPARE(first.SyncType, '0');
    QVERIFY(!c.isInitialised());
    c.receive(completion(first.RequestID, 3));
    QVERIFY(!c.isInitialised());
    c.receive(completion(second.RequestID, 7));
    QVERIFY(c.isInitialised());
    pumpEvents();
    const auto done = r.of<MsgSyncCompletionEvent>();
    // One for each account and a closing one with id 0, which stands for the synchronisation as a
    // whole.
    QCOMPARE(done.size(), std::size_t(3));
    QCOMPARE(done[0]->getID(), 3u);
    QCOMPARE(done[2]->getID(), 0u);
}

// A completion counts only if its RequestID belongs to a synchronisation that is outstanding. The
// second attempt names the right account, 5, but a RequestID that is 1000 too high, and neither
// initialises the client nor posts an event.
void TestTradeClient::completionOfUnknownRequestDoesNotInitialise() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::Order).add(&r);
    logOn(c);
    // Before any synchronisation was sent.
    c.receive(completion(4242, 1));
    QVERIFY(!c.isInitialised());
    // While one is pending.
    c.cacheAccounts({account(5)});
    QVERIFY(c.sendMessageSyncRequest(5));
    const auto sync = decoded<MessageSyncRequest>(c.sentOfType(MESSAGE_SYNC_REQUEST).at(0));
    c.receive(completion(sync.RequestID + 1000, 5));
    QVERIFY(!c.isInitialised());
    pumpEvents();
    QCOMPARE(r.count<MsgSyncCompletionEvent>(), 0);
    c.receive(completion(sync.RequestID, 5));
    QVERIFY(c.isInitialised());
}

// Without accounts the steps that work per account fall away: the completed currencies lead
// directly to the security list request, and the last definition initialises the client with no
// synchronisation. The single completion event is the closing one.
void TestTradeClient::userWithoutAccountsCompletesChain() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::Order).add(&r);
    logOn(c);
    c.clearSent();
    c.receive(accountList({}));
    QCOMPARE(c.getDefaultAccountID(), 0u);
    c.receive(currencies());
    QVERIFY(c.sentOfType(POSITION_REQUEST).empty());
    QCOMPARE(c.sentOfType(SECURITY_LIST_REQUEST).size(), std::size_t(1));
    receiveSecurityList(c, {11});
    c.receive(makeDefinition(11));
    QVERIFY(c.isInitialised());
    pumpEvents();
    QCOMPARE(r.count<MsgSyncCompletionEvent>(), 1);
}

// The deadline runs from the last progress, not from the request. Definition 22 at kNow + 3 moves
// it from kNow + 5 to kNow + 8, so the tick at + 7 still waits for 23 and the tick at + 9 gives it
// up. Giving up completes the chain without that security, so one lost definition cannot hold up
// the start.
void TestTradeClient::missingDefinitionTimesOut() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::Security).add(&r);
    c.clock = kNow;
    c.setDefinitionTimeout(5);
    logOn(c);
    c.receive(accountList({}));
    c.receive(currencies());
    receiveSecurityList(c, {21, 22, 23});
    c.receive(makeDefinition(21));
    c.clock = kNow + 3;
    c.receive(makeDefinition(22)); // progress moves the deadline
    c.clock = kNow + 7;
    c.resendTick();
    QCOMPARE(c.pendingDefinitionCount(), std::size_t(1));
    QVERIFY(!c.isInitialised());
    c.clock = kNow + 9;
    c.resendTick();
    QCOMPARE(c.pendingDefinitionCount(), std::size_t(0));
    QVERIFY(c.isInitialised());
    pumpEvents();
    const auto events = r.of<SecurityEvent>();
    // 21, 22 and the closing event; the abandoned 23 brings none of its own.
    QCOMPARE(events.size(), std::size_t(3));
    QVERIFY(events.back()->isFinished());
    QVERIFY(c.security(22).has_value());
    QVERIFY(!c.security(23));
}

// Progress is reported only above 1000 stored messages: 0 first, then each full hundred, then the
// total. For 1001 the list ends in 1000, 1001; for 1200 the last hundred is the total and appears
// once.
void TestTradeClient::replayProgress_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("progress");
    QTest::newRow("1000") << 1000 << QList<int>{};
    QList<int> p1001{0};
    for (int i = 100; i <= 1000; i += 100) {
        p1001 << i;
    }
    p1001 << 1001;
    QTest::newRow("1001") << 1001 << p1001;
    QList<int> p1200{0};
    for (int i = 100; i <= 1200; i += 100) {
        p1200 << i;
    }
    QTest::newRow("1200") << 1200 << p1200;
}

void TestTradeClient::replayProgress() {
    QFETCH(int, stored);
    QFETCH(QList<int>, progress);
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::OrderProgress).add(&r);
    c.receivers(ReceiverKind::Order).add(&r);
    c.addSecurityDefinition(makeDefinition(35));
    for (int i = 0; i < stored; ++i) {
        const Order request = makeNewOrder(static_cast<std::uint32_t>(i + 1), 9, 35, kNow);
        // Each stored report is the NEW of a different order, because a second NEW for the same
        // order would be dropped as a duplicate and the event count below would fall short.
        c.storedMessages().push_back(makeReport(request, 10000 + i, i + 1, '0', '0'));
    }
    c.dispatchOrderMessages();
    pumpEvents();
    QList<int> seen;
    for (const auto* e : r.of<OrderMessageProgressEvent>()) {
        QCOMPARE(e->getTotal(), stored);
        seen << e->getDone();
    }
    QCOMPARE(seen, progress);
    QCOMPARE(r.count<OrderReplayFinishEvent>(), 1);
    const auto reports = r.of<ExecutionReportEvent>();
    QCOMPARE(int(reports.size()), stored);
    QVERIFY(reports.front()->isReplay());
    // A replay posts its reports but sends nothing. It does raise the highest ClOrdID to that of
    // the last stored order, for example 1200 in the last row.
    QVERIFY(c.sent().empty());
    QCOMPARE(c.highestClOrdID(), std::uint32_t(stored));
}

// ---- orders ------------------------------------------------------------------------------------------

void TestTradeClient::orderLife() {
    // Follows one order of quantity 3 from the request to the fill, then a cancel that is
    // rejected. After each step the pending lists, the order book and the recorded events have to
    // agree.
    TestClient c;
    EventRecorder r;
    listenToAll(c, r);
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    c.dispatchAll(); // no accounts: initialised at once
    QVERIFY(c.isInitialised());
    r.clear();

    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow);
    QVERIFY(c.sendOrderMessage(&request, true));
    QVERIFY(c.pendingNewOrders().contains(request.ClOrdID));
    QCOMPARE(decoded<Order>(c.sentOfType(ORDER_SINGLE).at(0)).ClOrdID, request.ClOrdID);

    c.receive(makeReport(request, 900, 1, '0', '0'));
    QVERIFY(!c.pendingNewOrders().contains(request.ClOrdID));
    QVERIFY(c.orderBook(35).has_value());
    // The book holds the request as well as the NEW report, both under OrderID 900, a number that
    // the request did not have when it was sent.
    auto messages = c.orderBook(35)->messages(900);
    QCOMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages[0].MsgType, ORDER_SINGLE);

    Order fill = makeReport(request, 900, 2, '2', '2');
    fill.LastShares = 3;
    fill.LastPx = 101.0;
    fill.CumQty = 3;
    fill.LeavesQty = 0;
    c.receive(fill);
    messages = c.orderBook(35)->messages(900);
    QCOMPARE(messages.size(), std::size_t(3));
    const auto position = c.logicalPosition(9, 0, 35);
    QVERIFY(position != nullptr);
    // A fill of 3 with Side '1' takes the position from nothing to 3.
    QCOMPARE(position->getPosition(), 3);
    QCOMPARE(c.lastMessageID(9), 2u);
    pumpEvents();
    QCOMPARE(r.count<UserOrderMessageEvent>(), 1);
    QCOMPARE(r.count<ExecutionReportEvent>(), 2);
    QVERIFY(r.count<LogicalPositionReportEvent>() >= 1);
    const auto positions = r.of<LogicalPositionReportEvent>();
    QCOMPARE(positions.back()->getInstrumentID(), 35u);
    QVERIFY(positions.back()->getPosition() != nullptr);

    // A cancel reject takes Side and OrdType from the newest report and clears the pending cancel.
    Order cancel = messages.back();
    cancel.MsgType = ORDER_CANCEL_REQUEST;
    cancel.ExecType = '6';
    cancel.OrdStatus = '6';
    QVERIFY(c.sendOrderMessage(&cancel, true));
    QVERIFY(c.pendingCancelOrders().contains(900));
    Order reject = cancel;
    reject.MsgType = ORDER_CANCEL_REJECT;
    // Emptied so that the values checked below can only have been filled in by the client.
    reject.Side = 0;
    reject.OrdType = 0;
    reject.MsgID = 3;
    c.receive(reject);
    QVERIFY(!c.pendingCancelOrders().contains(900));
    pumpEvents();
    const auto rejects = r.of<OrderCancelRejectEvent>();
    QCOMPARE(rejects.size(), std::size_t(1));
    // The client sets this ExecType itself: the reject still carries the '6' of the cancel request
    // and arrives as '8'.
    QCOMPARE(rejects[0]->getMessage()->ExecType, '8');
    QCOMPARE(rejects[0]->getMessage()->Side, '1');
    QCOMPARE(rejects[0]->getMessage()->OrdType, '2');

    // Unknown instrument: refused without a send.
    Order unknown = makeNewOrder(c.nextClOrdID(), 9, 36, kNow);
    c.clearSent();
    QVERIFY(!c.sendOrderMessage(&unknown, true));
    QVERIFY(c.sent().empty());
}

// A NEW for an order that already has one is a duplicate even with a higher MsgID, here 5 after 1.
// The two events left are the first NEW and the done-for-day report.
void TestTradeClient::duplicateNewIsNotAnnounced() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::Order).add(&r);
    c.addSecurityDefinition(makeDefinition(35));
    const Order request = makeNewOrder(1, 9, 35, kNow);
    c.receive(makeReport(request, 900, 1, '0', '0'));
    c.receive(makeReport(request, 900, 5, '0', '0'));
    Order doneForDay = makeReport(request, 900, 6, '3', '3');
    c.receive(doneForDay);
    pumpEvents();
    QCOMPARE(r.count<ExecutionReportEvent>(), 2);
    QCOMPARE(c.lastMessageID(9), 6u);
    // The duplicate NEW is not filed; the done-for-day report is, as the order's end.
    const auto messages = c.orderBook(35)->messages(900);
    QCOMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages[0].MsgID, 1u);
    QCOMPARE(messages[1].ExecType, '3');
    QVERIFY(!c.orderBook(35)->hasWorkingOrders(9));
}

// Offsets are relative to kNow and the time-out is 10 s. An order stamped 3 s ago is due at -3 +
// 10 = 7 and again at 17; the next one, at 27, lies beyond the 25 s that the test runs.
void TestTradeClient::resendTimeline_data() {
    QTest::addColumn<qint64>("stampOffset");
    QTest::addColumn<QList<int>>("resentAt"); // seconds after kNow at which a resend goes out
    // Sixty seconds old: once now, then once per time-out, never once per tick to catch up.
    QTest::newRow("long pending") << qint64(-60) << QList<int>{0, 10, 20};
    QTest::newRow("just due") << qint64(-10) << QList<int>{0, 10, 20};
    QTest::newRow("fresh") << qint64(-3) << QList<int>{7, 17};
    // Ahead of the clock: taken as sent now, not resent at every tick.
    QTest::newRow("stamp ahead") << qint64(100) << QList<int>{10, 20};
}

void TestTradeClient::resendTimeline() {
    QFETCH(qint64, stampOffset);
    QFETCH(QList<int>, resentAt);
    TestClient c;
    const auto ini = quietSettings(m_folder.path());
    c.readSettings(ini.get());
    c.clock = kNow;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow + stampOffset);
    QVERIFY(c.sendOrderMessage(&request, true));
    QList<int> seen;
    // Each second gets one tick, and the sent bodies are cleared before it, so a body found
    // afterwards belongs to this tick and t is the second of the resend.
    for (int t = 0; t <= 25; ++t) {
        c.clearSent();
        c.clock = kNow + t;
        c.resendTick();
        const auto resent = c.sentOfType(ORDER_SINGLE);
        QVERIFY(resent.size() <= 1);
        if (!resent.empty()) {
            seen << t;
            QCOMPARE(decoded<Order>(resent[0]).ClOrdID, request.ClOrdID);
        }
    }
    QCOMPARE(seen, resentAt);
}

// Ticks while offline neither send the order nor touch it. Its stamp stays at kNow - 60, so it
// still counts as overdue and does not look as if it had just been sent.
void TestTradeClient::nothingResentOffline() {
    TestClient c;
    const auto ini = quietSettings(m_folder.path());
    c.readSettings(ini.get());
    c.clock = kNow;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow - 60);
    QVERIFY(c.sendOrderMessage(&request, true));
    c.onDisconnected();
    c.clearSent();
    for (int t = 0; t < 30; ++t) {
        c.clock = kNow + t;
        c.resendTick();
    }
    QVERIFY(c.sent().empty());
    Order stored;
    QVERIFY(c.pendingNewOrders().find(request.ClOrdID, stored));
    QCOMPARE(stored.TransactTime, kNow - 60);
}

void TestTradeClient::endedOrderStopsResend_data() {
    QTest::addColumn<QString>("pending"); // "amend", "cancel" or "new"
    QTest::addColumn<QString>("ending");
    QTest::newRow("amend, then filled") << "amend"
                                        << "filled";
    QTest::newRow("amend, then canceled") << "amend"
                                          << "canceled";
    QTest::newRow("amend, then expired") << "amend"
                                         << "expired";
    QTest::newRow("cancel, then filled") << "cancel"
                                         << "filled";
    QTest::newRow("cancel, then rejected") << "cancel"
                                           << "rejected";
    QTest::newRow("new, then rejected") << "new"
                                        << "rejected";
    QTest::newRow("new, then filled at once") << "new"
                                              << "filled";
}

// The report that ends an order has to take it off all three pending lists, whichever request was
// waiting. The requests are stamped 60 s back against a time-out of 10 s, so anything left behind
// would go out on the first tick.
void TestTradeClient::endedOrderStopsResend() {
    QFETCH(QString, pending);
    QFETCH(QString, ending);
    TestClient c;
    const auto ini = quietSettings(m_folder.path());
    c.readSettings(ini.get());
    c.clock = kNow;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow - 60);
    QVERIFY(c.sendOrderMessage(&request, true));
    Order working = makeReport(request, 900, 1, '0', '0');
    // For the rows named new the request stays unanswered, so the ending report is the first the
    // client hears of the order.
    if (pending != QLatin1String("new")) {
        c.receive(working);
        Order follow = working;
        follow.MsgType =
            pending == QLatin1String("amend") ? ORDER_CANCEL_REPLACE_REQUEST : ORDER_CANCEL_REQUEST;
        follow.ExecType = pending == QLatin1String("amend") ? 'E' : '6';
        follow.OrdStatus = follow.ExecType;
        follow.TransactTime = kNow - 60;
        QVERIFY(c.sendOrderMessage(&follow, true));
    }
    {
        const char status = ending == QLatin1String("filled")     ? '2'
                            : ending == QLatin1String("canceled") ? '4'
                            : ending == QLatin1String("expired")  ? 'C'
                                                                  : '8';
        const char exec = status == 'C' ? 'C' : status;
        Order end = makeReport(request, 900, 2, exec, status);
        if (status == '2') {
            end.LastShares = end.OrderQty;
            end.CumQty = end.OrderQty;
            end.LeavesQty = 0;
            end.LastPx = 100.0;
        }
        c.receive(end);
    }
    c.clearSent();
    for (int t = 0; t < 30; ++t) {
        c.clock = kNow + t;
        c.resendTick();
    }
    QVERIFY(c.sent().empty());
    QCOMPARE(c.pendingNewOrders().size() + c.pendingAmendOrders().size() + c.pendingCancelOrders().size(),
             std::size_t(0));
}

// A business reject names a request by its RequestID, a counter of its own: one whose RequestID happens to
// equal a pending order's ClOrdID (here a refused bar request) leaves the order pending and resent.
void TestTradeClient::businessRejectEndsNoOrder() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::BusinessReject).add(&r);
    const auto ini = quietSettings(m_folder.path());
    c.readSettings(ini.get());
    c.clock = kNow;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow);
    QVERIFY(c.sendOrderMessage(&request, true));
    // The fifth argument is the RequestID. Passing the ClOrdID here creates the coincidence of
    // numbers that the test is about.
    QVERIFY(c.requestBarData('0', 35, false, 0, request.ClOrdID, 0, 0, 10, true, false));
    BusinessReject reject;
    zeroRecord(reject);
    reject.MsgType = BUSINESS_REJECT;
    reject.Reason = 'S';
    reject.RequestID = request.ClOrdID;
    c.receive(reject);
    pumpEvents();
    QCOMPARE(r.count<BusinessRejectEvent>(), 1);
    QCOMPARE(r.of<BusinessRejectEvent>()[0]->getBusinessReject()->RequestID, request.ClOrdID);
    QVERIFY(c.pendingNewOrders().contains(request.ClOrdID));
    c.clearSent();
    // The order was stamped kNow, so 10 s later it is exactly due, and the resend shows that the
    // reject did not end it.
    c.clock = kNow + 10;
    c.resendTick();
    QCOMPARE(c.sentOfType(ORDER_SINGLE).size(), std::size_t(1));
}

// Two amends of one order before the first is answered: the newer one is kept, and it is the one resent,
// so an older price can never go out after the newer one.
void TestTradeClient::newestAmendIsKeptAndResent() {
    TestClient c;
    const auto ini = quietSettings(m_folder.path());
    c.readSettings(ini.get());
    c.clock = kNow;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(35));
    Order request = makeNewOrder(c.nextClOrdID(), 9, 35, kNow);
    QVERIFY(c.sendOrderMessage(&request, true));
    Order working = makeReport(request, 900, 1, '0', '0');
    c.receive(working);
    // Each amend has its own ClOrdID, but both belong to OrderID 900, which is the key of the
    // pending amends, so the second takes the place of the first instead of adding an entry.
    for (const double price : {101.0, 102.0}) {
        Order amend = working;
        amend.MsgType = ORDER_CANCEL_REPLACE_REQUEST;
        amend.ExecType = 'E';
        amend.OrdStatus = 'E';
        amend.ClOrdID = c.nextClOrdID();
        amend.Price = price;
        amend.TransactTime = kNow;
        QVERIFY(c.sendOrderMessage(&amend, true));
    }
    QCOMPARE(c.pendingAmendOrders().size(), std::size_t(1));
    Order stored;
    QVERIFY(c.pendingAmendOrders().find(900, stored));
    QCOMPARE(stored.Price, 102.0);
    c.clearSent();
    c.clock = kNow + 10;
    c.resendTick();
    const auto resent = c.sentOfType(ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(resent.size(), std::size_t(1));
    QCOMPARE(decoded<Order>(resent[0]).Price, 102.0);
    // Its replaced report ends the pending amend.
    Order replaced = makeReport(stored, 900, 2, '5', '5');
    c.receive(replaced);
    QCOMPARE(c.pendingAmendOrders().size(), std::size_t(0));
}

void TestTradeClient::logoffDoesNotDeadlockWithTimer() {
    // The LOGOFF arrives while the dispatch mutex is held and a resend tick is waiting for it: stopping the
    // timer must not wait for that tick before the mutex is free.
    TestClient c;
    logOn(c); // the default interval of 1 second: a tick comes during the stall below
    QVERIFY(c.resendTimerId() != -1);
    QVERIFY(c.isResendThreadRunning());
    // Runs inside sendData, on the thread that handles the challenge and in the middle of that
    // dispatch. The check of the first byte keeps other bodies from setting off a LOGOFF as well.
    c.onSend = [&c](const std::string& body) {
        if (body[0] != CHALLENGE_RESPONSE) {
            return;
        }
        // 1.6 s is longer than the tick interval of 1 s, so a tick falls due while the challenge
        // is still being handled.
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        Logoff logoff;
        zeroRecord(logoff);
        logoff.MsgType = LOGOFF;
        logoff.Reason = '4';
        c.receive(logoff);
    };
    auto done = std::async(std::launch::async, [&c] {
        Challenge challenge;
        zeroRecord(challenge);
        challenge.MsgType = CHALLENGE;
        setFieldText(challenge.ChallengeText, "ABCDEF");
        c.receive(challenge);
    });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // qFatal ends the process at once. An ordinary failed check would return from the test,
        // and the destructor of a future made by std::async waits for its task, which in a
        // deadlock never finishes.
        qFatal("the LOGOFF handler deadlocked with the resend timer");
    }
    c.onSend = nullptr;
    QCOMPARE(c.resendTimerId(), -1L);
    QVERIFY(!c.isResendThreadRunning());
    QVERIFY(!c.isLoggedOn());
}

// Four logons in all have to leave a single scheduled timer; with one more per logon, the pending
// orders would be checked several times per interval after a few reconnects.
void TestTradeClient::repeatedLogonKeepsOneSchedule() {
    TestClient c;
    logOn(c);
    QCOMPARE(c.scheduledTimerCount(), std::size_t(1));
    const long first = c.resendTimerId();
    for (int i = 0; i < 3; ++i) {
        c.onDisconnected();
        c.onConnected();
        c.receive(makeLogonReply(77, kTradeDate));
    }
    QCOMPARE(c.scheduledTimerCount(), std::size_t(1));
    QVERIFY(c.resendTimerId() != -1);
    Q_UNUSED(first);
}

// Four threads draw 20000 ids each while a fifth feeds in reports whose ClOrdIDs run from 10 to
// 19990. A set drops equal values, so its size of 80000 proves that no id was drawn twice.
void TestTradeClient::clOrdIdsAreUnique() {
    TestClient c;
    c.addSecurityDefinition(makeDefinition(35));
    constexpr int kPerThread = 20000;
    std::vector<std::vector<std::uint32_t>> drawn(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&c, &drawn, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread writes to its own inner vector, and the outer one keeps its size of
                // 4, so no lock is needed here.
                drawn[t].push_back(c.nextClOrdID());
            }
        });
    }
    // Reports raising the highest ClOrdID at the same time never make an id come out twice.
    std::thread raiser([&c] {
        for (std::uint32_t i = 1; i < 2000; ++i) {
            Order r = makeReport(makeNewOrder(i * 10, 9, 35, kNow), 100000 + i, i, '0', '0');
            c.receive(r);
        }
    });
    for (auto& thread : threads) {
        thread.join();
    }
    raiser.join();
    std::set<std::uint32_t> all;
    for (const auto& ids : drawn) {
        all.insert(ids.begin(), ids.end());
    }
    QCOMPARE(all.size(), std::size_t(4 * kPerThread));
}

// ---- market data -------------------------------------------------------------------------------------

void TestTradeClient::subscriptionCounting() {
    // Subscriptions are counted per instrument: the first one sends the request and the last
    // release sends the cancel. Two in and two out make two bodies on the wire. The release after
    // that must not take the count below 0, or the next subscription would not be seen as the
    // first and would send nothing.
    TestClient c;
    logOn(c);
    c.addSecurityDefinition(makeDefinition(5));
    c.clearSent();
    QVERIFY(c.subscribeMarketData(5, true));
    QVERIFY(c.subscribeMarketData(5, true));
    QCOMPARE(c.sentOfType(MARKET_DATA_REQUEST).size(), std::size_t(1));
    QVERIFY(c.subscribeMarketData(5, false));
    QVERIFY(c.sentOfType(MARKET_DATA_CANCEL).empty());
    QVERIFY(c.subscribeMarketData(5, false));
    QCOMPARE(c.sentOfType(MARKET_DATA_CANCEL).size(), std::size_t(1));
    QVERIFY(c.subscribeMarketData(5, false)); // never subscribed now: nothing sent
    QCOMPARE(c.sent().size(), std::size_t(2));
    QVERIFY(c.subscribeMarketData(5, true));
    QCOMPARE(c.sentOfType(MARKET_DATA_REQUEST).size(), std::size_t(2));

    // Legs first, then the combination; a leg another window holds is only counted.
    SecurityDefinition combo = makeDefinition(20, kSecurityTypeSpread);
    combo.LegNumber = 2;
    combo.Legs[0].SecurityID = 11;
    combo.Legs[1].SecurityID = 12;
    c.addSecurityDefinition(combo);
    // 12 is held on its own before the combination comes, so the subscription of 20 has to request
    // only 11 and 20 itself.
    QVERIFY(c.subscribeMarketData(12, true));
    c.clearSent();
    QVERIFY(c.subscribeMarketData(20, true));
    auto sent = c.sentOfType(MARKET_DATA_REQUEST);
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(decoded<MarketDataRequest>(sent[0]).InstrumentID, 11u);
    QCOMPARE(decoded<MarketDataRequest>(sent[1]).InstrumentID, 20u);

    // A recovery resubscribes what is held, in ascending id.
    c.clearSent();
    QVERIFY(c.resubscribeMarketData());
    std::vector<std::uint32_t> ids;
    for (const auto& body : c.sentOfType(MARKET_DATA_REQUEST)) {
        ids.push_back(decoded<MarketDataRequest>(body).InstrumentID);
    }
    // Each held instrument comes once, however many holders it has: 12 is held by its own
    // subscription and by the combination.
    QCOMPARE(ids, (std::vector<std::uint32_t>{5, 11, 12, 20}));
}

// The leg count comes from the received definition, so the client limits it to kMaxLegs; following
// the 100 given here would read past the Legs array. Expected are one request for each of the
// kMaxLegs different legs and one for the basket.
void TestTradeClient::legsAreClampedWhenSubscribing() {
    TestClient c;
    logOn(c);
    SecurityDefinition basket = makeDefinition(30, kSecurityTypeBasket);
    basket.LegNumber = 100; // more than the record holds
    for (int i = 0; i < kMaxLegs; ++i) {
        basket.Legs[i].SecurityID = 1000 + i;
    }
    c.addSecurityDefinition(basket);
    c.clearSent();
    QVERIFY(c.subscribeMarketData(30, true));
    QCOMPARE(c.sentOfType(MARKET_DATA_REQUEST).size(), std::size_t(kMaxLegs + 1));
}

// An update yields a tick only if it brings a trade, which the client sees by the day total. The
// volumes are 5 for the first update, 1002 - 1000 = 2 for the fourth, and 3 for the last, where
// the total falls from 1002 to 3. Five updates thus give five quote events but three ticks.
void TestTradeClient::tradeUpdatesYieldTicks() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::TickData).add(&r);
    c.receivers(ReceiverKind::MarketData).add(&r);
    c.addSecurityDefinition(makeDefinition(35));
    // Each update is delivered before the next comes, so each brings its quote event.
    c.receive(trade(35, 100, 50.0f, 5, 1000)); // first update: its LastVol
    pumpEvents();
    MarketDataUpdate book;
    zeroRecord(book);
    book.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    book.SecurityID = 35;
    book.Time = 101;
    // The depth prices have consecutive bits from kMdBitFirstDepthPrice on, so adding the entry
    // number gives the bit of the best bid.
    book.ChangeBits = 1u << (kMdBitFirstDepthPrice + kBestBidEntry);
    book.DepthPrices[kBestBidEntry] = 49.5f;
    c.receive(book); // the book alone moved: no trade
    pumpEvents();
    MarketDataUpdate same = trade(35, 102, 50.0f, 5, 1000);
    c.receive(same); // nothing changed: no trade
    pumpEvents();
    c.receive(trade(35, 103, 50.5f, 2, 1002)); // the difference of the day totals
    pumpEvents();
    c.receive(trade(35, 104, 50.0f, 3, 3)); // the day total fell: its own quantity
    pumpEvents();
    QCOMPARE(r.count<MarketDataUpdateEvent>(), 5);
    const auto ticks = r.of<TickDataUpdateEvent>();
    QCOMPARE(ticks.size(), std::size_t(3));
    std::vector<int> volumes;
    for (const auto* t : ticks) {
        QCOMPARE(int(t->getTickData()->Completed), 100);
        QCOMPARE(t->getTickData()->RequestID, 0u);
        volumes.push_back(t->getTickData()->Ticks[0].Volume);
    }
    QCOMPARE(volumes, (std::vector<int>{5, 2, 3}));
    QCOMPARE(ticks[1]->getTickData()->Ticks[0].Price, 50.5f);
    QCOMPARE(ticks[1]->getTickData()->UpdateTime, 103u);
}

// Besides the number of lists, the test fixes the numeric values of two kinds: a kind inserted
// before MarketData would shift both 6 and 23. Count is only the end mark and has no list, so
// asking for it throws.
void TestTradeClient::receiversAreIndexedByKind() {
    TestClient c;
    // One list per kind, each its own object, numbered as the kinds are.
    std::set<const EventReceiverList*> lists;
    for (int k = 0; k < static_cast<int>(ReceiverKind::Count); ++k) {
        lists.insert(&c.receivers(static_cast<ReceiverKind>(k)));
    }
    QCOMPARE(lists.size(), kReceiverKindCount);
    QCOMPARE(static_cast<int>(ReceiverKind::MarketData), 6);
    QCOMPARE(static_cast<int>(ReceiverKind::Chart), 23);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.receivers(ReceiverKind::Count));
    // A receiver on one list hears only that list's news.
    EventRecorder r;
    c.receivers(ReceiverKind::NetworkOK).add(&r);
    c.onConnected(); // posts to Connected only
    pumpEvents();
    QCOMPARE(r.count<ConnectedEvent>(), 0);
    c.receivers(ReceiverKind::Connected).add(&r);
    c.onConnected();
    pumpEvents();
    QCOMPARE(r.count<ConnectedEvent>(), 1);
}

// The readers hand out snapshots, so a caller can hold one while dispatch goes on. The test takes
// each one, feeds in something newer and compares: price 50 against 51, position 1 against 1 + 2 =
// 3.
void TestTradeClient::readersReturnCopies() {
    TestClient c;
    c.addSecurityDefinition(makeDefinition(35));
    QVERIFY(!c.marketData(35).has_value());
    c.receive(trade(35, 100, 50.0f, 5, 1000));
    const std::optional<MarketDataRecord> first = c.marketData(35);
    QVERIFY(first.has_value());
    // getPrice(5) gives the LastPx of the update, and getQuantity(3), used below, its TotalVol.
    QCOMPARE(first->getPrice(5), 50.0f);
    c.receive(trade(35, 101, 51.0f, 2, 1002));
    // The copy keeps what it was taken with; a new copy has the newest quote.
    QCOMPARE(first->getPrice(5), 50.0f);
    QCOMPARE(c.marketData(35)->getPrice(5), 51.0f);
    QCOMPARE(c.marketData(35)->getQuantity(3), 1002);

    c.cacheAccounts({accountWithId(5), accountWithId(6)});
    QCOMPARE(c.accounts().size(), std::size_t(2));
    QVERIFY(c.account(5).has_value());
    QVERIFY(!c.account(7).has_value());
    QCOMPARE(c.securities().size(), std::size_t(1));
    QCOMPARE(c.securities().at(35).SecurityID, 35u);

    Order fill = makeReport(makeNewOrder(1, 5, 35, kNow), 700, 1, '2', '2');
    fill.LastShares = 1;
    fill.LastPx = 10.0;
    fill.CumQty = 1;
    c.receive(fill);
    const std::optional<OrderBook> book = c.orderBook(35);
    QVERIFY(book.has_value());
    QCOMPARE(book->messages(700).size(), std::size_t(1));
    QCOMPARE(c.orderBookIds(), (std::set<std::uint32_t>{35}));
    const auto position = c.logicalPosition(5, 0, 35);
    QVERIFY(position != nullptr);
    QCOMPARE(position->getPosition(), 1);
    Order second = makeReport(makeNewOrder(2, 5, 35, kNow), 701, 2, '2', '2');
    second.LastShares = 2;
    second.LastPx = 10.0;
    second.CumQty = 2;
    c.receive(second);
    // The copies stay as they were; the client's own book and position moved on.
    QCOMPARE(book->allOrders().size(), std::size_t(1));
    QCOMPARE(position->getPosition(), 1);
    QCOMPARE(c.logicalPosition(5, 0, 35)->getPosition(), 3);
    // Both fills fall on the same account and instrument, so the two orders share one position.
    QCOMPARE(c.logicalPositions().size(), std::size_t(1));
    QVERIFY(c.logicalPosition(5, 0, 36) == nullptr);
}

// Updates that arrive while a window's quote event waits bring no further event, and the window reads the
// newest quote; ticks, the live bar and the positions still see every trade.
void TestTradeClient::quotesAreCoalescedTradesAreNot() {
    TestClient c;
    EventRecorder quotes;
    EventRecorder ticks;
    c.receivers(ReceiverKind::MarketData).add(&quotes);
    c.receivers(ReceiverKind::TickData).add(&ticks);
    c.addSecurityDefinition(makeDefinition(35));
    c.addSecurityDefinition(makeDefinition(36));
    // Starting a live bar only sets it up: until the first trade there is no bar to read, as the
    // check two lines on shows.
    QVERIFY(c.startLiveBar(35, '0'));
    QVERIFY(!c.startLiveBar(35, '9')); // no period
    QVERIFY(!c.liveBar(35, '0').has_value());
    Order fill = makeReport(makeNewOrder(1, 9, 35, kNow), 700, 1, '2', '2');
    fill.LastShares = 1;
    fill.LastPx = 50.0;
    fill.CumQty = 1;
    c.receive(fill);
    const std::uint32_t minute = 1'800'000'040; // 40 s into a minute
    std::int32_t total = 1000;
    // The trades fall in seconds 40 to 49 of one minute with quantities 1 to 10, so they belong to
    // one bar and total ends at 1000 + 55 = 1055. The prices rise from 50.0 to 54.5, which makes
    // the first trade both open and low and the last both close and high.
    for (int i = 0; i < 10; ++i) {
        total += 1 + i;
        c.receive(trade(35, minute + static_cast<std::uint32_t>(i), 50.0f + 0.5f * static_cast<float>(i),
                        1 + i, total));
    }
    c.receive(trade(36, minute, 70.0f, 1, 1));
    pumpEvents();
    QCOMPARE(quotes.count<MarketDataUpdateEvent>(), 2); // one per instrument
    QCOMPARE(c.marketData(35)->getPrice(5), 54.5f);
    QCOMPARE(c.marketData(35)->getQuantity(3), total);
    // Ten trades for 35 and one for 36: unlike the quote events, ticks are not merged.
    QCOMPARE(ticks.count<TickDataUpdateEvent>(), 11);
    const std::optional<BarRecord> bar = c.liveBar(35, '0');
    QVERIFY(bar.has_value());
    QCOMPARE(bar->Time, minute - 40 + 0u);
    QCOMPARE(bar->Open, 50.0f);
    QCOMPARE(bar->Close, 54.5f);
    QCOMPARE(bar->High, 54.5f);
    QCOMPARE(bar->Low, 50.0f);
    QCOMPARE(bar->Volume, 55); // 1 + 2 + ... + 10: every trade
    QCOMPARE(c.liveBars(35, '0').size(), std::size_t(1));
    QCOMPARE(c.logicalPosition(9, 0, 35)->getLastPx(), 54.5);
    // The news that came while the first event waited brings one more, with nothing new to read.
    pumpEvents();
    // Only 35 had further news behind its waiting event, so one event is added, 2 + 1 = 3; 36 had
    // a single update and gets none. The next pump shows that an event with no news behind it
    // brings no other.
    QCOMPARE(quotes.count<MarketDataUpdateEvent>(), 3);
    pumpEvents();
    QCOMPARE(quotes.count<MarketDataUpdateEvent>(), 3);
    // A trade in the next minute opens a new live bar; the last stop drops them.
    c.receive(trade(35, minute + 30, 55.0f, 4, total + 4));
    // The trade came at second 40 + 30 = 70, which is 10 s into the next minute. The day total
    // rose by 4, and that is the volume of the new bar.
    QCOMPARE(c.liveBars(35, '0').size(), std::size_t(2));
    QCOMPARE(c.liveBar(35, '0')->Volume, 4);
    QVERIFY(c.startLiveBar(35, '0'));
    // Live bars are counted like subscriptions: they have been started twice by now, so they
    // survive this stop and go with the second one.
    c.stopLiveBar(35, '0');
    QVERIFY(c.liveBar(35, '0').has_value());
    c.stopLiveBar(35, '0');
    QVERIFY(!c.liveBar(35, '0').has_value());
    QVERIFY(c.liveBars(35, '0').empty());
}

// A position window that is behind gets one event per position and turn, and then one more whose snapshot
// holds the newest price; two positions keep their own events.
void TestTradeClient::positionEventsAreCoalesced() {
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::LogicalPosition).add(&r);
    c.addSecurityDefinition(makeDefinition(35));
    c.addSecurityDefinition(makeDefinition(36));
    c.dispatchAll(); // no accounts: initialised at once, so positions are posted
    QVERIFY(c.isInitialised());
    for (const std::uint32_t instrument : {35u, 36u}) {
        // The fill gives account 9 a position of 1 in the instrument; without a position a new
        // price would have nothing to revalue and no event would follow.
        Order fill =
            makeReport(makeNewOrder(instrument, 9, instrument, kNow), 700 + instrument, instrument, '2', '2');
        fill.LastShares = 1;
        fill.LastPx = 10.0;
        fill.CumQty = 1;
        c.receive(fill);
    }
    pumpEvents();
    r.clear();
    for (int i = 1; i <= 5; ++i) {
        c.receive(trade(35, 100 + static_cast<std::uint32_t>(i), 10.0f + static_cast<float>(i), 1, i));
    }
    c.receive(trade(36, 100, 20.0f, 1, 1));
    pumpEvents();
    // The five prices for 35, 11 to 15, came while its first event was waiting, so this turn
    // brings one event for it and one for 36. The successor in the next turn then carries 15, and
    // 36, which changed only once, has none.
    QCOMPARE(r.count<LogicalPositionReportEvent>(), 2);
    r.clear();
    pumpEvents(); // the successor of 35's event
    const auto successors = r.of<LogicalPositionReportEvent>();
    QCOMPARE(successors.size(), std::size_t(1));
    QCOMPARE(successors[0]->getInstrumentID(), 35u);
    QCOMPARE(successors[0]->getPosition()->getLastPx(), 15.0);
    r.clear();
    pumpEvents();
    QCOMPARE(r.count<LogicalPositionReportEvent>(), 0);
}

// The ids are chosen so that the text of 112 ends in 12: a lookup that matched only part of a key
// would revalue both positions, and the last check would catch it.
void TestTradeClient::lastPriceRevaluesOnlyItsInstrument() {
    TestClient c;
    c.addSecurityDefinition(makeDefinition(12));
    c.addSecurityDefinition(makeDefinition(112));
    for (const std::uint32_t instrument : {12u, 112u}) {
        Order fill =
            makeReport(makeNewOrder(instrument, 9, instrument, kNow), 700 + instrument, instrument, '2', '2');
        fill.LastShares = 1;
        fill.LastPx = 10.0;
        fill.CumQty = 1;
        c.receive(fill);
    }
    c.receive(trade(12, 100, 11.0f, 1, 1));
    QCOMPARE(c.logicalPosition(9, 0, 12)->getLastPx(), 11.0);
    QVERIFY(c.logicalPosition(9, 0, 112)->getLastPx() != 11.0);
}

// The rows differ in the type character alone, so it is the type that decides whether an event is
// posted: '0', '6' and '7' pass, '8' is dropped.
void TestTradeClient::barDataTypes_data() {
    QTest::addColumn<char>("type");
    QTest::addColumn<bool>("posted");
    QTest::newRow("0") << '0' << true;
    QTest::newRow("6") << '6' << true;
    QTest::newRow("7") << '7' << true;
    QTest::newRow("8") << '8' << false;
}

void TestTradeClient::barDataTypes() {
    QFETCH(char, type);
    QFETCH(bool, posted);
    TestClient c;
    EventRecorder r;
    c.receivers(ReceiverKind::BarData).add(&r);
    c.addSecurityDefinition(makeDefinition(35));
    auto data = std::make_unique<BarData>();
    zeroRecord(*data);
    data->MsgType = BAR_DATA_UPDATE;
    data->BarDataType = type;
    data->Instrument = 35;
    data->Completed = 1;
    c.receive(*data);
    pumpEvents();
    QCOMPARE(r.count<BarDataUpdateEvent>(), posted ? 1 : 0);

    // Requests store their entry before sending; the sort orders.
    QVERIFY(c.requestBarData('1', 35, true, 0, 44, 10, 20, 120, true, false));
    // The entry is kept under the RequestID given to the call, 44 for the bars and 45 for the
    // ticks below, each in a store of its own.
    const std::optional<BarRequestEntry> entry = c.barDataRequest(44);
    QVERIFY(entry.has_value());
    QCOMPARE(int(entry->update), 1);
    QCOMPARE(int(decoded<BarDataRequest>(c.sentOfType(BAR_DATA_REQUEST).at(0)).SortOrder), 0);
    QVERIFY(c.requestTickData(35, true, 240, 0, 45, 10, 20));
    QCOMPARE(int(decoded<TickDataRequest>(c.sentOfType(TICK_DATA_REQUEST).at(0)).SortOrder), 1);
    QVERIFY(c.tickDataRequest(45).has_value());
}

// ---- small mends -------------------------------------------------------------------------------------

void TestTradeClient::tagListIsACopy() {
    TestClient c;
    c.setTagList({"alpha"});
    std::set<std::string> copy = c.getTagList();
    copy.insert("beta");
    QCOMPARE(c.getTagList().size(), std::size_t(1));
    // Tags from execution reports join the list.
    c.addSecurityDefinition(makeDefinition(35));
    Order report = makeReport(makeNewOrder(1, 9, 35, kNow), 900, 1, '0', '0');
    report.ReserveBits = 1;
    setFieldText(report.Reserve1, "gamma");
    c.receive(report);
    QCOMPARE(c.getTagList(), (std::set<std::string>{"alpha", "gamma"}));
}

void TestTradeClient::portAboveRangeIsRefused() {
    TestClient c;
    // 65536 + 80 would reach port 80 if it were cut to 16 bits.
    QVERIFY(!c.connect("127.0.0.1", 65536 + 80));
    QVERIFY(!c.isConnected());
}

void TestTradeClient::passwordNeverLogged() {
    const QString path = diagnosticLogPath();
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // The masked line proves that logons reach this log at all; only then does the absence of the
    // passwords below mean anything. The second one searched for is the new password used by
    // passwordChangeReply.
    QVERIFY(log.contains("Logon Request - user: trader01, password: *****"));
    QVERIFY(!log.contains(QByteArray::fromStdString(kPassword)));
    QVERIFY(!log.contains("NewPw#1"));
}

// Creates a QCoreApplication without any GUI, which pumpEvents needs for its delivery, and runs
// the slots. The moc include below has to stay because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestTradeClient)
#include "tst_tradeclient.moc"
