/*
 * Moves one instrument's market in whole ticks and derives the quote from it. A change of the best
 * bid is followed by layOutDepth, which rewrites the ten depth prices to match. Methods that
 * report a change copy the quote first, alter it and compare the two to get the change bits. The
 * random draws come from one sequence, so adding, dropping or reordering a draw gives a different
 * market for the same seed.
 */
#include "sim/PriceWalk.h"

#include <algorithm>
#include <cmath>

namespace quorvex::sim {

// LastPx is price 5 and so bit 1 + 5 = 6; LastVol and TotalVol are quantities 2 and 3, bits 10 and
// 11. These are the three in kTradeBits.
uint32_t QuoteState::differingBits(const QuoteState& a, const QuoteState& b) {
    uint32_t bits = 0;
    if (a.status != b.status) {
        bits |= 1u;
    }
    for (int k = 0; k < 7; ++k) {
        if (a.prices[k] != b.prices[k]) {
            bits |= 1u << (1 + k);
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (a.quantities[k] != b.quantities[k]) {
            bits |= 1u << (8 + k);
        }
    }
    for (int k = 0; k < 10; ++k) {
        if (a.depthPrices[k] != b.depthPrices[k]) {
            bits |= 1u << (12 + k);
        }
        if (a.depthVolumes[k] != b.depthVolumes[k]) {
            bits |= 1u << (22 + k);
        }
    }
    return bits;
}

bool PriceWalk::toTicks(double price, double tickSize, int64_t* ticks) {
    const double n = price / tickSize;
    const double r = std::round(n);
    // The finite test refuses NaN and the infinity of a zero tick, and the bound keeps the cast
    // within int64_t. 100.25 on a tick of 0.25 gives 401; 100.30 gives 401.2 and is refused.
    if (!std::isfinite(n) || std::fabs(n - r) > 1e-6 || std::fabs(r) > 1e15) {
        return false;
    }
    *ticks = static_cast<int64_t>(r);
    return true;
}

PriceWalk::PriceWalk(const InstrumentSpec& instr, uint64_t seed, double tradeProbability)
    : m_spec(instr), m_rng(hashOf(seed, instr.id, 0x5741'4C4Bull)), m_tradeProbability(tradeProbability) {
    m_referenceTicks = static_cast<int64_t>(std::llround(instr.referencePrice / instr.tickSize));
    m_bidTicks = m_referenceTicks;
    if (instr.legs.empty()) {
        // The lowest of the five bids is four ticks under the best, so a floor of 5 keeps it at 1
        // tick or more. Instruments with legs have no floor, as their price may be zero or
        // negative.
        m_bidTicks = std::max<int64_t>(m_bidTicks, 5);
    }
    // The distance at which the pull back is strongest: a fiftieth of the reference, at least 20
    // ticks. A reference of 10000 ticks gives 200.
    m_reversionTicks = std::max<int64_t>(20, std::llabs(m_referenceTicks) / 50);

    const float ref = static_cast<float>(priceOf(m_referenceTicks));
    m_quote.prices[QuoteState::Opening] = ref;
    m_quote.prices[QuoteState::High] = ref;
    m_quote.prices[QuoteState::Low] = ref;
    m_quote.prices[QuoteState::RefPx] = ref;
    m_quote.prices[QuoteState::YDSP] = ref;
    m_quote.prices[QuoteState::LastPx] = ref;
    for (int32_t& v : m_quote.depthVolumes) {
        v = static_cast<int32_t>(m_rng.between(1, 200));
    }
    layOutDepth();
}

double PriceWalk::priceOf(int64_t ticks) const {
    const double scale = std::pow(10.0, m_spec.decimals);
    // Rounding to the instrument's decimals removes binary noise: 3 ticks of 0.1 multiply to
    // 0.30000000000000004 and come back as 0.3.
    return std::round(static_cast<double>(ticks) * m_spec.tickSize * scale) / scale;
}

void PriceWalk::layOutDepth() {
    for (int level = 0; level < 5; ++level) {
        // A best bid of 401 ticks fills entries 0 to 4 with 397 to 401 and entries 5 to 9 with 402
        // to 406. The volumes stay with their entry, not with their price.
        m_quote.depthPrices[QuoteState::kBestBid - level] = static_cast<float>(priceOf(m_bidTicks - level));
        m_quote.depthPrices[QuoteState::kBestAsk + level] =
            static_cast<float>(priceOf(m_bidTicks + 1 + level));
    }
}

void PriceWalk::applyTrade(double price, int32_t volume) {
    const float p = static_cast<float>(price);
    m_quote.prices[QuoteState::LastPx] = p;
    m_quote.prices[QuoteState::High] = std::max(m_quote.prices[QuoteState::High], p);
    m_quote.prices[QuoteState::Low] = std::min(m_quote.prices[QuoteState::Low], p);
    m_quote.quantities[QuoteState::LastVol] = volume;
    m_quote.quantities[QuoteState::TotalVol] += volume;
}

PriceWalk::Change PriceWalk::step() {
    const QuoteState before = m_quote;
    Change change;

    if (m_rng.chance(0.35)) {
        // A move of one tick, drawn back towards the reference price the further it has strayed.
        const double offset = static_cast<double>(m_bidTicks - m_referenceTicks) / m_reversionTicks;
        // With m_reversionTicks at 200, a bid 100 ticks above the reference gives offset 0.5 and a
        // chance of 0.375 to rise. The clamp keeps the chance from 0.25 to 0.75.
        const double up = 0.5 - 0.25 * std::clamp(offset, -1.0, 1.0);
        m_bidTicks += m_rng.chance(up) ? 1 : -1;
        if (m_spec.legs.empty()) {
            m_bidTicks = std::max<int64_t>(m_bidTicks, 5);
        }
        layOutDepth();
    }

    const int refreshed = 1 + static_cast<int>(m_rng.between(0, 1));
    for (int i = 0; i < refreshed; ++i) {
        // The right side of an assignment is evaluated first, so the volume is drawn before the
        // entry it goes to.
        m_quote.depthVolumes[static_cast<size_t>(m_rng.between(0, 9))] =
            static_cast<int32_t>(m_rng.between(1, 200));
    }

    if (m_rng.chance(m_tradeProbability)) {
        const bool buyerAggressor = m_rng.chance(0.5);
        const int touch = buyerAggressor ? QuoteState::kBestAsk : QuoteState::kBestBid;
        const int32_t volume = static_cast<int32_t>(m_rng.between(1, 30));
        change.trade = {true, buyerAggressor ? bestAsk() : bestBid(), volume};
        // The touch never empties: 10 lots hit by a trade of 25 leave 1.
        m_quote.depthVolumes[touch] = std::max<int32_t>(1, m_quote.depthVolumes[touch] - volume);
        applyTrade(change.trade.price, volume);
    }

    change.bits = QuoteState::differingBits(before, m_quote);
    // A trade adds at least 1 to TotalVol, so this case arises only in steps without one.
    if (change.bits == 0) {
        // Every step is an update: nudge one volume when the draws happened to change nothing.
        m_quote.depthVolumes[0] += 1;
        change.bits = 1u << 22;
    }
    if (change.trade.happened) {
        // Needed when a trade repeats the last price or volume, since the comparison leaves those
        // bits clear.
        change.bits |= QuoteState::kTradeBits;
    }
    return change;
}

// The best bid and the last price land on the nearest tick. Unlike step, this can return bits of
// 0, when the market is already there.
PriceWalk::Change PriceWalk::setPrice(double price) {
    const QuoteState before = m_quote;
    m_bidTicks = static_cast<int64_t>(std::llround(price / m_spec.tickSize));
    layOutDepth();
    const float p = static_cast<float>(priceOf(m_bidTicks));
    m_quote.prices[QuoteState::LastPx] = p;
    m_quote.prices[QuoteState::High] = std::max(m_quote.prices[QuoteState::High], p);
    m_quote.prices[QuoteState::Low] = std::min(m_quote.prices[QuoteState::Low], p);
    return {QuoteState::differingBits(before, m_quote), {}};
}

PriceWalk::Change PriceWalk::startSession(float open, float high, float low, int32_t volume) {
    const QuoteState before = m_quote;
    const float last = m_quote.prices[QuoteState::LastPx];
    m_quote.prices[QuoteState::Opening] = open;
    // resume sets the last price without widening high and low, so a saved market has to be
    // resumed before this call.
    m_quote.prices[QuoteState::High] = std::max({high, open, last});
    m_quote.prices[QuoteState::Low] = std::min({low, open, last});
    m_quote.quantities[QuoteState::TotalVol] = volume;
    return {QuoteState::differingBits(before, m_quote), {}};
}

// Leaves high, low, the day's volume, the depth volumes and the position in the random sequence as
// they are.
void PriceWalk::resume(int64_t bidTicks, float lastPx, int32_t lastVol) {
    m_bidTicks = m_spec.legs.empty() ? std::max<int64_t>(bidTicks, 5) : bidTicks;
    layOutDepth();
    m_quote.prices[QuoteState::LastPx] = lastPx;
    m_quote.quantities[QuoteState::LastVol] = lastVol;
}

// The best bid and the depth stay where they are, even when the price lies away from the touch.
PriceWalk::Change PriceWalk::recordTrade(double price, int32_t volume) {
    const QuoteState before = m_quote;
    applyTrade(price, volume);
    Change change{QuoteState::differingBits(before, m_quote) | QuoteState::kTradeBits, {true, price, volume}};
    return change;
}

} // namespace quorvex::sim
