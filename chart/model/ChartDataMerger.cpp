/*
 * Keeps one installed bar or tick series current from two inputs: answers to requests and the live
 * bar. A request method takes an id from the source and stores it; the message handlers accept
 * only answers carrying a stored id, and the last part sets it back to 0, which means none
 * outstanding. Live bars stay out of the series while the update id is set, then go in through
 * foldLiveBar, both at completion and on later quote events. m_lastFolded links those folds by
 * recording how much live volume has been accounted for.
 */
#include "chart/model/ChartDataMerger.h"

#include "chart/model/ChartDataSource.h"
#include "chart/model/ChartSeries.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t kNoEnd = std::numeric_limits<std::uint32_t>::max();
constexpr int kMaxCount = std::numeric_limits<std::uint16_t>::max();

constexpr int kFirstPage = 0;
constexpr int kNewerBars = 1;
constexpr int kOlderBars = 2;

// Exact comparison is intended: it only has to tell an untouched copy of a bar from a changed one.
bool sameBar(const BarRecord& a, const BarRecord& b) {
    return a.Time == b.Time && a.Open == b.Open && a.Close == b.Close && a.High == b.High && a.Low == b.Low &&
           a.Volume == b.Volume;
}

std::uint16_t pageCount(int pageSize) {
    // Widened to 64 bits before multiplying, so a huge page size cannot overflow. A page of 200
    // gives 600, 30000 gives 90000 and is cut to 65535, and zero or less gives 1.
    const long long count = 3LL * std::max(pageSize, 0);
    return static_cast<std::uint16_t>(std::clamp<long long>(count, 1, kMaxCount));
}

} // namespace

std::uint32_t nextBarStart(char barType, std::uint32_t barStart) {
    const std::uint32_t length = barPeriodSeconds(barType);
    if (length != 0) {
        // Compares before adding, because the 32-bit sum could wrap to an early time. With a
        // length of 60, a start 30 seconds below kNoEnd yields kNoEnd.
        return barStart > kNoEnd - length ? kNoEnd : barStart + length;
    }
    if (barType == static_cast<char>(BarType::Month) || barType == static_cast<char>(BarType::Year)) {
        const QDate day = QDateTime::fromSecsSinceEpoch(barStart).date();
        // Goes to day 1 before adding the month, and addMonths carries the year: a bar starting on
        // 15 December 2024 leads to 1 January 2025.
        const QDate next = barType == static_cast<char>(BarType::Month)
                               ? QDate(day.year(), day.month(), 1).addMonths(1)
                               : QDate(day.year() + 1, 1, 1);
        const qint64 start = QDateTime(next, QTime(0, 0)).toSecsSinceEpoch();
        // Only a later start is accepted; otherwise the plus-one below applies. The result is thus
        // past barStart unless it has saturated at kNoEnd.
        if (start > static_cast<qint64>(barStart)) {
            return start >= static_cast<qint64>(kNoEnd) ? kNoEnd : static_cast<std::uint32_t>(start);
        }
    }
    return barStart == kNoEnd ? kNoEnd : barStart + 1;
}

ChartDataMerger::ChartDataMerger(ChartDataSource& source) : m_source(source) {}

// Calls into m_source, so the source must outlive the merger.
ChartDataMerger::~ChartDataMerger() {
    stopLiveBar();
}

BarDataAdaptor* ChartDataMerger::barSeries() const {
    // The type tag is what makes the cast valid. No series and a tick series both give null, so
    // callers need a single test.
    return m_series && m_series->adaptorType() == DataAdaptor::kBarSeries
               ? static_cast<BarDataAdaptor*>(m_series)
               : nullptr;
}

TickDataAdaptor* ChartDataMerger::tickSeries() const {
    return m_series && m_series->adaptorType() == DataAdaptor::kTickSeries
               ? static_cast<TickDataAdaptor*>(m_series)
               : nullptr;
}

void ChartDataMerger::stopLiveBar() {
    if (m_liveStarted) {
        // Uses the pair saved at the start rather than asking the series, so the stop names
        // exactly what was started.
        m_source.stopLiveBar(m_liveInstrument, m_liveBarType);
        m_liveStarted = false;
    }
}

void ChartDataMerger::abandonRequests() {
    if (m_updateRequestID != 0) {
        m_source.endBarDataRequest(m_updateRequestID);
        m_updateRequestID = 0;
    }
    if (m_historyRequestID != 0) {
        m_source.endBarDataRequest(m_historyRequestID);
        m_historyRequestID = 0;
        // The series stays in the trade client's cache: busy for good, it would never ask for older bars
        // again when it is shown next.
        if (BarDataAdaptor* bars = barSeries()) {
            bars->setRequestIdle(true);
        }
    }
    if (m_tickDataRequestID != 0) {
        m_source.endTickDataRequest(m_tickDataRequestID);
        m_tickDataRequestID = 0;
        if (TickDataAdaptor* ticks = tickSeries()) {
            ticks->setRequestIdle(true);
        }
    }
}

void ChartDataMerger::setSeries(DataAdaptor* series) {
    // Both calls must come before m_series changes: abandonRequests marks the outgoing series idle
    // through it.
    stopLiveBar();
    abandonRequests();
    m_series = series;
    // Volume already folded into the old series must not count as seen for a bar of the same start
    // in the new one.
    m_lastFolded = BarRecord{};
    if (BarDataAdaptor* bars = barSeries()) {
        m_liveInstrument = static_cast<std::uint32_t>(bars->instrumentID());
        m_liveBarType = bars->barDataType();
        m_liveStarted = m_source.startLiveBar(m_liveInstrument, m_liveBarType);
    }
}

bool ChartDataMerger::requestInitialBars(int pageSize) {
    BarDataAdaptor* bars = barSeries();
    if (!bars) {
        return false;
    }
    const std::uint32_t id = m_source.nextRequestID();
    m_updateRequestID = id;
    // A last time of 0 is taken to mean that no bars are cached.
    const std::uint32_t last = bars->lastTime();
    bool sent = false;
    if (last != 0) {
        const std::uint32_t start = nextBarStart(bars->barDataType(), last);
        sent = bars->requestBarData(true, kNewerBars, id, start, kNoEnd, kMaxCount, true, false);
    } else {
        sent = bars->requestBarData(true, kFirstPage, id, 0, kNoEnd, pageCount(pageSize), false, false);
    }
    if (!sent) {
        // An id left here would make onMarketDataUpdate return early on each quote event, and the
        // live bar would stand still.
        m_updateRequestID = 0;
    }
    return sent;
}

bool ChartDataMerger::requestOlderBars(int pageWidth) {
    BarDataAdaptor* bars = barSeries();
    if (!bars || bars->size() == 0 || !bars->hasMoreHistory() || !bars->isRequestIdle() ||
        m_historyRequestID != 0) {
        return false;
    }
    bars->setRequestIdle(false);
    // With a period of 60, a page of 100 and a first bar at 1700000000, span is 96, count 200 and
    // back 19260, so start is 1699980740 and end 1699999940.
    const std::uint64_t period = barPeriodSeconds(bars->barDataType());
    const std::uint64_t span = static_cast<std::uint64_t>(1.6 * static_cast<double>(period));
    const std::uint64_t count = static_cast<std::uint64_t>(2.0 * std::max(pageWidth, 0));
    const std::uint64_t first = bars->firstTime();
    const std::uint64_t back = period + count * span;
    // The values are unsigned, so each subtraction is guarded. With the same period and page, a
    // first bar at 5000 gives start 0 and end 4940.
    const auto start = static_cast<std::uint32_t>(first > back ? first - back : 0);
    const auto end = static_cast<std::uint32_t>(first > period ? first - period : 0);
    const std::uint32_t id = m_source.nextRequestID();
    m_historyRequestID = id;
    if (!bars->requestBarData(false, kOlderBars, id, start, end, kMaxCount, false, false)) {
        m_historyRequestID = 0;
        bars->setRequestIdle(true);
        return false;
    }
    return true;
}

bool ChartDataMerger::requestInitialTicks(int pageSize) {
    TickDataAdaptor* ticks = tickSeries();
    if (!ticks) {
        return false;
    }
    const std::uint32_t id = m_source.nextRequestID();
    m_tickDataRequestID = id;
    if (!ticks->requestTickData(true, pageCount(pageSize), 0, id, ticks->lastTime(), kNoEnd)) {
        // Live ticks are let in only while this id is 0.
        m_tickDataRequestID = 0;
        return false;
    }
    return true;
}

BarDataResult ChartDataMerger::onBarData(const BarData& message) {
    BarDataResult result;
    BarDataAdaptor* bars = barSeries();
    // Id 0 has to be refused here, since it would equal m_updateRequestID whenever no update
    // request is outstanding.
    if (!bars || message.Instrument != static_cast<std::uint32_t>(bars->instrumentID()) ||
        message.BarDataType != bars->barDataType() || message.RequestID == 0) {
        return result;
    }
    const bool forUpdate = message.RequestID == m_updateRequestID;
    if (!forUpdate && message.RequestID != m_historyRequestID) {
        return result;
    }
    const std::optional<BarRequestEntry> entry = m_source.barDataRequest(message.RequestID);
    if (!entry) {
        return result;
    }
    result.accepted = true;
    result.updateRequest = forUpdate;
    const int count = std::min<int>(message.ItemNumber, kMaxBars);
    // The received count saturates: wrapping to 0 after 65536 bars would read as "no more history".
    const auto received = static_cast<std::uint16_t>(std::min<int>(entry->Received + count, kMaxCount));
    // Stored for each part, so the count runs over the whole request: parts of 100 and 50 bars
    // leave 150.
    m_source.setBarDataReceived(message.RequestID, received);
    const bool last = message.Completed == 1;

    if (count > 0) {
        result.barsAdded = bars->addBars(static_cast<unsigned short>(count), message.Bars);
        if (result.barsAdded && !forUpdate) {
            result.prepended = count;
        }
    }
    if (!last) {
        return result;
    }
    result.completed = true;
    if (forUpdate) {
        // Runs once the server's last bars are in, because foldLiveBar chooses between append,
        // insert and update by what the series already holds.
        result.appended = mergeLiveBarsAtCompletion(&result.inserted);
        m_updateRequestID = 0;
        // A history request still outstanding keeps the series busy until its own last part.
        if (m_historyRequestID == 0) {
            bars->setRequestIdle(true);
        }
    } else {
        // Tests the total, not this part: 500 bars followed by an empty last part still leave
        // history open.
        if (received == 0) {
            bars->setMoreHistory(false);
            result.noMoreHistory = true;
        }
        m_historyRequestID = 0;
        bars->setRequestIdle(true);
    }
    m_source.endBarDataRequest(message.RequestID);
    return result;
}

int ChartDataMerger::mergeLiveBarsAtCompletion(std::vector<int>* inserted) {
    if (!m_liveStarted) {
        return 0;
    }
    int appended = 0;
    bool changed = false;
    for (const BarRecord& live : m_source.liveBars(m_liveInstrument, m_liveBarType)) {
        appended += foldLiveBar(live, true, &changed, inserted);
    }
    return appended;
}

int ChartDataMerger::foldLiveBar(const BarRecord& live, bool atCompletion, bool* changed,
                                 std::vector<int>* inserted) {
    BarDataAdaptor* bars = barSeries();
    if (!bars || live.Time == 0) {
        return 0;
    }
    const int n = bars->size();
    if (n == 0 || live.Time > bars->lastTime()) {
        if (bars->appendBar(live)) {
            // The appended bar already contains this volume, so later folds add only what exceeds
            // it.
            m_lastFolded = live;
            *changed = true;
            return 1;
        }
        return 0;
    }
    const int index = bars->indexOfTime(live.Time);
    if (index < 0) {
        // A live bar inside a gap of the server's bars: put in its place, never dropped.
        if (atCompletion && bars->insertBar(live)) {
            *changed = true;
            if (inserted) {
                inserted->push_back(bars->indexOfTime(live.Time));
            }
        }
        // Not counted as appended: an inserted bar is reported through its index instead.
        return 0;
    }
    if (!atCompletion && index != n - 1) {
        return 0; // the series holds newer bars: the live bar is history already
    }
    BarRecord bar{};
    bars->barAt(index, &bar);
    BarRecord merged = bar;
    merged.High = std::max(bar.High, live.High);
    merged.Low = std::min(bar.Low, live.Low);
    merged.Close = live.Close;
    if (!atCompletion) {
        // The volume traded since the last fold of this bar; all of it when the bar has not been folded.
        const std::int32_t seen = m_lastFolded.Time == live.Time ? m_lastFolded.Volume : 0;
        // If the server's bar had volume 100 and the live bar 40 at completion, the bar keeps 100
        // and 40 is remembered; a live volume of 55 then adds 15, giving 115. A live volume below
        // the remembered one adds nothing.
        merged.Volume = bar.Volume + std::max<std::int32_t>(live.Volume - seen, 0);
    }
    // Bars before the newest must not replace the reference, since later folds measure against the
    // newest one. It is recorded even when the merged bar comes out unchanged.
    if (index == n - 1) {
        m_lastFolded = live;
    }
    if (!sameBar(merged, bar)) {
        bars->updateBar(merged, index);
        *changed = true;
    }
    return 0;
}

LiveBarResult ChartDataMerger::onMarketDataUpdate(std::uint32_t instrumentId) {
    LiveBarResult result;
    BarDataAdaptor* bars = barSeries();
    if (!bars || !m_liveStarted || instrumentId != m_liveInstrument || m_updateRequestID != 0) {
        return result;
    }
    const std::optional<BarRecord> newest = m_source.liveBar(m_liveInstrument, m_liveBarType);
    // Many quote events bring no new trade; an unchanged copy ends here without touching the
    // series.
    if (!newest || sameBar(*newest, m_lastFolded)) {
        return result;
    }
    if (newest->Time == m_lastFolded.Time) {
        result.appended = foldLiveBar(*newest, false, &result.changed);
        return result;
    }
    // A new bar began since the last fold: fold the bars in between too, so none of their trades is lost
    // when the quote events came less often than the bars.
    const std::uint32_t from = std::max(m_lastFolded.Time, bars->lastTime());
    // Relies on ascending times. If 10:00 was folded last and 10:01 and 10:02 have begun, 10:00
    // first gets its remaining trades, then two bars are appended; once 10:01 is in, 10:00 is no
    // longer last and would be skipped.
    for (const BarRecord& live : m_source.liveBars(m_liveInstrument, m_liveBarType)) {
        if (live.Time >= from) {
            result.appended += foldLiveBar(live, false, &result.changed);
        }
    }
    return result;
}

TickDataResult ChartDataMerger::onTickData(const TickData& message) {
    TickDataResult result;
    TickDataAdaptor* ticks = tickSeries();
    // With no request outstanding the stored id is 0, so messages with id 0 pass this test and are
    // sorted out below.
    if (!ticks || message.Instrument != static_cast<std::uint32_t>(ticks->instrumentID()) ||
        message.RequestID != m_tickDataRequestID) {
        return result;
    }
    const int before = ticks->size();
    if (message.Completed == 100) {
        // A live tick built from market data: shown only while no request is outstanding.
        if (m_tickDataRequestID == 0 && ticks->appendTicks(message)) {
            result.accepted = true;
            result.appended = ticks->size() - before;
        }
        return result;
    }
    const std::optional<TickRequestEntry> entry = m_source.tickDataRequest(message.RequestID);
    if (!entry || message.RequestID == 0) {
        return result;
    }
    result.accepted = true;
    // The direction comes from the stored request, not from the message.
    if (entry->SortOrder == 1) {
        if (ticks->prependTicks(message)) {
            result.prepended = ticks->size() - before;
        }
    } else if (ticks->appendTicks(message)) {
        result.appended = ticks->size() - before;
    }
    if (message.Completed == 1) {
        result.completed = true;
        m_tickDataRequestID = 0;
        ticks->setRequestIdle(true);
        m_source.endTickDataRequest(message.RequestID);
    }
    return result;
}
