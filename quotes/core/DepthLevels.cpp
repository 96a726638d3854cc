/*
 * Reads the depth of a market data record into two arrays of levels, then finds which of those
 * levels the given orders rest at. DepthLevels::of stores a tick count with a priced level and
 * DepthOrderMarks::count compares order prices with it, so both calls need the same grid. A level
 * without a tick count matches no order.
 */
#include "quotes/core/DepthLevels.h"

#include "app/core/NumberHelpers.h"

#include <algorithm>

DepthLevels DepthLevels::of(const LadderGrid& grid, const MarketDataRecord& marketData) {
    DepthLevels levels;
    for (const bool bid : {true, false}) {
        auto& side = bid ? levels.m_bid : levels.m_ask;
        for (int n = 1; n <= kLevels; ++n) {
            Level& l = side[static_cast<std::size_t>(n - 1)];
            l.volume = marketData.getDepthVolume(bid ? '1' : '2', n);
            l.price = marketData.getDepthPrice(bid ? '1' : '2', n);
            l.volumeText = valueTextOrDefault(QString::number(l.volume), QString());
            // A negative volume passes the zero test above; without this step the level would go
            // on to get a price and ticks.
            if (l.volume <= 0) {
                l.volumeText.clear();
            }
            if (!l.volumeText.isEmpty()) {
                l.priceText = valueTextOrDefault(grid.priceText(l.price), QString());
            }
            if (!l.priceText.isEmpty()) {
                l.ticks = grid.ticksOf(l.price);
            }
        }
    }
    return levels;
}

const DepthLevels::Level& DepthLevels::level(bool bid, int level) const {
    const auto& side = bid ? m_bid : m_ask;
    // A level out of range is clamped: 0 reads level 1 and 9 reads level 5.
    return side[static_cast<std::size_t>(std::clamp(level, 1, kLevels) - 1)];
}

std::int64_t DepthLevels::cumulativeVolume(bool bid, int level) const {
    std::int64_t sum = 0;
    for (int n = 1; n <= std::min(level, kLevels); ++n) {
        // Negative volumes add nothing, so volumes 5, -2 and 3 sum to 8 at level 3.
        sum += std::max<std::int32_t>(this->level(bid, n).volume, 0);
    }
    return sum;
}

DepthOrderMarks DepthOrderMarks::count(const LadderGrid& grid, const DepthLevels& levels,
                                       const std::vector<Order>& workingReports) {
    DepthOrderMarks marks;
    for (const Order& report : workingReports) {
        if (!countsAsWorking(report.OrdStatus)) {
            continue;
        }
        const std::optional<std::int64_t> ticks = grid.ticksOf(report.Price);
        if (!ticks) {
            continue;
        }
        const bool bid = report.Side == '1';
        for (int n = 1; n <= DepthLevels::kLevels; ++n) {
            const DepthLevels::Level& l = levels.level(bid, n);
            // Whole ticks are compared, since two doubles for one price may differ in their last
            // bits.
            if (l.ticks && *l.ticks == *ticks) {
                DepthOrderMark& m = (bid ? marks.bid : marks.ask)[static_cast<std::size_t>(n - 1)];
                m.orderIds.push_back(report.OrderID);
                m.quantity += report.OrderQty - report.CumQty;
                break;
            }
        }
    }
    return marks;
}
