// Keeping a chart's series current: the first page, the catch-up, older history, live bars and ticks,
// checked against a reference aggregation of the same trades.
#include "chart/model/ChartDataMerger.h"
#include "chart/model/ChartDataSource.h"
#include "chart/model/ChartSeries.h"
#include "tests/chart/support/FakeDataSource.h"

#include <QtTest>

#include <algorithm>
#include <map>

using charttest::FakeDataSource;

namespace {

constexpr std::uint32_t kInstrument = 42;
constexpr char kMinute = '0';
constexpr std::uint32_t kT0 = 1700000040u; // a minute's start

struct Trade {
    std::uint32_t time;
    float price;
    std::int32_t volume;
};

// Trades every 7 seconds for ten minutes from kT0, a deterministic walk around 3500.
std::vector<Trade> trades() {
    std::vector<Trade> out;
    unsigned state = 7u;
    float price = 3500.0f;
    for (std::uint32_t t = kT0; t < kT0 + 600; t += 7) {
        state = state * 1664525u + 1013904223u;
        price += static_cast<float>(static_cast<int>(state >> 29) - 3) * 0.5f;
        out.push_back({t, price, static_cast<std::int32_t>(1 + (state >> 8) % 5)});
    }
    return out;
}

// The reference aggregation: one bar per minute of the trades in [from, to).
std::vector<BarRecord> reference(const std::vector<Trade>& all, std::uint32_t from, std::uint32_t to) {
    std::map<std::uint32_t, BarRecord> bars;
    for (const Trade& t : all) {
        if (t.time < from || t.time >= to) {
            continue;
        }
        const std::uint32_t start = t.time - t.time % 60;
        auto found = bars.find(start);
        if (found == bars.end()) {
            bars[start] = BarRecord{start, t.price, t.price, t.price, t.price, t.volume};
        } else {
            BarRecord& b = found->second;
            b.Close = t.price;
            b.High = std::max(b.High, t.price);
            b.Low = std::min(b.Low, t.price);
            b.Volume += t.volume;
        }
    }
    std::vector<BarRecord> out;
    for (const auto& [start, b] : bars) {
        out.push_back(b);
    }
    return out;
}

std::vector<BarRecord> barsOf(const DataAdaptor& series) {
    std::vector<BarRecord> out;
    for (int i = 0; i < series.size(); ++i) {
        BarRecord b{};
        series.barAt(i, &b);
        out.push_back(b);
    }
    return out;
}

QString describe(const BarRecord& b) {
    return QString("%1 o%2 h%3 l%4 c%5 v%6")
        .arg(b.Time)
        .arg(b.Open)
        .arg(b.High)
        .arg(b.Low)
        .arg(b.Close)
        .arg(b.Volume);
}

void compareBars(const std::vector<BarRecord>& actual, const std::vector<BarRecord>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        QCOMPARE(describe(actual[i]), describe(expected[i]));
    }
}

// One bar-data message of the given bars in the given order.
BarData message(std::uint32_t requestId, const std::vector<BarRecord>& bars, bool last,
                std::uint32_t instrument = kInstrument, char barType = kMinute) {
    BarData m{};
    m.BarDataType = barType;
    m.Completed = last ? 1 : 0;
    m.RequestID = requestId;
    m.Instrument = instrument;
    m.ItemNumber = static_cast<std::uint16_t>(bars.size());
    for (std::size_t i = 0; i < bars.size() && i < kMaxBars; ++i) {
        m.Bars[i] = bars[i];
    }
    return m;
}

std::vector<BarRecord> reversed(std::vector<BarRecord> bars) {
    std::reverse(bars.begin(), bars.end());
    return bars;
}

std::vector<BarRecord> slice(const std::vector<BarRecord>& bars, std::size_t from, std::size_t to) {
    return std::vector<BarRecord>(bars.begin() + static_cast<long>(from),
                                  bars.begin() + static_cast<long>(to));
}

} // namespace

class TestChartMerging : public QObject {
    Q_OBJECT

private:
    FakeDataSource m_source;
    std::vector<Trade> m_trades = trades();

    // Feeds the trades in [from, to) to the live bars; every `every`-th one is followed by a quote event.
    void play(ChartDataMerger& merger, std::uint32_t from, std::uint32_t to, int every = 1) {
        int n = 0;
        for (const Trade& t : m_trades) {
            if (t.time >= from && t.time < to) {
                m_source.trade(kInstrument, t.time, t.price, t.volume);
                if (++n % every == 0) {
                    merger.onMarketDataUpdate(kInstrument);
                }
            }
        }
        merger.onMarketDataUpdate(kInstrument);
    }

private Q_SLOTS:
    void initTestCase() { setChartDataSource(&m_source); }
    void cleanupTestCase() { setChartDataSource(nullptr); }
    void init() {
        m_source.barRequests.clear();
        m_source.endedBarRequests.clear();
    }

    // No cached bars: three pages newest first, in two parts; the live bar was started before the request
    // and its trades while it was outstanding are merged in; the series then equals the reference.
    void firstPageThenLiveTrades() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(40));
        QCOMPARE(m_source.barRequests.size(), std::size_t(1));
        const FakeDataSource::BarRequest first = m_source.barRequests[0];
        QVERIFY(first.update && !first.ascending && !first.subscribe);
        QCOMPARE(first.requestType, char(0));
        QCOMPARE(first.start, 0u);
        QCOMPARE(first.end, 4294967295u);
        QCOMPARE(first.count, std::uint16_t(120));
        QCOMPARE(merger.updateRequestID(), first.requestId);

        // The live bar sees the trades from kT0 + 305 on, inside minute 5; until the answer nothing changes
        // the series.
        play(merger, kT0 + 305, kT0 + 330);
        QCOMPARE(series.size(), 0);

        // The server answers with what it had at kT0 + 330: minutes 5, 4, 3 and then 2, 1, 0.
        const std::vector<BarRecord> server = reference(m_trades, kT0, kT0 + 330);
        QCOMPARE(server.size(), std::size_t(6));
        BarDataResult part = merger.onBarData(message(first.requestId, reversed(slice(server, 3, 6)), false));
        QVERIFY(part.accepted && part.barsAdded && !part.completed);
        part = merger.onBarData(message(first.requestId, reversed(slice(server, 0, 3)), true));
        QVERIFY(part.accepted && part.completed && part.updateRequest);
        QCOMPARE(part.prepended, 0);
        QCOMPARE(merger.updateRequestID(), 0u);
        QCOMPARE(m_source.endedBarRequests, std::vector<std::uint32_t>{first.requestId});
        QCOMPARE(m_source.barDataRequest(first.requestId)->Received, std::uint16_t(6));
        compareBars(barsOf(series), server);

        // Live trades go on, with quote events coalesced to every fourth trade across bar boundaries.
        play(merger, kT0 + 330, kT0 + 600, 4);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 600));
    }

    // Cached bars of minutes 0 and 1: the catch-up asks from minute 2 on; the server's minute 5 is partial
    // and the live bar carries it on; open, high, low, close and volume all match the reference.
    void catchUpThenLiveTrades() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        for (const BarRecord& b : reference(m_trades, kT0, kT0 + 120)) {
            QVERIFY(series.appendBar(b));
        }
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(40));
        const FakeDataSource::BarRequest catchUp = m_source.barRequests.back();
        QVERIFY(catchUp.update && catchUp.ascending);
        QCOMPARE(catchUp.requestType, char(1));
        QCOMPARE(catchUp.start, kT0 + 60 + 60);
        QCOMPARE(catchUp.end, 4294967295u);
        QCOMPARE(catchUp.count, std::uint16_t(65535));

        // The live bar starts inside minute 5, so its own open and volume cover only part of that minute.
        play(merger, kT0 + 310, kT0 + 330);
        QCOMPARE(series.size(), 2);
        const BarDataResult done =
            merger.onBarData(message(catchUp.requestId, reference(m_trades, kT0 + 120, kT0 + 330), true));
        QVERIFY(done.completed && done.barsAdded);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 330));
        play(merger, kT0 + 330, kT0 + 600, 3);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 600));
    }

    // A cached series is continued from the bar after its last one: a fixed length for minutes to days,
    // the next calendar month or year for month and year bars (local midnight of its first day).
    void catchUpStartsAtTheNextBar_data() {
        QTest::addColumn<char>("barType");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("expected");
        const auto local = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
        QTest::newRow("day") << '5' << local(2024, 2, 28) << local(2024, 2, 28).addSecs(86400);
        QTest::newRow("month of 31 days") << '6' << local(2024, 1, 1) << local(2024, 2, 1);
        QTest::newRow("February of a leap year") << '6' << local(2024, 2, 1) << local(2024, 3, 1);
        QTest::newRow("December") << '6' << local(2024, 12, 1) << local(2025, 1, 1);
        QTest::newRow("month bar stamped mid-month") << '6' << local(2024, 4, 15) << local(2024, 5, 1);
        QTest::newRow("leap year") << '7' << local(2024, 1, 1) << local(2025, 1, 1);
        QTest::newRow("year") << '7' << local(2023, 1, 1) << local(2024, 1, 1);
    }
    void catchUpStartsAtTheNextBar() {
        QFETCH(char, barType);
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, expected);
        BarDataAdaptor series(barType, static_cast<int>(kInstrument));
        const auto lastTime = static_cast<std::uint32_t>(last.toSecsSinceEpoch());
        QVERIFY(series.appendBar(BarRecord{lastTime, 10.0f, 11.0f, 12.0f, 9.0f, 5}));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(40));
        const FakeDataSource::BarRequest catchUp = m_source.barRequests.back();
        QCOMPARE(catchUp.requestType, char(1));
        QCOMPARE(catchUp.start, static_cast<std::uint32_t>(expected.toSecsSinceEpoch()));
        QCOMPARE(catchUp.count, std::uint16_t(65535));
    }

    // The last possible time saturates instead of wrapping to the start of time.
    void nextBarStartSaturates() {
        QCOMPARE(nextBarStart('5', 4294967295u - 100), 4294967295u);
        QCOMPARE(nextBarStart('9', 1000u), 1001u);
        QCOMPARE(nextBarStart('7', 4294967295u), 4294967295u);
    }

    // The server's answer lacks the newest minute the live bar has: that bar is added after the answer's
    // bars, never dropped, and the next trades carry it on.
    void unmatchedLiveBarsAreAppended() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(10));
        const std::uint32_t id = m_source.barRequests.back().requestId;
        play(merger, kT0 + 100, kT0 + 330);
        const BarDataResult done =
            merger.onBarData(message(id, reversed(reference(m_trades, kT0, kT0 + 300)), true));
        QVERIFY(done.completed);
        QCOMPARE(done.appended, 1);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 330));
        play(merger, kT0 + 330, kT0 + 400);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 400));
    }

    // A minute the server's answer skipped but the live bar has is put in its place.
    void liveBarInAGapIsInserted() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(10));
        const std::uint32_t id = m_source.barRequests.back().requestId;
        play(merger, kT0 + 100, kT0 + 300);
        std::vector<BarRecord> answer = reference(m_trades, kT0, kT0 + 300);
        answer.erase(answer.begin() + 2); // minute 2
        const BarDataResult done = merger.onBarData(message(id, reversed(answer), true));
        QVERIFY(done.completed);
        // The index the bar took is reported: whatever points at later bars moves up with them.
        QCOMPARE(done.inserted, std::vector<int>{2});
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 300));
    }

    void liveTradeOnAnEmptySeries() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        m_source.trade(kInstrument, kT0 + 5, 3500.0f, 2);
        const LiveBarResult live = merger.onMarketDataUpdate(kInstrument);
        QVERIFY(live.changed);
        QCOMPARE(live.appended, 1);
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.lastTime(), kT0);
        // Another instrument's event, or no new trade, changes nothing.
        QVERIFY(!merger.onMarketDataUpdate(kInstrument + 1).changed);
        QVERIFY(!merger.onMarketDataUpdate(kInstrument).changed);
    }

    void newerSeriesBarIsLeftAlone() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        QVERIFY(series.appendBar(BarRecord{kT0 + 600, 1, 1, 1, 1, 1}));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        m_source.trade(kInstrument, kT0 + 5, 3500.0f, 2);
        QVERIFY(!merger.onMarketDataUpdate(kInstrument).changed);
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.value(SeriesField::Close, 0), 1.0);
    }

    void foreignMessagesAreIgnored() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(10));
        const std::uint32_t id = m_source.barRequests.back().requestId;
        const std::vector<BarRecord> bars = reference(m_trades, kT0, kT0 + 120);
        QVERIFY(!merger.onBarData(message(id + 1000, bars, true)).accepted);
        QVERIFY(!merger.onBarData(message(id, bars, true, kInstrument + 1)).accepted);
        QVERIFY(!merger.onBarData(message(id, bars, true, kInstrument, '1')).accepted);
        QCOMPARE(series.size(), 0);
        QCOMPARE(merger.updateRequestID(), id);
        QVERIFY(merger.onBarData(message(id, bars, true)).accepted);
        // Parts of a request that completed are ignored.
        QVERIFY(!merger.onBarData(message(id, bars, true)).accepted);
        // A series that is no longer installed takes nothing.
        merger.setSeries(nullptr);
        QVERIFY(!merger.onBarData(message(id, bars, true)).accepted);
        QVERIFY(!merger.onMarketDataUpdate(kInstrument).changed);
    }

    // Older bars: the price pane's request, the answer put in front, and a request that brings nothing.
    void olderHistory() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(!merger.requestOlderBars(30)); // nothing to go back from yet
        for (const BarRecord& b : reference(m_trades, kT0 + 300, kT0 + 600)) {
            QVERIFY(series.appendBar(b));
        }
        QVERIFY(merger.requestOlderBars(30));
        const FakeDataSource::BarRequest older = m_source.barRequests.back();
        QVERIFY(!older.update && !older.ascending && !older.subscribe);
        QCOMPARE(older.requestType, char(2));
        QCOMPARE(older.end, kT0 + 300 - 60);
        QCOMPARE(older.start, kT0 + 300 - 60 - 60u * 96u);
        QCOMPARE(older.count, std::uint16_t(65535));
        QVERIFY(!series.isRequestIdle());
        QVERIFY(!merger.requestOlderBars(30)); // one at a time
        const std::vector<BarRecord> earlier = reference(m_trades, kT0, kT0 + 300);
        BarDataResult part =
            merger.onBarData(message(older.requestId, reversed(slice(earlier, 2, 5)), false));
        QVERIFY(part.accepted && !part.updateRequest && part.barsAdded);
        QCOMPARE(part.prepended, 3);
        part = merger.onBarData(message(older.requestId, reversed(slice(earlier, 0, 2)), true));
        QCOMPARE(part.prepended, 2);
        QVERIFY(part.completed && !part.noMoreHistory);
        QVERIFY(series.isRequestIdle());
        QVERIFY(series.hasMoreHistory());
        QCOMPARE(merger.historyRequestID(), 0u);
        QCOMPARE(m_source.endedBarRequests.size(), std::size_t(1));
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 600));

        // A history request whose parts bring no bar marks the series as having no more history.
        QVERIFY(merger.requestOlderBars(30));
        const std::uint32_t empty = m_source.barRequests.back().requestId;
        QVERIFY(!merger.onBarData(message(empty, {}, false)).completed);
        part = merger.onBarData(message(empty, {}, true));
        QVERIFY(part.completed && part.noMoreHistory);
        QVERIFY(!series.hasMoreHistory());
        QCOMPARE(m_source.endedBarRequests.size(), std::size_t(2));
        QVERIFY(!merger.requestOlderBars(30));
    }

    // Scrolling to the first bar (or zooming out) while the catch-up loads sends a history request beside
    // it; neither discards the other.
    void historyDuringCatchUpKeepsBoth() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        for (const BarRecord& b : reference(m_trades, kT0 + 120, kT0 + 240)) {
            QVERIFY(series.appendBar(b));
        }
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(10));
        const std::uint32_t catchUp = m_source.barRequests.back().requestId;
        QVERIFY(merger.requestOlderBars(10));
        const std::uint32_t older = m_source.barRequests.back().requestId;
        QVERIFY(catchUp != older);
        QCOMPARE(merger.updateRequestID(), catchUp);
        QVERIFY(
            merger.onBarData(message(older, reversed(reference(m_trades, kT0, kT0 + 120)), true)).completed);
        QCOMPARE(merger.updateRequestID(), catchUp);
        const BarDataResult done =
            merger.onBarData(message(catchUp, reference(m_trades, kT0 + 240, kT0 + 420), true));
        QVERIFY(done.accepted && done.completed);
        compareBars(barsOf(series), reference(m_trades, kT0, kT0 + 420));
    }

    // The last part of the update request leaves the series request-idle, unless a history request is
    // still outstanding beside it; that one's own last part does.
    void completingTheUpdateRequestLeavesTheSeriesIdle() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        for (const BarRecord& b : reference(m_trades, kT0 + 120, kT0 + 240)) {
            QVERIFY(series.appendBar(b));
        }
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        series.setRequestIdle(false); // left busy by whatever showed it before
        QVERIFY(merger.requestInitialBars(10));
        std::uint32_t catchUp = m_source.barRequests.back().requestId;
        QVERIFY(
            merger.onBarData(message(catchUp, reference(m_trades, kT0 + 240, kT0 + 300), true)).completed);
        QVERIFY(series.isRequestIdle());

        QVERIFY(merger.requestInitialBars(10));
        catchUp = m_source.barRequests.back().requestId;
        QVERIFY(merger.requestOlderBars(10));
        const std::uint32_t older = m_source.barRequests.back().requestId;
        QVERIFY(merger.onBarData(message(catchUp, {}, true)).completed);
        QVERIFY(!series.isRequestIdle());
        QVERIFY(!merger.requestOlderBars(10));
        QVERIFY(
            merger.onBarData(message(older, reversed(reference(m_trades, kT0, kT0 + 120)), true)).completed);
        QVERIFY(series.isRequestIdle());
        QVERIFY(merger.requestOlderBars(10));
    }

    // Installing another series while requests are outstanding abandons them: their entries are ended,
    // their late answers dropped, and the series left is request-idle, so it asks for older bars again
    // when it is shown next.
    void aSwitchAbandonsTheOutstandingRequests() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        for (const BarRecord& b : reference(m_trades, kT0 + 300, kT0 + 600)) {
            QVERIFY(series.appendBar(b));
        }
        BarDataAdaptor other(kMinute, static_cast<int>(kInstrument + 1));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        QVERIFY(merger.requestInitialBars(10));
        const std::uint32_t catchUp = m_source.barRequests.back().requestId;
        QVERIFY(merger.requestOlderBars(10));
        const std::uint32_t older = m_source.barRequests.back().requestId;
        QVERIFY(!series.isRequestIdle());

        merger.setSeries(&other);
        QVERIFY(series.isRequestIdle());
        QCOMPARE(merger.updateRequestID(), 0u);
        QCOMPARE(merger.historyRequestID(), 0u);
        QCOMPARE(m_source.endedBarRequests.size(), std::size_t(2));
        QVERIFY(std::count(m_source.endedBarRequests.begin(), m_source.endedBarRequests.end(), catchUp) == 1);
        QVERIFY(std::count(m_source.endedBarRequests.begin(), m_source.endedBarRequests.end(), older) == 1);

        // Back again: the late answer of the abandoned request is dropped, and older bars are asked anew.
        merger.setSeries(&series);
        QCOMPARE(m_source.endedBarRequests.size(), std::size_t(2)); // nothing was outstanding for other
        const std::vector<BarRecord> earlier = reference(m_trades, kT0, kT0 + 300);
        QVERIFY(!merger.onBarData(message(older, reversed(earlier), true)).accepted);
        QCOMPARE(series.firstTime(), kT0 + 300);
        QVERIFY(merger.requestOlderBars(10));
        const std::uint32_t again = m_source.barRequests.back().requestId;
        QVERIFY(again != older);
        QCOMPARE(merger.onBarData(message(again, reversed(earlier), true)).prepended, int(earlier.size()));
        QVERIFY(series.isRequestIdle());

        // A tick request is abandoned the same way.
        TickDataAdaptor ticks(static_cast<int>(kInstrument));
        merger.setSeries(&ticks);
        QVERIFY(merger.requestInitialTicks(20));
        const std::uint32_t tickRequest = merger.tickDataRequestID();
        merger.setSeries(nullptr);
        QCOMPARE(m_source.endedTickRequests.back(), tickRequest);
        QCOMPARE(merger.tickDataRequestID(), 0u);
    }

    // A request that could not be sent leaves no id: live bars go on, and history can be asked again.
    void unsentRequestsLeaveNoId() {
        BarDataAdaptor series(kMinute, static_cast<int>(kInstrument));
        QVERIFY(series.appendBar(BarRecord{kT0, 1, 1, 1, 1, 1}));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        m_source.sendSucceeds = false;
        QVERIFY(!merger.requestInitialBars(10));
        QCOMPARE(merger.updateRequestID(), 0u);
        QVERIFY(!merger.requestOlderBars(10));
        QCOMPARE(merger.historyRequestID(), 0u);
        QVERIFY(series.isRequestIdle());
        m_source.sendSucceeds = true;
        m_source.trade(kInstrument, kT0 + 70, 3500.0f, 2);
        QVERIFY(merger.onMarketDataUpdate(kInstrument).changed);
        QCOMPARE(series.size(), 2);
        QVERIFY(merger.requestOlderBars(10));
    }

    void liveBarFollowsTheSeries() {
        m_source.liveStarts = 0;
        m_source.liveStops = 0;
        BarDataAdaptor first(kMinute, static_cast<int>(kInstrument));
        BarDataAdaptor second('1', static_cast<int>(kInstrument));
        DemoDataAdaptor demo;
        {
            ChartDataMerger merger(m_source);
            merger.setSeries(&first);
            QCOMPARE(m_source.liveStarts, 1);
            merger.setSeries(&second);
            QCOMPARE(m_source.liveStops, 1);
            QCOMPARE(m_source.liveStarts, 2);
            merger.setSeries(&demo);
            QCOMPARE(m_source.liveStops, 2);
            QCOMPARE(m_source.liveStarts, 2);
            QVERIFY(!merger.requestInitialBars(10));
            merger.setSeries(&first);
        }
        QCOMPARE(m_source.liveStarts, 3);
        QCOMPARE(m_source.liveStops, 3);
    }

    void ticks() {
        TickDataAdaptor series(static_cast<int>(kInstrument));
        ChartDataMerger merger(m_source);
        merger.setSeries(&series);
        TickData live{};
        live.Completed = 100;
        live.Instrument = kInstrument;
        live.ItemNumber = 1;
        live.Ticks[0] = {kT0 + 500, 3500.0f, 1};
        QVERIFY(merger.requestInitialTicks(20));
        const std::uint32_t id = merger.tickDataRequestID();
        QVERIFY(id != 0);
        // A live tick while the request is outstanding is not shown.
        QVERIFY(!merger.onTickData(live).accepted);
        TickData part{};
        part.RequestID = id;
        part.Instrument = kInstrument;
        part.ItemNumber = 3;
        part.Ticks[0] = {kT0 + 30, 3.0f, 1};
        part.Ticks[1] = {kT0 + 20, 2.0f, 1};
        part.Ticks[2] = {kT0 + 10, 1.0f, 1};
        TickDataResult result = merger.onTickData(part);
        QVERIFY(result.accepted && !result.completed);
        QCOMPARE(result.prepended, 3);
        part.Completed = 1;
        part.ItemNumber = 1;
        part.Ticks[0] = {kT0 + 5, 0.5f, 1};
        result = merger.onTickData(part);
        QVERIFY(result.completed);
        QCOMPARE(series.size(), 4);
        QCOMPARE(series.firstTime(), kT0 + 5);
        QCOMPARE(series.lastTime(), kT0 + 30);
        QCOMPARE(m_source.endedTickRequests.back(), id);
        QCOMPARE(merger.tickDataRequestID(), 0u);
        result = merger.onTickData(live);
        QVERIFY(result.accepted);
        QCOMPARE(result.appended, 1);
        QCOMPARE(series.lastTime(), kT0 + 500);
        // Another instrument's ticks are dropped.
        live.Instrument = kInstrument + 1;
        QVERIFY(!merger.onTickData(live).accepted);
    }
};

QTEST_GUILESS_MAIN(TestChartMerging)
#include "tst_chart_merging.moc"
