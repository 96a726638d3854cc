#pragma once
// How a chart keeps its series current, without a window: the requests its owner and its price pane send
// when a series is installed or the view nears its first bar, the merge of the bar and tick data the trade
// client posts as events, and the live bar. The chart window calls the handlers from its event handler and
// repaints, moves or posts as the results say. Main thread only.
//
// Requests. The first page (no cached bars: 3 pages newest first) or the catch-up (from the last cached
// bar's start plus one bar) is the update request; a request for older bars (the price pane's) is a
// history request. The two are kept apart, so scrolling or zooming to the first bar while the first page
// or the catch-up is loading never discards it; each kind has at most one request outstanding. A request
// that could not be sent leaves no id behind, so live bars and history go on.
//
// Live bar. The trade client builds the live bar of the installed pair from every trade on its network
// thread; the chart reads copies on each quote event instead of folding each event's trade itself, so no
// trade is lost when quote events are coalesced. While the update request is outstanding the series is
// left alone; when it completes, the live bars since the series was installed are merged into the
// server's bars: a bar of the same start takes the wider high and low and the live close and keeps the
// server's open and volume, and live bars the server did not send are added in time order. Afterwards
// every update of a bar the series already has widens its high and low, sets its close and adds the
// volume traded since the last update, so open and volume stay right.

#include "client/wire/InstrumentRecords.h"

#include <cstdint>
#include <vector>

class BarDataAdaptor;
class ChartDataSource;
class DataAdaptor;
class TickDataAdaptor;

// The start of the bar after the one that starts at barStart: one bar length later for the bar types '0'
// to '5'; for month ('6') and year ('7') bars, local midnight of the first day of the next month or year,
// since those bars have no fixed length. Saturates at the largest time; barStart + 1 for an unknown type,
// so a catch-up never asks again for the bar it has.
std::uint32_t nextBarStart(char barType, std::uint32_t barStart);

// What one bar-data message did.
struct BarDataResult {
    bool accepted = false;      // the message belonged to an outstanding request of the series
    bool completed = false;     // its last part: the owner is told the request completed
    bool updateRequest = false; // it answered the update request (else a history request)
    bool barsAdded = false;     // the received bars went into the series
    int prepended = 0;          // older bars put in front (history): the view shifts by this many
    int appended = 0;           // live bars added at the end when the update request completed
    // Live bars put into gaps of the server's bars when the update request completed: the index each one
    // took, in the order they went in (every later bar, and whatever points at it, moved up by one).
    std::vector<int> inserted;
    bool noMoreHistory = false; // a history request delivered nothing: no more requests for older bars
};

// What one tick-data message did.
struct TickDataResult {
    bool accepted = false;
    bool completed = false;
    int appended = 0;
    int prepended = 0;
};

// What one quote event did to the series.
struct LiveBarResult {
    bool changed = false; // the series changed: repaint (follow the last bar when it is shown)
    int appended = 0;     // bars added at the end
};

class ChartDataMerger {
public:
    explicit ChartDataMerger(ChartDataSource& source);
    ~ChartDataMerger();
    ChartDataMerger(const ChartDataMerger&) = delete;
    ChartDataMerger& operator=(const ChartDataMerger&) = delete;

    // Installs a series (not owned; null for none). Requests still outstanding for the previous series are
    // abandoned: their entries in the trade client are ended (late answers are dropped) and the previous
    // series is request-idle again, so it asks for older bars when it is shown next. The live bar of a
    // previous bar series is stopped and that of a new one started.
    void setSeries(DataAdaptor* series);
    DataAdaptor* series() const { return m_series; }

    // The owner's request right after installing a bar series: the catch-up (update, type 1, from the start
    // of the bar after the last one (nextBarStart), no end, 65535 bars, oldest first) when the series holds
    // bars, else the first page (update, type 0, 3 x pageSize bars newest first). False when there is no bar
    // series or the request was not sent; then no id stays behind.
    bool requestInitialBars(int pageSize);
    // The price pane's request for older bars when less than a page of bars lies left of the view: nothing
    // (false) without bars, without more history, or while a history request is outstanding. Asks for the
    // bars before the first one: start = first - period - 2 x pageWidth x 1.6 x period, end = first -
    // period, newest first. The series is busy (not request-idle) until the answer's last part.
    bool requestOlderBars(int pageWidth);
    // The tick chart owner's request right after installing a tick series: 3 x pageSize ticks newest first
    // from the series' last time.
    bool requestInitialTicks(int pageSize);

    std::uint32_t updateRequestID() const { return m_updateRequestID; }
    std::uint32_t historyRequestID() const { return m_historyRequestID; }
    std::uint32_t tickDataRequestID() const { return m_tickDataRequestID; }

    BarDataResult onBarData(const BarData& message);
    TickDataResult onTickData(const TickData& message);
    LiveBarResult onMarketDataUpdate(std::uint32_t instrumentId);

private:
    BarDataAdaptor* barSeries() const;
    TickDataAdaptor* tickSeries() const;
    void stopLiveBar();
    // Folds live bars into the series. At a completion a bar the series has keeps its volume (the
    // server's bar holds those trades); later, the volume traded since the last fold is added.
    // inserted (at a completion only) receives the index of a live bar put into a gap.
    int foldLiveBar(const BarRecord& live, bool atCompletion, bool* changed,
                    std::vector<int>* inserted = nullptr);
    int mergeLiveBarsAtCompletion(std::vector<int>* inserted);
    // Ends the outstanding requests of the installed series.
    void abandonRequests();

    ChartDataSource& m_source;
    DataAdaptor* m_series = nullptr;
    std::uint32_t m_liveInstrument = 0;
    char m_liveBarType = 0;
    bool m_liveStarted = false;
    std::uint32_t m_updateRequestID = 0;
    std::uint32_t m_historyRequestID = 0;
    std::uint32_t m_tickDataRequestID = 0;
    // The live bar as last folded into the series (Time 0: none yet).
    BarRecord m_lastFolded{};
};
