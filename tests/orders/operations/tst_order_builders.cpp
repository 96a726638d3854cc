// The order operations against a trade client without a socket: what they build, what they refuse and
// what reaches the client's hand-over, read back from the encoded bodies the client would have sent.

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/orders/support/OrderTestClient.h"

#include "app/core/Logger.h"
#include "orders/ops/OrderOperations.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace ordertest;

// The tests look at an order at two stages. The build functions return a message without sending
// it, so its fields can be compared directly. sendNewOrder(), amendOrder(), cancelOrder() and
// adjustPosition() go on to the client, and sentOrders() decodes what it would have put on the
// wire. A refusal is therefore tested by its false answer and also by what is absent: no message
// sent, no pending order, no id handed back. Each test makes its own client, so the order of the
// tests does not matter.
class TestOrderBuilders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void roundOrderPrice_data();
    void roundOrderPrice();
    void syntheticMask_data();
    void syntheticMask();
    void newOrderFields();
    void openCloseAndHedgeNeverSent();
    void goodTillDateNeedsItsExpiry();
    void refusals_data();
    void refusals();
    void amendAndCancelAreCopiesOfTheReport();
    void amendWithoutValuesResendsTheReport();
    void pendingOrderIsNotTouched();
    void adjustWithoutPriceShowsTheBox();
    void reserveBlock();
    void tagIsCutOnACharacter_data();
    void tagIsCutOnACharacter();
    void localRejects();
    void positionTexts();

private:
    QTemporaryDir m_folder;
};

void TestOrderBuilders::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY(!openDiagnosticLog(m_folder.path() + QStringLiteral("/log")).isEmpty());
}

// The price is rounded to a whole number of ticks and then cleaned to its decimal value. For
// 3456.29 on a 0.2 tick that is 17281.45 ticks, so 17281, which gives 3456.2.
void TestOrderBuilders::roundOrderPrice_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("tick");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("expected");
    // A float quote widened to double is a hair off its decimal value; it leaves as the decimal value.
    QTest::newRow("float quote on a 0.2 tick") << 1 << 0.2f << static_cast<double>(3456.2f) << 3456.2;
    QTest::newRow("between ticks rounds to the nearer") << 1 << 0.2f << 3456.29 << 3456.2;
    // 3456.3 is 17281.5 ticks, which becomes 17282.
    QTest::newRow("half a tick rounds away from zero") << 1 << 0.2f << 3456.3 << 3456.4;
    // The float nearest to this price is 123456.78125, off by an eighth of a tick.
    QTest::newRow("large price, fine tick") << 2 << 0.01f << static_cast<double>(123456.78f) << 123456.78;
    // The price is 98765431 ticks, so even a tiny error in the tick size is multiplied by nearly a
    // hundred million.
    QTest::newRow("many ticks do not drift") << 2 << 0.01f << 987654.31 << 987654.31;
    // -12.26 is -24.52 ticks; the nearest whole number is -25, which gives -12.5.
    QTest::newRow("negative spread price") << 1 << 0.5f << -12.26 << -12.5;
    // 100.4 is 200.8 ticks, so 201 and thus 100.5. Rounding to the 0 decimals afterwards would
    // take the price off the tick.
    QTest::newRow("tick finer than the decimals") << 0 << 0.5f << 100.4 << 100.5;
    // A tick of 0 cannot be divided by, so only the decimals count.
    QTest::newRow("no tick: decimals only") << 2 << 0.0f << 10.005001 << 10.01;
    QTest::newRow("zero") << 1 << 0.2f << 0.0 << 0.0;
}

void TestOrderBuilders::roundOrderPrice() {
    QFETCH(int, decimals);
    QFETCH(float, tick);
    QFETCH(double, price);
    QFETCH(double, expected);
    const SecurityDefinition d = definition(1, 0x41, decimals, tick);
    // Exactly the double of the decimal text, not merely close to it.
    QCOMPARE(::roundOrderPrice(d, price), expected);
}

// The bits add up independently. 0x8 is in every synthetic row, 0x2000 comes with carry and 0x800
// with a synthetic order of time in force '1'. 0x1000 is in the stop rows whose instrument lacks
// that stop, and in both if-touched rows. The richest row, 0x3808, is 0x2000 + 0x1000 + 0x800 +
// 0x8.
void TestOrderBuilders::syntheticMask_data() {
    QTest::addColumn<unsigned>("instrument");
    QTest::addColumn<char>("ordType");
    QTest::addColumn<char>("timeInForce");
    QTest::addColumn<bool>("synthetic");
    QTest::addColumn<bool>("carry");
    QTest::addColumn<unsigned>("mask");
    QTest::newRow("plain limit") << unsigned(kNative) << '2' << '0' << false << false << 0u;
    QTest::newRow("carried flag") << unsigned(kNative) << '2' << '0' << false << true << 0x2000u;
    QTest::newRow("#Stop, Stop native") << unsigned(kNative) << '3' << '0' << true << false << 0x8u;
    QTest::newRow("#Stop, no native Stop") << unsigned(kPlain) << '3' << '0' << true << false << 0x1008u;
    QTest::newRow("#Stop-GTC, no native Stop") << unsigned(kPlain) << '3' << '1' << true << false << 0x1808u;
    QTest::newRow("#Stop-GTC, Stop native") << unsigned(kNative) << '3' << '1' << true << false << 0x808u;
    QTest::newRow("#Market-If-Touched") << unsigned(kNative) << 'C' << '0' << true << false << 0x1008u;
    QTest::newRow("#Limit-GTC") << unsigned(kPlain) << '2' << '1' << true << false << 0x808u;
    QTest::newRow("#Stop-Limit, none native") << unsigned(kPlain) << '4' << '0' << true << false << 0x1008u;
    QTest::newRow("#Stop-Limit, native") << unsigned(kNative) << '4' << '0' << true << false << 0x8u;
    QTest::newRow("#Stop-Limit-GTC") << unsigned(kPlain) << '4' << '1' << true << true << 0x3808u;
    QTest::newRow("#Limit-If-Touched") << unsigned(kLimitOnly) << 'D' << '0' << true << false << 0x1008u;
    QTest::newRow("synthetic limit gains nothing more")
        << unsigned(kPlain) << '2' << '0' << true << false << 0x8u;
    // The bits follow the synthetic argument and not the instrument: the same stop without it gets
    // none, although kPlain has no native stop.
    QTest::newRow("stop not synthetic") << unsigned(kPlain) << '3' << '0' << false << false << 0u;
}

void TestOrderBuilders::syntheticMask() {
    QFETCH(unsigned, instrument);
    QFETCH(char, ordType);
    QFETCH(char, timeInForce);
    QFETCH(bool, synthetic);
    QFETCH(bool, carry);
    QFETCH(unsigned, mask);
    OrderTestClient c;
    // After the time in force come the open/close code, the hedge code and the side, all plain
    // characters, so the compiler does not notice when two are swapped.
    QVERIFY(sendNewOrder(c, instrument, kAccount, ordType, timeInForce, '0', '0', '1', 3000.2, 3000.0, 1,
                         carry, 0, synthetic));
    const auto sent = c.sentOrders(ORDER_SINGLE);
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].OrderInfoMask, mask);
}

void TestOrderBuilders::newOrderFields() {
    OrderTestClient c;
    // Both calls are given this set, and each adds the id of its order without removing the
    // earlier one.
    std::set<std::uint32_t> ids;
    QVERIFY(sendNewOrder(c, kNative, kAccount, '2', '0', '0', '0', '2', 3000.4, 2999.8, 7, false, 0, false,
                         nullptr, &ids));
    // The market order built with a price leaves with Price 0 and keeps its second price.
    QVERIFY(sendNewOrder(c, kNative, kAccount, '1', '3', '0', '0', '1', 101.5, 99.2, 2, false, 0, false,
                         nullptr, &ids));
    const auto sent = c.sentOrders(ORDER_SINGLE);
    QCOMPARE(sent.size(), std::size_t(2));
    const Order& limit = sent[0];
    QCOMPARE(limit.Side, '2');
    QCOMPARE(limit.OrdType, '2');
    QCOMPARE(limit.TimeInForce, '0');
    QCOMPARE(limit.AccountID, kAccount);
    QCOMPARE(limit.InstrumentID, kNative);
    QCOMPARE(limit.UserID, kUserID);
    QCOMPARE(limit.Price, 3000.4);
    QCOMPARE(limit.Price2, 2999.8);
    QCOMPARE(limit.OrderQty, 7);
    QCOMPARE(limit.OrderInfoMask, 0u);
    // No expiry and no reserve block were passed, so both fields leave as 0.
    QCOMPARE(limit.ExpireDate, 0u);
    QCOMPARE(limit.ReserveBits, std::uint8_t(0));
    // A lower bound is enough to show that the field was filled from the clock in seconds, without
    // depending on the moment of the run.
    QVERIFY(limit.TransactTime > 1'700'000'000u);
    const Order& market = sent[1];
    QCOMPARE(market.OrdType, '1');
    QCOMPARE(market.TimeInForce, '3');
    QCOMPARE(market.Price, 0.0);
    QCOMPARE(market.Price2, 99.2);
    QCOMPARE(ids, (std::set<std::uint32_t>{limit.ClOrdID, market.ClOrdID}));
    // Ids are given out in rising order, so a later order has the higher one.
    QVERIFY(market.ClOrdID > limit.ClOrdID);
    // Filed as pending new, announced to the windows.
    QVERIFY(c.pendingNewOrders().contains(limit.ClOrdID));
}

void TestOrderBuilders::openCloseAndHedgeNeverSent() {
    OrderTestClient c;
    // Every open/close code is tried with hedge code '2', which alone would set a bit if it were
    // passed on.
    for (const char code : {'1', '2', '3', '4', '5', '6'}) {
        QVERIFY(sendNewOrder(c, kNative, kAccount, '2', '0', code, '2', '1', 3000.0, 0, 1, false, 0, false));
    }
    for (const Order& order : c.sentOrders(ORDER_SINGLE)) {
        QCOMPARE(order.OrderInfoMask, 0u);
    }
    // The builder itself sets the bits when asked: it is sendNewOrder that never asks.
    const Order built =
        buildNewOrderMessage(c, kNative, kAccount, '2', '0', '3', '2', 9, '1', 3000.0, 0, 1, false, 0, false);
    QCOMPARE(built.OrderInfoMask, kOrderInfoClose | kOrderInfoHedger);
    char openClose = 0;
    char hedge = 0;
    getOpenCloseAndHedge(built.OrderInfoMask, &openClose, &hedge);
    QCOMPARE(openClose, '3');
    QCOMPARE(hedge, '2');
}

void TestOrderBuilders::goodTillDateNeedsItsExpiry() {
    OrderTestClient c;
    // Time in force '6' needs an expiry, and the default argument gives none, so the order is
    // refused before it reaches the client.
    QVERIFY(!sendNewOrder(c, kNative, kAccount, '2', '6', '0', '0', '1', 3000.0, 0, 1, false, 0, false));
    QVERIFY(c.sentOrders(ORDER_SINGLE).empty());
    QVERIFY(sendNewOrder(c, kNative, kAccount, '2', '6', '0', '0', '1', 3000.0, 0, 1, false, 0, false,
                         nullptr, nullptr, 20261231));
    const auto sent = c.sentOrders(ORDER_SINGLE);
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].TimeInForce, '6');
    QCOMPARE(sent[0].ExpireDate, 20261231u);
}

// The refusals happen at different points: without a connection, on an instrument that has no
// definition, and at the hand-over to the client once the order is complete.
void TestOrderBuilders::refusals_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<unsigned>("instrument");
    QTest::addColumn<unsigned>("strategy");
    QTest::newRow("offline") << false << unsigned(kNative) << 0u;
    QTest::newRow("unknown instrument") << true << 999u << 0u;
    // Strategies are off: the trade client refuses a strategy order.
    QTest::newRow("refused by the client") << true << unsigned(kNative) << unsigned(kPlain);
}

void TestOrderBuilders::refusals() {
    QFETCH(bool, online);
    QFETCH(unsigned, instrument);
    QFETCH(unsigned, strategy);
    OrderTestClient c;
    if (!online) {
        c.onDisconnected();
    }
    // Checks that the offline row really is offline; for the online rows it is true in any case.
    QVERIFY(!c.isOnline() || online);
    std::set<std::uint32_t> ids;
    QVERIFY(!sendNewOrder(c, instrument, kAccount, '2', '0', '0', '0', '1', 3000.0, 0, 1, false, strategy,
                          false, nullptr, &ids));
    // The id is handed back only for an order that the client accepted. A caller can therefore
    // take every id in the set for an order on its way.
    QVERIFY(ids.empty());
    QVERIFY(c.sentOrders(ORDER_SINGLE).empty());
    QCOMPARE(c.pendingNewOrders().size(), std::size_t(0));
}

void TestOrderBuilders::amendAndCancelAreCopiesOfTheReport() {
    Order report = workingReport(kNative, 40, 12);
    // Values that neither builder is given, so they can reach the request only by being copied
    // from the report.
    report.CumQty = 3;
    report.OrderInfoMask = 0x2008;
    const Order amend = buildAmendOrderMessage(report, 12, 3001.2, 8);
    QCOMPARE(amend.MsgType, ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(amend.ExecType, 'E');
    QCOMPARE(amend.OrdStatus, 'E');
    // Both ids take the number passed in: the request names the order by the ClOrdID it already
    // has.
    QCOMPARE(amend.ClOrdID, 12u);
    QCOMPARE(amend.OrigClOrdID, 12u);
    QCOMPARE(amend.Price, 3001.2);
    QCOMPARE(amend.OrderQty, 8);
    QCOMPARE(amend.OrderID, 40u);
    QCOMPARE(amend.CumQty, 3);
    QCOMPARE(amend.OrderInfoMask, 0x2008u);
    QCOMPARE(QByteArray(amend.Reserve1, 5), QByteArray("tag-1"));
    const Order cancel = buildCancelOrderMessage(report, 12);
    QCOMPARE(cancel.MsgType, ORDER_CANCEL_REQUEST);
    QCOMPARE(cancel.ExecType, '6');
    QCOMPARE(cancel.OrdStatus, '6');
    QCOMPARE(cancel.ClOrdID, 12u);
    QCOMPARE(cancel.OrigClOrdID, 12u);
    // A cancel takes no price or quantity and repeats those of the report.
    QCOMPARE(cancel.Price, report.Price);
    QCOMPARE(cancel.OrderQty, report.OrderQty);
    QCOMPARE(cancel.ReserveBits, std::uint8_t(1));
}

void TestOrderBuilders::amendWithoutValuesResendsTheReport() {
    OrderTestClient c;
    c.receive(workingReport(kNative, 41, 13));
    // A missing value means "keep it", not "do nothing": the request is still sent, with the
    // report's price of 3000.4 and quantity of 10.
    QVERIFY(amendOrder(c, kNative, 41, std::nullopt, std::nullopt));
    const auto sent = c.sentOrders(ORDER_CANCEL_REPLACE_REQUEST);
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].Price, 3000.4);
    QCOMPARE(sent[0].OrderQty, 10);
    QCOMPARE(sent[0].ClOrdID, 13u);
    QCOMPARE(sent[0].OrderID, 41u);
}

void TestOrderBuilders::pendingOrderIsNotTouched() {
    OrderTestClient c;
    c.receive(workingReport(kNative, 42, 14));
    MessageBoxRecorder boxes;
    // This amend goes out and becomes the order's newest message. Until the server answers it, the
    // two requests below are refused.
    QVERIFY(amendOrder(c, kNative, 42, 3000.8, std::nullopt));
    // The newest message is the user's own unanswered amend.
    QVERIFY(!cancelOrder(c, kNative, 42));
    QVERIFY(!amendOrder(c, kNative, 42, 3001.0, 4));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes[0].title, QStringLiteral("Warning"));
    QCOMPARE(boxes.boxes[0].text,
             QStringLiteral("the order can't be canceled because it's pending for the previous request."));
    QCOMPARE(boxes.boxes[1].text,
             QStringLiteral("the order can't be amended because it's pending for the previous request."));
    QCOMPARE(c.sentOrders(ORDER_CANCEL_REQUEST).size(), std::size_t(0));
    QCOMPARE(c.sentOrders(ORDER_CANCEL_REPLACE_REQUEST).size(), std::size_t(1));
    // Unknown orders and books: false without a box.
    QVERIFY(!cancelOrder(c, kNative, 999));
    // Order 42 exists, but in the book of kNative: an order is found by instrument and id
    // together.
    QVERIFY(!cancelOrder(c, kPlain, 42));
    QVERIFY(!amendOrder(c, 999, 42, 1.0, 1));
    QCOMPARE(boxes.count(), 2);
}

void TestOrderBuilders::adjustWithoutPriceShowsTheBox() {
    OrderTestClient c;
    MessageBoxRecorder boxes;
    const SecurityDefinition limitOnly = *c.security(kLimitOnly);
    // Limit only and no quote: no price for the order.
    QVERIFY(!adjustPosition(c, limitOnly, kAccount, kLimitOnly, '1', 2, 0));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Warning"));
    QCOMPARE(boxes.last().text,
             QStringLiteral("The position can't be adjusted because there is no price found."));
    // A market order needs no quote.
    const SecurityDefinition plain = *c.security(kPlain);
    // Side '2' and the quantity of 3 reach the order as they are; being a market order, it leaves
    // with Price 0.
    QVERIFY(adjustPosition(c, plain, kAccount, kPlain, '2', 3, 0));
    QCOMPARE(boxes.count(), 1);
    const auto sent = c.sentOrders(ORDER_SINGLE);
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0].OrdType, '1');
    QCOMPARE(sent[0].TimeInForce, '0');
    QCOMPARE(sent[0].Side, '2');
    QCOMPARE(sent[0].OrderQty, 3);
    QCOMPARE(sent[0].Price, 0.0);
}

void TestOrderBuilders::reserveBlock() {
    char block[kReserveBlockLength];
    for (int i = 0; i < kReserveBlockLength; ++i) {
        // 7 has no common factor with 256, so no byte value repeats within the block, and a byte
        // copied to the wrong place shows.
        block[i] = static_cast<char>(i * 7 + 1);
    }
    Order order;
    zeroRecord(order);
    setReserveFields(order, block);
    // Byte 0 is the flag byte; the text fields follow without gaps, ten bytes each, so the last
    // byte of the eighth is 1 + 7 * 10 + 9 = 80.
    QCOMPARE(order.ReserveBits, std::uint8_t(block[0]));
    QCOMPARE(order.Reserve1[0], block[1]);
    QCOMPARE(order.Reserve8[9], block[80]);
    char back[kReserveBlockLength];
    copyReserveFields(order, back);
    QCOMPARE(QByteArray(back, kReserveBlockLength), QByteArray(block, kReserveBlockLength));
}

void TestOrderBuilders::tagIsCutOnACharacter_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("sent");
    QTest::newRow("short") << QStringLiteral("scalp") << QStringLiteral("scalp");
    // The longest tag that travels whole; the limit is ten bytes, not ten characters.
    QTest::newRow("ten bytes") << QStringLiteral("0123456789") << QStringLiteral("0123456789");
    QTest::newRow("longer") << QStringLiteral("0123456789abc") << QStringLiteral("0123456789");
    // Four characters of three bytes: the fourth would end at byte 12, so three travel.
    QTest::newRow("chinese") << QStringLiteral("测试标签") << QStringLiteral("测试标");
    QTest::newRow("empty") << QString() << QString();
}

void TestOrderBuilders::tagIsCutOnACharacter() {
    QFETCH(QString, tag);
    QFETCH(QString, sent);
    char block[kReserveBlockLength];
    QString travels;
    // The third argument receives the tag as cut, so a caller can show the user what is really
    // sent.
    makeTagReserveBlock(tag, block, &travels);
    QCOMPARE(travels, sent);
    // The first byte tells whether a tag is present, so an empty tag leaves the whole block at
    // zero.
    QCOMPARE(block[0], sent.isEmpty() ? '\0' : '\1');
    const QByteArray bytes = sent.toUtf8();
    QCOMPARE(QByteArray(block + 1, bytes.size()), bytes);
    // The rest must be zero, or stale bytes would follow the tag on the wire.
    for (int i = 1 + static_cast<int>(bytes.size()); i < kReserveBlockLength; ++i) {
        QCOMPARE(block[i], '\0');
    }
    OrderTestClient c;
    QVERIFY(
        sendNewOrder(c, kNative, kAccount, '2', '0', '0', '0', '1', 3000.0, 0, 1, false, 0, false, block));
    const Order order = c.sentOrders(ORDER_SINGLE).at(0);
    // A tag of ten bytes fills Reserve1 with no room for a closing zero. The copy into a
    // std::string adds one before fromUtf8() looks for the end.
    QCOMPARE(QString::fromUtf8(std::string(fieldText(order.Reserve1)).c_str()), sent);
}

void TestOrderBuilders::localRejects() {
    OrderTestClient c;
    EventRecorder recorder;
    c.receivers(ReceiverKind::LocalReject).add(&recorder);
    Order order = workingReport(kNative, 43, 15);
    // Four bytes: the three letters and the closing zero. The old text has to give way to that of
    // the amend reject.
    std::memcpy(order.Text, "old", 4);
    rejectOrderLocally(c, order, '3');
    rejectAmendLocally(c, order, QString(100, QLatin1Char('x')));
    rejectAmendLocally(c, order, QString(40, QChar(0x4E2D))); // 120 bytes of UTF-8
    // The rejects are posted as events, so the recorder sees them only once the event loop has
    // run.
    pumpEvents();
    const auto rejects = recorder.of<LocalRejectOrderEvent>();
    QCOMPARE(rejects.size(), std::size_t(3));
    const Order& reject = *rejects[0]->getMessage();
    QCOMPARE(reject.MsgType, EXECUTION_REPORT);
    QCOMPARE(reject.ExecType, '8');
    QCOMPARE(reject.OrdStatus, '8');
    QCOMPARE(reject.OrdRejReason, '3');
    const Order& amendReject = *rejects[1]->getMessage();
    QCOMPARE(amendReject.MsgType, ORDER_CANCEL_REJECT);
    QCOMPARE(amendReject.ExecType, '8');
    // Only the amend failed, so the order keeps its status; a rejected new order gets status '8'
    // above.
    QCOMPARE(amendReject.OrdStatus, order.OrdStatus);
    // The field keeps its last byte for the closing zero, so 63 of the 100 letters fit.
    QCOMPARE(QByteArray(amendReject.Text), QByteArray(63, 'x'));
    // 21 characters of three bytes fit in 63 bytes; the text is never cut inside one.
    QCOMPARE(QString::fromUtf8(rejects[2]->getMessage()->Text), QString(21, QChar(0x4E2D)));
    // Being declared later, the recorder is destroyed before the client, so it has to be taken off
    // the list first.
    c.receivers(ReceiverKind::LocalReject).remove(&recorder);
}

void TestOrderBuilders::positionTexts() {
    SecurityDefinition d = makeDefinition(7);
    setFieldText(d.InstrumentCode, "rb2701");
    QCOMPARE(positionText(d, '1', 4), QStringLiteral("rb2701 - Long Position:4"));
    // The side is told by the word, so the quantity is written without its sign.
    QCOMPARE(positionText(d, '2', -3), QStringLiteral("rb2701 - Short Position:3"));
}

// Message boxes are part of what is tested here, so the full application object is used.
QTEST_MAIN(TestOrderBuilders)
#include "tst_order_builders.moc"
