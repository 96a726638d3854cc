/*
 * Builds, checks and hands over order requests: new orders, amends, cancels and the orders that
 * close or reverse a position. Amends and cancels start from the order's latest execution report,
 * which requestableReport fetches while it refuses orders that still wait for an answer. Position
 * orders run from closeOrReverse through adjustPosition, which picks type and price, into
 * sendNewOrder. Requests end in submitOrderMessage, which needs an online client and counts a
 * request filed for resend as handed over. Local rejects take another way and are posted to the
 * client's LocalReject receivers.
 */
#include "orders/ops/OrderOperations.h"

#include "app/core/Logger.h"
#include "app/core/MarketPrices.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/DisplayNames.h"
#include "client/core/LogicalPosition.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/MsgType.h"
#include "client/wire/OrderBook.h"
#include "client/wire/WireCodec.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Takes the field as a reference to its array, so the size is kept for fieldText and a bare
// pointer does not compile.
template <std::size_t N> QString fieldString(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The order types whose synthetic form gains flags: the trigger flag unless the instrument offers the
// type natively (nativeBit 0: always), the good-till-cancel flag for the GTC variants.
struct SyntheticTypeFlags {
    char ordType;
    char timeInForce;
    bool trigger;
    unsigned nativeBit;
    bool goodTillCancel;
};

// Looked up by the pair of order type and time in force; a pair without a row, such as a limit
// order with '0', gains neither flag. The bits are tested against the instrument's OrdTypeMask: a
// Stop goes without the trigger flag where 0x2000 is set.
constexpr SyntheticTypeFlags kSyntheticTypeFlags[] = {
    {'3', '0', true, 0x2000, false},  // Stop
    {'3', '1', true, 0x2000, true},   // Stop-GTC
    {'C', '0', true, 0, false},       // Market-If-Touched
    {'2', '1', false, 0, true},       // Limit-GTC
    {'4', '0', true, 0x10000, false}, // Stop-Limit
    {'4', '1', true, 0x10000, true},  // Stop-Limit-GTC
    {'D', '0', true, 0, false},       // Limit-If-Touched
};

// Code '0' and every unknown code give no bit, so the order then carries no open/close
// instruction.
std::uint32_t openCloseBit(char code) {
    switch (code) {
    case '1':
        return kOrderInfoOpen;
    case '2':
        return kOrderInfoOpenToday;
    case '3':
        return kOrderInfoClose;
    case '4':
        return kOrderInfoCloseToday;
    case '5':
        return kOrderInfoCloseYesterday;
    default:
        return 0;
    }
}

Order zeroOrder() {
    Order order;
    zeroRecord(order);
    return order;
}

// The trade client filed the request for resend although the send itself failed.
bool filedForResend(const TradeClient& client, const Order& order) {
    // The status written by the builders selects the list to search. New orders are looked up by
    // ClOrdID because their OrderID is still 0; amends and cancels are looked up by OrderID.
    Order filed;
    switch (order.OrdStatus) {
    case OrdStatus::PendingNew:
        return client.pendingNewOrders().find(order.ClOrdID, filed) && filed.MsgType == order.MsgType;
    case OrdStatus::PendingReplace:
        // The lookup uses the OrderID alone, so the ClOrdID is compared as well: an entry filed
        // for the same order under another ClOrdID is not taken for this request.
        return client.pendingAmendOrders().find(order.OrderID, filed) && filed.MsgType == order.MsgType &&
               filed.ClOrdID == order.ClOrdID;
    case OrdStatus::PendingCancel:
        return client.pendingCancelOrders().find(order.OrderID, filed) && filed.MsgType == order.MsgType &&
               filed.ClOrdID == order.ClOrdID;
    default:
        return false;
    }
}

// The latest execution report of an order that may take a request now: the instrument has an order book,
// the book knows the order and its report, and the order's newest message is no unanswered request (that
// refusal is the Warning box with pendingText). Each other refusal is logged at priority under prefix.
bool requestableReport(const TradeClient& client, std::uint32_t instrumentID, std::uint32_t orderID,
                       int priority, const char* prefix, const char* pendingText, Order& report) {
    // An order the server has not numbered is still waiting for the answer to its new request (the book
    // files every such message under OrderID 0, so nothing there names this order).
    if (orderID == 0) {
        showMessageBox(QMessageBox::Warning, QObject::tr("Warning"), QObject::tr(pendingText),
                       QMessageBox::Ok);
        return false;
    }
    Order last = zeroOrder();
    // Both records are copied out inside the callback, so the logging and the message boxes below
    // run after withOrderBook has returned.
    const bool hasBook = client.withOrderBook(instrumentID, [&](const OrderBook& book) {
        last = book.lastMessage(orderID);
        report = book.lastExecutionReport(orderID);
    });
    if (!hasBook) {
        writeLog(priority, "%s - Can't find the order book for security %d", prefix,
                 static_cast<int>(instrumentID));
        return false;
    }
    // The comparison doubles as the test for existence: a record that does not carry this
    // instrument's id counts as not found.
    if (last.InstrumentID != instrumentID) {
        writeLog(priority, "%s - Can't find the latest order for order id - %d", prefix,
                 static_cast<int>(orderID));
        return false;
    }
    // Tested before the report is looked at, so an order with an open request gets the box even
    // when it has no execution report yet.
    if (isPendingStatus(last.OrdStatus)) {
        showMessageBox(QMessageBox::Warning, QObject::tr("Warning"), QObject::tr(pendingText),
                       QMessageBox::Ok);
        return false;
    }
    if (report.InstrumentID != instrumentID) {
        writeLog(priority, "%s - Can't find the latest execution report order for order id - %d", prefix,
                 static_cast<int>(orderID));
        return false;
    }
    return true;
}

void postLocalReject(TradeClient& client, const Order& order) {
    client.receivers(ReceiverKind::LocalReject).post(LocalRejectOrderEvent(order));
}

// Shared path of closePosition and reversePosition: one order on the opposite side, with the size
// of the net position to close it or twice that to reverse it. A net of 5 is closed by selling 5
// and reversed by selling 10, which leaves 5 short once filled; a net of -3 is reversed by buying
// 6. An unknown instrument or a flat position gives false without a message.
bool closeOrReverse(TradeClient& client, std::uint32_t accountID, std::uint32_t instrumentID,
                    unsigned typeBit, bool confirm, bool reverse) {
    const std::optional<SecurityDefinition> definition = client.security(instrumentID);
    if (!definition) {
        return false;
    }
    const auto position = client.logicalPosition(accountID, 0, instrumentID);
    if (!position || position->getPosition() == 0) {
        return false;
    }
    // Told before anything is asked: an order can't leave while the client is offline.
    if (!isOnlineForPositionOrder(client, reverse)) {
        return false;
    }
    const std::int64_t net = position->getPosition();
    const char side = net > 0 ? '1' : '2';
    const std::int64_t size = std::llabs(net);
    const std::int64_t quantity = reverse ? 2 * size : size;
    // The quantity is worked out in 64 bits because an order holds only 32. Reversing
    // 1,500,000,000 would need 3,000,000,000, above the limit of 2,147,483,647, so the order is
    // refused instead of leaving with a wrapped quantity.
    if (quantity > std::numeric_limits<std::int32_t>::max()) {
        writeLog(LM_ERROR, "Order Operations - the position of %s can't be reversed in one order",
                 std::to_string(net).c_str());
        return false;
    }
    if (confirm) {
        const QString title = reverse ? QObject::tr("Reverse Position") : QObject::tr("Close Position");
        const QString question = reverse ? QObject::tr("Do you want to reverse the following position?")
                                         : QObject::tr("Do you want to close the following position?");
        // The box describes the position, not the order, so reversing 5 shows 5 and not 10. The
        // cast fits because size is never larger than the quantity checked above.
        if (showMessageBox(QMessageBox::Question, title, question, QMessageBox::Ok | QMessageBox::Cancel,
                           positionText(*definition, side, static_cast<std::int32_t>(size))) !=
            QMessageBox::Ok) {
            return false;
        }
    }
    const char opposite = side == '1' ? '2' : '1';
    return adjustPosition(client, *definition, accountID, instrumentID, opposite,
                          static_cast<std::int32_t>(quantity), typeBit);
}

void showNoPriceBox() {
    showMessageBox(QMessageBox::Warning, QObject::tr("Warning"),
                   QObject::tr("The position can't be adjusted because there is no price found."),
                   QMessageBox::Ok);
}

} // namespace

// ---- reserve block --------------------------------------------------------------------------------------

void setReserveFields(Order& order, const char* block) {
    // The block is one byte of flag bits followed by the reserve fields as raw bytes, field i
    // starting at 1 + i * kReserveFieldLength. With fields of 10 bytes, field 1 starts at byte 11.
    // The caller must pass a complete block, since no length is given to check.
    order.ReserveBits = static_cast<std::uint8_t>(block[0]);
    for (int i = 0; i < kReserveFieldCount; ++i) {
        std::memcpy(orderReserveField(order, i), block + 1 + i * kReserveFieldLength, kReserveFieldLength);
    }
}

// The inverse of setReserveFields with the same layout, so both must change together. The block
// needs room for the flag byte and all the fields.
void copyReserveFields(const Order& order, char* block) {
    block[0] = static_cast<char>(order.ReserveBits);
    for (int i = 0; i < kReserveFieldCount; ++i) {
        std::memcpy(block + 1 + i * kReserveFieldLength, orderReserveField(order, i), kReserveFieldLength);
    }
}

// Only the first reserve field is filled, and an empty tag leaves the whole block zero. The
// tagSent output, which may be null, receives the text as it was put into the field, so a caller
// can see what really travels when the tag was too long.
void makeTagReserveBlock(const QString& tag, char* block, QString* tagSent) {
    std::memset(block, 0, kReserveBlockLength);
    // Reserve1 travels as its 10 bytes; one byte more for the terminator that copyToCharBuffer writes.
    char field[kReserveFieldLength + 1];
    copyToCharBuffer(field, sizeof field, tag);
    const std::size_t length = std::strlen(field);
    if (length > 0) {
        block[0] = 1;
        // The terminator is not copied: a full field uses all its bytes, and a shorter one is
        // ended by the zeros from the memset.
        std::memcpy(block + 1, field, length);
    }
    if (tagSent != nullptr) {
        *tagSent = QString::fromUtf8(field, static_cast<qsizetype>(length));
    }
}

// ---- prices ---------------------------------------------------------------------------------------------

double roundOrderPrice(const SecurityDefinition& definition, double price) {
    // Moves the price to the nearest multiple of the tick and then rounds the floating error away.
    // With a tick of 0.25 and two decimals, 100.30 is 401.2 ticks, becomes 401 and gives 100.25.
    // NaN and infinity are returned unchanged.
    const signed char decimals = definition.DecimalPlace;
    if (!std::isfinite(price)) {
        return price;
    }
    double tick = static_cast<double>(definition.TickSize);
    // Written as a negation so that a NaN tick fails it too, as every comparison with NaN is
    // false. Without a usable tick the price is rounded to the decimals only.
    if (!(tick > 0.0) || !std::isfinite(tick)) {
        return roundToDecimals(decimals, price);
    }
    // A float tick such as 0.2f is 0.200000003: counted in ticks of that size, a price of a few thousand
    // would drift by a fraction of a tick. The tick written at the instrument's decimals is the real one.
    const double decimalTick = roundToDecimals(decimals, tick);
    // The tolerance tells float noise from a tick that the decimals can't express. 0.2f is off by
    // about 3e-9, within the allowed 2e-7, and is replaced by 0.2. A tick of 0.125 at two decimals
    // is off by about 0.005 and stays as it is.
    const bool tickHasDecimals = decimalTick > 0.0 && std::fabs(decimalTick - tick) <= tick * 1e-6;
    if (tickHasDecimals) {
        tick = decimalTick;
    }
    const double ticks = price / tick;
    // From about this size on, neighbouring doubles lie 0.125 or more apart, so neither the
    // fraction of a tick nor the epsilon below would mean anything.
    if (std::fabs(ticks) > 1e15) {
        return roundToDecimals(decimals, price);
    }
    // A price that is a whole number of ticks may sit a hair below a half; the epsilon keeps it on its tick.
    constexpr double kTickEpsilon = 1e-9;
    // The epsilon takes the sign of the price, and std::round moves halves away from zero, so
    // negative prices mirror positive ones: 2.5 ticks give 3 and -2.5 give -3.
    const double whole = std::round(ticks + (ticks >= 0.0 ? kTickEpsilon : -kTickEpsilon));
    // A tick finer than the decimals: round away the floating error only, not onto the decimals.
    return roundToDecimals(tickHasDecimals ? decimals : static_cast<signed char>(10), whole * tick);
}

// ---- builders -------------------------------------------------------------------------------------------

Order buildNewOrderMessage(TradeClient& client, std::uint32_t instrumentID, std::uint32_t accountID,
                           char ordType, char timeInForce, char openClose, char hedge, std::uint32_t clOrdID,
                           char side, double price, double price2, std::int32_t quantity, bool carryFlag,
                           std::uint32_t strategyID, bool synthetic, std::uint32_t expireDate) {
    // Fields not set below stay zero, among them OrderID, which requestableReport reads as not yet
    // numbered by the server.
    Order order = zeroOrder();
    order.MsgType = ORDER_SINGLE;
    order.ExecType = ExecType::PendingNew;
    order.OrdStatus = OrdStatus::PendingNew;
    order.UserID = client.getUserID();
    order.InstrumentID = instrumentID;
    order.AccountID = accountID;
    order.OrdType = ordType;
    order.TimeInForce = timeInForce;
    order.ClOrdID = clOrdID;
    order.Side = side;
    // A market order carries no price, whatever the caller passed.
    order.Price = ordType == '1' ? 0.0 : price;
    order.Price2 = price2;
    order.OrderQty = quantity;
    order.LeavesQty = quantity;
    order.StrategyID = strategyID;
    order.ExpireDate = expireDate;
    order.TransactTime = nowUtc();

    std::uint32_t mask = openCloseBit(openClose);
    if (hedge == '2') {
        mask |= kOrderInfoHedger;
    }
    if (carryFlag) {
        mask |= kOrderInfoAmendPassThrough;
    }
    if (synthetic) {
        mask |= kOrderInfoSynthetic;
        // Without a definition the order is still marked synthetic but gets neither the trigger
        // nor the good-till-cancel flag, because the native types are unknown.
        if (const std::optional<SecurityDefinition> definition = client.security(instrumentID)) {
            for (const SyntheticTypeFlags& type : kSyntheticTypeFlags) {
                if (type.ordType != ordType || type.timeInForce != timeInForce) {
                    continue;
                }
                // For a Stop-GTC on an instrument with 0x2000 set, this test fails and only the
                // good-till-cancel flag is added; without that bit the order gets both.
                if (type.trigger &&
                    (type.nativeBit == 0 || (definition->OrdTypeMask & type.nativeBit) == 0)) {
                    mask |= kOrderInfoServerTrigger;
                }
                if (type.goodTillCancel) {
                    mask |= kOrderInfoServerGtc;
                }
                break;
            }
        }
    }
    order.OrderInfoMask = mask;
    return order;
}

Order buildAmendOrderMessage(const Order& report, std::uint32_t clOrdID, double price,
                             std::int32_t quantity) {
    // Copying the report carries over the OrderID, instrument and account that identify the order.
    // The price is taken as given: amendOrder rounds it beforehand, so a direct caller of
    // sendAmendOrder has to do that itself.
    Order order = report;
    order.MsgType = ORDER_CANCEL_REPLACE_REQUEST;
    order.ExecType = ExecType::PendingReplace;
    order.OrdStatus = OrdStatus::PendingReplace;
    order.OrigClOrdID = report.ClOrdID;
    order.ClOrdID = clOrdID;
    order.Price = price;
    order.OrderQty = quantity;
    order.TransactTime = nowUtc();
    return order;
}

// Price and quantity stay as reported. The PendingCancel status also matters after a failed send,
// since filedForResend uses it to pick the list of cancels.
Order buildCancelOrderMessage(const Order& report, std::uint32_t clOrdID) {
    Order order = report;
    order.MsgType = ORDER_CANCEL_REQUEST;
    order.ExecType = ExecType::PendingCancel;
    order.OrdStatus = OrdStatus::PendingCancel;
    order.OrigClOrdID = report.ClOrdID;
    order.ClOrdID = clOrdID;
    order.TransactTime = nowUtc();
    return order;
}

// ---- hand-over ------------------------------------------------------------------------------------------

bool submitOrderMessage(TradeClient& client, Order& order) {
    // A true result means that the request was sent or is filed for resend, so the caller must not
    // send it again; false means neither happened. The offline case ends here, before the client
    // gets the request.
    if (!client.isOnline()) {
        writeLog(LM_INFO, "Order Operations - not online: the request %c of ClOrdID %u is not sent",
                 order.MsgType, order.ClOrdID);
        return false;
    }
    if (client.sendOrderMessage(&order, true)) {
        return true;
    }
    // A failed send is not yet a refusal. Reporting a filed request as failed would invite the
    // user to enter it again, and both copies could then reach the server.
    if (filedForResend(client, order)) {
        writeLog(LM_WARNING, "Order Operations - the request %c of ClOrdID %u is filed and will be resent",
                 order.MsgType, order.ClOrdID);
        return true;
    }
    writeLog(LM_ERROR, "Order Operations - the trade client refused the request %c of ClOrdID %u",
             order.MsgType, order.ClOrdID);
    return false;
}

bool sendAmendOrder(TradeClient& client, const Order& report, std::uint32_t clOrdID, double price,
                    std::int32_t quantity) {
    Order order = buildAmendOrderMessage(report, clOrdID, price, quantity);
    return submitOrderMessage(client, order);
}

bool sendCancelOrder(TradeClient& client, const Order& report, std::uint32_t clOrdID) {
    Order order = buildCancelOrderMessage(report, clOrdID);
    return submitOrderMessage(client, order);
}

// ---- operations -----------------------------------------------------------------------------------------

bool sendNewOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t accountID, char ordType,
                  char timeInForce, char /*openClose*/, char /*hedge*/, char side, double price,
                  double price2, std::int32_t quantity, bool carryFlag, std::uint32_t strategyID,
                  bool synthetic, const char* reserveBlock, std::set<std::uint32_t>* clOrdIDs,
                  std::uint32_t expireDate) {
    const std::optional<SecurityDefinition> definition = client.security(instrumentID);
    if (!definition) {
        return false;
    }
    // Checked before nextClOrdID is called, so a refused order uses up no id.
    if (timeInForce == '6' && expireDate == 0) {
        writeLog(LM_ERROR, "New Order - a good-till-date order without expiry date is not sent - security %u",
                 instrumentID);
        return false;
    }
    // New orders of the terminal never carry open/close or hedge flags, whatever the caller chose.
    Order order = buildNewOrderMessage(client, instrumentID, accountID, ordType, timeInForce, '0', '0',
                                       client.nextClOrdID(), side, roundOrderPrice(*definition, price),
                                       roundOrderPrice(*definition, price2), quantity, carryFlag, strategyID,
                                       synthetic, expireDate);
    // Applied after the build because the builder starts from a zeroed record; a null block leaves
    // the reserve fields zero.
    if (reserveBlock != nullptr) {
        setReserveFields(order, reserveBlock);
    }
    if (!submitOrderMessage(client, order)) {
        return false;
    }
    if (clOrdIDs != nullptr) {
        // Added only after the hand-over succeeded, so a refused order leaves no id behind for the
        // caller to wait on.
        clOrdIDs->insert(order.ClOrdID);
    }
    return true;
}

bool cancelOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t orderID) {
    Order report = zeroOrder();
    if (!requestableReport(client, instrumentID, orderID, LM_INFO, "Cancel Order",
                           QT_TRANSLATE_NOOP("QObject",
                                             "the order can't be canceled because it's pending for the "
                                             "previous request."),
                           report)) {
        return false;
    }
    // The cancel goes out under the ClOrdID of the report, so ClOrdID and OrigClOrdID are equal in
    // the request.
    return sendCancelOrder(client, report, report.ClOrdID);
}

bool amendOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t orderID,
                std::optional<double> price, std::optional<std::int32_t> quantity) {
    const std::optional<SecurityDefinition> definition = client.security(instrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Amend Order - Can't find the definition for security %d",
                 static_cast<int>(instrumentID));
        return false;
    }
    Order report = zeroOrder();
    if (!requestableReport(client, instrumentID, orderID, LM_ERROR, "Amend Order",
                           QT_TRANSLATE_NOOP("QObject",
                                             "the order can't be amended because it's pending for the "
                                             "previous request."),
                           report)) {
        return false;
    }
    // A value the caller leaves out is kept from the report. The kept price is rounded as well, so
    // changing only the quantity can still move a price that lies off the tick.
    const double newPrice = roundOrderPrice(*definition, price.value_or(report.Price));
    const std::int32_t newQuantity = quantity.value_or(report.OrderQty);
    return sendAmendOrder(client, report, report.ClOrdID, newPrice, newQuantity);
}

// Turns a copy of the order into a rejected execution report with the given reason, so receivers
// can handle it in the form of a report.
void rejectOrderLocally(TradeClient& client, const Order& order, char ordRejReason) {
    Order reject = order;
    reject.MsgType = EXECUTION_REPORT;
    reject.ExecType = ExecType::Rejected;
    reject.OrdStatus = OrdStatus::Rejected;
    reject.OrdRejReason = ordRejReason;
    postLocalReject(client, reject);
}

// Unlike rejectOrderLocally, this leaves OrdStatus as passed in: the message refuses the change,
// not the order itself.
void rejectAmendLocally(TradeClient& client, const Order& order, const QString& text) {
    Order reject = order;
    reject.MsgType = ORDER_CANCEL_REJECT;
    reject.ExecType = ExecType::Rejected;
    // Cleared first, so nothing of an earlier text remains behind the end of a shorter new one.
    std::memset(reject.Text, 0, sizeof reject.Text);
    copyToCharBuffer(reject.Text, sizeof reject.Text, text);
    postLocalReject(client, reject);
}

// Tells the user itself when the client is offline, so a caller that gets false needs no message
// of its own.
bool isOnlineForPositionOrder(TradeClient& client, bool reverse) {
    if (client.isOnline()) {
        return true;
    }
    writeLog(LM_INFO, "Order Operations - the position is not %s: the client is offline",
             reverse ? "reversed" : "closed");
    showMessageBox(QMessageBox::Warning, QObject::tr("Warning"),
                   reverse
                       ? QObject::tr("The position can't be reversed because the client is offline, please "
                                     "reconnect and try it again.")
                       : QObject::tr("The position can't be closed because the client is offline, please "
                                     "reconnect and try it again."),
                   QMessageBox::Ok);
    return false;
}

// A typeBit of 0 leaves the choice of the order type to adjustPosition.
bool closePosition(TradeClient& client, std::uint32_t accountID, std::uint32_t instrumentID, unsigned typeBit,
                   bool confirm) {
    return closeOrReverse(client, accountID, instrumentID, typeBit, confirm, false);
}

bool reversePosition(TradeClient& client, std::uint32_t accountID, std::uint32_t instrumentID,
                     unsigned typeBit, bool confirm) {
    return closeOrReverse(client, accountID, instrumentID, typeBit, confirm, true);
}

bool adjustPosition(TradeClient& client, const SecurityDefinition& definition, std::uint32_t accountID,
                    std::uint32_t instrumentID, char side, std::int32_t quantity, unsigned typeBit) {
    const unsigned mask = definition.OrdTypeMask;
    unsigned bit = typeBit;
    if (bit == 0) {
        // Without a type from the caller, the first of 0x40, 0x80 and 0x100 that the instrument
        // offers is taken, and 0x1 when it offers none of them. A mask of 0x180 gives 0x80.
        bit = (mask & 0x40) ? 0x40 : (mask & 0x80) ? 0x80 : (mask & 0x100) ? 0x100 : 0x1;
    }
    char ordType = '\0';
    char timeInForce = '\0';
    orderTypeCodesFromText(orderTypeBitText(bit), &ordType, &timeInForce);
    // Both codes start as '\0', so an ordType left untouched shows that the bit has no order type;
    // an order without a type must not go on.
    if (ordType == '\0') {
        writeLog(LM_ERROR, "Order Operations - no order type for the bit 0x%X", bit);
        return false;
    }
    double price = 0.0;
    // A market order takes whatever the book offers: it needs no quote, and leaves with Price 0.
    if (ordType != '1') {
        const std::optional<MarketDataRecord> quote = client.marketData(instrumentID);
        if (!quote) {
            showNoPriceBox();
            return false;
        }
        const signed char decimals = definition.DecimalPlace;
        // Reads the first level of the opposite side, the price this order would trade against: an
        // order of side '1' looks at side '2'. If that level is empty, the reference price stands
        // in.
        const float best = quote->getDepthPrice(side == '1' ? '2' : '1', 1);
        price = isPricePresent(decimals, best) ? static_cast<double>(best) : referencePrice(decimals, *quote);
        // Zero means no price was found. The absolute value lets negative prices pass, and the
        // small bound avoids an exact comparison of doubles.
        if (std::fabs(price) < 1e-7) {
            showNoPriceBox();
            return false;
        }
    }
    // The price is handed on as quoted, because sendNewOrder puts it on the instrument's tick.
    return sendNewOrder(client, instrumentID, accountID, ordType, timeInForce, '0', '0', side, price, 0.0,
                        quantity, false, 0, false);
}

// The sign of the quantity is dropped because the wording already names the side: side '2' with -5
// ends in "Short Position:5". Widening before llabs keeps the lowest 32-bit value from
// overflowing.
QString positionText(const SecurityDefinition& definition, char side, std::int32_t quantity) {
    const QString contract =
        contractDisplayName(fieldString(definition.Symbol), fieldString(definition.InstrumentCode));
    const QString kind = side == '1' ? QObject::tr("Long Position") : QObject::tr("Short Position");
    return contract + QStringLiteral(" - ") + kind + QStringLiteral(":") +
           QString::number(std::llabs(static_cast<long long>(quantity)));
}

// These are the three states the request builders set, so an order whose newest message has one of
// them is still waiting for an answer. A new kind of request needs its status added here, or
// requestableReport would let a second request through.
bool isPendingStatus(char ordStatus) {
    return ordStatus == OrdStatus::PendingNew || ordStatus == OrdStatus::PendingReplace ||
           ordStatus == OrdStatus::PendingCancel;
}
