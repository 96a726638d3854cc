#pragma once
// The trading vocabulary: the one-character codes of the protocol, the order records and the local
// database turned into the words the windows, the alerts and the log show, and the compound order-type
// names that the user picks turned back into codes.
//
// Every display text is a source text of the translation context "QObject" and is translated when it is
// produced. The functions that map a name back to codes compare with the translated names, so they accept
// exactly what the program showed in the current language; lists of names must be refilled after a change
// of language.

#include <QString>
#include <QStringList>

struct SecurityDefinition;
class TradeCaches;

// Order-type names ------------------------------------------------------------------------------------

// The translated compound name of an OrdType / TimeInForce pair; "Unknown" for a pair without a name.
QString orderTypeText(char ordType, char timeInForce);

// The translated name of one OrdTypeMask bit; "Unknown" for anything that is not exactly one of the twenty.
QString orderTypeBitText(unsigned bit);

// The OrdTypeMask bit of the name equal to text, 0 when no name equals it.
unsigned orderTypeMaskFromText(const QString& text);

// Writes the OrdType / TimeInForce pair of the name equal to text; leaves both untouched when none does.
void orderTypeCodesFromText(const QString& text, char* ordType, char* timeInForce);

// As orderTypeCodesFromText after removing one leading synthetic prefix "#".
void parseOrderTypeText(const QString& text, char* ordType, char* timeInForce);

// The translated names of every bit set in mask, in display order.
QStringList orderTypeTextsFromMask(unsigned mask);

// Of Limit, Limit-FAK, Limit-FOK, Market, Market-FAK, Market-FOK those whose bit is set, in that order.
QStringList basicOrderTypeTexts(unsigned mask);

// For a strategy instrument: "Limit" when every leg's definition accepts Limit (bit 0x1), then "Market" when
// every one accepts Market (0x40). Empty when the definition has no legs or a leg is not cached.
QStringList commonLegOrderTypeTexts(const TradeCaches& caches, const SecurityDefinition& definition);

// The bit preselected for a new order: the first of Market, Market-FAK, Market-FOK (market) or of Limit,
// Limit-FAK, Limit-FOK (limit) that mask holds; Limit (0x1) when none of the three is set.
unsigned defaultOrderTypeBit(bool market, unsigned mask);

// Price fields that the order ticket shows for a name (without the synthetic prefix).
bool needsPrice(const QString& text);
bool needsTriggerPrice(const QString& text);
bool needsTwoPrices(const QString& text);
bool needsExpireDate(const QString& text);

// Synthetic order types -------------------------------------------------------------------------------

QString syntheticOrderTypePrefix();
bool isSyntheticOrderType(const QString& text);
// "#" + name for the Stop, Stop-Limit, Market-If-Touched and Limit-If-Touched types that mask lacks but
// whose base type (Market or Limit) it holds, in that order.
QStringList syntheticOrderTypeTexts(unsigned mask);
// Bit 0x08 of the OrderInfoMask set and bit 0x10 clear; the two codes are not looked at.
bool isSyntheticOrder(char ordType, char timeInForce, unsigned infoMask);

// Code tables (translated) ----------------------------------------------------------------------------

QString ordTypeText(char code);
QString timeInForceText(char code);
QString sideText(char code);
QString ordStatusText(char code);
QString execTypeText(char code);
QString positionEffectText(char code);
QString hedgeFlagText(char code);
QString tradingSessionText(char code);
QString logonRejectReasonText(char code);
QString rejectReasonText(char code);

// English-only tables of the log; an empty text for a code without a name.
QString securityTypeName(char code);
QString msgTypeName(char code);
