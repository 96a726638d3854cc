#pragma once
// The series behind the charts: the bars of one instrument and bar type (BarDataAdaptor, "Bar Data
// Provider" in the log), the ticks of one instrument (TickDataAdaptor, "Tick Data Provider") and 30 fixed
// daily bars for the theme dialog's preview (DemoDataAdaptor). Bar and tick series read the instrument's
// cached history from the local history databases when they are built and ask the trade client for more
// through the registered ChartDataSource. Main thread only.
//
// Times stay ascending from index 0 (strictly for bars; ticks may share a second): every writer refuses a
// point that would break the order, so the binary search of indexOfTime always holds.

#include "client/core/DataAdaptor.h"
#include "client/wire/InstrumentRecords.h"

#include <cstdint>
#include <vector>

class BarDataAdaptor : public DataAdaptor {
public:
    // A bar series of the instrument and bar type, filled with its cached bars (loadBarData).
    BarDataAdaptor(char barDataType, int instrumentID);

    int adaptorType() const override { return kBarSeries; }
    int instrumentID() const { return m_instrumentID; }
    char barDataType() const { return m_barDataType; }
    // False for good once a request for older bars brought nothing.
    bool hasMoreHistory() const { return m_moreHistory; }
    void setMoreHistory(bool more);

    // Reads the cached bars of the series' pair in ascending time: the history database of the instrument
    // and bar type, read only; blobs too short for a bar and rows that would not be newer than the bar
    // before are skipped. Nothing when the instrument is unknown, its cache file name is refused or there
    // is no cache file.
    void loadBarData();

    // Logs the request and hands it to the registered source; false when it was not sent (or there is no
    // source).
    bool requestBarData(bool update, int reqType, unsigned reqID, unsigned start, unsigned end,
                        unsigned short count, bool ascending, bool subscribe);

    // Appends one bar; false, and nothing changed, when it is not newer than the last bar.
    bool appendBar(const BarRecord& bar);
    // Open, high, low, close and volume of point index take the record's values (its time stays); false for
    // an index outside the series.
    bool updateBar(const BarRecord& bar, int index);
    // Puts one bar at the place its time belongs; false when a bar of that time exists already.
    bool insertBar(const BarRecord& bar);
    // Adds one part of received bars at the end or in front of the series. The part may be newest first
    // (a descending request) or oldest first; its order is read from its own times. All of it goes in front
    // when its newest bar is older than the first bar (or the series is empty), after the end when its
    // oldest bar is newer than the last; anything else, and a part whose times are not strictly ordered, is
    // refused with an error line and adds nothing. False for 0 bars or a refused part.
    bool addBars(unsigned short count, const BarRecord* bars);
    // Drops the last bar (it may be incomplete when the chart leaves the series); nothing when empty.
    void removeLastBar();

    // The provisional active bar.
    void updateActiveBar(const BarRecord& bar);
    void clearActiveBar();
    void removeActiveBar();

private:
    // Bars oldest first in front of the series / after its end.
    void putInFront(const std::vector<BarRecord>& ascending);
    void putAtEnd(const std::vector<BarRecord>& ascending);

    const char m_barDataType;
    const int m_instrumentID;
    bool m_moreHistory = true;
};

class TickDataAdaptor : public DataAdaptor {
public:
    // A tick series of the instrument, filled with its cached ticks (loadTickData).
    explicit TickDataAdaptor(int instrumentID);

    int adaptorType() const override { return kTickSeries; }
    int instrumentID() const { return m_instrumentID; }

    void loadTickData();
    bool requestTickData(bool sort, unsigned short count, char reqType, unsigned reqID, unsigned start,
                         unsigned end);
    // The message's ticks in message order after the end of the series; ticks older than the last are
    // skipped. False when none was added.
    bool appendTicks(const TickData& message);
    // The message's ticks (newest first) in front of the series in ascending order; ticks newer than the
    // series' first tick are skipped. False when none was added.
    bool prependTicks(const TickData& message);

private:
    const int m_instrumentID;
};

// 30 fixed daily bars from 2011-04-17 for the preview chart of the theme dialog.
class DemoDataAdaptor : public DataAdaptor {
public:
    DemoDataAdaptor();
    int adaptorType() const override { return kDemoSeries; }
};
