// Start-up of the real program, measured from outside as a trader sees it: the time from starting the
// built Quorvex (as its own process, offscreen, logging on as demo with the password on its standard
// input) until the simulator has answered the quote board's subscriptions, that is sent the first quote
// of every instrument on the board. The board shows the simulator's plain instruments (all of its own
// futures, at most the board's 30 rows). The board subscribes once the main window is built and the
// definitions are known, so the moment also covers the logon, the start-up chain and the main window's
// construction; what is not covered is the last turn of the program's event loop that paints the quotes.
//
// Cases: the simulator's built-in instruments, and 10,000 instruments (the built-in ones and copies of
// its futures); each for a new user (no user folder, so every definition comes from the server) and for a
// returning one (the definitions cached by the previous run). The simulator runs in this process on a
// free 127.0.0.1 port; the data folder is a temporary one.

#include "app/core/AppDataHelper.h"
#include "app/core/IniSetting.h"
#include "quotes/core/HotQuotesList.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quorvex::sim;

namespace {

const QString kUser = QStringLiteral("demo");
const QByteArray kPassword = QByteArrayLiteral("demo123");
constexpr int kBoardRows = 30;
constexpr int kTimeoutMs = 60000;

// The built-in configuration with `count` instruments: the built-in ones, then copies of its plain
// futures under new ids and codes.
SimConfig configWith(int count) {
    SimConfig config = SimConfig::builtInDefault();
    std::vector<InstrumentSpec> futures;
    for (const InstrumentSpec& s : config.instruments) {
        if (s.legs.empty()) {
            futures.push_back(s);
        }
    }
    std::uint32_t next = 100000;
    for (std::size_t i = 0; static_cast<int>(config.instruments.size()) < count; ++i) {
        InstrumentSpec copy = futures[i % futures.size()];
        copy.id = next++;
        copy.code += '-';
        copy.code += std::to_string(copy.id);
        copy.exchSecurityId = copy.code;
        config.instruments.push_back(copy);
    }
    return config;
}

// The demo's settings: the simulator's address and the board's instruments.
bool prepareUser(quint16 port, const std::vector<std::uint32_t>& board, bool fresh) {
    if (fresh) {
        AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(kUser));
    }
    if (!AppDataHelper::initUserDir(kUser)) {
        return false;
    }
    // A new user's file starts from the shipped template, as the login dialog makes it.
    const QString path = AppDataHelper::userIniFilePath(kUser);
    if (!QFile::exists(path)) {
        QFile file(path);
        const QByteArray text = AppDataHelper::newestIniTemplate();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return false;
        }
    }
    IniSetting ini(path);
    ini.setString(QStringLiteral("Server"), QStringLiteral("IPAddress"), QStringLiteral("127.0.0.1"));
    ini.setInt(QStringLiteral("Server"), QStringLiteral("PortNumber"), port);
    std::vector<HotQuoteListEntry> entries;
    for (const std::uint32_t id : board) {
        entries.push_back({id, false, 0});
    }
    writeInstrumentList(ini, entries);
    ini.sync();
    return true;
}

int demoSession(Simulator& sim, int* subscriptions) {
    for (const SessionInfo& session : sim.sessions()) {
        if (session.loggedOn && session.user == kUser) {
            *subscriptions = session.subscriptions;
            return session.id;
        }
    }
    return -1;
}

void BM_StartToLiveQuotes(benchmark::State& state) {
    const int instruments = static_cast<int>(state.range(0));
    const bool fresh = state.range(1) != 0;
    const SimConfig config = instruments == 0 ? SimConfig::builtInDefault() : configWith(instruments);
    std::vector<std::uint32_t> board;
    for (const InstrumentSpec& s : config.instruments) {
        // A spread's row subscribes its legs, not itself: the board holds plain instruments.
        if (s.legs.empty() && static_cast<int>(board.size()) < kBoardRows) {
            board.push_back(s.id);
        }
    }
    Simulator sim(config);
    if (!sim.start()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    const QString program = QStringLiteral(QUORVEX_BIN_DIR "/Quorvex");
    // A returning user's first run fills the cache.
    if (!fresh && !prepareUser(sim.port(), board, true)) {
        state.SkipWithError("the user folder could not be prepared");
        return;
    }
    bool warmed = fresh;
    double logonTotal = 0;
    int measured = 0;
    for (auto _ : state) {
        for (int run = warmed ? 1 : 0; run < 2; ++run) {
            if (!prepareUser(sim.port(), board, fresh)) {
                state.SkipWithError("the user folder could not be prepared");
                return;
            }
            QProcess quorvex;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            quorvex.setProcessEnvironment(environment);
            quorvex.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            quorvex.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer clock;
            clock.start();
            quorvex.start(program, {QStringLiteral("-U"), kUser, QStringLiteral("-P")});
            if (!quorvex.waitForStarted(10000)) {
                state.SkipWithError("Quorvex did not start");
                return;
            }
            // Without an event loop here the bytes leave only when waited for.
            quorvex.write(kPassword + '\n');
            quorvex.waitForBytesWritten(5000);
            quorvex.closeWriteChannel();
            int subscriptions = 0;
            int session = -1;
            double logonSeconds = 0;
            while (clock.elapsed() < kTimeoutMs) {
                session = demoSession(sim, &subscriptions);
                if (session >= 0 && logonSeconds == 0) {
                    logonSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
                }
                if (session >= 0 && subscriptions >= static_cast<int>(board.size())) {
                    break;
                }
                if (quorvex.state() != QProcess::Running) {
                    break;
                }
                QThread::usleep(500);
            }
            const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            quorvex.terminate();
            if (!quorvex.waitForFinished(10000)) {
                quorvex.kill();
                quorvex.waitForFinished(5000);
            }
            if (session >= 0) {
                sim.waitForClose(session, 10000);
            }
            if (subscriptions < static_cast<int>(board.size())) {
                state.SkipWithError("the board's quotes did not arrive in time");
                return;
            }
            if (run == 1) {
                state.SetIterationTime(seconds);
                logonTotal += logonSeconds;
                ++measured;
            }
        }
        warmed = true;
    }
    state.counters["instruments"] = static_cast<double>(config.instruments.size());
    state.counters["board_rows"] = static_cast<double>(board.size());
    // From the start to the logon reply, on average: what the rest (the chain, the window) adds is the
    // difference.
    state.counters["logon_s"] = measured > 0 ? logonTotal / measured : 0.0;
}

} // namespace

// Arguments: instruments (0: the simulator's built-in ones), new user (1) or returning (0).
BENCHMARK(BM_StartToLiveQuotes)
    ->ArgNames({"instruments", "new_user"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    // A data folder of its own, for this process and the programs it starts.
    QTemporaryDir home;
    if (!home.isValid()) {
        return 1;
    }
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    AppDataHelper::initDataDir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
