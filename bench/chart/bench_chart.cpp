// What every repaint of a chart computes: the indicators of its panes over the shown window. Run by hand:
//   build/bin/bench_chart
// BM_RepaintIndicators recomputes MA, MACD and BBANDS (default parameters) over the last 300 bars of a
// series of 10,000, as a price pane with two overlays and one indicator pane does on every paint; the goal
// is well under 0.5 ms per repaint (the Time column, in microseconds).
#include "chart/model/IndicatorCalculator.h"
#include "chart/model/IndicatorCatalogue.h"
#include "client/core/DataAdaptor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBars = 10000;
constexpr int kShown = 300;

// A bar series filled the way the chart's series is, from a deterministic random walk around 3500.
class BenchSeries : public DataAdaptor {
public:
    BenchSeries() {
        unsigned state = 12345u;
        auto next = [&state]() {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / double(1u << 24);
        };
        double price = 3500.0;
        for (int i = 0; i < kBars; ++i) {
            const double open = price;
            const double close = open + (next() - 0.5) * 8.0;
            writeBarValues(i, 1600000000u + 60u * static_cast<unsigned>(i), open,
                           std::max(open, close) + next() * 3.0, std::min(open, close) - next() * 3.0, close,
                           100.0 + std::floor(next() * 900.0));
            price = close;
        }
        setSizeUnlocked(kBars);
        setDecimalPlace(1);
    }
};

void loadCatalogue() {
    static const bool loaded = [] {
        loadIndicatorCatalogue(QStringLiteral(QUORVEX_BIN_DIR "/Quorvex.dat"));
        buildDefaultIndicatorInfos();
        return !indicatorCatalogue().empty();
    }();
    if (!loaded) {
        std::fprintf(stderr, "no indicator catalogue in %s\n", QUORVEX_BIN_DIR "/Quorvex.dat");
        std::exit(1);
    }
}

void BM_RepaintIndicators(benchmark::State& state) {
    loadCatalogue();
    const BenchSeries series;
    const char* names[] = {"MA", "MACD", "BBANDS"};
    IndicatorInfoWithNames sets[3];
    IndicatorCalculator calculators[3];
    for (int i = 0; i < 3; ++i) {
        sets[i] = defaultIndicatorInfo(names[i]);
    }
    IndicatorSeriesList out[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const bool ok = calculators[i].calculate(names[i], &series, kBars - kShown, kBars - 1, out[i],
                                                     &sets[i].info.optInputValues);
            benchmark::DoNotOptimize(ok);
            double min = 0;
            double max = 0;
            getSeriesRange(out[i], &min, &max);
            benchmark::DoNotOptimize(max);
        }
    }
}
BENCHMARK(BM_RepaintIndicators)->Unit(benchmark::kMicrosecond);

// Bollinger bands of an instrument with 6 price decimals, computed on a scaled copy of the prices.
void BM_RepaintScaledBands(benchmark::State& state) {
    loadCatalogue();
    BenchSeries series;
    series.setDecimalPlace(6);
    const IndicatorInfoWithNames set = defaultIndicatorInfo("BBANDS");
    IndicatorCalculator calculator;
    IndicatorSeriesList out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculator.calculate("BBANDS", &series, kBars - kShown, kBars - 1, out,
                                                      &set.info.optInputValues));
    }
}
BENCHMARK(BM_RepaintScaledBands)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
