// A price ladder of 40 rows and the price-depth panel, both shown (offscreen), for one instrument whose
// quotes move every update; the ladder's account has working orders on both sides.
//
// BM_LadderRepaint: one quote merged into the trade client and its events delivered (the panel refreshed
// and painted, untimed); then the ladder's cells refreshed and its table painted at once: the time of that
// (goal: under 2 ms).
//
// BM_FrameToScreen: a feeder thread merges 1,000 quotes a second for 3 seconds while the event loop runs
// as in the program; each quote's delay is the time from its arrival to the end of the first paint of the
// ladder that shows it. Reported as counters p50_ms, p99_ms and max_ms (goal: p99 under 16 ms), with the
// number of ladder frames painted.

#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "quotes/ladder/PriceDepthDialog.h"
#include "quotes/ladder/ReflectorDialog.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kInstrument = 35;
constexpr std::uint32_t kAccount = 7;
constexpr int kPriceRows = 38; // 40 table rows

class BenchClient : public TradeClient {
public:
    ~BenchClient() override { close(); }
    using TradeClient::addSecurityDefinition;
    using TradeClient::dispatchAll;
    using TradeClient::onAccountList;
    using TradeClient::onExecutionReport;
    using TradeClient::onMarketDataUpdate;
};

SecurityDefinition definition() {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = SECURITY_DEFINITION;
    d.SecurityID = kInstrument;
    d.SecurityType = 'F';
    d.DecimalPlace = 1;
    d.TickSize = 0.2f;
    d.TickValue = 10.0f;
    d.VersionNumber = 1;
    d.OrdTypeMask = 0xFFFFFFFFu;
    setFieldText(d.Symbol, "S35");
    setFieldText(d.InstrumentCode, "C35");
    setFieldText(d.SecurityExchange, "SIMX");
    return d;
}

// Update n: the best bid walks up and down a few ticks around 3000.0, with five levels a side; Time
// carries n, so a frame can tell which quote it shows.
MarketDataUpdate quote(std::uint32_t n) {
    MarketDataUpdate u;
    std::memset(&u, 0, sizeof u);
    u.MsgType = 'X';
    u.SecurityID = kInstrument;
    u.Time = n;
    u.ChangeBits = 0xFFFFFFFFu & ~1u;
    const int step = static_cast<int>(n % 16);
    const int offset = step < 8 ? step : 16 - step;
    const float bid = 3000.0f + 0.2f * static_cast<float>(offset);
    u.LastPx = bid;
    u.LastVol = 1 + static_cast<std::int32_t>(n % 7);
    u.TotalVol = static_cast<std::int32_t>(1000 + n);
    u.YDSP = 2990.0f;
    u.Opening = 2995.0f;
    u.High = 3010.0f;
    u.Low = 2980.0f;
    for (int level = 0; level < 5; ++level) {
        u.DepthPrices[kBestBidEntry - level] = bid - 0.2f * static_cast<float>(level);
        u.DepthVolumes[kBestBidEntry - level] = 10 + static_cast<std::int32_t>((n + 3u * level) % 40);
        u.DepthPrices[kBestAskEntry + level] = bid + 0.2f * static_cast<float>(level + 1);
        u.DepthVolumes[kBestAskEntry + level] = 12 + static_cast<std::int32_t>((n + 5u * level) % 40);
    }
    return u;
}

Order workingOrder(std::uint32_t orderId, char side, double price, int quantity) {
    Order o;
    zeroRecord(o);
    o.MsgType = EXECUTION_REPORT;
    o.ExecType = '0';
    o.OrdStatus = '0';
    o.OrdType = '2';
    o.Side = side;
    o.AccountID = kAccount;
    o.InstrumentID = kInstrument;
    o.OrderID = orderId;
    o.ClOrdID = orderId;
    o.MsgID = orderId;
    o.Price = price;
    o.OrderQty = quantity;
    o.LeavesQty = quantity;
    o.TransactTime = 1'800'000'000;
    return o;
}

// The client, one ladder and the panel, shown and live.
struct Scene {
    BenchClient client;
    ReflectorDialog* ladder = nullptr;
    PriceDepthDialog* panel = nullptr;

    Scene() {
        setShellTradeClient(&client);
        client.addSecurityDefinition(definition());
        AccountList accounts;
        zeroRecord(accounts);
        accounts.MsgType = ACCOUNT_LIST;
        accounts.CompleteFlag = 1;
        accounts.ItemNumber = 1;
        accounts.Accounts[0].AccountID = kAccount;
        setFieldText(accounts.Accounts[0].AccountCode, "BENCH-7");
        client.onAccountList(accounts);
        client.dispatchAll();
        client.onMarketDataUpdate(quote(0));
        std::uint32_t id = 500;
        for (const double price : {2998.0, 2998.0, 2997.4, 2999.0}) {
            Order o = workingOrder(++id, '1', price, 2);
            client.onExecutionReport(&o, true);
        }
        for (const double price : {3002.0, 3003.0, 3003.0}) {
            Order o = workingOrder(++id, '2', price, 3);
            client.onExecutionReport(&o, true);
        }
        const QRect geometry(20, 20, 351, 774);
        ladder = new ReflectorDialog(nullptr, QStringLiteral("{bench}"), kAccount, kInstrument, 1, kPriceRows,
                                     false, &geometry);
        ladder->show();
        panel = new PriceDepthDialog(nullptr, 0);
        panel->resize(360, 512);
        panel->show();
        panel->setInstrument(kInstrument);
        QCoreApplication::processEvents();
    }
    ~Scene() {
        delete ladder;
        delete panel;
        QCoreApplication::sendPostedEvents();
        setShellTradeClient(nullptr);
    }
};

void BM_LadderRepaint(benchmark::State& state) {
    Scene scene;
    std::uint32_t n = 1;
    QWidget* viewport = scene.ladder->table()->viewport();
    QWidget* panelViewport = scene.panel->bidTable()->viewport();
    for (auto _ : state) {
        // The quote arrives and the panel follows it, untimed.
        scene.client.onMarketDataUpdate(quote(n++));
        QCoreApplication::sendPostedEvents();
        scene.panel->refreshNow();
        panelViewport->repaint();
        scene.panel->askTable()->viewport()->repaint();
        // The ladder's turn: its cells refreshed and its table painted.
        const auto start = std::chrono::steady_clock::now();
        scene.ladder->refreshNow();
        viewport->repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["rows"] = scene.ladder->rowCount();
}

// Records when each ladder frame ends and which quote it showed.
class FrameWatch : public QObject {
public:
    FrameWatch(ReflectorDialog* ladder) : m_ladder(ladder) {}
    struct Frame {
        std::chrono::steady_clock::time_point end;
        std::uint32_t quote;
    };
    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Let the paint run, then note its end.
            const bool handled = watched->event(event);
            frames.push_back({std::chrono::steady_clock::now(), m_ladder->quoteTime()});
            return handled;
        }
        return false;
    }

private:
    ReflectorDialog* m_ladder;
};

void BM_FrameToScreen(benchmark::State& state) {
    constexpr int kRate = 1000;
    constexpr int kSeconds = 3;
    constexpr std::uint32_t kQuotes = kRate * kSeconds;
    for (auto _ : state) {
        Scene scene;
        FrameWatch watch(scene.ladder);
        scene.ladder->table()->viewport()->installEventFilter(&watch);
        std::vector<std::chrono::steady_clock::time_point> arrival(kQuotes + 1);
        std::atomic<bool> done{false};
        std::thread feeder([&] {
            const auto start = std::chrono::steady_clock::now();
            for (std::uint32_t n = 1; n <= kQuotes; ++n) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000 / kRate) * n);
                arrival[n] = std::chrono::steady_clock::now();
                scene.client.onMarketDataUpdate(quote(n));
            }
            done = true;
        });
        QElapsedTimer timer;
        timer.start();
        while (!done.load() || timer.elapsed() < (kSeconds + 1) * 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (done.load() && !watch.frames.empty() && watch.frames.back().quote == kQuotes) {
                break;
            }
        }
        feeder.join();
        QCoreApplication::processEvents();

        // Each quote is on screen at the end of the first frame that shows it or a later one.
        std::vector<double> delays;
        delays.reserve(kQuotes);
        std::uint32_t next = 1;
        for (const FrameWatch::Frame& f : watch.frames) {
            for (; next <= f.quote && next <= kQuotes; ++next) {
                delays.push_back(std::chrono::duration<double, std::milli>(f.end - arrival[next]).count());
            }
        }
        if (delays.empty()) {
            state.SkipWithError("no frame showed a quote");
            return;
        }
        std::sort(delays.begin(), delays.end());
        const auto at = [&](double q) {
            return delays[std::min(delays.size() - 1, std::size_t(q * delays.size()))];
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = delays.back();
        state.counters["frames"] = static_cast<double>(watch.frames.size());
        state.counters["quotes_shown"] = static_cast<double>(delays.size());
    }
}

} // namespace

BENCHMARK(BM_LadderRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FrameToScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
