// Twenty clients subscribed to every instrument of the built-in configuration while the simulator steps
// each market 400 times a second (72,000 market-data frames a second in all): every client stays connected
// and receives well-formed market data. The rate achieved is printed, not judged; bench/sim measures it.

#include "sim/LoadRun.h"
#include "sim/Simulator.h"

#include <QtTest>

using namespace quorvex::sim;

class TestSimLoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twentyClientsOnEveryInstrument() {
        constexpr int kClients = 20;
        constexpr double kRate = 400;
        const SimConfig config = loadConfig(kClients, kRate);
        std::vector<uint32_t> instruments;
        for (const InstrumentSpec& s : config.instruments) {
            instruments.push_back(s.id);
        }
        QVERIFY(kRate * instruments.size() * kClients >= 50000);
        Simulator sim(config);
        QVERIFY(sim.start());
        SimStats before, after;
        const LoadResult r = runLoad(
            sim.port(), kClients, instruments, 2000, [&] { before = sim.stats(); },
            [&] { after = sim.stats(); });
        const double sent = static_cast<double>(after.marketDataSent - before.marketDataSent) / r.seconds;
        const double received = static_cast<double>(r.updates) / r.seconds;
        qInfo("load run: %d clients x %d instruments for %.2f s: server sent %.0f market-data frames/s, "
              "clients "
              "received %.0f/s (%.1f MB/s); %llu connections dropped, %d clients disconnected",
              kClients, static_cast<int>(instruments.size()), r.seconds, sent, received,
              static_cast<double>(r.bytes) / r.seconds / 1e6,
              static_cast<unsigned long long>(after.connectionsDropped), r.disconnected);
        QCOMPARE(r.loggedOn, kClients);
        QCOMPARE(r.snapshots, uint64_t(kClients) * instruments.size());
        QCOMPARE(r.disconnected, 0);
        QCOMPARE(r.badFrames, 0);
        QCOMPARE(after.connectionsDropped, quint64(0));
        for (uint64_t n : r.perClient) {
            QVERIFY(n > 0);
        }
        QVERIFY(after.marketDataSent > before.marketDataSent);
    }
};

QTEST_GUILESS_MAIN(TestSimLoad)
#include "tst_sim_load.moc"
