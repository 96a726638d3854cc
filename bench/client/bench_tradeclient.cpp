// Two measurements of the trade client.
//
// Market data: a local server writes incremental quote frames as fast as the loopback takes them; the
// client receives, decodes, merges, re-values a logical position and posts the quote event coalesced (at
// most one queued per window and instrument) to 0, 1 or 5 quote windows, which the main thread delivers.
// Beside it, in the same run, the raw frame rate of the connection library on the same loopback: a
// connection object whose received signal only counts.
//
// Start-up: time from the LOGON reply to "initialised" for 10,000 instruments and 5,000 stored order
// messages, with the server's answers fed straight into the dispatch (no network).

#include "app/core/Logger.h"
#include "client/tradeclient/TradeClient.h"
#include "net/asynch_tcp_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kInstrument = 35;
constexpr std::uint32_t kMarker = 36; // the instrument of the last frame

SecurityDefinition definition(std::uint32_t id) {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = SECURITY_DEFINITION;
    d.SecurityID = id;
    d.SecurityType = 'F';
    d.DecimalPlace = 2;
    d.TickSize = 0.01f;
    d.TickValue = 10.0f;
    d.VersionNumber = 1;
    char text[16];
    std::snprintf(text, sizeof text, "S%u", static_cast<unsigned>(id));
    setFieldText(d.Symbol, text);
    std::snprintf(text, sizeof text, "C%u", static_cast<unsigned>(id));
    setFieldText(d.InstrumentCode, text);
    setFieldText(d.SecurityExchange, "SIMX");
    return d;
}

// A listening socket on 127.0.0.1 that, once a client connects, writes `frames` frames, cycling through
// the bodies.
class FrameServer {
public:
    FrameServer(const std::vector<std::string>& bodies, std::size_t frames, const std::string& trailer = {})
        : m_frames(frames) {
        if (!trailer.empty()) {
            const auto n = static_cast<std::uint16_t>(trailer.size());
            m_trailer.push_back(static_cast<char>(n & 0xFF));
            m_trailer.push_back(static_cast<char>(n >> 8));
            m_trailer += trailer;
        }
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        for (const std::string& body : bodies) {
            const auto n = static_cast<std::uint16_t>(body.size());
            m_frame.push_back(static_cast<char>(n & 0xFF));
            m_frame.push_back(static_cast<char>(n >> 8));
            m_frame += body;
        }
        m_framesPerPattern = bodies.size();
        m_thread = std::thread([this] { run(); });
    }
    ~FrameServer() {
        m_thread.join();
        ::close(m_listener);
    }
    unsigned port() const { return m_port; }

private:
    void run() {
        const int client = ::accept(m_listener, nullptr, nullptr);
        std::string chunk;
        for (int i = 0; i < 256; ++i) {
            chunk += m_frame;
        }
        std::size_t sent = 0;
        while (sent < m_frames) {
            const std::size_t batch =
                std::min<std::size_t>(256, (m_frames - sent + m_framesPerPattern - 1) / m_framesPerPattern);
            const std::size_t bytes = batch * m_frame.size();
            std::size_t done = 0;
            while (done < bytes) {
                const ssize_t n = ::send(client, chunk.data() + done, bytes - done, MSG_NOSIGNAL);
                if (n <= 0) {
                    ::close(client);
                    return;
                }
                done += static_cast<std::size_t>(n);
            }
            sent += batch * m_framesPerPattern;
        }
        if (!m_trailer.empty()) {
            ::send(client, m_trailer.data(), m_trailer.size(), MSG_NOSIGNAL);
        }
        // Keep the connection until the client has read everything and goes.
        char byte;
        while (::recv(client, &byte, 1, 0) > 0) {
        }
        ::close(client);
    }

    int m_listener = -1;
    unsigned m_port = 0;
    std::size_t m_frames;
    std::size_t m_framesPerPattern = 1;
    std::string m_frame;   // one frame of every body
    std::string m_trailer; // one last frame after all others
    std::thread m_thread;
};

// Alternating trades at two prices, so every update changes LastPx, LastVol and TotalVol.
std::vector<std::string> quoteBodies() {
    std::vector<std::string> bodies;
    for (int i = 0; i < 2; ++i) {
        MarketDataUpdate u;
        zeroRecord(u);
        u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
        u.SecurityID = kInstrument;
        u.Time = 1'800'000'000;
        u.ChangeBits = (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol) |
                       (1u << (kMdBitFirstDepthPrice + kBestBidEntry)) |
                       (1u << (kMdBitFirstDepthPrice + kBestAskEntry));
        u.LastPx = i == 0 ? 100.0f : 100.5f;
        u.LastVol = 1 + i;
        u.TotalVol = 1000 + i;
        u.DepthPrices[kBestBidEntry] = 99.5f + static_cast<float>(i);
        u.DepthPrices[kBestAskEntry] = 101.0f + static_cast<float>(i);
        bodies.push_back(encodeMessage(u));
    }
    return bodies;
}

// Counts the market-data events it is given; the other events are only delivered.
std::string markerBody() {
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    u.SecurityID = kMarker;
    u.Time = 1'800'000'000;
    u.ChangeBits = 1u << kMdBitStatus;
    u.Status = '2';
    return encodeMessage(u);
}

class Counter : public QObject {
public:
    std::size_t count = 0;
    bool sawMarker = false;
    void customEvent(QEvent* event) override {
        if (event->type() == MarketDataUpdateEvent::kType) {
            ++count;
            sawMarker = sawMarker || static_cast<MarketDataUpdateEvent*>(event)->getID() == kMarker;
        }
    }
};

class BenchClient : public TradeClient {
public:
    ~BenchClient() override { close(); }
    using TradeClient::addSecurityDefinition;
    using TradeClient::dispatchAll;
    using TradeClient::onExecutionReport;
};

void BM_NettlewireRawFrames(benchmark::State& state) {
    const std::size_t frames = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> bodies = quoteBodies();
    for (auto _ : state) {
        FrameServer server(bodies, frames);
        std::atomic<std::size_t> received{0};
        asynch_tcp_client connection;
        connection.received_signal.connect([&received](const char*, unsigned) { received.fetch_add(1); });
        if (connection.connect("127.0.0.1", server.port()) != 0) {
            state.SkipWithError("connect failed");
            return;
        }
        while (received.load() < frames) {
            std::this_thread::yield();
        }
        connection.disconnect();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Arguments: updates; quote windows; 1 with a position window too; 1 to time the delivery on the main
// thread as well. Counters: the quote events each window was delivered, and the most events one window was
// delivered for one instrument in one turn of the main thread.
void BM_MarketDataThroughClient(benchmark::State& state) {
    const std::size_t frames = static_cast<std::size_t>(state.range(0));
    const int windows = static_cast<int>(state.range(1));
    const std::vector<std::string> bodies = quoteBodies();
    double delivered = 0;
    std::size_t mostPerTurn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchClient client;
        client.addSecurityDefinition(definition(kInstrument));
        client.addSecurityDefinition(definition(kMarker));
        client.dispatchAll(); // no accounts: initialised, so position events are posted
        Order fill;
        zeroRecord(fill);
        fill.MsgType = EXECUTION_REPORT;
        fill.ExecType = ExecType::Fill;
        fill.OrdStatus = OrdStatus::Filled;
        fill.Side = '1';
        fill.AccountID = 9;
        fill.InstrumentID = kInstrument;
        fill.OrderID = 1;
        fill.LastShares = 2;
        fill.CumQty = 2;
        fill.LastPx = 100.0;
        fill.TransactTime = 1'800'000'000;
        client.onExecutionReport(&fill, false);
        // The quote windows, and a position window; no tick chart is open.
        std::vector<std::unique_ptr<Counter>> quoteWindows;
        for (int i = 0; i < windows; ++i) {
            quoteWindows.push_back(std::make_unique<Counter>());
            client.receivers(ReceiverKind::MarketData).add(quoteWindows.back().get());
        }
        Counter positionWindow;
        if (state.range(2) != 0) {
            client.receivers(ReceiverKind::LogicalPosition).add(&positionWindow);
        }
        FrameServer server(bodies, frames, markerBody());
        state.ResumeTiming();
        if (!client.connect("127.0.0.1", server.port())) {
            state.SkipWithError("connect failed");
            return;
        }
        if (state.range(3) == 0 || windows == 0) {
            // Up to the event post: the network thread has handled the last frame (a quote of another
            // instrument); the main thread delivers the queued events afterwards, outside the time.
            while (client.marketData(kMarker) == std::nullopt) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            state.PauseTiming();
            QCoreApplication::sendPostedEvents();
            client.disconnect();
            QCoreApplication::sendPostedEvents();
            state.ResumeTiming();
        } else {
            // Up to the delivery: the main thread sleeps in its event loop and is woken by the posted
            // events, as in the program, until every window has been told of the last frame's instrument.
            QEventLoop loop;
            QTimer check;
            std::vector<std::size_t> seen(quoteWindows.size(), 0);
            QObject::connect(&check, &QTimer::timeout, [&] {
                bool all = true;
                for (std::size_t i = 0; i < quoteWindows.size(); ++i) {
                    // Between two checks the loop ran at least one turn: a bound on the events per turn.
                    mostPerTurn = std::max(mostPerTurn, quoteWindows[i]->count - seen[i]);
                    seen[i] = quoteWindows[i]->count;
                    all = all && quoteWindows[i]->sawMarker;
                }
                if (all) {
                    loop.quit();
                }
            });
            check.start(0);
            loop.exec();
            state.PauseTiming();
            client.disconnect();
            QCoreApplication::sendPostedEvents();
            state.ResumeTiming();
        }
        for (const auto& window : quoteWindows) {
            delivered += static_cast<double>(window->count);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    if (windows > 0) {
        state.counters["events_per_window"] =
            delivered / static_cast<double>(state.iterations()) / static_cast<double>(windows);
        state.counters["most_per_turn"] = static_cast<double>(mostPerTurn);
    }
}

// Answers of a start-up with 10,000 instruments, fed into the dispatch as they would arrive.
void BM_LogonToInitialised(benchmark::State& state) {
    const std::uint32_t instruments = static_cast<std::uint32_t>(state.range(0));
    const std::size_t stored = static_cast<std::size_t>(state.range(1));
    auto feed = [](auto& c, const auto& record) {
        const std::string body = encodeMessage(record);
        c.onReceived(body.data(), static_cast<unsigned>(body.size()));
    };
    class StartClient : public TradeClient {
    public:
        using TradeClient::onConnected;
        using TradeClient::onReceived;
        ~StartClient() override { close(); }
        bool sendData(const char* data, unsigned length) override {
            if (length > 0 && data[0] == MESSAGE_SYNC_REQUEST) {
                MessageSyncRequest r;
                decodeMessage(data, length, r);
                syncs.push_back(r.RequestID);
            }
            return true;
        }
        void storeMessages(std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                Order o;
                zeroRecord(o);
                o.MsgType = EXECUTION_REPORT;
                o.ExecType = '0';
                o.OrdStatus = '0';
                o.Side = '1';
                o.AccountID = 7;
                o.InstrumentID = 1 + static_cast<std::uint32_t>(i % 100);
                o.OrderID = 100000 + static_cast<std::uint32_t>(i);
                o.ClOrdID = 1 + static_cast<std::uint32_t>(i);
                o.MsgID = 1 + static_cast<std::uint32_t>(i);
                o.OrderQty = 1;
                o.LeavesQty = 1;
                o.TransactTime = 1'800'000'000;
                m_storedOrderMessages.push_back(o);
            }
        }
        std::vector<std::uint32_t> syncs;
    };
    std::vector<SecurityDefinition> definitions;
    for (std::uint32_t id = 1; id <= instruments; ++id) {
        definitions.push_back(definition(id));
    }
    for (auto _ : state) {
        state.PauseTiming();
        StartClient c;
        c.storeMessages(stored);
        c.onConnected();
        c.logon("bench", "bench-password");
        LogonResponse logon;
        zeroRecord(logon);
        logon.MsgType = LOGON;
        logon.UserID = 1;
        logon.TradeDate = 20261222;
        auto accounts = std::make_unique<AccountList>();
        zeroRecord(*accounts);
        accounts->MsgType = ACCOUNT_LIST;
        accounts->CompleteFlag = 1;
        accounts->ItemNumber = 1;
        accounts->Accounts[0].AccountID = 7;
        CurrencyUpdate currencies;
        zeroRecord(currencies);
        currencies.MsgType = CURRENCY_UPDATE;
        currencies.Completed = 1;
        auto positions = std::make_unique<PositionReport>();
        zeroRecord(*positions);
        positions->MsgType = POSITION_REPORT;
        positions->Completed = 1;
        state.ResumeTiming();

        feed(c, logon);
        feed(c, *accounts);
        feed(c, currencies);
        feed(c, *positions);
        std::uint32_t next = 1;
        while (next <= instruments) {
            auto list = std::make_unique<SecurityList>();
            zeroRecord(*list);
            list->MsgType = SECURITY_LIST;
            while (next <= instruments && list->ItemNumber < kMaxSecurityListItems) {
                list->Securities[list->ItemNumber].SecurityID = next++;
                list->Securities[list->ItemNumber].VersionNumber = 1;
                ++list->ItemNumber;
            }
            list->Completed = next > instruments ? 1 : 0;
            feed(c, *list);
        }
        for (const SecurityDefinition& d : definitions) {
            feed(c, d);
        }
        for (const std::uint32_t id : c.syncs) {
            RequestCompletion done;
            zeroRecord(done);
            done.MsgType = REQUEST_COMPLETION;
            done.ReqMsgType = MESSAGE_SYNC_REQUEST;
            done.RequestID = id;
            feed(c, done);
        }
        if (!c.isInitialised()) {
            state.SkipWithError("not initialised");
            return;
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_NettlewireRawFrames)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MarketDataThroughClient)
    ->Args({200000, 0, 0, 0})
    ->Args({200000, 1, 0, 0})
    ->Args({200000, 5, 0, 0})
    ->Args({200000, 5, 1, 0})
    ->Args({200000, 1, 0, 1})
    ->Args({200000, 5, 0, 1})
    ->Args({200000, 5, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LogonToInitialised)
    ->Args({10000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program always logs to its file, which keeps debug lines out; so does the benchmark.
    openDiagnosticLog(QDir::currentPath() + QStringLiteral("/bench-log"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
