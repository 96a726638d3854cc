#pragma once
// The order operations: the one place where a user's intent becomes an Order request for the trading
// server. New orders ("D"), amendments ("G") and cancels ("F"), the closing, reversing and adjusting of a
// logical position by a new order, and the two local rejects that the reject alerts show like the
// server's. Every request ends in TradeClient::sendOrderMessage with sending switched on, which files,
// persists, announces and sends it; no window fills a request record itself.
//
// Free functions without state, main thread only. Each takes the trade client it works on: the windows
// pass shellTradeClient(), tests their own client. A request is "handed over" when the trade client took
// it: sent now, or filed as pending and resent by the client once the connection can carry it. Nothing
// is handed over while the client is not online, so an order is never queued behind the user's back to
// leave minutes later; the caller learns of every refusal through the result.
//
// Every price that leaves is rounded to the instrument's tick and decimals (roundOrderPrice), so a float
// quote of 3456.2 leaves as the double 3456.2, not as 3456.199951171875.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>

class TradeClient;

// ---- reserve block --------------------------------------------------------------------------------------

// ReserveBits and Reserve1 to Reserve8 as one block of kReserveBlockLength (81) bytes: byte 0 is
// ReserveBits, bytes 1 to 80 the eight fields of 10 bytes in order. Only the fields whose bit is set in
// ReserveBits travel to the server; Reserve1 carries the order tag.
void setReserveFields(Order& order, const char* block);
void copyReserveFields(const Order& order, char* block);
// A block holding the tag in Reserve1 (ReserveBits 1), cut to the 10 bytes that travel without splitting
// a UTF-8 character; all zero for an empty tag. tagSent, when given, receives the tag as it travels.
void makeTagReserveBlock(const QString& tag, char* block, QString* tagSent = nullptr);

// ---- prices ---------------------------------------------------------------------------------------------

// The price on the instrument's grid: the nearest whole number of ticks (halves away from zero), then
// rounded to DecimalPlace decimals. The tick is first taken at the instrument's decimals, so a float tick
// of 0.2 counts as 0.2 and large prices do not drift by the float's error. A tick that is not a positive
// number leaves the price rounded to the decimals only.
double roundOrderPrice(const SecurityDefinition& definition, double price);

// ---- builders (no sending) ------------------------------------------------------------------------------

// A new order request: MsgType "D", ExecType and OrdStatus "A" (pending new), UserID from the client,
// Price 0 for a Market order ("1"), Price2 kept, OrderQty and LeavesQty the quantity, TransactTime now.
// OrderInfoMask: the open/close ("1" to "5") and hedge ("2") bits of the codes given; 0x2000 for
// carryFlag; for synthetic 0x8 and, with the instrument's definition, 0x1000 (a trigger the instrument
// lacks natively) and 0x800 (a good-till-cancel synthetic type) by order type. ExpireDate as given
// (yyyymmdd, 0 for none).
Order buildNewOrderMessage(TradeClient& client, std::uint32_t instrumentID, std::uint32_t accountID,
                           char ordType, char timeInForce, char openClose, char hedge, std::uint32_t clOrdID,
                           char side, double price, double price2, std::int32_t quantity, bool carryFlag,
                           std::uint32_t strategyID, bool synthetic, std::uint32_t expireDate = 0);
// Copies of the order's latest execution report: "G" / "E" / "E" with the new Price and OrderQty, or
// "F" / "6" / "6"; OrigClOrdID is the report's ClOrdID, ClOrdID the given one, TransactTime now. Every
// other field, the reserve fields included, stays as the report has it.
Order buildAmendOrderMessage(const Order& report, std::uint32_t clOrdID, double price, std::int32_t quantity);
Order buildCancelOrderMessage(const Order& report, std::uint32_t clOrdID);

// ---- hand-over ------------------------------------------------------------------------------------------

// Hands the request to TradeClient::sendOrderMessage with sending on. False when the client is not
// online (nothing handed over) or when it refused the request (strategies off for a strategy order, no
// definition, no order book for an amend or cancel). A request the client filed as pending but could not
// send at once counts as handed over: the client resends it.
bool submitOrderMessage(TradeClient& client, Order& order);
// Build and submit in one step.
bool sendAmendOrder(TradeClient& client, const Order& report, std::uint32_t clOrdID, double price,
                    std::int32_t quantity);
bool sendCancelOrder(TradeClient& client, const Order& report, std::uint32_t clOrdID);

// ---- the operations -------------------------------------------------------------------------------------

// A new order. The open/close and hedge codes are accepted for the callers' sake but never sent: new
// orders of the terminal carry no open/close or hedge bits. reserveBlock (81 bytes) may be null; when
// clOrdIDs is given, the new ClOrdID is added once the order was handed over. A good-till-date order
// (TimeInForce "6") needs its expiry date (yyyymmdd); without one it is refused. Prices are rounded to
// the instrument. True when the order was handed over; false when the instrument has no definition, a
// good-till-date order has no expiry, the client is offline or refused it.
bool sendNewOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t accountID, char ordType,
                  char timeInForce, char openClose, char hedge, char side, double price, double price2,
                  std::int32_t quantity, bool carryFlag, std::uint32_t strategyID, bool synthetic,
                  const char* reserveBlock = nullptr, std::set<std::uint32_t>* clOrdIDs = nullptr,
                  std::uint32_t expireDate = 0);

// Cancels a working order. False, with an INF log line, without the order book, the order or its latest
// execution report; false with the Warning box "the order can't be canceled because it's pending for the
// previous request." while its newest message is pending ("A", "E", "6") or the server has not numbered
// it yet (orderID 0); else the hand-over's result.
// The request carries the latest report's ClOrdID in ClOrdID and OrigClOrdID.
bool cancelOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t orderID);

// Amends price and/or quantity natively; a value not given is taken from the latest execution report.
// Checks and boxes as cancelOrder (log lines at ERR, the text "... can't be amended ..."), plus the
// instrument's definition. The price is rounded to the instrument.
bool amendOrder(TradeClient& client, std::uint32_t instrumentID, std::uint32_t orderID,
                std::optional<double> price, std::optional<std::int32_t> quantity);

// Local rejects, posted as LocalRejectOrderEvent to the client's LocalReject receivers (the reject
// alerts). rejectOrderLocally: MsgType, ExecType and OrdStatus "8" with the reason. rejectAmendLocally:
// MsgType "9", ExecType "8", OrdStatus unchanged, Text the first 63 bytes of the text (never a split
// character).
void rejectOrderLocally(TradeClient& client, const Order& order, char ordRejReason);
void rejectAmendLocally(TradeClient& client, const Order& order, const QString& text);

// Closes (sells a long, buys a short, the whole quantity) or reverses (twice the quantity) the logical
// position of (account, strategy 0, instrument). Nothing for an unknown instrument or a flat or unknown
// position. While the client is offline the Warning box of isOnlineForPositionOrder tells the trader and
// nothing is asked or sent. With confirm, the Question box "Close Position" / "Reverse Position" asks
// first. typeBit is
// an OrdTypeMask bit, 0 to choose (Market, Market-FAK, Market-FOK, else Limit). True when an order was
// handed over.
bool closePosition(TradeClient& client, std::uint32_t accountID, std::uint32_t instrumentID, unsigned typeBit,
                   bool confirm);
bool reversePosition(TradeClient& client, std::uint32_t accountID, std::uint32_t instrumentID,
                     unsigned typeBit, bool confirm);
// True while the client is online; else false after the Warning box "The position can't be closed because
// the client is offline, please reconnect and try it again." ("... can't be reversed ..." for a reverse).
// The callers that ask questions of their own before closing ask this first.
bool isOnlineForPositionOrder(TradeClient& client, bool reverse);
// A new order of side and quantity on the position's instrument, of typeBit (0 to choose as above). A
// market order needs no quote and leaves with Price 0; any other type is priced at the best price of the
// other side, else the reference price, and without any price shows the Warning box "The position can't
// be adjusted because there is no price found." and sends nothing. True when the order was handed over.
bool adjustPosition(TradeClient& client, const SecurityDefinition& definition, std::uint32_t accountID,
                    std::uint32_t instrumentID, char side, std::int32_t quantity, unsigned typeBit);

// "<contract> - Long Position:<n>" (side "1") or "... Short Position:<n>" (other sides), n the absolute
// quantity.
QString positionText(const SecurityDefinition& definition, char side, std::int32_t quantity);

// The status of a message whose request is still unanswered: pending new, pending replace, pending cancel.
bool isPendingStatus(char ordStatus);
