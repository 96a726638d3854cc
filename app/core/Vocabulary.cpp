/*
 * Translates between protocol codes, order-type mask bits and the words shown to the user, all
 * from constant tables. The compound order-type names share one table: a query finds its row by
 * code pair, by bit or by translated name and reads the other columns from it. The
 * single-character codes have one table per field, searched by a common lookup that supplies a
 * fallback text. Texts are stored as source strings and translated on each call, so a result
 * follows the language installed at that moment. The strategy-leg query also reads leg definitions
 * through the TradeCaches passed in; nothing here keeps state between calls.
 */
#include "app/core/Vocabulary.h"

#include "app/core/TradeCaches.h"
#include "client/wire/InstrumentRecords.h"

#include <QCoreApplication>

#include <array>

namespace {

// Translates a source text of the context "QObject" through the installed translator.
QString tr(const char* source) {
    // When no translation is found, Qt returns the source text itself, so the English word is
    // shown. The tables mark their literals with QT_TRANSLATE_NOOP because the translation tool
    // cannot see a literal that arrives here through a variable.
    return QCoreApplication::translate("QObject", source);
}

// One row ties a name to its mask bit, its wire codes and the price and date flags. Each row has a
// different single bit, 0x1 to 0x80000. A new type needs a row here, an entry in kDisplayOrder and
// a larger size for both arrays; a size larger than the list still compiles and leaves zeroed rows
// with a null name.
struct OrderTypeName {
    const char* name;
    unsigned bit;
    char ordType;
    char timeInForce;
    bool price;
    bool triggerPrice;
    bool twoPrices;
    bool expireDate;
};

// The twenty compound order-type names in the order in which a name is matched back to codes: the first
// equal name wins, and "Market" comes before "Market-To-Limit", so the pair '1'/'0' reads back as Market.
constexpr std::array<OrderTypeName, 20> kOrderTypeNames = {{
    {QT_TRANSLATE_NOOP("QObject", "Limit"), 0x1, '2', '0', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Limit-FAK"), 0x2, '2', '3', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Limit-FOK"), 0x4, '2', '4', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Limit-GTC"), 0x8, '2', '1', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Limit-GTD"), 0x10, '2', '6', true, false, false, true},
    {QT_TRANSLATE_NOOP("QObject", "Limit-On-Close"), 0x20, ';', '7', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Limit-If-Touched"), 0x80000, 'D', '0', true, true, true, false},
    {QT_TRANSLATE_NOOP("QObject", "Market"), 0x40, '1', '0', false, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-FAK"), 0x80, '1', '3', false, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-FOK"), 0x100, '1', '4', false, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-On-Open"), 0x200, '5', '2', false, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-On-Close"), 0x400, '5', '7', false, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-To-Limit"), 0x800, '1', '0', true, false, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Market-If-Touched"), 0x1000, 'C', '0', true, true, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Stop"), 0x2000, '3', '0', true, true, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Stop-GTC"), 0x4000, '3', '1', true, true, false, false},
    {QT_TRANSLATE_NOOP("QObject", "Stop-GTD"), 0x8000, '3', '6', true, true, false, true},
    {QT_TRANSLATE_NOOP("QObject", "Stop-Limit"), 0x10000, '4', '0', true, true, true, false},
    {QT_TRANSLATE_NOOP("QObject", "Stop-Limit-GTC"), 0x20000, '4', '1', true, true, true, false},
    {QT_TRANSLATE_NOOP("QObject", "Stop-Limit-GTD"), 0x40000, '4', '6', true, true, true, true},
}};

// The order in which orderTypeTextsFromMask lists the names.
constexpr std::array<unsigned, 20> kDisplayOrder = {
    0x1,  0x2,  0x4,   0x8,   0x10,  0x20,  0x80000, 0x10000, 0x20000, 0x40000,
    0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000,  0x2000,  0x4000,  0x8000,
};

// Compares for equality and does not test bits, so a combined mask such as 0x3 finds nothing even
// though 0x1 and 0x2 each have a row. The pointer refers to the constant table and stays valid.
const OrderTypeName* nameOfBit(unsigned bit) {
    for (const OrderTypeName& entry : kOrderTypeNames) {
        if (entry.bit == bit) {
            return &entry;
        }
    }
    return nullptr;
}

// Translates the names row by row until one equals text. The comparison is case-sensitive and
// covers the whole text, so a name kept from before a language change, or one still carrying the
// "#" prefix, gives a null pointer.
const OrderTypeName* nameOfText(const QString& text) {
    for (const OrderTypeName& entry : kOrderTypeNames) {
        if (tr(entry.name) == text) {
            return &entry;
        }
    }
    return nullptr;
}

// Kept as the untranslated source, since a constant translated at program start would be fixed
// before a translator could be installed. It goes through tr at each use.
const char* const kUnknown = QT_TRANSLATE_NOOP("QObject", "Unknown");

// One code and its source text. In the tables marked for translation the text is also the key, so
// changing its spelling loses the existing translation.
struct CodeText {
    char code;
    const char* text;
};

// Looks a code up in a table; the fallback for any other code, negative chars included.
template <size_t N> const char* lookup(const CodeText (&table)[N], char code, const char* fallback) {
    for (const CodeText& row : table) {
        if (row.code == code) {
            return row.text;
        }
    }
    // The fallback is returned untranslated like the table texts, which lets one lookup serve both
    // the translated tables and the English-only ones.
    return fallback;
}

constexpr CodeText kOrdTypes[] = {
    {'1', QT_TRANSLATE_NOOP("QObject", "Market")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Limit")},
    {'3', QT_TRANSLATE_NOOP("QObject", "Stop")},
    {'4', QT_TRANSLATE_NOOP("QObject", "Stop-Limit")},
    {'5', QT_TRANSLATE_NOOP("QObject", "Market-On-Close")},
    {';', QT_TRANSLATE_NOOP("QObject", "Limit-On-Close")},
    {'C', QT_TRANSLATE_NOOP("QObject", "Market-If-Touched")},
    {'D', QT_TRANSLATE_NOOP("QObject", "Limit-If-Touched")},
};

// These words differ from the compound names: '3' is "IOC" here, while the order-type names for
// the same code end in "FAK". A text from this table therefore cannot be passed to the functions
// that look up a compound name.
constexpr CodeText kTimesInForce[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "Day")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Good-Till-Cancel")},
    {'2', QT_TRANSLATE_NOOP("QObject", "At-The-Opening")},
    {'3', QT_TRANSLATE_NOOP("QObject", "IOC")},
    {'4', QT_TRANSLATE_NOOP("QObject", "FOK")},
    {'5', QT_TRANSLATE_NOOP("QObject", "Good-Till-Crossing")},
    {'6', QT_TRANSLATE_NOOP("QObject", "Good-Till-Date")},
    {'7', QT_TRANSLATE_NOOP("QObject", "At-The-Close")},
};

constexpr CodeText kSides[] = {
    {'1', QT_TRANSLATE_NOOP("QObject", "Buy")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Sell")},
};

// The odd spellings are the server's and the translation files' keys.
constexpr CodeText kOrdStatuses[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "New")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Patially-Filled")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Filled")},
    {'3', QT_TRANSLATE_NOOP("QObject", "Done-For-Day")},
    {'4', QT_TRANSLATE_NOOP("QObject", "Canceled")},
    {'5', QT_TRANSLATE_NOOP("QObject", "Replaced")},
    {'6', QT_TRANSLATE_NOOP("QObject", "Pending-Cancel")},
    {'7', QT_TRANSLATE_NOOP("QObject", "Stopped")},
    {'8', QT_TRANSLATE_NOOP("QObject", "Rejected")},
    {'9', QT_TRANSLATE_NOOP("QObject", "Suspended")},
    {'A', QT_TRANSLATE_NOOP("QObject", "Pending-New")},
    {'B', QT_TRANSLATE_NOOP("QObject", "Calculated")},
    {'C', QT_TRANSLATE_NOOP("QObject", "Expired")},
    {'D', QT_TRANSLATE_NOOP("QObject", "Accepted-For-Bidding")},
    {'E', QT_TRANSLATE_NOOP("QObject", "Pending-Replace")},
    {'F', QT_TRANSLATE_NOOP("QObject", "Balance-Canceled")},
};

// Shares many codes with kOrdStatuses but not their meaning: 'F' is "Trade" here and
// "Balance-Canceled" there, and 'D' is "Restated" against "Accepted-For-Bidding". The two tables
// cannot be merged.
constexpr CodeText kExecTypes[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "New")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Patial-Fill")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Fill")},
    {'3', QT_TRANSLATE_NOOP("QObject", "Done-For-Day")},
    {'4', QT_TRANSLATE_NOOP("QObject", "Canceled")},
    {'5', QT_TRANSLATE_NOOP("QObject", "Replace")},
    {'6', QT_TRANSLATE_NOOP("QObject", "Pending-Cancel")},
    {'7', QT_TRANSLATE_NOOP("QObject", "Stopped")},
    {'8', QT_TRANSLATE_NOOP("QObject", "Rejected")},
    {'9', QT_TRANSLATE_NOOP("QObject", "Suspended")},
    {'A', QT_TRANSLATE_NOOP("QObject", "Pending-New")},
    {'B', QT_TRANSLATE_NOOP("QObject", "Calculated")},
    {'C', QT_TRANSLATE_NOOP("QObject", "Expired")},
    {'D', QT_TRANSLATE_NOOP("QObject", "Restated")},
    {'E', QT_TRANSLATE_NOOP("QObject", "Pending-Replace")},
    {'F', QT_TRANSLATE_NOOP("QObject", "Trade")},
    {'G', QT_TRANSLATE_NOOP("QObject", "Trade-Correct")},
    {'H', QT_TRANSLATE_NOOP("QObject", "Trade-Cancel")},
    {'I', QT_TRANSLATE_NOOP("QObject", "Order-Status")},
};

// The leading blank of every text after "None" is part of the translation key; the shown text is trimmed.
constexpr CodeText kPositionEffects[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "None")},
    {'1', QT_TRANSLATE_NOOP("QObject", " Open")},
    {'2', QT_TRANSLATE_NOOP("QObject", " Open-Today")},
    {'3', QT_TRANSLATE_NOOP("QObject", " Close")},
    {'4', QT_TRANSLATE_NOOP("QObject", " Close-Today")},
    {'5', QT_TRANSLATE_NOOP("QObject", " Close-Yesterday")},
    {'6', QT_TRANSLATE_NOOP("QObject", " Auto")},
};

constexpr CodeText kHedgeFlags[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "None")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Speculator")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Hedger")},
};

constexpr CodeText kTradingSessions[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "Pre-Open")},  {'1', QT_TRANSLATE_NOOP("QObject", "Open")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Pre-Close")}, {'3', QT_TRANSLATE_NOOP("QObject", "Closed")},
    {'4', QT_TRANSLATE_NOOP("QObject", "Suspended")},
};

constexpr CodeText kLogonReasons[] = {
    {'0', QT_TRANSLATE_NOOP("QObject", "Log-Off")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Invalid-User-Name")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Invalid-Password")},
    {'3', QT_TRANSLATE_NOOP("QObject", "User-Disabled")},
    {'4', QT_TRANSLATE_NOOP("QObject", "User-Already-Logoned")},
};

// The first key is the zero byte, which is a different code from the character '0' in the next
// row: an unset field reads "OK", the digit reads "System-Error". After '9' the codes follow the
// ASCII order through ':' to '@' before they reach the letters.
constexpr CodeText kRejectReasons[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "OK")},
    {'0', QT_TRANSLATE_NOOP("QObject", "System-Error")},
    {'1', QT_TRANSLATE_NOOP("QObject", "Function-Not-Implemented")},
    {'2', QT_TRANSLATE_NOOP("QObject", "Routing-Failure")},
    {'3', QT_TRANSLATE_NOOP("QObject", "Invalid-Msg-Size")},
    {'4', QT_TRANSLATE_NOOP("QObject", "Exchange-Not-Available")},
    {'5', QT_TRANSLATE_NOOP("QObject", "Invalid-Exchange-ID")},
    {'6', QT_TRANSLATE_NOOP("QObject", "Invalid-Security-ID")},
    {'7', QT_TRANSLATE_NOOP("QObject", "Invalid-Account-ID")},
    {'8', QT_TRANSLATE_NOOP("QObject", "Order-Not-Found")},
    {'9', QT_TRANSLATE_NOOP("QObject", "Account-Blocked")},
    {':', QT_TRANSLATE_NOOP("QObject", "Limit-Breached")},
    {';', QT_TRANSLATE_NOOP("QObject", "Limit-Not-Assigned")},
    {'<', QT_TRANSLATE_NOOP("QObject", "Rating-Not-Assigned")},
    {'=', QT_TRANSLATE_NOOP("QObject", "Cash-Limit-Breached")},
    {'>', QT_TRANSLATE_NOOP("QObject", "Clip-Limit-Breached")},
    {'?', QT_TRANSLATE_NOOP("QObject", "Limit-Price-Too-High")},
    {'@', QT_TRANSLATE_NOOP("QObject", "Limit-Price-Too-Low")},
    {'A', QT_TRANSLATE_NOOP("QObject", "Trigger-Price-Too-High")},
    {'B', QT_TRANSLATE_NOOP("QObject", "Trigger-Price-Too-Low")},
    {'C', QT_TRANSLATE_NOOP("QObject", "Invalid-Order-State")},
    {'D', QT_TRANSLATE_NOOP("QObject", "Invalid-Limit-Price")},
    {'E', QT_TRANSLATE_NOOP("QObject", "Invalid-Order-Size")},
    {'F', QT_TRANSLATE_NOOP("QObject", "Invalid-Order-Type")},
    {'G', QT_TRANSLATE_NOOP("QObject", "Invalid-Client-Order-ID")},
    {'H', QT_TRANSLATE_NOOP("QObject", "Invalid-Order-ID")},
    {'I', QT_TRANSLATE_NOOP("QObject", "Incorrect-Order-Info")},
    {'J', QT_TRANSLATE_NOOP("QObject", "Order-Is-Filled")},
    {'K', QT_TRANSLATE_NOOP("QObject", "Order-Is-Canceled")},
    {'L', QT_TRANSLATE_NOOP("QObject", "Order-Is-Rejected")},
    {'M', QT_TRANSLATE_NOOP("QObject", "Order-In-Pending-New")},
    {'N', QT_TRANSLATE_NOOP("QObject", "Order-In-Penging-Cancel")},
    {'O', QT_TRANSLATE_NOOP("QObject", "Order-In-Pending-Replace")},
    {'P', QT_TRANSLATE_NOOP("QObject", "Market-Closed")},
    {'Q', QT_TRANSLATE_NOOP("QObject", "Instrument-Suspended")},
    {'R', QT_TRANSLATE_NOOP("QObject", "Not-Enough-Position-To-Close")},
    {'S', QT_TRANSLATE_NOOP("QObject", "Invalid-Bar-Interval")},
    {'T', QT_TRANSLATE_NOOP("QObject", "Bar-Not-Available")},
    {'X', QT_TRANSLATE_NOOP("QObject", "User-Not-Allow-To-Trade")},
    {'Y', QT_TRANSLATE_NOOP("QObject", "User/Account-Not-Allow-Open-Position")},
    {'Z', QT_TRANSLATE_NOOP("QObject", "Long-Limit-Breached")},
    {'[', QT_TRANSLATE_NOOP("QObject", "Short-Limit-Breached")},
    // 'U', 'V' and 'W' have no text of their own and fall back to "Unknown".
};

// These texts carry no translation mark, because they are returned as they stand and do not pass
// through tr.
constexpr CodeText kSecurityTypes[] = {
    {'B', "BASKET"}, {'C', "CALL"},  {'F', "FUTURE"}, {'P', "PUT"},
    {'R', "SPREAD"}, {'S', "STOCK"}, {'X', "FOREX"},
};

// Case matters in the keys: 'D' is ORDER_SINGLE and 'd' is SECURITY_DEFINITION.
constexpr CodeText kMsgTypes[] = {
    {'!', "BAR_DATA_REJECT"},
    {'5', "LOGOFF"},
    {'8', "EXECUTION_REPORT"},
    {'9', "ORDER_CANCEL_REJECT"},
    {'<', "BAR_DATA_UPDATE"},
    {'>', "BAR_DATA_REQUEST"},
    {'A', "LOGON"},
    {'D', "ORDER_SINGLE"},
    {'F', "ORDER_CANCEL_REQUEST"},
    {'G', "ORDER_CANCEL_REPLACE_REQUEST"},
    {'H', "ORDER_STATUS_REQUEST"},
    {'V', "MARKET_DATA_REQUEST"},
    {'W', "MARKET_DATA_SNAPSHOT_FULL_UPDATE"},
    {'X', "MARKET_DATA_INCREMENTAL_REFRESH"},
    {'Y', "MARKET_DATA_REJECT"},
    {'Z', "MARKET_DATA_CANCEL"},
    {'c', "SECURITY_DEFINITION_REQUEST"},
    {'d', "SECURITY_DEFINITION"},
};

template <size_t N> QString translatedLookup(const CodeText (&table)[N], char code) {
    return tr(lookup(table, code, kUnknown));
}

} // namespace

// Both codes must match the same row. For example '2' with '6' gives "Limit-GTD", while '2' with
// '2' matches no row and gives "Unknown".
QString orderTypeText(char ordType, char timeInForce) {
    for (const OrderTypeName& entry : kOrderTypeNames) {
        // Market-To-Limit shares Market's codes and has no pair of its own.
        if (entry.bit != 0x800 && entry.ordType == ordType && entry.timeInForce == timeInForce) {
            return tr(entry.name);
        }
    }
    return tr(kUnknown);
}

QString orderTypeBitText(unsigned bit) {
    const OrderTypeName* entry = nameOfBit(bit);
    return tr(entry ? entry->name : kUnknown);
}

// The synthetic prefix is not removed here, so "#Stop" gives 0 where "Stop" gives 0x2000. A caller
// holding a prefixed name has to strip it first.
unsigned orderTypeMaskFromText(const QString& text) {
    const OrderTypeName* entry = nameOfText(text);
    return entry ? entry->bit : 0;
}

// There is no return value to report a miss, so the caller should set both outputs to a
// recognisable value beforehand.
void orderTypeCodesFromText(const QString& text, char* ordType, char* timeInForce) {
    const OrderTypeName* entry = nameOfText(text);
    if (!entry) {
        return;
    }
    // Either pointer may be null when the caller wants only the other code.
    if (ordType) {
        *ordType = entry->ordType;
    }
    if (timeInForce) {
        *timeInForce = entry->timeInForce;
    }
}

void parseOrderTypeText(const QString& text, char* ordType, char* timeInForce) {
    const QString prefix = syntheticOrderTypePrefix();
    // With the prefix cut off, "#Stop" is looked up as "Stop" and yields '3' and '0'. Only one
    // prefix is removed, so "##Stop" still starts with "#" and matches no name.
    orderTypeCodesFromText(text.startsWith(prefix) ? text.mid(prefix.size()) : text, ordType, timeInForce);
}

QStringList orderTypeTextsFromMask(unsigned mask) {
    QStringList names;
    // Walking kDisplayOrder instead of counting the bits upwards decides the order of the list:
    // mask 0x10041 gives Limit, Stop-Limit, Market, although Market has a lower bit than
    // Stop-Limit. Bits outside the table are ignored.
    for (unsigned bit : kDisplayOrder) {
        if (mask & bit) {
            names << orderTypeBitText(bit);
        }
    }
    return names;
}

QStringList basicOrderTypeTexts(unsigned mask) {
    QStringList names;
    // This list is both the filter and the order of the result; bits such as Limit-GTC (0x8) are
    // dropped even when the mask holds them.
    for (unsigned bit : {0x1u, 0x2u, 0x4u, 0x40u, 0x80u, 0x100u}) {
        if (mask & bit) {
            names << orderTypeBitText(bit);
        }
    }
    return names;
}

QStringList commonLegOrderTypeTexts(const TradeCaches& caches, const SecurityDefinition& definition) {
    // Without this exit a definition with no legs would skip the loop and leave both flags true,
    // offering Limit and Market with nothing to support them.
    if (definition.LegNumber <= 0) {
        return {};
    }
    // Both flags start true and each leg can only clear them. With leg masks 0x41 and 0x1, Limit
    // survives and Market does not.
    bool limit = true;
    bool market = true;
    // A leg count beyond the array (a record not from the decoder) never reads past it.
    const int legs = definition.LegNumber < kMaxLegs ? definition.LegNumber : kMaxLegs;
    for (int i = 0; i < legs; ++i) {
        const std::optional<SecurityDefinition> leg = caches.security(definition.Legs[i].SecurityID);
        if (!leg) {
            // One unknown leg discards the whole answer, since what that leg accepts cannot be
            // told. An empty list can therefore mean no legs, a leg not cached, or no type common
            // to the legs.
            return {};
        }
        limit = limit && (leg->OrdTypeMask & 0x1u);
        market = market && (leg->OrdTypeMask & 0x40u);
    }
    QStringList names;
    if (limit) {
        names << orderTypeBitText(0x1);
    }
    if (market) {
        names << orderTypeBitText(0x40);
    }
    return names;
}

// The side asked for is not guaranteed in the result: market with mask 0x180 gives 0x80, but
// market with mask 0x1 finds none of its three candidates and gives 0x1, which is Limit.
unsigned defaultOrderTypeBit(bool market, unsigned mask) {
    const std::array<unsigned, 3> candidates =
        market ? std::array<unsigned, 3>{0x40, 0x80, 0x100} : std::array<unsigned, 3>{0x1, 0x2, 0x4};
    for (unsigned bit : candidates) {
        if (mask & bit) {
            return bit;
        }
    }
    return 0x1;
}

// The answer depends on the name and not on the codes: Market and Market-To-Limit share the pair
// '1' and '0', yet only the second has the price flag. This and the three queries below return
// false for a name that is not found.
bool needsPrice(const QString& text) {
    const OrderTypeName* entry = nameOfText(text);
    return entry && entry->price;
}

bool needsTriggerPrice(const QString& text) {
    const OrderTypeName* entry = nameOfText(text);
    return entry && entry->triggerPrice;
}

// Cannot be derived from the other two flags: Stop has both the price and the trigger flag but not
// this one, which is set for Limit-If-Touched and the Stop-Limit names.
bool needsTwoPrices(const QString& text) {
    const OrderTypeName* entry = nameOfText(text);
    return entry && entry->twoPrices;
}

bool needsExpireDate(const QString& text) {
    const OrderTypeName* entry = nameOfText(text);
    return entry && entry->expireDate;
}

// The single definition of the prefix, used for building, recognising and parsing synthetic names,
// so the three stay in step when it changes.
QString syntheticOrderTypePrefix() {
    return QStringLiteral("#");
}

bool isSyntheticOrderType(const QString& text) {
    return text.startsWith(syntheticOrderTypePrefix());
}

// A type is offered only if the instrument has its base but not the type itself. Mask 0x2041 holds
// Limit, Market and Stop, so Stop is left out and the other three are listed with the prefix.
QStringList syntheticOrderTypeTexts(unsigned mask) {
    struct Synthetic {
        unsigned base;
        unsigned type;
    };
    static constexpr std::array<Synthetic, 4> kSynthetic = {{
        {0x40, 0x2000}, // Stop on top of Market
        {0x1, 0x10000}, // Stop-Limit on top of Limit
        {0x40, 0x1000}, // Market-If-Touched on top of Market
        {0x1, 0x80000}, // Limit-If-Touched on top of Limit
    }};
    QStringList names;
    for (const Synthetic& s : kSynthetic) {
        if ((mask & s.base) && !(mask & s.type)) {
            names << syntheticOrderTypePrefix() + orderTypeBitText(s.type);
        }
    }
    return names;
}

bool isSyntheticOrder(char, char, unsigned infoMask) {
    // OrderInfoMask bit 0x08 marks a synthetic order type; bit 0x10, when set, overrides it.
    return (infoMask & 0x08u) && !(infoMask & 0x10u);
}

QString ordTypeText(char code) {
    return translatedLookup(kOrdTypes, code);
}
QString timeInForceText(char code) {
    return translatedLookup(kTimesInForce, code);
}
QString sideText(char code) {
    return translatedLookup(kSides, code);
}
QString ordStatusText(char code) {
    return translatedLookup(kOrdStatuses, code);
}
QString execTypeText(char code) {
    return translatedLookup(kExecTypes, code);
}
QString positionEffectText(char code) {
    // The trim has to follow the translation: the key includes its leading blank, and a trimmed
    // key would no longer match it.
    return translatedLookup(kPositionEffects, code).trimmed();
}
QString hedgeFlagText(char code) {
    return translatedLookup(kHedgeFlags, code);
}
QString tradingSessionText(char code) {
    return translatedLookup(kTradingSessions, code);
}

QString logonRejectReasonText(char code) {
    // Unlike the other translated tables, an unlisted code reads "System-Error" here and not
    // "Unknown". The literal is marked on the spot because it stands in no table of logon reasons.
    return tr(lookup(kLogonReasons, code, QT_TRANSLATE_NOOP("QObject", "System-Error")));
}

QString rejectReasonText(char code) {
    return translatedLookup(kRejectReasons, code);
}

QString securityTypeName(char code) {
    // The empty fallback lets a caller tell an unlisted code from a named one.
    return QString::fromLatin1(lookup(kSecurityTypes, code, ""));
}
QString msgTypeName(char code) {
    return QString::fromLatin1(lookup(kMsgTypes, code, ""));
}
