#pragma once
// What the price-depth panel shows, as plain values: the five levels of each side with the texts of their
// cells, and the trader's own working orders counted at the shown levels. The panel's ask table lists ask
// levels 5 to 1 from the top, its bid table bid levels 1 to 5, so the best prices meet in the middle.

#include "quotes/core/LadderLayout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class DepthLevels {
public:
    static constexpr int kLevels = 5;

    struct Level {
        double price = 0.0;
        std::int32_t volume = 0;
        QString priceText;                 // empty when the level has no volume or its price shows as zero
        QString volumeText;                // empty when the volume is 0
        std::optional<std::int64_t> ticks; // the price on the grid, none for an empty level
    };

    DepthLevels() = default;
    static DepthLevels of(const LadderGrid& grid, const MarketDataRecord& marketData);

    // Level 1 (best) to kLevels of the bid (bid true) or ask side.
    const Level& level(bool bid, int level) const;
    // The row of the panel's table that shows a level, and the level a row shows.
    static int rowOfLevel(bool bid, int level) { return bid ? level - 1 : kLevels - level; }
    static int levelOfRow(bool bid, int row) { return bid ? row + 1 : kLevels - row; }

    // The sum of the volumes from the best level down to `level`, as the cumulative-volume click takes it.
    std::int64_t cumulativeVolume(bool bid, int level) const;

private:
    std::array<Level, kLevels> m_bid{};
    std::array<Level, kLevels> m_ask{};
};

// The own working orders counted at one shown level.
struct DepthOrderMark {
    std::vector<std::uint32_t> orderIds;
    std::int32_t quantity = 0; // open quantity: OrderQty - CumQty of each
};

// The marks of both sides by level (index 0 is level 1). Orders of either side are counted at the level of
// their own side whose price they rest at; orders whose price no shown level carries are not counted, nor
// are reports whose status is not a working one (countsAsWorking).
struct DepthOrderMarks {
    std::array<DepthOrderMark, DepthLevels::kLevels> bid{};
    std::array<DepthOrderMark, DepthLevels::kLevels> ask{};

    // The statuses of an order that rests in the market: new, partially filled, and replaced (an order
    // amended natively reports '5' and keeps working).
    static bool countsAsWorking(char ordStatus) {
        return ordStatus == '0' || ordStatus == '1' || ordStatus == '5';
    }

    static DepthOrderMarks count(const LadderGrid& grid, const DepthLevels& levels,
                                 const std::vector<Order>& workingReports);
    const DepthOrderMark& at(bool bidSide, int level) const {
        return (bidSide ? bid : ask)[static_cast<std::size_t>(level - 1)];
    }
};
