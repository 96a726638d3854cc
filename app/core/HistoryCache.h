#pragma once
// The bar and tick cache files of the charts: one SQLite file per instrument and bar data type and one per
// instrument for its ticks, under "HistoryData" in the working folder. The program only reads them: a file
// is opened read-only and never created, so a missing file or folder simply means no cached data.
//
// Files are named after the instrument's exchange and code as the server sent them; a name that would lead
// out of "HistoryData" (holding "/", "\" or "..") is refused and the instrument then has no cache file.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The two texts of an instrument that name its cache files.
struct HistoryInstrumentNames {
    QString securityExchange;
    QString instrumentCode;
};

// How the cache finds an instrument's names by its id; the trade client registers a lookup into its
// security cache. Answers false for an instrument it does not know. Without a lookup no instrument is known.
using HistoryInstrumentLookup =
    std::function<bool(std::uint32_t instrumentId, HistoryInstrumentNames* names)>;
void setHistoryInstrumentLookup(HistoryInstrumentLookup lookup);

// Bar data types '0' to '7' ("1min" ... "year"); empty texts for any other character.
QString barPeriodFolder(char barType);
QString barTableName(char barType);

// True when the text can be part of a cache file name: no "/", "\" or "..".
bool isSafeHistoryKeyPart(const QString& text);

// The instrument key SecurityExchange + "-" + InstrumentCode + "-" + id; empty when a part is refused.
QString historyCacheKey(const HistoryInstrumentNames& names, std::uint32_t instrumentId);

// Working folder + "/HistoryData/BarData/<period>/<key>.dat" and "/HistoryData/TickData/<key>.dat";
// empty when the instrument is unknown, its key is refused or the bar type is not '0' to '7'.
QString barDataFilePath(std::uint32_t instrumentId, char barType);
QString tickDataFilePath(std::uint32_t instrumentId);
QString barDataFilePath(const HistoryInstrumentNames& names, std::uint32_t instrumentId, char barType);
QString tickDataFilePath(const HistoryInstrumentNames& names, std::uint32_t instrumentId);

// "BarData" + exchange + code + the bar type's character code in decimal + id + suffix, and "TickData" +
// exchange + code + id + suffix; "BarData" / "TickData" alone for an unknown instrument.
QString barDataConnectionName(std::uint32_t instrumentId, char barType, const char* suffix = nullptr);
QString tickDataConnectionName(std::uint32_t instrumentId, const char* suffix = nullptr);

// "select Timestamp, BinaryData from <table> order by Timestamp asc"; empty for an unknown bar type.
QString selectBarDataSql(char barType);
QString selectTickDataSql();

// One cached bar or tick: the row's Timestamp as seconds since 1970-01-01 UTC and its blob.
struct HistoryCacheRow {
    std::uint32_t time = 0;
    QByteArray binaryData;
};

// Reads every row of a cache file in ascending Timestamp order. Opens the file read-only; a missing file
// answers false with an empty `error` (no cached data, nothing created). A file that cannot be read (not a
// database, no such table) answers false with the reason in `error`. Rows whose Timestamp is no valid
// date and time are skipped.
bool readHistoryCache(const QString& filePath, const QString& connectionName, const QString& sql,
                      std::vector<HistoryCacheRow>* rows, QString* error = nullptr);
