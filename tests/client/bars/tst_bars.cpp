// The live bar of a chart, the codec of the cached bar and tick blobs, and the chart-series caches.

#include "app/core/TradeCaches.h"
#include "client/core/BarDataCalculator.h"
#include "client/core/CachedBlob.h"
#include "client/core/DataAdaptor.h"
#include "client/core/TradeUpdate.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

// Lets mergeBars_data carry whole bar vectors as test columns. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and ahead of the first column that
// uses the type.
Q_DECLARE_METATYPE(std::vector<BarRecord>)

namespace {

// The instrument that each calculator here is built for. The feedLatestTrade rows use kInstrument
// + 1 as an id the calculator must turn away.
constexpr std::uint32_t kInstrument = 35;

// Every time falls on one fixed day and is built in UTC, so the expected bar starts do not shift
// with the time zone of the machine that runs the tests.
std::uint32_t utc(int hour, int minute, int second) {
    return static_cast<std::uint32_t>(
        QDateTime(QDate(2024, 1, 2), QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch());
}

// The argument order is open, close, high, low, not the usual open, high, low, close. So bar(t0,
// 100, 101, 102, 99, 50) closes at 101 and has its high at 102.
BarRecord bar(std::uint32_t time, float open, float close, float high, float low, std::int32_t volume) {
    return BarRecord{time, open, close, high, low, volume};
}

// Prices are compared exactly. That works because the expected values are the same float literals
// that went in: building and merging bars picks prices and does no arithmetic on them.
bool sameBar(const BarRecord& a, const BarRecord& b) {
    return a.Time == b.Time && a.Open == b.Open && a.Close == b.Close && a.High == b.High && a.Low == b.Low &&
           a.Volume == b.Volume;
}

// Definitions and quotes kept in plain maps, as the trade client's caches would hold them.
struct FakeLookup : TradeCaches {
    // Accounts, order books and the user name answer with nothing; the tests supply only
    // definitions and quotes.
    std::optional<AccountRecord> account(unsigned) const override { return std::nullopt; }
    bool withOrderBook(unsigned, const std::function<void(const OrderBook&)>&) const override {
        return false;
    }
    std::string userName() const override { return {}; }
    // Hands out a copy, or nullopt for an id that was never defined. The "no definition" row of
    // feedLatestTrade depends on that empty answer.
    std::optional<SecurityDefinition> security(unsigned id) const override {
        const auto it = securities.find(id);
        return it == securities.end() ? std::nullopt : std::optional<SecurityDefinition>(it->second);
    }
    // A quote exists only once merge has run for the id, so before the first update the caller
    // gets nullopt.
    std::optional<MarketDataRecord> marketData(unsigned id) const override {
        const auto it = quotes.find(id);
        return it == quotes.end() ? std::nullopt : std::optional<MarketDataRecord>(it->second);
    }

    // Stores a zeroed definition with a few fields set; a leg count above 0 makes it a spread,
    // otherwise it is a future. Defining the same id again overwrites the entry in place.
    SecurityDefinition& define(std::uint32_t id, std::int8_t legs = 0) {
        SecurityDefinition d;
        std::memset(&d, 0, sizeof d);
        d.MsgType = 'd';
        d.SecurityID = id;
        d.SecurityType = legs > 0 ? kSecurityTypeSpread : kSecurityTypeFuture;
        d.TickSize = 0.5f;
        d.TickValue = 10.0f;
        d.LegNumber = legs;
        // The assignment yields the element inside the map, not the local d, so the returned
        // reference outlives this call. It also survives later insertions, since std::map does not
        // move its elements.
        return securities[id] = d;
    }

    // Merges one update into the instrument's quote, as the trade client does on receipt.
    void merge(std::uint32_t id, const MarketDataUpdate& u) {
        // try_emplace creates the record only for the first update of an id. Later updates go into
        // the same record, so fields an update leaves out keep their earlier values.
        quotes.try_emplace(id, MarketDataRecord(id)).first->second.update(u);
    }

    std::map<std::uint32_t, SecurityDefinition> securities;
    std::map<std::uint32_t, MarketDataRecord> quotes;
};

// An incremental update with the given fields present (their change bits set).
struct UpdateBuilder {
    // Zeroing the whole record also clears ChangeBits, so only fields set through the methods
    // below count as present. The time is stored without a change bit.
    UpdateBuilder(std::uint32_t id, std::uint32_t time) {
        std::memset(&u, 0, sizeof u);
        u.MsgType = 'X';
        u.SecurityID = id;
        u.Time = time;
    }
    UpdateBuilder& lastPx(float v) {
        u.LastPx = v;
        u.ChangeBits |= 1u << kMdBitLastPx;
        return *this;
    }
    UpdateBuilder& lastVol(std::int32_t v) {
        u.LastVol = v;
        u.ChangeBits |= 1u << kMdBitLastVol;
        return *this;
    }
    UpdateBuilder& totalVol(std::int32_t v) {
        u.TotalVol = v;
        u.ChangeBits |= 1u << kMdBitTotalVol;
        return *this;
    }
    UpdateBuilder& bestBid(float v) {
        // The change bit of a depth price is its index in DepthPrices added to the first depth
        // bit, so both lines must use the same entry.
        u.DepthPrices[kBestBidEntry] = v;
        u.ChangeBits |= 1u << (kMdBitFirstDepthPrice + kBestBidEntry);
        return *this;
    }
    UpdateBuilder& status(char v) {
        u.Status = v;
        u.ChangeBits |= 1u << kMdBitStatus;
        return *this;
    }
    MarketDataUpdate u;
};

// A 20-byte bar blob as the cache writer stores it: little-endian values, then scrambled.
QByteArray barBlob(float open, float close, float high, float low, std::int32_t volume) {
    // The prices take four bytes each at offsets 0, 4, 8 and 12, in the order open, close, high,
    // low, and the volume follows at 16. The blob holds no time.
    QByteArray bytes(kBarBlobLength, '\0');
    const float prices[4] = {open, close, high, low};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits;
        // Copying the bits into an integer avoids reading a float through a pointer of another
        // type, and lets the byte order be fixed whatever the host uses.
        std::memcpy(&bits, &prices[i], 4);
        qToLittleEndian(bits, bytes.data() + 4 * i);
    }
    qToLittleEndian(volume, bytes.data() + 16);
    // One function serves both directions because applying it twice gives the input back, which
    // unscrambleTwiceRestores checks. Here it scrambles clear bytes.
    unscrambleBlob(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

struct CountedAdaptor : DataAdaptor {
    // The count is shared by all instances and outlives them, so a test must reset it before
    // relying on it.
    static inline int destroyed = 0;
    ~CountedAdaptor() override { ++destroyed; }
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot without that ending, which then runs once per row.
class TestBars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A start is the time rounded down to a multiple of the period: with five minutes, 10:04:59
    // goes back to 10:00:00, while 10:05:00 is already the start of its own bar.
    void barStart_data() {
        QTest::addColumn<char>("type");
        QTest::addColumn<std::uint32_t>("time");
        QTest::addColumn<std::uint32_t>("start");
        QTest::newRow("1 minute") << '0' << utc(10, 4, 59) << utc(10, 4, 0);
        QTest::newRow("5 minutes inside") << '1' << utc(10, 4, 59) << utc(10, 0, 0);
        QTest::newRow("5 minutes on the edge") << '1' << utc(10, 5, 0) << utc(10, 5, 0);
        QTest::newRow("15 minutes") << '2' << utc(10, 29, 59) << utc(10, 15, 0);
        QTest::newRow("30 minutes") << '3' << utc(10, 59, 0) << utc(10, 30, 0);
        QTest::newRow("60 minutes") << '4' << utc(10, 59, 59) << utc(10, 0, 0);
        QTest::newRow("day starts at midnight UTC") << '5' << utc(23, 59, 59) << utc(0, 0, 0);
        // Types without a fixed period return the time unchanged, so the result alone does not
        // tell a caller that no bar can be built.
        QTest::newRow("month has no period") << '6' << utc(10, 4, 59) << utc(10, 4, 59);
        QTest::newRow("year has no period") << '7' << 12345u << 12345u;
    }
    void barStart() {
        QFETCH(char, type);
        QFETCH(std::uint32_t, time);
        QFETCH(std::uint32_t, start);
        QCOMPARE(BarDataCalculator(kInstrument, type, nullptr).barStart(time), start);
    }

    // 10:00:10 and 10:04:59 share the 10:00 bar: open and low stay 100, close and high become
    // 101.5, and the volume is 2 + 3 = 5. The trade at exactly 10:05:00 opens the second bar.
    void fiveMinuteTradesMakeTwoBars() {
        BarDataCalculator calc(kInstrument, '1', nullptr);
        QVERIFY(calc.addTick(utc(10, 0, 10), 100.0f, 2));
        QVERIFY(calc.addTick(utc(10, 4, 59), 101.5f, 3));
        QVERIFY(calc.addTick(utc(10, 5, 0), 99.0f, 4));
        const std::vector<BarRecord> bars = calc.getBars();
        QCOMPARE(bars.size(), std::size_t(2));
        QVERIFY(sameBar(bars[0], bar(utc(10, 0, 0), 100.0f, 101.5f, 101.5f, 100.0f, 5)));
        QVERIFY(sameBar(bars[1], bar(utc(10, 5, 0), 99.0f, 99.0f, 99.0f, 99.0f, 4)));
        QVERIFY(sameBar(calc.lastBar(), bars[1]));
    }

    void addTickIgnores_data() {
        QTest::addColumn<float>("price");
        QTest::addColumn<std::int32_t>("volume");
        // The price check goes by size, not sign: 1e-8 and -1e-8 both lie within float epsilon
        // (about 1.2e-7) of zero and count as no price.
        QTest::newRow("price 0") << 0.0f << 5;
        QTest::newRow("price below float epsilon") << 1e-8f << 5;
        QTest::newRow("negative price below float epsilon") << -1e-8f << 5;
        QTest::newRow("volume 0") << 100.0f << 0;
    }
    void addTickIgnores() {
        QFETCH(float, price);
        QFETCH(std::int32_t, volume);
        BarDataCalculator calc(kInstrument, '0', nullptr);
        QVERIFY(calc.addTick(utc(10, 0, 0), 100.0f, 1));
        // This tick falls in the minute of the first trade. With volume 0 at price 100 the bar
        // would look the same either way, so the return value is checked as well.
        QVERIFY(!calc.addTick(utc(10, 0, 30), price, volume));
        QVERIFY(!calc.addTick(utc(10, 1, 30), price, volume)); // would otherwise open a new bar
        QCOMPARE(calc.getBars().size(), std::size_t(1));
        QVERIFY(sameBar(calc.lastBar(), bar(utc(10, 0, 0), 100.0f, 100.0f, 100.0f, 100.0f, 1)));
    }

    // Three trades in one minute: 102 raises the high, 98.5 then sets both low and close, and the
    // open stays at the first price, 100.
    void lowerTradeLowersLowKeepsOpen() {
        BarDataCalculator calc(kInstrument, '0', nullptr);
        calc.addTick(utc(10, 0, 0), 100.0f, 1);
        calc.addTick(utc(10, 0, 20), 102.0f, 1);
        calc.addTick(utc(10, 0, 40), 98.5f, 1);
        QVERIFY(sameBar(calc.lastBar(), bar(utc(10, 0, 0), 100.0f, 98.5f, 102.0f, 98.5f, 3)));
    }

    // A spread can trade below zero, so a negative price must not be treated as missing. The first
    // trade sets all four prices, so -3.5 becomes the high as well as the low.
    void negativeSpreadPriceIsATrade() {
        BarDataCalculator calc(kInstrument, '0', nullptr);
        QVERIFY(calc.addTick(utc(10, 0, 0), -3.5f, 2));
        QVERIFY(sameBar(calc.lastBar(), bar(utc(10, 0, 0), -3.5f, -3.5f, -3.5f, -3.5f, 2)));
    }

    // Bars stay in the order in which they were opened. After a trade at 10:05, one at 10:03 opens
    // a second bar behind it, so callers must not assume that the times in getBars ascend.
    void olderTradeAppendsAtTheEnd() {
        BarDataCalculator calc(kInstrument, '0', nullptr);
        calc.addTick(utc(10, 5, 0), 100.0f, 1);
        calc.addTick(utc(10, 3, 0), 99.0f, 2);
        const auto bars = calc.getBars();
        QCOMPARE(bars.size(), std::size_t(2));
        QCOMPARE(bars[1].Time, utc(10, 3, 0));
    }

    // barStart returns the time itself for this type, which would give every second its own bar;
    // addTick refuses the trade instead.
    void noPeriodBuildsNoBar() {
        BarDataCalculator calc(kInstrument, '6', nullptr);
        QVERIFY(!calc.addTick(utc(10, 0, 0), 100.0f, 1));
        QVERIFY(calc.getBars().empty());
    }

    void emptyCalculator() {
        BarDataCalculator calc(kInstrument, '0', nullptr);
        // With no bars, lastBar returns an all-zero bar, so callers may ask without checking
        // first. The same must hold after clear.
        QVERIFY(sameBar(calc.lastBar(), BarRecord{0, 0, 0, 0, 0, 0}));
        calc.addTick(utc(10, 0, 0), 100.0f, 1);
        calc.clear();
        QVERIFY(calc.getBars().empty());
        QVERIFY(sameBar(calc.lastBar(), BarRecord{0, 0, 0, 0, 0, 0}));
    }

    // For a matching time the destination keeps its open and volume, takes the close from the
    // source, and widens high and low where the source goes further. A source bar whose time is
    // not found is appended.
    void mergeBars_data() {
        QTest::addColumn<std::vector<BarRecord>>("destination");
        QTest::addColumn<std::vector<BarRecord>>("source");
        QTest::addColumn<std::vector<BarRecord>>("expected");
        const std::uint32_t t0 = utc(10, 0, 0);
        const std::uint32_t t5 = utc(10, 5, 0);
        const std::uint32_t t10 = utc(10, 10, 0);
        // At t0 the open stays 100 and the close becomes 103, the high is the larger of 102 and
        // 104, and the low is the smaller of 99 and 97. The volume stays 50 and does not grow to
        // 57.
        QTest::newRow("merge the first, append the second")
            << std::vector<BarRecord>{bar(t0, 100, 101, 102, 99, 50)}
            << std::vector<BarRecord>{bar(t0, 98, 103, 104, 97, 7), bar(t5, 103, 104, 105, 102, 3)}
            << std::vector<BarRecord>{bar(t0, 100, 103, 104, 97, 50), bar(t5, 103, 104, 105, 102, 3)};
        QTest::newRow("narrower source keeps high and low, takes close")
            << std::vector<BarRecord>{bar(t0, 100, 101, 110, 90, 50)}
            << std::vector<BarRecord>{bar(t0, 101, 100.5f, 102, 99, 9)}
            << std::vector<BarRecord>{bar(t0, 100, 100.5f, 110, 90, 50)};
        // The match must be found even when newer bars follow it. Only the t5 bar changes, its
        // volume stays 2, and no second t5 bar is appended after t10.
        QTest::newRow("match found behind the newest bar")
            << std::vector<BarRecord>{bar(t0, 1, 1, 1, 1, 1), bar(t5, 2, 2, 2, 2, 2), bar(t10, 3, 3, 3, 3, 3)}
            << std::vector<BarRecord>{bar(t5, 2, 2.5f, 4, 1.5f, 9)}
            << std::vector<BarRecord>{bar(t0, 1, 1, 1, 1, 1), bar(t5, 2, 2.5f, 4, 1.5f, 2),
                                      bar(t10, 3, 3, 3, 3, 3)};
        QTest::newRow("empty destination takes every bar")
            << std::vector<BarRecord>{}
            << std::vector<BarRecord>{bar(t0, 1, 2, 3, 0.5f, 4), bar(t5, 2, 3, 4, 1, 5)}
            << std::vector<BarRecord>{bar(t0, 1, 2, 3, 0.5f, 4), bar(t5, 2, 3, 4, 1, 5)};
        QTest::newRow("empty source changes nothing")
            << std::vector<BarRecord>{bar(t0, 1, 2, 3, 0.5f, 4)} << std::vector<BarRecord>{}
            << std::vector<BarRecord>{bar(t0, 1, 2, 3, 0.5f, 4)};
        // The first source bar is appended and must then be visible to the search for the second.
        // Merging gives close 8, high 12 kept from the first, low 7, and volume still 1.
        QTest::newRow("repeated source time merges into the appended bar")
            << std::vector<BarRecord>{}
            << std::vector<BarRecord>{bar(t5, 10, 11, 12, 9, 1), bar(t5, 10, 8, 10, 7, 1)}
            << std::vector<BarRecord>{bar(t5, 10, 8, 12, 7, 1)};
    }
    void mergeBars() {
        QFETCH(std::vector<BarRecord>, destination);
        QFETCH(std::vector<BarRecord>, source);
        QFETCH(std::vector<BarRecord>, expected);
        BarDataCalculator::mergeBars(destination, source);
        // The sizes are compared first; a mismatch ends the test here, before the loop could index
        // past the end of the shorter vector.
        QCOMPARE(destination.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QVERIFY2(sameBar(destination[i], expected[i]), qPrintable(QString("bar %1").arg(i)));
        }
    }

    // feedLatestTrade reads the merged quote: each row merges its updates in order and feeds after each.
    void feedLatestTrade_data() {
        // The id handed to feedLatestTrade. The quotes themselves are always merged under
        // kInstrument, so a different value here tests the calculator's own check of the id.
        QTest::addColumn<std::uint32_t>("fedInstrument");
        QTest::addColumn<int>("legs");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<QList<int>>("steps"); // per step: 0 trade at 100 x 2, 1 book only, 2 status only,
                                               // 3 total volume only, 4 trade at price 0, 5 trade at time 0,
                                               // 6 spread trade at -2.5 x 1, 7 last volume only
        QTest::addColumn<QList<bool>>("folded");
        QTest::addColumn<std::int32_t>("volume");
        QTest::addColumn<int>("barCount");

        QTest::newRow("a trade") << kInstrument << 0 << true << QList<int>{0} << QList<bool>{true} << 2 << 1;
        QTest::newRow("another instrument")
            << kInstrument + 1 << 0 << true << QList<int>{0} << QList<bool>{false} << 0 << 0;
        QTest::newRow("no definition")
            << kInstrument << 0 << false << QList<int>{0} << QList<bool>{false} << 0 << 0;
        QTest::newRow("no quote yet") << kInstrument << 0 << true << QList<int>{} << QList<bool>{} << 0 << 0;
        // After the trade the merged quote still shows 100 x 2. Feeding it without asking what the
        // last update changed would count those 2 again on each book update and give 6.
        QTest::newRow("book-only update after a trade adds no volume")
            << kInstrument << 0 << true << QList<int>{0, 1, 1} << QList<bool>{true, false, false} << 2 << 1;
        QTest::newRow("status-only update is no trade")
            << kInstrument << 0 << true << QList<int>{0, 2} << QList<bool>{true, false} << 2 << 1;
        // Price and last volume repeat exactly, so only the total moving from 2 to 4 shows that a
        // second trade took place. The bar then holds 2 + 2 = 4.
        QTest::newRow("same size at same price moves total volume")
            << kInstrument << 0 << true << QList<int>{0, 3} << QList<bool>{true, true} << 4 << 1;
        // The update brings no price. The trade is booked at the 100 still held in the quote, and
        // its 5 are added to the first 2.
        QTest::newRow("last volume alone is a trade")
            << kInstrument << 0 << true << QList<int>{0, 7} << QList<bool>{true, true} << 2 + 5 << 1;
        QTest::newRow("price 0 on a plain instrument")
            << kInstrument << 0 << true << QList<int>{4} << QList<bool>{false} << 0 << 0;
        QTest::newRow("time 0") << kInstrument << 0 << true << QList<int>{5} << QList<bool>{false} << 0 << 0;
        QTest::newRow("spread at a negative price")
            << kInstrument << 2 << true << QList<int>{6} << QList<bool>{true} << 1 << 1;
        // Negative prices are accepted for a spread, but 0 still folds nothing.
        QTest::newRow("spread at price 0 folds nothing")
            << kInstrument << 2 << true << QList<int>{4} << QList<bool>{false} << 0 << 0;
    }
    void feedLatestTrade() {
        QFETCH(std::uint32_t, fedInstrument);
        QFETCH(int, legs);
        QFETCH(bool, defined);
        QFETCH(QList<int>, steps);
        QFETCH(QList<bool>, folded);
        QFETCH(std::int32_t, volume);
        QFETCH(int, barCount);

        FakeLookup lookup;
        if (defined) {
            lookup.define(kInstrument, static_cast<std::int8_t>(legs));
        }
        BarDataCalculator calc(kInstrument, '0', &lookup);
        // The steps add at most 3 seconds to 10:00:05, so all trades of a row stay in one
        // one-minute bar and barCount never exceeds 1.
        const std::uint32_t t = utc(10, 0, 5);
        std::int32_t total = 0;
        for (int i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
            case 0:
                total += 2;
                lookup.merge(kInstrument,
                             UpdateBuilder(kInstrument, t).lastPx(100).lastVol(2).totalVol(total).u);
                break;
            case 1:
                // Adding the step index gives each book update a new bid (100.5, then 101.5), so
                // the second is a real change and not a repeat of the first.
                lookup.merge(kInstrument, UpdateBuilder(kInstrument, t + 1).bestBid(99.5f + i).u);
                break;
            case 2:
                lookup.merge(kInstrument, UpdateBuilder(kInstrument, t + 1).status('2').u);
                break;
            case 3:
                total += 2;
                lookup.merge(kInstrument,
                             UpdateBuilder(kInstrument, t + 2).lastPx(100).lastVol(2).totalVol(total).u);
                break;
            case 4:
                lookup.merge(kInstrument, UpdateBuilder(kInstrument, t).lastPx(0).lastVol(3).totalVol(3).u);
                break;
            case 5:
                lookup.merge(kInstrument, UpdateBuilder(kInstrument, 0).lastPx(100).lastVol(3).totalVol(3).u);
                break;
            case 6:
                lookup.merge(kInstrument,
                             UpdateBuilder(kInstrument, t).lastPx(-2.5f).lastVol(1).totalVol(1).u);
                break;
            case 7:
                lookup.merge(kInstrument, UpdateBuilder(kInstrument, t + 3).lastVol(5).u);
                break;
            }
            // The feed has to follow each merge directly, because the answer depends on what the
            // latest update changed in the quote.
            QCOMPARE(calc.feedLatestTrade(fedInstrument), folded[i]);
        }
        // A row without steps never enters the loop, so the feed with no quote present is made
        // here.
        if (steps.isEmpty()) {
            QVERIFY(!calc.feedLatestTrade(fedInstrument));
        }
        QCOMPARE(int(calc.getBars().size()), barCount);
        // For rows that build no bar this reads the all-zero bar, which is why they expect volume
        // 0.
        QCOMPARE(calc.lastBar().Volume, volume);
    }

    void tradeUpdateNeedsAChangedTradeField() {
        FakeLookup lookup;
        const SecurityDefinition& d = lookup.define(kInstrument);
        lookup.merge(kInstrument, UpdateBuilder(kInstrument, 1).lastPx(100).lastVol(1).totalVol(1).u);
        QVERIFY(isTradeUpdate(d, lookup.quotes.at(kInstrument)));
        // The same values again change nothing, so the repeat is no trade.
        lookup.merge(kInstrument, UpdateBuilder(kInstrument, 2).lastPx(100).lastVol(1).totalVol(1).u);
        // Only the time moved, from 1 to 2; that is not enough to make an update a trade.
        QVERIFY(!isTradeUpdate(d, lookup.quotes.at(kInstrument)));
        lookup.merge(kInstrument, UpdateBuilder(kInstrument, 3).bestBid(99).u);
        // The quote still holds the last price and volume of the first trade, but this update
        // changed only the bid.
        QVERIFY(!isTradeUpdate(d, lookup.quotes.at(kInstrument)));
    }

    void unscrambleTwiceRestores_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("\x7f", 1);
        QTest::newRow("bar length") << QByteArray("abcdefghijklmnopqrst", 20);
        // The length is given because the literal starts with a zero byte and would otherwise be
        // taken as empty. Seven bytes also end partway through the four-byte key.
        QTest::newRow("odd length with zeros and high bytes")
            << QByteArray("\x00\xff\x80\x01\x00\x00\xfe", 7);
    }
    void unscrambleTwiceRestores() {
        QFETCH(QByteArray, bytes);
        QByteArray copy = bytes;
        // Calling data() on the copy detaches it from the shared buffer, so the bytes kept for
        // comparison stay as they were.
        unscrambleBlob(copy.data(), static_cast<int>(copy.size()));
        // An empty blob has nothing to change, so the two would compare equal here.
        if (!bytes.isEmpty()) {
            QVERIFY(copy != bytes);
        }
        unscrambleBlob(copy.data(), static_cast<int>(copy.size()));
        QCOMPARE(copy, bytes);
    }

    // Zero bytes come out as the key itself. Eight of them show the first four bytes of the text
    // twice, so the key starts over at every fourth byte and the rest of the text is not used.
    void keyIsTheFirstFourBytesOfTheText() {
        char zeros[9] = {};
        unscrambleBlob(zeros, 8);
        QCOMPARE(QByteArray(zeros, 8), QByteArray(kBlobScrambleText, 4).repeated(2));
    }

    void unpackBarBlob() {
        QByteArray blob = barBlob(100.5f, 101.25f, 102.0f, 99.75f, 123456);
        // The unpack functions expect clear bytes and do not unscramble, so this step has to come
        // first.
        unscrambleBlob(blob.data(), static_cast<int>(blob.size()));
        // The blob carries no time, so unpacking must leave the 777 set by the caller in place.
        BarRecord out{777, 0, 0, 0, 0, 0};
        // The leading :: is needed because the test slot has the same name and hides the free
        // function inside the class.
        QVERIFY(::unpackBarBlob(blob.constData(), static_cast<int>(blob.size()), &out));
        QVERIFY(sameBar(out, bar(777, 100.5f, 101.25f, 102.0f, 99.75f, 123456)));
    }

    // A tick holds its price at offset 0 and its volume at offset 4. Both are negative here to
    // show that the signs survive. The bytes are written clear, so nothing is unscrambled.
    void unpackTickBlob() {
        QByteArray blob(kTickBlobLength, '\0');
        const float price = -12.5f;
        std::uint32_t bits;
        std::memcpy(&bits, &price, 4);
        qToLittleEndian(bits, blob.data());
        qToLittleEndian(std::int32_t(-7), blob.data() + 4);
        TickRecord out{42, 0, 0};
        QVERIFY(::unpackTickBlob(blob.constData(), static_cast<int>(blob.size()), &out));
        QCOMPARE(out.Time, 42u);
        QCOMPARE(out.Price, price);
        QCOMPARE(out.Volume, -7);
    }

    // Short blobs sit in heap buffers of exactly their length, so a read past them trips the sanitizer.
    void shortBlobsAreRefused_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("bar");
        QTest::newRow("bar of 19") << 19 << true;
        QTest::newRow("bar of 8") << 8 << true;
        QTest::newRow("bar of 0") << 0 << true;
        QTest::newRow("tick of 7") << 7 << false;
        QTest::newRow("tick of 0") << 0 << false;
        QTest::newRow("negative length") << -1 << false;
    }
    void shortBlobsAreRefused() {
        QFETCH(int, length);
        QFETCH(bool, bar);
        // A length of -1 would turn into a huge allocation size once cast, so lengths below 1 get
        // a single byte. The unpack call still receives the original length.
        auto bytes = std::make_unique<char[]>(static_cast<std::size_t>(std::max(length, 1)));
        std::memset(bytes.get(), 0x5a, static_cast<std::size_t>(std::max(length, 1)));
        if (bar) {
            // Each field starts with a different value, so a refused blob that had been partly
            // unpacked would show.
            BarRecord out{1, 2, 3, 4, 5, 6};
            QVERIFY(!::unpackBarBlob(bytes.get(), length, &out));
            QVERIFY(sameBar(out, BarRecord{1, 2, 3, 4, 5, 6}));
        } else {
            TickRecord out{1, 2, 3};
            QVERIFY(!::unpackTickBlob(bytes.get(), length, &out));
            QCOMPARE(out.Price, 2.0f);
            QCOMPARE(out.Volume, 3);
        }
        // With a sufficient length but no data, the null pointer itself must lead to the refusal.
        QVERIFY(!::unpackBarBlob(nullptr, 20, nullptr));
    }

    void longerBlobReadsItsFirstBytes() {
        QByteArray blob = barBlob(1, 2, 3, 0.5f, 9) + QByteArray(4, '\x11');
        // Only the first 20 of the 24 bytes were scrambled, so only those are restored. Unpacking
        // accepts the longer blob and ignores the four extra bytes.
        unscrambleBlob(blob.data(), kBarBlobLength);
        BarRecord out{};
        QVERIFY(::unpackBarBlob(blob.constData(), static_cast<int>(blob.size()), &out));
        QVERIFY(sameBar(out, bar(0, 1, 2, 3, 0.5f, 9)));
    }

    void adaptorCachesOwnTheirSeries() {
        CountedAdaptor::destroyed = 0;
        {
            DataAdaptorCaches caches;
            for (char type = '0'; type <= '7'; ++type) {
                QVERIFY(caches.barCache(type) != nullptr);
            }
            // '8' and '/' are the characters just after '7' and just before '0', so they test both
            // ends of the accepted range.
            QVERIFY(caches.barCache('8') == nullptr);
            QVERIFY(caches.barCache('/') == nullptr);
            QVERIFY(caches.barCache('0') != caches.barCache('7'));
            // set hands the adaptor over to the cache; the test never deletes it.
            caches.barCache('1')->set(kInstrument, new CountedAdaptor);
            caches.barCache('5')->set(kInstrument, new CountedAdaptor);
            caches.tickCache().set(kInstrument, new CountedAdaptor);
            // The same instrument was stored under types '1' and '5', yet type '0' must not find
            // it: each bar type keeps its own series.
            QVERIFY(caches.barCache('0')->find(kInstrument) == nullptr);
            DataAdaptor* series = caches.barCache('1')->find(kInstrument);
            series->setDecimalPlace(3);
            QCOMPARE(series->decimalPlace(), 3);
            QCOMPARE(series->lastTime(), 0u);
            QCOMPARE(CountedAdaptor::destroyed, 0);
        }
        // Leaving the block destroys the caches and with them the two bar series and the one tick
        // series, 2 + 1 = 3.
        QCOMPARE(CountedAdaptor::destroyed, 3);
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT macro has to be
// included after it, or the program does not link.
QTEST_GUILESS_MAIN(TestBars)
#include "tst_bars.moc"
