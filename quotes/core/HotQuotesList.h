#pragma once
// What the quote board keeps in the group [HotQuotesList] of the user's settings file, and the contract
// list text that the contract selector hands to the board (double click, drag and drop).
//
//   InstrumentCount  the most instruments the board takes from the selector or a drop, and the most saved
//                    entries read back; 30 when absent. Never written by the program.
//   InstrumentList   "<id>(<expanded 0|1>,<separators 0|1>) " per instrument in row order; every entry,
//                    the last included, ends with one blank; empty for an empty board.
//   ColumnList       the shown columns' stored names in display order, joined by "," (empty: defaults).
//
// Contract list text: "CONTRACTS\n", then "<SecurityID>\n" per contract.
//
// GUI-free; main thread (the settings file is not locked).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class IniSetting;

// One instrument of the saved list.
struct HotQuoteListEntry {
    std::uint32_t InstrumentID = 0;
    bool expanded = false;
    int separatorCount = 0;

    bool operator==(const HotQuoteListEntry&) const = default;
};

inline constexpr int kDefaultInstrumentCount = 30;
// The group and its keys.
QString hotQuotesGroup();
QString instrumentCountKey();
QString instrumentListKey();
QString columnListKey();

// The instrument limit from the stored text: a positive decimal number; the default for an absent, empty,
// zero, negative or non-numeric value (a zero limit would make the board refuse every instrument).
int instrumentCountFromText(const std::optional<QString>& text);

// Reads at most limit entries. The text is split at blanks; an empty part (the one after the final blank,
// or a doubled blank) is not an entry. A part counts against the limit whether or not it is sound; a part
// without "(" after at least one character, without ")" or without exactly two numbers between them is
// skipped. A text whose final blank went missing (hand-edited files) keeps its last entry.
std::vector<HotQuoteListEntry> parseInstrumentList(const QString& text, int limit);
// The stored text of the entries.
QString formatInstrumentList(const std::vector<HotQuoteListEntry>& entries);
// The index of the instrument among the entries, -1 when absent.
int indexOfEntry(const std::vector<HotQuoteListEntry>& entries, std::uint32_t instrumentId);

// The shown columns of a stored ColumnList: the default list when the text is empty or names anything that
// is not one of the nineteen stored names (no partial use).
QStringList parseColumnList(const QString& text);
QString formatColumnList(const QStringList& columns);

// Reading and writing the group. Writers sync the file.
int readInstrumentCount(const IniSetting& settings);
std::vector<HotQuoteListEntry> readInstrumentList(const IniSetting& settings, int limit);
void writeInstrumentList(IniSetting& settings, const std::vector<HotQuoteListEntry>& entries);
QStringList readColumnList(const IniSetting& settings);
// Nothing for an empty list (the stored list stays).
void writeColumnList(IniSetting& settings, const QStringList& columns);

// The contract list text of the ids.
QString contractListText(const std::vector<std::uint32_t>& ids);
// The ids of a contract list text, in order; nothing when its first line is not exactly "CONTRACTS". The
// lines between the first and the last (the empty text after the final line feed) are ids; a line that is
// not an unsigned decimal number reads 0, which names no instrument. A last line without its line feed is
// read too.
std::optional<std::vector<std::uint32_t>> parseContractListText(const QString& text);
