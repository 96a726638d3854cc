/*
 * Passes each call of the chart data interface straight to the trade client held by reference,
 * with the arguments in the same order and the client's result handed back as it is. The source
 * keeps no bars, requests or subscriptions of its own, so state that links one call to the next
 * lives in the client. A request is tied together by its id: the caller supplies it when
 * requesting and gives it again to look the request up, record a received count or end it.
 */
#include "chart/model/TradeClientDataSource.h"

#include "client/tradeclient/TradeClient.h"

std::optional<SecurityDefinition> TradeClientDataSource::security(std::uint32_t instrumentId) const {
    return m_client.security(instrumentId);
}

std::uint32_t TradeClientDataSource::nextRequestID() {
    return m_client.nextRequestID();
}

// Several neighbouring parameters share an integer type, so a swapped pair such as start and end
// would still compile; the order must match the client's.
bool TradeClientDataSource::requestBarData(char barType, int instrumentId, bool update, char requestType,
                                           std::uint32_t requestId, std::uint32_t start, std::uint32_t end,
                                           std::uint16_t count, bool ascending, bool subscribe) {
    return m_client.requestBarData(barType, instrumentId, update, requestType, requestId, start, end, count,
                                   ascending, subscribe);
}

// The order differs from requestBarData: count comes before the request type here, but after the
// time range there.
bool TradeClientDataSource::requestTickData(int instrumentId, bool sort, std::uint16_t count,
                                            char requestType, std::uint32_t requestId, std::uint32_t start,
                                            std::uint32_t end) {
    return m_client.requestTickData(instrumentId, sort, count, requestType, requestId, start, end);
}

std::optional<BarRequestEntry> TradeClientDataSource::barDataRequest(std::uint32_t requestId) const {
    return m_client.barDataRequest(requestId);
}

bool TradeClientDataSource::setBarDataReceived(std::uint32_t requestId, std::uint16_t received) {
    return m_client.setBarDataReceived(requestId, received);
}

void TradeClientDataSource::endBarDataRequest(std::uint32_t requestId) {
    m_client.endBarDataRequest(requestId);
}

std::optional<TickRequestEntry> TradeClientDataSource::tickDataRequest(std::uint32_t requestId) const {
    return m_client.tickDataRequest(requestId);
}

void TradeClientDataSource::endTickDataRequest(std::uint32_t requestId) {
    m_client.endTickDataRequest(requestId);
}

bool TradeClientDataSource::startLiveBar(std::uint32_t instrumentId, char barType) {
    return m_client.startLiveBar(instrumentId, barType);
}

void TradeClientDataSource::stopLiveBar(std::uint32_t instrumentId, char barType) {
    m_client.stopLiveBar(instrumentId, barType);
}

std::optional<BarRecord> TradeClientDataSource::liveBar(std::uint32_t instrumentId, char barType) const {
    return m_client.liveBar(instrumentId, barType);
}

std::vector<BarRecord> TradeClientDataSource::liveBars(std::uint32_t instrumentId, char barType) const {
    return m_client.liveBars(instrumentId, barType);
}
