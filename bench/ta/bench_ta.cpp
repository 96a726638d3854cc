// Time per bar of the indicators the charts use most, over 100,000 bars, called the way the chart calls
// them (one call over the whole range into preallocated outputs). Run by hand:
//   build/bin/bench_ta
// The "ns_per_bar" counter is the figure to compare.
#include "ta/ta_libc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Every input and output vector has this length, and every call runs over the inclusive range 0 to
// kBars - 1, so changing it here keeps buffers, ranges and the per-bar figure in step.
constexpr int kBars = 100000;

struct Bars {
    std::vector<double> open, high, low, close, volume;
    Bars() {
        open.resize(kBars);
        high.resize(kBars);
        low.resize(kBars);
        close.resize(kBars);
        volume.resize(kBars);
        // A deterministic random walk around 3500 with bars of a few ticks.
        unsigned state = 12345u;
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on each run. The
        // shift drops the low 8 bits, the least random ones of such a generator, and dividing the
        // remaining 24 bits by 2^24 gives a value from 0 up to but not including 1.
        auto next = [&state]() {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / double(1u << 24);
        };
        double price = 3500.0;
        // Each bar draws four numbers in a fixed order: close, high, low, volume. Reordering or
        // adding a draw changes the whole series, and figures taken before and after are then from
        // different data.
        for (int i = 0; i < kBars; ++i) {
            const double o = price;
            const double c = o + (next() - 0.5) * 8.0;
            open[size_t(i)] = o;
            close[size_t(i)] = c;
            // The wicks start from the larger and smaller of open and close, so low <= open, close
            // <= high holds for each bar. With open 3500 and close 3502, the high lies in 3502 to
            // 3505 and the low in 3497 to 3500.
            high[size_t(i)] = std::max(o, c) + next() * 3.0;
            low[size_t(i)] = std::min(o, c) - next() * 3.0;
            volume[size_t(i)] = 100.0 + std::floor(next() * 900.0);
            // The next bar opens at this close, so the series has no gaps.
            price = c;
        }
    }
};

// Built on the first call and then shared read-only. The benchmarks call it ahead of their timed
// loop, which keeps the generation out of the figures.
const Bars& bars() {
    static const Bars b;
    return b;
}

// The counter is multiplied by the iterations, divided by the time and then inverted, which gives
// seconds per bar. If one pass takes 200 microseconds, that is 100,000 / 0.0002 = 5e8 bars a
// second, inverted 2e-9, shown as 2n.
void perBar(benchmark::State& state) {
    state.counters["ns_per_bar"] = benchmark::Counter(
        double(kBars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The library packs results from index 0 and reports in beg the bar the first one belongs to, in
// nb how many there are. A 30-bar average gives beg = 29 and nb = 99,971, so kBars elements are
// enough.
struct Outputs {
    std::vector<double> a = std::vector<double>(kBars), b = std::vector<double>(kBars),
                        c = std::vector<double>(kBars);
    std::vector<int> signals = std::vector<int>(kBars);
    int beg = 0, nb = 0;
};

void BM_MA_SMA(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_MA(0, kBars - 1, d.close.data(), 30, TA_MAType_SMA, &o.beg, &o.nb, o.a.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_MA_EMA(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_MA(0, kBars - 1, d.close.data(), 30, TA_MAType_EMA, &o.beg, &o.nb, o.a.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_BBANDS(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_BBANDS(0, kBars - 1, d.close.data(), 20, 2.0, 2.0, TA_MAType_SMA, &o.beg, &o.nb, o.a.data(),
                  o.b.data(), o.c.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_MACD(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        // Receives the MACD line in a, the signal line in b and their difference in c.
        TA_MACD(0, kBars - 1, d.close.data(), 12, 26, 9, &o.beg, &o.nb, o.a.data(), o.b.data(), o.c.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_RSI(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_RSI(0, kBars - 1, d.close.data(), 14, &o.beg, &o.nb, o.a.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_STOCH(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_STOCH(0, kBars - 1, d.high.data(), d.low.data(), d.close.data(), 5, 3, TA_MAType_SMA, 3,
                 TA_MAType_SMA, &o.beg, &o.nb, o.a.data(), o.b.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_ADX(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_ADX(0, kBars - 1, d.high.data(), d.low.data(), d.close.data(), 14, &o.beg, &o.nb, o.a.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

void BM_SAR(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_SAR(0, kBars - 1, d.high.data(), d.low.data(), 0.02, 0.2, &o.beg, &o.nb, o.a.data());
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

// Candlestick patterns: one pass over the bars with running candle averages, nothing allocated.
using Pattern = TA_RetCode (*)(int, int, const double*, const double*, const double*, const double*, int*,
                               int*, int*);

// The pattern is reached through one indirect call per pass, a cost that vanishes over the whole
// range.
void patternBenchmark(benchmark::State& state, Pattern pattern) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        pattern(0, kBars - 1, d.open.data(), d.high.data(), d.low.data(), d.close.data(), &o.beg, &o.nb,
                o.signals.data());
        benchmark::DoNotOptimize(o.signals.data());
    }
    perBar(state);
}

void BM_CDLENGULFING(benchmark::State& state) {
    patternBenchmark(state, TA_CDLENGULFING);
}

void BM_CDLDOJI(benchmark::State& state) {
    patternBenchmark(state, TA_CDLDOJI);
}

void BM_CDLHAMMER(benchmark::State& state) {
    patternBenchmark(state, TA_CDLHAMMER);
}

// Has its own loop because the extra penetration argument does not fit the Pattern signature. With
// 0.3, a first candle falling from 3510 to 3500 needs a third close above 3503.
void BM_CDLMORNINGSTAR(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    for (auto _ : state) {
        TA_CDLMORNINGSTAR(0, kBars - 1, d.open.data(), d.high.data(), d.low.data(), d.close.data(), 0.3,
                          &o.beg, &o.nb, o.signals.data());
        benchmark::DoNotOptimize(o.signals.data());
    }
    perBar(state);
}

// The same MACD through the abstract interface, as the chart's calculator calls it.
void BM_MACD_Abstract(benchmark::State& state) {
    const Bars& d = bars();
    Outputs o;
    const TA_FuncHandle* handle = nullptr;
    // The lookup by name is done once and stays outside the timing.
    TA_GetFuncHandle("MACD", &handle);
    for (auto _ : state) {
        TA_ParamHolder* params = nullptr;
        // Allocating, binding and freeing the holder are timed on purpose: the gap to BM_MACD is
        // the cost of the interface. The periods are left at their defaults, 12, 26 and 9, the
        // values BM_MACD passes.
        TA_ParamHolderAlloc(handle, &params);
        // The holder keeps the pointers, so inputs and outputs must be bound before TA_CallFunc
        // and outlive it.
        TA_SetInputParamRealPtr(params, 0, d.close.data());
        TA_SetOutputParamRealPtr(params, 0, o.a.data());
        TA_SetOutputParamRealPtr(params, 1, o.b.data());
        TA_SetOutputParamRealPtr(params, 2, o.c.data());
        TA_CallFunc(params, 0, kBars - 1, &o.beg, &o.nb);
        TA_ParamHolderFree(params);
        benchmark::DoNotOptimize(o.a.data());
    }
    perBar(state);
}

} // namespace

BENCHMARK(BM_MA_SMA);
BENCHMARK(BM_MA_EMA);
BENCHMARK(BM_BBANDS);
BENCHMARK(BM_MACD);
BENCHMARK(BM_RSI);
BENCHMARK(BM_STOCH);
BENCHMARK(BM_ADX);
BENCHMARK(BM_SAR);
BENCHMARK(BM_MACD_Abstract);
BENCHMARK(BM_CDLENGULFING);
BENCHMARK(BM_CDLDOJI);
BENCHMARK(BM_CDLMORNINGSTAR);
BENCHMARK(BM_CDLHAMMER);

BENCHMARK_MAIN();
