/*
 * Holds the bars or ticks of one instrument in time order and merges newly received data into
 * them. A series first fills itself from the local history cache; further data is requested
 * through the registered chart data source and handed back in by the caller, who adds it at the
 * front or the end. Bar times rise strictly, while ticks may share a second, and data that would
 * break this order is refused or left out. Records are written to their slots before the size is
 * raised over them. The methods call one another while holding the series' mutex, which therefore
 * has to be recursive.
 */
#include "chart/model/ChartSeries.h"

#include "app/core/HistoryCache.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "chart/model/ChartDataSource.h"
#include "client/core/CachedBlob.h"

#include <algorithm>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

// Returned by value: the constData() pointers taken from it in the log calls last only until the
// end of the full expression, so such a pointer must not be kept in a variable.
QByteArray dateTimeText(unsigned t) {
    return dateTimeIsoText(t).toUtf8();
}

// The order of a received part: +1 oldest first, -1 newest first, 0 when its times are not strictly
// ordered. A single bar counts as oldest first.
int partOrder(const BarRecord* bars, int count) {
    if (count < 2) {
        return 1;
    }
    // The first pair sets the direction and every later pair must follow it strictly: 30, 20, 10
    // gives -1, while 10, 20, 20 gives 0. Two equal times at the start count as descending here
    // and then fail the first test of the loop.
    const bool ascending = bars[0].Time < bars[1].Time;
    for (int i = 1; i < count; ++i) {
        if (ascending ? !(bars[i - 1].Time < bars[i].Time) : !(bars[i - 1].Time > bars[i].Time)) {
            return 0;
        }
    }
    return ascending ? 1 : -1;
}

struct DemoBar {
    double open, high, low, close, volume;
};

constexpr DemoBar kDemoBars[30] = {
    {119.53, 119.61, 119.5, 119.58, 123},  {119.56, 119.67, 119.48, 119.56, 138},
    {119.58, 119.68, 119.42, 119.47, 264}, {119.49, 119.68, 119.4, 119.44, 207},
    {119.41, 119.54, 119.35, 119.47, 216}, {119.46, 119.5, 119, 119.06, 345},
    {119.09, 119.14, 118.91, 118.97, 308}, {118.99, 119.16, 118.95, 119.11, 192},
    {119.09, 119.17, 118.98, 119.12, 263}, {119.1, 119.28, 119.07, 119.14, 286},
    {119.12, 119.41, 119.1, 119.31, 238},  {119.33, 119.4, 119.14, 119.24, 141},
    {119.25, 119.38, 119.14, 119.23, 209}, {119.22, 119.47, 119.17, 119.37, 183},
    {119.36, 119.4, 119.05, 119.21, 390},  {119.22, 119.3, 119.1, 119.19, 328},
    {119.19, 119.45, 119.16, 119.41, 336}, {119.4, 119.5, 119.23, 119.33, 291},
    {119.34, 119.81, 119.29, 119.69, 556}, {119.68, 119.77, 119.62, 119.65, 161},
    {119.65, 119.7, 119.54, 119.56, 133},  {119.59, 119.73, 119.57, 119.68, 64},
    {119.68, 119.74, 119.59, 119.62, 75},  {119.63, 119.7, 119.51, 119.6, 40},
    {119.62, 119.7, 119.54, 119.67, 71},   {119.68, 119.76, 119.6, 119.72, 106},
    {119.71, 119.83, 119.66, 119.75, 200}, {119.72, 119.81, 119.6, 119.77, 235},
    {119.81, 119.84, 119.67, 119.69, 62},  {119.68, 119.78, 119.6, 119.75, 107},
};
constexpr std::uint32_t kDemoFirstTime = 1303056000u;

} // namespace

// ---- bar series ------------------------------------------------------------------------------------

BarDataAdaptor::BarDataAdaptor(char barDataType, int instrumentID)
    : DataAdaptor(false), m_barDataType(barDataType), m_instrumentID(instrumentID) {
    loadBarData();
}

void BarDataAdaptor::setMoreHistory(bool more) {
    Lock lock(mutex());
    m_moreHistory = more;
}

// Expects the rows oldest first, since appendBar refuses a bar that is not newer than the last
// one. If the cache cannot be read, the series stays as it is; the failure is logged only when
// there is an error text.
void BarDataAdaptor::loadBarData() {
    Lock lock(mutex());
    const auto id = static_cast<std::uint32_t>(m_instrumentID);
    std::vector<HistoryCacheRow> rows;
    QString error;
    if (!readHistoryCache(barDataFilePath(id, m_barDataType),
                          barDataConnectionName(id, m_barDataType, "LoadBarData"),
                          selectBarDataSql(m_barDataType), &rows, &error)) {
        if (!error.isEmpty()) {
            writeLog(LM_ERROR, "Bar Data Provider (%d, %c) - the bar cache cannot be read: %s",
                     m_instrumentID, m_barDataType, error.toUtf8().constData());
        }
        return;
    }
    int skipped = 0;
    for (HistoryCacheRow& row : rows) {
        BarRecord bar{};
        bar.Time = row.time;
        // Unscrambles in the row's own buffer, which is why the loop takes the rows by non-const
        // reference, and must come before the unpacking.
        unscrambleBlob(row.binaryData.data(), static_cast<int>(row.binaryData.size()));
        // The short circuit keeps a blob that does not unpack from being appended; both kinds of
        // failure go into the one count that is logged after the loop.
        if (!unpackBarBlob(row.binaryData.constData(), static_cast<int>(row.binaryData.size()), &bar) ||
            !appendBar(bar)) {
            ++skipped;
        }
    }
    if (skipped > 0) {
        writeLog(LM_ERROR, "Bar Data Provider (%d, %c) - skipped %d cached bars (short or out of order)",
                 m_instrumentID, m_barDataType, skipped);
    }
}

bool BarDataAdaptor::requestBarData(bool update, int reqType, unsigned reqID, unsigned start, unsigned end,
                                    unsigned short count, bool ascending, bool subscribe) {
    Lock lock(mutex());
    writeLog(
        LM_INFO,
        "Bar Data Provider (%d, %c) - request bar data from server - update: %s, req type: %c, req id: %u, "
        "start: %s, end: %s, count: %d, sort: %s, subscribe: %s",
        m_instrumentID, m_barDataType, update ? "true" : "false", static_cast<char>('0' + reqType), reqID,
        dateTimeText(start).constData(), dateTimeText(end).constData(), count, ascending ? "asc" : "desc",
        yesNo(subscribe));
    ChartDataSource* source = chartDataSource();
    // False when no source is registered or when the source did not send the request. The bars are
    // not part of the result; they reach the series later through calls such as addBars.
    return source && source->requestBarData(m_barDataType, m_instrumentID, update, static_cast<char>(reqType),
                                            reqID, start, end, count, ascending, subscribe);
}

bool BarDataAdaptor::appendBar(const BarRecord& bar) {
    Lock lock(mutex());
    const int n = sizeUnlocked();
    // A bar with the time of the last one is refused too, so each time occurs once; changing an
    // existing bar is the task of updateBar.
    if (n > 0 && !(bar.Time > timeAt(n - 1))) {
        return false;
    }
    writeBar(n, bar);
    setSizeUnlocked(n + 1);
    return true;
}

// Replaces the values of the bar at the index but keeps its stored time, so an update cannot
// disturb the order, whatever time the given bar carries.
bool BarDataAdaptor::updateBar(const BarRecord& bar, int index) {
    Lock lock(mutex());
    if (index < 0 || index >= sizeUnlocked()) {
        return false;
    }
    BarRecord updated = bar;
    updated.Time = timeAt(index);
    writeBar(index, updated);
    return true;
}

// Puts one bar at its place by time and refuses a time already present. With 10, 20, 40 in the
// series, 30 finds place 2, the 40 is set aside, 30 is written to slot 2 and 40 to slot 3, and the
// size becomes 4.
bool BarDataAdaptor::insertBar(const BarRecord& bar) {
    Lock lock(mutex());
    const int n = sizeUnlocked();
    if (n == 0 || bar.Time > timeAt(n - 1)) {
        return appendBar(bar);
    }
    if (indexOfTime(bar.Time) >= 0) {
        return false;
    }
    // The first point newer than the bar; everything from there moves up by one.
    int at = 0;
    while (at < n && timeAt(at) < bar.Time) {
        ++at;
    }
    // The newer bars are copied out first because writing the new bar overwrites the first of
    // them. There is at least one, since a bar newer than the whole series has already gone to
    // appendBar.
    std::vector<BarRecord> tail;
    tail.reserve(static_cast<std::size_t>(n - at));
    for (int i = at; i < n; ++i) {
        BarRecord moved{};
        barAt(i, &moved);
        tail.push_back(moved);
    }
    writeBar(at, bar);
    for (std::size_t k = 0; k < tail.size(); ++k) {
        writeBar(at + 1 + static_cast<int>(k), tail[k]);
    }
    setSizeUnlocked(n + 1);
    return true;
}

// Takes no lock and checks nothing: the caller must hold the mutex and pass bars oldest first that
// all end before the series begins.
void BarDataAdaptor::putInFront(const std::vector<BarRecord>& ascending) {
    const int n = sizeUnlocked();
    const int added = static_cast<int>(ascending.size());
    // The old bars have to move before the new ones are written into slots 0 to added - 1. With
    // 100 bars and 3 added, the former first bar ends up at index 3.
    shiftUp(n, added);
    for (int i = 0; i < added; ++i) {
        writeBar(i, ascending[static_cast<std::size_t>(i)]);
    }
    setSizeUnlocked(n + added);
}

// Like putInFront it relies on the caller for the lock and the order; here all bars must be newer
// than the last one. The size is raised once, after the last write.
void BarDataAdaptor::putAtEnd(const std::vector<BarRecord>& ascending) {
    const int n = sizeUnlocked();
    reserve(n + static_cast<int>(ascending.size()));
    int i = n;
    for (const BarRecord& bar : ascending) {
        writeBar(i++, bar);
    }
    setSizeUnlocked(i);
}

// Takes a received part as a whole or not at all. For a series running from 100 to 200, a part 50
// to 90 goes in front and 210 to 230 at the end, while 90 to 100 is refused because it shares a
// time with the series.
bool BarDataAdaptor::addBars(unsigned short count, const BarRecord* bars) {
    Lock lock(mutex());
    if (count == 0 || !bars) {
        return false;
    }
    const int order = partOrder(bars, count);
    if (order == 0) {
        writeLog(LM_ERROR, "Bar Data Provider (%d, %c) - error on the timestamps", m_instrumentID,
                 m_barDataType);
        return false;
    }
    std::vector<BarRecord> ascending(bars, bars + count);
    // From here on the part is oldest first, so front() is its oldest bar and back() its newest,
    // which the comparisons below depend on.
    if (order < 0) {
        std::reverse(ascending.begin(), ascending.end());
    }
    const int n = sizeUnlocked();
    // An empty series is tested first because it has no first time to compare with; any ordered
    // part then starts it.
    if (n == 0 || ascending.back().Time < timeAt(0)) {
        putInFront(ascending);
        return true;
    }
    if (ascending.front().Time > timeAt(n - 1)) {
        putAtEnd(ascending);
        return true;
    }
    writeLog(LM_ERROR, "Bar Data Provider (%d, %c) - error on the timestamps", m_instrumentID, m_barDataType);
    return false;
}

void BarDataAdaptor::removeLastBar() {
    Lock lock(mutex());
    const int n = sizeUnlocked();
    if (n <= 0) {
        return;
    }
    writeLog(LM_INFO, "Bar Data Provider (%d, %c) - remove the last bar - data size: %d, last bar: %s",
             m_instrumentID, m_barDataType, n, dateTimeText(timeAt(n - 1)).constData());
    // Only the size shrinks. The active-bar flag is left alone; removeActiveBar is the method that
    // drops a live bar together with its flag.
    setSizeUnlocked(n - 1);
    // The new last bar is at n - 2, an index that exists only when at least one bar is left.
    if (n - 1 == 0) {
        writeLog(LM_INFO, "Bar Data Provider (%d, %c) - the bar data adapter is empty", m_instrumentID,
                 m_barDataType);
    } else {
        writeLog(LM_INFO, "Bar Data Provider (%d, %c) - show the last bar - data size: %d, last bar: %s",
                 m_instrumentID, m_barDataType, n - 1, dateTimeText(timeAt(n - 2)).constData());
    }
}

// The first call appends the live bar and later calls rewrite it in place. After 60 was appended,
// another 60 updates it, but 120 is ignored until clearActiveBar has ended the old one; the next
// call then appends 120.
void BarDataAdaptor::updateActiveBar(const BarRecord& bar) {
    Lock lock(mutex());
    if (!hasActiveBar()) {
        // The flag is set only if the bar went in. A bar not newer than the last one leaves it
        // off, so the next call tries to append again and does not overwrite a finished bar.
        if (appendBar(bar)) {
            setActiveBar(true);
        }
        return;
    }
    const int n = sizeUnlocked();
    if (n > 0 && timeAt(n - 1) == bar.Time) {
        updateBar(bar, n - 1);
    }
}

// Ends the live phase but keeps the bar in the series as an ordinary one, whereas removeActiveBar
// takes it out.
void BarDataAdaptor::clearActiveBar() {
    setActiveBar(false);
}

void BarDataAdaptor::removeActiveBar() {
    Lock lock(mutex());
    if (!hasActiveBar()) {
        writeLog(LM_INFO, "Bar Data Provider (%d, %c) - no need to remove the active bar", m_instrumentID,
                 m_barDataType);
        return;
    }
    const int n = sizeUnlocked();
    writeLog(LM_INFO,
             "Bar Data Provider (%d, %c) - remove the last active bar - data size: %d, last active bar: %s",
             m_instrumentID, m_barDataType, n, n > 0 ? dateTimeText(timeAt(n - 1)).constData() : "");
    // Only the last bar is taken out, as the active bar is the one at the end. The flag is cleared
    // below even when the series is already empty.
    if (n > 0) {
        setSizeUnlocked(n - 1);
        if (n - 1 > 0) {
            writeLog(LM_INFO,
                     "Bar Data Provider (%d, %c) - show the latest bar - data size: %d, last bar: %s",
                     m_instrumentID, m_barDataType, n - 1, dateTimeText(timeAt(n - 2)).constData());
        }
    }
    setActiveBar(false);
}

// ---- tick series -----------------------------------------------------------------------------------

TickDataAdaptor::TickDataAdaptor(int instrumentID) : DataAdaptor(true), m_instrumentID(instrumentID) {
    loadTickData();
}

void TickDataAdaptor::loadTickData() {
    Lock lock(mutex());
    const auto id = static_cast<std::uint32_t>(m_instrumentID);
    std::vector<HistoryCacheRow> rows;
    QString error;
    if (!readHistoryCache(tickDataFilePath(id), tickDataConnectionName(id, "LoadTickData"),
                          selectTickDataSql(), &rows, &error)) {
        if (!error.isEmpty()) {
            writeLog(LM_ERROR, "Tick Data Provider (%d) - the tick cache cannot be read: %s", m_instrumentID,
                     error.toUtf8().constData());
        }
        return;
    }
    int n = sizeUnlocked();
    // A row that does not unpack, or whose time is before the last tick kept, is left out without
    // a log entry; the rows after it are still tried.
    for (HistoryCacheRow& row : rows) {
        TickRecord tick{};
        tick.Time = row.time;
        unscrambleBlob(row.binaryData.data(), static_cast<int>(row.binaryData.size()));
        // Ticks may share a second, but never go back in time.
        if (unpackTickBlob(row.binaryData.constData(), static_cast<int>(row.binaryData.size()), &tick) &&
            (n == 0 || tick.Time >= timeAt(n - 1))) {
            writeTick(n++, tick);
            // Raised after every tick, so that the next comparison with timeAt(n - 1) looks at a
            // tick already inside the series.
            setSizeUnlocked(n);
        }
    }
}

bool TickDataAdaptor::requestTickData(bool sort, unsigned short count, char reqType, unsigned reqID,
                                      unsigned start, unsigned end) {
    Lock lock(mutex());
    writeLog(LM_INFO,
             "Tick Data Provider (%d) - request tick data from server - req type: %c, req id: %u, start: %s, "
             "end: %s",
             m_instrumentID, static_cast<char>('0' + reqType), reqID, dateTimeText(start).constData(),
             dateTimeText(end).constData());
    ChartDataSource* source = chartDataSource();
    // As for bars, false means that no source is registered or that the request was not sent.
    return source && source->requestTickData(m_instrumentID, sort, count, reqType, reqID, start, end);
}

// Adds the ticks of a message that runs oldest first and returns true if at least one was kept.
// With a series ending at 50, the message 49, 50, 51 adds 50 and 51.
bool TickDataAdaptor::appendTicks(const TickData& message) {
    Lock lock(mutex());
    // Capped so that an ItemNumber above kMaxTicks does not lead the loop past that many entries.
    const int count = std::min<int>(message.ItemNumber, kMaxTicks);
    int n = sizeUnlocked();
    const int before = n;
    for (int i = 0; i < count; ++i) {
        const TickRecord& tick = message.Ticks[i];
        if (n == 0 || tick.Time >= timeAt(n - 1)) {
            writeTick(n++, tick);
            setSizeUnlocked(n);
        }
    }
    return n > before;
}

bool TickDataAdaptor::prependTicks(const TickData& message) {
    Lock lock(mutex());
    const int count = std::min<int>(message.ItemNumber, kMaxTicks);
    const int n = sizeUnlocked();
    // With an empty series the largest possible time stands in as the limit, so no tick is turned
    // away as too new.
    const std::uint32_t first = n > 0 ? timeAt(0) : UINT32_MAX;
    // The message is newest first: keep those not newer than the series' first tick, oldest first.
    std::vector<TickRecord> ascending;
    // Walks backwards to get the oldest tick first. With a series starting at 100, the message
    // 101, 100, 98, 99, 97 keeps 97 and 99, drops 98 as older than 99, keeps 100, and drops 101 as
    // newer than the series' start.
    for (int i = count - 1; i >= 0; --i) {
        const TickRecord& tick = message.Ticks[i];
        if (tick.Time <= first && (ascending.empty() || tick.Time >= ascending.back().Time)) {
            ascending.push_back(tick);
        }
    }
    if (ascending.empty()) {
        return false;
    }
    const int added = static_cast<int>(ascending.size());
    // Makes room in slots 0 to added - 1 before they are written; the old first tick moves to
    // index added.
    shiftUp(n, added);
    for (int i = 0; i < added; ++i) {
        writeTick(i, ascending[static_cast<std::size_t>(i)]);
    }
    setSizeUnlocked(n + added);
    return true;
}

// ---- demo series -----------------------------------------------------------------------------------

DemoDataAdaptor::DemoDataAdaptor() : DataAdaptor(false) {
    int i = 0;
    for (const DemoBar& bar : kDemoBars) {
        // The bars are one day (86400 seconds) apart, so their times rise strictly as in a real
        // series: bar 0 has the first time and bar 29 a time 2505600 seconds later.
        writeBarValues(i, kDemoFirstTime + 86400u * static_cast<unsigned>(i), bar.open, bar.high, bar.low,
                       bar.close, bar.volume);
        ++i;
    }
    setSizeUnlocked(i);
}
