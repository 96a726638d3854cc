#pragma once
// What the chart series and the merging of their data need of the trade client: the instrument
// definitions (for the names of the history cache files), bar and tick requests with their request
// entries, and the live bar the trade client builds from every trade. The program registers the trade
// client's implementation (TradeClientDataSource); tests register plain ones. Main thread only.

#include "client/core/TradeClientCaches.h"
#include "client/wire/InstrumentRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

class TradeClient;

class ChartDataSource {
public:
    virtual ~ChartDataSource() = default;

    // The instrument's definition; empty when it is not known.
    virtual std::optional<SecurityDefinition> security(std::uint32_t instrumentId) const = 0;

    // A new RequestID of the process-wide sequence.
    virtual std::uint32_t nextRequestID() = 0;
    // Files the request's entry and sends it; false when it was not sent.
    virtual bool requestBarData(char barType, int instrumentId, bool update, char requestType,
                                std::uint32_t requestId, std::uint32_t start, std::uint32_t end,
                                std::uint16_t count, bool ascending, bool subscribe) = 0;
    virtual bool requestTickData(int instrumentId, bool sort, std::uint16_t count, char requestType,
                                 std::uint32_t requestId, std::uint32_t start, std::uint32_t end) = 0;

    // The entry of a request (also after it ended); empty for an id never filed.
    virtual std::optional<BarRequestEntry> barDataRequest(std::uint32_t requestId) const = 0;
    virtual bool setBarDataReceived(std::uint32_t requestId, std::uint16_t received) = 0;
    virtual void endBarDataRequest(std::uint32_t requestId) = 0;
    virtual std::optional<TickRequestEntry> tickDataRequest(std::uint32_t requestId) const = 0;
    virtual void endTickDataRequest(std::uint32_t requestId) = 0;

    // The live bar of an instrument and bar type, built by the trade client from every trade: started when
    // a chart shows the pair and stopped when it leaves it (each start needs its stop).
    virtual bool startLiveBar(std::uint32_t instrumentId, char barType) = 0;
    virtual void stopLiveBar(std::uint32_t instrumentId, char barType) = 0;
    // The newest live bar; empty before the first trade.
    virtual std::optional<BarRecord> liveBar(std::uint32_t instrumentId, char barType) const = 0;
    // Every live bar since the start, oldest first.
    virtual std::vector<BarRecord> liveBars(std::uint32_t instrumentId, char barType) const = 0;
};

// Registers the source the series use for their requests and the names of their cache files (not owned;
// null unregisters). It also becomes the history cache's way to find an instrument's names.
void setChartDataSource(ChartDataSource* source);
ChartDataSource* chartDataSource();
