// The simulator under load: 20 clients, each subscribed to every instrument of the built-in configuration,
// for a fixed window of 3 seconds per case. Reports the market-data frames the server sent and the
// clients received per second, and every dropped or lost connection. Also the cost of one market step with
// its encoded update.

#include "client/wire/WireCodec.h"
#include "sim/LoadRun.h"
#include "sim/PriceWalk.h"
#include "sim/Simulator.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace quorvex::sim;

namespace {

void BM_MarketDataFanOut(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const double rate = static_cast<double>(state.range(1));
    const SimConfig config = loadConfig(clients, rate);
    std::vector<uint32_t> instruments;
    for (const InstrumentSpec& s : config.instruments) {
        instruments.push_back(s.id);
    }
    LoadResult r;
    SimStats before, after;
    for (auto _ : state) {
        Simulator sim(config);
        if (!sim.start()) {
            state.SkipWithError("the simulator did not start");
            return;
        }
        r = runLoad(
            sim.port(), clients, instruments, 3000, [&] { before = sim.stats(); },
            [&] { after = sim.stats(); });
        state.SetIterationTime(r.seconds);
    }
    state.counters["target_per_s"] = rate * static_cast<double>(instruments.size()) * clients;
    state.counters["sent_per_s"] =
        static_cast<double>(after.marketDataSent - before.marketDataSent) / r.seconds;
    state.counters["received_per_s"] = static_cast<double>(r.updates) / r.seconds;
    state.counters["MB_per_s"] = static_cast<double>(r.bytes) / r.seconds / 1e6;
    state.counters["logged_on"] = r.loggedOn;
    state.counters["dropped"] = static_cast<double>(after.connectionsDropped);
    state.counters["disconnected"] = r.disconnected;
    state.counters["bad_frames"] = r.badFrames;
}
BENCHMARK(BM_MarketDataFanOut)
    ->Args({20, 300})
    ->Args({20, 600})
    ->Args({20, 1500})
    ->Args({20, 5000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StepAndEncode(benchmark::State& state) {
    const SimConfig config = SimConfig::builtInDefault();
    PriceWalk walk(config.instruments.front(), config.seed, 0.35);
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    for (auto _ : state) {
        const PriceWalk::Change change = walk.step();
        u.ChangeBits = change.bits;
        u.LastPx = walk.quote().prices[QuoteState::LastPx];
        benchmark::DoNotOptimize(encodeMessage(u));
    }
}
BENCHMARK(BM_StepAndEncode);

} // namespace

// The simulator's thread runs a Qt event loop, which needs the application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
