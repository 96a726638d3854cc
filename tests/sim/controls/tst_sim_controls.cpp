// The simulator's controls at run time, over 127.0.0.1 with a plain socket client: the client version the
// server refuses from now on, set by the console command as by the test API, and the start line of the
// simulator's log with a 64-bit seed, read back from the log file.

#include "tests/sim/protocol/SimTestClient.h"
#include "tests/sim/protocol/SimTestConfig.h"

#include "app/core/Logger.h"
#include "sim/Commands.h"
#include "sim/Simulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <memory>

using namespace quorvex::sim;

namespace {

// The LOGOFF reason the server answers a logon of the given client version with; 0 when it logs on.
char logonAnswer(Simulator& sim, uint8_t major, uint8_t minor) {
    SimTestClient client;
    if (!client.connectTo(sim.port())) {
        return '?';
    }
    client.send(logonRequest("alice", "secret", major, minor));
    const std::optional<std::string> body = client.next();
    if (!body || body->empty()) {
        return '?';
    }
    if ((*body)[0] == LOGOFF) {
        Logoff logoff;
        decodeMessage(*body, logoff);
        return client.closedByPeer() ? logoff.Reason : '!';
    }
    return (*body)[0] == CHALLENGE ? '\0' : '?';
}

} // namespace

class TestSimControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionRefusedFromNowOn() {
        Simulator sim(testConfig());
        QVERIFY(sim.start());
        bool quit = false;
        QCOMPARE(logonAnswer(sim, 2, 2), '\0');
        QCOMPARE(runCommand(sim, "version 3.1", &quit),
                 QString("client versions below 3.1 are refused from the next logon\n"));
        QCOMPARE(logonAnswer(sim, 2, 2), '7');
        QCOMPARE(logonAnswer(sim, 3, 0), '7');
        QCOMPARE(logonAnswer(sim, 3, 1), '\0');
        // 0.0 takes every version again; the test API does the same.
        runCommand(sim, "version 0.0", &quit);
        QCOMPARE(logonAnswer(sim, 0, 1), '\0');
        sim.setMinimumClientVersion(99, 0);
        QCOMPARE(logonAnswer(sim, 2, 2), '7');
        for (const char* wrong : {"version", "version 3", "version 3.x", "version 256.0", "version 1.2.3"}) {
            QVERIFY2(runCommand(sim, wrong, &quit).startsWith("usage"), wrong);
        }
        QVERIFY(runCommand(sim, "help", &quit).contains("version <major>.<minor>"));
        QVERIFY(!quit);
    }

    // The log library reads "%l" as a directive of its own, so a 64-bit number is logged as its text.
    void startLineShowsItsSeed_data() {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("above 32 bits") << quint64(1099511627777ull);
        QTest::newRow("largest") << quint64(std::numeric_limits<std::uint64_t>::max());
        QTest::newRow("zero") << quint64(0);
    }

    void startLineShowsItsSeed() {
        QFETCH(quint64, seed);
        QTemporaryDir data;
        const QString path = openDiagnosticLog(data.filePath("log"));
        QVERIFY(!path.isEmpty());
        SimConfig config = testConfig();
        config.seed = seed;
        {
            Simulator sim(config);
            QVERIFY(sim.start());
        }
        closeDiagnosticLog();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        const QByteArray expected = ", seed " + QByteArray::number(seed) + "\n";
        QVERIFY2(log.contains("Simulator - listening on 127.0.0.1:") && log.contains(expected),
                 log.constData());
    }
};

QTEST_GUILESS_MAIN(TestSimControls)
#include "tst_sim_controls.moc"
