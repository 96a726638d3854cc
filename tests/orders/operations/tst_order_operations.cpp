// The order operations against the simulated trading server: every request is read back as the server
// decoded it from the wire (the simulator's log of received order requests).

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/support/SimSession.h"

#include "app/core/AppDataHelper.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/MsgType.h"
#include "client/wire/OrderBook.h"
#include "orders/ops/OrderOperations.h"
#include "sim/Simulator.h"

#include <QtTest>

#include <cstring>

using testsupport::SimSession;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kAccount = 31;
constexpr std::uint32_t kNative = 201;    // every order type natively, quoted
constexpr std::uint32_t kPlain = 202;     // Limit and Market only
constexpr std::uint32_t kUnquoted = 203;  // never subscribed: the client holds no quote of it
constexpr std::uint32_t kLimitOnly = 204; // Limit only

quorvex::sim::SimConfig config() {
    quorvex::sim::SimConfig c = SimSession::defaultConfig();
    c.instruments[1].ordTypeMask = 0x41;
    quorvex::sim::InstrumentSpec limitOnly = c.instruments[0];
    limitOnly.id = kLimitOnly;
    limitOnly.symbol = "S204";
    limitOnly.code = "C204";
    limitOnly.exchSecurityId = "C204";
    limitOnly.ordTypeMask = 0x1;
    limitOnly.referencePrice = 3456.2;
    c.instruments.push_back(limitOnly);
    return c;
}

} // namespace

class TestOrderOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void limitAndMarketOnTheWire();
    void syntheticStopMasksOnTheWire();
    void amendAndCancelOnTheWire();
    void pendingOrderIsRefused();
    void reverseShortOfThreeAtMarket();
    void closeLongOfFour();
    void flatPositionSendsNothing();
    void limitAdjustAtTheBestPrice();
    void offlineNothingLeaves();
    void closeAndReverseOfflineAreTold();
    void unnumberedOrderIsPending();

private:
    TradeClient& client() { return m_session->client(); }
    quorvex::sim::Simulator& sim() { return m_session->simulator(); }
    // The requests the server has received since the last clear, once there are at least n.
    std::vector<Order> requests(std::size_t n);
    // The OrderID of the order whose new order request had this ClOrdID, once acknowledged.
    std::uint32_t acknowledged(std::uint32_t instrument, std::uint32_t clOrdID);
    // Places a buy or sell limit away from the market and returns its OrderID once it is acknowledged.
    std::uint32_t restingOrder(char side, double price, std::int32_t quantity,
                               std::uint32_t* clOrdID = nullptr);
    // Waits for the order's latest execution report to have this ExecType.
    bool latestReportIs(std::uint32_t orderID, char execType);
    // Waits for the logical position to reach quantity.
    bool positionIs(std::uint32_t instrument, std::int32_t quantity);
    // Sends a market order and waits until it filled.
    bool fillAtMarket(std::uint32_t instrument, char side, std::int32_t quantity);

    std::unique_ptr<SimSession> m_session;
};

void TestOrderOperations::initTestCase() {
    AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    AppDataHelper::initDataDir();
}

void TestOrderOperations::init() {
    m_session = std::make_unique<SimSession>();
    QVERIFY(m_session->start(config()));
    sim().clearOrderRequests();
}

void TestOrderOperations::cleanup() {
    m_session.reset();
}

std::vector<Order> TestOrderOperations::requests(std::size_t n) {
    std::vector<Order> received;
    waitUntil([&] {
        received = sim().orderRequests();
        return received.size() >= n;
    });
    return received;
}

std::uint32_t TestOrderOperations::acknowledged(std::uint32_t instrument, std::uint32_t clOrdID) {
    std::uint32_t orderID = 0;
    waitUntil([&] {
        client().withOrderBook(instrument, [&](const OrderBook& book) {
            for (const std::uint32_t id : book.allOrders()) {
                const Order report = book.lastExecutionReport(id);
                if (report.ClOrdID == clOrdID && report.OrderID != 0) {
                    orderID = report.OrderID;
                }
            }
        });
        return orderID != 0;
    });
    return orderID;
}

std::uint32_t TestOrderOperations::restingOrder(char side, double price, std::int32_t quantity,
                                                std::uint32_t* clOrdID) {
    std::set<std::uint32_t> ids;
    if (!sendNewOrder(client(), kNative, kAccount, '2', '0', '0', '0', side, price, 0, quantity, false, 0,
                      false, nullptr, &ids)) {
        return 0;
    }
    if (clOrdID != nullptr) {
        *clOrdID = *ids.begin();
    }
    return acknowledged(kNative, *ids.begin());
}

bool TestOrderOperations::latestReportIs(std::uint32_t orderID, char execType) {
    return waitUntil([&] {
        bool matches = false;
        client().withOrderBook(kNative, [&](const OrderBook& book) {
            matches = book.lastExecutionReport(orderID).ExecType == execType;
        });
        return matches;
    });
}

bool TestOrderOperations::positionIs(std::uint32_t instrument, std::int32_t quantity) {
    return waitUntil([&] {
        const auto position = client().logicalPosition(kAccount, 0, instrument);
        return position && position->getPosition() == quantity;
    });
}

bool TestOrderOperations::fillAtMarket(std::uint32_t instrument, char side, std::int32_t quantity) {
    const auto before = client().logicalPosition(kAccount, 0, instrument);
    const std::int32_t start = before ? before->getPosition() : 0;
    if (!sendNewOrder(client(), instrument, kAccount, '1', '0', '0', '0', side, 0, 0, quantity, false, 0,
                      false)) {
        return false;
    }
    return positionIs(instrument, start + (side == '1' ? quantity : -quantity));
}

void TestOrderOperations::limitAndMarketOnTheWire() {
    std::set<std::uint32_t> ids;
    char block[kReserveBlockLength];
    makeTagReserveBlock(QStringLiteral("swing"), block);
    // A price that arrived as a float quote leaves as its decimal value.
    QVERIFY(sendNewOrder(client(), kNative, kAccount, '2', '0', '1', '2', '1', static_cast<double>(2990.4f),
                         0, 2, false, 0, false, block, &ids));
    QVERIFY(sendNewOrder(client(), kNative, kAccount, '1', '0', '0', '0', '1', 101.5, 2999.8, 2, false, 0,
                         false, nullptr, &ids));
    const auto received = requests(2);
    QCOMPARE(received.size(), std::size_t(2));
    const Order& limit = received[0];
    QCOMPARE(limit.MsgType, ORDER_SINGLE);
    QCOMPARE(limit.Side, '1');
    QCOMPARE(limit.OrdType, '2');
    QCOMPARE(limit.TimeInForce, '0');
    QCOMPARE(limit.AccountID, kAccount);
    QCOMPARE(limit.InstrumentID, kNative);
    QCOMPARE(limit.UserID, std::uint32_t(SimSession::kUserID));
    QCOMPARE(limit.StrategyID, 0u);
    QCOMPARE(limit.Price, 2990.4);
    QCOMPARE(limit.Price2, 0.0);
    QCOMPARE(limit.OrderQty, 2);
    QCOMPARE(limit.ExpireDate, 0u);
    // Open/close "1" and hedge "2" were passed: a new order carries neither.
    QCOMPARE(limit.OrderInfoMask, 0u);
    QCOMPARE(limit.ReserveBits, std::uint8_t(1));
    QCOMPARE(QByteArray(limit.Reserve1, 5), QByteArray("swing"));
    QVERIFY(ids.count(limit.ClOrdID) == 1);
    const Order& market = received[1];
    QCOMPARE(market.OrdType, '1');
    QCOMPARE(market.Price, 0.0);
    QCOMPARE(market.Price2, 2999.8);
    QVERIFY(ids.count(market.ClOrdID) == 1);
    QVERIFY(market.ClOrdID != limit.ClOrdID);
    // The limit rests, the market order fills.
    QVERIFY(acknowledged(kNative, limit.ClOrdID) != 0);
    QVERIFY(positionIs(kNative, 2));
}

void TestOrderOperations::syntheticStopMasksOnTheWire() {
    QVERIFY(sendNewOrder(client(), kPlain, kAccount, '3', '0', '0', '0', '1', 125.0, 0, 1, false, 0, true));
    QVERIFY(sendNewOrder(client(), kPlain, kAccount, '3', '1', '0', '0', '2', 115.0, 0, 1, false, 0, true));
    QVERIFY(sendNewOrder(client(), kNative, kAccount, '3', '0', '0', '0', '1', 3100.0, 0, 1, false, 0, true));
    const auto received = requests(3);
    QCOMPARE(received.size(), std::size_t(3));
    QCOMPARE(received[0].OrdType, '3');
    QCOMPARE(received[0].TimeInForce, '0');
    QCOMPARE(received[0].OrderInfoMask, kOrderInfoSynthetic | kOrderInfoServerTrigger);
    QCOMPARE(received[1].TimeInForce, '1');
    QCOMPARE(received[1].OrderInfoMask, kOrderInfoSynthetic | kOrderInfoServerTrigger | kOrderInfoServerGtc);
    // The instrument offers Stop itself: the synthetic flag alone.
    QCOMPARE(received[2].OrderInfoMask, kOrderInfoSynthetic);
}

void TestOrderOperations::amendAndCancelOnTheWire() {
    std::uint32_t clOrdID = 0;
    const std::uint32_t orderID = restingOrder('1', 2000.0, 10, &clOrdID);
    QVERIFY(orderID != 0);
    sim().clearOrderRequests();

    QVERIFY(amendOrder(client(), kNative, orderID, static_cast<double>(2000.6f), 8));
    auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    const Order& amend = received[0];
    QCOMPARE(amend.MsgType, ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(amend.OrderID, orderID);
    // The latest report's ClOrdID travels as the request's own.
    QCOMPARE(amend.ClOrdID, clOrdID);
    QCOMPARE(amend.Price, 2000.6);
    QCOMPARE(amend.OrderQty, 8);
    QCOMPARE(amend.Side, '1');
    QCOMPARE(amend.OrdType, '2');
    QCOMPARE(amend.TimeInForce, '0');
    QCOMPARE(amend.AccountID, kAccount);
    QCOMPARE(amend.InstrumentID, kNative);
    QVERIFY(latestReportIs(orderID, ExecType::Replaced));

    sim().clearOrderRequests();
    QVERIFY(cancelOrder(client(), kNative, orderID));
    received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    const Order& cancel = received[0];
    QCOMPARE(cancel.MsgType, ORDER_CANCEL_REQUEST);
    QCOMPARE(cancel.OrderID, orderID);
    QCOMPARE(cancel.ClOrdID, clOrdID);
    QCOMPARE(cancel.Side, '1');
    QCOMPARE(cancel.AccountID, kAccount);
    QCOMPARE(cancel.Price, 2000.6);
    QVERIFY(latestReportIs(orderID, ExecType::Canceled));
}

void TestOrderOperations::pendingOrderIsRefused() {
    const std::uint32_t orderID = restingOrder('2', 4000.0, 1);
    QVERIFY(orderID != 0);
    sim().clearOrderRequests();
    MessageBoxRecorder boxes;
    // The server stops reading for a while: the cancel stays unanswered.
    QVERIFY(sim().stall(m_session->sessionId(), 1500));
    QVERIFY(cancelOrder(client(), kNative, orderID));
    QVERIFY(!cancelOrder(client(), kNative, orderID));
    QVERIFY(!amendOrder(client(), kNative, orderID, 4000.2, 2));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("the order can't be canceled because it's pending for the previous request."));
    QCOMPARE(boxes.boxes[1].text,
             QStringLiteral("the order can't be amended because it's pending for the previous request."));
    QVERIFY(latestReportIs(orderID, ExecType::Canceled));
    // Only the first cancel reached the server.
    const auto received = sim().orderRequests();
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].MsgType, ORDER_CANCEL_REQUEST);
}

void TestOrderOperations::reverseShortOfThreeAtMarket() {
    // The client never subscribed to the instrument: a market reverse needs no quote.
    QVERIFY(!client().marketData(kUnquoted).has_value());
    QVERIFY(fillAtMarket(kUnquoted, '2', 3));
    sim().clearOrderRequests();
    MessageBoxRecorder boxes;
    QVERIFY(reversePosition(client(), kAccount, kUnquoted, 0, false));
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].MsgType, ORDER_SINGLE);
    QCOMPARE(received[0].Side, '1');
    QCOMPARE(received[0].OrdType, '1');
    QCOMPARE(received[0].TimeInForce, '0');
    QCOMPARE(received[0].OrderQty, 6);
    QCOMPARE(received[0].Price, 0.0);
    QCOMPARE(received[0].OrderInfoMask, 0u);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(positionIs(kUnquoted, 3));
}

void TestOrderOperations::closeLongOfFour() {
    QVERIFY(fillAtMarket(kNative, '1', 4));
    sim().clearOrderRequests();
    MessageBoxRecorder boxes(QMessageBox::Cancel);
    QVERIFY(!closePosition(client(), kAccount, kNative, 0, true));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Question);
    QCOMPARE(boxes.last().title, QStringLiteral("Close Position"));
    QCOMPARE(boxes.last().text, QStringLiteral("Do you want to close the following position?"));
    QCOMPARE(boxes.last().informativeText, QStringLiteral("C201 - Long Position:4"));
    QCOMPARE(boxes.last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    boxes.answerWith(QMessageBox::Ok);
    QVERIFY(closePosition(client(), kAccount, kNative, 0, true));
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].Side, '2');
    QCOMPARE(received[0].OrdType, '1');
    QCOMPARE(received[0].OrderQty, 4);
    QVERIFY(positionIs(kNative, 0));
}

void TestOrderOperations::flatPositionSendsNothing() {
    MessageBoxRecorder boxes;
    // Unknown position, with and without confirmation; unknown instrument.
    QVERIFY(!closePosition(client(), kAccount, kPlain, 0, true));
    QVERIFY(!reversePosition(client(), kAccount, kPlain, 0, false));
    QVERIFY(!closePosition(client(), kAccount, 999, 0, true));
    // A position that went back to flat.
    QVERIFY(fillAtMarket(kPlain, '1', 2));
    QVERIFY(fillAtMarket(kPlain, '2', 2));
    sim().clearOrderRequests();
    QVERIFY(!closePosition(client(), kAccount, kPlain, 0, true));
    QVERIFY(!reversePosition(client(), kAccount, kPlain, 0, true));
    QTest::qWait(100);
    QCOMPARE(sim().orderRequests().size(), std::size_t(0));
    QCOMPARE(boxes.count(), 0);
}

void TestOrderOperations::limitAdjustAtTheBestPrice() {
    QVERIFY(client().subscribeMarketData(kLimitOnly, true));
    QVERIFY(waitUntil([&] {
        const auto quote = client().marketData(kLimitOnly);
        return quote && quote->getDepthPrice('2', 1) > 0;
    }));
    const float ask = client().marketData(kLimitOnly)->getDepthPrice('2', 1);
    const SecurityDefinition definition = *client().security(kLimitOnly);
    QVERIFY(adjustPosition(client(), definition, kAccount, kLimitOnly, '1', 2, 0));
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].OrdType, '2');
    QCOMPARE(received[0].Side, '1');
    // The float ask leaves as the double of its decimal text.
    QCOMPARE(received[0].Price, QString::number(static_cast<double>(ask), 'f', 1).toDouble());
}

void TestOrderOperations::offlineNothingLeaves() {
    const std::uint32_t orderID = restingOrder('1', 2000.0, 1);
    QVERIFY(orderID != 0);
    client().disconnect();
    QVERIFY(waitUntil([&] { return !client().isOnline(); }));
    MessageBoxRecorder boxes;
    std::set<std::uint32_t> ids;
    QVERIFY(!sendNewOrder(client(), kNative, kAccount, '2', '0', '0', '0', '1', 2000.0, 0, 1, false, 0, false,
                          nullptr, &ids));
    QVERIFY(ids.empty());
    QVERIFY(!cancelOrder(client(), kNative, orderID));
    QVERIFY(!amendOrder(client(), kNative, orderID, 2000.2, 1));
    // Nothing was filed either: no request waits to leave once the connection is back.
    QCOMPARE(client().pendingNewOrders().size(), std::size_t(0));
    QCOMPARE(client().pendingCancelOrders().size(), std::size_t(0));
    QCOMPARE(client().pendingAmendOrders().size(), std::size_t(0));
    QCOMPARE(boxes.count(), 0);
}

// Offline, closing and reversing a position tell the trader why nothing happens, before any question.
void TestOrderOperations::closeAndReverseOfflineAreTold() {
    QVERIFY(fillAtMarket(kNative, '1', 2));
    client().disconnect();
    QVERIFY(waitUntil([&] { return !client().isOnline(); }));
    MessageBoxRecorder boxes;
    QVERIFY(!closePosition(client(), kAccount, kNative, 0, true));
    QVERIFY(!reversePosition(client(), kAccount, kNative, 0, false));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Warning"));
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("The position can't be closed because the client is offline, "
                            "please reconnect and try it again."));
    QCOMPARE(boxes.boxes[1].text, QStringLiteral("The position can't be reversed because the client is "
                                                 "offline, please reconnect and try it again."));
    // A flat or unknown position stays silent, offline too.
    QVERIFY(!closePosition(client(), kAccount, kPlain, 0, true));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(client().pendingNewOrders().size(), std::size_t(0));
}

// An order the server has not numbered (OrderID 0) still waits for the answer to its new request: a cancel
// or an amendment of it is refused with the pending warning and nothing leaves, whatever else the book
// files under OrderID 0.
void TestOrderOperations::unnumberedOrderIsPending() {
    // A reject that names no order, filed under OrderID 0: no request is pending there, and a cancel of
    // "order 0" must not take it for an order to cancel.
    Order stray;
    std::memset(&stray, 0, sizeof stray);
    stray.MsgType = EXECUTION_REPORT;
    stray.ExecType = ExecType::Rejected;
    stray.OrdStatus = OrdStatus::Rejected;
    stray.InstrumentID = kNative;
    stray.AccountID = kAccount;
    stray.UserID = SimSession::kUserID;
    stray.ClOrdID = 4242;
    stray.Side = '1';
    stray.OrdType = '2';
    stray.OrderQty = 1;
    stray.Price = 2000.0;
    QVERIFY(sim().pushRecord(m_session->sessionId(), stray));
    QVERIFY(waitUntil([&] {
        const std::optional<OrderBook> book = client().orderBook(kNative);
        return book && book->lastMessage(0).ClOrdID == 4242;
    }));
    sim().clearOrderRequests();
    MessageBoxRecorder boxes;
    QVERIFY(!cancelOrder(client(), kNative, 0));
    QVERIFY(!amendOrder(client(), kNative, 0, 2000.2, 1));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("the order can't be canceled because it's pending for the previous request."));
    QCOMPARE(boxes.boxes[1].text,
             QStringLiteral("the order can't be amended because it's pending for the previous request."));
    QTest::qWait(50);
    QVERIFY(sim().orderRequests().empty());
}

QTEST_MAIN(TestOrderOperations)
#include "tst_order_operations.moc"
