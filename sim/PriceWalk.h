#pragma once
// The simulated market of one instrument: a seeded random walk of the best bid around the instrument's
// reference price, five levels of depth on each side one tick apart, and trades at the touch that move the
// last price, the last volume and the day's volume together. Every step changes at least one field, so every
// step is one market-data update for the subscribers.

#include "sim/Random.h"
#include "sim/SimConfig.h"

#include <array>
#include <cstdint>

namespace quorvex::sim {

// One quote in the order of the 32 change bits of a market-data update: bit 0 the status, bits 1 to 7 the
// prices, 8 to 11 the quantities, 12 to 21 the depth prices (bid 5 .. bid 1, ask 1 .. ask 5), 22 to 31 the
// depth volumes in the same order.
struct QuoteState {
    enum Price { Opening, High, Low, RefPx, YDSP, LastPx, Closing };
    enum Quantity { ExtraQty1, ExtraQty2, LastVol, TotalVol };
    static constexpr int kBestBid = 4; // index into the ten depth entries
    static constexpr int kBestAsk = 5;

    char status = '1'; // open
    std::array<float, 7> prices{};
    std::array<int32_t, 4> quantities{};
    std::array<float, 10> depthPrices{};
    std::array<int32_t, 10> depthVolumes{};

    // The bits of the fields that differ between two quotes.
    static uint32_t differingBits(const QuoteState& a, const QuoteState& b);
    static constexpr uint32_t kAllBits = 0xFFFFFFFFu;
    static constexpr uint32_t kTradeBits = (1u << 6) | (1u << 10) | (1u << 11);
};

class PriceWalk {
public:
    PriceWalk(const InstrumentSpec& instr, uint64_t seed, double tradeProbability);

    const QuoteState& quote() const { return m_quote; }
    const InstrumentSpec& instr() const { return m_spec; }

    struct Trade {
        bool happened = false;
        double price = 0.0;
        int32_t volume = 0;
    };
    struct Change {
        uint32_t bits = 0; // fields that changed (a trade sets all three trade bits)
        Trade trade;
    };

    // One step of the walk.
    Change step();
    // Moves the market so that the last price and the middle of the touch are at `price` (rounded to a tick).
    Change setPrice(double price);
    // A trade that did not come from the walk (an order of a client): last price, volumes, high and low.
    Change recordTrade(double price, int32_t volume);

    // The session so far as the history's bar of the day holds it: its open, high and low (widened to the
    // last price) and its volume; the walk's trades extend it from here.
    Change startSession(float open, float high, float low, int32_t volume);
    // Carries on from a saved market: the best bid and the last trade, instead of the reference price.
    void resume(int64_t bidTicks, float lastPx, int32_t lastVol);

    double bestBid() const { return priceOf(m_bidTicks); }
    double bestAsk() const { return priceOf(m_bidTicks + 1); }
    int64_t bestBidTicks() const { return m_bidTicks; }
    int64_t bestAskTicks() const { return m_bidTicks + 1; }

    double priceOf(int64_t ticks) const;
    // The price in ticks, or nothing when the price is not on a tick.
    static bool toTicks(double price, double tickSize, int64_t* ticks);

private:
    void layOutDepth();
    void applyTrade(double price, int32_t volume);

    InstrumentSpec m_spec;
    Rng m_rng;
    double m_tradeProbability;
    int64_t m_referenceTicks;
    int64_t m_bidTicks; // best bid; the best ask is one tick above
    int64_t m_reversionTicks;
    QuoteState m_quote;
};

} // namespace quorvex::sim
