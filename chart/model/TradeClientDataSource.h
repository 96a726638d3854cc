#pragma once
// The chart data source over the trade client of the program: the readers, requests and live bars of
// TradeClient, as the chart series and their merging use them.

#include "chart/model/ChartDataSource.h"

class TradeClient;

class TradeClientDataSource : public ChartDataSource {
public:
    // The client must outlive the source.
    explicit TradeClientDataSource(TradeClient& client) : m_client(client) {}

    std::optional<SecurityDefinition> security(std::uint32_t instrumentId) const override;
    std::uint32_t nextRequestID() override;
    bool requestBarData(char barType, int instrumentId, bool update, char requestType,
                        std::uint32_t requestId, std::uint32_t start, std::uint32_t end, std::uint16_t count,
                        bool ascending, bool subscribe) override;
    bool requestTickData(int instrumentId, bool sort, std::uint16_t count, char requestType,
                         std::uint32_t requestId, std::uint32_t start, std::uint32_t end) override;
    std::optional<BarRequestEntry> barDataRequest(std::uint32_t requestId) const override;
    bool setBarDataReceived(std::uint32_t requestId, std::uint16_t received) override;
    void endBarDataRequest(std::uint32_t requestId) override;
    std::optional<TickRequestEntry> tickDataRequest(std::uint32_t requestId) const override;
    void endTickDataRequest(std::uint32_t requestId) override;
    bool startLiveBar(std::uint32_t instrumentId, char barType) override;
    void stopLiveBar(std::uint32_t instrumentId, char barType) override;
    std::optional<BarRecord> liveBar(std::uint32_t instrumentId, char barType) const override;
    std::vector<BarRecord> liveBars(std::uint32_t instrumentId, char barType) const override;

private:
    TradeClient& m_client;
};
