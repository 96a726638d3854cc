// The logical position book: the position arithmetic, profit and loss in money, fees and margins from
// successive execution reports, position-report seeding, and what the book posts to its owner.

#include "client/core/CacheLookup.h"
#include "client/core/LogicalPosition.h"
#include "client/core/LogicalPositionBook.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/OrderBook.h"
#include "client/wire/SessionRecords.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr std::uint32_t kAccount = 1001;
// The multiplier turns a price difference into money and is TickValue divided by TickSize: 10 /
// 0.5 = 20.
constexpr std::uint32_t kFuture = 35;  // TickValue 10, TickSize 0.5: multiplier 20
constexpr std::uint32_t kUnit = 36;    // TickValue 1, TickSize 1: multiplier 1
constexpr std::uint32_t kSpread = 90;  // SecurityType 'R'
constexpr std::uint32_t kUnknown = 77; // no definition

using Post = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// The owner's side of the book: definitions and order books in plain maps, posts recorded.
struct FakeHost : PositionBookHost {
    // kUnknown is left out on purpose, so findSecurity returns null for it.
    FakeHost() {
        define(kFuture, kSecurityTypeFuture, 10.0f, 0.5f, 1);
        define(kUnit, kSecurityTypeFuture, 1.0f, 1.0f, 2);
        define(kSpread, kSecurityTypeSpread, 10.0f, 0.5f, 1);
    }
    // The pointer leads into the map itself. Map entries don't move when others are added, so a
    // detail may keep it as long as the host lives.
    const SecurityDefinition* findSecurity(std::uint32_t id) const override {
        const auto it = securities.find(id);
        return it == securities.end() ? nullptr : &it->second;
    }
    // Unlike book(), this never creates an order book: null is a real answer that the position
    // book has to cope with.
    const OrderBook* findOrderBook(std::uint32_t id) const override {
        const auto it = books.find(id);
        return it == books.end() ? nullptr : it->second.get();
    }
    // Posts are kept in order and with repeats, so tests can check both how many there were and
    // for which key. The vector has no lock, so posts must come from one thread.
    void postLogicalPosition(std::uint32_t a, std::uint32_t s, std::uint32_t i) override {
        posts.emplace_back(a, s, i);
    }

    // A second call with the same id overwrites the record in place.
    void define(std::uint32_t id, char type, float tickValue, float tickSize, std::int8_t decimals) {
        SecurityDefinition d;
        std::memset(&d, 0, sizeof d);
        d.MsgType = 'd';
        d.SecurityID = id;
        d.SecurityType = type;
        d.TickValue = tickValue;
        d.TickSize = tickSize;
        d.DecimalPlace = decimals;
        securities[id] = d;
    }
    // The order book is made on first use, so tests can file reports without setting one up.
    OrderBook& book(std::uint32_t id) {
        auto& slot = books[id];
        if (!slot) {
            slot = std::make_unique<OrderBook>();
        }
        return *slot;
    }

    std::map<std::uint32_t, SecurityDefinition> securities;
    std::map<std::uint32_t, std::unique_ptr<OrderBook>> books;
    std::vector<Post> posts;
};

// StrategyID stays 0, which is the key most tests look up; side, shares, price, fees and margin
// stay 0 until the caller sets them.
Order report(char execType, std::uint32_t instrument, std::uint32_t orderID, std::uint32_t msgID) {
    Order o;
    std::memset(&o, 0, sizeof o);
    o.MsgType = '8';
    o.ExecType = execType;
    o.AccountID = kAccount;
    o.InstrumentID = instrument;
    o.OrderID = orderID;
    o.MsgID = msgID;
    o.ClOrdID = 500 + orderID;
    return o;
}

// The quantity is given as a positive number and Side carries the direction: '1' buys and '2'
// sells.
Order fill(std::uint32_t instrument, std::uint32_t orderID, std::uint32_t msgID, char side,
           std::int32_t shares, double px) {
    Order o = report('1', instrument, orderID, msgID);
    o.Side = side;
    o.LastShares = shares;
    o.LastPx = px;
    return o;
}

// The trade client files each report in the instrument's order book before the book sees it.
void fileAndFill(FakeHost& host, LogicalPositionBook& book, const Order& o) {
    // Filing first matters: without an order book, onFill books quantity and profit but no fee,
    // margin or last price, as fillWithoutOrderBookStillBooksTheProfit shows.
    host.book(o.InstrumentID).addMessage(o);
    book.onFill(o);
}

// Here the quantity is signed, unlike in fill(): a negative net is a short position.
PositionItem item(std::uint32_t account, std::uint32_t strategy, std::uint32_t instrument, std::int32_t net,
                  double avg, double margin) {
    PositionItem p;
    std::memset(&p, 0, sizeof p);
    p.AccountID = account;
    p.StrategyID = strategy;
    p.Security = instrument;
    p.NetPos = net;
    p.AvgPrice = avg;
    p.Margin = margin;
    return p;
}

} // namespace

// Position is tested alone first, then through LogicalPositionBook with a fresh FakeHost in each
// slot. Expected money is worked out by hand from quantity, price difference and multiplier.
class TestPositions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Quantities are signed, with sells negative. The realised amount is in price units times
    // quantity, before any multiplier.
    void apply_data() {
        QTest::addColumn<int>("startQty");
        QTest::addColumn<double>("startAvg");
        QTest::addColumn<int>("fillQty");
        QTest::addColumn<double>("fillPx");
        QTest::addColumn<double>("realised");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("avg");
        // Selling 4 of 10 realises (105 - 100) * 4 = 20. The remaining 6 keep the average of 100,
        // since a partial close does not change what the rest cost.
        QTest::newRow("long 10 at 100, sell 4 at 105") << 10 << 100.0 << -4 << 105.0 << 20.0 << 6 << 100.0;
        // Only the 10 held are closed, for 5 * 10 = 50. The other 5 open a new short position, so
        // the average starts afresh at 105.
        QTest::newRow("long 10 at 100, sell 15 at 105") << 10 << 100.0 << -15 << 105.0 << 50.0 << -5 << 105.0;
        // For a short position the sign turns: buying 4 back below the average realises (100 - 95)
        // * 4 = 20.
        QTest::newRow("short 10 at 100, buy 4 at 95") << -10 << 100.0 << 4 << 95.0 << 20.0 << -6 << 100.0;
        QTest::newRow("short 10 at 100, buy 15 at 95") << -10 << 100.0 << 15 << 95.0 << 50.0 << 5 << 95.0;
        // Adding in the same direction realises nothing and averages by quantity: (10 * 100 + 10 *
        // 110) / 20 = 105.
        QTest::newRow("long 10 at 100, buy 10 at 110") << 10 << 100.0 << 10 << 110.0 << 0.0 << 20 << 105.0;
        // A flat position keeps a nonzero average, and the two sides differ: a long sold to flat
        // takes the fill price 105, while a short bought to flat stays at 100. Don't use the
        // average to tell whether a position is flat.
        QTest::newRow("long sold to flat keeps the fill price")
            << 10 << 100.0 << -10 << 105.0 << 50.0 << 0 << 105.0;
        QTest::newRow("short bought to flat keeps its average")
            << -10 << 100.0 << 10 << 95.0 << 50.0 << 0 << 100.0;
        QTest::newRow("losing long") << 10 << 100.0 << -4 << 98.0 << -8.0 << 6 << 100.0;
        // Covering the 2 short realises (100 - 103) * 2 = -6, and the remaining 3 of the fill open
        // a long position at 103.
        QTest::newRow("losing short reversed") << -2 << 100.0 << 5 << 103.0 << -6.0 << 3 << 103.0;
        QTest::newRow("short adds short") << -10 << 100.0 << -10 << 90.0 << 0.0 << -20 << 95.0;
        QTest::newRow("flat opens at the fill price") << 0 << 0.0 << -3 << 101.5 << 0.0 << -3 << 101.5;
        QTest::newRow("zero fill keeps the position") << 4 << 100.0 << 0 << 120.0 << 0.0 << 4 << 100.0;
    }
    void apply() {
        QFETCH(int, startQty);
        QFETCH(double, startAvg);
        QFETCH(int, fillQty);
        QFETCH(double, fillPx);
        QFETCH(double, realised);
        QFETCH(int, qty);
        QFETCH(double, avg);
        Position p(startQty, startAvg);
        // apply() changes the position and returns the realised amount of this fill alone, so it
        // is called once and the state is read after it.
        QCOMPARE(p.apply(fillQty, fillPx), realised);
        QCOMPARE(p.getQuantity(), qty);
        QCOMPARE(p.getAveragePrice(), avg);
    }

    void newPositionIsFlat() {
        Position p;
        QCOMPARE(p.getQuantity(), 0);
        QCOMPARE(p.getAveragePrice(), 0.0);
        Position q(5, 1.5);
        p = q;
        QCOMPARE(p.getQuantity(), 5);
        QCOMPARE(p.getAveragePrice(), 1.5);
    }

    // Fills in money through the book: each row opens a position with its first fill, then fills again.
    void fillsInMoney_data() {
        QTest::addColumn<std::uint32_t>("instrument");
        QTest::addColumn<char>("openSide");
        QTest::addColumn<int>("openQty");
        QTest::addColumn<double>("openPx");
        QTest::addColumn<char>("side");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("cumPnL");
        QTest::addColumn<double>("openPnL");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("avgPx");
        // 2.5 price units realised at multiplier 20 add 50.
        QTest::newRow("multiplier 20")
            << kFuture << '1' << 1 << 100.0 << '2' << 1 << 102.5 << 50.0 << 0.0 << 0 << 102.5;
        // The 4 sold realise 20 * 20 = 400. The 6 left are valued at the closing fill's price, 6 *
        // (105 - 100) * 20 = 600, so a fill also sets the last price.
        QTest::newRow("partial close, rest at the fill price")
            << kFuture << '1' << 10 << 100.0 << '2' << 4 << 105.0 << 20.0 * 20 << 6 * 5.0 * 20 << 6 << 100.0;
        // The 10 closed realise 50 * 20 = 1000. The new short of 5 was opened at the last price,
        // so its open profit is 0.
        QTest::newRow("reversal") << kFuture << '1' << 10 << 100.0 << '2' << 15 << 105.0 << 50.0 * 20 << 0.0
                                  << -5 << 105.0;
        // The 4 covered lose (103 - 100) * 4 = 12. Open profit is the signed quantity times last
        // price minus average, here -6 * (103 - 100) = -18.
        QTest::newRow("short covered at a loss, multiplier 1")
            << kUnit << '2' << 10 << 100.0 << '1' << 4 << 103.0 << -12.0 << -6 * 3.0 << -6 << 100.0;
        // The average moves to 105 while the last price is 110, so all 20 gain 5 each, not just
        // the first 10.
        QTest::newRow("adding long re-values at the last fill")
            << kUnit << '1' << 10 << 100.0 << '1' << 10 << 110.0 << 0.0 << 20 * 5.0 << 20 << 105.0;
    }
    void fillsInMoney() {
        QFETCH(std::uint32_t, instrument);
        QFETCH(char, openSide);
        QFETCH(int, openQty);
        QFETCH(double, openPx);
        QFETCH(char, side);
        QFETCH(int, qty);
        QFETCH(double, px);
        QFETCH(double, cumPnL);
        QFETCH(double, openPnL);
        QFETCH(int, position);
        QFETCH(double, avgPx);
        FakeHost host;
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(instrument, 1, 1, openSide, openQty, openPx));
        fileAndFill(host, book, fill(instrument, 2, 2, side, qty, px));
        const LogicalPositionDetail* d = book.find(kAccount, 0, instrument);
        QVERIFY(d != nullptr);
        QCOMPARE(d->getCumPnL(), cumPnL);
        QCOMPARE(d->getOpenPnL(), openPnL);
        QCOMPARE(d->getTotalPnL(), cumPnL + openPnL);
        QCOMPARE(d->getPosition(), position);
        QCOMPARE(d->getAvgPx(), avgPx);
        QCOMPARE(d->getLastPx(), px);
        // Each fill posts its key exactly once, the opening one included.
        QCOMPARE(host.posts, (std::vector<Post>{{kAccount, 0, instrument}, {kAccount, 0, instrument}}));
    }

    void openPnLAtLastPrice() {
        FakeHost host;
        LogicalPositionBook book(host);
        LogicalPositionDetail* d = book.createFromPositionReport(item(kAccount, 0, kFuture, 5, 100.0, 0.0));
        QVERIFY(d != nullptr);
        QCOMPARE(d->getLastPx(), 0.0);
        // A position without a price yet shows no open profit. Valuing it at a last price of 0
        // would give 5 * (0 - 100) * 20 = -10000.
        QCOMPARE(d->getOpenPnL(), 0.0);
        d->updateLastPrice(98.0, false);
        // 5 * (98 - 100) * 20 = -200. Nothing has been realised, so the total is the same.
        QCOMPARE(d->getOpenPnL(), -200.0);
        QCOMPARE(d->getTotalPnL(), -200.0);
        QCOMPARE(d->getLastPx(), 98.0);
        QVERIFY(host.posts.empty()); // re-valuing posts through the owner, not the detail
    }

    // The tick enters the multiplier at the instrument's decimals: 0.2f is 0.200000003, yet 12.5 / 0.2
    // is 62.5 exactly.
    void multiplierFromTheTickAtItsDecimals() {
        FakeHost host;
        host.define(50, kSecurityTypeFuture, 12.5f, 0.2f, 1);
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(50, 1, 1, '1', 1, 100.0));
        fileAndFill(host, book, fill(50, 2, 2, '2', 1, 101.0));
        // One contract gains one point, so the realised amount is the multiplier itself. Dividing
        // by the widened float tick would give about 62.4999991, which QCOMPARE would not accept.
        QCOMPARE(book.find(kAccount, 0, 50)->getCumPnL(), 62.5);
    }

    // Quotes, fill prices and ticks come as 4-byte floats: taken at the instrument's decimals, the money
    // is what the ticks make, to the cent and below. The position opens at `entry`; the open profit is
    // valued at the float `last`, and a close at that price realises the same amount.
    void moneyFromFloatPrices_data() {
        // Each expected amount is the signed quantity times (last - entry) times tickValue /
        // tickSize; for the first row that is 2 * 16.2 * 300 = 9720.
        QTest::addColumn<float>("tickSize");
        QTest::addColumn<float>("tickValue");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<char>("side");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("entry");
        QTest::addColumn<float>("last");
        QTest::addColumn<double>("money");
        // IF2409: tick 0.2, tick value 60, so 300 a point.
        QTest::newRow("IF2409 long 2 @ 3440 at 3456.2")
            << 0.2f << 60.0f << 1 << '1' << 2 << 3440.0 << 3456.2f << 9720.0;
        QTest::newRow("IF2409 long 2 @ 3440 at 3439.9")
            << 0.2f << 60.0f << 1 << '1' << 2 << 3440.0 << 3439.9f << -60.0;
        QTest::newRow("IF2409 short 3 @ 3440 at 3456.2")
            << 0.2f << 60.0f << 1 << '2' << 3 << 3440.0 << 3456.2f << -14580.0;
        // The entry has a decimal part too, so both prices must be exact: (6234.6 - 6200.2) * 40 /
        // 0.2 = 34.4 * 200 = 6880.
        QTest::newRow("IC short 1 @ 6234.6 at 6200.2")
            << 0.2f << 40.0f << 1 << '2' << 1 << 6234.6 << 6200.2f << 6880.0;
        QTest::newRow("gold long 1 @ 455.00 at 455.36, two decimals")
            << 0.02f << 20.0f << 2 << '1' << 1 << 455.0 << 455.36f << 360.0;
        // The smallest tick here gives the largest multiplier, 50 / 0.005 = 10000, which magnifies
        // a price error the most: 0.065 * 2 * 10000 = 1300.
        QTest::newRow("bond short 2 @ 101.250 at 101.185, three decimals")
            << 0.005f << 50.0f << 3 << '2' << 2 << 101.25 << 101.185f << 1300.0;
        QTest::newRow("rebar long 5 @ 3500 at 3517, whole ticks")
            << 1.0f << 10.0f << 0 << '1' << 5 << 3500.0 << 3517.0f << 850.0;
        QTest::newRow("copper long 1 @ 70000 at 70120, tick 10")
            << 10.0f << 50.0f << 0 << '1' << 1 << 70000.0 << 70120.0f << 600.0;
        // 12.5 / 0.1 = 125 a point, so 4 * 0.6 * 125 = 300.
        QTest::newRow("tick value with decimals, long 4 @ 99.5 at 100.1")
            << 0.1f << 12.5f << 1 << '1' << 4 << 99.5 << 100.1f << 300.0;
    }
    void moneyFromFloatPrices() {
        QFETCH(float, tickSize);
        QFETCH(float, tickValue);
        QFETCH(int, decimals);
        QFETCH(char, side);
        QFETCH(int, qty);
        QFETCH(double, entry);
        QFETCH(float, last);
        QFETCH(double, money);
        FakeHost host;
        host.define(60, kSecurityTypeFuture, tickValue, tickSize, static_cast<std::int8_t>(decimals));
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(60, 1, 1, side, qty, entry));
        LogicalPositionDetail* d = book.find(kAccount, 0, 60);
        QVERIFY(d != nullptr);
        // Widening keeps the float's error: 3456.2f arrives as about 3456.19995, which at 2 * 300
        // a point would put the first row about 0.03 off.
        d->updateLastPrice(static_cast<double>(last), false);
        // Exact well below a cent: no figure that only rounds to the right cents.
        QVERIFY2(std::fabs(d->getOpenPnL() - money) < 1e-6,
                 qPrintable(QString::number(d->getOpenPnL(), 'f', 6)));
        QVERIFY(std::fabs(d->getTotalPnL() - money) < 1e-6);
        // Printing the price at the instrument's decimals and reading it back gives the double
        // nearest to the quoted price, which is what the detail has to hold.
        QCOMPARE(d->getLastPx(), QString::number(static_cast<double>(last), 'f', decimals).toDouble());
        // Closed at the quote as it arrived (a float widened to double): realised to the same amount.
        fileAndFill(host, book, fill(60, 2, 2, side == '1' ? '2' : '1', qty, static_cast<double>(last)));
        // The closing fill takes the opposite side for the full quantity, so what was open profit
        // has to turn up unchanged as realised profit.
        QVERIFY2(std::fabs(d->getCumPnL() - money) < 1e-6,
                 qPrintable(QString::number(d->getCumPnL(), 'f', 6)));
        // The position is flat by now, so nothing may remain open.
        QVERIFY(std::fabs(d->getOpenPnL()) < 1e-9);
    }

    // A price with more decimals than the instrument shows (no float's error) is kept as it is.
    void pricesBeyondTheDecimalsAreKept() {
        FakeHost host;
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(kFuture, 1, 1, '1', 1, 100.0));
        LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        // kFuture shows one decimal. Rounding 100.25 to it would shift the price by 0.05, far more
        // than a float's error, so the price has to stay.
        d->updateLastPrice(100.25, false);
        QCOMPARE(d->getLastPx(), 100.25);
        // The quarter point counts in full: 0.25 * 20 = 5.
        QCOMPARE(d->getOpenPnL(), 0.25 * 20);
    }

    // A definition with a TickSize of 0 (a broken record) books no money instead of infinities or NaN; the
    // quantities still count.
    void tickSizeZeroBooksNoMoney() {
        FakeHost host;
        host.define(51, kSecurityTypeFuture, 10.0f, 0.0f, 1);
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(51, 1, 1, '1', 3, 100.0));
        // This sell would realise 4 points, and the later price would leave 6 points open on each
        // of the 2 left. Both must show as 0 money while the quantity still goes from 3 to 2.
        fileAndFill(host, book, fill(51, 2, 2, '2', 1, 104.0));
        LogicalPositionDetail* d = book.find(kAccount, 0, 51);
        QVERIFY(d != nullptr);
        d->updateLastPrice(110.0, false);
        QCOMPARE(d->getPosition(), 2);
        QCOMPARE(d->getCumPnL(), 0.0);
        QCOMPARE(d->getOpenPnL(), 0.0);
        QCOMPARE(d->getTotalPnL(), 0.0);
        // The average comes from fill prices alone and must not pick up an infinity from the
        // multiplier.
        QVERIFY(std::isfinite(d->getAvgPx()));
    }

    // Each row: (ExecType of the first report, Fees, Margin), then a second report of the same order.
    void feesAndMarginsAddTheDifference_data() {
        // The last two columns are the detail's totals after both reports, not the change that the
        // second one makes.
        QTest::addColumn<char>("firstType");
        QTest::addColumn<double>("firstFees");
        QTest::addColumn<double>("firstMargin");
        QTest::addColumn<char>("secondType");
        QTest::addColumn<double>("secondFees");
        QTest::addColumn<double>("secondMargin");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("margin");
        // Fees and margin in a report are running figures of the order, so a later report counts
        // only by its difference: 3 + (7 - 3) = 7 and 100 + (150 - 100) = 150. Adding them whole
        // would give 10 and 250.
        QTest::newRow("second fill with fees 7 after 3 adds 4")
            << '1' << 3.0 << 100.0 << '2' << 7.0 << 150.0 << 7.0 << 150.0;
        // The new order already holds a margin of 80, so the fill adds only 120 - 80 = 40.
        QTest::newRow("new then fill: margin difference, whole fee")
            << '0' << 0.0 << 80.0 << 'F' << 2.5 << 120.0 << 2.5 << 120.0;
        // Neither the 1.0 on the new report nor the 9.0 on the amendment is booked, as only fills
        // bring fees. The margin rises by 95 - 80 = 15.
        QTest::newRow("new then replaced moves only the margin")
            << '0' << 1.0 << 80.0 << '5' << 9.0 << 95.0 << 0.0 << 95.0;
        // The difference may be negative: 0 - 80 gives back all the margin that the new order
        // took.
        QTest::newRow("new then canceled releases the margin")
            << '0' << 0.0 << 80.0 << '4' << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("fill then smaller margin") << '1' << 1.0 << 100.0 << '1' << 1.5 << 60.0 << 1.5 << 60.0;
    }
    void feesAndMarginsAddTheDifference() {
        QFETCH(char, firstType);
        QFETCH(double, firstFees);
        QFETCH(double, firstMargin);
        QFETCH(char, secondType);
        QFETCH(double, secondFees);
        QFETCH(double, secondMargin);
        QFETCH(double, fee);
        QFETCH(double, margin);
        FakeHost host;
        LogicalPositionBook book(host);
        // Files the report in the order book and then passes it to the handler for its type. The
        // filing comes first because the second report's difference is taken against the first
        // one.
        auto feed = [&](char type, std::uint32_t msgID, double fees, double marginValue) {
            Order o = report(type, kFuture, 7, msgID);
            o.Side = '1';
            // Only fills carry shares, so new, amended and canceled reports can't move the
            // position.
            o.LastShares = (type == '1' || type == '2' || type == 'F') ? 1 : 0;
            o.LastPx = 100.0;
            o.Fees = fees;
            o.Margin = marginValue;
            host.book(kFuture).addMessage(o);
            switch (type) {
            case '0':
                book.onNewOrder(o);
                break;
            case '5':
                book.onAmended(o);
                break;
            case '4':
                book.onCanceled(o);
                break;
            default:
                book.onFill(o);
            }
        };
        // Both reports belong to order 7, with MsgIDs 11 and 12, which makes the first the
        // previous report of the second.
        feed(firstType, 11, firstFees, firstMargin);
        feed(secondType, 12, secondFees, secondMargin);
        const LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        QVERIFY(d != nullptr);
        QCOMPARE(d->getFee(), fee);
        QCOMPARE(d->getMargin(), margin);
        QCOMPARE(host.posts.size(), std::size_t(2));
    }

    void fillWithoutPreviousReportAddsWholeFeeAndMargin() {
        FakeHost host;
        LogicalPositionBook book(host);
        // This is the only report of its order, so there is nothing to subtract and the fee of 4
        // and margin of 200 count whole.
        Order o = fill(kFuture, 3, 30, '1', 2, 100.0);
        o.Fees = 4.0;
        o.Margin = 200.0;
        fileAndFill(host, book, o);
        const LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        QCOMPARE(d->getFee(), 4.0);
        QCOMPARE(d->getMargin(), 200.0);
        QCOMPARE(d->getLastPx(), 100.0);
    }

    void fillWithoutOrderBookStillBooksTheProfit() {
        FakeHost host;
        LogicalPositionBook book(host);
        fileAndFill(host, book, fill(kFuture, 1, 1, '1', 1, 100.0));
        // Only the order books go; the definition stays, so the multiplier is still there for the
        // profit.
        host.books.clear();
        Order close = fill(kFuture, 2, 2, '2', 1, 101.0);
        close.Fees = 5.0;
        close.Margin = 50.0;
        book.onFill(close);
        const LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        // (101 - 100) * 1 * 20 = 20. Profit and quantity come from the position and the fill
        // alone.
        QCOMPARE(d->getCumPnL(), 20.0);
        QCOMPARE(d->getPosition(), 0);
        QCOMPARE(d->getFee(), 0.0);      // no fee without the book
        QCOMPARE(d->getMargin(), 0.0);   // nor margin
        // The price remains that of the first fill, which was booked while the order book still
        // existed.
        QCOMPARE(d->getLastPx(), 100.0); // nor last price
        // The fill still posts, since the position has changed even though fee and margin have
        // not.
        QCOMPARE(host.posts.size(), std::size_t(2));
    }

    void amendOrCancelWithoutPreviousReportChangesNothing_data() {
        QTest::addColumn<char>("execType");
        QTest::addColumn<bool>("withBook");
        QTest::newRow("replaced, no previous report") << '5' << true;
        QTest::newRow("canceled, no previous report") << '4' << true;
        QTest::newRow("replaced, no order book") << '5' << false;
        QTest::newRow("canceled, no order book") << '4' << false;
    }
    void amendOrCancelWithoutPreviousReportChangesNothing() {
        QFETCH(char, execType);
        QFETCH(bool, withBook);
        FakeHost host;
        LogicalPositionBook book(host);
        Order o = report(execType, kFuture, 9, 90);
        o.Margin = 75.0;
        if (withBook) {
            // The report is filed but nothing stands before it, so this case and the one without
            // an order book must end the same way.
            host.book(kFuture).addMessage(o);
        }
        execType == '5' ? book.onAmended(o) : book.onCanceled(o);
        const LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        QVERIFY(d != nullptr); // created by the report
        // The 75 is not booked: without an earlier report there is no base for the difference.
        // This is the opposite of a fill, which then counts whole.
        QCOMPARE(d->getMargin(), 0.0);
        // The owner is told even though no amount changed, because the report created the detail.
        QCOMPARE(host.posts, (std::vector<Post>{{kAccount, 0, kFuture}}));
    }

    void newOrderAddsMargin() {
        FakeHost host;
        LogicalPositionBook book(host);
        Order o = report('0', kFuture, 4, 40);
        o.Margin = 33.0;
        // No order book exists here: a new order's margin is added whole, without looking for an
        // earlier report.
        book.onNewOrder(o);
        Order other = report('0', kFuture, 5, 41);
        other.Margin = 17.0;
        book.onNewOrder(other);
        // The margins of separate orders on the same key add up: 33 + 17 = 50.
        QCOMPARE(book.find(kAccount, 0, kFuture)->getMargin(), 50.0);
    }

    void noDetailForSpreadOrUnknownInstrument_data() {
        QTest::addColumn<std::uint32_t>("instrument");
        QTest::newRow("spread") << kSpread;
        QTest::newRow("no definition") << kUnknown;
    }
    void noDetailForSpreadOrUnknownInstrument() {
        QFETCH(std::uint32_t, instrument);
        FakeHost host;
        LogicalPositionBook book(host);
        // The order book is there, so the refusals below can only come from the instrument's
        // definition.
        host.book(instrument);
        book.onNewOrder(report('0', instrument, 1, 1));
        book.onFill(fill(instrument, 1, 2, '1', 1, 10.0));
        book.onAmended(report('5', instrument, 1, 3));
        book.onCanceled(report('4', instrument, 1, 4));
        // Each way to get a detail must refuse alike. Callers have to check for null, since a
        // spread or an undefined instrument never gets one.
        QVERIFY(book.create(kAccount, 0, instrument) == nullptr);
        QVERIFY(book.createFromPositionReport(item(kAccount, 0, instrument, 3, 1.0, 1.0)) == nullptr);
        QVERIFY(book.find(kAccount, 0, instrument) == nullptr);
        QVERIFY(book.allPositions().empty());
        QVERIFY(host.posts.empty());
    }

    void legFillOfAStrategyKeepsItsOwnKey() {
        FakeHost host;
        LogicalPositionBook book(host);
        Order leg = fill(kFuture, 1, 1, '1', 2, 100.0);
        // The leg names the spread as its strategy, so it is booked under a different key from a
        // plain fill of the same account and instrument.
        leg.StrategyID = kSpread;
        fileAndFill(host, book, leg);
        fileAndFill(host, book, fill(kFuture, 2, 2, '2', 1, 100.0));
        QCOMPARE(book.find(kAccount, kSpread, kFuture)->getPosition(), 2);
        // The plain sell neither reduces the leg's 2 nor is netted against it; it opens a short of
        // its own.
        QCOMPARE(book.find(kAccount, 0, kFuture)->getPosition(), -1);
        QCOMPARE(host.posts, (std::vector<Post>{{kAccount, kSpread, kFuture}, {kAccount, 0, kFuture}}));
    }

    void positionReportSeedsOnlyNewDetails() {
        FakeHost host;
        LogicalPositionBook book(host);
        LogicalPositionDetail* d =
            book.createFromPositionReport(item(kAccount, 0, kFuture, -3, 101.5, 900.0));
        QVERIFY(d != nullptr);
        QCOMPARE(d->getPosition(), -3);
        QCOMPARE(d->getAvgPx(), 101.5);
        QCOMPARE(d->getMargin(), 900.0);
        // The detail points at the host's own record and not at a copy, so the host has to outlive
        // it.
        QCOMPARE(d->getSecurityDefinition(), &host.securities.at(kFuture));
        QCOMPARE(d->getDecimalPlace(), 1);
        // A second report for the same key changes nothing.
        QCOMPARE(book.createFromPositionReport(item(kAccount, 0, kFuture, 8, 90.0, 1.0)), d);
        // Seeding is for the start only. Once a detail exists, the reports of fills keep it up to
        // date, and a late position report must not overwrite that.
        QCOMPARE(d->getPosition(), -3);
        QCOMPARE(d->getAvgPx(), 101.5);
        QCOMPARE(d->getMargin(), 900.0);
        QVERIFY(host.posts.empty()); // the owner posts every detail at the end of the chain
    }

    void positionReportForOtherIdsIsIgnored_data() {
        QTest::addColumn<std::uint32_t>("account");
        QTest::addColumn<std::uint32_t>("strategy");
        QTest::addColumn<std::uint32_t>("instrument");
        // Each row differs from the detail's key in just one of the three ids, so a check that
        // leaves out one of them is caught.
        QTest::newRow("other account") << kAccount + 1 << 0u << kFuture;
        QTest::newRow("other strategy") << kAccount << 5u << kFuture;
        QTest::newRow("other instrument") << kAccount << 0u << kUnit;
    }
    void positionReportForOtherIdsIsIgnored() {
        QFETCH(std::uint32_t, account);
        QFETCH(std::uint32_t, strategy);
        QFETCH(std::uint32_t, instrument);
        LogicalPositionDetail d(kAccount, 0, kFuture);
        d.setFromPositionReport(item(account, strategy, instrument, 4, 10.0, 5.0));
        QCOMPARE(d.getPosition(), 0);
        QCOMPARE(d.getMargin(), 0.0);
        // The same detail accepts a report whose ids all match, which shows that the first was
        // refused for its ids and not for its figures.
        d.setFromPositionReport(item(kAccount, 0, kFuture, 4, 10.0, 5.0));
        QCOMPARE(d.getPosition(), 4);
        QCOMPARE(d.getMargin(), 5.0);
    }

    void keysAndListing() {
        QCOMPARE(LogicalPositionBook::makeKey(1001, 0, 35), std::string("1001-0-35"));
        // The largest 32-bit id must print as an unsigned number, not as -1.
        QCOMPARE(LogicalPositionBook::makeKey(4294967295u, 12, 0), std::string("4294967295-12-0"));
        FakeHost host;
        LogicalPositionBook book(host);
        LogicalPositionDetail* a = book.create(2, 0, kFuture);
        LogicalPositionDetail* b = book.create(10, 0, kUnit);
        const auto all = book.allPositions();
        QCOMPARE(all.size(), std::size_t(2));
        // Keys compare as text, so "10-0-36" comes before "2-0-35" although account 2 is the
        // smaller number. Don't rely on numeric order when walking the map.
        QCOMPARE(all.begin()->first, std::string("10-0-36")); // ordered by key text
        QCOMPARE(all.at("2-0-35"), a);
        QCOMPARE(all.at("10-0-36"), b);
        QCOMPARE(book.find(2, 0, kFuture), a);
        // A different strategy gives a different key, and find() does not create what it can't
        // find.
        QVERIFY(book.find(2, 1, kFuture) == nullptr);
    }

    void createReplacesButKeepsTheOldDetailAlive() {
        FakeHost host;
        LogicalPositionBook book(host);
        LogicalPositionDetail* first = book.create(kAccount, 0, kFuture);
        first->updateLastPrice(5.0, false);
        // A second create() on the same key puts a fresh detail in its place, unlike
        // createFromPositionReport, which keeps the existing one.
        LogicalPositionDetail* second = book.create(kAccount, 0, kFuture);
        QVERIFY(first != second);
        QCOMPARE(book.find(kAccount, 0, kFuture), second);
        QCOMPARE(first->getLastPx(), 5.0); // a window may still hold the old pointer
        // The replaced detail stays in memory but is no longer listed, so later reports reach only
        // the new one.
        QCOMPARE(book.allPositions().size(), std::size_t(1));
    }

    void cloneIsAPrivateCopy() {
        FakeHost host;
        LogicalPositionBook book(host);
        Order o = fill(kFuture, 1, 1, '2', 3, 100.0);
        o.Fees = 1.25;
        o.Margin = 60.0;
        fileAndFill(host, book, o);
        LogicalPositionDetail* d = book.find(kAccount, 0, kFuture);
        // With 3 short at 100 and a last price of 99, the open profit is -3 * (99 - 100) * 20 =
        // 60, which the clone has to carry over.
        d->updateLastPrice(99.0, false);
        const std::shared_ptr<LogicalPositionDetail> copy = d->clone();
        QCOMPARE(copy->getAccountID(), kAccount);
        QCOMPARE(copy->getStrategyID(), 0u);
        QCOMPARE(copy->getInstrumentID(), kFuture);
        QCOMPARE(copy->getPosition(), -3);
        QCOMPARE(copy->getAvgPx(), 100.0);
        QCOMPARE(copy->getLastPx(), 99.0);
        QCOMPARE(copy->getOpenPnL(), 60.0);
        QCOMPARE(copy->getFee(), 1.25);
        QCOMPARE(copy->getMargin(), 60.0);
        // The definition is shared by pointer; only the detail's own figures are copied.
        QCOMPARE(copy->getSecurityDefinition(), d->getSecurityDefinition());
        // At 101 the original's open profit turns to -60, while the copy must stay at the moment
        // it was taken.
        d->updateLastPrice(101.0, true);
        QCOMPARE(copy->getLastPx(), 99.0);
        QCOMPARE(copy->getOpenPnL(), 60.0);
    }

    void detailWithoutDefinition() {
        // A detail built directly has its three ids but no definition, so neither decimals nor a
        // multiplier are known.
        LogicalPositionDetail d(1, 2, 3);
        QCOMPARE(d.getDecimalPlace(), 0);
        QVERIFY(d.getSecurityDefinition() == nullptr);
        d.setFromPositionReport(item(1, 2, 3, 2, 50.0, 0.0));
        d.updateLastPrice(60.0, true);
        // The price is recorded, but 2 * (60 - 50) can't be turned into money without a
        // multiplier, so the open profit stays 0.
        QCOMPARE(d.getOpenPnL(), 0.0); // no money value without a definition
        QCOMPARE(d.getLastPx(), 60.0);
    }

    // Main-thread readers while the network thread fills: every read sees a whole, sane state.
    void readersDuringFills() {
        FakeHost host;
        LogicalPositionBook book(host);
        // The detail is created before the thread starts, so the reader's pointer is valid from
        // the first read and the fills go to this same detail.
        LogicalPositionDetail* d = book.create(kAccount, 0, kUnit);
        host.book(kUnit);
        std::atomic<bool> done{false};
        std::atomic<bool> insane{false};
        std::thread reader([&] {
            while (!done.load()) {
                // The quantity is read before the clone is taken. Every fill is a buy, so the
                // position only grows, and a clone below the earlier value would mean a torn or
                // stale state.
                const std::int32_t q = d->getPosition();
                const auto copy = d->clone();
                if (q < 0 || q > 2000 || copy->getPosition() < q || copy->getAvgPx() < 0.0) {
                    // The reader only sets a flag, and the main thread checks it after join(). A
                    // QVERIFY that failed in here would merely return from the lambda and not end
                    // the test slot.
                    insane = true;
                }
            }
        });
        for (std::uint32_t i = 1; i <= 2000; ++i) {
            // Prices run from 100 to 106, so the average keeps changing along with the quantity.
            Order o = fill(kUnit, i, i, '1', 1, 100.0 + (i % 7));
            host.book(kUnit).addMessage(o);
            book.onFill(o);
        }
        done = true;
        // The thread must be joined before the first check, because a failing QVERIFY leaves the
        // slot, and destroying a thread that is still joinable ends the program.
        reader.join();
        QVERIFY(!insane.load());
        // 2000 fills of 1 each must all have counted, however the reads fell between them.
        QCOMPARE(d->getPosition(), 2000);
    }
};

QTEST_GUILESS_MAIN(TestPositions)
#include "tst_positions.moc"
