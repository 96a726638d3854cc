/*
 * Serves bars and ticks from two sources that meet at the anchor minute. Earlier minutes are
 * computed on demand from a seeded hash and never stored, so the same seed and settings give the
 * same history; from the anchor on, trades and prints are folded into stored live minutes. Queries
 * walk the generated part and the live part in time order and join them. Live minutes that changed
 * are remembered until they are collected for saving.
 */
#include "sim/MarketHistory.h"

#include "sim/Random.h"

#include <algorithm>
#include <cmath>

namespace quorvex::sim {

namespace {

constexpr int kOctaves = 15;             // grid spacings of 1 to 16384 minutes
constexpr size_t kMaxLiveTicks = 200000; // the oldest live ticks are forgotten beyond this
// With grid values uniform on -1 to 1, spacing s adds a variance of (2/3)/s per minute; over 1, 2,
// 4 and so on this approaches 4/3, whose root is about 1.15.
constexpr double kMinuteSpread = 1.15;   // standard deviation of the summed noise from one minute to the next

// Rounds towards minus infinity, where plain division rounds towards zero: floorDiv(-7, 1440) is
// -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

MarketHistory::MarketHistory(const InstrumentSpec& instr, uint64_t seed, uint32_t anchorTime, int historyDays,
                             double minuteVolatility)
    : m_spec(instr), m_seed(hashOf(seed, instr.id, 0x4849'5354ull)) {
    m_anchorMinute = anchorTime / 60;
    // Long histories are cut at time zero, since bar times are unsigned.
    m_firstMinute = std::max<int64_t>(0, m_anchorMinute - static_cast<int64_t>(historyDays) * 1440);
    // A reference price near zero would give a flat path, so the base is at least 100 ticks: with
    // a tick of 0.25 and a reference of 0 it is 25.
    const double base = std::max(std::fabs(instr.referencePrice), 100.0 * instr.tickSize);
    m_scale = minuteVolatility * base / kMinuteSpread;
    // Needs the seed and the anchor minute set above. Subtracting this value later makes the path
    // pass through the reference price exactly at the anchor.
    m_anchorNoise = noise(m_anchorMinute);
}

// Sums interpolated random grids of doubling spacing, so any minute can be computed without its
// predecessors. For minute 5 at spacing 4, the cell is 1 and f is 0.25: a quarter of the way from
// grid value 1 to grid value 2. The square-root weight makes wide grids swing further, as a random
// walk does over longer times.
double MarketHistory::noise(int64_t minute) const {
    double sum = 0.0;
    for (int k = 0; k < kOctaves; ++k) {
        const int64_t spacing = int64_t{1} << k;
        const int64_t cell = floorDiv(minute, spacing);
        const double f = static_cast<double>(minute - cell * spacing) / static_cast<double>(spacing);
        const double g0 =
            2.0 * unitOf(hashOf(m_seed, static_cast<uint64_t>(k), static_cast<uint64_t>(cell))) - 1.0;
        const double g1 =
            2.0 * unitOf(hashOf(m_seed, static_cast<uint64_t>(k), static_cast<uint64_t>(cell + 1))) - 1.0;
        sum += std::sqrt(static_cast<double>(spacing)) * (g0 + (g1 - g0) * f);
    }
    return sum;
}

double MarketHistory::pathPrice(int64_t minute) const {
    double p = m_spec.referencePrice + m_scale * (noise(minute) - m_anchorNoise);
    // An outright price stays at one tick or more; an instrument with legs may trade at zero or
    // below.
    if (m_spec.legs.empty()) {
        p = std::max(p, m_spec.tickSize);
    }
    return p;
}

// Snaps to the tick, then rounds to the decimals to remove the residue of the multiplication. With
// a tick of 0.25, 101.13 becomes 405 ticks, or 101.25.
float MarketHistory::roundToTick(double price) const {
    const double scale = std::pow(10.0, m_spec.decimals);
    const double onTick = std::round(price / m_spec.tickSize) * m_spec.tickSize;
    return static_cast<float>(std::round(onTick * scale) / scale);
}

SimBar MarketHistory::generatedMinute(int64_t m) const {
    SimBar bar;
    bar.time = static_cast<uint32_t>(m * 60);
    const double open = pathPrice(m);
    // The close is the next minute's open, so generated bars join without gaps.
    const double close = pathPrice(m + 1);
    const uint64_t h = hashOf(m_seed, 0x4D49'4Eull, static_cast<uint64_t>(m));
    // Two hash bits each give a wick of 0, 0.5, 1 or 1.5 ticks beyond the body.
    const double above = static_cast<double>(h & 3u) * 0.5 * m_spec.tickSize;
    const double below = static_cast<double>((h >> 2) & 3u) * 0.5 * m_spec.tickSize;
    bar.open = roundToTick(open);
    bar.close = roundToTick(close);
    bar.high = roundToTick(std::max(open, close) + above);
    bar.low = roundToTick(std::min(open, close) - below);
    if (m_spec.legs.empty()) {
        bar.low = std::max(bar.low, roundToTick(m_spec.tickSize));
    }
    // Keeps open and close inside the range after the separate rounding and the floor on the low.
    bar.high = std::max({bar.high, bar.open, bar.close});
    bar.low = std::min({bar.low, bar.open, bar.close});
    // Between 4 and 153, so each of the minute's four ticks gets at least one.
    bar.volume = 4 + static_cast<int32_t>((h >> 8) % 150);
    return bar;
}

// Splits a minute into open, both extremes in hashed order, and close, so the ticks add up to the
// same bar. The last tick takes the remainder: a volume of 10 becomes 2, 2, 2 and 4.
void MarketHistory::generatedTicks(int64_t m, std::array<SimTick, 4>* out) const {
    const SimBar bar = generatedMinute(m);
    const bool highFirst = (hashOf(m_seed, 0x5449'434Bull, static_cast<uint64_t>(m)) & 1u) != 0;
    const int32_t part = bar.volume / 4;
    (*out)[0] = {bar.time, bar.open, part};
    (*out)[1] = {bar.time + 15, highFirst ? bar.high : bar.low, part};
    (*out)[2] = {bar.time + 30, highFirst ? bar.low : bar.high, part};
    (*out)[3] = {bar.time + 45, bar.close, bar.volume - 3 * part};
}

void MarketHistory::foldIntoMinute(uint32_t time, float p, int32_t volume) {
    // Times before the anchor go into the anchor minute, so live data never overlaps generated
    // minutes.
    const int64_t m = std::max<int64_t>(time / 60, m_anchorMinute);
    auto [it, fresh] = m_liveMinutes.try_emplace(m);
    SimBar& bar = it->second;
    if (fresh) {
        bar = {static_cast<uint32_t>(m * 60), p, p, p, p, volume};
    } else {
        bar.close = p;
        bar.high = std::max(bar.high, p);
        bar.low = std::min(bar.low, p);
        bar.volume += volume;
    }
    m_changedMinutes.insert(m);
}

void MarketHistory::addTrade(uint32_t time, double price, int32_t volume) {
    if (volume <= 0) {
        return;
    }
    const float p = roundToTick(price);
    foldIntoMinute(time, p, volume);
    // The same clamp as for the minute. Tick queries use binary search, so the tape must stay in
    // time order.
    const uint32_t t = std::max<uint32_t>(time, static_cast<uint32_t>(m_anchorMinute * 60));
    if (!m_liveTicks.empty() && m_liveTicks.back().time > t) {
        // The clock never runs back here; keep the tape ordered whatever the caller passes.
        m_liveTicks.push_back({m_liveTicks.back().time, p, volume});
    } else {
        m_liveTicks.push_back({t, p, volume});
    }
    if (m_liveTicks.size() > kMaxLiveTicks) {
        m_liveTicks.pop_front();
    }
}

// Moves the minute's price without volume and leaves no tick on the tape.
void MarketHistory::addPrint(uint32_t time, double price) {
    foldIntoMinute(time, roundToTick(price), 0);
}

std::vector<SimBar> MarketHistory::takeChangedMinutes() {
    std::vector<SimBar> changed;
    changed.reserve(m_changedMinutes.size());
    for (const int64_t m : m_changedMinutes) {
        const auto it = m_liveMinutes.find(m);
        if (it != m_liveMinutes.end()) {
            changed.push_back(it->second);
        }
    }
    m_changedMinutes.clear();
    return changed;
}

// Replaces the whole minute and does not mark it as changed, so restored data is not handed out
// for saving again. Minutes before the anchor are ignored because they are generated.
void MarketHistory::restoreMinute(const SimBar& bar) {
    const int64_t m = bar.time / 60;
    if (m < m_anchorMinute) {
        return;
    }
    SimBar kept = bar;
    kept.time = static_cast<uint32_t>(m * 60);
    m_liveMinutes[m] = kept;
}

bool MarketHistory::aggregate(uint32_t start, uint32_t period, uint32_t now, SimBar* out) const {
    const int64_t first = std::max<int64_t>(start / 60, m_firstMinute);
    // The last minute is inclusive and stops at the current one: start 3600 with period 300 covers
    // minutes 60 to 64, but only to 62 when now is 3725.
    const int64_t last = std::min<int64_t>((static_cast<int64_t>(start) + period) / 60 - 1, now / 60);
    bool any = false;
    SimBar acc;
    auto fold = [&](const SimBar& b) {
        if (!any) {
            acc = b;
            // The bar carries its period's start even if its first minute with data comes later.
            acc.time = start;
            any = true;
            return;
        }
        acc.close = b.close;
        acc.high = std::max(acc.high, b.high);
        acc.low = std::min(acc.low, b.low);
        acc.volume += b.volume;
    };
    // Generated minutes go first and live ones after, both ascending, since the fold takes the
    // open from the first and the close from the last. Live minutes without an entry are simply
    // passed over.
    for (int64_t m = first; m <= std::min(last, m_anchorMinute - 1); ++m) {
        fold(generatedMinute(m));
    }
    for (auto it = m_liveMinutes.lower_bound(std::max(first, m_anchorMinute));
         it != m_liveMinutes.end() && it->first <= last; ++it) {
        fold(it->second);
    }
    if (any) {
        *out = acc;
    }
    return any;
}

std::vector<SimBar> MarketHistory::bars(uint32_t period, uint32_t start, uint32_t end, uint32_t count,
                                        bool newestFirst, uint32_t now) const {
    std::vector<SimBar> result;
    if (period == 0) {
        return result;
    }
    const int64_t p = period;
    // Rounded down, so the bar that contains the first minute of history is kept though it is only
    // partly filled.
    const int64_t firstStart = floorDiv(m_firstMinute * 60, p) * p;
    // Start is rounded up and end down to bar starts: with period 300, a start of 3601 gives 3900.
    // The bar still in progress at now is included.
    const int64_t lo = std::max<int64_t>(floorDiv(static_cast<int64_t>(start) + p - 1, p) * p, firstStart);
    const int64_t hi = floorDiv(std::min<int64_t>(end, now), p) * p;
    if (lo > hi) {
        return result;
    }
    // A count of 0 means no limit. Periods without data yield no bar and do not use up the count.
    const size_t limit = count == 0 ? SIZE_MAX : count;
    SimBar bar;
    if (newestFirst) {
        // Signed 64-bit time lets the step go below zero and end the loop instead of wrapping
        // round.
        for (int64_t t = hi; t >= lo && result.size() < limit; t -= p) {
            if (aggregate(static_cast<uint32_t>(t), period, now, &bar)) {
                result.push_back(bar);
            }
        }
    } else {
        for (int64_t t = lo; t <= hi && result.size() < limit; t += p) {
            if (aggregate(static_cast<uint32_t>(t), period, now, &bar)) {
                result.push_back(bar);
            }
        }
    }
    return result;
}

std::vector<SimTick> MarketHistory::ticks(uint32_t start, uint32_t end, uint32_t count, bool newestFirst,
                                          uint32_t now) const {
    std::vector<SimTick> result;
    const uint32_t top = std::min(end, now);
    if (start > top) {
        return result;
    }
    const size_t limit = count == 0 ? SIZE_MAX : count;
    const int64_t genFirst = std::max<int64_t>(start / 60, m_firstMinute);
    // Generated ticks stop before the anchor, so every live tick is later than all of them and the
    // two parts need no merging.
    const int64_t genLast = std::min<int64_t>(top / 60, m_anchorMinute - 1);
    std::array<SimTick, 4> four;
    auto byTime = [](const SimTick& t, uint32_t time) { return t.time < time; };
    auto liveFrom = std::lower_bound(m_liveTicks.begin(), m_liveTicks.end(), start, byTime);
    auto liveTo = std::upper_bound(m_liveTicks.begin(), m_liveTicks.end(), top,
                                   [](uint32_t time, const SimTick& t) { return time < t.time; });
    if (liveFrom > liveTo) {
        liveFrom = liveTo;
    }
    if (newestFirst) {
        for (auto it = liveTo; it != liveFrom && result.size() < limit;) {
            --it;
            result.push_back(*it);
        }
        for (int64_t m = genLast; m >= genFirst && result.size() < limit; --m) {
            generatedTicks(m, &four);
            for (int i = 3; i >= 0 && result.size() < limit; --i) {
                // The first and last minute may be covered only in part: a start of 3630 leaves
                // out the ticks at 3600 and 3615.
                if (four[i].time >= start && four[i].time <= top) {
                    result.push_back(four[i]);
                }
            }
        }
    } else {
        for (int64_t m = genFirst; m <= genLast && result.size() < limit; ++m) {
            generatedTicks(m, &four);
            for (int i = 0; i < 4 && result.size() < limit; ++i) {
                if (four[i].time >= start && four[i].time <= top) {
                    result.push_back(four[i]);
                }
            }
        }
        for (auto it = liveFrom; it != liveTo && result.size() < limit; ++it) {
            result.push_back(*it);
        }
    }
    return result;
}

// The bar in progress, aligned to a multiple of the period; a default bar when the period is 0 or
// has no data yet.
SimBar MarketHistory::currentBar(uint32_t period, uint32_t now) const {
    SimBar bar;
    if (period == 0) {
        return bar;
    }
    const uint32_t start = now / period * period;
    if (!aggregate(start, period, now, &bar)) {
        return SimBar{};
    }
    return bar;
}

} // namespace quorvex::sim
