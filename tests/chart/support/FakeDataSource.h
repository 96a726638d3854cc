// A chart data source without a connection: it records the requests, keeps their entries as the trade
// client does, and builds the live bars of the pairs a chart started from trades the test feeds.
#pragma once

#include "chart/model/ChartDataSource.h"
#include "client/core/BarDataCalculator.h"
#include "client/wire/WireCodec.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace charttest {

// Answers chart requests from memory. A bar or tick request is stored as an entry under its id and
// returns sendSucceeds, so the entry exists even when the send is made to fail; ending a request
// just logs its id and leaves the entry in place. Live bars are shared by instrument and bar type:
// the first startLiveBar makes a calculator, trade() feeds it, liveBar and liveBars read it, and
// the last stopLiveBar discards it with its bars. Trades fed before a start are therefore not in
// the bars.
class FakeDataSource : public ChartDataSource {
public:
    struct BarRequest {
        char barType;
        int instrumentId;
        bool update;
        char requestType;
        std::uint32_t requestId;
        std::uint32_t start;
        std::uint32_t end;
        std::uint16_t count;
        bool ascending;
        bool subscribe;
    };

    // An instrument the source knows, named for its cache files.
    void addInstrument(std::uint32_t id, const char* exchange, const char* code) {
        // Starts from all zeros, so fields that are not set here have a known value.
        SecurityDefinition definition{};
        definition.SecurityID = id;
        setFieldText(definition.SecurityExchange, exchange);
        setFieldText(definition.InstrumentCode, code);
        m_securities[id] = definition;
    }

    std::optional<SecurityDefinition> security(std::uint32_t instrumentId) const override {
        const auto found = m_securities.find(instrumentId);
        // Returns a copy, so the caller's definition does not change if the instrument is added
        // again.
        return found == m_securities.end() ? std::nullopt : std::optional<SecurityDefinition>(found->second);
    }

    // Ids count up from 1, so 0 is not handed out unless the counter wraps.
    std::uint32_t nextRequestID() override { return ++m_lastId; }

    bool requestBarData(char barType, int instrumentId, bool update, char requestType,
                        std::uint32_t requestId, std::uint32_t start, std::uint32_t end, std::uint16_t count,
                        bool ascending, bool subscribe) override {
        barRequests.push_back(
            {barType, instrumentId, update, requestType, requestId, start, end, count, ascending, subscribe});
        BarRequestEntry entry;
        entry.update = update ? 1 : 0;
        entry.BarType = barType;
        entry.RequestType = requestType;
        entry.RequestID = requestId;
        entry.StartTime = start;
        entry.EndTime = end;
        entry.Count = count;
        // Ascending is stored as 0 here, while requestTickData stores a true sort as 1, so the two
        // entries' SortOrder values cannot be read alike.
        entry.SortOrder = ascending ? 0 : 1;
        m_barEntries[requestId] = entry;
        return sendSucceeds;
    }

    // The first argument is dropped, and tick requests are not listed as bar requests are: a test
    // finds one by its id.
    bool requestTickData(int, bool sort, std::uint16_t count, char requestType, std::uint32_t requestId,
                         std::uint32_t start, std::uint32_t end) override {
        TickRequestEntry entry;
        entry.RequestType = requestType;
        entry.RequestID = requestId;
        entry.StartTime = start;
        entry.EndTime = end;
        entry.Count = count;
        entry.SortOrder = sort ? 1 : 0;
        m_tickEntries[requestId] = entry;
        return sendSucceeds;
    }

    std::optional<BarRequestEntry> barDataRequest(std::uint32_t requestId) const override {
        const auto found = m_barEntries.find(requestId);
        return found == m_barEntries.end() ? std::nullopt : std::optional<BarRequestEntry>(found->second);
    }
    bool setBarDataReceived(std::uint32_t requestId, std::uint16_t received) override {
        const auto found = m_barEntries.find(requestId);
        if (found == m_barEntries.end()) {
            return false;
        }
        // Replaces the count and does not add to it: calls with 10 and then 5 leave 5.
        found->second.Received = received;
        return true;
    }
    void endBarDataRequest(std::uint32_t requestId) override { endedBarRequests.push_back(requestId); }
    std::optional<TickRequestEntry> tickDataRequest(std::uint32_t requestId) const override {
        const auto found = m_tickEntries.find(requestId);
        return found == m_tickEntries.end() ? std::nullopt : std::optional<TickRequestEntry>(found->second);
    }
    void endTickDataRequest(std::uint32_t requestId) override { endedTickRequests.push_back(requestId); }

    bool startLiveBar(std::uint32_t instrumentId, char barType) override {
        ++liveStarts;
        auto& entry = m_live[{instrumentId, barType}];
        // The count is tested before it goes up, so a second start shares the calculator and the
        // bars already built.
        if (entry.users++ == 0) {
            entry.calculator = std::make_unique<BarDataCalculator>(instrumentId, barType);
        }
        return true;
    }
    void stopLiveBar(std::uint32_t instrumentId, char barType) override {
        ++liveStops;
        const auto found = m_live.find({instrumentId, barType});
        // An unknown pair is counted in liveStops but changes nothing else. After two starts, the
        // first stop leaves one user and the second erases the entry.
        if (found != m_live.end() && --found->second.users == 0) {
            m_live.erase(found);
        }
    }
    std::optional<BarRecord> liveBar(std::uint32_t instrumentId, char barType) const override {
        const auto found = m_live.find({instrumentId, barType});
        // A started pair has no bars until its first trade, and lastBar() is not asked for one
        // before then.
        if (found == m_live.end() || found->second.calculator->getBars().empty()) {
            return std::nullopt;
        }
        return found->second.calculator->lastBar();
    }
    std::vector<BarRecord> liveBars(std::uint32_t instrumentId, char barType) const override {
        const auto found = m_live.find({instrumentId, barType});
        return found == m_live.end() ? std::vector<BarRecord>() : found->second.calculator->getBars();
    }

    // One trade of an instrument, folded into every live bar of it that is started.
    void trade(std::uint32_t instrumentId, std::uint32_t time, float price, std::int32_t volume) {
        // Bar types are separate entries, so one trade can go into several calculators of the same
        // instrument.
        for (auto& [key, entry] : m_live) {
            if (key.first == instrumentId) {
                entry.calculator->addTick(time, price, volume);
            }
        }
    }

    // Holds for both kinds of request and stays as set until the test changes it back.
    bool sendSucceeds = true;
    std::vector<BarRequest> barRequests;
    std::vector<std::uint32_t> endedBarRequests;
    std::vector<std::uint32_t> endedTickRequests;
    int liveStarts = 0;
    int liveStops = 0;

private:
    struct Live {
        int users = 0;
        std::unique_ptr<BarDataCalculator> calculator;
    };
    std::map<std::uint32_t, SecurityDefinition> m_securities;
    std::uint32_t m_lastId = 0;
    std::map<std::uint32_t, BarRequestEntry> m_barEntries;
    std::map<std::uint32_t, TickRequestEntry> m_tickEntries;
    // Keyed by instrument and then bar type, so two bar types of one instrument have their own
    // users and bars.
    std::map<std::pair<std::uint32_t, char>, Live> m_live;
};

} // namespace charttest
