/*
 * Maps the columns of the quote board between numeric identifiers, fixed English keys and
 * translated names. One table serves both lookups, and the column lists are made of the same keys,
 * so a key has to be spelled alike in the table and in the lists. Translation happens only in
 * hotQuoteColumnName and trString; lookups compare the untranslated keys, so they do not depend on
 * the language.
 */
#include "quotes/core/HotQuoteColumns.h"

#include <QObject>

#include <array>
#include <utility>

namespace {

// Pairs an identifier with its key. The key points to a string literal, so the table owns nothing.
struct ColumnName {
    std::uint32_t id;
    const char* key;
};

// In the order of the identifiers. QT_TRANSLATE_NOOP marks the names for the translation files: they are
// translated when shown, through trString, in the context "QObject".
constexpr std::array<ColumnName, 19> kColumns = {{
    {HotQuoteColumn::Exchange, QT_TRANSLATE_NOOP("QObject", "Exchange")},
    {HotQuoteColumn::Contract, QT_TRANSLATE_NOOP("QObject", "Contract")},
    {HotQuoteColumn::BidPx, QT_TRANSLATE_NOOP("QObject", "Bid Px")},
    {HotQuoteColumn::BidVol, QT_TRANSLATE_NOOP("QObject", "Bid Vol")},
    {HotQuoteColumn::BidTotal, QT_TRANSLATE_NOOP("QObject", "Bid Total")},
    {HotQuoteColumn::AskPx, QT_TRANSLATE_NOOP("QObject", "Ask Px")},
    {HotQuoteColumn::AskVol, QT_TRANSLATE_NOOP("QObject", "Ask Vol")},
    {HotQuoteColumn::AskTotal, QT_TRANSLATE_NOOP("QObject", "Ask Total")},
    {HotQuoteColumn::LastPx, QT_TRANSLATE_NOOP("QObject", "Last Px")},
    {HotQuoteColumn::LastVol, QT_TRANSLATE_NOOP("QObject", "Last Vol")},
    {HotQuoteColumn::Change, QT_TRANSLATE_NOOP("QObject", "Change")},
    {HotQuoteColumn::Opening, QT_TRANSLATE_NOOP("QObject", "Opening")},
    {HotQuoteColumn::High, QT_TRANSLATE_NOOP("QObject", "High")},
    {HotQuoteColumn::Low, QT_TRANSLATE_NOOP("QObject", "Low")},
    {HotQuoteColumn::Closing, QT_TRANSLATE_NOOP("QObject", "Closing")},
    {HotQuoteColumn::YDSP, QT_TRANSLATE_NOOP("QObject", "YDSP")},
    {HotQuoteColumn::RefPx, QT_TRANSLATE_NOOP("QObject", "Ref Px")},
    {HotQuoteColumn::Status, QT_TRANSLATE_NOOP("QObject", "Status")},
    {HotQuoteColumn::TotalVol, QT_TRANSLATE_NOOP("QObject", "Total Vol")},
}};

} // namespace

QString hotQuoteColumnKey(std::uint32_t identifier) {
    for (const ColumnName& column : kColumns) {
        if (column.id == identifier) {
            return QString::fromLatin1(column.key);
        }
    }
    // An unknown identifier gives an empty key, which hotQuoteColumnName turns into "Unknown".
    return QString();
}

std::uint32_t hotQuoteColumnId(const QString& key) {
    for (const ColumnName& column : kColumns) {
        // The match is exact and case-sensitive, so "bid px" or a translated name finds nothing.
        if (key == QLatin1String(column.key)) {
            return column.id;
        }
    }
    // 0 stands for not found, so no column may have the identifier 0; isHotQuoteColumnKey depends
    // on this.
    return 0;
}

QString hotQuoteColumnName(std::uint32_t identifier) {
    const QString key = hotQuoteColumnKey(identifier);
    return key.isEmpty() ? trString(QStringLiteral("Unknown")) : trString(key);
}

bool isHotQuoteColumnKey(const QString& key) {
    return hotQuoteColumnId(key) != 0;
}

bool isBidAskColumn(std::uint32_t identifier) {
    // Accepts a single bit inside the BidAsk mask. BidPx and AskPx combined pass the mask but fail
    // the last test, as clearing the lowest bit leaves the other one. Zero is ruled out first
    // because it would pass both later tests.
    return identifier != 0 && (identifier & ~std::uint32_t{HotQuoteColumn::BidAsk}) == 0 &&
           (identifier & (identifier - 1)) == 0;
}

QStringList allHotQuoteColumns() {
    // Display order, not the order of the table: the two price columns meet in the middle, with
    // volumes and totals outwards.
    return {QStringLiteral("Exchange"), QStringLiteral("Contract"),  QStringLiteral("Bid Total"),
            QStringLiteral("Bid Vol"),  QStringLiteral("Bid Px"),    QStringLiteral("Ask Px"),
            QStringLiteral("Ask Vol"),  QStringLiteral("Ask Total"), QStringLiteral("Last Px"),
            QStringLiteral("Last Vol"), QStringLiteral("Total Vol"), QStringLiteral("Opening"),
            QStringLiteral("High"),     QStringLiteral("Low"),       QStringLiteral("Closing"),
            QStringLiteral("Change"),   QStringLiteral("YDSP"),      QStringLiteral("Ref Px"),
            QStringLiteral("Status")};
}

QStringList defaultHotQuoteColumns() {
    // Keeps the relative order of allHotQuoteColumns and leaves out the totals per side, the day's
    // four prices and "Ref Px".
    return {QStringLiteral("Exchange"), QStringLiteral("Contract"), QStringLiteral("Bid Vol"),
            QStringLiteral("Bid Px"),   QStringLiteral("Ask Px"),   QStringLiteral("Ask Vol"),
            QStringLiteral("Last Px"),  QStringLiteral("Last Vol"), QStringLiteral("Total Vol"),
            QStringLiteral("Change"),   QStringLiteral("YDSP"),     QStringLiteral("Status")};
}

QStringList columnsNotIn(const QStringList& list, const QStringList& excluded) {
    // The order of the list and any duplicates in it are kept.
    QStringList result;
    for (const QString& name : list) {
        if (!excluded.contains(name, Qt::CaseSensitive)) {
            result.append(name);
        }
    }
    return result;
}

QString trString(const QString& text) {
    // The bytes are held in a local so that the pointer stays valid during the call. The text is
    // looked up at run time, and without a translation tr returns it as it is.
    const QByteArray source = text.toUtf8();
    return QObject::tr(source.constData());
}
