#pragma once
// What the order ticket decides without a window: the order types it offers for an instrument, the rows
// it shows for a type and where they go, the best-price line, and the expiry date an order carries.

#include "client/wire/InstrumentRecords.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

class QDate;
class TradeCaches;

// One entry of the ticket's order-type list: an OrdTypeMask bit, offered natively or, with the "#"
// prefix, as a synthetic type the terminal carries out itself.
struct TicketOrderType {
    unsigned bit = 0;
    bool synthetic = false;

    // The translated name, with "#" before a synthetic type.
    QString text() const;
    // The OrdType / TimeInForce pair of the type.
    void codes(char* ordType, char* timeInForce) const;
    bool operator==(const TicketOrderType& other) const = default;
};

// The types offered for an OrdTypeMask (the one the opening window gave): a basket the Limit and Market its
// legs share; a strategy order the basic Limit and Market types of the mask; any other instrument every
// type of the mask by name, then (showSynthetic) the synthetic Stop, Stop-Limit, Market-If-Touched and
// Limit-If-Touched the mask lacks.
std::vector<TicketOrderType> ticketOrderTypes(const TradeCaches& caches, const SecurityDefinition& definition,
                                              unsigned mask, std::uint32_t strategyID, bool showSynthetic);

// The saved tops of the three rows that come and go: expiry, price and second price.
struct TicketRowTops {
    int expiry = 0;
    int price = 0;
    int price2 = 0;
};

// The rows a type shows and where: each row not needed gives its height to the rows below (shift), so the
// dialog shrinks by shift.
struct TicketLayout {
    bool expiry = false;
    bool price = false;
    bool price2 = false;
    bool triggerLabel = false; // the first price is a trigger price
    bool limitLabel = false;   // the second price is the limit price
    int priceTop = 0;
    int price2Top = 0;
    int shift = 0;
};

TicketLayout ticketLayout(const TicketOrderType& type, const TicketRowTops& saved);

// "<html><a style="color:rgb(r,g,b)">bid</a><a> / </a><a style="color:rgb(r,g,b)">ask</a></html>", the
// prices at decimals and "0" for a price that shows as zero.
QString bestPriceText(float bid, float ask, signed char decimals, const QColor& bidColour,
                      const QColor& askColour);

// The date as the number yyyymmdd that an order's ExpireDate carries; 0 for an invalid date.
std::uint32_t expireDateNumber(const QDate& date);
