#pragma once
// The resting orders of one instrument, by price and then by time. Prices are whole numbers of ticks, so
// comparisons are exact. The book only matches; what an order is and what is reported about it is the
// order engine's business.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quorvex::sim {

class MatchingBook {
public:
    struct Resting {
        uint32_t orderId = 0;
        char side = '1'; // '1' buy, '2' sell
        int64_t priceTicks = 0;
        int32_t leaves = 0;
    };
    struct Fill {
        uint32_t restingOrderId = 0;
        int64_t priceTicks = 0; // the resting order's price
        int32_t quantity = 0;
        bool restingDone = false; // the resting order has nothing left and left the book
    };

    // Puts an order at the back of its price level.
    void add(uint32_t orderId, char side, int64_t priceTicks, int32_t leaves);
    bool remove(uint32_t orderId);
    // A smaller quantity keeps the order's place; anything else is a remove and add.
    bool reduce(uint32_t orderId, int32_t leaves);
    std::optional<Resting> find(uint32_t orderId) const;

    // Takes up to `quantity` from the other side for an incoming order of `side`: resting orders that the
    // limit crosses (any price without a limit), best price first, oldest first at a price.
    std::vector<Fill> match(char side, std::optional<int64_t> limitTicks, int32_t quantity);

    // The resting orders an incoming order of `side` would meet, in the order it would meet them (best
    // price first, oldest first at a price) and within its limit, until their quantities reach
    // `quantity`. Nothing changes: the order engine plans with it before anything trades.
    std::vector<Resting> opposite(char side, std::optional<int64_t> limitTicks, int32_t quantity) const;

    // Resting orders that a market quote of bestBid/bestAsk crosses: buys at or above the ask, sells at
    // or below the bid, best first.
    std::vector<Resting> crossedBy(int64_t bestBidTicks, int64_t bestAskTicks) const;

    size_t size() const { return m_index.size(); }

private:
    using Level = std::deque<Resting>;
    std::map<int64_t, Level, std::greater<int64_t>> m_bids; // best (highest) first
    std::map<int64_t, Level> m_asks;                        // best (lowest) first
    std::unordered_map<uint32_t, std::pair<char, int64_t>> m_index;
};

} // namespace quorvex::sim
