// The simulated market without the network: the configuration file, the seeded random walk, the generated
// history and the matching book.

#include "app/core/Digest.h"
#include "sim/LogonDigest.h"
#include "sim/MarketHistory.h"
#include "sim/MatchingBook.h"
#include "sim/PriceWalk.h"
#include "sim/SimConfig.h"

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace quorvex::sim;

namespace {

// Builds a plain SHFE contract for the walk and history tests; fields not set here keep the
// defaults of InstrumentSpec. With the default tick of 1 and no decimals, prices are whole numbers
// that a float holds exactly, so tests can compare them with QCOMPARE; the 0.02 tick case needs a
// tolerance instead.
InstrumentSpec future(uint32_t id = 7, double ref = 3600, double tick = 1, uint8_t decimals = 0) {
    InstrumentSpec s;
    s.id = id;
    s.exchange = "SHFE";
    s.symbol = "RB";
    s.code = "rb2410";
    s.tickSize = tick;
    s.decimals = decimals;
    s.referencePrice = ref;
    return s;
}

constexpr uint32_t kAnchor = 1717243200; // 2024-06-01 12:00 UTC, a whole hour

} // namespace

// Checks the market parts by calling them directly, with fixed seeds and a fixed "now" in place of
// the clock, so a failure repeats on each run. Qt Test runs each private slot as a test of its
// own, and a slot ending in _data supplies the rows its namesake fetches. The class holds no
// members, so the tests share no state and can run singly or in another order.
class TestSimMarket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultConfigIsSound() {
        // The path is built from a macro at compile time, so the source tree must still be there
        // when the test runs.
        QFile file(QStringLiteral(QUORVEX_SOURCE_DIR "/sim/default-config.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        const auto config = SimConfig::fromJson(file.readAll(), &error);
        QVERIFY2(config, qPrintable(error));
        QSet<QString> exchanges;
        bool spread = false;
        for (const InstrumentSpec& s : config->instruments) {
            exchanges.insert(QString::fromStdString(s.exchange));
            // Once a spread is found the flag stays set; a type 'R' instrument counts only with
            // exactly two legs.
            spread = spread || (s.type == 'R' && s.legs.size() == 2);
        }
        QVERIFY(exchanges.contains("CFFEX") && exchanges.contains("SHFE") && exchanges.contains("CZCE"));
        QVERIFY(spread);
        // The built-in copy is the same file.
        QCOMPARE(SimConfig::builtInDefault().instruments.size(), config->instruments.size());
        // The shipped users carry digests only; the demo user's password is the documented one.
        QCOMPARE(config->findUser("demo")->passwordDigest, passwordDigest("demo", "demo123"));
    }

    // Each row pairs a document with a fragment of the message that must name its fault. The
    // documents are kept minimal, so a new mandatory field in the configuration could make a row
    // fail for a different reason than the one it is meant for.
    void badConfigsAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault");
        QTest::newRow("not json") << QByteArray("{") << "not JSON";
        // The document has no accounts list at all, so the user's account 5 refers to nothing.
        QTest::newRow("unknown account")
            << QByteArray(R"({"users":[{"name":"a","userId":1,"password":"x","accounts":[5]}]})")
            << "unknown account 5";
        // The two codes differ, so the id is what the message has to complain about.
        QTest::newRow("duplicate instrument")
            << QByteArray(
                   R"({"instruments":[{"id":1,"exchange":"X","symbol":"A","code":"A1","tickSize":1,"referencePrice":10},
                                             {"id":1,"exchange":"X","symbol":"A","code":"A2","tickSize":1,"referencePrice":10}]})")
            << "instrument id 1 is used twice";
        // 10.1 / 0.2 is 50.5 ticks, half a tick off the grid.
        QTest::newRow("off tick")
            << QByteArray(
                   R"({"instruments":[{"id":1,"exchange":"X","symbol":"A","code":"A1","tickSize":0.2,"referencePrice":10.1}]})")
            << "not on a tick";
        // It is the symbol that exceeds the limit here; the code itself is the short "A1".
        QTest::newRow("long code")
            << QByteArray(
                   R"({"instruments":[{"id":1,"exchange":"X","symbol":"AAAAAAAAAAAAAAAAA","code":"A1","tickSize":1,"referencePrice":10}]})")
            << "longer than 16 bytes";
        QTest::newRow("bad digest") << QByteArray(
                                           R"({"users":[{"name":"a","userId":1,"passwordDigest":"abc"}]})")
                                    << "32 upper-case";
        // The only leg points back to id 1, the spread itself, and a leg has to be an instrument
        // without legs.
        QTest::newRow("leg to spread")
            << QByteArray(
                   R"({"instruments":[{"id":1,"exchange":"X","symbol":"A","code":"S","tickSize":1,"referencePrice":0,"legs":[{"id":1}]}]})")
            << "not a plain instrument";
        // The first name is valid, so the row also shows that the names after it are checked.
        QTest::newRow("order type")
            << QByteArray(
                   R"({"instruments":[{"id":1,"exchange":"X","symbol":"A","code":"A1","tickSize":1,"referencePrice":10,"ordTypeMask":["Limit","Nope"]}]})")
            << "unknown order type";
    }
    void badConfigsAreRefused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);
        QString error;
        QVERIFY(!SimConfig::fromJson(json, &error));
        // A substring match leaves the parser free to add context around the fault.
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    void clearPasswordBecomesDigest() {
        QString error;
        const auto c = SimConfig::fromJson(
            R"({"accounts":[{"id":9,"code":"A"}],"users":[{"name":"u","userId":3,"password":"pw","accounts":[9]}],
                "instruments":[{"id":1,"exchange":"X","symbol":"A","code":"A1","tickSize":1,"referencePrice":10,"ordTypeMask":["Limit","Market"]}]})",
            &error);
        QVERIFY2(c, qPrintable(error));
        // The user name goes into the digest, so the expected value has to be made with "u", not
        // with the password alone.
        QCOMPARE(c->users[0].passwordDigest, passwordDigest("u", "pw"));
        // Two names yield two bits, 0x01 | 0x40 = 0x41.
        QCOMPARE(c->instruments[0].ordTypeMask, 0x41u);
    }

    void digestsAreTheClientsDigests() {
        // Rebuilds the digest from its steps: the salted password is hashed to upper-case hex,
        // then the user name is appended and the result is hashed again. Both the order of the
        // parts and the letter case matter, since the second hash runs over the text of the first.
        QCOMPARE(passwordDigest("demo", "pw"),
                 md5HexUpper(md5HexUpper(std::string("pw") + builtInLogonKeys().passwordSalt) + "demo"));
        // The same password under two names must not give the same digest.
        QVERIFY(passwordDigest("a", "pw") != passwordDigest("b", "pw"));
        // Appended piece by piece: GCC 12's -Wrestrict misreads the inlined operator+ chain of a string
        // temporary here (a false overlap report in Release builds).
        std::string challengeText = "D";
        // The order is digest, constant, challenge; swapping any two would change the hash.
        challengeText.append(builtInLogonKeys().challengeConstant).append("xyz");
        QCOMPARE(challengeAnswer("D", "xyz"), md5HexUpper(challengeText));
        // Fixed values, so a change of either constant cannot pass unnoticed.
        QCOMPARE(passwordDigest("demo", "demo123"), std::string("DB5EADEC6548FE4DD7C64D7356539F2B"));
    }

    void walkIsSeededAndDeterministic() {
        // Walks a and b share seed 42 and must stay equal at every step, while c has seed 43 and
        // must part from them.
        PriceWalk a(future(), 42, 0.4), b(future(), 42, 0.4), c(future(), 43, 0.4);
        bool differs = false;
        for (int i = 0; i < 500; ++i) {
            const auto ca = a.step();
            const auto cb = b.step();
            // c advances in the same loop so that all three are compared after the same number of
            // steps.
            c.step();
            QCOMPARE(ca.bits, cb.bits);
            QCOMPARE(a.quote().prices, b.quote().prices);
            QCOMPARE(a.quote().depthVolumes, b.quote().depthVolumes);
            // Collected over the whole run, because a single step of two different seeds may
            // happen to give equal volumes.
            differs = differs || a.quote().depthVolumes != c.quote().depthVolumes;
        }
        QVERIFY(differs);
    }

    void walkStepsAreWellFormedUpdates() {
        PriceWalk w(future(7, 560.0, 0.02, 2), 5, 0.5);
        int trades = 0;
        int32_t total = 0;
        for (int i = 0; i < 2000; ++i) {
            // A copy, not a reference: it has to keep the old values while step() changes the
            // quote.
            const QuoteState before = w.quote();
            const auto change = w.step();
            const QuoteState& q = w.quote();
            // A step never leaves the quote unchanged, so each one gives an update to send.
            QVERIFY(change.bits != 0);
            // Exactly the fields that differ, plus all three trade fields on a trade.
            uint32_t expected = QuoteState::differingBits(before, q);
            if (change.trade.happened) {
                // Needed because a trade at the same price and volume as the one before leaves
                // those two fields equal, and a plain comparison would miss them.
                expected |= QuoteState::kTradeBits;
                ++trades;
                total += change.trade.volume;
                QCOMPARE(q.quantities[QuoteState::LastVol], change.trade.volume);
                QCOMPARE(q.prices[QuoteState::LastPx], static_cast<float>(change.trade.price));
                QVERIFY(change.trade.price == w.bestBid() || change.trade.price == w.bestAsk());
            }
            QCOMPARE(change.bits, expected);
            // Checked on steps without a trade too, where the total has to stay as it was.
            QCOMPARE(q.quantities[QuoteState::TotalVol], total);
            // Five levels a tick apart, the ask above the bid.
            for (int k = 0; k < 9; ++k) {
                // The ten depth prices rise through the array, so these nine gaps include the one
                // between best bid and best ask. Floats near 560 are about 0.00006 apart, so the
                // gap is not exactly 0.02 and needs the tolerance.
                QVERIFY(std::fabs(q.depthPrices[k + 1] - q.depthPrices[k] - 0.02f) < 1e-3f);
            }
            QVERIFY(q.prices[QuoteState::Low] <= q.prices[QuoteState::LastPx]);
            QVERIFY(q.prices[QuoteState::High] >= q.prices[QuoteState::LastPx]);
        }
        // With the 0.5 given to the constructor about 1000 of the 2000 steps should trade; the
        // bounds leave 200 either way.
        QVERIFY(trades > 800 && trades < 1200);
        // It wanders but stays near its reference.
        QVERIFY(std::fabs(w.bestBid() - 560.0) < 30.0);
    }

    void setPriceRecentresTheTouch() {
        PriceWalk w(future(), 1, 0.0);
        // The given price becomes the best bid and the last price, and the ask goes one tick
        // above: 3650 + 1 = 3651.
        const auto change = w.setPrice(3650);
        QCOMPARE(w.bestBid(), 3650.0);
        QCOMPARE(w.bestAsk(), 3651.0);
        QCOMPARE(w.quote().prices[QuoteState::LastPx], 3650.0f);
        QVERIFY(change.bits & (1u << 6));
        // The flag of the best bid sits at bit 12 plus its index in the depth.
        QVERIFY(change.bits & (1u << (12 + QuoteState::kBestBid)));
        QVERIFY(!(change.bits & (1u << 10)));
    }

    void historyIsDeterministicAndEndsAtTheReference() {
        MarketHistory h1(future(), 9, kAnchor, 5, 0.0004), h2(future(), 9, kAnchor, 5, 0.0004),
            h3(future(), 10, kAnchor, 5, 0.0004);
        // The range is left open at both ends, so the count decides: five days hold 7200 minutes,
        // of which the newest 500 are returned.
        const auto a = h1.bars(60, 0, UINT32_MAX, 500, true, kAnchor);
        QCOMPARE(a, h2.bars(60, 0, UINT32_MAX, 500, true, kAnchor));
        QVERIFY(a != h3.bars(60, 0, UINT32_MAX, 500, true, kAnchor));
        QCOMPARE(a.size(), size_t(500));
        // Newest first; the last generated minute closes at the reference price.
        QCOMPARE(a.front().time, kAnchor - 60);
        QCOMPARE(a.front().close, 3600.0f);
        for (size_t i = 1; i < a.size(); ++i) {
            // With the newest first, a[i - 1] is the later minute of the pair; the times also
            // prove that no minute is missing.
            QCOMPARE(a[i].time + 60, a[i - 1].time);
            QCOMPARE(a[i].close, a[i - 1].open); // one minute opens where the one before closed
        }
        for (const SimBar& b : a) {
            QVERIFY(b.low <= std::min(b.open, b.close) && b.high >= std::max(b.open, b.close));
            QVERIFY(b.volume > 0);
            QCOMPARE(b.open, std::round(b.open)); // on the tick of 1
        }
    }

    void longerBarsAggregateTheirMinutes_data() {
        QTest::addColumn<char>("type");
        QTest::newRow("5 minutes") << '1';
        QTest::newRow("60 minutes") << '4';
        QTest::newRow("1 day") << '5';
    }
    // Compares each longer bar with one built by hand from the one-minute bars of the same span,
    // so both must come from the same generated minutes.
    void longerBarsAggregateTheirMinutes() {
        QFETCH(char, type);
        const uint32_t period = barPeriodSeconds(type);
        MarketHistory h(future(), 3, kAnchor, 4, 0.0004);
        const auto bars = h.bars(period, kAnchor - 3 * 86400, kAnchor - 1, 3, false, kAnchor);
        QCOMPARE(bars.size(), size_t(3));
        for (const SimBar& b : bars) {
            QCOMPARE(b.time % period, 0u);
            // The end of the range is inclusive, hence the - 1, and a count of 0 means no limit.
            const auto minutes = h.bars(60, b.time, b.time + period - 1, 0, false, kAnchor);
            // A bar that reaches past the anchor holds only the minutes before it: a day bar
            // starting at the anchor's midnight would have 43200 / 60 = 720 instead of 1440.
            QCOMPARE(minutes.size(), size_t(std::min<uint32_t>(period, kAnchor - b.time) / 60));
            // Time and open are taken from the first minute and stay untouched by the loop.
            SimBar sum = minutes.front();
            for (const SimBar& m : minutes) {
                sum.high = std::max(sum.high, m.high);
                sum.low = std::min(sum.low, m.low);
                sum.volume += m.volume;
            }
            // The sum started with the first minute's volume and the loop added it again, so it is
            // taken off once: for 4, 5 and 6 that is 4 + 15 - 4 = 15.
            sum.volume -= minutes.front().volume;
            sum.close = minutes.back().close;
            QCOMPARE(b, sum);
        }
    }

    void rangesCountsAndOrder() {
        MarketHistory h(future(), 3, kAnchor, 2, 0.0004);
        // Oldest first from the start, bounded by the count.
        const auto up = h.bars(300, kAnchor - 3600, UINT32_MAX, 4, false, kAnchor);
        QCOMPARE(up.size(), size_t(4));
        QCOMPARE(up[0].time, kAnchor - 3600);
        // The fourth bar starts three periods of 300 seconds after the first.
        QCOMPARE(up[3].time, kAnchor - 3600 + 900);
        // Before the history begins, or a range in the future: nothing.
        QVERIFY(h.bars(60, 0, kAnchor - 3 * 86400, 100, true, kAnchor).empty());
        QVERIFY(h.bars(60, kAnchor + 3600, UINT32_MAX, 100, true, kAnchor).empty());
        // The history reaches back the configured days and no further.
        const auto all = h.bars(86400, 0, UINT32_MAX, 0, false, kAnchor);
        QCOMPARE(all.size(), size_t(3)); // two whole days back from midday span three day bars
        // The start is a midday, not a midnight, so the first of the three day bars is only partly
        // filled.
        QCOMPARE(h.firstTime(), kAnchor - 2 * 86400);
    }

    void liveTradesExtendTheHistory() {
        MarketHistory h(future(), 3, kAnchor, 1, 0.0004);
        // The first two trades fall into the anchor's minute and the third into the next one; they
        // are added in time order.
        h.addTrade(kAnchor + 5, 3601, 2);
        h.addTrade(kAnchor + 30, 3598, 3);
        h.addTrade(kAnchor + 70, 3603, 1);
        const auto live = h.bars(60, kAnchor, UINT32_MAX, 0, false, kAnchor + 80);
        // At 80 seconds the second minute is still running, yet its bar is returned as well.
        QCOMPARE(live.size(), size_t(2));
        // The values are time, open, close, high, low and volume: opened at 3601, closed at the
        // low of 3598, volume 2 + 3 = 5.
        QCOMPARE(live[0], (SimBar{kAnchor, 3601, 3598, 3601, 3598, 5}));
        QCOMPARE(live[1], (SimBar{kAnchor + 60, 3603, 3603, 3603, 3603, 1}));
        // The 5-minute bar of the anchor holds the three trades.
        QCOMPARE(h.currentBar(300, kAnchor + 80), (SimBar{kAnchor, 3601, 3603, 3603, 3598, 6}));
        // The day bar spanning the anchor joins generated and live minutes.
        const SimBar day = h.currentBar(86400, kAnchor + 80);
        // Integer division rounds down to midnight, 43200 seconds before the anchor.
        QCOMPARE(day.time, kAnchor / 86400 * 86400);
        QCOMPARE(day.close, 3603.0f);
        // 720 generated minutes lie between midnight and the anchor; the bound asks for more than
        // 4 a minute on average, on top of the 6 traded live.
        QVERIFY(day.volume > 6 + 720 * 4);
        const auto ticks = h.ticks(kAnchor - 60, UINT32_MAX, 0, true, kAnchor + 80);
        // Three live trades and the four ticks generated for the minute before the anchor.
        QCOMPARE(ticks.size(), size_t(3 + 4));
        QCOMPARE(ticks[0], (SimTick{kAnchor + 70, 3603, 1}));
        // Behind the three live ticks comes the newest generated one, 45 seconds into its minute.
        QCOMPARE(ticks[3].time, kAnchor - 60 + 45);
    }

    void generatedTicksMatchTheirMinute() {
        MarketHistory h(future(), 8, kAnchor, 1, 0.0004);
        const auto ticks = h.ticks(kAnchor - 600, kAnchor - 1, 0, false, kAnchor);
        // Ten minutes of four ticks each.
        QCOMPARE(ticks.size(), size_t(40));
        const auto minutes = h.bars(60, kAnchor - 600, kAnchor - 1, 0, false, kAnchor);
        for (size_t m = 0; m < minutes.size(); ++m) {
            const SimBar& b = minutes[m];
            // Both lists run oldest first, so ticks 4m to 4m + 3 belong to minute m; the first
            // gives its open and the last its close.
            QCOMPARE(ticks[4 * m].price, b.open);
            QCOMPARE(ticks[4 * m + 3].price, b.close);
            int32_t volume = 0;
            for (int i = 0; i < 4; ++i) {
                QVERIFY(ticks[4 * m + i].price >= b.low && ticks[4 * m + i].price <= b.high);
                volume += ticks[4 * m + i].volume;
            }
            QCOMPARE(volume, b.volume);
        }
        const auto last = h.ticks(0, UINT32_MAX, 5, true, kAnchor);
        QCOMPARE(last.size(), size_t(5));
        // 45 seconds into the last minute is 15 seconds before the anchor.
        QCOMPARE(last[0].time, kAnchor - 15);
        QVERIFY(last[0].time > last[4].time);
    }

    void bookMatchesByPriceThenTime() {
        // Orders are added as id, side ('1' buy, '2' sell), price in ticks and quantity. The steps
        // below build on each other, so changing one quantity shifts the results after it.
        MatchingBook book;
        book.add(1, '2', 101, 5);
        book.add(2, '2', 100, 3);
        book.add(3, '2', 100, 4);
        book.add(4, '1', 98, 10);
        // A buy at 100 for 5 takes order 2 whole and 2 of order 3, at the resting price.
        auto fills = book.match('1', 100, 5);
        QCOMPARE(fills.size(), size_t(2));
        QCOMPARE(fills[0].restingOrderId, 2u);
        QCOMPARE(fills[0].quantity, 3);
        QVERIFY(fills[0].restingDone);
        QCOMPARE(fills[1].restingOrderId, 3u);
        QCOMPARE(fills[1].quantity, 2);
        QVERIFY(!fills[1].restingDone);
        QCOMPARE(book.find(3)->leaves, 2);
        // An order filled whole leaves the book and can no longer be found.
        QVERIFY(!book.find(2));
        // A limit that does not cross takes nothing; a market order walks the levels.
        QVERIFY(book.match('1', 99, 5).empty());
        // No price means a market order. Order 3 still has 2 at 100, so 4 takes those and then 2
        // of the 5 that order 1 offers at 101.
        fills = book.match('1', std::nullopt, 4);
        QCOMPARE(fills.size(), size_t(2));
        QCOMPARE(fills[0].priceTicks, 100);
        QCOMPARE(fills[1].priceTicks, 101);
        QCOMPARE(fills[1].quantity, 2);
        // Reducing keeps the place in the queue.
        book.add(5, '1', 98, 1);
        // Order 5 joined later at the same price, so order 4 must still be filled first after its
        // reduction.
        QVERIFY(book.reduce(4, 6));
        fills = book.match('2', 98, 7);
        QCOMPARE(fills[0].restingOrderId, 4u);
        QCOMPARE(fills[1].restingOrderId, 5u);
        QCOMPARE(book.size(), size_t(1)); // order 1's remaining 3 at 101
    }

    void bookReportsOrdersTheQuoteCrosses() {
        MatchingBook book;
        book.add(1, '1', 105, 1);
        book.add(2, '1', 100, 1);
        book.add(3, '2', 95, 1);
        book.add(4, '2', 99, 1);
        // With a bid of 96 and an ask of 100, buys at 100 or more and sells at 96 or less are
        // crossed; a price equal to the quote counts, as order 2 shows. The sell at 99 stays out.
        const auto crossed = book.crossedBy(96, 100);
        QCOMPARE(crossed.size(), size_t(3));
        // Buys are reported ahead of sells.
        QCOMPARE(crossed[0].orderId, 1u);
        QCOMPARE(crossed[1].orderId, 2u);
        QCOMPARE(crossed[2].orderId, 3u);
        QCOMPARE(book.crossedBy(97, 106).size(), size_t(1)); // only the sell at 95
        // Being reported by crossedBy() does not take an order out of the book, so order 3 is
        // still there to remove; a second removal finds nothing and returns false.
        QVERIFY(book.remove(3));
        QVERIFY(!book.remove(3));
        QVERIFY(book.crossedBy(90, 110).empty());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSimMarket)
#include "tst_sim_market.moc"
