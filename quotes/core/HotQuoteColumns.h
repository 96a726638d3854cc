#pragma once
// The nineteen columns of the quote board: a bit identifier each, an English stored name (the text kept in
// the settings file and the source text of its translation, context "QObject") and the fixed lists the
// board and the column chooser work with. No state; main thread (the translator is read).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace HotQuoteColumn {
enum : std::uint32_t {
    Exchange = 0x1,
    Contract = 0x2,
    BidPx = 0x4,
    BidVol = 0x8,
    BidTotal = 0x10,
    AskPx = 0x20,
    AskVol = 0x40,
    AskTotal = 0x80,
    LastPx = 0x100,
    LastVol = 0x200,
    Change = 0x400,
    Opening = 0x800,
    High = 0x1000,
    Low = 0x2000,
    Closing = 0x4000,
    YDSP = 0x8000,
    RefPx = 0x10000,
    Status = 0x20000,
    TotalVol = 0x40000,
    // Every column at once, the mask a full refresh passes.
    All = 0x7FFFF,
    // The six columns that are filled on depth rows and take part in click-to-trade.
    BidAsk = BidPx | BidVol | BidTotal | AskPx | AskVol | AskTotal,
};
} // namespace HotQuoteColumn

// The stored name of one identifier; empty for anything that is not exactly one of the nineteen.
QString hotQuoteColumnKey(std::uint32_t identifier);
// The identifier of a stored name (exact, case-sensitive); 0 for a text that is none of them.
std::uint32_t hotQuoteColumnId(const QString& key);
// The display text of one identifier: its stored name translated; the translated "Unknown" otherwise.
QString hotQuoteColumnName(std::uint32_t identifier);
// Whether the text is one of the nineteen stored names.
bool isHotQuoteColumnKey(const QString& key);
// Whether the identifier is one of the six bid/ask columns.
bool isBidAskColumn(std::uint32_t identifier);

// All nineteen stored names, in the order the column chooser offers them.
QStringList allHotQuoteColumns();
// The twelve stored names shown when nothing (or nothing sound) is stored.
QStringList defaultHotQuoteColumns();
// The entries of list that excluded does not contain (exact, case-sensitive), in list's order.
QStringList columnsNotIn(const QStringList& list, const QStringList& excluded);
// The translation of a stored name in the context "QObject" (the name as UTF-8 is the source text).
QString trString(const QString& text);
