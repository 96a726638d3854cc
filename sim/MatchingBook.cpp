/*
 * Keeps resting orders in two price maps, each sorted best price first with a queue per price, and
 * an index from order id to side and price. The index leads straight to an order's level, so add,
 * remove and match change it together with the queues. Emptied levels are dropped at once, so
 * matching can take the first level as the best price. The read-only queries return copies, which
 * stay valid when the book changes.
 */
#include "sim/MatchingBook.h"

#include <algorithm>

namespace quorvex::sim {

// An id rests at most once: an order added again loses its old place and joins the back of its new
// level. A side other than '1' goes to the asks.
void MatchingBook::add(uint32_t orderId, char side, int64_t priceTicks, int32_t leaves) {
    remove(orderId);
    const Resting r{orderId, side, priceTicks, leaves};
    if (side == '1') {
        m_bids[priceTicks].push_back(r);
    } else {
        m_asks[priceTicks].push_back(r);
    }
    m_index[orderId] = {side, priceTicks};
}

bool MatchingBook::remove(uint32_t orderId) {
    const auto it = m_index.find(orderId);
    if (it == m_index.end()) {
        return false;
    }
    // Copied out, because erasing the index entry invalidates the iterator.
    const auto [side, price] = it->second;
    m_index.erase(it);
    auto erase = [&](auto& levels) {
        auto level = levels.find(price);
        if (level == levels.end()) {
            return;
        }
        Level& q = level->second;
        q.erase(std::remove_if(q.begin(), q.end(), [&](const Resting& r) { return r.orderId == orderId; }),
                q.end());
        if (q.empty()) {
            levels.erase(level);
        }
    };
    if (side == '1') {
        erase(m_bids);
    } else {
        erase(m_asks);
    }
    return true;
}

// Overwrites the quantity in place, so the order keeps its turn. A value of 0 does not take the
// order out; remove does that.
bool MatchingBook::reduce(uint32_t orderId, int32_t leaves) {
    const auto it = m_index.find(orderId);
    if (it == m_index.end()) {
        return false;
    }
    const auto [side, price] = it->second;
    // An indexed order has its level in the map, so operator[] finds it and does not insert an
    // empty one.
    Level& q = side == '1' ? m_bids[price] : m_asks[price];
    for (Resting& r : q) {
        if (r.orderId == orderId) {
            r.leaves = leaves;
            return true;
        }
    }
    return false;
}

std::optional<MatchingBook::Resting> MatchingBook::find(uint32_t orderId) const {
    const auto it = m_index.find(orderId);
    if (it == m_index.end()) {
        return std::nullopt;
    }
    const auto [side, price] = it->second;
    auto look = [&](const auto& levels) -> std::optional<Resting> {
        const auto level = levels.find(price);
        if (level != levels.end()) {
            for (const Resting& r : level->second) {
                if (r.orderId == orderId) {
                    return r;
                }
            }
        }
        return std::nullopt;
    };
    return side == '1' ? look(m_bids) : look(m_asks);
}

// With order 7 (3 lots) before order 8 (5 lots) at 101, a buy of 6 up to 101 fills 3 from each; 7
// leaves the book and 8 keeps 2 at the front. A quantity the fills do not cover is not put in the
// book.
std::vector<MatchingBook::Fill> MatchingBook::match(char side, std::optional<int64_t> limitTicks,
                                                    int32_t quantity) {
    std::vector<Fill> fills;
    auto take = [&](auto& levels, auto crosses) {
        while (quantity > 0 && !levels.empty()) {
            auto level = levels.begin();
            // crosses reads *limitTicks, so it may run only when there is a limit.
            if (limitTicks && !crosses(level->first)) {
                break;
            }
            Level& q = level->second;
            while (quantity > 0 && !q.empty()) {
                Resting& r = q.front();
                const int32_t qty = std::min(quantity, r.leaves);
                r.leaves -= qty;
                quantity -= qty;
                const bool done = r.leaves == 0;
                // r refers to the front of the queue, so its values are used before pop_front
                // destroys it.
                fills.push_back({r.orderId, level->first, qty, done});
                if (done) {
                    m_index.erase(r.orderId);
                    q.pop_front();
                }
            }
            if (q.empty()) {
                levels.erase(level);
            }
        }
    };
    if (side == '1') {
        take(m_asks, [&](int64_t ask) { return ask <= *limitTicks; });
    } else {
        take(m_bids, [&](int64_t bid) { return bid >= *limitTicks; });
    }
    return fills;
}

std::vector<MatchingBook::Resting> MatchingBook::opposite(char side, std::optional<int64_t> limitTicks,
                                                          int32_t quantity) const {
    std::vector<Resting> met;
    // Reduced by whole orders, so it may end below 0: for a quantity of 6, orders of 3 and 5 are
    // both returned.
    int64_t left = quantity;
    auto walk = [&](const auto& levels, auto crosses) {
        for (const auto& [price, q] : levels) {
            if (left <= 0 || (limitTicks && !crosses(price))) {
                return;
            }
            for (const Resting& r : q) {
                if (left <= 0) {
                    return;
                }
                met.push_back(r);
                left -= r.leaves;
            }
        }
    };
    if (side == '1') {
        walk(m_asks, [&](int64_t ask) { return ask <= *limitTicks; });
    } else {
        walk(m_bids, [&](int64_t bid) { return bid >= *limitTicks; });
    }
    return met;
}

std::vector<MatchingBook::Resting> MatchingBook::crossedBy(int64_t bestBidTicks, int64_t bestAskTicks) const {
    std::vector<Resting> crossed;
    for (const auto& [price, q] : m_bids) {
        // Levels are sorted, so the first one that does not cross ends the scan. A quote of
        // 100/101 collects buys from 101 up and sells from 100 down.
        if (price < bestAskTicks) {
            break;
        }
        crossed.insert(crossed.end(), q.begin(), q.end());
    }
    for (const auto& [price, q] : m_asks) {
        if (price > bestBidTicks) {
            break;
        }
        crossed.insert(crossed.end(), q.begin(), q.end());
    }
    return crossed;
}

} // namespace quorvex::sim
