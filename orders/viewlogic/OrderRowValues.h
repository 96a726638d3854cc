#pragma once
// What the order tables (working orders, order history, order detail) keep and show of an order message,
// computed from the message's values without a window: the raw codes the cells store behind their
// translated texts, the type and status texts, the keys by which a view finds an order's row again, and
// what the working-order view does with an execution report.
//
// A one-character code is stored as the decimal number of the character ("54" for status '6'), so that a
// language change can rebuild every text from it; the type code carries a leading "#" for a synthetic
// order.

#include <QString>

#include <cstdint>

struct Order;

// ---- codes --------------------------------------------------------------------------------------------

// The stored form of a code: the decimal number of the character ("54" for '6').
QString codeText(char code);
// The code back from its stored form; 0 for an empty text or one that is no number of a character.
char codeFromText(const QString& text);

// Bit 0x8 of an OrderInfoMask: the order type is managed by the terminal (synthetic).
bool hasSyntheticType(std::uint32_t orderInfoMask);
// The stored type code: codeText(ordType), with "#" in front for a synthetic order.
QString orderTypeCode(char ordType, std::uint32_t orderInfoMask);
// The shown type: ordTypeText(ordType), with "#" in front for a synthetic order.
QString orderTypeCellText(char ordType, std::uint32_t orderInfoMask);
// The shown type of a stored type code, its "#" kept; empty for an empty code.
QString orderTypeTextFromCode(const QString& code);

// ---- statuses -----------------------------------------------------------------------------------------

// A cancel of a partly filled order: status '4' with 0 < CumQty < OrderQty.
bool isBalanceCanceled(const Order& order);
// The status the order history shows for an ended order: 'F' (balance canceled) for a balance cancel,
// else the message's own OrdStatus.
char historyStatus(const Order& order);

// The reason an order message gives: its Text (read no further than the field), or, when that is empty,
// the translated text of its reject reason code.
QString orderReasonText(const Order& order);

// ---- row keys -----------------------------------------------------------------------------------------

// The key of an order's row in a table of orders: its OrderID; an order the server never numbered (a new
// order rejected at once) by its ClOrdID instead, so that every such order has a key of its own.
std::uint64_t orderRowKey(const Order& order);
std::uint64_t orderRowKey(std::uint32_t orderID, std::uint32_t clOrdID);

// A request the server has not acknowledged yet, by the user and the ClOrdID that sent it.
struct RequestKey {
    std::uint32_t userID = 0;
    std::uint32_t clOrdID = 0;
    friend auto operator<=>(const RequestKey&, const RequestKey&) = default;
};

// ---- the working-order view's decision ----------------------------------------------------------------

// What an execution report does to the working orders.
enum class WorkingReportAction {
    Ignore,      // nothing changes
    Acknowledge, // the server took the order: the request's row gets its OrderID (or a row is added)
    Fill,        // a fill: the row follows it; a filled order leaves for the history
    End,         // canceled, done for the day or expired: the row leaves, the order goes to the history
    Replace,     // amended: lots, prices and ClOrdID follow
    Stop,        // a triggered order: its new type, lots and prices
    Reject,      // rejected: the row leaves, the order goes to the history
};

// The action of a report; spreadLegFill is true when the report fills a leg of a spread order (its
// StrategyID names a spread), which the spread's own row does not follow. A restatement ('D') acts by its
// status, and is ignored without an OrderID or while still pending new.
WorkingReportAction workingReportAction(const Order& report, bool spreadLegFill);

// Whether a fill ends the order (it is filled) or leaves it working (partly filled).
bool fillEndsOrder(const Order& report);
