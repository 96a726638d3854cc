// The simulator's trading side, driven over 127.0.0.1 by a plain socket client: the answers of the start-up
// chain, an order's life with the exact fields of every report, rejects and cancel rejects, a resent new
// order, message synchronisation, the bits of market-data updates, and bar and tick requests in parts.

#include "SimTestClient.h"
#include "SimTestConfig.h"
#include "SimTestOrders.h"

#include "sim/Simulator.h"

#include <QDateTime>
#include <QtTest>

#include <bit>
#include <memory>

using namespace quorvex::sim;

// Runs a Simulator in the test process and plays its clients over real sockets, checking the
// answers field by field and often by body length. Each test gets a freshly started simulator,
// logs its clients on, sends requests and reads the replies in the order they must arrive; a
// closing quietFor proves that nothing extra was sent. Tests reach past the socket into the
// simulator itself to move prices, switch synthetic fills, end orders or read what was received.
// Expected ids, prices and balances come from testConfig, so a change there has to be matched
// here.
class TestSimTrading : public QObject {
    Q_OBJECT

private:
    // The simulator under test. Its lifetime is one test function or one data row: init fills it
    // and cleanup empties it, so orders and MsgID counts do not carry over from one test to the
    // next.
    std::unique_ptr<Simulator> m_sim;

    // Returns the result rather than checking it here, because QVERIFY leaves just the function it
    // stands in; the caller wraps this in its own QVERIFY so that a failed logon ends the test.
    // The logon reply is dropped, and session may stay null when the caller has no use for the
    // number.
    bool logon(SimTestClient& client, const std::string& user, const std::string& password,
               int* session = nullptr) {
        LogonResponse reply;
        return logonTo(*m_sim, client, user, password, &reply, session);
    }

    // The assignment destroys a simulator that is already running before start is called on the
    // new one. The QVERIFY here records a failed start but returns from this helper alone, so a
    // test that calls restart itself runs on after the failure.
    void restart(const SimConfig& config) {
        m_sim = std::make_unique<Simulator>(config);
        QVERIFY(m_sim->start());
    }

private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, and cleanup after it, also
    // when the test has failed.
    void init() { restart(testConfig()); }
    void cleanup() { m_sim.reset(); }

    // Walks through the requests a client makes after logon, one at a time. The quiet periods
    // between them matter: a surplus part or a duplicate reply would otherwise be read as the
    // answer to the next request.
    void startupChainAnswers() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));

        c.send(request<AccountListRequest>(ACCOUNT_LIST_REQUEST));
        AccountList accounts;
        QVERIFY(c.expect(ACCOUNT_LIST, &accounts));
        QCOMPARE(accounts.CompleteFlag, char(1));
        QCOMPARE(accounts.ItemNumber, uint16_t(2));
        QCOMPARE(accounts.Accounts[0].AccountID, 12u); // in the user's order
        QCOMPARE(accounts.Accounts[1].AccountID, 11u);
        QCOMPARE(text(fieldText(accounts.Accounts[0].AccountCode)), std::string("ALICE-B"));
        QCOMPARE(accounts.Accounts[0].CurrencyID, uint16_t(2));
        QCOMPARE(accounts.Accounts[0].SODNLV, 250000.0);
        QCOMPARE(accounts.Accounts[0].WarningLevel, 0.7f);
        QCOMPARE(accounts.Accounts[0].ForceFlatLevel, 0.4f);
        QVERIFY(c.quietFor(150));

        c.send(request<CurrencyRequest>(CURRENCY_REQUEST));
        auto currencies = std::make_unique<CurrencyUpdate>();
        QVERIFY(c.expect(CURRENCY_UPDATE, currencies.get()));
        QCOMPARE(currencies->Completed, char(1));
        QCOMPARE(currencies->TradeDate, kTestTradeDate);
        QCOMPARE(currencies->ItemNumber, uint16_t(2));
        QCOMPARE(text(fieldText(currencies->Currencies[1].Code)), std::string("USD"));
        QCOMPARE(currencies->Currencies[1].ID, 2u);
        QCOMPARE(currencies->Currencies[1].Rate, 7.1);
        QVERIFY(c.quietFor(150));

        // Positions of each account; two positions make an 88-byte report.
        auto positions = std::make_unique<PositionReport>();
        // One request object serves three accounts by changing AccountID: 11 with two positions,
        // 12 with one, and 21, which belongs to another user.
        auto position = request<PositionRequest>(POSITION_REQUEST);
        position.AccountID = 11;
        c.send(position);
        QVERIFY(c.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(c.lastBody.size(), size_t(88));
        QCOMPARE(positions->Completed, char(1));
        QCOMPARE(positions->TradeDate, kTestTradeDate);
        QCOMPARE(positions->ItemNumber, uint16_t(2));
        QCOMPARE(positions->Positions[0].Security, 1u);
        QCOMPARE(positions->Positions[0].AccountID, 11u);
        QCOMPARE(positions->Positions[0].NetPos, 3);
        QCOMPARE(positions->Positions[0].AvgPrice, 98.0);
        QCOMPARE(positions->Positions[0].Margin, 300.0);
        QCOMPARE(positions->Positions[1].NetPos, -2);
        position.AccountID = 12;
        c.send(position);
        QVERIFY(c.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(positions->ItemNumber, uint16_t(1));
        QCOMPARE(positions->Positions[0].Security, 4u);
        // Another user's account: an empty, completed report, so the chain goes on.
        position.AccountID = 21;
        c.send(position);
        QVERIFY(c.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(positions->ItemNumber, uint16_t(0));
        QCOMPARE(positions->Completed, char(1));
        QVERIFY(c.quietFor(150));

        c.send(request<SecurityDefinitionRequest>(SECURITY_LIST_REQUEST));
        auto list = std::make_unique<SecurityList>();
        QVERIFY(c.expect(SECURITY_LIST, list.get()));
        // A 16-byte head, 8 bytes for each id and version pair, and one closing byte: 16 + 4 * 8 +
        // 1 = 49. The body is cut to the pairs in use, which is why the last byte has to be looked
        // up at the end of the body and not at a fixed offset.
        QCOMPARE(c.lastBody.size(), size_t(16 + 4 * 8 + 1));
        QCOMPARE(c.lastBody.back(), char(1)); // Completed after the pairs
        QCOMPARE(list->Completed, char(1));
        QCOMPARE(list->TradeDate, kTestTradeDate);
        QCOMPARE(list->ItemNumber, uint16_t(4));
        QCOMPARE(list->Securities[0].SecurityID, 1u);
        QCOMPARE(list->Securities[0].VersionNumber, 3u);
        QCOMPARE(list->Securities[1].VersionNumber, 1u);
        QVERIFY(c.quietFor(150));

        auto definitions = std::make_unique<SecurityDefinitionRequest>(
            request<SecurityDefinitionRequest>(SECURITY_DEFINITION_REQUEST));
        definitions->Count = 4;
        for (uint32_t i = 0; i < 4; ++i) {
            // Asks for 4, 3, 2, 1, the reverse of the list order, so a server that walked its own
            // table instead of the request would fail on the first definition.
            definitions->SecurityIDs[i] = 4 - i; // answered in the order asked
        }
        c.send(*definitions);
        SecurityDefinition d;
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 4u);
        QCOMPARE(d.ExchangeID, std::int8_t(1));
        QCOMPARE(d.SecurityType, 'F');
        QCOMPARE(d.DecimalPlace, std::int8_t(3));
        QCOMPARE(d.TickSize, 0.005f);
        QCOMPARE(d.TickValue, 50.0f);
        QCOMPARE(d.VersionNumber, 3u);
        QCOMPARE(d.GroupID, 5u);
        QCOMPARE(d.ExpireDate, 20241015u);
        QCOMPARE(d.OrdTypeMask, 0x1C7u);
        QCOMPARE(text(fieldText(d.Symbol)), std::string("TF"));
        QCOMPARE(text(fieldText(d.Currency)), std::string("CNY"));
        QCOMPARE(text(fieldText(d.InstrumentCode)), std::string("TF2412"));
        QCOMPARE(text(fieldText(d.ExchSecurityID)), std::string("TF2412"));
        QCOMPARE(text(fieldText(d.SecurityExchange)), std::string("CFFEX"));
        QCOMPARE(d.LegNumber, std::int8_t(0));
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 3u);
        QCOMPARE(d.SecurityType, 'R');
        // The instrument with legs: it refers to instruments 1 and 2 by id, with ratios 1 and -1.
        // LegRatio is signed, so the opposite leg must come back as -1 and not as 255.
        QCOMPARE(d.LegNumber, std::int8_t(2));
        QCOMPARE(d.Legs[0].SecurityID, 1u);
        QCOMPARE(d.Legs[0].LegRatio, std::int8_t(1));
        QCOMPARE(d.Legs[1].SecurityID, 2u);
        QCOMPARE(d.Legs[1].PriceFactor, 1.0);
        QCOMPARE(d.Legs[1].LegRatio, std::int8_t(-1));
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 2u);
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 1u);
        QVERIFY(c.quietFor(150));
        // An id the server does not know is rejected rather than left unanswered.
        definitions->Count = 1;
        definitions->SecurityIDs[0] = 99;
        c.send(*definitions);
        BusinessReject reject;
        QVERIFY(c.expect(BUSINESS_REJECT, &reject));
        // The same reason '6' answers an unknown instrument in market-data, bar and order requests
        // further down.
        QCOMPARE(reject.Reason, '6');

        // Message synchronisation of an account without messages: only the completion.
        auto sync = request<MessageSyncRequest>(MESSAGE_SYNC_REQUEST);
        sync.SyncType = '0';
        sync.RequestID = 5;
        // MsgID is not set here, so the request asks for the account's messages from the start.
        // The completion carries the account in ReferenceID and the caller's RequestID, which is
        // how a client with several syncs under way tells them apart.
        sync.AccountID = 11;
        c.send(sync);
        RequestCompletion done;
        QVERIFY(c.expect(REQUEST_COMPLETION, &done));
        QCOMPARE(done.ReqMsgType, MESSAGE_SYNC_REQUEST);
        QCOMPARE(done.RequestID, 5u);
        QCOMPARE(done.ReferenceID, 11u);
        QVERIFY(c.quietFor(200));
    }

    // Makes each list longer than one message can hold and checks where it is split: 32 accounts,
    // 512 securities, 120 positions and 120 currencies to a part. Completed stays 0 until the last
    // part, so a client must go on collecting until it sees 1.
    void listsComeInParts() {
        SimConfig config = testConfig();
        std::vector<uint32_t> many;
        for (uint32_t i = 0; i < 40; ++i) {
            config.accounts.push_back(
                {1000 + i, std::string("ACCOUNT-WITH-A-LONG-NAME-").append(std::to_string(i)), 1, 1.0, 0, 0});
            many.push_back(1000 + i);
        }
        // Replaces the user's accounts instead of adding to them. That leaves exactly 40, so the
        // parts are 32 and 8; with the two standard accounts kept, the second part would hold 10.
        config.users[0].accounts = many;
        for (uint32_t i = 0; i < 596; ++i) {
            // Copies the first instrument and changes just id and code, which gives valid
            // instruments 100 to 695. With the four standard ones the list has 600 entries, split
            // into 512 and 88.
            InstrumentSpec s = config.instruments[0];
            s.id = 100 + i;
            s.code = std::string("X").append(std::to_string(i));
            config.instruments.push_back(s);
        }
        for (uint32_t i = 0; i < 130; ++i) {
            // The positions sit in account 1000, which the user was given above, and name
            // instruments that exist. The 130 of them split into 120 and 10, while the 130 new
            // currencies join the two standard ones and split into 120 and 12.
            config.positions.push_back({1000, 100 + i, 0, 0, 1, 100.0, 10.0});
            config.currencies.push_back({std::string("C").append(std::to_string(i)), 10 + i, 1.0});
        }
        // init has already started a simulator with the standard configuration, and the
        // configuration is handed over at construction. The swap must therefore come before the
        // client connects.
        restart(config);
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));

        c.send(request<AccountListRequest>(ACCOUNT_LIST_REQUEST));
        AccountList accounts;
        QVERIFY(c.expect(ACCOUNT_LIST, &accounts));
        QCOMPARE(accounts.ItemNumber, uint16_t(32));
        QCOMPARE(accounts.CompleteFlag, char(0));
        // Checked on the full part of 32, the larger of the two: a part that is longer than the
        // client's inbound limit would be of no use to it.
        QVERIFY(c.lastBody.size() <= kMaxInboundBodyLength);
        QVERIFY(c.expect(ACCOUNT_LIST, &accounts));
        QCOMPARE(accounts.ItemNumber, uint16_t(8));
        QCOMPARE(accounts.CompleteFlag, char(1));
        // Entry 7 of the second part is account number 32 + 7 = 39 counted from 0, so its id is
        // 1000 + 39. This shows that no account was skipped or repeated at the split.
        QCOMPARE(accounts.Accounts[7].AccountID, 1039u);

        c.send(request<SecurityDefinitionRequest>(SECURITY_LIST_REQUEST));
        auto list = std::make_unique<SecurityList>();
        QVERIFY(c.expect(SECURITY_LIST, list.get()));
        QCOMPARE(list->ItemNumber, uint16_t(512));
        QCOMPARE(list->Completed, char(0));
        // A full part: 16 + 512 * 8 + 1 = 4113 bytes.
        QCOMPARE(c.lastBody.size(), size_t(4113));
        QVERIFY(c.expect(SECURITY_LIST, list.get()));
        QCOMPARE(list->ItemNumber, uint16_t(88));
        QCOMPARE(list->Completed, char(1));

        auto position = request<PositionRequest>(POSITION_REQUEST);
        position.AccountID = 1000;
        c.send(position);
        auto positions = std::make_unique<PositionReport>();
        QVERIFY(c.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(positions->ItemNumber, uint16_t(120));
        QCOMPARE(positions->Completed, char(0));
        QVERIFY(c.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(positions->ItemNumber, uint16_t(10));
        QCOMPARE(positions->Completed, char(1));

        c.send(request<CurrencyRequest>(CURRENCY_REQUEST));
        auto currencies = std::make_unique<CurrencyUpdate>();
        QVERIFY(c.expect(CURRENCY_UPDATE, currencies.get()));
        QCOMPARE(currencies->ItemNumber, uint16_t(120));
        QCOMPARE(currencies->Completed, char(0));
        QVERIFY(c.expect(CURRENCY_UPDATE, currencies.get()));
        QCOMPARE(currencies->ItemNumber, uint16_t(12));
        QCOMPARE(currencies->Completed, char(1));

        // The client asks for definitions in batches of 256: each id gets its definition.
        auto definitions = std::make_unique<SecurityDefinitionRequest>(
            request<SecurityDefinitionRequest>(SECURITY_DEFINITION_REQUEST));
        definitions->Count = 256;
        for (uint32_t i = 0; i < 256; ++i) {
            definitions->SecurityIDs[i] = 100 + i;
        }
        c.send(*definitions);
        // Definitions are not packed together: one request for 256 ids brings 256 separate
        // messages, in the order of the ids.
        for (uint32_t i = 0; i < 256; ++i) {
            SecurityDefinition d;
            QVERIFY(c.expect(SECURITY_DEFINITION, &d));
            QCOMPARE(d.SecurityID, 100 + i);
        }
        QVERIFY(c.quietFor(200));
    }

    // Sends bodies that end before the fields they announce. The server must work from the bytes
    // it received, answer what it can and keep the connection open.
    void shortRequestsAreAnsweredForWhatTheyHold() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        // A definition request whose Count promises ten ids but whose body holds two.
        auto definitions = std::make_unique<SecurityDefinitionRequest>(
            request<SecurityDefinitionRequest>(SECURITY_DEFINITION_REQUEST));
        definitions->Count = 2;
        definitions->SecurityIDs[0] = 2;
        definitions->SecurityIDs[1] = 1;
        // Encoded with the true count first, because the encoder sizes the body by Count: 20 bytes
        // and two 4-byte ids make 28. Byte 18 is the low byte of Count, so writing 10 there leaves
        // a body that claims ten ids and still carries two.
        std::string body = encodeMessage(*definitions);
        QCOMPARE(body.size(), size_t(28));
        body[18] = 10;
        c.sendBody(body);
        SecurityDefinition d;
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 2u);
        QVERIFY(c.expect(SECURITY_DEFINITION, &d));
        QCOMPARE(d.SecurityID, 1u);
        QVERIFY(c.quietFor(200));
        // A new order of one byte: rejected, and the session goes on.
        c.sendBody(std::string(1, ORDER_SINGLE));
        Order r;
        QVERIFY(c.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.ExecType, '8');
        c.send(request<AccountListRequest>(ACCOUNT_LIST_REQUEST));
        AccountList accounts;
        QVERIFY(c.expect(ACCOUNT_LIST, &accounts));
    }

    // Follows one buy order through all its states and checks the quantities at each step: 10
    // ordered, 4 filled and 6 left, amended to 12 with 8 left, then cancelled with 0 left. MsgID
    // counts the messages of an account, rejects included, so Alice's account 11 runs from 1
    // upwards while Bob's account 21 has a count of its own.
    void orderLife() {
        SimTestClient alice, bob;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        // Taken before the order is sent, so the report's time can be bounded on both sides. The
        // clock counts whole seconds, which is why both comparisons allow equality.
        const uint64_t before = nowSeconds();

        // New: a buy of 10 at 100 rests.
        alice.send(newOrder(1, 11, 1, '1', '2', 100.0, 10));
        Order ack;
        QVERIFY(alice.expect(EXECUTION_REPORT, &ack));
        QCOMPARE(ack.MsgID, 1u);
        QCOMPARE(ack.ExecType, '0');
        QCOMPARE(ack.OrdStatus, '0');
        QCOMPARE(ack.Side, '1');
        QCOMPARE(ack.OrdType, '2');
        QCOMPARE(ack.TimeInForce, '0');
        QCOMPARE(ack.AccountID, 11u);
        QVERIFY(ack.OrderID != 0);
        QCOMPARE(ack.ClOrdID, 1u);
        QCOMPARE(ack.OrigClOrdID, 0u);
        QCOMPARE(ack.InstrumentID, 1u);
        QCOMPARE(ack.StrategyID, 0u);
        QCOMPARE(ack.Price, 100.0);
        QCOMPARE(ack.OrderQty, 10);
        QCOMPARE(ack.LeavesQty, 10);
        QCOMPARE(ack.CumQty, 0);
        QCOMPARE(ack.LastShares, 0);
        QCOMPARE(ack.LastPx, 0.0);
        QCOMPARE(ack.OrdRejReason, char(0));
        QCOMPARE(ack.UserID, 7u);
        QCOMPARE(ack.ReserveBits, uint8_t(1));
        QCOMPARE(text(fieldText(ack.Reserve1)), std::string("TAG1"));
        QVERIFY(!fieldText(ack.ExecID).empty());
        QVERIFY(ack.TransactTime >= before && ack.TransactTime <= nowSeconds());
        QCOMPARE(ack.Fees, 0.0);
        // Here 100 * 10 * 10 * 0.1 = 1000. The margin is reported for the working order before
        // anything has filled.
        QCOMPARE(ack.Margin, 100.0 * 10 * 10 * 0.1); // price, lots, multiplier, margin rate
        QVERIFY(alice.quietFor(150));
        // One millisecond is enough, because the 150 spent waiting on Alice have already given a
        // stray report time to reach Bob.
        QVERIFY(bob.quietFor(1));

        // Bob sells 4 at 99: it crosses and fills at the resting price, 100. His ClOrdID 1 is his own.
        bob.send(newOrder(1, 21, 1, '2', '2', 99.0, 4, 8));
        Order bobAck, bobFill;
        // An order that trades at once still gets two reports, first the acknowledgement and then
        // the fill. Reading them in the other order would fail on ExecType.
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobAck));
        QCOMPARE(bobAck.MsgID, 1u);
        QCOMPARE(bobAck.ExecType, '0');
        QVERIFY(bobAck.OrderID != ack.OrderID);
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobFill));
        QCOMPARE(bobFill.MsgID, 2u);
        QCOMPARE(bobFill.ExecType, '2');
        QCOMPARE(bobFill.OrdStatus, '2');
        QCOMPARE(bobFill.LastPx, 100.0);
        QCOMPARE(bobFill.LastShares, 4);
        QCOMPARE(bobFill.CumQty, 4);
        QCOMPARE(bobFill.LeavesQty, 0);
        QCOMPARE(bobFill.AvgPx, 100.0);
        QCOMPARE(bobFill.Price, 99.0);
        QCOMPARE(bobFill.UserID, 8u);
        Order partial;
        QVERIFY(alice.expect(EXECUTION_REPORT, &partial));
        QCOMPARE(partial.MsgID, 2u);
        QCOMPARE(partial.ExecType, '1');
        QCOMPARE(partial.OrdStatus, '1');
        QCOMPARE(partial.OrderID, ack.OrderID);
        QCOMPARE(partial.ClOrdID, 1u);
        QCOMPARE(partial.LastPx, 100.0);
        QCOMPARE(partial.LastShares, 4);
        QCOMPARE(partial.CumQty, 4);
        QCOMPARE(partial.LeavesQty, 6);
        QCOMPARE(partial.OrderQty, 10);
        QCOMPARE(partial.AvgPx, 100.0);
        // Fees follow the filled lots and not the ordered ones: 4 lots at 2.0 make 8, where the
        // acknowledgement of the same order showed 0.
        QCOMPARE(partial.Fees, 4 * 2.0);
        QVERIFY(text(fieldText(partial.ExecID)) != text(fieldText(ack.ExecID)));
        QVERIFY(alice.quietFor(150));

        // Amend to 12 at 101: the report keeps the filled part and names the previous ClOrdID.
        alice.send(amendOf(partial, 101.0, 12));
        Order replaced;
        QVERIFY(alice.expect(EXECUTION_REPORT, &replaced));
        QCOMPARE(replaced.MsgID, 3u);
        QCOMPARE(replaced.ExecType, '5');
        QCOMPARE(replaced.OrdStatus, '5');
        QCOMPARE(replaced.OrderID, ack.OrderID);
        QCOMPARE(replaced.ClOrdID, 1u);
        QCOMPARE(replaced.OrigClOrdID, 1u);
        QCOMPARE(replaced.Price, 101.0);
        QCOMPARE(replaced.OrderQty, 12);
        QCOMPARE(replaced.CumQty, 4);
        QCOMPARE(replaced.LeavesQty, 8);
        QCOMPARE(replaced.LastShares, 0);

        // Cancel.
        alice.send(cancelOf(replaced));
        Order canceled;
        QVERIFY(alice.expect(EXECUTION_REPORT, &canceled));
        QCOMPARE(canceled.MsgID, 4u);
        QCOMPARE(canceled.ExecType, '4');
        QCOMPARE(canceled.OrdStatus, '4');
        QCOMPARE(canceled.LeavesQty, 0);
        QCOMPARE(canceled.CumQty, 4);
        QCOMPARE(canceled.OrderQty, 12);
        QCOMPARE(canceled.Margin, 0.0);

        // A finished order: cancel and amend are rejected with the order's state.
        alice.send(cancelOf(canceled));
        Order reject;
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &reject));
        // A cancel reject takes the next MsgID of the account like an execution report does, so it
        // can be replayed by a later message sync.
        QCOMPARE(reject.MsgID, 5u);
        QCOMPARE(reject.OrdRejReason, 'K');
        QCOMPARE(reject.OrdStatus, '4');
        QCOMPARE(reject.OrderID, ack.OrderID);
        QCOMPARE(reject.ClOrdID, 1u);
        QCOMPARE(reject.AccountID, 11u);
        QCOMPARE(reject.InstrumentID, 1u);
        QCOMPARE(text(fieldText(reject.Text)), std::string("Order-Is-Canceled"));
        QCOMPARE(reject.Side, char(0)); // not on the wire of a cancel reject
        alice.send(amendOf(canceled, 100.0, 5));
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.MsgID, 6u);
        QCOMPARE(reject.OrdRejReason, 'K');

        // An unknown order.
        Order ghost = canceled;
        ghost.OrderID = 999;
        alice.send(cancelOf(ghost));
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.MsgID, 7u);
        QCOMPARE(reject.OrdRejReason, '8');
        QCOMPARE(reject.OrderID, 999u);

        // Another user's order is unknown to her too, whatever she says.
        Order foreign = bobAck;
        foreign.AccountID = 11;
        alice.send(cancelOf(foreign));
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.OrdRejReason, '8');

        // A filled order: 'J'.
        alice.send(newOrder(2, 11, 1, '2', '2', 100.0, 2));
        Order sell;
        QVERIFY(alice.expect(EXECUTION_REPORT, &sell));
        bob.send(newOrder(2, 21, 1, '1', '1', 0.0, 2, 8)); // a market buy takes the resting sell
        Order filled;
        QVERIFY(alice.expect(EXECUTION_REPORT, &filled));
        QCOMPARE(filled.ExecType, '2');
        QCOMPARE(filled.LastPx, 100.0);
        Order marketAck, marketFill;
        QVERIFY(bob.expect(EXECUTION_REPORT, &marketAck));
        QCOMPARE(marketAck.Price, 0.0);
        QVERIFY(bob.expect(EXECUTION_REPORT, &marketFill));
        QCOMPARE(marketFill.ExecType, '2');
        // The price of 100 shows that Bob traded with Alice's resting order: the quoted ask of
        // this instrument is 101.
        QCOMPARE(marketFill.AvgPx, 100.0);
        alice.send(amendOf(filled, 101.0, 3));
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.OrdRejReason, 'J');
        QCOMPARE(reject.OrdStatus, '2');
        QVERIFY(alice.quietFor(150));
        QVERIFY(bob.quietFor(1));
    }

    // Account 12 belongs to both Alice and Carol. A report goes to the sessions that hold the
    // account, not just to the one that sent the order, and both copies bear the same MsgID
    // because the number belongs to the account.
    void reportsReachEverySessionOfTheAccount() {
        SimTestClient alice, carol, bob;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(carol, "carol", "pw"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        alice.send(newOrder(1, 12, 1, '1', '2', 95.0, 1));
        Order a, c;
        QVERIFY(alice.expect(EXECUTION_REPORT, &a));
        QVERIFY(carol.expect(EXECUTION_REPORT, &c));
        QCOMPARE(c.MsgID, a.MsgID);
        QCOMPARE(c.OrderID, a.OrderID);
        QCOMPARE(c.UserID, 7u); // the order's owner
        QVERIFY(bob.quietFor(200));
        // The account is Carol's too: she may cancel the order, and both see it.
        carol.send(cancelOf(c));
        QVERIFY(carol.expect(EXECUTION_REPORT, &c));
        QCOMPARE(c.ExecType, '4');
        QVERIFY(alice.expect(EXECUTION_REPORT, &a));
        QCOMPARE(a.ExecType, '4');
        QCOMPARE(a.MsgID, 2u);
    }

    // Each row names a case of the switch in rejects, the expected reason and the expected MsgID.
    // Rejects in the user's own account are numbered from 1; the order for another user's account
    // comes back with MsgID 0, outside the numbering.
    void rejects_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<char>("reason");
        QTest::addColumn<uint32_t>("msgId");
        QTest::newRow("quantity 0") << 0 << 'E' << 1u;
        QTest::newRow("minimum above quantity") << 1 << 'E' << 1u;
        QTest::newRow("price off the tick") << 2 << 'D' << 1u;
        QTest::newRow("price 0") << 3 << 'D' << 1u;
        QTest::newRow("unknown instrument") << 4 << '6' << 1u;
        QTest::newRow("order type not offered") << 5 << 'F' << 1u;
        QTest::newRow("bad side") << 6 << 'I' << 1u;
        QTest::newRow("ClOrdID 0") << 7 << 'G' << 1u;
        QTest::newRow("another user's account") << 8 << '7' << 0u;
    }
    void rejects() {
        QFETCH(int, field);
        QFETCH(char, reason);
        QFETCH(uint32_t, msgId);
        // A valid order to start from. Each case below spoils one thing, so the reason that comes
        // back can be traced to that one fault; case 1, for example, asks for a minimum of 6 out
        // of 5.
        Order o = newOrder(3, 11, 1, '1', '2', 100.0, 5);
        switch (field) {
        case 0:
            o.OrderQty = 0;
            break;
        case 1:
            o.MinQty = 6;
            break;
        case 2:
            o.Price = 100.5;
            break;
        case 3:
            o.Price = 0.0;
            break;
        case 4:
            o.InstrumentID = 99;
            break;
        case 5:
            o.InstrumentID = 2; // limit orders only
            o.OrdType = '1';
            // A market order carries no price, so the price is cleared as well; what remains to
            // reject is the order type.
            o.Price = 0;
            break;
        case 6:
            o.Side = '3';
            break;
        case 7:
            o.ClOrdID = 0;
            break;
        case 8:
            o.AccountID = 21;
            break;
        }
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        c.send(o);
        Order r;
        QVERIFY(c.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.ExecType, '8');
        QCOMPARE(r.OrdStatus, '8');
        QCOMPARE(r.OrdRejReason, reason);
        QCOMPARE(r.MsgID, msgId);
        // Even a rejected order is given an OrderID. The ClOrdID comes back as sent, and that
        // includes the 0 of case 7.
        QVERIFY(r.OrderID != 0);
        QCOMPARE(r.ClOrdID, o.ClOrdID);
        QCOMPARE(r.LeavesQty, 0);
        QCOMPARE(r.CumQty, 0);
        QVERIFY(!fieldText(r.Text).empty());
        QVERIFY(c.quietFor(150));
    }

    // A resend is recognised by user and ClOrdID, not by comparing whole messages, and is answered
    // from what was said the first time. Without this, a client that repeats an order after a
    // time-out would end up with two.
    void resentNewOrderMakesNoSecondOrder() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        Order o = newOrder(5, 11, 1, '1', '2', 95.0, 3);
        c.send(o);
        Order first;
        QVERIFY(c.expect(EXECUTION_REPORT, &first));
        // Copied now, because the next expect overwrites lastBody.
        const std::string firstBody = c.lastBody;
        // The client's resend: the same request with its time stamp moved on by the time-out.
        o.TransactTime += 10;
        c.send(o);
        Order again;
        QVERIFY(c.expect(EXECUTION_REPORT, &again));
        QCOMPARE(c.lastBody, firstBody); // the very same answer: same OrderID, MsgID and ExecID
        QVERIFY(c.quietFor(150));
        // A resent reject is answered with the same reject.
        Order bad = newOrder(6, 11, 1, '1', '2', 95.5, 3);
        c.send(bad);
        Order rejected;
        QVERIFY(c.expect(EXECUTION_REPORT, &rejected));
        c.send(bad);
        Order rejectedAgain;
        QVERIFY(c.expect(EXECUTION_REPORT, &rejectedAgain));
        QCOMPARE(rejectedAgain.OrderID, rejected.OrderID);
        QCOMPARE(rejectedAgain.MsgID, rejected.MsgID);
        // The account's messages hold one order 5 and one reject, nothing twice.
        auto sync = request<MessageSyncRequest>(MESSAGE_SYNC_REQUEST);
        sync.SyncType = '0';
        sync.RequestID = 1;
        sync.AccountID = 11;
        // A repeated answer that had been journaled again would show up here as a third report
        // before the completion.
        c.send(sync);
        Order replayed;
        QVERIFY(c.expect(EXECUTION_REPORT, &replayed));
        QCOMPARE(replayed.MsgID, 1u);
        QCOMPARE(replayed.ClOrdID, 5u);
        QVERIFY(c.expect(EXECUTION_REPORT, &replayed));
        QCOMPARE(replayed.MsgID, 2u);
        QCOMPARE(replayed.ExecType, '8');
        RequestCompletion done;
        QVERIFY(c.expect(REQUEST_COMPLETION, &done));
        // The same ClOrdID from another user is another order.
        SimTestClient bob;
        QVERIFY(logon(bob, "bob", "hunter2"));
        bob.send(newOrder(5, 21, 1, '1', '2', 95.0, 3, 8));
        Order bobs;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobs));
        QVERIFY(bobs.OrderID != first.OrderID);
    }

    // Messages are kept with the account and outlive the connection, so a client that comes back
    // can fetch what it missed. The replay starts after the given MsgID: 1 brings 2, 3 and 4, each
    // in its original message type.
    void messageSyncReplaysAfterTheGivenMsgId() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        for (uint32_t id = 1; id <= 3; ++id) {
            // Buys at 91, 92 and 93, each acknowledged before the next is sent, so ClOrdID and
            // MsgID run side by side from 1 to 3.
            c.send(newOrder(id, 11, 1, '1', '2', 90.0 + id, 1));
            Order r;
            QVERIFY(c.expect(EXECUTION_REPORT, &r));
        }
        Order ghost = newOrder(9, 11, 1, '1', '2', 90.0, 1);
        ghost.OrderID = 4242;
        c.send(cancelOf(ghost));
        Order reject;
        QVERIFY(c.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.MsgID, 4u);
        c.close();
        // The server notices the closed socket a little later than the client does. Waiting for
        // the session to go makes sure that the next logon is a real return and not a second
        // session beside the first.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->sessions().empty(), 3000);

        // A new connection asks for what came after MsgID 1.
        SimTestClient again;
        QVERIFY(logon(again, "alice", "secret"));
        auto sync = request<MessageSyncRequest>(MESSAGE_SYNC_REQUEST);
        sync.SyncType = '0';
        sync.RequestID = 31;
        sync.MsgID = 1;
        sync.AccountID = 11;
        again.send(sync);
        Order r;
        QVERIFY(again.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.MsgID, 2u);
        QCOMPARE(r.ClOrdID, 2u);
        QVERIFY(again.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.MsgID, 3u);
        QVERIFY(again.expect(ORDER_CANCEL_REJECT, &r));
        QCOMPARE(r.MsgID, 4u);
        RequestCompletion done;
        QVERIFY(again.expect(REQUEST_COMPLETION, &done));
        QCOMPARE(done.RequestID, 31u);
        QCOMPARE(done.ReferenceID, 11u);
        // The other account has nothing; the completion still comes.
        sync.RequestID = 32;
        sync.MsgID = 0;
        sync.AccountID = 12;
        again.send(sync);
        QVERIFY(again.expect(REQUEST_COMPLETION, &done));
        QCOMPARE(done.RequestID, 32u);
        QCOMPARE(done.ReferenceID, 12u);
        QVERIFY(again.quietFor(150));
    }

    // ChangeBits has one bit for each 4-byte field, and just the fields whose bits are set follow
    // the 16-byte head. The snapshot sets all 32 bits, hence 16 + 4 * 32 = 144 bytes.
    void marketDataBits() {
        SimTestClient c, bob;
        QVERIFY(logon(c, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        auto subscribe = request<MarketDataRequest>(MARKET_DATA_REQUEST);
        subscribe.InstrumentID = 1;
        c.send(subscribe);
        MarketDataUpdate snapshot;
        QVERIFY(c.expect(MARKET_DATA_SNAPSHOT_FULL_UPDATE, &snapshot));
        QCOMPARE(c.lastBody.size(), size_t(144));
        QCOMPARE(snapshot.ChangeBits, 0xFFFFFFFFu);
        QCOMPARE(snapshot.SecurityID, 1u);
        QCOMPARE(snapshot.Status, '1');
        QCOMPARE(snapshot.LastPx, 100.0f);
        QCOMPARE(snapshot.RefPx, 100.0f);
        QCOMPARE(snapshot.DepthPrices[kBestBidEntry], 100.0f);
        QCOMPARE(snapshot.DepthPrices[kBestAskEntry], 101.0f);
        // The depth entries run from the lowest price to the highest: bids from 96 at index 0 up
        // to 100, then asks from 101 up to 105 at index 9. The best bid and best ask are
        // neighbours in the middle.
        QCOMPARE(snapshot.DepthPrices[0], 96.0f);  // bid level 5
        QCOMPARE(snapshot.DepthPrices[9], 105.0f); // ask level 5
        for (int k = 0; k < kDepthEntries; ++k) {
            QVERIFY(snapshot.DepthVolumes[k] > 0);
        }
        // The client's own record, fed with each message in turn. It has to agree with the server
        // after an update that carried a few fields only.
        MarketDataRecord record(1);
        record.update(snapshot);

        // A new price: exactly the fields that changed travel.
        QVERIFY(m_sim->setPrice(1, 104));
        MarketDataUpdate u;
        QVERIFY(c.expect(MARKET_DATA_INCREMENTAL_REFRESH, &u));
        // LastPx, and High unless the session (the day so far) has been higher.
        uint32_t expected = (1u << kMdBitLastPx) | (snapshot.High < 104.0f ? 1u << 2 : 0u);
        for (int k = 0; k < kDepthEntries; ++k) {
            expected |= 1u << (kMdBitFirstDepthPrice + k);
        }
        QCOMPARE(u.ChangeBits, expected);
        QCOMPARE(c.lastBody.size(), size_t(16 + 4 * std::popcount(expected)));
        record.update(u);
        QCOMPARE(record.changedMask().to_ulong(), static_cast<unsigned long>(expected));
        QCOMPARE(record.getDepthPrice('1', 1), 104.0f);
        QCOMPARE(record.getDepthPrice('2', 1), 105.0f);
        QCOMPARE(record.getPrice(5), 104.0f);

        // A trade: last price, last volume and total volume together.
        m_sim->setSyntheticFills(true);
        bob.send(newOrder(1, 21, 1, '1', '1', 0.0, 3, 8));
        QVERIFY(c.expect(MARKET_DATA_INCREMENTAL_REFRESH, &u));
        const uint32_t trade = (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol);
        // Masked before the comparison because a trade may touch further fields: 105 can be a new
        // high, for instance. The body length below is then computed from the bits that really
        // came.
        QCOMPARE(u.ChangeBits & trade, trade);
        QCOMPARE(u.LastPx, 105.0f); // bought at the ask
        QCOMPARE(u.LastVol, 3);
        QCOMPARE(u.TotalVol, snapshot.TotalVol + 3); // the session's volume goes on
        QCOMPARE(c.lastBody.size(), size_t(16 + 4 * std::popcount(u.ChangeBits)));

        // Cancelled: nothing more.
        auto cancel = request<MarketDataRequest>(MARKET_DATA_CANCEL);
        cancel.InstrumentID = 1;
        c.send(cancel);
        // setPrice is called on the simulator directly and could overtake a cancel still on its
        // way through the socket. The pause lets the cancel take effect first.
        QVERIFY(c.quietFor(100));
        QVERIFY(m_sim->setPrice(1, 110));
        QVERIFY(c.quietFor(200));

        // An unknown instrument is rejected.
        subscribe.InstrumentID = 77;
        c.send(subscribe);
        BusinessReject reject;
        QVERIFY(c.expect(BUSINESS_REJECT, &reject));
        QCOMPARE(reject.Reason, '6');
    }

    // Checks 200 random updates by rules that hold for any of them instead of by fixed values: the
    // length fits the bits, the three trade fields travel together or not at all, and the ladder
    // keeps its shape.
    void randomWalkUpdatesAreWellFormed() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        auto subscribe = request<MarketDataRequest>(MARKET_DATA_REQUEST);
        subscribe.InstrumentID = 4;
        c.send(subscribe);
        MarketDataUpdate snapshot;
        QVERIFY(c.expect(MARKET_DATA_SNAPSHOT_FULL_UPDATE, &snapshot));
        MarketDataRecord record(4);
        record.update(snapshot);
        m_sim->setUpdatesPerSecond(400);
        const uint32_t trade = (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol);
        int trades = 0;
        for (int i = 0; i < 200; ++i) {
            MarketDataUpdate u;
            QVERIFY(c.expect(MARKET_DATA_INCREMENTAL_REFRESH, &u));
            QCOMPARE(u.SecurityID, 4u);
            QVERIFY(u.ChangeBits != 0);
            QCOMPARE(c.lastBody.size(), size_t(16 + 4 * std::popcount(u.ChangeBits)));
            if (u.ChangeBits & trade) {
                QCOMPARE(u.ChangeBits & trade, trade);
                QVERIFY(u.LastVol > 0);
                // Compared with the total the record held before this update, so the check must
                // stand ahead of record.update. Afterwards the record would already contain the
                // new volume.
                QCOMPARE(u.TotalVol, record.getQuantity(3) + u.LastVol);
                ++trades;
            }
            record.update(u);
            // Five levels a tick apart; the ask above the bid.
            QVERIFY(std::fabs(record.getDepthPrice('2', 1) - record.getDepthPrice('1', 1) - 0.005f) < 1e-4f);
            QVERIFY(std::fabs(record.getDepthPrice('1', 1) - record.getDepthPrice('1', 5) - 0.02f) < 1e-4f);
        }
        QVERIFY(trades > 0);
        m_sim->setUpdatesPerSecond(0);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->stats().marketDataSent > 200, 2000);
    }

    // Asks for 300 one-minute bars and gets them as 120, 120 and 60. A full part has 20 + 24 * 120
    // = 2900 bytes, and the RequestID is repeated in each part so the client can join them. Later
    // requests check ranges, sort order, longer periods and rejects against these same bars.
    void barRequestInParts() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        // Request id, instrument, bar type, start, end, count and newest first. The end is the
        // largest 32-bit time, so it sets no limit, and the count of 300 decides how many bars
        // come back.
        c.send(barRequest(41, 1, '0', 0, 0xFFFFFFFFu, 300, true));
        auto data = std::make_unique<BarData>();
        std::vector<BarRecord> bars;
        const int sizes[] = {120, 120, 60};
        for (int part = 0; part < 3; ++part) {
            QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
            QCOMPARE(int(data->ItemNumber), sizes[part]);
            QCOMPARE(c.lastBody.size(), size_t(20 + 24 * sizes[part]));
            QCOMPARE(data->Completed, char(part == 2 ? 1 : 0));
            QCOMPARE(data->RequestID, 41u);
            QCOMPARE(data->Instrument, 1u);
            QCOMPARE(data->BarDataType, '0');
            // Copied part by part, because data is filled again by the next expect. ItemNumber
            // gives the entries that are valid; the array has room for more.
            bars.insert(bars.end(), data->Bars, data->Bars + data->ItemNumber);
        }
        QVERIFY(c.quietFor(150));
        for (size_t i = 1; i < bars.size(); ++i) {
            QCOMPARE(bars[i].Time + 60, bars[i - 1].Time); // newest first, a minute apart
            QVERIFY(bars[i].Low <= bars[i].Open && bars[i].High >= bars[i].Close);
        }
        QVERIFY(bars.front().Time <= nowSeconds());

        // The same bars again, oldest first from a start time, bounded by the count.
        const uint32_t start = bars.back().Time;
        c.send(barRequest(42, 1, '0', start, 0xFFFFFFFFu, 5, false));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(int(data->ItemNumber), 5);
        QCOMPARE(data->Completed, char(1));
        for (int i = 0; i < 5; ++i) {
            const BarRecord& b = data->Bars[i];
            // The first list is newest first and this one oldest first, so entry i here is entry
            // 299 - i there. Equal values prove that the history is fixed and not made up anew for
            // each request.
            const BarRecord& same = bars[bars.size() - 1 - static_cast<size_t>(i)];
            QCOMPARE(b.Time, same.Time);
            QCOMPARE(b.Open, same.Open);
            QCOMPARE(b.Close, same.Close);
            QCOMPARE(b.Volume, same.Volume);
        }

        // Longer bars cover the same minutes: the 5-minute bar holds its five 1-minute bars.
        const uint32_t five = (bars[20].Time / 300) * 300;
        // Start and end both count as inside the range, so giving the same time twice selects one
        // bar. The minute bars of that span start at 0, 60, 120, 180 and 240 seconds, all within
        // five + 299.
        c.send(barRequest(43, 1, '1', five, five, 10, false));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(int(data->ItemNumber), 1);
        const BarRecord fiveBar = data->Bars[0];
        c.send(barRequest(44, 1, '0', five, five + 299, 10, false));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(int(data->ItemNumber), 5);
        // The longer bar opens with the first minute and closes with the last, which is why the
        // minute bars are asked for oldest first. The volumes add up.
        QCOMPARE(fiveBar.Open, data->Bars[0].Open);
        QCOMPARE(fiveBar.Close, data->Bars[4].Close);
        int32_t volume = 0;
        for (int i = 0; i < 5; ++i) {
            volume += data->Bars[i].Volume;
        }
        QCOMPARE(fiveBar.Volume, volume);

        // A range without data: one empty, completed part.
        c.send(barRequest(45, 1, '0', static_cast<uint32_t>(nowSeconds()) + 3600, 0xFFFFFFFFu, 10, true));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QVERIFY(c.lastBody.size() <= size_t(20)); // the header alone
        QCOMPARE(int(data->ItemNumber), 0);
        QCOMPARE(data->Completed, char(1));
        QCOMPARE(data->RequestID, 45u);
        c.send(barRequest(46, 1, '4', 0, 1000, 10, true));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(int(data->ItemNumber), 0);

        // Day bars: the three days of history touch four days, or three when the simulator started in the
        // first minute of a day.
        c.send(barRequest(47, 1, '5', 0, 0xFFFFFFFFu, 10, false));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QVERIFY(data->ItemNumber == 4 || data->ItemNumber == 3);
        // Day bars begin on a multiple of 86400 seconds. A simulator started at 15:00 has history
        // from 15:00 three days before, which falls on four different days.
        QCOMPARE(data->Bars[0].Time % 86400, 0u);

        // A bar type that has no period, and an unknown instrument.
        c.send(barRequest(48, 1, '7', 0, 0xFFFFFFFFu, 10, false));
        BusinessReject reject;
        QVERIFY(c.expect(BUSINESS_REJECT, &reject));
        QCOMPARE(reject.Reason, 'S');
        // The reject returns the RequestID, so a client with several requests open knows which one
        // failed.
        QCOMPARE(reject.RequestID, 48u);
        c.send(barRequest(49, 99, '0', 0, 0xFFFFFFFFu, 10, false));
        QVERIFY(c.expect(BUSINESS_REJECT, &reject));
        QCOMPARE(reject.Reason, '6');
        QCOMPARE(reject.RequestID, 49u);
    }

    // The 500 ticks arrive as 240, 240 and 20. At 12 bytes each a full part has 20 + 12 * 240 =
    // 2900 bytes, the same as a full part of bars.
    void tickRequestInParts() {
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        auto r = request<TickDataRequest>(TICK_DATA_REQUEST);
        r.RequestID = 51;
        r.InstrumentID = 2;
        r.StartTime = 0;
        r.EndTime = 0xFFFFFFFFu;
        r.Count = 500;
        r.SortOrder = 1;
        c.send(r);
        auto data = std::make_unique<TickData>();
        const int sizes[] = {240, 240, 20};
        // Starts at the largest value so the first tick passes, and lives outside the loop over
        // the parts so the order is checked across their borders too. The comparison is strict: no
        // two ticks may share a time.
        uint32_t last = UINT32_MAX;
        for (int part = 0; part < 3; ++part) {
            QVERIFY(c.expect(TICK_DATA_UPDATE, data.get()));
            QCOMPARE(int(data->ItemNumber), sizes[part]);
            QCOMPARE(c.lastBody.size(), size_t(20 + 12 * sizes[part]));
            QCOMPARE(data->Completed, char(part == 2 ? 1 : 0));
            QCOMPARE(data->RequestID, 51u);
            QCOMPARE(data->Instrument, 2u);
            for (int i = 0; i < data->ItemNumber; ++i) {
                QVERIFY(data->Ticks[i].Time < last); // newest first
                last = data->Ticks[i].Time;
                QVERIFY(data->Ticks[i].Volume > 0);
            }
        }
        QVERIFY(c.quietFor(150));
        r.RequestID = 52;
        r.StartTime = static_cast<uint32_t>(nowSeconds()) + 100;
        c.send(r);
        QVERIFY(c.expect(TICK_DATA_UPDATE, data.get()));
        QCOMPARE(int(data->ItemNumber), 0);
        QCOMPARE(data->Completed, char(1));
    }

    // A bar request that also subscribes gets its history first, closed with Completed 1, and then
    // one bar at a time as trades happen. The live parts keep the RequestID of the request but
    // carry Completed 0, since the stream has no end.
    void liveBarUpdatesWhileSubscribed() {
        SimTestClient c, bob;
        QVERIFY(logon(c, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        m_sim->setSyntheticFills(true);
        c.send(barRequest(77, 1, '1', 0, 0xFFFFFFFFu, 1, true, true));
        auto data = std::make_unique<BarData>();
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(data->Completed, char(1));
        // The period is taken before and after the trade, because a 5-minute border may pass in
        // between. Either start is then right for the bar.
        const uint32_t before = static_cast<uint32_t>(nowSeconds()) / 300 * 300;
        bob.send(newOrder(1, 21, 1, '1', '1', 0.0, 2, 8));
        QVERIFY(c.expect(BAR_DATA_UPDATE, data.get()));
        QCOMPARE(data->RequestID, 77u);
        QCOMPARE(data->Completed, char(0));
        QCOMPARE(int(data->ItemNumber), 1);
        QCOMPARE(data->BarDataType, '1');
        QCOMPARE(data->Bars[0].Close, 101.0f); // bought at the ask
        const uint32_t after = static_cast<uint32_t>(nowSeconds()) / 300 * 300;
        QVERIFY(data->Bars[0].Time == before || data->Bars[0].Time == after); // the current 5-minute bar
        // The subscription is named by bar type and instrument; no RequestID is set.
        auto cancel = request<BarDataRequest>(BAR_DATA_CANCEL);
        cancel.BarType = '1';
        cancel.InstrumentID = 1;
        c.send(cancel);
        // Bob's order travels on another connection and could be handled before the cancel. The
        // pause gives the cancel time to arrive first.
        QVERIFY(c.quietFor(100));
        bob.send(newOrder(2, 21, 1, '1', '1', 0.0, 2, 8));
        QVERIFY(c.quietFor(300));
    }

    // The close ends working orders: for the day ('3') or expired ('C'), journaled for message sync; an
    // ended order ends only once and then refuses a cancel.
    void workingOrderEndsForTheDayOrExpires_data() {
        QTest::addColumn<char>("status");
        QTest::newRow("done for day") << '3';
        QTest::newRow("expired") << 'C';
    }
    void workingOrderEndsForTheDayOrExpires() {
        QFETCH(char, status);
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        c.send(newOrder(1, 11, 1, '1', '2', 90.0, 3));
        Order ack;
        QVERIFY(c.expect(EXECUTION_REPORT, &ack));
        QCOMPARE(ack.ExecType, '0');
        // '4' is the cancelled status and not a way for the close to end an order. The call must
        // refuse it and leave the order working, or the next call would fail.
        QVERIFY(!m_sim->endOrder(ack.OrderID, '4'));
        QVERIFY(m_sim->endOrder(ack.OrderID, status));
        Order ended;
        QVERIFY(c.expect(EXECUTION_REPORT, &ended));
        QCOMPARE(ended.ExecType, status);
        QCOMPARE(ended.OrdStatus, status);
        QCOMPARE(ended.OrderID, ack.OrderID);
        // The end of the order takes the next MsgID of the account, like a reply to a client's own
        // request would.
        QCOMPARE(ended.MsgID, ack.MsgID + 1);
        QCOMPARE(ended.LeavesQty, 0);
        QCOMPARE(ended.CumQty, 0);
        QCOMPARE(ended.Margin, 0.0);
        // The order is already finished, so the second call returns false, and the quiet period
        // shows that it sent no second report.
        QVERIFY(!m_sim->endOrder(ack.OrderID, status));
        QVERIFY(c.quietFor(100));
        c.send(cancelOf(ended));
        Order reject;
        QVERIFY(c.expect(ORDER_CANCEL_REJECT, &reject));
        QCOMPARE(reject.OrderID, ack.OrderID);
    }

    // Shows the three ways a limit order meets the quote: it rests and fills when the bid reaches
    // it, it fills at once when it crosses, or it is killed when nothing may trade with it.
    void restingOrderFillsWhenTheMarketCrossesIt() {
        m_sim->setSyntheticFills(true);
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        c.send(newOrder(1, 11, 1, '2', '2', 103.0, 2));
        Order ack;
        QVERIFY(c.expect(EXECUTION_REPORT, &ack));
        QCOMPARE(ack.ExecType, '0'); // above the bid of 100: it rests
        // Moves the bid from 100 to 103, exactly the limit of the sell, and touching it is enough
        // for a fill. The ask becomes 104, which is the price the buy below pays although its
        // limit is 110.
        QVERIFY(m_sim->setPrice(1, 103));
        Order fill;
        QVERIFY(c.expect(EXECUTION_REPORT, &fill));
        QCOMPARE(fill.ExecType, '2');
        QCOMPARE(fill.LastPx, 103.0);
        QCOMPARE(fill.LastShares, 2);
        // A limit order that crosses the quote fills at the quote at once.
        c.send(newOrder(2, 11, 1, '1', '2', 110.0, 1));
        QVERIFY(c.expect(EXECUTION_REPORT, &ack));
        QVERIFY(c.expect(EXECUTION_REPORT, &fill));
        QCOMPARE(fill.LastPx, 104.0); // the ask
        // Fill-or-kill without the quantity (no synthetic fills, empty book) is killed whole.
        m_sim->setSyntheticFills(false);
        // The last argument '4' is the time in force, and 7 is the user id it has to follow. The
        // order is acknowledged first and then reported as cancelled, so two reports must be read
        // although nothing traded.
        c.send(newOrder(3, 11, 1, '1', '2', 110.0, 1, 7, '4'));
        QVERIFY(c.expect(EXECUTION_REPORT, &ack));
        Order killed;
        QVERIFY(c.expect(EXECUTION_REPORT, &killed));
        QCOMPARE(killed.ExecType, '4');
        QCOMPARE(killed.CumQty, 0);
        QCOMPARE(killed.LeavesQty, 0);
    }
    // Every order request is kept as the server decoded it, in arrival order, for tests to read.
    void receivedOrderRequestsAreKept() {
        SimTestClient alice;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(m_sim->orderRequests().empty());
        Order order = newOrder(5, 11, 1, '1', '2', 100.0, 3);
        // Neither value is checked in the acknowledgement, so reading them from the kept request
        // is what proves that they were decoded.
        order.OrderInfoMask = 0x1008;
        order.ExpireDate = 20261231;
        alice.send(order);
        Order ack;
        QVERIFY(alice.expect(EXECUTION_REPORT, &ack));
        alice.send(amendOf(ack, 101.0, 4));
        Order replaced;
        QVERIFY(alice.expect(EXECUTION_REPORT, &replaced));
        alice.send(cancelOf(replaced));
        Order canceled;
        QVERIFY(alice.expect(EXECUTION_REPORT, &canceled));
        // Read after the cancel's report has arrived, so the server has handled all three requests
        // by then. The kept entries are requests, not reports: their MsgType tells new, amend and
        // cancel apart.
        const std::vector<Order> received = m_sim->orderRequests();
        QCOMPARE(received.size(), std::size_t(3));
        QCOMPARE(received[0].MsgType, ORDER_SINGLE);
        QCOMPARE(received[0].ClOrdID, 5u);
        QCOMPARE(received[0].OrderInfoMask, 0x1008u);
        QCOMPARE(received[0].ExpireDate, 20261231u);
        QCOMPARE(text(fieldText(received[0].Reserve1)), std::string("TAG1"));
        QCOMPARE(received[1].MsgType, ORDER_CANCEL_REPLACE_REQUEST);
        QCOMPARE(received[1].OrderID, ack.OrderID);
        QCOMPARE(received[1].Price, 101.0);
        QCOMPARE(received[1].OrderQty, 4);
        QCOMPARE(received[2].MsgType, ORDER_CANCEL_REQUEST);
        QCOMPARE(received[2].OrderID, ack.OrderID);
        m_sim->clearOrderRequests();
        QVERIFY(m_sim->orderRequests().empty());
    }
};

// Runs the tests with an event loop but without a GUI, so no display is needed. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimTrading)
#include "tst_sim_trading.moc"
