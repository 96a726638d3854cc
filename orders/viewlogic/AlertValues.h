#pragma once
// What the fill and reject alerts keep of a message while it waits to be shown: a value copied out of the
// report when it arrives (no record, no pointer into one), and the texts made from it.

#include <QString>

#include <cstdint>
#include <optional>

struct Order;
struct SecurityDefinition;

// ---- fills --------------------------------------------------------------------------------------------

struct FillAlert {
    QString contract; // the instrument's code
    char side = '\0';
    double lastPx = 0.0;
    std::int32_t lastShares = 0;
    signed char decimalPlace = 0;
    std::uint32_t orderID = 0;
    QString account; // the account's code, empty when the account is not cached
    std::int32_t cumQty = 0;
    std::int32_t orderQty = 0;
};

// An execution report ('8') that fills (ExecType 'F', '2' or '1'); every other message is no fill.
bool isFillReport(const Order& message);
// The alert of a fill report, with the instrument's definition and the account's code.
FillAlert makeFillAlert(const Order& report, const SecurityDefinition& definition,
                        const QString& accountCode);
// "W " + what is still working + " \ F " + what is filled: "W 3 \ F 2" after 2 of 5.
QString fillBalanceText(const FillAlert& alert);
QString fillPriceText(const FillAlert& alert);

// ---- rejects ------------------------------------------------------------------------------------------

struct RejectAlert {
    std::uint32_t orderID = 0;
    QString account; // empty when the account is not cached
    bool hasDefinition = false;
    QString exchange; // the instrument's SecurityExchange and code, when it has a definition
    QString instrumentCode;
    char side = '\0';
    double price = 0.0;
    signed char decimalPlace = 0;
    std::int32_t orderQty = 0;
    QString text; // the message's Text, read no further than its field
    char ordRejReason = '\0';
};

// An order cancel reject ('9'), or an execution report ('8') that rejects (ExecType '8').
bool isRejectMessage(const Order& message);
RejectAlert makeRejectAlert(const Order& message, const SecurityDefinition* definition,
                            const QString& accountCode);
// The OrderID in decimal; "N/A" for an order the server never numbered.
QString orderIdText(std::uint32_t orderID);
// SecurityExchange + " \ " + the instrument's code; empty without a definition.
QString rejectContractText(const RejectAlert& alert);
// sideText + " \ " + the price at the instrument's decimals + " \ " + the lots; empty without a definition.
QString rejectDetailsText(const RejectAlert& alert, const QString& sideText);
// The reason on one line: the Text, or the translated reject reason when it is empty, every line break
// turned into one blank.
QString rejectReasonLine(const RejectAlert& alert);
QString oneLine(const QString& text);
