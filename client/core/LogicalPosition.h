#pragma once
// One logical position: the net quantity with its average price (Position) and, per account, strategy and
// instrument, the money side of it (LogicalPositionDetail): last price, open and realised profit, fee and
// margin. The network thread writes details from execution reports, position reports and last-price
// changes; windows read them on the main thread or work on clones carried by the position events.

#include <cstdint>
#include <memory>
#include <mutex>

class OrderBook;
struct Order;
struct PositionItem;
struct SecurityDefinition;

// Net quantity (above 0 long, below 0 short) and the average entry price of the open quantity.
class Position {
public:
    Position() = default;
    Position(std::int32_t quantity, double averagePrice)
        : m_quantity(quantity), m_averagePrice(averagePrice) {}
    Position(const Position&) = default;
    Position& operator=(const Position&) = default;
    virtual ~Position() = default;

    // Adds a signed fill of q (buy positive, sell negative) at px and returns the realised profit in price
    // times quantity, without the contract multiplier. A long sold to exactly flat keeps the fill price as
    // its average, a short bought back to exactly flat keeps its old one.
    double apply(std::int32_t q, double px);

    std::int32_t getQuantity() const { return m_quantity; }
    double getAveragePrice() const { return m_averagePrice; }

private:
    std::int32_t m_quantity = 0;
    double m_averagePrice = 0.0;
};

// The position of one account, strategy and instrument with its profit and loss in money. Every operation
// runs under the detail's own recursive lock (a fill re-enters it to refresh the last price).
class LogicalPositionDetail {
public:
    LogicalPositionDetail(std::uint32_t accountID, std::uint32_t strategyID, std::uint32_t instrumentID);
    LogicalPositionDetail(const LogicalPositionDetail&) = delete;
    LogicalPositionDetail& operator=(const LogicalPositionDetail&) = delete;

    // The trade client's cached definition of the instrument; not owned.
    void setSecurityDefinition(const SecurityDefinition* definition);
    const SecurityDefinition* getSecurityDefinition() const;

    // A private copy (same ids, values, definition pointer and position) for a position event.
    std::shared_ptr<LogicalPositionDetail> clone() const;

    // Seeds margin and position from the server's report, only when the item names this detail's ids.
    void setFromPositionReport(const PositionItem& item);

    // orderBook is the book of the detail's instrument, null when it has none. Fees and margins are the
    // order's totals so far on the server side; the detail adds the difference to the order's previous
    // execution report.
    void onNewOrder(const Order& order);
    void onFill(const Order& order, const OrderBook* orderBook);
    void onAmended(const Order& order, const OrderBook* orderBook);
    void onCanceled(const Order& order, const OrderBook* orderBook);

    // Takes px (at the instrument's decimals) as the last price and re-values the open profit; with dump,
    // logs the new state.
    void updateLastPrice(double px, bool dumpState);
    void dump() const;

    std::uint32_t getAccountID() const { return m_accountID; }
    std::uint32_t getStrategyID() const { return m_strategyID; }
    std::uint32_t getInstrumentID() const { return m_instrumentID; }
    // The definition's DecimalPlace; 0 without a definition.
    int getDecimalPlace() const;
    double getLastPx() const;
    std::int32_t getPosition() const;
    double getAvgPx() const;
    double getOpenPnL() const;
    double getCumPnL() const;
    double getTotalPnL() const;
    double getFee() const;
    double getMargin() const;

private:
    // TickValue / TickSize of the definition, the tick taken at the instrument's decimals. 0 without a
    // usable definition (no tick, or one not a positive number), so a missing or broken definition books
    // nothing instead of poisoning the sums with inf or NaN.
    double multiplier() const;
    // A price or tick that may have come as a 4-byte float, at the instrument's DecimalPlace (the float's
    // error removed, snapToDecimals); as it is without a definition. Last prices, fill prices and the tick
    // enter money only this way, so 3456.2 counts as 3456.2 and not as 3456.19995.
    double atDecimals(double value) const;
    // Amend and cancel: the margin moves by the difference to the order's previous execution report.
    void applyMarginDifference(const Order& order, const OrderBook* orderBook);

    mutable std::recursive_mutex m_lock;
    const std::uint32_t m_accountID;
    const std::uint32_t m_strategyID;
    const std::uint32_t m_instrumentID;
    double m_lastPx = 0.0;
    double m_openPnL = 0.0;
    double m_cumPnL = 0.0;
    double m_fee = 0.0;
    double m_margin = 0.0;
    Position m_position;
    const SecurityDefinition* m_definition = nullptr;
};
