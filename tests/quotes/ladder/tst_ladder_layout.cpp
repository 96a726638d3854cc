// The ladder's rows without a window: where the prices lie for each kind of market, which rows the depth
// and the last trade land on, the own orders grouped by price, the quantity editor's plan, the depth
// panel's levels and marks, and the saved ladders in table "reflectors".

#include "app/core/DBOperator.h"
#include "quotes/core/DepthLevels.h"
#include "quotes/core/LadderLayout.h"
#include "quotes/core/ReflectorWrapper.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Drives the window-free ladder classes with hand-built market data and orders and compares rows,
// texts and quantities with values worked out beforehand. A Quote goes through record() into a
// MarketDataRecord, which LadderLayout::compute turns into rows, while report() builds the orders
// that are grouped, planned or counted as marks. Prices are compared as whole ticks of a
// LadderGrid, because the record holds them as floats. The reflector tests write to a database in
// a temporary directory, and since ReflectorWrapper keeps its records in static state, they clear
// it before and after use.
struct Quote {
    double bid = 0, ask = 0;
    int bidVol = 0, askVol = 0;
    double last = 0;
    int lastVol = 0;
    double ydsp = 0, ref = 0;
};

// Level n of a side: bid level n at entry 5 - n, ask level n at entry 4 + n.
void setLevel(MarketDataRecord& md, bool bid, int level, double price, int volume) {
    // Bids run downwards from their best entry and asks upwards from theirs, so level 1 adds no
    // offset and level 3 lies two entries away. Levels start at 1; a level of 0 would land on the
    // other side's best entry.
    const int entry = bid ? kBestBidEntry - (level - 1) : kBestAskEntry + (level - 1);
    // Narrowing to float puts the rounding error of real quotes into the tests: 100.2 no longer
    // equals the double 100.2, so the code under test has to snap to a tick.
    md.DepthPrices[entry] = static_cast<float>(price);
    md.DepthVolumes[entry] = volume;
}

// Fields left at 0 in the Quote are written as 0 too, which is how the tests express a missing
// side, trade or reference price.
MarketDataRecord record(const Quote& q) {
    MarketDataRecord md(7);
    setLevel(md, true, 1, q.bid, q.bidVol);
    setLevel(md, false, 1, q.ask, q.askVol);
    md.Prices[5] = static_cast<float>(q.last);
    md.Quantities[2] = q.lastVol;
    md.Prices[4] = static_cast<float>(q.ydsp);
    md.Prices[3] = static_cast<float>(q.ref);
    return md;
}

// Builds an execution report in status '0', new. An orderQty of 0 means nothing is filled yet, so
// the ordered quantity equals the open one; a partly filled order passes all three, such as 3
// open, 5 ordered, 2 filled.
Order report(std::uint32_t orderId, char side, double price, int leaves, int orderQty = 0, int cum = 0) {
    Order o;
    // Clears the whole struct so that fields not set below, such as AccountID, read as zero
    // instead of stack leftovers.
    std::memset(static_cast<void*>(&o), 0, sizeof o);
    o.MsgType = '8';
    o.OrderID = orderId;
    o.Side = side;
    o.Price = price;
    o.LeavesQty = leaves;
    o.OrderQty = orderQty ? orderQty : leaves;
    o.CumQty = cum;
    o.OrdStatus = '0';
    return o;
}

} // namespace

// Lets Quote travel through addColumn and QFETCH as a QVariant. The macro has to stand at global
// scope, after the type is complete.
Q_DECLARE_METATYPE(Quote)

class LadderLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot named like a test plus _data first, then runs the test once for each
    // row it added, so the two names must stay in step.
    void grid_data();
    void grid();
    void anchors_data();
    void anchors();
    void noMarketData();
    void depthAndLastTrade();
    void bidLevelWithoutVolumeEndsTheSide();
    void scrollOffsetMovesOneTickPerStep();
    void tinyTables_data();
    void tinyTables();
    void ordersGroupByPrice();
    void orderIdTexts();
    void quantityPlan_data();
    void quantityPlan();
    void depthLevels();
    void depthMarksOverSeveralAccounts();
    void depthMarksCountWorkingStatuses_data();
    void depthMarksCountWorkingStatuses();
    void reflectorsSaveLoadRemove();
    void reflectorRowsAsStored();
    void reflectorsWithoutDatabase();
};

// When onGrid is false, the ticks and text columns are only fillers, since grid() does not compare
// them.
void LadderLayoutTest::grid_data() {
    QTest::addColumn<double>("tickSize");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("price");
    QTest::addColumn<bool>("onGrid");
    QTest::addColumn<qlonglong>("ticks");
    QTest::addColumn<QString>("text");

    // Both operands carry float error, so the quotient is not exactly 502; ticksOf must accept a
    // price that is only very close to a tick.
    QTest::newRow("float 100.4 on 0.2") << double(0.2f) << 1 << double(100.4f) << true << 502LL << "100.4";
    // Here the float lies below 3456.2 and the tick above 0.2, so the quotient is about
    // 17280.9995. Truncating would give 17280, one tick too low.
    QTest::newRow("float 3456.2 on 0.2")
        << double(0.2f) << 1 << double(3456.2f) << true << 17281LL << "3456.2";
    // 100.3 / 0.2 is 501.5, half a tick away from either neighbour, so it must be refused rather
    // than rounded.
    QTest::newRow("between two ticks") << 0.2 << 1 << 100.3 << false << 0LL << "";
    // 401 ticks of 0.25 make exactly 100.25, but one decimal can only show 100.3. The text is thus
    // no substitute for the tick number when prices are compared.
    QTest::newRow("quarter tick finer than decimals") << 0.25 << 1 << 100.25 << true << 401LL << "100.3";
    QTest::newRow("large price on 0.5") << 0.5 << 1 << double(99999.5f) << true << 199999LL << "99999.5";
    // Two decimals give a step of 0.01, and 12.34 is 1234 of those.
    QTest::newRow("tick 0 falls back to the decimals' step")
        << 0.0 << 2 << 12.34 << true << 1234LL << "12.34";
    // With no decimals the fallback step is 1, so 7.0 is 7 ticks.
    QTest::newRow("negative tick falls back too") << -1.0 << 0 << 7.0 << true << 7LL << "7";
    // Tick numbers are signed: -1.4 / 0.2 is -7, and the text keeps the sign.
    QTest::newRow("negative spread price") << 0.2 << 1 << -1.4 << true << -7LL << "-1.4";
}

void LadderLayoutTest::grid() {
    QFETCH(double, tickSize);
    QFETCH(int, decimals);
    QFETCH(double, price);
    QFETCH(bool, onGrid);
    QFETCH(qlonglong, ticks);
    QFETCH(QString, text);
    const LadderGrid g(tickSize, decimals);
    // Also holds for the rows with a tick size of 0 or -1, so later divisions by the tick are
    // defined.
    QVERIFY(g.tick() > 0.0);
    const std::optional<std::int64_t> t = g.ticksOf(price);
    QCOMPARE(t.has_value(), onGrid);
    if (onGrid) {
        QCOMPARE(static_cast<qlonglong>(*t), ticks);
        QCOMPARE(g.textOf(*t), text);
    }
    // These have no tick on any grid. 1e300 is finite, but its tick number exceeds 64 bits, and
    // converting such a double to an integer is undefined in C++, so ticksOf has to check the
    // range first.
    QVERIFY(!g.ticksOf(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!g.ticksOf(std::numeric_limits<double>::infinity()));
    QVERIFY(!g.ticksOf(1e300));
}

// The bid row is the row count halved and truncated: 26 gives 13 and 25 gives 12. There is no
// column for the ask row because it is always the one above.
void LadderLayoutTest::anchors_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("tick");
    QTest::addColumn<Quote>("quote");
    QTest::addColumn<int>("bidRow");
    QTest::addColumn<QString>("bidText");
    QTest::addColumn<QString>("askText");
    QTest::addColumn<bool>("quiet");

    Quote normal;
    normal.bid = 100.0, normal.bidVol = 3, normal.ask = 100.2, normal.askVol = 4;
    QTest::newRow("26 rows: ask in 12, bid in 13") << 26 << 0.2 << normal << 13 << "100.0"
                                                   << "100.2" << false;
    QTest::newRow("25 rows: ask in 11, bid in 12") << 25 << 0.2 << normal << 12 << "100.0"
                                                   << "100.2" << false;

    // In ticks the bid is 501 and the ask 500; their middle of 500.5 is truncated to 500, which
    // puts 100.0 in the bid row.
    Quote crossed = normal;
    crossed.bid = 100.2, crossed.ask = 100.0;
    QTest::newRow("crossed: on the middle, truncated") << 26 << 0.2 << crossed << 13 << "100.0"
                                                       << "100.2" << false;
    // The ask row shows 100.6 although the best ask is 100.4: the anchor rows are one tick apart
    // whatever the spread is.
    Quote locked = normal;
    locked.bid = 100.4, locked.ask = 100.4;
    QTest::newRow("locked: on the bid") << 26 << 0.2 << locked << 13 << "100.4"
                                        << "100.6" << false;

    // The ask row again holds bid plus one tick, 100.2, not the quoted 100.6, which lies two rows
    // higher.
    Quote wide = normal;
    wide.ask = 100.6;
    QTest::newRow("wide: anchored on the bid") << 26 << 0.2 << wide << 13 << "100.0"
                                               << "100.2" << false;

    // The ask has price 0 and volume 0. It must count as absent, or a middle between 100.4 and 0
    // would drag the ladder far from the market.
    Quote onlyBids;
    onlyBids.bid = 100.4, onlyBids.bidVol = 2;
    QTest::newRow("only bids: ask one tick above") << 26 << 0.2 << onlyBids << 13 << "100.4"
                                                   << "100.6" << false;
    // With no bid, the ask of 100.4 takes the ask row, so the bid row falls to 100.2.
    Quote onlyAsks;
    onlyAsks.ask = 100.4, onlyAsks.askVol = 2;
    QTest::newRow("only asks: bid one tick below") << 26 << 0.2 << onlyAsks << 13 << "100.2"
                                                   << "100.4" << false;
    Quote tradeOnly;
    tradeOnly.last = 100.4, tradeOnly.lastVol = 1;
    QTest::newRow("only a trade: on the last price") << 26 << 0.2 << tradeOnly << 13 << "100.4"
                                                     << "100.6" << false;
    // The last price of 55.0 has no volume, so it does not count as a trade, and the settlement
    // price of 100.4 is chosen ahead of the reference of 90.0.
    Quote quiet;
    quiet.ydsp = 100.4, quiet.ref = 90.0, quiet.last = 55.0;
    QTest::newRow("quiet: settlement price in row h") << 26 << 0.2 << quiet << 13 << "100.4"
                                                      << "100.6" << true;
    Quote quietRef;
    quietRef.ref = 90.2;
    QTest::newRow("quiet without settlement: reference") << 25 << 0.2 << quietRef << 12 << "90.2"
                                                         << "90.4" << true;
    // One decimal makes the fallback step 0.1, so the row above 100.0 reads 100.1 and the real ask
    // of 100.2 lies one row higher still.
    QTest::newRow("tick 0 never divides") << 26 << 0.0 << normal << 13 << "100.0"
                                          << "100.1" << false;
}

void LadderLayoutTest::anchors() {
    QFETCH(int, rows);
    QFETCH(double, tick);
    QFETCH(Quote, quote);
    QFETCH(int, bidRow);
    QFETCH(QString, bidText);
    QFETCH(QString, askText);
    QFETCH(bool, quiet);

    const MarketDataRecord md = record(quote);
    const LadderLayout l = LadderLayout::compute(LadderGrid(tick, 1), rows, 0, &md);
    QVERIFY(l.hasPrices());
    QCOMPARE(l.isQuiet(), quiet);
    QCOMPARE(l.rowCount(), rows);
    QCOMPARE(l.anchorBidRow(), bidRow);
    // Rows are numbered downwards while prices rise upwards, so the ask row has the smaller
    // number.
    QCOMPARE(l.anchorAskRow(), bidRow - 1);
    QCOMPARE(l.priceTextAt(bidRow), bidText);
    QCOMPARE(l.priceTextAt(bidRow - 1), askText);
    // One tick per row, falling from the top: no row repeats or skips a price.
    for (int row = l.firstPriceRow(); row < l.lastPriceRow(); ++row) {
        QCOMPARE(l.ticksAt(row) - l.ticksAt(row + 1), std::int64_t(1));
    }
    // A quiet ladder shows prices only. The row whose last price is 55.0 without volume must not
    // mark a trade either, and -1 stands for no row.
    if (quiet) {
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(l.bidQuantity(row), 0);
            QCOMPARE(l.askQuantity(row), 0);
        }
        QCOMPARE(l.lastTradeRow(), -1);
    }
}

// A null record keeps the requested row count but gives no prices, so even 100.0, which is on the
// grid, is found in no row.
void LadderLayoutTest::noMarketData() {
    const LadderLayout l = LadderLayout::compute(LadderGrid(0.2, 1), 26, 0, nullptr);
    QCOMPARE(l.rowCount(), 26);
    QVERIFY(!l.hasPrices());
    QCOMPARE(l.rowOfPrice(100.0), -1);
}

// Quantities land by price, not by level. With the bid of 100.0 in row 13, the asks of 100.6 and
// 100.8 fall in rows 10 and 9, the bid of 99.8 in row 14 and the trade at 100.4 in row 11.
void LadderLayoutTest::depthAndLastTrade() {
    Quote q;
    q.bid = 100.0, q.bidVol = 3, q.ask = 100.6, q.askVol = 4, q.last = 100.4, q.lastVol = 5;
    MarketDataRecord md = record(q);
    setLevel(md, true, 2, 99.8, 7);
    setLevel(md, false, 2, 100.8, 9);
    const LadderLayout l = LadderLayout::compute(LadderGrid(0.2f, 1), 26, 0, &md);
    // The ask of 100.6 lies three rows above the bid.
    QCOMPARE(l.askQuantity(l.anchorBidRow() - 3), 4);
    QCOMPARE(l.priceTextAt(l.anchorBidRow() - 3), QStringLiteral("100.6"));
    QCOMPARE(l.askQuantity(l.anchorBidRow() - 4), 9);
    // The ask anchor row is 100.2, inside the spread, so it stays empty although it is named after
    // the ask.
    QCOMPARE(l.askQuantity(l.anchorAskRow()), 0);
    QCOMPARE(l.bidQuantity(l.anchorBidRow()), 3);
    QCOMPARE(l.bidQuantity(l.anchorBidRow() + 1), 7);
    QCOMPARE(l.lastTradeRow(), l.anchorBidRow() - 2);
    // Only the cell text carries the traded volume in front; priceTextAt gives the bare price for
    // the same row.
    QCOMPARE(l.priceCellText(l.lastTradeRow()), QStringLiteral("(5) 100.4"));
    QCOMPARE(l.priceTextAt(l.lastTradeRow()), QStringLiteral("100.4"));
    QCOMPARE(l.priceCellText(l.anchorBidRow()), QStringLiteral("100.0"));
}

void LadderLayoutTest::bidLevelWithoutVolumeEndsTheSide() {
    Quote q;
    q.bid = 100.0, q.bidVol = 3, q.ask = 100.2, q.askVol = 4;
    MarketDataRecord md = record(q);
    // The empty level 2 ends the bid side, so the 8 lots at 99.6 below it are not shown even
    // though they have a price and a volume.
    setLevel(md, true, 2, 99.8, 0);
    setLevel(md, true, 3, 99.6, 8);
    const LadderLayout l = LadderLayout::compute(LadderGrid(0.2, 1), 26, 0, &md);
    QCOMPARE(l.bidQuantity(l.rowOfPrice(99.8)), 0);
    QCOMPARE(l.bidQuantity(l.rowOfPrice(99.6)), 0);
}

void LadderLayoutTest::scrollOffsetMovesOneTickPerStep() {
    Quote q;
    q.bid = 100.0, q.bidVol = 3, q.ask = 100.2, q.askVol = 4;
    const MarketDataRecord md = record(q);
    const LadderGrid g(0.2, 1);
    const LadderLayout l0 = LadderLayout::compute(g, 26, 0, &md);
    const LadderLayout up = LadderLayout::compute(g, 26, -1, &md);
    const LadderLayout down = LadderLayout::compute(g, 26, 2, &md);
    // The offset is subtracted from the tick of a row: -1 raises the prices by one tick and 2
    // lowers them by two, which moves a given price two rows up.
    QCOMPARE(up.ticksAt(5), l0.ticksAt(5) + 1);
    QCOMPARE(down.ticksAt(5), l0.ticksAt(5) - 2);
    // The depth follows its price, not its row.
    QCOMPARE(down.bidQuantity(l0.anchorBidRow() - 2), 3);
    QCOMPARE(down.rowOfPrice(100.0), l0.anchorBidRow() - 2);
}

// Three rows are the least that hold a header, one price row and the market row, so smaller and
// negative counts are raised to three.
void LadderLayoutTest::tinyTables_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("three rows: one price row") << 3 << 3;
    QTest::newRow("below three counts as three") << 1 << 3;
    QTest::newRow("negative counts as three") << -4 << 3;
    QTest::newRow("four rows") << 4 << 4;
}

void LadderLayoutTest::tinyTables() {
    QFETCH(int, rows);
    QFETCH(int, expectedRows);
    Quote q;
    q.bid = 100.0, q.bidVol = 3, q.ask = 100.2, q.askVol = 4;
    const MarketDataRecord md = record(q);
    const LadderLayout l = LadderLayout::compute(LadderGrid(0.2, 1), rows, 0, &md);
    QCOMPARE(l.rowCount(), expectedRows);
    QVERIFY(l.isHeaderRow(0));
    QVERIFY(l.isMarketRow(expectedRows - 1));
    QVERIFY(!l.isPriceRow(0));
    QVERIFY(!l.isPriceRow(expectedRows - 1));
    QVERIFY(l.isPriceRow(1));
    // Whatever lies outside the price rows is never a row of a price.
    QCOMPARE(l.rowOfTicks(l.ticksAt(0)), -1);
    QCOMPARE(l.rowOfTicks(l.ticksAt(expectedRows - 1)), -1);
}

void LadderLayoutTest::ordersGroupByPrice() {
    const LadderGrid g(0.2f, 1);
    // Orders 12 and 9 share a price but arrive in descending order, order 16 is at 501.5 ticks,
    // and order 17 carries float error that must still resolve to 99.6.
    std::vector<Order> working{report(12, '1', 100.4, 2), report(9, '1', 100.4, 3), report(15, '2', 100.8, 4),
                               report(16, '2', 100.3, 1) /* between two ticks */,
                               report(17, '1', double(99.6f), 6)};
    const LadderOrders orders = LadderOrders::group(g, working);
    QVERIFY(orders.hasBuyOrders());
    QVERIFY(orders.hasSellOrders());
    const LadderOrderGroup* buys = orders.find(true, *g.ticksOf(100.4));
    QVERIFY(buys);
    // The ids are sorted, not kept in order of arrival, and the quantity is the sum of the open
    // lots, 2 + 3.
    QCOMPARE(buys->orderIdText(), QStringLiteral("9,12"));
    QCOMPARE(buys->quantity, 5);
    // Buys and sells are kept apart, so the same tick has no group on the sell side and find
    // returns null.
    QVERIFY(!orders.find(false, *g.ticksOf(100.4)));
    QCOMPARE(orders.find(false, *g.ticksOf(100.8))->quantity, 4);
    QCOMPARE(orders.find(true, *g.ticksOf(99.6))->orderIdText(), QStringLiteral("17"));
    // Order 16 fits no row, so it forms no group and cannot be looked up by its id either.
    QCOMPARE(orders.side(false).size(), std::size_t(1));
    QVERIFY(orders.report(16) == nullptr);
    QCOMPARE(orders.report(9)->LeavesQty, 3);
}

void LadderLayoutTest::orderIdTexts() {
    QCOMPARE(parseOrderIds(QStringLiteral("12,15")), (std::vector<std::uint32_t>{12, 15}));
    QCOMPARE(parseOrderIds(QStringLiteral("")), std::vector<std::uint32_t>{});
    // A bad piece is skipped without ending the parse: zero, text, a negative number, an empty
    // piece and 4294967296, one more than 32 bits can hold. Only 7 and 8 remain.
    QCOMPARE(parseOrderIds(QStringLiteral("0,x,-3,7,,4294967296,8")), (std::vector<std::uint32_t>{7, 8}));
}

// In the plan text c3 cancels order 3 and a4=2 amends order 4 to an OrderQty of 2. Wanted is the
// open quantity, whereas an amendment names the total including fills.
void LadderLayoutTest::quantityPlan_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("plan");
    // Sells of 3 and 4 (OrderQty 5 and 4, the first partly filled) at one price, 7 in all.
    QTest::newRow("7 to 2: first cancelled, second to OrderQty - 2") << 2 << "c3 a4=2";
    // The 2 extra lots are added to the first order's OrderQty of 5, not to its 3 open lots,
    // giving 7.
    QTest::newRow("7 to 9: first grows by 2") << 9 << "a3=7";
    QTest::newRow("7 to 4: first cancelled, second untouched") << 4 << "c3";
    // One lot less makes 5 - 1 = 4; with 2 already filled, that leaves 2 open.
    QTest::newRow("7 to 6: first reduced") << 6 << "a3=4";
    QTest::newRow("7 to 7: nothing") << 7 << "";
    QTest::newRow("7 to 0: both cancelled") << 0 << "c3 c4";
}

void LadderLayoutTest::quantityPlan() {
    QFETCH(int, wanted);
    QFETCH(QString, plan);
    const std::vector<Order> reports{report(3, '2', 100.0, 3, 5, 2), report(4, '2', 100.0, 4)};
    QStringList parts;
    for (const LadderQuantityChange& c : planQuantityChange(reports, wanted)) {
        parts << (c.cancel ? QStringLiteral("c%1").arg(c.orderId)
                           : QStringLiteral("a%1=%2").arg(c.orderId).arg(c.newOrderQty));
    }
    QCOMPARE(parts.join(' '), plan);
    // With no order to amend, the plan stays empty although 3 lots are wanted: it never asks for a
    // new order.
    QVERIFY(planQuantityChange({}, 3).empty());
}

void LadderLayoutTest::depthLevels() {
    MarketDataRecord md(7);
    setLevel(md, false, 1, 100.2, 10);
    setLevel(md, false, 2, 100.4, 20);
    setLevel(md, true, 1, 100.0, 10);
    setLevel(md, true, 2, 99.8, 20);
    setLevel(md, true, 3, 99.6, 30);
    setLevel(md, true, 4, 99.4, 0); // a price without volume shows nothing
    const LadderGrid g(0.2f, 1);
    const DepthLevels levels = DepthLevels::of(g, md);
    QCOMPARE(levels.level(false, 1).priceText, QStringLiteral("100.2"));
    QCOMPARE(levels.level(false, 2).volumeText, QStringLiteral("20"));
    QVERIFY(levels.level(false, 3).priceText.isEmpty());
    QVERIFY(levels.level(false, 3).volumeText.isEmpty());
    QVERIFY(levels.level(true, 4).priceText.isEmpty());
    // 10 + 20 + 30 is 60. Asking for level 5 gives the same, as the levels without volume add
    // nothing.
    QCOMPARE(levels.cumulativeVolume(true, 3), std::int64_t(60));
    QCOMPARE(levels.cumulativeVolume(true, 5), std::int64_t(60));
    // The ask table has its best level at the bottom, row 5 - level, and the bid table at the top,
    // row level - 1, so the two best prices meet in the middle.
    QCOMPARE(DepthLevels::rowOfLevel(false, 1), 4);
    QCOMPARE(DepthLevels::rowOfLevel(true, 1), 0);
    QCOMPARE(DepthLevels::levelOfRow(false, 0), 5);
    QCOMPARE(DepthLevels::levelOfRow(true, 2), 3);
}

void LadderLayoutTest::depthMarksOverSeveralAccounts() {
    MarketDataRecord md(7);
    setLevel(md, true, 1, 100.0, 10);
    setLevel(md, false, 1, 100.2, 10);
    const LadderGrid g(0.2f, 1);
    const DepthLevels levels = DepthLevels::of(g, md);
    Order a = report(5, '1', 100.0, 2);
    a.AccountID = 31;
    Order b = report(6, '1', 100.0, 3, 4, 1); // 4 ordered, 1 filled: 3 open
    b.AccountID = 32;
    // 98.0 matches no level shown, so these 9 lots are counted nowhere.
    Order elsewhere = report(7, '1', 98.0, 9);
    Order sell = report(8, '2', 100.2, 1);
    const DepthOrderMarks marks = DepthOrderMarks::count(g, levels, {a, b, elsewhere, sell});
    // Adds the open lots of both accounts, 2 + 3. Using the ordered quantity of the second would
    // give 6.
    QCOMPARE(marks.at(true, 1).quantity, 5);
    QCOMPARE(marks.at(true, 1).orderIds, (std::vector<std::uint32_t>{5, 6}));
    QCOMPARE(marks.at(false, 1).quantity, 1);
    QCOMPARE(marks.at(true, 2).quantity, 0);
}

void LadderLayoutTest::depthMarksCountWorkingStatuses_data() {
    QTest::addColumn<char>("status");
    QTest::addColumn<bool>("counted");
    QTest::newRow("0 new") << '0' << true;
    QTest::newRow("1 partially filled") << '1' << true;
    QTest::newRow("5 replaced") << '5' << true;
    QTest::newRow("6 pending cancel") << '6' << false;
    QTest::newRow("E pending replace") << 'E' << false;
    QTest::newRow("A pending new") << 'A' << false;
    QTest::newRow("2 filled") << '2' << false;
    QTest::newRow("4 cancelled") << '4' << false;
    QTest::newRow("8 rejected") << '8' << false;
    QTest::newRow("3 done for day") << '3' << false;
}

void LadderLayoutTest::depthMarksCountWorkingStatuses() {
    // Only an order that rests in the market is marked: new, partially filled, or amended natively.
    QFETCH(char, status);
    QFETCH(bool, counted);
    MarketDataRecord md(7);
    setLevel(md, true, 1, 100.0, 10);
    const LadderGrid g(0.2f, 1);
    const DepthLevels levels = DepthLevels::of(g, md);
    // A second order that always counts gives a base of 2, so the test can tell an order left out
    // from a level that lost its marks altogether.
    Order other = report(5, '1', 100.0, 2);
    Order o = report(6, '1', 100.0, 3);
    o.OrdStatus = status;
    const DepthOrderMarks marks = DepthOrderMarks::count(g, levels, {other, o});
    QCOMPARE(marks.at(true, 1).quantity, counted ? 5 : 2);
    QCOMPARE(marks.at(true, 1).orderIds.size(), std::size_t(counted ? 2 : 1));
}

namespace {

// Creates an empty reflectors table and returns the file's path, or an empty string on failure,
// which the callers check before going on.
QString makeReflectorDb(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("user.dat"));
    DBOperator db(file, QStringLiteral("ReflectorTestSetup"));
    if (!db.createConnection() ||
        !db.executeNonQuery(QStringLiteral(
            "create table reflectors (UUID text not null primary key, AccountID integer not null default 0, "
            "InstrumentID integer not null default 0, Quantity integer not null default 0, PriceCount "
            "integer "
            "not null default 0, Left integer not null default 0, Top integer not null default 0, Width "
            "integer not null default 0, Height integer not null default 0, EnableMktOrder integer not null "
            "default 0)"))) {
        return QString();
    }
    return file;
}

// Returns -1 on failure, so a failed query cannot pass for an empty table. The query stands before
// its first row until next() is called.
int rowCount(const QString& file) {
    DBOperator db(file, QStringLiteral("ReflectorTestCount"));
    QSqlQuery q;
    if (!db.createConnection() || !db.executeQuery(q, QStringLiteral("select count(*) from reflectors")) ||
        !q.next()) {
        return -1;
    }
    return q.value(0).toInt();
}

} // namespace

void LadderLayoutTest::reflectorsSaveLoadRemove() {
    QTemporaryDir dir;
    const QString file = makeReflectorDb(dir);
    QVERIFY(!file.isEmpty());
    ReflectorWrapper::clear();
    ReflectorRecord r{"{b}", 31, 201, 5, 24, 100, 120, 351, 774, true};
    QVERIFY(ReflectorWrapper::save(file, r));
    r.Left = 300; // saved again under the same UUID: one row
    QVERIFY(ReflectorWrapper::save(file, r));
    ReflectorRecord other{"{a}", 0, 202, 1, 10, 0, 0, 351, 500, false};
    QVERIFY(ReflectorWrapper::save(file, other));
    QCOMPARE(rowCount(file), 2);

    // Saving also fills the map, so it is emptied first; what is compared below can then only have
    // come from the database.
    ReflectorWrapper::clear();
    ReflectorWrapper::load(file);
    const auto records = ReflectorWrapper::records();
    QCOMPARE(records.size(), std::size_t(2));
    QCOMPARE(records.begin()->first, QStringLiteral("{a}")); // ascending UUID
    QCOMPARE(records.at("{b}"), r);
    QCOMPARE(records.at("{a}"), other);

    // Removing deletes the row from the table and the record from the map, and both are checked.
    QVERIFY(ReflectorWrapper::remove(file, "{b}"));
    QCOMPARE(rowCount(file), 1);
    QCOMPARE(ReflectorWrapper::records().count("{b}"), std::size_t(0));
    ReflectorWrapper::clear();
}

void LadderLayoutTest::reflectorRowsAsStored() {
    QTemporaryDir dir;
    const QString file = makeReflectorDb(dir);
    QVERIFY(!file.isEmpty());
    {
        // The inner scope destroys this operator before the wrapper opens the same file.
        DBOperator db(file, QStringLiteral("ReflectorTestRows"));
        QVERIFY(db.createConnection());
        // There is no column list, so the values follow the column order of makeReflectorDb;
        // changing that order there breaks these rows.
        QVERIFY(db.executeNonQuery(QStringLiteral("insert into reflectors values "
                                                  "('{x}', 4294967295, 7, 3, 24, -5, 10, 351, 774, 2),"
                                                  "('{y}', -1, 8, 1, 24, 0, 0, 351, 774, 1)")));
    }
    ReflectorWrapper::clear();
    ReflectorWrapper::load(file);
    const auto records = ReflectorWrapper::records();
    QCOMPARE(records.size(), std::size_t(2));
    // Only 1 means on; unsigned ids keep their full range; a negative id is no account.
    QVERIFY(!records.at("{x}").EnableMktOrder);
    QCOMPARE(records.at("{x}").AccountID, 4294967295u);
    QCOMPARE(records.at("{x}").Left, -5);
    QVERIFY(records.at("{y}").EnableMktOrder);
    QCOMPARE(records.at("{y}").AccountID, 0u);
    ReflectorWrapper::clear();
}

void LadderLayoutTest::reflectorsWithoutDatabase() {
    QTemporaryDir dir;
    ReflectorWrapper::clear();
    // A file without the table: the statements fail, are logged, and the map still holds the record.
    const QString file = dir.filePath(QStringLiteral("empty.dat"));
    // A false result does not mean the map is unchanged: save still adds the record and remove
    // still drops it, while a failed load leaves the map as it was.
    QVERIFY(!ReflectorWrapper::save(file, ReflectorRecord{"{z}", 1, 2, 3, 4, 5, 6, 7, 8, false}));
    QCOMPARE(ReflectorWrapper::records().size(), std::size_t(1));
    ReflectorWrapper::load(file);
    QCOMPARE(ReflectorWrapper::records().size(), std::size_t(1));
    QVERIFY(!ReflectorWrapper::remove(file, "{z}"));
    QVERIFY(ReflectorWrapper::records().empty());
    ReflectorWrapper::clear();
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(LadderLayoutTest)
#include "tst_ladder_layout.moc"
