/*
 * Places market quantities and own orders on the rows of a price ladder by turning each price into
 * a whole number of ticks. LadderGrid does that conversion both ways. LadderLayout::compute
 * chooses an anchor price, derives the ticks of row 0 from it and then enters depth and last
 * trade; the row lookups afterwards are plain subtraction from that one number. LadderOrders
 * groups own orders under the same tick numbers, so both must be built with the same grid to
 * match. planQuantityChange stands apart and turns a wanted total into cancels and amends.
 */
#include "quotes/core/LadderLayout.h"

#include "app/core/MarketPrices.h"
#include "app/core/NumberHelpers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Decimals clamped to 0 through this value also fit the signed char that roundToDecimals takes.
constexpr int kMaxDecimals = 10;
constexpr int kDepthLevels = 5;
// Beyond this many ticks a double no longer holds every whole number exactly.
constexpr double kMaxGridTicks = 4e15;

} // namespace

// ---- LadderGrid -----------------------------------------------------------------------------------------

LadderGrid LadderGrid::of(const SecurityDefinition& definition) {
    return LadderGrid(static_cast<double>(definition.TickSize), definition.DecimalPlace);
}

// m_tick is set in the body because it depends on the clamped decimals. Each path leaves it above
// zero, which the divisions by it elsewhere rely on.
LadderGrid::LadderGrid(double tickSize, int decimals) : m_decimals(std::clamp(decimals, 0, kMaxDecimals)) {
    const double smallestStep = std::pow(10.0, -m_decimals);
    if (!(std::isfinite(tickSize) && tickSize > 0.0)) {
        m_tick = smallestStep;
        return;
    }
    // A float tick of 0.2 arrives as 0.20000000298...; taken at the decimals it is 0.2 again. A tick finer
    // than the decimals (0.25 at one decimal) keeps its own value.
    const double atDecimals = roundToDecimals(static_cast<signed char>(m_decimals), tickSize);
    // The allowed gap is relative to the tick: a float 0.2 is off by about 3e-9 against a limit of
    // 2e-6 and is replaced, while 0.25 at one decimal moves by about 0.05 and is kept.
    m_tick = (atDecimals > 0.0 && std::abs(atDecimals - tickSize) <= tickSize * 1e-5) ? atDecimals : tickSize;
}

// The result is in ticks, not in price. At price 100 and tick 0.01 it is about 0.0012; the cap of
// 0.25 keeps a price midway between two ticks off the grid however large the price is.
double LadderGrid::tolerance(double price) const {
    // The float a quote travels in is exact to about 6e-8 of its value; a little more is allowed, far less
    // than half a tick.
    return std::min(0.25, 1e-6 + std::abs(price) * 1.2e-7 / m_tick);
}

std::optional<std::int64_t> LadderGrid::nearestTicks(double price) const {
    if (!std::isfinite(price)) {
        return std::nullopt;
    }
    const double q = price / m_tick;
    // The range is checked before llround, which gives no defined result beyond its type. Halves
    // round away from zero, so 502.5 becomes 503.
    if (!(std::abs(q) < kMaxGridTicks)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::llround(q));
}

std::optional<std::int64_t> LadderGrid::ticksOf(double price) const {
    const std::optional<std::int64_t> n = nearestTicks(price);
    if (!n) {
        return std::nullopt;
    }
    // At tick 0.2 the float 100.4 is 502.0000076 ticks, well within the tolerance of about
    // 0.00006, and gives 502. A price of 100.5 is 502.5 ticks and is refused.
    if (std::abs(price / m_tick - static_cast<double>(*n)) > tolerance(price)) {
        return std::nullopt;
    }
    return n;
}

std::optional<std::int64_t> LadderGrid::truncatedTicks(double price) const {
    if (!std::isfinite(price)) {
        return std::nullopt;
    }
    const double q = price / m_tick;
    if (!(std::abs(q) < kMaxGridTicks)) {
        return std::nullopt;
    }
    const double tol = tolerance(price);
    // The tolerance is added outward before cutting, so a quotient of 501.9999999 still gives 502.
    // Real fractions are cut: 502.5 gives 502 and -502.5 gives -502.
    return static_cast<std::int64_t>(q >= 0.0 ? std::floor(q + tol) : std::ceil(q - tol));
}

double LadderGrid::priceOf(std::int64_t ticks) const {
    // Rounding removes the error of the multiplication: 3 ticks of 0.1 would otherwise be
    // 0.30000000000000004.
    return roundToDecimals(static_cast<signed char>(m_decimals), static_cast<double>(ticks) * m_tick);
}

QString LadderGrid::textOf(std::int64_t ticks) const {
    return QString::number(priceOf(ticks), 'f', m_decimals);
}

QString LadderGrid::priceText(double price) const {
    // Unlike textOf, this does not move the price onto a tick; it only rounds to the decimals.
    return QString::number(roundToDecimals(static_cast<signed char>(m_decimals), price), 'f', m_decimals);
}

// ---- LadderLayout ---------------------------------------------------------------------------------------

LadderLayout LadderLayout::compute(const LadderGrid& grid, int rowCount, int scrollOffset,
                                   const MarketDataRecord* marketData) {
    LadderLayout layout;
    layout.m_grid = grid;
    layout.m_rowCount = std::max(rowCount, kMinimumRows);
    layout.m_bid.assign(static_cast<std::size_t>(layout.m_rowCount), 0);
    layout.m_ask.assign(static_cast<std::size_t>(layout.m_rowCount), 0);
    if (!marketData) {
        return layout;
    }
    const MarketDataRecord& md = *marketData;
    const int h = layout.m_rowCount / 2;
    const std::int32_t bidVolume = md.getDepthVolume('1', 1);
    const std::int32_t askVolume = md.getDepthVolume('2', 1);
    const std::int32_t lastVolume = md.Quantities[2];
    const double lastPx = md.Prices[5];
    const auto decimals = static_cast<signed char>(grid.decimals());

    // This branch returns before the depth and last trade steps, so a quiet layout has no
    // quantities and no marked row.
    if (bidVolume <= 0 && askVolume <= 0 && lastVolume <= 0) {
        // A quiet market: around the settlement price, or the reference price without one.
        const double ydsp = md.Prices[4];
        const double reference = isPricePresent(decimals, md.Prices[4]) ? ydsp : md.Prices[3];
        const std::optional<std::int64_t> p = grid.nearestTicks(reference);
        if (!p) {
            return layout;
        }
        layout.m_quiet = true;
        layout.m_hasPrices = true;
        layout.m_anchorBidTicks = *p;
        // With 11 rows h is 5, so the reference price lies in row 5. A scrollOffset of 2 lowers
        // the top by two ticks and moves it up to row 3.
        layout.m_topTicks = *p + h - scrollOffset;
        return layout;
    }

    const double bid = md.getDepthPrice('1', 1);
    const double ask = md.getDepthPrice('2', 1);
    std::optional<std::int64_t> bidTicks;
    // The anchor comes from whichever side exists: the last price alone stands in for the bid, and
    // an ask of 502 ticks alone gives 501. A bid of 100.6 over an ask of 100.2 at tick 0.2 has its
    // middle at 100.4, so the anchor is 502. Both sides are rounded before they are compared, so
    // float noise cannot hide a locked market.
    if (bidVolume <= 0 && askVolume <= 0) {
        bidTicks = grid.nearestTicks(lastPx);
    } else if (bidVolume <= 0) {
        const std::optional<std::int64_t> askTicks = grid.nearestTicks(ask);
        if (askTicks) {
            bidTicks = *askTicks - 1;
        }
    } else if (askVolume <= 0) {
        bidTicks = grid.nearestTicks(bid);
    } else if (roundToDecimals(decimals, ask) <= roundToDecimals(decimals, bid)) {
        // A locked or crossed market: anchored on the tick at or below the middle.
        bidTicks = grid.truncatedTicks((bid + ask) / 2.0);
    } else {
        bidTicks = grid.nearestTicks(bid);
    }
    if (!bidTicks) {
        return layout;
    }
    // Anchored on the bid with the ask one tick above it; with no offset the ask lies in row h - 1.
    const std::int64_t askTicks = *bidTicks + 1;
    // This and m_topTicks must be set before the loops below, because rowOfTicks answers -1 while
    // there are no prices.
    layout.m_hasPrices = true;
    layout.m_anchorBidTicks = *bidTicks;
    // This equals bid + h - scrollOffset, the same formula as in a quiet market, so the anchor
    // keeps its row when trading starts or stops. With three rows h is 1 and the unscrolled ask
    // falls on the header row, where it is not shown.
    layout.m_topTicks = askTicks + (h - 1) - scrollOffset;

    for (const char side : {'1', '2'}) {
        std::vector<std::int32_t>& cells = side == '1' ? layout.m_bid : layout.m_ask;
        for (int level = 1; level <= kDepthLevels; ++level) {
            // The first level without volume ends its side. A level that is off the grid or off
            // the table is only passed over, and the deeper ones are still placed, each by its own
            // price and not by the anchor.
            const std::int32_t volume = md.getDepthVolume(side, level);
            if (volume <= 0) {
                break;
            }
            const std::optional<std::int64_t> t = grid.ticksOf(md.getDepthPrice(side, level));
            const int row = t ? layout.rowOfTicks(*t) : -1;
            if (row >= 0) {
                cells[static_cast<std::size_t>(row)] = volume;
            }
        }
    }
    if (lastVolume >= 1) {
        const std::optional<std::int64_t> t = grid.ticksOf(lastPx);
        layout.m_lastTradeRow = t ? layout.rowOfTicks(*t) : -1;
        if (layout.m_lastTradeRow >= 0) {
            layout.m_lastVolume = lastVolume;
        }
    }
    return layout;
}

double LadderLayout::priceAt(int row) const {
    return m_grid.priceOf(ticksAt(row));
}

QString LadderLayout::priceTextAt(int row) const {
    return m_grid.textOf(ticksAt(row));
}

QString LadderLayout::priceCellText(int row) const {
    const QString text = priceTextAt(row);
    // The second test keeps a row of -1 from matching an unmarked last trade.
    if (row == m_lastTradeRow && m_lastTradeRow >= 0) {
        return QStringLiteral("(") + QString::number(m_lastVolume) + QStringLiteral(") ") + text;
    }
    return text;
}

int LadderLayout::rowOfTicks(std::int64_t ticks) const {
    if (!m_hasPrices) {
        return -1;
    }
    const std::int64_t row = m_topTicks - ticks;
    // The header and market rows are excluded. The comparison is made in 64 bits before the cast,
    // so a price far away cannot wrap onto a visible row.
    return (row >= 1 && row <= m_rowCount - 2) ? static_cast<int>(row) : -1;
}

int LadderLayout::rowOfPrice(double price) const {
    const std::optional<std::int64_t> t = m_grid.ticksOf(price);
    return t ? rowOfTicks(*t) : -1;
}

std::int32_t LadderLayout::bidQuantity(int row) const {
    // A default-built layout has zero rows and empty vectors, so this check makes it answer 0 for
    // any row.
    return (row >= 0 && row < m_rowCount) ? m_bid[static_cast<std::size_t>(row)] : 0;
}

std::int32_t LadderLayout::askQuantity(int row) const {
    return (row >= 0 && row < m_rowCount) ? m_ask[static_cast<std::size_t>(row)] : 0;
}

// ---- own orders ---------------------------------------------------------------------------------------

QString LadderOrderGroup::orderIdText() const {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(orderIds.size()));
    for (const std::uint32_t id : orderIds) {
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char(','));
}

LadderOrders LadderOrders::group(const LadderGrid& grid, std::vector<Order> workingReports) {
    LadderOrders orders;
    // Oldest order first, whatever order the book keeps: the first order is the one an increase goes to.
    std::sort(workingReports.begin(), workingReports.end(),
              [](const Order& a, const Order& b) { return a.OrderID < b.OrderID; });
    for (const Order& report : workingReports) {
        const std::optional<std::int64_t> ticks = grid.ticksOf(report.Price);
        if (!ticks || report.OrderID == 0) {
            continue;
        }
        // A Side other than '1' counts as a sell. The first order at a price creates its group,
        // and the sort above keeps each group's ids ascending.
        LadderOrderGroup& g = (report.Side == '1' ? orders.m_buy : orders.m_sell)[*ticks];
        g.orderIds.push_back(report.OrderID);
        g.quantity += report.LeavesQty;
        orders.m_reports.emplace(report.OrderID, report);
    }
    return orders;
}

const LadderOrderGroup* LadderOrders::find(bool buy, std::int64_t ticks) const {
    const auto& groups = buy ? m_buy : m_sell;
    const auto it = groups.find(ticks);
    // The pointer leads into this object's map and becomes invalid once the object is destroyed or
    // replaced.
    return it == groups.end() ? nullptr : &it->second;
}

const Order* LadderOrders::report(std::uint32_t orderId) const {
    const auto it = m_reports.find(orderId);
    return it == m_reports.end() ? nullptr : &it->second;
}

std::vector<std::uint32_t> parseOrderIds(const QString& text) {
    std::vector<std::uint32_t> ids;
    // The counterpart of orderIdText, but tolerant: "12, ,x,0,15" gives 12 and 15.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const std::uint32_t id = part.trimmed().toUInt(&ok);
        if (ok && id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<LadderQuantityChange> planQuantityChange(const std::vector<Order>& reports, std::int32_t wanted) {
    std::vector<LadderQuantityChange> changes;
    std::int64_t current = 0;
    // Summed in 64 bits, with negative remainders counted as 0.
    for (const Order& r : reports) {
        current += std::max<std::int32_t>(r.LeavesQty, 0);
    }
    if (reports.empty() || current == 0 || current == wanted) {
        return changes;
    }
    const std::int64_t d = static_cast<std::int64_t>(wanted) - current;
    if (d > 0) {
        const Order& first = reports.front();
        // OrderQty includes what is already filled, so raising it by d raises the remainder by d.
        // An order of 10 with 5 left, beside another with 3 left, goes to 14 when 12 are wanted.
        changes.push_back({first.OrderID, false, static_cast<std::int32_t>(first.OrderQty + d)});
        return changes;
    }
    std::int64_t remaining = -d;
    for (const Order& r : reports) {
        if (remaining <= 0) {
            break;
        }
        const std::int32_t leaves = std::max<std::int32_t>(r.LeavesQty, 0);
        // Without this skip an order with nothing left would be cancelled, since any remainder
        // covers 0.
        if (leaves == 0) {
            continue;
        }
        // With 5 and 3 left and 2 wanted, 6 must go: the first order is cancelled and the second
        // loses 1 from its OrderQty. An exact match cancels too, so no amend leaves an order with
        // nothing remaining. A wanted total of 0 cancels every order that still has a remainder.
        if (remaining >= leaves) {
            changes.push_back({r.OrderID, true, 0});
            remaining -= leaves;
        } else {
            changes.push_back({r.OrderID, false, static_cast<std::int32_t>(r.OrderQty - remaining)});
            remaining = 0;
        }
    }
    return changes;
}
