// Cost of encoding and decoding the three records that dominate the traffic: execution reports, market
// data refreshes and security definitions. A memcpy of the encoded bytes into a record-sized buffer is
// the physical floor beside each, and the set-up of the decoder's input stream alone.

#include "client/wire/WireCodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

Order sampleReport() {
    Order o;
    // Clears the record first, so fields not assigned below reach the encoder with a fixed value
    // rather than whatever the stack held.
    zeroRecord(o);
    o.MsgType = EXECUTION_REPORT;
    o.MsgID = 120;
    o.Side = '1';
    o.OrdType = '2';
    o.ExecType = 'F';
    o.OrdStatus = '1';
    o.TimeInForce = '0';
    o.AccountID = 1001;
    o.OrderID = 900;
    o.ClOrdID = 5;
    o.InstrumentID = 5001;
    o.Price = 3500.5;
    o.AvgPx = 3500.5;
    o.LastPx = 3500.5;
    o.LastShares = 1;
    // The quantities agree with each other: 1 filled plus 2 left make the 3 ordered, as a partial
    // fill needs. Keep that sum when changing one of them.
    o.OrderQty = 3;
    o.LeavesQty = 2;
    o.CumQty = 1;
    o.TransactTime = 1700000000;
    o.Fees = 1.25;
    o.Margin = 2100.0;
    o.OrderInfoMask = kOrderInfoOpen;
    o.UserID = 7;
    o.ReserveBits = 1;
    setFieldText(o.Reserve1, "TAG1");
    setFieldText(o.Text, "partially filled");
    setFieldText(o.ExecID, "E-20240105-000120");
    setFieldText(o.ExchClOrdID, "C000005");
    setFieldText(o.ExchOrderID, "X0000900");
    return o;
}

// A typical refresh: last price and volumes, the best level of each side.
MarketDataUpdate sampleRefresh() {
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    u.SecurityID = 5001;
    u.Time = 1700000000;
    // Each bit set here pairs with one value assigned below: three for the last price and volumes,
    // two for depth prices, two for depth volumes. A value added or dropped without its bit would
    // leave the mask and the record disagreeing.
    u.ChangeBits =
        (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol) |
        (1u << (kMdBitFirstDepthPrice + kBestBidEntry)) | (1u << (kMdBitFirstDepthPrice + kBestAskEntry)) |
        (1u << (kMdBitFirstDepthVolume + kBestBidEntry)) | (1u << (kMdBitFirstDepthVolume + kBestAskEntry));
    u.LastPx = 3500.5f;
    u.LastVol = 2;
    u.TotalVol = 120345;
    u.DepthPrices[kBestBidEntry] = 3500.0f;
    u.DepthPrices[kBestAskEntry] = 3501.0f;
    u.DepthVolumes[kBestBidEntry] = 14;
    u.DepthVolumes[kBestAskEntry] = 9;
    return u;
}

SecurityDefinition sampleDefinition() {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = SECURITY_DEFINITION;
    d.RequestID = 4;
    d.ExchangeID = 3;
    d.SecurityType = 'R';
    d.DecimalPlace = 1;
    d.TickSize = 0.5f;
    d.TickValue = 5.0f;
    d.VersionNumber = 7;
    d.GroupID = 1;
    d.SecurityID = 5003;
    d.ExpireDate = 20250115;
    d.OrdTypeMask = 0x3F;
    setFieldText(d.Symbol, "CU");
    setFieldText(d.Currency, "CNY");
    setFieldText(d.InstrumentCode, "cu2501-cu2502");
    setFieldText(d.ExchSecurityID, "SP cu2501&cu2502");
    setFieldText(d.SecurityExchange, "SHFE");
    // Must match the number of Legs entries filled in: two here, entering with opposite signs
    // through the factors 1 and -1.
    d.LegNumber = 2;
    d.Legs[0].SecurityID = 5001;
    d.Legs[0].PriceFactor = 1.0;
    d.Legs[0].LegRatio = 1;
    d.Legs[1].SecurityID = 5002;
    d.Legs[1].PriceFactor = -1.0;
    d.Legs[1].LegRatio = -1;
    return d;
}

template <class Record> void encodeBench(benchmark::State& state, const Record& record) {
    // Kept outside the loop so that one string serves all passes and memory it already holds can
    // be used again. The size reported at the end is what the last pass left in it.
    std::string body;
    for (auto _ : state) {
        encodeMessage(record, body);
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}

// Encodes once, untimed, and times only the decode from storage + shift. The buffer starts on an
// 8-byte boundary, so shift 0 reads from an aligned address and shift 1 from one byte past it.
// Encoding plus shift has to fit the buffer: with shift 1 that allows at most sizeof(Record) + 15
// bytes.
template <class Record> void decodeBench(benchmark::State& state, const Record& record, std::size_t shift) {
    const std::string encoded = encodeMessage(record);
    alignas(8) char storage[sizeof(Record) + 16];
    std::memcpy(storage + shift, encoded.data(), encoded.size());
    Record decoded;
    for (auto _ : state) {
        decodeMessage(storage + shift, encoded.size(), decoded);
        benchmark::DoNotOptimize(&decoded);
    }
    state.counters["bytes"] = static_cast<double>(encoded.size());
}

template <class Record> void memcpyBench(benchmark::State& state, const Record& record) {
    const std::string encoded = encodeMessage(record);
    Record target;
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoded.data());
        // Copies the bytes in wire order, so target does not become a decoded record. The encoding
        // must be no longer than sizeof(Record).
        std::memcpy(static_cast<void*>(&target), encoded.data(), encoded.size());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(encoded.size());
}

// The sample is built as the argument, before the timed loop starts, so filling it in does not
// count towards the result. The other record benchmarks do the same.
void BM_ExecutionReport_Encode(benchmark::State& s) {
    encodeBench(s, sampleReport());
}
void BM_ExecutionReport_Decode(benchmark::State& s) {
    decodeBench(s, sampleReport(), 0);
}
void BM_ExecutionReport_DecodeUnaligned(benchmark::State& s) {
    decodeBench(s, sampleReport(), 1);
}
void BM_ExecutionReport_Memcpy(benchmark::State& s) {
    memcpyBench(s, sampleReport());
}
void BM_MarketDataRefresh_Encode(benchmark::State& s) {
    encodeBench(s, sampleRefresh());
}
void BM_MarketDataRefresh_Decode(benchmark::State& s) {
    decodeBench(s, sampleRefresh(), 0);
}
void BM_MarketDataRefresh_DecodeUnaligned(benchmark::State& s) {
    decodeBench(s, sampleRefresh(), 1);
}
void BM_MarketDataRefresh_Memcpy(benchmark::State& s) {
    memcpyBench(s, sampleRefresh());
}
void BM_SecurityDefinition_Encode(benchmark::State& s) {
    encodeBench(s, sampleDefinition());
}
void BM_SecurityDefinition_Decode(benchmark::State& s) {
    decodeBench(s, sampleDefinition(), 0);
}
void BM_SecurityDefinition_DecodeUnaligned(benchmark::State& s) {
    decodeBench(s, sampleDefinition(), 1);
}
void BM_SecurityDefinition_Memcpy(benchmark::State& s) {
    memcpyBench(s, sampleDefinition());
}

// What a decode pays before it reads a field: the stream over the body. ACE's input stream wraps the bytes
// in a message block, which takes a data block from the heap each time (the decoders used it); the codec's
// own reader is a pointer, a length and a position.
void BM_DecodeStreamSetup_AceInputCdr(benchmark::State& state) {
    const std::string encoded = encodeMessage(sampleRefresh());
    // The ACE stream expects a buffer aligned for its types, which a string's own storage does not
    // promise, so the bytes are copied here once before timing.
    alignas(8) char storage[sizeof(MarketDataUpdate) + 16];
    std::memcpy(storage, encoded.data(), encoded.size());
    for (auto _ : state) {
        ACE_InputCDR in(storage, encoded.size(), ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
        // Uses the finished stream without reading a field, so the compiler cannot drop the
        // construction being measured.
        benchmark::DoNotOptimize(in.rd_ptr());
    }
}
void BM_DecodeStreamSetup_WireReader(benchmark::State& state) {
    const std::string encoded = encodeMessage(sampleRefresh());
    for (auto _ : state) {
        WireReader in(encoded.data(), encoded.size());
        benchmark::DoNotOptimize(&in);
    }
}

} // namespace

BENCHMARK(BM_ExecutionReport_Encode);
BENCHMARK(BM_ExecutionReport_Decode);
BENCHMARK(BM_ExecutionReport_DecodeUnaligned);
BENCHMARK(BM_ExecutionReport_Memcpy);
BENCHMARK(BM_MarketDataRefresh_Encode);
BENCHMARK(BM_MarketDataRefresh_Decode);
BENCHMARK(BM_MarketDataRefresh_DecodeUnaligned);
BENCHMARK(BM_MarketDataRefresh_Memcpy);
BENCHMARK(BM_SecurityDefinition_Encode);
BENCHMARK(BM_SecurityDefinition_Decode);
BENCHMARK(BM_SecurityDefinition_DecodeUnaligned);
BENCHMARK(BM_SecurityDefinition_Memcpy);
BENCHMARK(BM_DecodeStreamSetup_AceInputCdr);
BENCHMARK(BM_DecodeStreamSetup_WireReader);

// Supplies main and reads the library's options: --benchmark_filter=Decode, for example, picks the
// 8 of the 14 names above that contain Decode, the two stream set-ups among them.
BENCHMARK_MAIN();
