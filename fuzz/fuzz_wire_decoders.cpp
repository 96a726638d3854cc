// Feeds arbitrary bodies to every decoder of the protocol: the inbound ones that the trade client runs on
// what the server sends, and the outbound ones that the simulated server runs on what the client sends.
// Each body is decoded from aligned and from unaligned memory; both must agree, and a decoded record
// must survive encoding and decoding again unchanged. Any crash, sanitizer report or disagreement stops
// the run.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/WireCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <class Record> void check(const std::uint8_t* data, std::size_t size) {
    const char* body = reinterpret_cast<const char*>(data);

    // Records are large (up to a few kilobytes); keep them off the stack.
    auto first = std::make_unique<Record>();
    decodeMessage(body, size, *first);

    // The same bytes at an address that is 8-byte aligned plus one.
    std::unique_ptr<char[]> shifted(new char[size + 1]);
    std::memcpy(shifted.get() + 1, body, size);
    auto second = std::make_unique<Record>();
    decodeMessage(shifted.get() + 1, size, *second);
    if (std::memcmp(first.get(), second.get(), sizeof(Record)) != 0) {
        std::abort();
    }

    // A decoded record is always well-formed: its encoding decodes to the same record.
    const std::string again = encodeMessage(*first);
    auto third = std::make_unique<Record>();
    decodeMessage(again.data(), again.size(), *third);
    if (std::memcmp(first.get(), third.get(), sizeof(Record)) != 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInboundBodyLength) {
        return 0; // the connection closes on a longer frame before any decoder runs
    }
    // Inbound.
    check<LogonResponse>(data, size);
    check<Challenge>(data, size);
    check<LogonRequest>(data, size);
    check<Logoff>(data, size);
    check<BusinessReject>(data, size);
    check<RequestCompletion>(data, size);
    check<CurrencyUpdate>(data, size);
    check<AccountList>(data, size);
    check<PositionReport>(data, size);
    check<SecurityList>(data, size);
    check<SecurityDefinition>(data, size);
    check<MarketDataUpdate>(data, size);
    check<BarData>(data, size);
    check<BarSummary>(data, size);
    check<TickData>(data, size);
    check<LiquidityUpdate>(data, size);
    check<PositionUpdate>(data, size);
    check<UserAccountRelationUpdate>(data, size);
    check<Order>(data, size);
    // Outbound, as the simulated server reads them.
    check<CurrencyRequest>(data, size);
    check<AccountListRequest>(data, size);
    check<PositionRequest>(data, size);
    check<MessageSyncRequest>(data, size);
    check<SecurityDefinitionRequest>(data, size);
    check<MarketDataRequest>(data, size);
    check<BarDataRequest>(data, size);
    check<TickDataRequest>(data, size);

    // A decoded quote merges into the per-instrument record without trouble.
    MarketDataUpdate update;
    decodeMessage(reinterpret_cast<const char*>(data), size, update);
    MarketDataRecord record(update.SecurityID);
    record.update(update);
    record.toSnapshot();
    return 0;
}
