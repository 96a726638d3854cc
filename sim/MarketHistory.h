#pragma once
// Bars and ticks of one instrument. Everything before the simulator's start (the anchor) is generated from
// the seed alone, minute by minute, so the same seed, instrument and anchor always give the same history; the
// generated path ends at the reference price, where the live walk begins. From the anchor on, the trades
// of the live market are recorded. Bars of every period are built from the one-minute bars, so a 5-minute
// bar always agrees with its five minutes.

#include "client/wire/InstrumentRecords.h"
#include "sim/SimConfig.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace quorvex::sim {

struct SimBar {
    uint32_t time = 0; // start of the bar, seconds since 1970-01-01 UTC
    float open = 0, close = 0, high = 0, low = 0;
    int32_t volume = 0;
    bool operator==(const SimBar&) const = default;
};

struct SimTick {
    uint32_t time = 0;
    float price = 0;
    int32_t volume = 0;
    bool operator==(const SimTick&) const = default;
};

class MarketHistory {
public:
    MarketHistory(const InstrumentSpec& instr, uint64_t seed, uint32_t anchorTime, int historyDays,
                  double minuteVolatility);

    uint32_t anchorTime() const { return m_anchorMinute * 60; }
    uint32_t firstTime() const { return m_firstMinute * 60; }

    // A trade of the live market at `time` (at or after the anchor).
    void addTrade(uint32_t time, double price, int32_t volume);
    // A price the market moved to without a trade (the session's opening, a price set by hand): the
    // minute's close, high and low follow it, its volume does not change and no tick is recorded.
    void addPrint(uint32_t time, double price);

    // The live minutes that changed since the last call, oldest first (what the state file must write).
    std::vector<SimBar> takeChangedMinutes();
    // A live minute kept in the state file; minutes before the anchor are ignored.
    void restoreMinute(const SimBar& bar);

    // Bars of `period` seconds whose start lies in [start, end] and not after `now`; at most `count` of them
    // (0: no limit), the oldest first, or the newest first when `newestFirst`. Periods without a trade are
    // left out.
    std::vector<SimBar> bars(uint32_t period, uint32_t start, uint32_t end, uint32_t count, bool newestFirst,
                             uint32_t now) const;
    // Ticks with a time in [start, end], not after `now`, chosen and ordered the same way.
    std::vector<SimTick> ticks(uint32_t start, uint32_t end, uint32_t count, bool newestFirst,
                               uint32_t now) const;
    // The bar of `period` that contains `now` (time 0 when it has no trade yet).
    SimBar currentBar(uint32_t period, uint32_t now) const;

    // The generated one-minute bar of minute `m` (seconds / 60), before the anchor.
    SimBar generatedMinute(int64_t m) const;

private:
    double pathPrice(int64_t minute) const;
    double noise(int64_t minute) const;
    float roundToTick(double price) const;
    bool aggregate(uint32_t start, uint32_t period, uint32_t now, SimBar* bar) const;
    void generatedTicks(int64_t m, std::array<SimTick, 4>* out) const;
    void foldIntoMinute(uint32_t time, float price, int32_t volume);

    InstrumentSpec m_spec;
    uint64_t m_seed;
    int64_t m_anchorMinute;
    int64_t m_firstMinute;
    double m_scale; // price units per unit of noise
    double m_anchorNoise;
    std::map<int64_t, SimBar> m_liveMinutes;
    std::deque<SimTick> m_liveTicks;
    std::set<int64_t> m_changedMinutes;
};

} // namespace quorvex::sim
