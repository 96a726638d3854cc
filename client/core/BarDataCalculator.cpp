/*
 * Builds bars of one fixed period for one instrument from its trades. feedLatestTrade fetches the
 * cached records, feedTrade lets only real trades through, and addTick folds each into the newest
 * bar or starts another. A true result tells the caller that the bars have changed. mergeBars is
 * separate and works only on the lists it is given.
 */
#include "client/core/BarDataCalculator.h"

#include "app/core/TradeCaches.h"
#include "client/core/TradeUpdate.h"

#include <cmath>
#include <limits>

BarDataCalculator::BarDataCalculator(std::uint32_t instrumentID, char barType, const TradeCaches* lookup)
    : m_instrumentID(instrumentID), m_barType(barType), m_lookup(lookup) {}

// Rounds down to a multiple of the period: with 60 seconds, 125 becomes 120. A period of 0 would
// divide by zero, so the time is returned as it is.
std::uint32_t BarDataCalculator::barStart(std::uint32_t t) const {
    const std::uint32_t period = barPeriodSeconds(m_barType);
    return period == 0 ? t : period * (t / period);
}

bool BarDataCalculator::feedLatestTrade(std::uint32_t instrumentID) {
    if (instrumentID != m_instrumentID || m_lookup == nullptr) {
        return false;
    }
    const std::optional<SecurityDefinition> definition = m_lookup->security(instrumentID);
    const std::optional<MarketDataRecord> record = m_lookup->marketData(instrumentID);
    if (!definition || !record) {
        return false;
    }
    return feedTrade(*definition, *record);
}

bool BarDataCalculator::feedTrade(const SecurityDefinition& definition, const MarketDataRecord& record) {
    if (record.InstrumentID != m_instrumentID) {
        return false;
    }
    // A quote that moved only the book or the status is no trade: its LastVol is the previous trade's,
    // and folding it would count that trade again.
    if (!isTradeUpdate(definition, record) || record.Time == 0) {
        return false;
    }
    return addTick(record.Time, record.getPrice(5), record.getQuantity(2));
}

bool BarDataCalculator::addTick(std::uint32_t time, float price, std::int32_t volume) {
    // The price is compared by magnitude, so a negative price is accepted while one that is
    // practically 0 is refused.
    if (std::fabs(price) < std::numeric_limits<float>::epsilon() || volume == 0 ||
        barPeriodSeconds(m_barType) == 0) {
        return false;
    }
    const std::uint32_t start = barStart(time);
    // Only the newest bar is considered. With 60-second bars, a tick at 125 (price 10, volume 2)
    // and one at 170 (price 12, volume 3) share the bar at 120: high 12, low 10, close 12, volume
    // 5. A tick at 180 starts the next.
    if (!m_bars.empty() && m_bars.back().Time == start) {
        BarRecord& bar = m_bars.back();
        bar.Volume += volume;
        bar.Close = price;
        if (price > bar.High) {
            bar.High = price;
        }
        if (price < bar.Low) {
            bar.Low = price;
        }
        return true;
    }
    // A trade older than the newest bar also opens a new bar at the end; the chart replaces its live bar
    // only by start time.
    m_bars.push_back(BarRecord{start, price, price, price, price, volume});
    return true;
}

void BarDataCalculator::mergeBars(std::vector<BarRecord>& destination, const std::vector<BarRecord>& source) {
    for (const BarRecord& bar : source) {
        bool merged = false;
        // Searches from the end, where live bars usually match, and stops at the first hit. The
        // index is unsigned, so it is tested before being decremented and the loop ends cleanly at
        // 0 or on an empty list.
        for (std::size_t i = destination.size(); i-- > 0;) {
            BarRecord& target = destination[i];
            if (target.Time != bar.Time) {
                continue;
            }
            if (bar.High > target.High) {
                target.High = bar.High;
            }
            if (bar.Low < target.Low) {
                target.Low = bar.Low;
            }
            target.Close = bar.Close;
            merged = true;
            break;
        }
        if (!merged) {
            // Appended without sorting, so the destination is in time order only if the new source
            // bars are later than its own.
            destination.push_back(bar);
        }
    }
}

BarRecord BarDataCalculator::lastBar() const {
    // Calling back() on an empty vector is undefined, so a default bar is returned instead.
    return m_bars.empty() ? BarRecord{} : m_bars.back();
}
