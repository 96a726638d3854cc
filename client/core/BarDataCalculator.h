#pragma once
// The live bar of one instrument and bar type: folds the instrument's trades into bars of that type, and
// merges those locally built bars into the bars the server sends back for an update request. The trade
// client keeps one per live bar a chart asked for and feeds it every trade on the network thread; the
// chart reads copies of its bars through the trade client. The calculator itself takes no lock.

#include "client/wire/InstrumentRecords.h"

#include <cstdint>
#include <vector>

class MarketDataRecord;
struct SecurityDefinition;
class TradeCaches;

class BarDataCalculator {
public:
    // lookup gives the instrument's definition and merged quote to feedLatestTrade; it must outlive the
    // calculator. Without one, only feedTrade and addTick fold trades.
    BarDataCalculator(std::uint32_t instrumentID, char barType, const TradeCaches* lookup = nullptr);

    std::uint32_t instrumentID() const { return m_instrumentID; }
    char barType() const { return m_barType; }

    // Folds the instrument's latest merged quote into the bars when it is a trade. False for another
    // instrument, a missing definition or quote, an update that is no trade, a time of 0, or a trade that
    // folded nothing.
    bool feedLatestTrade(std::uint32_t instrumentID);
    // The same for a quote the caller holds: the instrument's definition and its quote just merged.
    bool feedTrade(const SecurityDefinition& definition, const MarketDataRecord& record);
    // Folds one trade; a price of (about) zero or a volume of 0 changes nothing. True when folded.
    bool addTick(std::uint32_t time, float price, std::int32_t volume);
    // Start of the bar that holds time t: a whole multiple of the period since 1970-01-01 00:00 UTC. For a
    // type without a period, t itself.
    std::uint32_t barStart(std::uint32_t t) const;

    // Merges every source bar into the destination: a destination bar with the same start time (searched
    // from the newest) takes the wider high and low and the source's close, keeping its open and volume;
    // a source bar without one is appended.
    static void mergeBars(std::vector<BarRecord>& destination, const std::vector<BarRecord>& source);

    std::vector<BarRecord> getBars() const { return m_bars; }
    std::size_t barCount() const { return m_bars.size(); }
    // The newest bar; all zero when there is none.
    BarRecord lastBar() const;
    void clear() { m_bars.clear(); }

private:
    const std::uint32_t m_instrumentID;
    const char m_barType;
    const TradeCaches* m_lookup;
    std::vector<BarRecord> m_bars; // oldest first
};
