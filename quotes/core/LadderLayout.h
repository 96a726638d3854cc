#pragma once
// The price ladder's rows as plain values, computed apart from the table so that the layout can be checked
// without a window. Row 0 is the header row, row rowCount - 1 the market row, the rows between them carry
// one price each, falling by one tick per row. Every price is held as a whole number of ticks: rows, depth
// levels, the last trade and own orders meet on those numbers, never on float comparisons, so a float
// quote such as 100.4f (100.40000152...) lands on the row of 100.4 and never a tick off.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The price grid of one instrument: its tick and its decimals.
class LadderGrid {
public:
    // The instrument's TickSize at its DecimalPlace decimals. A tick that is not a positive finite number
    // (a definition with TickSize 0) is replaced by the smallest step the decimals can show, so the ladder
    // never divides by zero and still moves one visible step per row.
    static LadderGrid of(const SecurityDefinition& definition);
    LadderGrid(double tickSize, int decimals);

    double tick() const { return m_tick; }
    int decimals() const { return m_decimals; }

    // The number of ticks of a price on the grid; none when the price is not finite, too large for the
    // grid, or lies between two ticks (more than the float's own error off the nearest tick).
    std::optional<std::int64_t> ticksOf(double price) const;
    // The nearest number of ticks, whether or not the price lies on the grid; none when it is not finite
    // or too large.
    std::optional<std::int64_t> nearestTicks(double price) const;
    // The ticks of a price, truncated toward zero (the nearest tick when within the float's error of it).
    std::optional<std::int64_t> truncatedTicks(double price) const;
    // The price of a number of ticks, at the grid's decimals.
    double priceOf(std::int64_t ticks) const;
    // That price in fixed notation with the grid's decimals.
    QString textOf(std::int64_t ticks) const;
    // A price in fixed notation with the grid's decimals.
    QString priceText(double price) const;

private:
    double tolerance(double price) const;

    double m_tick;
    int m_decimals;
};

// The rows of one ladder for one state of the market.
class LadderLayout {
public:
    static constexpr int kMinimumRows = 3;

    LadderLayout() = default;

    // rowCount rows (values below kMinimumRows count as kMinimumRows); scrollOffset shifts every price
    // down by that many ticks. Without market data the price rows carry no prices (hasPrices false).
    static LadderLayout compute(const LadderGrid& grid, int rowCount, int scrollOffset,
                                const MarketDataRecord* marketData);

    int rowCount() const { return m_rowCount; }
    bool isHeaderRow(int row) const { return row == 0; }
    bool isMarketRow(int row) const { return m_rowCount > 0 && row == m_rowCount - 1; }
    bool isPriceRow(int row) const { return row >= 1 && row <= m_rowCount - 2; }
    int firstPriceRow() const { return 1; }
    int lastPriceRow() const { return m_rowCount - 2; }

    // Whether the price rows carry prices (market data was there).
    bool hasPrices() const { return m_hasPrices; }
    // No bid, no ask and no last trade: the prices lie around the settlement (or reference) price.
    bool isQuiet() const { return m_quiet; }

    // For a price row of a layout with prices.
    std::int64_t ticksAt(int row) const { return m_topTicks - row; }
    double priceAt(int row) const;
    QString priceTextAt(int row) const;
    // The Price cell's shown text: the price, or "(" + last volume + ") " + price on the last trade's row.
    QString priceCellText(int row) const;

    // The price row of a number of ticks or of a price; -1 when it is not shown.
    int rowOfTicks(std::int64_t ticks) const;
    int rowOfPrice(double price) const;

    // The market's quantities at a row, 0 for none.
    std::int32_t bidQuantity(int row) const;
    std::int32_t askQuantity(int row) const;
    // The row of the last trade, -1 when it is not marked (no trade, a quiet market, not shown).
    int lastTradeRow() const { return m_lastTradeRow; }
    std::int32_t lastVolume() const { return m_lastVolume; }

    // The anchor pair the rows are laid out on (bid, and the ask one tick above it); the reference price
    // of a quiet market as the bid. Rows may be off the table after scrolling.
    std::int64_t anchorBidTicks() const { return m_anchorBidTicks; }
    int anchorBidRow() const { return static_cast<int>(m_topTicks - m_anchorBidTicks); }
    int anchorAskRow() const { return anchorBidRow() - 1; }

    const LadderGrid& grid() const { return m_grid; }

private:
    LadderGrid m_grid{1.0, 0};
    int m_rowCount = 0;
    bool m_hasPrices = false;
    bool m_quiet = false;
    std::int64_t m_topTicks = 0; // ticks of the (header) row 0; price row k has m_topTicks - k
    std::int64_t m_anchorBidTicks = 0;
    std::vector<std::int32_t> m_bid; // by row
    std::vector<std::int32_t> m_ask;
    int m_lastTradeRow = -1;
    std::int32_t m_lastVolume = 0;
};

// The own working orders at one price of one side.
struct LadderOrderGroup {
    std::vector<std::uint32_t> orderIds; // ascending OrderID
    std::int32_t quantity = 0;           // the sum of their LeavesQty

    // The OrderIDs joined by ",".
    QString orderIdText() const;
};

// The own working orders of a ladder, by side and price in ticks. Built from the newest execution reports
// of the working orders (OrderBook::workingOrders); orders whose price is not on the grid are left out.
class LadderOrders {
public:
    LadderOrders() = default;
    static LadderOrders group(const LadderGrid& grid, std::vector<Order> workingReports);

    bool hasBuyOrders() const { return !m_buy.empty(); }
    bool hasSellOrders() const { return !m_sell.empty(); }
    // The group at a price, null when none.
    const LadderOrderGroup* find(bool buy, std::int64_t ticks) const;
    const std::map<std::int64_t, LadderOrderGroup>& side(bool buy) const { return buy ? m_buy : m_sell; }
    // The reports the groups were built from, by OrderID.
    const Order* report(std::uint32_t orderId) const;

private:
    std::map<std::int64_t, LadderOrderGroup> m_buy;
    std::map<std::int64_t, LadderOrderGroup> m_sell;
    std::map<std::uint32_t, Order> m_reports;
};

// The OrderIDs of a hidden text ("12,15"): every part that reads as an unsigned decimal number other than
// 0, in their order.
std::vector<std::uint32_t> parseOrderIds(const QString& text);

// What the quantity editor asks of the orders at one price to go from their current total remaining
// quantity to the wanted total. The reports are the orders' newest execution reports, in the order the
// ladder lists them. An increase goes whole to the first order (its OrderQty grows by the difference); a
// decrease cancels whole orders in their order while the remainder covers their remaining quantity and
// takes the rest off the next one. Nothing when the current total is 0 or already the wanted one.
struct LadderQuantityChange {
    std::uint32_t orderId = 0;
    bool cancel = false;
    std::int32_t newOrderQty = 0; // for an amend
};
std::vector<LadderQuantityChange> planQuantityChange(const std::vector<Order>& reports, std::int32_t wanted);
