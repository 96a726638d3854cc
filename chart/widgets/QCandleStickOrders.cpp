// Orders on the price pane: the working orders of the chart's instrument as lines at their prices, a drag
// of a line to amend the order, its cancel mark, and the order ticket on a double click. Requests leave only
// through the order operations (and the synthetic amendment); prices leave on the instrument's tick.

#include "app/core/GeneralSettings.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/ChartTemplate.h"
#include "chart/widgets/QCandleStick.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/ops/OrderOperations.h"
#include "orders/ops/SyntheticAmendHelper.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "shell/ShellClient.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace chartgeo;

// Keeps one marker per order in m_orderMarkers, grouped by the start time of the bar holding the
// order's first execution report, then by order id. Loading and incoming reports fill that map;
// painting, hit testing and tooltips read it. Painting and hit testing pass over orders that are
// no longer working. A drag changes no marker: while m_draggedOrder is set, the line is drawn at
// the cursor, and on release the price under the cursor is turned into an amendment. The bar start
// computed here is the outer key, so tooltips find an order only when it equals a bar's own time.
std::uint64_t QCandleStick::orderBarStart(const Order& firstReport) const {
    const BarDataAdaptor* bars = barSeries();
    const std::uint64_t period = bars ? barPeriodSeconds(bars->barDataType()) : 0;
    return barStartOf(firstReport.TransactTime, period);
}

// Files the newest report under the bar of the first one, so an order keeps its place on the time
// axis however often it is amended or filled. The marker is built afresh, which drops any polygon
// an earlier marker of this order had.
void QCandleStick::addOrderMarker(const Order& order) {
    Order first{};
    const bool found = shellTradeClient().withOrderBook(
        order.InstrumentID, [&](const OrderBook& book) { first = book.firstExecutionReport(order.OrderID); });
    // first starts as an empty Order, so a book without a report for this id is noticed by the
    // instrument not matching. Nothing is stored then.
    if (!found || first.InstrumentID != order.InstrumentID) {
        return;
    }
    OrderMarker marker;
    marker.order = order;
    // The outer operator[] creates the bar's group when this is its first order; an order already
    // filed under the same bar is overwritten.
    m_orderMarkers[orderBarStart(first)][static_cast<int>(order.OrderID)] = marker;
}

void QCandleStick::removeOrderMarker(const Order& order) {
    // The order's bar comes from its first report; the marker is looked for in every bar, so a marker is
    // never left behind when that report cannot be read any more.
    for (auto it = m_orderMarkers.begin(); it != m_orderMarkers.end();) {
        it->second.erase(static_cast<int>(order.OrderID));
        // Groups that become empty are erased too. The loop header has no increment because the
        // iterator must come either from erase or from std::next; advancing an erased one would be
        // undefined behaviour.
        it = it->second.empty() ? m_orderMarkers.erase(it) : std::next(it);
    }
}

// Adds to the markers already present without clearing them. Orders that have ended are loaded as
// well; painting and hit testing filter them by state later.
void QCandleStick::loadWorkingOrders() {
    const BarDataAdaptor* bars = barSeries();
    if (!bars) {
        return;
    }
    TradeClient& client = shellTradeClient();
    const auto id = static_cast<std::uint32_t>(bars->instrumentID());
    const std::optional<OrderBook> book = client.orderBook(id);
    if (!book || !client.security(id)) {
        return;
    }
    for (const std::uint32_t orderID : book->allOrders()) {
        if (orderID == 0) {
            continue; // messages without a server id yet: no order to show
        }
        const Order report = book->lastExecutionReport(orderID);
        // A report that does not carry this instrument's id is treated as "no report for this
        // order"; that order is logged and skipped, and the rest still load.
        if (report.InstrumentID != id) {
            writeLog(LM_INFO, "Chart - Can't find the latest order for order id - %d",
                     static_cast<int>(orderID));
            continue;
        }
        addOrderMarker(report);
    }
}

// Returns true only when the report belongs to this chart's instrument and the markers were
// rebuilt for it. Other instruments, other message types and an unknown security leave the markers
// untouched.
bool QCandleStick::onExecutionReport(const Order& report) {
    const BarDataAdaptor* bars = barSeries();
    if (!bars || report.InstrumentID != static_cast<std::uint32_t>(bars->instrumentID()) ||
        report.MsgType != '8' || !shellTradeClient().security(report.InstrumentID)) {
        return false;
    }
    // Removal comes first because the first report may now give a different bar than before;
    // adding alone would then leave the order in two groups. If the add finds no first report, the
    // order ends up without a marker.
    removeOrderMarker(report);
    addOrderMarker(report);
    return true;
}

// Matches on the account stored in each marker's report and tells whether anything was removed.
// Bar groups emptied here stay in the map, which the readers simply loop over without effect.
bool QCandleStick::removeAccountOrders(int accountID) {
    bool removed = false;
    for (auto& [bar, markers] : m_orderMarkers) {
        for (auto it = markers.begin(); it != markers.end();) {
            if (it->second.order.AccountID == static_cast<std::uint32_t>(accountID)) {
                it = markers.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    }
    return removed;
}

void QCandleStick::clearWorkingOrders() {
    m_orderMarkers.clear();
}

// Gives the price to label and, through y, the row to draw at. For the dragged order both come
// from the cursor; for the others the reported price is mapped to its row. The zero test matters
// because m_draggedOrder is 0 when nothing is dragged, so an order with id 0 must not count as
// dragged.
double QCandleStick::shownOrderPrice(const OrderMarker& marker, const ValueMapping& map, double* y) const {
    if (static_cast<int>(marker.order.OrderID) == m_draggedOrder && m_draggedOrder != 0) {
        *y = m_cursor.y();
        return map.valueAt(m_cursor.y());
    }
    *y = map.yOf(marker.order.Price);
    return marker.order.Price;
}

void QCandleStick::paintWorkingOrders(QPainter& painter, const PaintFrame& frame) const {
    if (!frame.bars || !m_template->showOrderLine()) {
        return;
    }
    const PricePaneLayout& l = frame.layout;
    // At least 1 pixel, so a missing image, whose width and height are 0, still gives a usable
    // rectangle and line start.
    const int imageWidth = std::max(m_cancelImage.width(), 1);
    const int imageHeight = std::max(m_cancelImage.height(), 1);
    const int decimals = frame.definition ? frame.definition->DecimalPlace : 2;
    const double tick = frame.definition ? frame.definition->TickSize : 0.0;
    for (const auto& [bar, markers] : m_orderMarkers) {
        for (const auto& [orderID, marker] : markers) {
            const Order& order = marker.order;
            if (!isWorkingOrder(order)) {
                continue;
            }
            double y = 0;
            double price = shownOrderPrice(marker, frame.map, &y);
            // Lines exactly on the plot's edge are left out. Written as a negated range, the test
            // also skips a y that is not a number.
            if (!(l.plotTop() < y && y < l.plotBottom())) {
                continue;
            }
            if (orderID == m_draggedOrder) {
                // Only the label is brought to the tick, with the same call the amendment uses, so
                // the trader reads the price that would be sent. The line itself stays on the
                // cursor's row and moves smoothly between ticks.
                price = truncateToTick(price, tick, decimals);
            }
            const int row = static_cast<int>(std::lround(y));
            painter.drawImage(QRect(l.plotLeft(), row - imageHeight / 2, imageWidth, imageHeight),
                              m_cancelImage);
            const QColor color =
                order.Side == '1' ? m_template->buyOrderLineColor() : m_template->sellOrderLineColor();
            painter.setPen(QPen(color, 1, Qt::DashLine));
            painter.drawLine(l.plotLeft() + imageWidth, row, l.plotRight(), row);
            const QString priceLabel =
                priceText(static_cast<signed char>(decimals), static_cast<float>(price));
            // The quantity shown is what is still open: an order for 10 with 3 filled reads 7.
            const QString text = "#" + QString::number(order.OrderID) + " " +
                                 (order.Side == '1' ? tr("Buy") : tr("Sell")) + " " +
                                 QString::number(order.OrderQty - order.CumQty) + " At " + priceLabel;
            // This box below the line only serves to measure the text. The label is then drawn
            // that height higher, so its bottom edge rests on the line.
            const QRect box(l.plotLeft() + imageWidth, row, l.plot.width(),
                            std::max(l.plotBottom() - row, 0));
            const QRect bound = painter.fontMetrics().boundingRect(box, Qt::AlignLeft, text);
            painter.setPen(color);
            painter.drawText(QRect(box.left(), box.top() - bound.height(), box.width(), bound.height()),
                             Qt::AlignLeft, text);
            paintPriceTag(painter, frame, row, priceLabel, m_template->axisYLabelColor(), color);
        }
    }
}

// Returns the id of the order under the cursor, or 0 for none, and sets onCancelMark on every
// path. Where lines overlap, the first match in the map's order wins.
int QCandleStick::hitOrderLine(const ValueMapping& map, bool* onCancelMark) const {
    *onCancelMark = false;
    if (!barSeries() || !m_template->showOrderLine()) {
        return 0;
    }
    // Order lines and their cancel marks are drawn inside the plot only: a press on an axis or a margin,
    // or one an indicator pane hands on from below this pane, takes no order, whatever price its row
    // would stand for.
    const PricePaneLayout layout = paneLayout();
    if (!layout.plot.contains(m_cursor)) {
        return 0;
    }
    const int cursorBar = map.barIndexAt(m_cursor.x());
    // Both points use the cursor's bar, so they share the same x and the distance below is purely
    // vertical: the line can be grabbed anywhere along its length.
    const QPointF r = map.pixelOf(cursorBar, map.valueAt(m_cursor.y()));
    const int markWidth = std::max(m_cancelImage.width(), 1);
    for (const auto& [bar, markers] : m_orderMarkers) {
        for (const auto& [orderID, marker] : markers) {
            if (!isWorkingOrder(marker.order)) {
                continue;
            }
            const QPointF c = map.pixelOf(cursorBar, marker.order.Price);
            // A line whose price lies outside the shown range is not drawn, so it cannot be hit either.
            if (!(layout.plotTop() < c.y() && c.y() < layout.plotBottom())) {
                continue;
            }
            const bool onLine = std::hypot(r.x() - c.x(), r.y() - c.y()) <= kHitDistance;
            const bool inMark =
                marker.hasPolygon && marker.polygon.containsPoint(r.toPoint(), Qt::OddEvenFill);
            if (!onLine && !inMark) {
                continue;
            }
            // The cancel mark is drawn at the plot's left edge, the width of its image.
            *onCancelMark = m_cursor.x() < layout.plotLeft() + markWidth;
            return orderID;
        }
    }
    return 0;
}

// Asks first only when the double confirmation setting is on; any answer but Ok sends nothing. The
// marker is not touched here: it changes when a report for the order arrives.
void QCandleStick::cancelOrderWithConfirmation(int orderID) {
    const BarDataAdaptor* bars = barSeries();
    if (!bars || orderID == 0) {
        return;
    }
    if (GeneralSettings::isOrderToBeDblConfirmed() &&
        showMessageBox(QMessageBox::Question, QObject::tr("Cancel Order"),
                       QObject::tr("Do you really want to cancel these orders?"),
                       QMessageBox::Ok | QMessageBox::Cancel, QString()) != QMessageBox::Ok) {
        return;
    }
    cancelOrder(shellTradeClient(), static_cast<std::uint32_t>(bars->instrumentID()),
                static_cast<std::uint32_t>(orderID));
}

void QCandleStick::cancelSelectedOrder() {
    if (m_contextOrder != 0) {
        cancelOrderWithConfirmation(m_contextOrder);
    }
}

// Runs from the drag step on mouse release, while m_draggedOrder and the cursor still describe the
// drag. Each missing piece of data ends it with a log entry and no request.
void QCandleStick::amendDraggedOrder(const ValueMapping& map) {
    const BarDataAdaptor* bars = barSeries();
    if (!bars) {
        return;
    }
    const int id = bars->instrumentID();
    const double price = map.valueAt(m_cursor.y());
    TradeClient& client = shellTradeClient();
    const std::optional<SecurityDefinition> definition = client.security(static_cast<unsigned>(id));
    if (!definition) {
        writeLog(LM_ERROR, "Chart - Amend Order - Can't find the definition for security %d", id);
        return;
    }
    const std::optional<OrderBook> book = client.orderBook(static_cast<std::uint32_t>(id));
    if (!book) {
        writeLog(LM_ERROR, "Chart - Can't find the order book for security %d", id);
        return;
    }
    const Order message = book->lastMessage(static_cast<std::uint32_t>(m_draggedOrder));
    if (message.InstrumentID != static_cast<std::uint32_t>(id)) {
        writeLog(LM_ERROR, "Chart - Can't find the latest order for order id - %d", m_draggedOrder);
        return;
    }
    const double newPrice = truncateToTick(price, definition->TickSize, definition->DecimalPlace);
    // A click on the line, or a drag that ends on the order's own price, asks for nothing.
    const double tick = definition->TickSize > 0 ? static_cast<double>(definition->TickSize) : 0.0;
    // Half the smallest price step, so rounding noise does not count as a change: a tick of 0.5
    // gives 0.25, and no tick with 2 decimals gives 0.005.
    const double samePrice = tick > 0 ? tick / 2 : std::pow(10.0, -definition->DecimalPlace) / 2;
    if (!m_orderDragMoved || std::fabs(newPrice - message.Price) < samePrice) {
        return;
    }
    // The order's total quantity, filled part included, is passed on unchanged; a drag alters the
    // price alone.
    const std::int32_t quantity = message.OrderQty;
    const bool asked = GeneralSettings::isOrderToBeDblConfirmed();
    if (asked && showMessageBox(QMessageBox::Question, QObject::tr("Amend Order"),
                                orderConfirmationText(message.OrdType, message.TimeInForce,
                                                      static_cast<char>(definition->DecimalPlace),
                                                      message.Side, quantity, newPrice, 0.0),
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QObject::tr("Do you really want to amend this order?")) != QMessageBox::Ok) {
        return;
    }
    // While the question was open the order may have filled or been cancelled: the amendment goes out only
    // for an order still working, from its newest report.
    Order latest = book->lastExecutionReport(message.OrderID);
    if (asked) {
        // The book is fetched again because the earlier one was taken before the question was
        // shown. If it is gone, the empty Order fails the instrument test below and the amendment
        // is dropped.
        const std::optional<OrderBook> now = client.orderBook(static_cast<std::uint32_t>(id));
        latest = now ? now->lastExecutionReport(message.OrderID) : Order{};
        if (latest.InstrumentID != static_cast<std::uint32_t>(id) || !isWorkingOrder(latest)) {
            writeLog(LM_INFO, "Chart - Amend Order - the order %u has ended meanwhile", message.OrderID);
            return;
        }
    }
    // Exchanges without a native amendment cancel and re-enter through the synthetic amendment; without
    // the program's helper (tests, tools) the amendment goes out natively.
    if (SyntheticAmendHelper* helper = SyntheticAmendHelper::current()) {
        helper->amendOrder(latest, quantity, newPrice);
    } else {
        amendOrder(client, static_cast<std::uint32_t>(id), message.OrderID, newPrice, quantity);
    }
}

// Fills text and returns true only if a marker polygon of the bar under pos contains that point;
// otherwise text is left as it was. Ended orders are not filtered out here.
bool QCandleStick::orderToolTip(const QPoint& pos, QString* text) const {
    const BarDataAdaptor* bars = barSeries();
    if (!bars) {
        return false;
    }
    const PricePaneLayout layout = paneLayout();
    if (pos.x() < layout.plotLeft() || pos.x() >= layout.plotRight()) {
        return false;
    }
    const ValueMapping map = inputMapping();
    const int bar = map.barIndexAt(pos.x());
    if (bar < 0 || bar >= bars->size()) {
        return false;
    }
    const std::uint32_t time = bars->timeAt(bar);
    // An exact lookup: the bar's time has to equal the bar start under which the order was filed.
    const auto entry = m_orderMarkers.find(time);
    if (entry == m_orderMarkers.end()) {
        return false;
    }
    const std::optional<SecurityDefinition> definition = shellTradeClient().security(bars->instrumentID());
    const int decimals = definition ? definition->DecimalPlace : 2;
    QString tip;
    for (const auto& [orderID, marker] : entry->second) {
        if (!marker.hasPolygon || !marker.polygon.containsPoint(pos, Qt::OddEvenFill)) {
            continue;
        }
        const Order& order = marker.order;
        tip += tr("OrderID: ") + QString::number(orderID) + tr(",Price: ") +
               priceText(static_cast<signed char>(decimals), static_cast<float>(order.Price)) +
               tr(",Quantity: ") + QString::number(order.OrderQty) + tr(",Filled: ") +
               QString::number(order.CumQty) + tr(",Time: ") + timeText(time, false);
    }
    if (tip.isEmpty()) {
        return false;
    }
    *text = tip;
    return true;
}

// Opens the order ticket filled in for the given price. An offline client, or a missing bar
// series, definition or quote, ends it with a log entry.
void QCandleStick::placeOrderAtCursor(double price) {
    if (!series()) {
        return;
    }
    TradeClient& client = shellTradeClient();
    if (!client.isOnline()) {
        writeLog(LM_ERROR,
                 "CandleStick - You can't place orders when the client is offline, please reconnect and "
                 "try it again.");
        return;
    }
    const BarDataAdaptor* bars = barSeries();
    if (!bars) {
        writeLog(LM_ERROR, "CandleStick - invalid bar data adapter");
        return;
    }
    const int id = bars->instrumentID();
    const std::optional<SecurityDefinition> definition = client.security(static_cast<unsigned>(id));
    if (!definition) {
        writeLog(LM_ERROR, "CandleStick - can't find definition for security %d.", id);
        return;
    }
    const std::optional<MarketDataRecord> quote = client.marketData(static_cast<unsigned>(id));
    if (!quote) {
        writeLog(LM_ERROR, "CandleStick - Can't find market data for security %d", id);
        return;
    }
    const int decimals = definition->DecimalPlace;
    if (definition->TickSize > 0) {
        price = truncateToTick(price, definition->TickSize, decimals);
    }
    // A click above the market sells, at or below it buys. The float last price is taken at the
    // instrument's decimals first, so a click exactly at the last price buys.
    const double last =
        roundToDecimals(static_cast<signed char>(std::clamp(decimals, 0, 12)), quote->getPrice(5));
    // Half a unit of the last decimal absorbs floating point noise. With 2 decimals and a last
    // price of 1.10, a click at 1.10 compares 1.10 with 1.095 and buys, while one at 1.12 compares
    // it with 1.115 and sells.
    const double half = std::pow(10.0, -std::clamp(decimals, 0, 12)) / 2;
    const bool isBuy = !(last < price - half);
    if (definition->SecurityType == 'B') {
        return;
    }
    const std::string_view symbolText = fieldText(definition->Symbol);
    const QString symbol = QString::fromUtf8(symbolText.data(), static_cast<int>(symbolText.size()));
    const unsigned typeBit = defaultOrderTypeBit(false, definition->OrdTypeMask);
    const int quantity = GeneralSettings::defaultLotsPerOrder();
    // One ticket is created on first use, owned by the pane and refilled afterwards, so every
    // field must be passed again or it would show the previous order's values.
    if (!m_ticket) {
        m_ticket = std::make_unique<NewOrderDialogEx>(
            static_cast<std::uint32_t>(id), symbol, definition->DecimalPlace, typeBit,
            definition->OrdTypeMask, definition->TickSize, price, price, isBuy, quantity, 0);
    } else {
        m_ticket->setOrderInfo(static_cast<std::uint32_t>(id), symbol, definition->DecimalPlace, typeBit,
                               definition->OrdTypeMask, definition->TickSize, price, price, isBuy, quantity,
                               0);
    }
    m_ticket->updateBestPrice();
    centreOnMainWidget(m_ticket.get());
    runDialog(*m_ticket);
}

// The pane keeps ownership; the result is null until a ticket has been opened for the first time.
NewOrderDialogEx* QCandleStick::orderTicket() const {
    return m_ticket.get();
}
