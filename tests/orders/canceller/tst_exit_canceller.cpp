// The exit-time canceller against scripted order books: what it collects and cancels, which answers end
// the wait, and the time-out that ends it when the server stays silent.

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/orders/support/OrderTestClient.h"

#include "app/core/Logger.h"
#include "orders/ops/ExitOrderCanceller.h"
#include "orders/ops/OrderOperations.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ordertest;

// A canceller goes through three steps: collectWorkingOrders() arms it with the ids to wait for,
// cancelAll() sends the cancels, and each answer is then handed to it by the test. An id leaves
// the wait when its order ends, its cancel is rejected or its cancel cannot be sent. The call that
// empties the set returns true, emits finished() and disarms the canceller; a time-out also emits
// finished() and disarms it. No report reaches the canceller through the client, so the tests
// control the order of events.
class TestExitCanceller : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void notArmedAnswersFalse();
    void cancelsEveryWorkingOrder();
    void cancelRejectLeavesTheWait();
    void refusedCancelLeavesTheWait();
    void everyCancelRefused();
    void timeOutEndsTheWait();

private:
    // Orders 5 and 6 working on kNative, 7 filled on kPlain.
    void fillBooks();
    // Builds the order's next message from its latest one and keeps it as the new latest, so every
    // call moves the order on. The order must already be in m_latest, or the report would be built
    // on an empty record. The client's books do not see the result unless the caller passes it to
    // receive().
    Order report(std::uint32_t orderID, char execType, char ordStatus, std::int32_t cumQty = 0);

    QTemporaryDir m_folder;
    std::unique_ptr<OrderTestClient> m_client;
    std::map<std::uint32_t, Order> m_latest;
    // Raised before each use and not reset between tests, so no two reports made by report() share
    // a number.
    std::uint32_t m_msgID = 200;
};

void TestExitCanceller::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY(!openDiagnosticLog(m_folder.path() + QStringLiteral("/log")).isEmpty());
}

// New books for every test; m_latest is emptied with them so that it describes the same orders.
void TestExitCanceller::init() {
    m_client = std::make_unique<OrderTestClient>();
    m_latest.clear();
}

void TestExitCanceller::cleanup() {
    m_client.reset();
}

void TestExitCanceller::fillBooks() {
    for (const std::uint32_t id : {5u, 6u}) {
        m_latest[id] = workingReport(kNative, id, 10 + id);
        m_client->receive(m_latest[id]);
    }
    // Order 7 has a quantity of 1, so the fill of 1 below completes it and it is no longer
    // working.
    m_latest[7] = workingReport(kPlain, 7, 17, 1);
    m_client->receive(m_latest[7]);
    m_client->receive(report(7, ExecType::Fill, OrdStatus::Filled, 1));
    // Drops whatever the client sent so far, so that a test counts only the messages it causes
    // itself.
    m_client->clearSent();
}

Order TestExitCanceller::report(std::uint32_t orderID, char execType, char ordStatus, std::int32_t cumQty) {
    m_latest[orderID] = nextReport(m_latest[orderID], ++m_msgID, execType, ordStatus, cumQty);
    return m_latest[orderID];
}

void TestExitCanceller::notArmedAnswersFalse() {
    fillBooks();
    // Working orders are in the books, but without collectWorkingOrders() the canceller has
    // nothing to wait for: every call answers false, nothing is sent and finished() stays silent.
    ExitOrderCanceller canceller(*m_client);
    QSignalSpy finished(&canceller, &ExitOrderCanceller::finished);
    QVERIFY(!canceller.isArmed());
    QVERIFY(!canceller.cancelAll());
    QVERIFY(!canceller.onExecutionReport(report(5, ExecType::Canceled, OrdStatus::Canceled)));
    QVERIFY(!canceller.onCancelReject(m_latest[6]));
    QVERIFY(m_client->sent().empty());
    QCOMPARE(finished.count(), 0);
}

void TestExitCanceller::cancelsEveryWorkingOrder() {
    fillBooks();
    ExitOrderCanceller canceller(*m_client);
    QSignalSpy finished(&canceller, &ExitOrderCanceller::finished);
    QVERIFY(canceller.collectWorkingOrders());
    QCOMPARE(canceller.workingOrderIDs(), (std::set<std::uint32_t>{5, 6}));
    // False means that answers are still due, not that the cancels failed: both are sent, in
    // ascending order of id.
    QVERIFY(!canceller.cancelAll());
    const auto cancels = m_client->sentOrders(ORDER_CANCEL_REQUEST);
    QCOMPARE(cancels.size(), std::size_t(2));
    QCOMPARE(cancels[0].OrderID, 5u);
    QCOMPARE(cancels[1].OrderID, 6u);
    // An ended order that was never collected, and a fill that leaves 6 working: still waiting.
    QVERIFY(!canceller.onExecutionReport(m_latest[7]));
    // 4 of the 10 are filled, so the order is still working and stays in the wait.
    QVERIFY(!canceller.onExecutionReport(report(6, ExecType::PartialFill, OrdStatus::PartiallyFilled, 4)));
    QVERIFY(!canceller.onExecutionReport(report(5, ExecType::Canceled, OrdStatus::Canceled)));
    QCOMPARE(finished.count(), 0);
    // The fill that completes 6 ends the wait, once.
    QVERIFY(canceller.onExecutionReport(report(6, ExecType::Fill, OrdStatus::Filled, 10)));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!canceller.isArmed());
    // The same final report again, after the end: it must not emit finished() a second time.
    QVERIFY(!canceller.onExecutionReport(m_latest[6]));
    QCOMPARE(finished.count(), 1);
}

void TestExitCanceller::cancelRejectLeavesTheWait() {
    fillBooks();
    ExitOrderCanceller canceller(*m_client);
    QVERIFY(canceller.collectWorkingOrders());
    QVERIFY(!canceller.cancelAll());
    // A rejected cancel is an answer too. Order 5 may go on working, but no further message about
    // it is awaited, so only 6 is left.
    QVERIFY(!canceller.onCancelReject(m_latest[5]));
    QCOMPARE(canceller.workingOrderIDs(), (std::set<std::uint32_t>{6}));
    QVERIFY(canceller.onExecutionReport(report(6, ExecType::Canceled, OrdStatus::Canceled)));
}

void TestExitCanceller::refusedCancelLeavesTheWait() {
    fillBooks();
    // Order 5's newest message is an unanswered amend: its cancel is refused with the pending box.
    QVERIFY(amendOrder(*m_client, kNative, 5, 3001.0, std::nullopt));
    m_client->clearSent();
    // Must exist before cancelAll(), because the refused cancel raises its message box inside that
    // call.
    MessageBoxRecorder boxes;
    ExitOrderCanceller canceller(*m_client);
    QVERIFY(canceller.collectWorkingOrders());
    QVERIFY(!canceller.cancelAll());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(canceller.workingOrderIDs(), (std::set<std::uint32_t>{6}));
    // The refusal of order 5 does not stop the loop: order 6 still gets its cancel.
    QCOMPARE(m_client->sentOrders(ORDER_CANCEL_REQUEST).size(), std::size_t(1));
    QVERIFY(canceller.onExecutionReport(report(6, ExecType::Canceled, OrdStatus::Canceled)));
}

void TestExitCanceller::everyCancelRefused() {
    fillBooks();
    // Disconnected only after the books are filled, so there are orders to collect but no way to
    // send their cancels.
    m_client->onDisconnected();
    ExitOrderCanceller canceller(*m_client);
    QSignalSpy finished(&canceller, &ExitOrderCanceller::finished);
    QVERIFY(canceller.collectWorkingOrders());
    // Nothing can leave: nothing to wait for.
    QVERIFY(canceller.cancelAll());
    // finished() has been emitted from within cancelAll(), so a caller has to connect to it before
    // that call.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!canceller.isArmed());
    QVERIFY(m_client->sent().empty());
}

void TestExitCanceller::timeOutEndsTheWait() {
    fillBooks();
    ExitOrderCanceller canceller(*m_client);
    QSignalSpy finished(&canceller, &ExitOrderCanceller::finished);
    QVERIFY(canceller.collectWorkingOrders());
    // A short time-out, with no answer fed in.
    QVERIFY(!canceller.cancelAll(50));
    // wait() runs the event loop that the timer needs and returns as soon as the signal comes;
    // 5000 ms is only the upper limit for a slow machine.
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(canceller.hasTimedOut());
    QVERIFY(!canceller.isArmed());
    // An answer that comes after the time-out changes nothing and emits nothing.
    QVERIFY(!canceller.onExecutionReport(report(5, ExecType::Canceled, OrdStatus::Canceled)));
    QCOMPARE(finished.count(), 1);
}

// Refused cancels raise message boxes, and Qt widgets need more than the application object of the
// guiless main.
QTEST_MAIN(TestExitCanceller)
#include "tst_exit_canceller.moc"
