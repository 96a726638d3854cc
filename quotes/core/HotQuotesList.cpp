/*
 * Converts between the texts of one settings group and the lists the quote board works with, and
 * does the same for the text that carries contracts between widgets. The parse and format
 * functions work on plain values; the read and write functions only fetch or store a text and
 * leave its meaning to them. Damage is treated in two ways: a bad instrument entry is dropped
 * alone, while one bad column name discards the whole column list. No state is kept between calls,
 * so a caller that changes a list has to write it again.
 */
#include "quotes/core/HotQuotesList.h"

#include "app/core/IniSetting.h"
#include "quotes/core/HotQuoteColumns.h"

QString hotQuotesGroup() {
    return QStringLiteral("HotQuotesList");
}
QString instrumentCountKey() {
    return QStringLiteral("InstrumentCount");
}
QString instrumentListKey() {
    return QStringLiteral("InstrumentList");
}
QString columnListKey() {
    return QStringLiteral("ColumnList");
}

// Blanks around the number are accepted, so " 25 " gives 25. A number too large for int fails the
// conversion and ends at the default like any other unreadable text.
int instrumentCountFromText(const std::optional<QString>& text) {
    if (!text) {
        return kDefaultInstrumentCount;
    }
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok && value > 0 ? value : kDefaultInstrumentCount;
}

namespace {

std::optional<HotQuoteListEntry> parseEntry(const QString& part) {
    const qsizetype open = part.indexOf(QLatin1Char('('));
    const qsizetype close = part.indexOf(QLatin1Char(')'));
    // An open of 0 means there is no id before the bracket, and -1 means no bracket at all. For
    // "5(1,0)" open is 1 and close is 5, so the text between them is "1,0".
    if (open <= 0 || close <= 0 || close < open) {
        return std::nullopt;
    }
    const QStringList pieces = part.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    HotQuoteListEntry entry;
    // A text that does not convert reads 0 here, and only a first number of exactly 1 counts as
    // expanded.
    entry.InstrumentID = part.left(open).toUInt();
    entry.expanded = pieces[0].toInt() == 1;
    entry.separatorCount = pieces[1].toInt();
    return entry;
}

} // namespace

std::vector<HotQuoteListEntry> parseInstrumentList(const QString& text, int limit) {
    std::vector<HotQuoteListEntry> entries;
    if (text.isEmpty()) {
        return entries;
    }
    QStringList parts = text.split(QLatin1Char(' '));
    // The part after the final blank is empty and no entry; without the final blank the last part is a
    // whole entry and is read like the others.
    if (!parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
    }
    int looked = 0;
    for (const QString& part : parts) {
        if (looked >= limit) {
            break;
        }
        // Counted before parsing, so the limit also bounds the work on a damaged text. With limit
        // 2, "5(1,0)  7(0,1) " gives only instrument 5, because the doubled blank uses up the
        // second place.
        ++looked;
        if (const std::optional<HotQuoteListEntry> entry = parseEntry(part)) {
            entries.push_back(*entry);
        }
    }
    return entries;
}

QString formatInstrumentList(const std::vector<HotQuoteListEntry>& entries) {
    QString text;
    for (const HotQuoteListEntry& entry : entries) {
        // Instrument 5, expanded and without separators, becomes "5(1,0) ". The blank belongs to
        // the entry, so entries can be appended without a separate joining step.
        text += QStringLiteral("%1(%2,%3) ")
                    .arg(entry.InstrumentID)
                    .arg(entry.expanded ? 1 : 0)
                    .arg(entry.separatorCount);
    }
    return text;
}

int indexOfEntry(const std::vector<HotQuoteListEntry>& entries, std::uint32_t instrumentId) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].InstrumentID == instrumentId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QStringList parseColumnList(const QString& text) {
    if (text.isEmpty()) {
        return defaultHotQuoteColumns();
    }
    const QStringList shown = text.split(QLatin1Char(','));
    // Names are compared untrimmed, so a stray blank beside a comma brings back the defaults. A
    // name listed twice passes and stays twice.
    for (const QString& name : shown) {
        if (!isHotQuoteColumnKey(name)) {
            return defaultHotQuoteColumns();
        }
    }
    return shown;
}

QString formatColumnList(const QStringList& columns) {
    return columns.join(QLatin1Char(','));
}

int readInstrumentCount(const IniSetting& settings) {
    // A sentinel that no stored text equals tells an absent key from a stored one.
    const QString absent = QStringLiteral("\x01");
    const QString text = settings.getString(hotQuotesGroup(), instrumentCountKey(), absent);
    return instrumentCountFromText(text == absent ? std::nullopt : std::optional<QString>(text));
}

std::vector<HotQuoteListEntry> readInstrumentList(const IniSetting& settings, int limit) {
    return parseInstrumentList(settings.getString(hotQuotesGroup(), instrumentListKey(), QString()), limit);
}

void writeInstrumentList(IniSetting& settings, const std::vector<HotQuoteListEntry>& entries) {
    // An empty board is stored as an empty text and reads back as no entries, so clearing the
    // board is remembered.
    settings.setString(hotQuotesGroup(), instrumentListKey(), formatInstrumentList(entries));
    settings.sync();
}

QStringList readColumnList(const IniSetting& settings) {
    return parseColumnList(settings.getString(hotQuotesGroup(), columnListKey(), QString()));
}

void writeColumnList(IniSetting& settings, const QStringList& columns) {
    // An empty text would read back as the default columns, not as none, so it is never stored
    // from here.
    if (columns.isEmpty()) {
        return;
    }
    settings.setString(hotQuotesGroup(), columnListKey(), formatColumnList(columns));
    settings.sync();
}

QString contractListText(const std::vector<std::uint32_t>& ids) {
    QString text = QStringLiteral("CONTRACTS\n");
    for (const std::uint32_t id : ids) {
        text += QString::number(id) + QLatin1Char('\n');
    }
    return text;
}

std::optional<std::vector<std::uint32_t>> parseContractListText(const QString& text) {
    // "CONTRACTS\n5\n7\n" splits into the heading, "5", "7" and an empty tail. Just one empty tail
    // is removed; an empty line further up stays and reads 0. The heading alone gives an empty
    // list, which differs from the nullopt of a foreign text.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != QLatin1String("CONTRACTS")) {
        return std::nullopt;
    }
    lines.removeFirst();
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    std::vector<std::uint32_t> ids;
    ids.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        ids.push_back(line.toUInt());
    }
    return ids;
}
