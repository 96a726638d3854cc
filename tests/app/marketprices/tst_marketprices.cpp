/*
 * Checks how market data turns into prices: whether an update counts as a trade, which price
 * stands in as the reference, what price a depth level has, and which order types the legs of a
 * basket share. A slot whose name ends in _data fills a table, and Qt runs the slot of the same
 * name once per row. The tests build their own caches and records, so no slot depends on another.
 * Inside depthLevels, however, one cached record gains depth step by step, and each expected price
 * depends on the steps before it.
 */
#include "FakeTradeCaches.h"
#include "app/core/MarketPrices.h"
#include "app/core/Vocabulary.h"

#include <QtTest>

namespace {

// Indexes into the record's Prices array. The tests write the array directly, so these must match
// the entries that the code under test reads.
constexpr int kRefPx = 3;
constexpr int kYdsp = 4;
constexpr int kLastPx = 5;

// Sets one depth price through the record's own layout and checks that the record reads it back there.
void setDepth(MarketDataRecord& md, char side, int level, float price) {
    // Both sides share one array with the best prices in the middle. Bids run down from entry 4
    // (level 1) to entry 0 (level 5), asks run up from entry 5 to entry 9. Bid level 2 lands in
    // entry 3 and ask level 2 in entry 6. The level must be 1 to 5.
    const int entry = side == '2' ? level + 4 : 5 - level;
    md.DepthPrices[entry] = price;
    // By default a failed QCOMPARE returns from this helper only. The test is marked as failed,
    // but the calling slot goes on.
    QCOMPARE(md.getDepthPrice(side, level), price);
}

} // namespace

class TestMarketPrices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tradeUpdates_data() {
        QTest::addColumn<QList<int>>("bits");
        QTest::addColumn<float>("lastPx");
        QTest::addColumn<int>("legs");
        QTest::addColumn<bool>("valid");
        // Bits 12, 16 and 17 do not ask for a trade price, so a last price of 0 passes. The rows
        // below show that bit 6, 10 or 11 alone is enough to make a zero price invalid.
        QTest::newRow("bid and ask only") << QList<int>{12, 16, 17} << 0.0f << 0 << true;
        QTest::newRow("nothing changed") << QList<int>{} << 0.0f << 0 << true;
        QTest::newRow("trade at a price") << QList<int>{6, 10, 11} << 101.5f << 0 << true;
        QTest::newRow("volume at price zero") << QList<int>{11} << 0.0f << 0 << false;
        QTest::newRow("last volume at price zero") << QList<int>{10} << 0.0f << 0 << false;
        QTest::newRow("last price zero") << QList<int>{6} << 0.0f << 0 << false;
        // With two legs a price of 0 is a real price, so the zero check must not apply here.
        QTest::newRow("strategy at price zero") << QList<int>{6, 11} << 0.0f << 2 << true;
        QTest::newRow("negative price") << QList<int>{6} << -3.0f << 0 << true;
        // 1e-8 counts as zero although it is not equal to 0, while -3 above is accepted. The check
        // is therefore about distance from zero, not about sign.
        QTest::newRow("tiny price") << QList<int>{6} << 1e-8f << 0 << false;
    }

    void tradeUpdates() {
        QFETCH(QList<int>, bits);
        QFETCH(float, lastPx);
        QFETCH(int, legs);
        QFETCH(bool, valid);
        FakeTradeCaches caches;
        SecurityDefinition& d = caches.addSecurity(7);
        d.LegNumber = static_cast<std::int8_t>(legs);
        MarketDataRecord md(7);
        md.Prices[kLastPx] = lastPx;
        for (int bit : bits) {
            md.changedMask().set(bit);
        }
        QCOMPARE(isValidTradeUpdate(d, md), valid);
    }

    void referencePrices_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("last");
        QTest::addColumn<float>("settlement");
        QTest::addColumn<float>("ref");
        QTest::addColumn<double>("expected");
        QTest::newRow("last") << 2 << 100.5f << 98.2f << 97.0f << 100.5;
        // 98.2f widened to double is about 98.199997, so the expected value must go through float
        // as well. A plain 98.2 would fail the comparison.
        QTest::newRow("yesterday's settlement") << 2 << 0.0f << 98.2f << 97.0f << double(98.2f);
        QTest::newRow("reference") << 2 << 0.0f << 0.0f << 97.0f << 97.0;
        QTest::newRow("none") << 2 << 0.0f << 0.0f << 0.0f << 0.0;
        // At two decimals 0.001 is 0.00 and counts as missing. The settlement is 0 too, so the
        // choice falls through to 97. With three decimals, in the next row, the same 0.001 is a
        // price.
        QTest::newRow("zero at precision") << 2 << 0.001f << 0.0f << 97.0f << 97.0;
        QTest::newRow("present at precision") << 3 << 0.001f << 0.0f << 97.0f << double(0.001f);
        QTest::newRow("negative is present") << 2 << -5.0f << 98.2f << 97.0f << -5.0;
    }

    void referencePrices() {
        QFETCH(int, decimals);
        QFETCH(float, last);
        QFETCH(float, settlement);
        QFETCH(float, ref);
        QFETCH(double, expected);
        MarketDataRecord md(1);
        md.Prices[kLastPx] = last;
        md.Prices[kYdsp] = settlement;
        md.Prices[kRefPx] = ref;
        QCOMPARE(referencePrice(static_cast<signed char>(decimals), md), expected);
    }

    void depthLevels() {
        FakeTradeCaches caches;
        caches.addSecurity(9, 'F', 1, 0.5f);
        // The reference stays bound to the cached record, so each setDepth on it changes what the
        // next lookup of instrument 9 finds.
        MarketDataRecord& md = caches.addMarketData(9);
        md.Prices[kLastPx] = 100.0f;

        // No depth at all: the reference price.
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 1, nullptr, nullptr), 100.0);

        // An ask of 101 and no bids: one tick below the best ask, whatever the level.
        setDepth(md, '2', 1, 101.0f);
        // With null pointers the definition and the record are found through the caches by id. The
        // tick is 0.5, hence 101 - 0.5 = 100.5.
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 1, nullptr, nullptr), 100.5);
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 4, nullptr, nullptr), 100.5);

        // Bid level 2 at 100: level 3 lies one tick below it, level 5 three ticks.
        setDepth(md, '1', 2, 100.0f);
        // 100 - 1 * 0.5 = 99.5 for level 3, and 100 - 3 * 0.5 = 98.5 for level 5.
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 3, nullptr, nullptr), 99.5);
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 5, nullptr, nullptr), 98.5);

        // The ask side steps up from its nearest shallower level.
        setDepth(md, '2', 2, 101.5f);
        QCOMPARE(priceAtDepthLevel(caches, 9, false, 4, nullptr, nullptr), 102.5);

        // No asks: one tick above the best bid.
        MarketDataRecord bidsOnly(9);
        setDepth(bidsOnly, '1', 1, 99.0f);
        const SecurityDefinition& d = caches.securities[9];
        // The record passed in must win over the cached one for the same id. The cached record has
        // an ask of 101.5 at level 2, while this one has only the bid, giving 99 + 0.5 = 99.5.
        QCOMPARE(priceAtDepthLevel(caches, 9, false, 2, &d, &bidsOnly), 99.5);

        // A level beyond the five of the record steps from level 5 and never reads past it.
        setDepth(md, '1', 5, 98.0f);
        // Level 8 lies three ticks below level 5: 98 - 3 * 0.5 = 96.5.
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 8, nullptr, nullptr), 96.5);

        // Unknown instrument, or no market data: 0.
        QCOMPARE(priceAtDepthLevel(caches, 10, true, 2, nullptr, nullptr), 0.0);
        caches.addSecurity(11);
        QCOMPARE(priceAtDepthLevel(caches, 11, true, 2, nullptr, nullptr), 0.0);
    }

    void depthLevelsWithoutTradeClient() {
        const FakeTradeCaches caches;
        QCOMPARE(priceAtDepthLevel(caches, 9, true, 2, nullptr, nullptr), 0.0);
    }

    void commonLegTypes_data() {
        QTest::addColumn<unsigned>("firstLeg");
        QTest::addColumn<unsigned>("secondLeg");
        QTest::addColumn<QStringList>("expected");
        // The legs' masks are combined with AND. 0x1 yields Limit and 0x40 yields Market, so 0x41
        // and 0x1 leave Limit alone, and 0x1 and 0x40 leave nothing. Limit is listed before
        // Market.
        QTest::newRow("both") << 0x41u << 0x41u << QStringList{"Limit", "Market"};
        QTest::newRow("limit only") << 0x41u << 0x1u << QStringList{"Limit"};
        QTest::newRow("market only") << 0x40u << 0x41u << QStringList{"Market"};
        QTest::newRow("none") << 0x1u << 0x40u << QStringList();
    }

    void commonLegTypes() {
        QFETCH(unsigned, firstLeg);
        QFETCH(unsigned, secondLeg);
        QFETCH(QStringList, expected);
        FakeTradeCaches caches;
        caches.addSecurity(1, 'F', 2, 1.0f, firstLeg);
        caches.addSecurity(2, 'F', 2, 1.0f, secondLeg);
        // The basket's own mask has its low 20 bits set, yet the expected lists follow the legs
        // alone.
        SecurityDefinition& basket = caches.addSecurity(3, 'B', 2, 1.0f, 0xFFFFF);
        basket.LegNumber = 2;
        basket.Legs[0].SecurityID = 1;
        basket.Legs[1].SecurityID = 2;
        QCOMPARE(commonLegOrderTypeTexts(caches, basket), expected);
    }

    void commonLegTypesNeedEveryLeg() {
        FakeTradeCaches caches;
        caches.addSecurity(1);
        SecurityDefinition& basket = caches.addSecurity(3, 'B');
        // An AND over no legs would leave every bit set, so a basket without legs needs an empty
        // result of its own.
        QCOMPARE(commonLegOrderTypeTexts(caches, basket), QStringList());
        basket.LegNumber = 2;
        basket.Legs[0].SecurityID = 1;
        basket.Legs[1].SecurityID = 99; // not cached
        QCOMPARE(commonLegOrderTypeTexts(caches, basket), QStringList());
        basket.LegNumber = -1;
        QCOMPARE(commonLegOrderTypeTexts(caches, basket), QStringList());
        // A leg count beyond the array reads the 32 legs only.
        basket.LegNumber = 127;
        // 127 is the largest count the signed 8-bit field can hold. With all array entries valid,
        // a full result shows that the count was limited and not rejected.
        for (SecurityLeg& leg : basket.Legs) {
            leg.SecurityID = 1;
        }
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        QCOMPARE(commonLegOrderTypeTexts(caches, basket), (QStringList{"Limit", "Market"}));
    }
};

QTEST_GUILESS_MAIN(TestMarketPrices)
#include "tst_marketprices.moc"
