#include "client/core/TradeUpdate.h"

#include "app/core/MarketPrices.h"
#include "client/wire/InstrumentRecords.h"

bool isTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& record) {
    // isValidTradeUpdate lets every update through that changed no trade field; only a changed LastPx,
    // LastVol or TotalVol makes a trade here.
    const auto& mask = record.changedMask();
    if (!mask.test(kMdBitLastPx) && !mask.test(kMdBitLastVol) && !mask.test(kMdBitTotalVol)) {
        return false;
    }
    return isValidTradeUpdate(definition, record);
}
