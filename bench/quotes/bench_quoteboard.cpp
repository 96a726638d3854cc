// Quotes from the network to the screen: a local server writes quote frames for 200 instruments, the real
// trade client receives, merges and announces them, and a visible quote board of 200 rows (offscreen
// platform, painted into its backing store) shows them.
//
// BM_QuoteBoardPaced: 10,000 updates a second for 10 seconds (and 3,000 beside it). Reported: the GUI
// thread's busy share (its CPU time over the wall time, less the benchmark's own bookkeeping), and for
// every update that a repaint shows, the delay from the server writing its frame to the end of that
// repaint (p50, p99; "steady" leaves out the first second). An update that a newer one of the same
// instrument replaced before any repaint is counted in "superseded": the board shows the newest state of
// each instrument, never an older one. BM_RefreshInstrument: one row rewritten from a new quote, no paint.
//
// BM_ClientRateWithBoard: the server writes as fast as the loopback takes; the rate at which the trade
// client takes in updates while the board listens and repaints, beside the connection library's raw
// frame rate measured on the same loopback in the same run.

#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "client/tradeclient/TradeClient.h"
#include "net/asynch_tcp_client.h"
#include "quotes/board/HotQuotesDialog.h"
#include "quotes/core/HotQuoteColumns.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kFirstInstrument = 1001;
constexpr std::uint32_t kInstruments = 200;
constexpr std::uint32_t kMarker = 2001; // the instrument of the flood's last frame, not on the board

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

SecurityDefinition definition(std::uint32_t id) {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = SECURITY_DEFINITION;
    d.SecurityID = id;
    d.SecurityType = 'F';
    d.DecimalPlace = 1;
    d.TickSize = 0.2f;
    d.TickValue = 10.0f;
    d.VersionNumber = 1;
    d.OrdTypeMask = 0x1 | 0x40;
    char text[16];
    std::snprintf(text, sizeof text, "S%u", static_cast<unsigned>(id));
    setFieldText(d.Symbol, text);
    std::snprintf(text, sizeof text, "C%u", static_cast<unsigned>(id));
    setFieldText(d.InstrumentCode, text);
    setFieldText(d.SecurityExchange, "SIMX");
    return d;
}

// Update number seq of an instrument: a trade and a new best level each side. TotalVol carries seq, so
// the board's Total Vol cell tells which update it shows.
std::string quoteBody(std::uint32_t instrument, std::uint32_t seq) {
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    u.SecurityID = instrument;
    u.Time = 1'800'000'000 + seq / 10'000;
    u.ChangeBits =
        (1u << kMdBitLastPx) | (1u << kMdBitLastVol) | (1u << kMdBitTotalVol) |
        (1u << (kMdBitFirstDepthPrice + kBestBidEntry)) | (1u << (kMdBitFirstDepthVolume + kBestBidEntry)) |
        (1u << (kMdBitFirstDepthPrice + kBestAskEntry)) | (1u << (kMdBitFirstDepthVolume + kBestAskEntry));
    const float price = 3000.0f + 0.2f * static_cast<float>(seq % 40);
    u.LastPx = price;
    u.LastVol = 1 + static_cast<std::int32_t>(seq % 7);
    u.TotalVol = static_cast<std::int32_t>(seq);
    u.DepthPrices[kBestBidEntry] = price - 0.2f;
    u.DepthVolumes[kBestBidEntry] = 1 + static_cast<std::int32_t>(seq % 11);
    u.DepthPrices[kBestAskEntry] = price + 0.2f;
    u.DepthVolumes[kBestAskEntry] = 1 + static_cast<std::int32_t>(seq % 13);
    return encodeMessage(u);
}

void appendFrame(std::string& out, const std::string& body) {
    const auto n = static_cast<std::uint16_t>(body.size());
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    out += body;
}

// A listening socket on 127.0.0.1. Once a client connects it writes `total` quote frames round the 200
// instruments, `perMillisecond` of them every millisecond (0: as fast as the loopback takes them), noting
// when each frame went out; then one frame of the marker instrument.
class QuoteServer {
public:
    QuoteServer(std::uint32_t total, std::uint32_t perMillisecond)
        : m_total(total), m_perMillisecond(perMillisecond), m_sentAt(total + 1) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Frames are encoded before the clock starts.
        m_frames.reserve(total);
        for (std::uint32_t seq = 1; seq <= total; ++seq) {
            std::string frame;
            appendFrame(frame, quoteBody(kFirstInstrument + (seq - 1) % kInstruments, seq));
            m_frames.push_back(std::move(frame));
        }
        appendFrame(m_marker, quoteBody(kMarker, total + 1));
        m_thread = std::thread([this] { run(); });
    }
    ~QuoteServer() {
        m_thread.join();
        ::close(m_listener);
    }
    unsigned port() const { return m_port; }
    // When frame seq was written, 0 before.
    std::int64_t sentAt(std::uint32_t seq) const {
        return seq < m_sentAt.size() ? m_sentAt[seq].load(std::memory_order_acquire) : 0;
    }
    std::int64_t firstSentNs() const { return m_firstNs; }
    double sendingSeconds() const { return static_cast<double>(m_lastNs - m_firstNs) / 1e9; }

private:
    bool write(int client, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    void run() {
        const int client = ::accept(m_listener, nullptr, nullptr);
        const std::uint32_t batch = m_perMillisecond == 0 ? 256 : m_perMillisecond;
        const Clock::time_point start = Clock::now();
        m_firstNs = nowNs();
        std::string chunk;
        std::uint32_t seq = 1;
        for (std::uint64_t step = 0; seq <= m_total; ++step) {
            if (m_perMillisecond != 0) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(step));
            }
            chunk.clear();
            const std::uint32_t first = seq;
            for (std::uint32_t k = 0; k < batch && seq <= m_total; ++k, ++seq) {
                chunk += m_frames[seq - 1];
            }
            const std::int64_t at = nowNs();
            for (std::uint32_t s = first; s < seq; ++s) {
                m_sentAt[s].store(at, std::memory_order_release);
            }
            if (!write(client, chunk)) {
                ::close(client);
                return;
            }
        }
        m_lastNs = nowNs();
        write(client, m_marker);
        // Keep the connection until the client has read everything and goes.
        char byte;
        while (::recv(client, &byte, 1, 0) > 0) {
        }
        ::close(client);
    }

    int m_listener = -1;
    unsigned m_port = 0;
    std::uint32_t m_total;
    std::uint32_t m_perMillisecond;
    std::vector<std::string> m_frames;
    std::string m_marker;
    std::vector<std::atomic<std::int64_t>> m_sentAt;
    std::int64_t m_firstNs = 0;
    std::int64_t m_lastNs = 0;
    std::thread m_thread;
};

class BenchClient : public TradeClient {
public:
    using TradeClient::onMarketDataUpdate;
    BenchClient() {
        for (std::uint32_t id = kFirstInstrument; id < kFirstInstrument + kInstruments; ++id) {
            addSecurityDefinition(definition(id));
        }
        addSecurityDefinition(definition(kMarker));
        setShellTradeClient(this);
    }
    ~BenchClient() override {
        setShellTradeClient(nullptr);
        close();
    }
};

// A visible board of the 200 instruments, restored from its saved list.
class VisibleBoard {
public:
    VisibleBoard() {
        m_ini = std::make_unique<IniSetting>(m_dir.filePath(QStringLiteral("bench-Quorvex.ini")));
        QString list;
        for (std::uint32_t id = kFirstInstrument; id < kFirstInstrument + kInstruments; ++id) {
            list += QStringLiteral("%1(0,0) ").arg(id);
        }
        m_ini->setString(QStringLiteral("HotQuotesList"), QStringLiteral("InstrumentList"), list);
        m_ini->setInt(QStringLiteral("HotQuotesList"), QStringLiteral("InstrumentCount"), int(kInstruments));
        m_board = std::make_unique<HotQuotesDialog>(m_ini.get());
        m_board->resize(1100, static_cast<int>(kInstruments) * 24 + 40);
        m_board->show();
        QCoreApplication::processEvents();
    }
    HotQuotesDialog& board() { return *m_board; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<IniSetting> m_ini;
    std::unique_ptr<HotQuotesDialog> m_board;
};

// Watches the board's table: after each repaint it reads which update every row shows and notes the delay
// of the updates shown for the first time.
class RepaintProbe : public QObject {
public:
    RepaintProbe(HotQuotesDialog& board, const QuoteServer& server)
        : m_board(board), m_server(server), m_lastShown(kInstruments, 0) {
        m_totalColumn = board.columnIndex(HotQuoteColumn::TotalVol);
        for (std::uint32_t id = kFirstInstrument; id < kFirstInstrument + kInstruments; ++id) {
            m_rows.push_back(board.rowMap().at(id).firstRow);
        }
        board.table()->viewport()->installEventFilter(this);
    }
    ~RepaintProbe() override { m_board.table()->viewport()->removeEventFilter(this); }

    std::vector<double> delaysMs;
    std::vector<std::int64_t> sentAtNs; // beside each delay, when its frame went out
    std::int64_t paints = 0;
    std::int64_t paintNs = 0;       // inside the table's paint handler
    std::int64_t bookkeepingNs = 0; // the probe's own time on the GUI thread
    std::uint64_t shownUpdates = 0;
    std::uint64_t newestShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inPaint) {
            return false;
        }
        // The paint runs here, inside the filter, so the time taken after it is the end of the repaint.
        m_inPaint = true;
        const std::int64_t paintStart = nowNs();
        QCoreApplication::sendEvent(watched, event);
        m_inPaint = false;
        const std::int64_t painted = nowNs();
        paintNs += painted - paintStart;
        ++paints;
        QTableWidget* table = m_board.table();
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const QTableWidgetItem* item = table->item(m_rows[i], m_totalColumn);
            const std::uint32_t seq = item ? item->text().toUInt() : 0;
            if (seq == 0 || seq <= m_lastShown[i]) {
                continue;
            }
            m_lastShown[i] = seq;
            ++shownUpdates;
            newestShown = std::max<std::uint64_t>(newestShown, seq);
            if (const std::int64_t sent = m_server.sentAt(seq)) {
                delaysMs.push_back(static_cast<double>(painted - sent) / 1e6);
                sentAtNs.push_back(sent);
            }
        }
        bookkeepingNs += nowNs() - painted;
        return true;
    }

private:
    HotQuotesDialog& m_board;
    const QuoteServer& m_server;
    std::vector<std::uint32_t> m_lastShown;
    std::vector<int> m_rows;
    int m_totalColumn = -1;
    bool m_inPaint = false;
};

// CPU time of the calling thread.
std::int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(p * double(values.size())));
    return values[index];
}

// Runs the GUI thread's event loop (sleeping while it has nothing to do, as in the program) until the
// condition holds or the time is up; the condition is looked at every 5 ms.
void runEventLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer timer;
    timer.start();
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || timer.elapsed() >= timeoutMs) {
            loop.quit();
        }
    });
    check.start(5);
    if (!done()) {
        loop.exec();
    }
}

void BM_QuoteBoardPaced(benchmark::State& state) {
    const auto perSecond = static_cast<std::uint32_t>(state.range(0));
    const auto seconds = static_cast<std::uint32_t>(state.range(1));
    for (auto _ : state) {
        BenchClient client;
        VisibleBoard visible;
        HotQuotesDialog& board = visible.board();
        if (board.rowMap().size() != kInstruments) {
            state.SkipWithError("the board did not restore its 200 rows");
            return;
        }
        QuoteServer server(perSecond * seconds, perSecond / 1000);
        RepaintProbe probe(board, server);
        if (!client.connect("127.0.0.1", server.port())) {
            state.SkipWithError("connect failed");
            return;
        }
        const std::int64_t start = nowNs();
        const std::int64_t cpuStart = threadCpuNs();
        runEventLoopUntil([&] { return client.marketData(kMarker).has_value(); },
                          int(seconds) * 1000 + 20000);
        // The repaint of the last updates.
        runEventLoopUntil([&] { return probe.newestShown + kInstruments > perSecond * seconds; }, 2000);
        const std::int64_t wall = nowNs() - start;
        const std::int64_t cpu = threadCpuNs() - cpuStart;
        client.disconnect();
        QCoreApplication::sendPostedEvents();

        // The GUI thread's CPU time over the wall time (the probe's own reading of the rows left out): the
        // share of the thread the board keeps busy. Time the thread waits for a core on a loaded machine is
        // not counted.
        state.counters["gui_busy_pct"] = 100.0 * double(cpu - probe.bookkeepingNs) / double(wall);
        state.counters["delay_p50_ms"] = percentile(probe.delaysMs, 0.50);
        state.counters["delay_p99_ms"] = percentile(probe.delaysMs, 0.99);
        state.counters["delay_max_ms"] = percentile(probe.delaysMs, 1.0);
        // Without the first second, while glyph and layout caches fill.
        std::vector<double> steady;
        for (std::size_t i = 0; i < probe.delaysMs.size(); ++i) {
            if (probe.sentAtNs[i] - server.firstSentNs() >= 1'000'000'000) {
                steady.push_back(probe.delaysMs[i]);
            }
        }
        state.counters["steady_p50_ms"] = percentile(steady, 0.50);
        state.counters["steady_p99_ms"] = percentile(steady, 0.99);
        state.counters["repaints_per_s"] = double(probe.paints) * 1e9 / double(wall);
        state.counters["paint_ms"] = probe.paints ? double(probe.paintNs) / 1e6 / double(probe.paints) : 0.0;
        state.counters["updates_sent"] = double(perSecond * seconds);
        state.counters["updates_shown"] = double(probe.shownUpdates);
        state.counters["superseded"] = double(perSecond * seconds) - double(probe.shownUpdates);
        state.counters["send_s"] = server.sendingSeconds();
    }
}

// Frames a second that the connection library alone takes in on this loopback.
double rawFrameRate(std::uint32_t frames) {
    QuoteServer server(frames, 0);
    std::atomic<std::uint32_t> received{0};
    asynch_tcp_client connection;
    connection.received_signal.connect([&received](const char*, unsigned) { received.fetch_add(1); });
    if (connection.connect("127.0.0.1", server.port()) != 0) {
        return 0.0;
    }
    const std::int64_t start = nowNs();
    while (received.load() < frames + 1) {
        std::this_thread::yield();
    }
    const std::int64_t elapsed = nowNs() - start;
    connection.disconnect();
    return double(frames) * 1e9 / double(elapsed);
}

void BM_ClientRateWithBoard(benchmark::State& state) {
    const auto frames = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const double raw = rawFrameRate(frames);
        BenchClient client;
        VisibleBoard visible;
        QuoteServer server(frames, 0);
        if (!client.connect("127.0.0.1", server.port())) {
            state.SkipWithError("connect failed");
            return;
        }
        const std::int64_t start = nowNs();
        const std::int64_t cpuStart = threadCpuNs();
        // The GUI thread keeps delivering and repainting meanwhile, as in the program.
        runEventLoopUntil([&] { return client.marketData(kMarker).has_value(); }, 60000);
        const std::int64_t elapsed = nowNs() - start;
        const std::int64_t cpu = threadCpuNs() - cpuStart;
        client.disconnect();
        QCoreApplication::sendPostedEvents();
        const double rate = double(frames) * 1e9 / double(elapsed);
        state.counters["client_updates_per_s"] = rate;
        state.counters["raw_frames_per_s"] = raw;
        state.counters["client_share_of_raw"] = raw > 0.0 ? rate / raw : 0.0;
        state.counters["gui_busy_pct"] = 100.0 * double(cpu) / double(elapsed);
    }
}

// One instrument's rows rewritten from a new quote (no paint): what the GUI thread spends per update.
void BM_RefreshInstrument(benchmark::State& state) {
    BenchClient client;
    VisibleBoard visible;
    HotQuotesDialog& board = visible.board();
    std::vector<MarketDataUpdate> quotes;
    for (std::uint32_t seq = 1; seq <= 64; ++seq) {
        const std::string body = quoteBody(kFirstInstrument, seq);
        MarketDataUpdate u;
        decodeMessage(body.data(), static_cast<unsigned>(body.size()), u);
        quotes.push_back(u);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        client.onMarketDataUpdate(quotes[i++ % quotes.size()]);
        board.refreshInstrument(kFirstInstrument);
    }
    QCoreApplication::sendPostedEvents();
}

// One repaint of the board's changed cells after every instrument took a new quote: what a repaint costs
// the GUI thread when the market moves all 200 rows between two frames, as it does at 10,000 updates a
// second.
void BM_RepaintBoard(benchmark::State& state) {
    BenchClient client;
    VisibleBoard visible;
    HotQuotesDialog& board = visible.board();
    std::uint32_t seq = 1;
    const auto refreshAll = [&] {
        const std::uint32_t step = static_cast<std::uint32_t>(state.range(0));
        for (std::uint32_t id = kFirstInstrument; id < kFirstInstrument + kInstruments; id += step, ++seq) {
            const std::string body = quoteBody(id, seq * step);
            MarketDataUpdate u;
            decodeMessage(body.data(), static_cast<unsigned>(body.size()), u);
            client.onMarketDataUpdate(u);
            board.refreshInstrument(id);
        }
    };
    // Glyph and layout caches warm.
    for (int i = 0; i < 3; ++i) {
        refreshAll();
        board.repaintChangedCells();
    }
    for (auto _ : state) {
        state.PauseTiming();
        refreshAll();
        state.ResumeTiming();
        board.repaintChangedCells();
    }
    QCoreApplication::sendPostedEvents();
}

} // namespace

BENCHMARK(BM_RefreshInstrument)->Unit(benchmark::kMicrosecond);
// Argument: every how many instruments take a quote (1: all of them, 6: a sixth, as at 3,000 updates a
// second).
BENCHMARK(BM_RepaintBoard)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
// Arguments: updates a second, seconds. The load, and a lighter one beside it.
BENCHMARK(BM_QuoteBoardPaced)
    ->Args({10000, 10})
    ->Args({3000, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Argument: frames.
BENCHMARK(BM_ClientRateWithBoard)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // The board is painted for real, into the offscreen platform's backing store.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program always logs to its file, which keeps debug lines out; so does the benchmark.
    openDiagnosticLog(QDir::currentPath() + QStringLiteral("/bench-log"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
