#include "client/core/TradeUpdate.h"

#include "client/wire/InstrumentRecords.h"

#include <cmath>

namespace {

// Local stand-in for the foundation's isValidTradeUpdate until it is available here: accepts every update
// that changed no trade field, else needs a strategy or a last price other than zero.
bool localIsValidTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& record) {
    const auto& mask = record.changedMask();
    if (!mask.test(kMdBitLastPx) && !mask.test(kMdBitLastVol) && !mask.test(kMdBitTotalVol)) {
        return true;
    }
    return definition.LegNumber > 0 || std::fabs(record.getPrice(5)) > 1e-7;
}

} // namespace

bool isTradeUpdate(const SecurityDefinition& definition, const MarketDataRecord& record) {
    const auto& mask = record.changedMask();
    if (!mask.test(kMdBitLastPx) && !mask.test(kMdBitLastVol) && !mask.test(kMdBitTotalVol)) {
        return false;
    }
    return localIsValidTradeUpdate(definition, record);
}
