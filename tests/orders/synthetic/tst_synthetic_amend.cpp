// Amendment by cancel and re-entry, scripted: the helper's cancel, the reports that follow it, and the new
// order or the local reject that ends each amendment.

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/orders/support/OrderTestClient.h"

#include "app/core/ExchangeConfig.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "orders/ops/SyntheticAmendHelper.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ordertest;

namespace {

constexpr std::uint32_t kOrderID = 50;
constexpr std::uint32_t kClOrdID = 20;
// A whole number of the 0.2 ticks that definition() gives the instruments, and different from the
// working price 3000.4, so a re-entered or amended order that kept the old price would fail the
// comparison.
constexpr double kNewPrice = 3001.2;

// These texts share their first 35 characters, so a cut-off text still tells them apart. They run
// to 68, 61 and 72 characters, which is why the tests compare through asStored().
const char* const kInvalidQuantity = "the order can't be amended because the required quantity is invalid.";
const char* const kNewOrderRejected = "the order can't be amended because the new order is rejected.";
const char* const kCannotCancel = "the order can't be amended because the existing order can't be canceled.";

// What follows the cancel, in order.
enum class Step {
    Fill,          // a partial fill up to the step's CumQty
    PendingCancel, // the server's acknowledgement of the cancel request
    Canceled,      // the cancel's report with the step's CumQty
    Rejected,      // a reject reported under the order
    CancelReject,  // the cancel is refused
};

// cumQty is the total filled so far, not an increment: nextReport() derives LastShares by
// subtracting the previous report's CumQty. A CancelReject step ignores it.
struct ScriptStep {
    Step step;
    std::int32_t cumQty;
};

} // namespace

// Lets Qt Test carry the step list through a data column and QFETCH. The macro has to stand at
// global scope, so it follows the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<ScriptStep>)

class TestSyntheticAmend : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no
    // script sees the amendments or rejects of the one before.
    void init();
    void cleanup();

    void script_data();
    void script();
    void nativeAmendElsewhere();
    void quantityNotAboveTheFilled();
    void pendingOrderShowsTheBox();
    void refusedCancelLeavesNoEntry();
    void refusedReentryIsTold();
    void oneHelperAtATime();

private:
    // An order of 10 at 3000.4 with 3 filled, on the listed exchange (or kPlain); returns its latest report.
    Order partlyFilledOrder(std::uint32_t instrument);
    void feed(const Order& report);
    // Gives 101, 102, ... within one test, so each scripted report has an ID of its own; init()
    // restarts the count.
    std::uint32_t nextMsgID() { return 100 + ++m_msgID; }
    std::vector<QString> localRejectTexts();

    QTemporaryDir m_folder;
    std::unique_ptr<IniSetting> m_ini;
    std::unique_ptr<OrderTestClient> m_client;
    // Declared after m_client, to which it is bound, so that default destruction would also end
    // the helper first.
    std::unique_ptr<SyntheticAmendHelper> m_helper;
    std::unique_ptr<EventRecorder> m_rejects;
    // The last report passed to feed(). Each step builds the next report on it, so quantities and
    // flags carry over from report to report.
    Order m_latest;
    std::uint32_t m_msgID = 0;
};

// Puts SHFE on the list of exchanges amended by cancel and re-entry. The settings source has to be
// set before load() reads it, and the closing check makes a configuration problem fail here
// instead of in each script.
void TestSyntheticAmend::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY(!openDiagnosticLog(m_folder.path() + QStringLiteral("/log")).isEmpty());
    m_ini = std::make_unique<IniSetting>(m_folder.path() + QStringLiteral("/user.ini"));
    m_ini->setInt(QStringLiteral("ExchangeConfig"), QStringLiteral("ChineseExchangeCount"), 2);
    m_ini->setString(QStringLiteral("ExchangeConfig"), QStringLiteral("ChineseExchange_1"),
                     QStringLiteral("CFFEX"));
    m_ini->setString(QStringLiteral("ExchangeConfig"), QStringLiteral("ChineseExchange_2"),
                     QStringLiteral("SHFE"));
    ExchangeConfig::setIniSetting(m_ini.get());
    ExchangeConfig::load();
    QVERIFY(ExchangeConfig::isChineseExchange("SHFE"));
}

// The client's constructor logs on and then clears what it sent, so sent() starts empty. The
// recorder is registered before any report is fed and therefore sees each local reject of the
// test.
void TestSyntheticAmend::init() {
    m_client = std::make_unique<OrderTestClient>();
    m_helper = std::make_unique<SyntheticAmendHelper>(*m_client);
    m_rejects = std::make_unique<EventRecorder>();
    m_client->receivers(ReceiverKind::LocalReject).add(m_rejects.get());
    m_msgID = 0;
}

// The receiver list holds a plain pointer to the recorder, so the recorder is removed before it is
// destroyed. The helper goes before the client it works on; if a test has already reset it, the
// second reset does nothing.
void TestSyntheticAmend::cleanup() {
    m_client->receivers(ReceiverKind::LocalReject).remove(m_rejects.get());
    m_helper.reset();
    m_rejects.reset();
    m_client.reset();
}

// Feeds two reports: the working order of 10, then a fill with CumQty 3, which nextReport() turns
// into LastShares 3 and LeavesQty 7. Clearing the sent list afterwards leaves just the amendment's
// own requests to count.
Order TestSyntheticAmend::partlyFilledOrder(std::uint32_t instrument) {
    Order report = workingReport(instrument, kOrderID, kClOrdID);
    // Set on the first report so that the fill, copied from it, carries them too. script() later
    // looks for the same flags and the same Price2 on the re-entered order.
    report.OrderInfoMask = kOrderInfoAmendPassThrough | kOrderInfoSynthetic;
    report.Price2 = 2990.0;
    feed(report);
    feed(nextReport(report, nextMsgID(), ExecType::PartialFill, OrdStatus::PartiallyFilled, 3));
    m_client->clearSent();
    return m_latest;
}

void TestSyntheticAmend::feed(const Order& report) {
    m_client->receive(report);
    m_latest = report;
    // Runs the events the report has queued, so the caller can check the outcome straight away.
    pumpEvents();
}

// The reject's Text holds 63 bytes: the alert shows the start of the longer texts.
QString asStored(const char* text) {
    // left() counts characters, which equals bytes here because the texts are plain ASCII. The
    // 68-character quantity text ends in "inv", while the 61-character one for a rejected new
    // order stays whole.
    return QString::fromUtf8(text).left(63);
}

// Returns the rejects recorded since init(), oldest first, not just those since the last call.
// Pending events are run first so that a reject still in the queue is counted.
std::vector<QString> TestSyntheticAmend::localRejectTexts() {
    pumpEvents();
    std::vector<QString> texts;
    for (const auto* event : m_rejects->of<LocalRejectOrderEvent>()) {
        texts.push_back(QString::fromUtf8(event->getMessage()->Text));
    }
    return texts;
}

// Each row starts from 3 of 10 filled and asks for a new total of 8. The quantity to re-enter is 8
// minus the CumQty of the cancel report, and a result of zero or less ends in a local reject
// instead.
void TestSyntheticAmend::script_data() {
    QTest::addColumn<std::vector<ScriptStep>>("steps");
    QTest::addColumn<int>("reentered");  // quantity of the new order, 0 for none
    QTest::addColumn<QString>("reject"); // the local reject's text, empty for none
    QTest::newRow("cancelled with 3 filled: 5 re-entered")
        << std::vector<ScriptStep>{{Step::Canceled, 3}} << 5 << QString();
    // The cancel report itself brings the 2 extra fills (LastShares 5 - 3 = 2); no fill report
    // comes first. The new order must be 8 - 5 = 3, not the 5 that were open when the amendment
    // was requested.
    QTest::newRow("2 more filled before the cancel: 3 re-entered")
        << std::vector<ScriptStep>{{Step::Canceled, 5}} << 3 << QString();
    QTest::newRow("8 filled before the cancel: nothing open")
        << std::vector<ScriptStep>{{Step::Canceled, 8}} << 0 << asStored(kInvalidQuantity);
    // Here 8 - 10 = -2: a negative remainder must end like a zero one, not reach the server as a
    // quantity.
    QTest::newRow("all 10 filled before the cancel")
        << std::vector<ScriptStep>{{Step::Canceled, 10}} << 0 << asStored(kInvalidQuantity);
    QTest::newRow("cancel refused") << std::vector<ScriptStep>{{Step::CancelReject, 3}} << 0
                                    << asStored(kCannotCancel);
    QTest::newRow("fill in between keeps the amendment")
        << std::vector<ScriptStep>{{Step::Fill, 4}, {Step::Canceled, 4}} << 4 << QString();
    // The acknowledgement says the cancel is under way, not done, so it must neither end the
    // amendment nor enter the new order early.
    QTest::newRow("pending-cancel acknowledgement keeps the amendment")
        << std::vector<ScriptStep>{{Step::PendingCancel, 3}, {Step::Canceled, 3}} << 5 << QString();
    QTest::newRow("rejected under the order")
        << std::vector<ScriptStep>{{Step::Rejected, 3}} << 0 << asStored(kNewOrderRejected);
    // A second cancel report for the same order (a replay, a duplicate) enters nothing more.
    QTest::newRow("no second re-entry")
        << std::vector<ScriptStep>{{Step::Canceled, 3}, {Step::Canceled, 3}} << 5 << QString();
}

// Requests the amendment, checks that just a cancel has left, plays the steps and then checks the
// end state. What happens between is left to the helper's reaction to each report.
void TestSyntheticAmend::script() {
    QFETCH(std::vector<ScriptStep>, steps);
    QFETCH(int, reentered);
    QFETCH(QString, reject);
    const Order order = partlyFilledOrder(kListed);
    QVERIFY(m_helper->amendOrder(order, 8, kNewPrice));
    QVERIFY(m_helper->isAmending(kOrderID));
    const auto cancels = m_client->sentOrders(ORDER_CANCEL_REQUEST);
    QCOMPARE(cancels.size(), std::size_t(1));
    QCOMPARE(cancels[0].OrderID, kOrderID);
    QVERIFY(m_client->sentOrders(ORDER_CANCEL_REPLACE_REQUEST).empty());

    for (const ScriptStep& s : steps) {
        // A Canceled step may find the amendment already ended, as the second one of the replay
        // row does. The other steps must arrive while it is still open, or the row would test
        // nothing.
        QVERIFY(m_helper->isAmending(kOrderID) || s.step == Step::Canceled);
        switch (s.step) {
        case Step::Fill:
            feed(nextReport(m_latest, nextMsgID(), ExecType::PartialFill, OrdStatus::PartiallyFilled,
                            s.cumQty));
            break;
        case Step::PendingCancel:
            feed(nextReport(m_latest, nextMsgID(), ExecType::PendingCancel, OrdStatus::PendingCancel,
                            s.cumQty));
            break;
        case Step::Canceled:
            feed(nextReport(m_latest, nextMsgID(), ExecType::Canceled, OrdStatus::Canceled, s.cumQty));
            break;
        case Step::Rejected:
            feed(nextReport(m_latest, nextMsgID(), ExecType::Rejected, OrdStatus::Rejected, s.cumQty));
            break;
        case Step::CancelReject: {
            // Built by hand because nextReport() keeps the message type, and a refusal differs in
            // exactly that. The order itself is unchanged and goes back to partially filled.
            Order reject = m_latest;
            reject.MsgType = ORDER_CANCEL_REJECT;
            reject.MsgID = nextMsgID();
            reject.OrdStatus = OrdStatus::PartiallyFilled;
            feed(reject);
            break;
        }
        }
    }

    QVERIFY(!m_helper->isAmending(kOrderID));
    // Counts over the whole script, so a replayed cancel that entered a second order would show up
    // as size 2.
    const auto newOrders = m_client->sentOrders(ORDER_SINGLE);
    if (reentered == 0) {
        QVERIFY(newOrders.empty());
    } else {
        QCOMPARE(newOrders.size(), std::size_t(1));
        const Order& entry = newOrders[0];
        QCOMPARE(entry.OrderQty, reentered);
        QCOMPARE(entry.Price, kNewPrice);
        QCOMPARE(entry.AccountID, kAccount);
        QCOMPARE(entry.InstrumentID, kListed);
        QCOMPARE(entry.Side, order.Side);
        QCOMPARE(entry.OrdType, order.OrdType);
        QCOMPARE(entry.TimeInForce, order.TimeInForce);
        QCOMPARE(entry.StrategyID, order.StrategyID);
        QCOMPARE(entry.Price2, 2990.0);
        // The tag and the carried and synthetic flags of the cancelled order; no open/close or hedge.
        QCOMPARE(entry.ReserveBits, std::uint8_t(1));
        QCOMPARE(QByteArray(entry.Reserve1, 5), QByteArray("tag-1"));
        QCOMPARE(entry.OrderInfoMask, kOrderInfoAmendPassThrough | kOrderInfoSynthetic);
    }
    const std::vector<QString> rejects = localRejectTexts();
    if (reject.isEmpty()) {
        QVERIFY(rejects.empty());
    } else {
        QCOMPARE(rejects.size(), std::size_t(1));
        QCOMPARE(rejects[0], reject);
    }
}

void TestSyntheticAmend::nativeAmendElsewhere() {
    // kPlain is on an exchange that is not listed: one native amendment with both price and quantity.
    const Order order = partlyFilledOrder(kPlain);
    // Returns true although nothing is tracked afterwards: a native amendment is a single request,
    // with no cancel report to wait for.
    QVERIFY(m_helper->amendOrder(order, 8, kNewPrice));
    QVERIFY(!m_helper->isAmending(kOrderID));
    QVERIFY(m_client->sentOrders(ORDER_CANCEL_REQUEST).empty());
    const auto amends = m_client->sentOrders(ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(amends.size(), std::size_t(1));
    QCOMPARE(amends[0].OrderID, kOrderID);
    // The native request states the order's new total, 8. The 3 already filled are deducted just
    // for a re-entry, where a new order starts from zero.
    QCOMPARE(amends[0].OrderQty, 8);
    QCOMPARE(amends[0].Price, kNewPrice);
}

// A total of 3 with 3 filled leaves 3 - 3 = 0 to enter. It has to be refused before the cancel
// goes out, or the working order would be lost with nothing to replace it.
void TestSyntheticAmend::quantityNotAboveTheFilled() {
    const Order order = partlyFilledOrder(kListed);
    QVERIFY(!m_helper->amendOrder(order, 3, kNewPrice));
    QVERIFY(!m_helper->isAmending(kOrderID));
    QVERIFY(m_client->sent().empty());
    const std::vector<QString> rejects = localRejectTexts();
    QCOMPARE(rejects.size(), std::size_t(1));
    QCOMPARE(rejects[0], asStored(kInvalidQuantity));
    const Order& reject = *m_rejects->of<LocalRejectOrderEvent>()[0]->getMessage();
    QCOMPARE(reject.MsgType, ORDER_CANCEL_REJECT);
    QCOMPARE(reject.OrderID, kOrderID);
}

void TestSyntheticAmend::pendingOrderShowsTheBox() {
    Order order = partlyFilledOrder(kListed);
    MessageBoxRecorder boxes;
    // Changes this copy alone, while the client's book still has the order as partially filled.
    // The refusal therefore comes from the report handed to amendOrder().
    order.OrdStatus = OrdStatus::PendingReplace;
    QVERIFY(!m_helper->amendOrder(order, 8, kNewPrice));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QStringLiteral("the order can't be amended because it's pending for the previous request."));
    QVERIFY(m_client->sent().empty());
    // A second amendment while the first cancel is unanswered: the book's newest message is pending.
    order.OrdStatus = OrdStatus::PartiallyFilled;
    QVERIFY(m_helper->amendOrder(order, 8, kNewPrice));
    // The copy still reads partially filled, so this refusal has to come from the book, where the
    // first cancel is now the newest message.
    QVERIFY(!m_helper->amendOrder(order, 9, kNewPrice));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(m_client->sentOrders(ORDER_CANCEL_REQUEST).size(), std::size_t(1));
}

void TestSyntheticAmend::refusedCancelLeavesNoEntry() {
    const Order order = partlyFilledOrder(kListed);
    m_client->onDisconnected();
    // The cancel can't leave while offline. If its amendment stayed registered, the cancel report
    // fed below would enter an order nobody is waiting for any more.
    QVERIFY(!m_helper->amendOrder(order, 8, kNewPrice));
    QCOMPARE(m_helper->amendmentCount(), std::size_t(0));
    QVERIFY(m_client->sent().empty());
    // A later cancel report of that order (cancelled elsewhere) enters nothing.
    feed(nextReport(m_latest, nextMsgID(), ExecType::Canceled, OrdStatus::Canceled, 3));
    QVERIFY(m_client->sentOrders(ORDER_SINGLE).empty());
}

void TestSyntheticAmend::refusedReentryIsTold() {
    const Order order = partlyFilledOrder(kListed);
    QVERIFY(m_helper->amendOrder(order, 8, kNewPrice));
    // The connection goes between the cancel and its report: the replacement can't leave.
    m_client->onDisconnected();
    // Hands the report straight to the helper because the client is disconnected by now; m_latest
    // therefore stays at the partial fill.
    m_helper->onExecutionReport(
        nextReport(m_latest, nextMsgID(), ExecType::Canceled, OrdStatus::Canceled, 3));
    QVERIFY(m_client->sentOrders(ORDER_SINGLE).empty());
    const std::vector<QString> rejects = localRejectTexts();
    QCOMPARE(rejects.size(), std::size_t(1));
    QCOMPARE(rejects[0], asStored(kNewOrderRejected));
    QVERIFY(!m_helper->isAmending(kOrderID));
}

void TestSyntheticAmend::oneHelperAtATime() {
    QCOMPARE(SyntheticAmendHelper::current(), m_helper.get());
    {
        // A second helper must not take over current(), neither while it lives nor by its end: the
        // first one stays current until it is reset below.
        SyntheticAmendHelper second(*m_client);
        QCOMPARE(SyntheticAmendHelper::current(), m_helper.get());
    }
    m_helper.reset();
    QCOMPARE(SyntheticAmendHelper::current(), nullptr);
    // The helper left the receiver list with its destruction: reports reach nobody dead.
    feed(workingReport(kListed, 60, 30));
}

QTEST_MAIN(TestSyntheticAmend)
#include "tst_synthetic_amend.moc"
