// The simulator's trading day, driven over 127.0.0.1 by plain socket clients: the day kept in its state
// file across a restart (orders, fills, journals, ids, taken ClOrdIDs, the markets), a day started anew,
// days kept apart by trade date; matching by best price across the displayed quote and resting orders, the
// refusal of a self-trade; and the history's bar of the day against the quote's session.

#include "SimTestClient.h"
#include "SimTestConfig.h"
#include "SimTestOrders.h"

#include "sim/Exchange.h"
#include "sim/Simulator.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quorvex::sim;

namespace {

constexpr uint32_t kAnchor = 1717243200; // 2024-06-01 12:00 UTC

std::string bodyOf(const Order& message) {
    return encodeMessage(message);
}

uint32_t execNumber(const Order& message) {
    return static_cast<uint32_t>(std::stoul(text(fieldText(message.ExecID)).substr(1)));
}

} // namespace

class TestSimDay : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Simulator> m_sim;

    // The protocol tests' configuration, with the day kept in this test's own state file.
    SimConfig dayConfig(bool fresh = false) const {
        SimConfig c = testConfig();
        c.stateFile = m_dir->filePath(QStringLiteral("trading-days.sqlite"));
        c.freshDay = fresh;
        return c;
    }

    // A new simulator over the configuration; the one before is stopped first, as at a restart.
    bool start(const SimConfig& config) {
        m_sim.reset();
        m_sim = std::make_unique<Simulator>(config);
        QString error;
        if (!m_sim->start(QHostAddress(QHostAddress::LocalHost), 0, &error)) {
            qWarning("simulator: %s", qPrintable(error));
            return false;
        }
        return true;
    }

    bool logon(SimTestClient& client, const std::string& user, const std::string& password) {
        LogonResponse reply;
        return logonTo(*m_sim, client, user, password, &reply);
    }

    // The account's messages after a MsgID, as message synchronisation replays them; false when the
    // completion does not come.
    static bool replay(SimTestClient& client, uint32_t account, uint32_t after, std::vector<Order>* out) {
        auto sync = request<MessageSyncRequest>(MESSAGE_SYNC_REQUEST);
        sync.SyncType = '0';
        sync.RequestID = 900 + account;
        sync.MsgID = after;
        sync.AccountID = account;
        client.send(sync);
        out->clear();
        for (;;) {
            const std::optional<std::string> body = client.next();
            if (!body || body->empty()) {
                return false;
            }
            if ((*body)[0] == REQUEST_COMPLETION) {
                return true;
            }
            if ((*body)[0] == EXECUTION_REPORT || (*body)[0] == ORDER_CANCEL_REJECT) {
                Order o;
                decodeMessage(*body, o);
                out->push_back(o);
            }
        }
    }

    // The next execution reports of one account, skipping the reports of the client's other accounts.
    static bool reportOf(SimTestClient& client, uint32_t account, Order* out) {
        for (int i = 0; i < 20; ++i) {
            if (!client.expect(EXECUTION_REPORT, out)) {
                return false;
            }
            if (out->AccountID == account) {
                return true;
            }
        }
        return false;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        m_sim.reset();
        m_dir.reset();
    }

    // A restart carries on with the day: every message is replayed as it was, the start-of-day position
    // stays, the working order still rests and trades, and new ids continue above the old ones.
    void restartKeepsOrdersPositionsAndIds() {
        QVERIFY(start(dayConfig()));
        QVERIFY(m_sim->dayNote().contains(QLatin1String("begins")));
        Order ack, partial, other, canceled;
        {
            SimTestClient alice, bob;
            QVERIFY(logon(alice, "alice", "secret"));
            QVERIFY(logon(bob, "bob", "hunter2"));
            alice.send(newOrder(1, 11, 1, '1', '2', 100.0, 10));
            QVERIFY(alice.expect(EXECUTION_REPORT, &ack));
            bob.send(newOrder(1, 21, 1, '2', '2', 99.0, 4, 8));
            QVERIFY(alice.expect(EXECUTION_REPORT, &partial));
            QCOMPARE(partial.CumQty, 4);
            alice.send(newOrder(2, 11, 2, '2', '2', 95.0, 1));
            QVERIFY(alice.expect(EXECUTION_REPORT, &other));
            alice.send(cancelOf(other));
            QVERIFY(alice.expect(EXECUTION_REPORT, &canceled));
            QCOMPARE(canceled.MsgID, 4u);
        }
        std::vector<Order> before;
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            QVERIFY(replay(alice, 11, 0, &before));
        }
        QCOMPARE(before.size(), std::size_t(4));

        QVERIFY(start(dayConfig()));
        QVERIFY2(m_sim->dayNote().contains(QLatin1String("carried on")), qPrintable(m_sim->dayNote()));
        SimTestClient alice, bob;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        std::vector<Order> after;
        QVERIFY(replay(alice, 11, 0, &after));
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(bodyOf(after[i]), bodyOf(before[i])); // the very same messages
        }
        QVERIFY(replay(alice, 11, 2, &after));
        QCOMPARE(after.size(), std::size_t(2));
        QCOMPARE(after[0].MsgID, 3u);

        // The start-of-day position and balance, as the day began; the day's fills are in the journal.
        auto position = request<PositionRequest>(POSITION_REQUEST);
        position.AccountID = 11;
        alice.send(position);
        auto positions = std::make_unique<PositionReport>();
        QVERIFY(alice.expect(POSITION_REPORT, positions.get()));
        QCOMPARE(positions->ItemNumber, uint16_t(2));
        QCOMPARE(positions->Positions[0].NetPos, 3);
        QCOMPARE(positions->Positions[0].AvgPrice, 98.0);
        alice.send(request<AccountListRequest>(ACCOUNT_LIST_REQUEST));
        AccountList accounts;
        QVERIFY(alice.expect(ACCOUNT_LIST, &accounts));
        QCOMPARE(accounts.Accounts[1].SODNLV, 1000000.0);

        // New ids continue above the old.
        alice.send(newOrder(3, 11, 1, '1', '2', 90.0, 1));
        Order third;
        QVERIFY(alice.expect(EXECUTION_REPORT, &third));
        QCOMPARE(third.ExecType, '0');
        QCOMPARE(third.MsgID, 5u);
        QVERIFY(third.OrderID > other.OrderID);
        QVERIFY(execNumber(third) > execNumber(canceled));

        // The working order rests with its 6 left: Bob's sell fills it, in the order's own history.
        bob.send(newOrder(2, 21, 1, '2', '2', 100.0, 6, 8));
        Order filled;
        QVERIFY(alice.expect(EXECUTION_REPORT, &filled));
        QCOMPARE(filled.OrderID, ack.OrderID);
        QCOMPARE(filled.ExecType, '2');
        QCOMPARE(filled.CumQty, 10);
        QCOMPARE(filled.LeavesQty, 0);
        QCOMPARE(filled.MsgID, 6u);
        QCOMPARE(filled.LastPx, 100.0);
    }

    // A new-order request that a restarted simulator has seen before is answered as that same order.
    void repeatedClOrdIdAfterARestart_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<char>("execType");
        QTest::newRow("working order") << 95.0 << '0';
        QTest::newRow("rejected order") << 95.5 << '8';
    }
    void repeatedClOrdIdAfterARestart() {
        QFETCH(double, price);
        QFETCH(char, execType);
        Order o = newOrder(5, 11, 1, '1', '2', price, 3);
        std::string first;
        QVERIFY(start(dayConfig()));
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            alice.send(o);
            Order answer;
            QVERIFY(alice.expect(EXECUTION_REPORT, &answer));
            QCOMPARE(answer.ExecType, execType);
            first = alice.lastBody;
        }
        QVERIFY(start(dayConfig()));
        SimTestClient alice;
        QVERIFY(logon(alice, "alice", "secret"));
        o.TransactTime += 10; // the client's resend of its unanswered request
        alice.send(o);
        Order again;
        QVERIFY(alice.expect(EXECUTION_REPORT, &again));
        QCOMPARE(alice.lastBody, first);
        QVERIFY(alice.quietFor(150));
        std::vector<Order> journal;
        QVERIFY(replay(alice, 11, 0, &journal));
        QCOMPARE(journal.size(), std::size_t(1)); // entered once
    }

    // --fresh: the trade date's day starts empty, its ClOrdIDs free again; the ids handed out stay taken.
    // Without it, the next start carries on with that new day.
    void freshStartsAnEmptyDay() {
        QVERIFY(start(dayConfig()));
        Order first;
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            alice.send(newOrder(1, 11, 1, '1', '2', 95.0, 2));
            QVERIFY(alice.expect(EXECUTION_REPORT, &first));
        }
        QVERIFY(start(dayConfig(true)));
        QVERIFY(m_sim->dayNote().contains(QLatin1String("begins")));
        Order fresh;
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            std::vector<Order> journal;
            QVERIFY(replay(alice, 11, 0, &journal));
            QVERIFY(journal.empty());
            alice.send(newOrder(1, 11, 1, '1', '2', 96.0, 1));
            QVERIFY(alice.expect(EXECUTION_REPORT, &fresh));
            QCOMPARE(fresh.ExecType, '0');
            QCOMPARE(fresh.MsgID, 1u);
            QCOMPARE(fresh.Price, 96.0);
            QVERIFY(fresh.OrderID > first.OrderID);
        }
        QVERIFY(start(dayConfig()));
        SimTestClient alice;
        QVERIFY(logon(alice, "alice", "secret"));
        std::vector<Order> journal;
        QVERIFY(replay(alice, 11, 0, &journal));
        QCOMPARE(journal.size(), std::size_t(1));
        QCOMPARE(journal[0].OrderID, fresh.OrderID);
    }

    // Each trade date is a day of its own, and so is a day traded with another configuration.
    void daysAreKeptApart() {
        QVERIFY(start(dayConfig()));
        Order first;
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            alice.send(newOrder(1, 11, 1, '1', '2', 95.0, 2));
            QVERIFY(alice.expect(EXECUTION_REPORT, &first));
        }
        m_sim->setTradeDate(kTestTradeDate + 1);
        std::vector<Order> journal;
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            QVERIFY(replay(alice, 11, 0, &journal));
            QVERIFY(journal.empty());
            alice.send(newOrder(1, 11, 1, '1', '2', 94.0, 1));
            Order next;
            QVERIFY(alice.expect(EXECUTION_REPORT, &next));
            QCOMPARE(next.MsgID, 1u);
            QVERIFY(next.OrderID > first.OrderID);
        }
        m_sim->setTradeDate(kTestTradeDate);
        {
            SimTestClient alice;
            QVERIFY(logon(alice, "alice", "secret"));
            QVERIFY(replay(alice, 11, 0, &journal));
            QCOMPARE(journal.size(), std::size_t(1));
            QCOMPARE(journal[0].OrderID, first.OrderID);
        }
        SimConfig other = dayConfig();
        other.seed += 1;
        QVERIFY(start(other));
        SimTestClient alice;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(replay(alice, 11, 0, &journal));
        QVERIFY(journal.empty());
    }

    // A second simulator on a state file in use is refused, and says why.
    void aStateFileInUseIsRefused() {
        QVERIFY(start(dayConfig()));
        Simulator second(dayConfig());
        QString error;
        QVERIFY(!second.start(QHostAddress(QHostAddress::LocalHost), 0, &error));
        QVERIFY2(error.contains(QLatin1String("in use by another simulator")), qPrintable(error));
        QVERIFY(!second.isRunning());
    }

    // A sell into the market takes the displayed bid before a lower resting buy, of the same account or
    // another: the Flatten of a long position with a resting buy below the market.
    void displayedBidBeforeLowerRestingBuys() {
        QVERIFY(start(testConfig()));
        m_sim->setSyntheticFills(true); // bid 100, ask 101
        SimTestClient alice, bob;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        alice.send(newOrder(1, 11, 1, '1', '2', 98.0, 1));
        Order own;
        QVERIFY(alice.expect(EXECUTION_REPORT, &own));
        bob.send(newOrder(1, 21, 1, '1', '2', 99.0, 2, 8));
        Order bobs;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobs));
        alice.send(newOrder(2, 11, 1, '2', '1', 0.0, 2));
        Order ack, fill;
        QVERIFY(alice.expect(EXECUTION_REPORT, &ack));
        QCOMPARE(ack.ExecType, '0');
        QVERIFY(alice.expect(EXECUTION_REPORT, &fill));
        QCOMPARE(fill.ExecType, '2');
        QCOMPARE(fill.LastPx, 100.0);
        QCOMPARE(fill.LastShares, 2);
        QVERIFY(alice.quietFor(150));
        QVERIFY(bob.quietFor(1));
        // Both resting buys are untouched.
        alice.send(cancelOf(own));
        Order canceled;
        QVERIFY(alice.expect(EXECUTION_REPORT, &canceled));
        QCOMPARE(canceled.ExecType, '4');
        QCOMPARE(canceled.CumQty, 0);
        bob.send(cancelOf(bobs));
        QVERIFY(bob.expect(EXECUTION_REPORT, &canceled));
        QCOMPARE(canceled.CumQty, 0);
    }

    // Best price first across resting orders and the displayed quote: a resting sell below the displayed
    // ask goes first, then the ask; a resting sell above it is not reached. Among resting orders alone,
    // price first, then time.
    void bestPricesFirstAcrossRestingAndDisplayed() {
        QVERIFY(start(testConfig()));
        SimTestClient alice, bob;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        Order r;
        bob.send(newOrder(1, 21, 1, '2', '2', 100.0, 2, 8)); // rests: no fills against the quote yet
        QVERIFY(bob.expect(EXECUTION_REPORT, &r));
        alice.send(newOrder(1, 12, 1, '2', '2', 102.0, 2));
        QVERIFY(alice.expect(EXECUTION_REPORT, &r));
        m_sim->setSyntheticFills(true); // bid 100, ask 101
        alice.send(newOrder(2, 11, 1, '1', '2', 102.0, 5));
        Order f;
        QVERIFY(reportOf(alice, 11, &f));
        QCOMPARE(f.ExecType, '0');
        QVERIFY(reportOf(alice, 11, &f));
        QCOMPARE(f.LastPx, 100.0);
        QCOMPARE(f.LastShares, 2);
        QVERIFY(reportOf(alice, 11, &f));
        QCOMPARE(f.LastPx, 101.0);
        QCOMPARE(f.LastShares, 3);
        QCOMPARE(f.ExecType, '2');
        QVERIFY(alice.quietFor(150)); // the sell at 102 of account 12 was not reached
        QVERIFY(bob.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.ExecType, '2');

        // Resting orders only: 99 before 98, and at 99 the older first.
        m_sim->setSyntheticFills(false);
        bob.send(newOrder(2, 21, 1, '1', '2', 99.0, 2, 8));
        Order bobFirst;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobFirst));
        alice.send(newOrder(3, 12, 1, '1', '2', 98.0, 2));
        QVERIFY(reportOf(alice, 12, &r));
        bob.send(newOrder(3, 21, 1, '1', '2', 99.0, 1, 8));
        Order bobSecond;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobSecond));
        alice.send(newOrder(4, 11, 1, '2', '2', 97.0, 4));
        QVERIFY(reportOf(alice, 11, &f));
        QCOMPARE(f.ExecType, '0');
        const std::pair<double, int32_t> expected[] = {{99.0, 2}, {99.0, 1}, {98.0, 1}};
        for (const auto& [price, quantity] : expected) {
            QVERIFY(reportOf(alice, 11, &f));
            QCOMPARE(f.LastPx, price);
            QCOMPARE(f.LastShares, quantity);
        }
        QCOMPARE(f.ExecType, '2');
        Order b;
        QVERIFY(bob.expect(EXECUTION_REPORT, &b));
        QCOMPARE(b.OrderID, bobFirst.OrderID);
        QVERIFY(bob.expect(EXECUTION_REPORT, &b));
        QCOMPARE(b.OrderID, bobSecond.OrderID);
    }

    // An order that would trade with a resting order of its own account is refused whole, with a text that
    // says so; the resting order stays, and trades with others.
    void selfTradeIsRefused() {
        QVERIFY(start(testConfig()));
        SimTestClient alice, bob, carol;
        QVERIFY(logon(alice, "alice", "secret"));
        QVERIFY(logon(bob, "bob", "hunter2"));
        QVERIFY(logon(carol, "carol", "pw"));
        Order resting, r;
        alice.send(newOrder(1, 11, 1, '1', '2', 98.0, 2));
        QVERIFY(alice.expect(EXECUTION_REPORT, &resting));
        bob.send(newOrder(1, 21, 1, '1', '2', 99.0, 1, 8));
        Order bobs;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobs));

        // A sell that would take Bob's buy and then her own: nothing trades.
        alice.send(newOrder(2, 11, 1, '2', '2', 98.0, 2));
        Order refused;
        QVERIFY(alice.expect(EXECUTION_REPORT, &refused));
        QCOMPARE(refused.ExecType, '8');
        QCOMPARE(refused.OrdStatus, '8');
        QCOMPARE(refused.OrdRejReason, 'I');
        QCOMPARE(refused.MsgID, 2u);
        QCOMPARE(refused.CumQty, 0);
        const std::string why = text(fieldText(refused.Text));
        QVERIFY2(why.rfind("Self-Trade", 0) == 0, why.c_str());
        QVERIFY2(why.find(std::to_string(resting.OrderID)) != std::string::npos, why.c_str());
        QVERIFY(alice.quietFor(150));
        QVERIFY(bob.quietFor(1));
        // A market sell is refused the same way.
        alice.send(newOrder(3, 11, 1, '2', '1', 0.0, 3));
        QVERIFY(alice.expect(EXECUTION_REPORT, &refused));
        QCOMPARE(refused.ExecType, '8');
        QCOMPARE(refused.OrdRejReason, 'I');

        // An amend that would cross her own buy is refused; the order keeps its price.
        alice.send(newOrder(4, 11, 1, '2', '2', 100.0, 1));
        Order sell;
        QVERIFY(alice.expect(EXECUTION_REPORT, &sell));
        QCOMPARE(sell.ExecType, '0');
        alice.send(amendOf(sell, 98.0, 2)); // Bob's buy at 99 takes one, her own at 98 would take the other
        Order amendRefused;
        QVERIFY(alice.expect(ORDER_CANCEL_REJECT, &amendRefused));
        QCOMPARE(amendRefused.OrdRejReason, 'I');
        QCOMPARE(amendRefused.OrdStatus, '0');
        QVERIFY(text(fieldText(amendRefused.Text)).rfind("Self-Trade", 0) == 0);
        bob.send(newOrder(2, 21, 1, '1', '2', 100.0, 1, 8));
        Order bobFill;
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobFill));
        QVERIFY(bob.expect(EXECUTION_REPORT, &bobFill));
        QCOMPARE(bobFill.LastPx, 100.0);
        QVERIFY(alice.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.OrderID, sell.OrderID);
        QCOMPARE(r.ExecType, '2');

        // The account, not the user: Carol shares ALICE-B with Alice.
        alice.send(newOrder(5, 12, 2, '1', '2', 88.0, 1));
        QVERIFY(alice.expect(EXECUTION_REPORT, &r));
        QVERIFY(carol.expect(EXECUTION_REPORT, &r));
        carol.send(newOrder(1, 12, 2, '2', '2', 88.0, 1, 11));
        QVERIFY(carol.expect(EXECUTION_REPORT, &refused));
        QCOMPARE(refused.ExecType, '8');
        QCOMPARE(refused.OrdRejReason, 'I');

        // Another account trades with the resting buy (once Bob's own buy above it is gone).
        bob.send(cancelOf(bobs));
        QVERIFY(bob.expect(EXECUTION_REPORT, &r));
        QCOMPARE(r.ExecType, '4');
        bob.send(newOrder(3, 21, 1, '2', '2', 98.0, 3, 8));
        QVERIFY(reportOf(alice, 11, &r)); // after Carol's refused order, which Alice sees too
        QCOMPARE(r.OrderID, resting.OrderID);
        QCOMPARE(r.ExecType, '2');
        QCOMPARE(r.LastPx, 98.0);
    }

    // The history's bar of the day is the session the quote shows: open, high, low, last and volume, at
    // the start, after trades and prices set by hand, and after a restart.
    void todaysBarIsTheSession() {
        QVERIFY(start(dayConfig()));
        m_sim->setSyntheticFills(true);
        MarketDataRecord record(1);
        uint32_t requestId = 60;
        auto dayBar = [&](SimTestClient& c, BarRecord* bar) {
            c.send(barRequest(++requestId, 1, '5', 0, 0xFFFFFFFFu, 1, true));
            const std::optional<std::string> body = c.nextOfType(BAR_DATA_UPDATE);
            auto data = std::make_unique<BarData>();
            if (!body || !decodeMessage(*body, *data) || data->ItemNumber != 1) {
                return false;
            }
            *bar = data->Bars[0];
            return true;
        };
        // Takes in the quote updates until the market is quiet.
        auto follow = [&](SimTestClient& c) {
            while (const std::optional<std::string> body = c.next(200)) {
                if (!body->empty() && ((*body)[0] == MARKET_DATA_INCREMENTAL_REFRESH ||
                                       (*body)[0] == MARKET_DATA_SNAPSHOT_FULL_UPDATE)) {
                    MarketDataUpdate u;
                    decodeMessage(*body, u);
                    record.update(u);
                }
            }
        };
        auto check = [&](const BarRecord& bar) {
            QCOMPARE(bar.Time, static_cast<uint32_t>(nowSeconds() / 86400 * 86400));
            QCOMPARE(bar.Open, record.getPrice(0));
            QCOMPARE(bar.High, record.getPrice(1));
            QCOMPARE(bar.Low, record.getPrice(2));
            QCOMPARE(bar.Close, record.getPrice(5));
            QCOMPARE(bar.Volume, record.getQuantity(3));
        };
        float high = 0;
        int32_t volume = 0;
        {
            SimTestClient c, bob;
            QVERIFY(logon(c, "alice", "secret"));
            QVERIFY(logon(bob, "bob", "hunter2"));
            auto subscribe = request<MarketDataRequest>(MARKET_DATA_REQUEST);
            subscribe.InstrumentID = 1;
            c.send(subscribe);
            follow(c);
            QVERIFY(record.getQuantity(3) > 0); // the generated hours of the day traded
            BarRecord bar;
            QVERIFY(dayBar(c, &bar));
            check(bar);
            if (QTest::currentTestFailed()) {
                return;
            }

            // A new high set by hand, a trade at the ask, a new low set by hand.
            high = record.getPrice(1) + 3;
            QVERIFY(m_sim->setPrice(1, high));
            bob.send(newOrder(1, 21, 1, '1', '1', 0.0, 2, 8));
            follow(c);
            QCOMPARE(record.getPrice(1), high + 1); // bought at the ask, above the price set
            QVERIFY(m_sim->setPrice(1, record.getPrice(2) - 2));
            follow(c);
            QVERIFY(dayBar(c, &bar));
            check(bar);
            if (QTest::currentTestFailed()) {
                return;
            }
            high = record.getPrice(1);
            volume = record.getQuantity(3);
        }

        // After a restart the session goes on where it was.
        QVERIFY(start(dayConfig()));
        SimTestClient c;
        QVERIFY(logon(c, "alice", "secret"));
        auto subscribe = request<MarketDataRequest>(MARKET_DATA_REQUEST);
        subscribe.InstrumentID = 1;
        c.send(subscribe);
        follow(c);
        QCOMPARE(record.getPrice(1), high);
        QCOMPARE(record.getQuantity(3), volume);
        BarRecord bar;
        QVERIFY(dayBar(c, &bar));
        check(bar);
    }

    // Past midnight (UTC, where the day bars begin) the quote's session starts again with the new day's
    // bar, at the last price.
    void theSessionBeginsAgainWithTheNextDaysBar() {
        SimConfig config = testConfig();
        Exchange exchange(config, kAnchor);
        exchange.openSessions(kAnchor + 30);
        Market& m = *exchange.market(1);
        const SimBar today = m.history.currentBar(86400, kAnchor + 30);
        QCOMPARE(m.walk.quote().prices[QuoteState::Opening], today.open);
        QCOMPARE(m.walk.quote().prices[QuoteState::High], today.high);
        QCOMPARE(m.walk.quote().quantities[QuoteState::TotalVol], today.volume);
        const float last = m.walk.quote().prices[QuoteState::LastPx];

        const uint32_t tomorrow = kAnchor / 86400 * 86400 + 86400 + 5;
        const Exchange::Effects fx = exchange.setPrice(1, last + 2, tomorrow);
        const uint32_t opening = 1u << kMdBitFirstPrice;
        QVERIFY(fx.quoteChanges.at(1) & opening);
        const QuoteState& q = m.walk.quote();
        const SimBar next = m.history.currentBar(86400, tomorrow);
        QCOMPARE(next.time, tomorrow - 5);
        QCOMPARE(q.prices[QuoteState::Opening], last);
        QCOMPARE(next.open, last);
        QCOMPARE(q.prices[QuoteState::High], last + 2);
        QCOMPARE(next.high, last + 2);
        QCOMPARE(q.prices[QuoteState::Low], last);
        QCOMPARE(next.low, last);
        QCOMPARE(q.quantities[QuoteState::TotalVol], 0);
        QCOMPARE(next.volume, 0);
    }
};

QTEST_GUILESS_MAIN(TestSimDay)
#include "tst_sim_day.moc"
