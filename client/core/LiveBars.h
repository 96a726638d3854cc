#pragma once
// The live bars the charts asked for: one BarDataCalculator per instrument and bar type, fed every trade
// on the network thread, so no trade is lost however few quote events a chart is delivered. Charts read
// copies of the bars. One mutex guards the set and its calculators.

#include "client/core/BarDataCalculator.h"
#include "client/wire/InstrumentRecords.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class LiveBars {
public:
    LiveBars() = default;
    LiveBars(const LiveBars&) = delete;
    LiveBars& operator=(const LiveBars&) = delete;

    // One more user of the live bar of the instrument and bar type; the first starts it with no bars.
    // False (nothing started) for a bar type without a period.
    bool start(std::uint32_t instrumentID, char barType);
    // One user fewer; the last one drops the bars.
    void stop(std::uint32_t instrumentID, char barType);

    // Folds the quote just merged into every live bar of its instrument when it is a trade.
    void feed(const SecurityDefinition& definition, const MarketDataRecord& record);

    // A copy of the newest bar; empty when the live bar is not kept or no trade has come yet.
    std::optional<BarRecord> lastBar(std::uint32_t instrumentID, char barType) const;
    // Copies of every bar built since the live bar started, oldest first.
    std::vector<BarRecord> bars(std::uint32_t instrumentID, char barType) const;

private:
    struct Entry {
        int users = 0;
        BarDataCalculator calculator;
    };
    using Key = std::pair<std::uint32_t, char>;

    mutable std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
    std::atomic<std::size_t> m_count{0}; // entries, read without the mutex on every quote
};
