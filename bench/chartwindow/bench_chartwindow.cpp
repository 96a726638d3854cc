// What a chart window costs the GUI thread. Run by hand (offscreen):
//   build/bin/bench_chartwindow
// BM_Repaint paints a 1200 x 700 price pane over a series of 10,000 bars with three overlays (MA, EMA,
// BBANDS) and the MACD pane below it, at zoom level 5 (287 bars shown) and 6 (381 shown); the goal is under
// 8 ms per repaint of both (the Time column, in milliseconds).
// BM_TradeOnTheLastBar is one live trade on the last bar as the chart handles it: the live bar read from the
// trade client's side, folded into the series, and both panes painted again. The counter gui_share_10_per_s
// is the share of the GUI thread that 10 trades a second take (goal under 0.10).
#include "chart/model/ChartDataMerger.h"
#include "chart/model/ChartDataSource.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/ChartTemplate.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QTIndicator.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellClient.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kBars = 10000;
constexpr int kInstrument = 201;
constexpr std::uint32_t kFirstTime = 1600000020u;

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

// The bars of a deterministic random walk around 3500, a minute apart.
std::vector<BarRecord> walk() {
    std::vector<BarRecord> bars;
    unsigned state = 12345u;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    double price = 3500.0;
    for (int i = 0; i < kBars; ++i) {
        const double open = price;
        const double close = open + (next() - 0.5) * 8.0;
        bars.push_back({kFirstTime + 60u * static_cast<unsigned>(i), static_cast<float>(open),
                        static_cast<float>(close), static_cast<float>(std::max(open, close) + next() * 3.0),
                        static_cast<float>(std::min(open, close) - next() * 3.0),
                        static_cast<std::int32_t>(100 + next() * 900)});
        price = close;
    }
    return bars;
}

// The live bar of the series' last minute, moved by every trade.
class BenchSource : public ChartDataSource {
public:
    std::optional<SecurityDefinition> security(std::uint32_t) const override { return std::nullopt; }
    std::uint32_t nextRequestID() override { return ++m_id; }
    bool requestBarData(char, int, bool, char, std::uint32_t, std::uint32_t, std::uint32_t, std::uint16_t,
                        bool, bool) override {
        return false;
    }
    bool requestTickData(int, bool, std::uint16_t, char, std::uint32_t, std::uint32_t,
                         std::uint32_t) override {
        return false;
    }
    std::optional<BarRequestEntry> barDataRequest(std::uint32_t) const override { return std::nullopt; }
    bool setBarDataReceived(std::uint32_t, std::uint16_t) override { return false; }
    void endBarDataRequest(std::uint32_t) override {}
    std::optional<TickRequestEntry> tickDataRequest(std::uint32_t) const override { return std::nullopt; }
    void endTickDataRequest(std::uint32_t) override {}
    bool startLiveBar(std::uint32_t, char) override { return true; }
    void stopLiveBar(std::uint32_t, char) override {}
    std::optional<BarRecord> liveBar(std::uint32_t, char) const override { return live; }
    std::vector<BarRecord> liveBars(std::uint32_t, char) const override { return {live}; }

    BarRecord live{};

private:
    std::uint32_t m_id = 0;
};

// A price pane over the walk with its overlays, and the MACD pane below it.
struct Chart {
    ChartTemplate chartTemplate;
    BarDataAdaptor series{'0', kInstrument};
    DataAdaptor* slot = &series;
    std::unique_ptr<QCandleStick> price;
    std::unique_ptr<QTIndicator> macd;
    QImage pricePicture{1200, 700, QImage::Format_ARGB32_Premultiplied};
    QImage macdPicture{1200, 200, QImage::Format_ARGB32_Premultiplied};

    explicit Chart(int zoom) {
        loadCatalogue();
        chartTemplate.applyPreset(blackThemePreset);
        chartTemplate.setShowCrossLine(true);
        const std::vector<BarRecord> bars = walk();
        series.addBars(static_cast<unsigned short>(bars.size()), bars.data());
        price = std::make_unique<QCandleStick>(nullptr, &chartTemplate, &slot, false);
        price->resize(1200, 700);
        for (int level = 2; level < zoom; ++level) {
            price->zoomInOrOut(-1);
        }
        price->moveToLastBar();
        price->addOverlayIndicator("MA", defaultIndicatorInfo("MA"));
        price->addOverlayIndicator("EMA", defaultIndicatorInfo("EMA"));
        price->addOverlayIndicator("BBANDS", defaultIndicatorInfo("BBANDS"));
        price->setCursorFromGlobal(price->mapToGlobal(QPoint(600, 300)));
        macd = std::make_unique<QTIndicator>("MACD", defaultIndicatorInfo("MACD"), false);
        macd->setCandleStick(price.get());
        macd->setDataAdaptorSlot(&slot);
        macd->resize(1200, 200);
    }
    void paint() {
        price->render(&pricePicture);
        macd->render(&macdPicture);
    }
};

void BM_Repaint(benchmark::State& state) {
    Chart chart(static_cast<int>(state.range(0)));
    state.counters["shown"] = chart.price->shownCount() + 1;
    for (auto _ : state) {
        chart.paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Repaint)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_TradeOnTheLastBar(benchmark::State& state) {
    BenchSource source;
    Chart chart(5);
    ChartDataMerger merger(source);
    merger.setSeries(&chart.series);
    BarRecord last{};
    chart.series.barAt(chart.series.size() - 1, &last);
    source.live = last;
    int trades = 0;
    for (auto _ : state) {
        ++trades;
        source.live.Close = last.Close + 0.2f * static_cast<float>(trades % 5);
        source.live.High = std::max(source.live.High, source.live.Close);
        source.live.Volume = last.Volume + trades;
        const LiveBarResult result = merger.onMarketDataUpdate(kInstrument);
        benchmark::DoNotOptimize(result.changed);
        if (chart.price->isLastBarShown()) {
            chart.price->moveToLastBar();
        }
        chart.paint();
    }
    // 10 x the seconds per trade: the iterations over 10, as a rate, inverted.
    state.counters["gui_share_10_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 10.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TradeOnTheLastBar)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The panes read the instrument's definition and quote from the trade client: one without a connection.
    TradeClient client;
    setShellTradeClient(&client);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setShellTradeClient(nullptr);
    return 0;
}
