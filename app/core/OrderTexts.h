#pragma once
// Texts that describe one order message or one instrument outside the order tables: the header and line of
// the order export, the labelled texts that the diagnostic log keeps of every order message and every
// definition that passes, the confirmation text shown before an order is sent, the order tables' extra
// column; and the tests on working orders that the order book's users share.

#include <QString>

#include <string>
#include <vector>

struct Order;
struct SecurityDefinition;
class TradeCaches;

// "OrdStatus, Side, OrdType, ... ExecID, Text": the 22 field names separated by ", ", no line end.
std::string orderCsvHeader();

// The 22 values of the order separated by ", ", each preceded by its name and ": " with labels. Empty when
// the order's account or instrument is not cached. Values are neither quoted nor escaped.
std::string orderToText(const TradeCaches& caches, const Order& order, bool withLabels);
// The same 22 values one text each, the four prices in the default notation with priceDigits significant
// digits (orderToText writes 6; the CSV export writes enough to keep every decimal). Empty when the order's
// account or instrument is not cached.
std::vector<std::string> orderFieldValues(const TradeCaches& caches, const Order& order, int priceDigits);

// The instrument's labelled text as the log keeps it.
std::string securityDefinitionText(const SecurityDefinition& definition);

// Write orderToText(order, true) and securityDefinitionText to the diagnostic log as one information line
// each; the texts are passed as values, never as a format.
void logOrderMessage(const TradeCaches& caches, const Order& order);
void logSecurityDefinition(const SecurityDefinition& definition);

// The confirmation text before an order is sent: order type, side, quantity and both prices at the given
// decimals, on lines of a label, a tab and the value. At most 1023 bytes in UTF-8.
QString orderConfirmationText(char ordType, char timeInForce, char decimals, char side, int quantity,
                              double price, double price2);

// Display text and tooltip of the order tables' extra column: empty for every order.
QString orderExtraText(const Order& order, const SecurityDefinition& definition);
QString orderExtraTooltip(const Order& order, const SecurityDefinition& definition);

// The open/close and hedge text of a key "ChinaExchangeFlag:<instrument id>:<OrderInfoMask>"; empty for
// any other key and for an instrument that is not cached.
QString chinaExchangeFlagText(const TradeCaches& caches, const QString& key);
// positionEffectText of the mask's open/close code (left out for a spread), "/", hedgeFlagText of its hedge
// code.
QString openCloseHedgeText(const SecurityDefinition& definition, unsigned infoMask);

// The order message's status is none of rejected, filled, done for day, canceled and expired.
bool isWorkingOrder(const Order& order);
// The instrument has an order book and the account has working orders in it.
bool hasWorkingOrders(const TradeCaches& caches, unsigned accountId, unsigned instrumentId);
// With an order book: out becomes the newest message of every working order of the account, and the
// result is whether there is any. Without one: false, and out is left as it was.
bool workingOrders(const TradeCaches& caches, unsigned accountId, unsigned instrumentId,
                   std::vector<Order>& out);
// The id is not 0, its definition is cached and its SecurityType is spread ('R').
bool isSpread(const TradeCaches& caches, unsigned instrumentId);
