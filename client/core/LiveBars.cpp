/*
 * Maps each instrument and bar type to a user count and a calculator. Quotes reach the calculators
 * through feed, and readers copy bars out under the same mutex. An atomic copy of the map's size
 * lets feed return without locking while nothing is live.
 */
#include "client/core/LiveBars.h"

#include "client/core/TradeUpdate.h"

bool LiveBars::start(std::uint32_t instrumentID, char barType) {
    if (barPeriodSeconds(barType) == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // An existing entry is left as it is, so a second user joins the bars already built.
    const auto [it, inserted] =
        m_entries.try_emplace(Key{instrumentID, barType}, Entry{0, BarDataCalculator(instrumentID, barType)});
    ++it->second.users;
    m_count = m_entries.size();
    return true;
}

void LiveBars::stop(std::uint32_t instrumentID, char barType) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(Key{instrumentID, barType});
    // A stop without a matching entry is ignored.
    if (it != m_entries.end() && --it->second.users <= 0) {
        m_entries.erase(it);
    }
    m_count = m_entries.size();
}

void LiveBars::feed(const SecurityDefinition& definition, const MarketDataRecord& record) {
    if (m_count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Keys sort by instrument first, so its entries form one run; '\0' sorts before the digit bar
    // types.
    for (auto it = m_entries.lower_bound(Key{record.InstrumentID, '\0'});
         it != m_entries.end() && it->first.first == record.InstrumentID; ++it) {
        it->second.calculator.feedTrade(definition, record);
    }
}

std::optional<BarRecord> LiveBars::lastBar(std::uint32_t instrumentID, char barType) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(Key{instrumentID, barType});
    if (it == m_entries.end() || it->second.calculator.barCount() == 0) {
        return std::nullopt;
    }
    return it->second.calculator.lastBar();
}

std::vector<BarRecord> LiveBars::bars(std::uint32_t instrumentID, char barType) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.find(Key{instrumentID, barType});
    return it == m_entries.end() ? std::vector<BarRecord>() : it->second.calculator.getBars();
}
