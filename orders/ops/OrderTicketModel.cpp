/*
 * Works out, as plain values, what an order ticket shows. ticketOrderTypes turns a mask into the
 * list of types on offer; ticketLayout turns the chosen type and the saved row tops into visible
 * rows and their places. A type holds just a mask bit and a synthetic flag: its text, its codes
 * and the rows it needs are derived from the bit's name on demand, and no state is kept between
 * calls.
 */
#include "orders/ops/OrderTicketModel.h"

#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"

#include <QDate>

#include <algorithm>

QString TicketOrderType::text() const {
    const QString name = orderTypeBitText(bit);
    return synthetic ? syntheticOrderTypePrefix() + name : name;
}

void TicketOrderType::codes(char* ordType, char* timeInForce) const {
    orderTypeCodesFromText(orderTypeBitText(bit), ordType, timeInForce);
}

std::vector<TicketOrderType> ticketOrderTypes(const TradeCaches& caches, const SecurityDefinition& definition,
                                              unsigned mask, std::uint32_t strategyID, bool showSynthetic) {
    std::vector<TicketOrderType> types;
    // A name that maps to no mask bit is dropped, so no entry is added with bit 0.
    const auto addNative = [&](const QStringList& names) {
        for (const QString& name : names) {
            if (const unsigned bit = orderTypeMaskFromText(name)) {
                types.push_back({bit, false});
            }
        }
    };
    if (definition.SecurityType == kSecurityTypeBasket) {
        addNative(commonLegOrderTypeTexts(caches, definition));
        return types;
    }
    if (strategyID != 0) {
        addNative(basicOrderTypeTexts(mask));
        return types;
    }
    QStringList names = orderTypeTextsFromMask(mask);
    names.sort();
    addNative(names);
    if (showSynthetic) {
        const QString prefix = syntheticOrderTypePrefix();
        for (const QString& name : syntheticOrderTypeTexts(mask)) {
            // The lookup gets the bare name, so the prefix is cut off here; text() puts it back
            // from the synthetic flag.
            if (const unsigned bit = orderTypeMaskFromText(name.mid(prefix.size()))) {
                types.push_back({bit, true});
            }
        }
    }
    return types;
}

// Needs the original tops, not ones already moved, since row heights come from their differences.
// With tops 100, 130 and 160, a type with one price and no expiry gets priceTop 100 and shift 60;
// a type needing none of the rows gets shift 90.
TicketLayout ticketLayout(const TicketOrderType& type, const TicketRowTops& saved) {
    const QString name = orderTypeBitText(type.bit);
    TicketLayout layout;
    layout.expiry = needsExpireDate(name);
    layout.price = needsPrice(name);
    layout.price2 = needsTwoPrices(name);
    layout.triggerLabel = needsTriggerPrice(name);
    layout.limitLabel = layout.price2;
    const int rowStep = saved.price2 - saved.price;
    layout.priceTop = saved.price;
    if (!layout.expiry) {
        layout.shift += saved.price - saved.expiry;
        layout.priceTop = saved.expiry;
    }
    if (layout.price) {
        layout.price2Top = layout.priceTop + rowStep;
    } else {
        layout.shift += rowStep;
        layout.price2Top = layout.priceTop;
    }
    if (!layout.price2) {
        layout.shift += rowStep;
    }
    return layout;
}

QString bestPriceText(float bid, float ask, signed char decimals, const QColor& bidColour,
                      const QColor& askColour) {
    const auto price = [decimals](float value) {
        const QString text = priceText(decimals, value);
        return valueTextOrDefault(text, QString()).isEmpty() ? QStringLiteral("0") : text;
    };
    const auto style = [](const QColor& c) {
        return QStringLiteral("<a style=\"color:rgb(%1,%2,%3)\">").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    return QStringLiteral("<html>") + style(bidColour) + price(bid) + QStringLiteral("</a><a> / </a>") +
           style(askColour) + price(ask) + QStringLiteral("</a></html>");
}

std::uint32_t expireDateNumber(const QDate& date) {
    // A negative year would wrap to a huge unsigned number, so it counts as no date.
    if (!date.isValid() || date.year() < 1) {
        return 0;
    }
    // 7 March 2025 gives 20250000 + 300 + 7 = 20250307.
    return static_cast<std::uint32_t>(date.year() * 10000 + date.month() * 100 + date.day());
}
