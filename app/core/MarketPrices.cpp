/*
 * Works out prices from one market data record and supplies a substitute where a price is missing.
 * isPricePresent is the common test of what counts as missing, and priceAtDepthLevel ends in
 * referencePrice when the order book side offers nothing. No state is kept between calls.
 */
#include "app/core/MarketPrices.h"

#include "app/core/NumberHelpers.h"
#include "app/core/TradeCaches.h"
#include "client/wire/InstrumentRecords.h"

#include <cmath>

namespace {

constexpr int kRefPx = 3;
constexpr int kYdsp = 4;
constexpr int kLastPx = 5;
constexpr int kDepthLevels = 5;

} // namespace

bool isPricePresent(signed char decimals, float price) {
    // Judged on the formatted text: at 2 decimals 0.004 gives "0.00" and is absent, 0.006 gives
    // "0.01" and is present. "nan" and "inf" are not number texts, so they count as absent.
    return !valueTextOrDefault(priceText(decimals, price), QString()).isEmpty();
}

bool isValidTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& marketData) {
    const auto& mask = marketData.changedMask();
    if (!mask.test(kMdBitLastPx) && !mask.test(kMdBitLastVol) && !mask.test(kMdBitTotalVol)) {
        return true;
    }
    return definition.LegNumber > 0 || std::fabs(marketData.getPrice(kLastPx)) > 1e-7;
}

double referencePrice(signed char decimals, const MarketDataRecord& marketData) {
    for (int index : {kLastPx, kYdsp, kRefPx}) {
        const float price = marketData.getPrice(index);
        if (isPricePresent(decimals, price)) {
            return price;
        }
    }
    return 0.0;
}

double priceAtDepthLevel(const TradeCaches& caches, unsigned instrumentId, bool bidSide, int level,
                         const SecurityDefinition* definition, const MarketDataRecord* marketData) {
    // Copies taken from the caches when the caller has none of its own.
    std::optional<SecurityDefinition> cachedDefinition;
    std::optional<MarketDataRecord> cachedMarketData;
    // The pointer is aimed at the local copy, which must therefore live as long as the function.
    if (!definition && (cachedDefinition = caches.security(instrumentId))) {
        definition = &*cachedDefinition;
    }
    if (!marketData && (cachedMarketData = caches.marketData(instrumentId))) {
        marketData = &*cachedMarketData;
    }
    if (!definition || !marketData) {
        return 0.0;
    }
    const double tick = definition->TickSize;
    const signed char decimals = definition->DecimalPlace;
    const char side = bidSide ? '1' : '2';
    const double direction = bidSide ? -1.0 : 1.0;
    // Only levels 1 to 5 exist; a deeper level steps from the deepest one that does.
    for (int p = qMin(level - 1, kDepthLevels); p >= 1; --p) {
        const float price = marketData->getDepthPrice(side, p);
        if (isPricePresent(decimals, price)) {
            // With bids, level 4, tick 0.5, level 3 empty and level 2 at 100, the result is 100 -
            // (4 - 2) * 0.5 = 99.
            return price + direction * (level - p) * tick;
        }
    }
    const float otherBest = marketData->getDepthPrice(bidSide ? '2' : '1', 1);
    if (isPricePresent(decimals, otherBest)) {
        // The requested level plays no part here: each empty level gets the same price.
        return otherBest + direction * tick;
    }
    return referencePrice(decimals, *marketData);
}
