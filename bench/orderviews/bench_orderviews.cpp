// The order views under a flood of execution reports: the working orders, the history and the positions
// (with the fill alerts) fed by a trade client's real dispatch, without a connection.
//
// Burst: 10,000 reports for 500 orders (each acknowledged, filled lot by lot, amended once and cancelled
// with the rest, the orders interleaved so that all 500 work at once) are queued by the dispatch first;
// the time is the main thread's, from the first event it delivers to the last repaint of the three pages.
//
// Steady: 1,000 reports a second from a thread of their own, as the network thread sends them, for two
// seconds; the counter is the share of the wall time the main thread was busy.

#include "client/tradeclient/TradeClient.h"
#include "orders/views/FillAlertsDialog.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/RejectAlertsDialog.h"
#include "orders/views/UserPositionDialog.h"
#include "orders/views/WorkingOrderDialog.h"
#include "shell/QTableWidgetEx.h"
#include "shell/QTreeWidgetWithGrid.h"
#include "shell/ShellClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <ace/Log_Msg.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kAccounts[] = {7, 8};
constexpr int kInstruments = 5;
constexpr int kOrders = 500;
constexpr int kReportsPerOrder = 20; // new, 17 partial fills, a replace, the cancel of the rest
constexpr int kOrderQty = 20;

std::string prefixed(char letter, std::uint32_t number) {
    std::string text(1, letter);
    text += std::to_string(number);
    return text;
}

// A client whose caches are filled and whose reports arrive through its own dispatch.
class BenchClient : public TradeClient {
public:
    BenchClient() {
        // Initialised before the accounts arrive: no synchronisation to wait for, positions are posted.
        dispatchAll();
        auto list = std::make_unique<AccountList>();
        zeroRecord(*list);
        list->MsgType = ACCOUNT_LIST;
        list->CompleteFlag = 1;
        for (const std::uint32_t id : kAccounts) {
            AccountRecord& a = list->Accounts[list->ItemNumber++];
            a.AccountID = id;
            a.SODNLV = 1e6;
            setFieldText(a.AccountCode, prefixed('A', id));
        }
        onAccountList(*list);
        for (int i = 0; i < kInstruments; ++i) {
            SecurityDefinition d;
            zeroRecord(d);
            d.MsgType = SECURITY_DEFINITION;
            d.SecurityID = instrument(i);
            d.SecurityType = 'F';
            d.DecimalPlace = 1;
            d.TickSize = 0.2f;
            d.TickValue = 10.0f;
            setFieldText(d.Symbol, prefixed('S', d.SecurityID));
            setFieldText(d.InstrumentCode, prefixed('C', d.SecurityID));
            setFieldText(d.SecurityExchange, "SIMX");
            addSecurityDefinition(d);
        }
    }
    ~BenchClient() override { close(); }

    static std::uint32_t instrument(int i) { return 100 + static_cast<std::uint32_t>(i); }

    void receive(const std::string& body) { onReceived(body.data(), static_cast<unsigned>(body.size())); }

protected:
    bool sendData(const char*, unsigned) override { return true; }
};

// The reports of the day, encoded, in the order they arrive: step k of every order, then step k + 1.
std::vector<std::string> dayOfReports() {
    std::vector<Order> orders(kOrders);
    for (int n = 0; n < kOrders; ++n) {
        Order& r = orders[static_cast<std::size_t>(n)];
        zeroRecord(r);
        r.MsgType = EXECUTION_REPORT;
        r.Side = n % 2 == 0 ? '1' : '2';
        r.OrdType = '2';
        r.TimeInForce = '0';
        r.AccountID = kAccounts[n % 2];
        r.InstrumentID = BenchClient::instrument(n % kInstruments);
        r.OrderID = 1000 + static_cast<std::uint32_t>(n);
        r.ClOrdID = 1 + static_cast<std::uint32_t>(n);
        r.UserID = 3;
        r.Price = 3000.0 + (n % 50) * 0.2;
        r.OrderQty = kOrderQty;
        r.LeavesQty = kOrderQty;
    }
    std::vector<std::string> bodies;
    bodies.reserve(static_cast<std::size_t>(kOrders) * kReportsPerOrder);
    std::uint32_t msgID = 0;
    std::uint32_t execID = 0;
    for (int step = 0; step < kReportsPerOrder; ++step) {
        for (Order& r : orders) {
            r.MsgID = ++msgID;
            r.TransactTime = 1'800'000'000u + msgID / 100;
            r.LastShares = 0;
            if (step == 0) {
                r.ExecType = ExecType::New;
                r.OrdStatus = OrdStatus::New;
            } else if (step < kReportsPerOrder - 2) {
                r.ExecType = ExecType::PartialFill;
                r.OrdStatus = OrdStatus::PartiallyFilled;
                r.LastShares = 1;
                r.LastPx = r.Price;
                r.AvgPx = r.Price;
                r.CumQty += 1;
                r.LeavesQty = r.OrderQty - r.CumQty;
                r.Fees = r.CumQty * 2.0;
                setFieldText(r.ExecID, prefixed('E', ++execID));
            } else if (step == kReportsPerOrder - 2) {
                r.ExecType = ExecType::Replaced;
                r.OrdStatus = OrdStatus::Replaced;
                r.Price += r.Side == '1' ? -0.2 : 0.2;
                r.ClOrdID += kOrders;
            } else {
                r.ExecType = ExecType::Canceled;
                r.OrdStatus = OrdStatus::Canceled;
                r.LeavesQty = 0;
            }
            bodies.push_back(encodeMessage(r));
        }
    }
    return bodies;
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The windows as the main window makes them, each shown (the worst case: all three paint). The mask
// leaves some out, to see what each one costs: 1 working orders, 2 history, 4 positions, 8 the alerts.
struct Views {
    explicit Views(int mask) {
        if (mask & 2) {
            history = std::make_unique<OrderHistoryDialog>(nullptr);
            pages.push_back(history.get());
            watch(history->table()->viewport());
        }
        if (mask & 1) {
            working = std::make_unique<WorkingOrderDialog>(nullptr);
            working->setOrderHistoryDialog(history.get());
            pages.push_back(working.get());
            watch(working->table()->viewport());
        }
        if (mask & 4) {
            positions = std::make_unique<UserPositionDialog>(nullptr, true);
            pages.push_back(positions.get());
            watch(positions->tree()->viewport());
        }
        if (mask & 8) {
            fills = std::make_unique<FillAlertsDialog>(&mainWindow);
            rejects = std::make_unique<RejectAlertsDialog>(&mainWindow);
        }
        for (QWidget* page : pages) {
            page->resize(1024, 360);
            page->show();
        }
        QCoreApplication::processEvents();
    }
    void watch(QWidget* viewport) {
        viewport->installEventFilter(&paints);
        ++watched;
    }

    QWidget mainWindow;
    std::unique_ptr<OrderHistoryDialog> history;
    std::unique_ptr<WorkingOrderDialog> working;
    std::unique_ptr<UserPositionDialog> positions;
    std::unique_ptr<FillAlertsDialog> fills;
    std::unique_ptr<RejectAlertsDialog> rejects;
    std::vector<QWidget*> pages;
    PaintCounter paints;
    int watched = 0;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Delivers what is queued and lets the pages repaint what changed: the paints run on the update requests
// that the delivery posted, and on the pages' paint throttles letting go (at most 50 ms after a change).
// Ends once no page holds its painting and a round painted nothing more.
void deliverAndRepaint(const Views& views) {
    int painted = -1;
    int quietRounds = 0;
    for (int round = 0; round < 2000 && quietRounds < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool holding = false;
        for (const QWidget* page : views.pages) {
            holding = holding || !page->updatesEnabled();
        }
        quietRounds = !holding && views.paints.paints == painted ? quietRounds + 1 : 0;
        painted = views.paints.paints;
        if (holding) {
            QThread::usleep(200);
        }
    }
}

void BM_ReportBurstToRepaint(benchmark::State& state) {
    const int mask = 0;
    const std::vector<std::string> bodies = dayOfReports();
    for (auto _ : state) {
        state.PauseTiming();
        BenchClient client;
        setShellTradeClient(&client);
        {
            auto views = std::make_unique<Views>(static_cast<int>(state.range(mask)));
            for (const std::string& body : bodies) {
                client.receive(body);
            }
            const int paintsBefore = views->paints.paints;
            state.ResumeTiming();
            deliverAndRepaint(*views);
            state.PauseTiming();
            state.counters["paints"] = views->paints.paints - paintsBefore;
            if (views->history) {
                state.counters["history_rows"] = views->history->table()->rowCount();
            }
            if (views->positions) {
                int rows = 0;
                for (int i = 0; i < views->positions->tree()->topLevelItemCount(); ++i) {
                    rows += views->positions->tree()->topLevelItem(i)->childCount();
                }
                state.counters["position_rows"] = rows;
            }
        }
        QCoreApplication::sendPostedEvents();
        setShellTradeClient(nullptr);
        state.ResumeTiming();
    }
    state.counters["reports"] = static_cast<double>(bodies.size());
}

void BM_SteadyReportsBusyShare(benchmark::State& state) {
    const std::vector<std::string> bodies = dayOfReports();
    const int perSecond = static_cast<int>(state.range(0));
    const int mask = 1;
    const int seconds = 2;
    const std::size_t count = std::min(bodies.size(), static_cast<std::size_t>(perSecond * seconds));
    double busy = 0.0;
    int paints = 0;
    for (auto _ : state) {
        BenchClient client;
        setShellTradeClient(&client);
        {
            auto views = std::make_unique<Views>(static_cast<int>(state.range(mask)));
            std::atomic<bool> done{false};
            const double cpuBefore = threadCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            // The network thread's part: one report at each step of the clock.
            std::thread feeder([&] {
                const auto start = std::chrono::steady_clock::now();
                for (std::size_t i = 0; i < count; ++i) {
                    std::this_thread::sleep_until(
                        start +
                        std::chrono::microseconds(1'000'000LL * static_cast<long long>(i) / perSecond));
                    client.receive(bodies[i]);
                }
                done = true;
            });
            // The main thread sleeps in its event loop and wakes for the posted events, as in the program.
            QEventLoop loop;
            QTimer check;
            QObject::connect(&check, &QTimer::timeout, [&] {
                if (done.load()) {
                    loop.quit();
                }
            });
            check.start(20);
            loop.exec();
            feeder.join();
            deliverAndRepaint(*views);
            busy = (threadCpuSeconds() - cpuBefore) / (static_cast<double>(wall.nsecsElapsed()) * 1e-9);
            paints = views->paints.paints;
        }
        QCoreApplication::sendPostedEvents();
        setShellTradeClient(nullptr);
    }
    state.counters["gui_busy_share"] = busy;
    state.counters["paints"] = paints;
    state.counters["reports"] = static_cast<double>(count);
}

} // namespace

BENCHMARK(BM_ReportBurstToRepaint)
    ->Arg(15)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SteadyReportsBusyShare)
    ->Args({1000, 0})
    ->Args({1000, 15})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Args({1000, 4})
    ->Args({1000, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The dispatch and the views log every order message: the measurement is of the views, not of the log.
    ACE_Log_Msg::instance()->priority_mask(0, ACE_Log_Msg::PROCESS);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
