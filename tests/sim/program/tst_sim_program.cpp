// The program quorvex-sim: its options, the start with the built-in configuration by one command, the
// control commands on its standard input.

#include "SimTestClient.h"
#include "SimTestOrders.h"

#include "sim/Commands.h"
#include "sim/SimConfig.h"
#include "sim/Simulator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvex::sim;

namespace {

QString program() {
    return QStringLiteral(QUORVEX_BIN_DIR "/quorvex-sim");
}

// Starts the program on a free port with the arguments; its port once it says it listens (its first lines
// in *banner), 0 when it does not within the time.
quint16 startProgram(QProcess& p, const QStringList& arguments, QString* banner) {
    // With port 0 the system picks a free port, so simulators running side by side don't compete;
    // the number taken has to be read from the output.
    p.start(program(), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!p.waitForStarted(10000)) {
        return 0;
    }
    // The trailing "with" keeps a half-read line from matching: when a chunk ends after the 54 of
    // port 54321, the search goes on until the rest has arrived.
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+) with"));
    QElapsedTimer clock;
    clock.start();
    // The loop also ends when the program exits, so a refused start gives 0 without using up the
    // 10 s, and what it printed is in *banner for the caller's failure message.
    while (clock.elapsed() < 10000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        *banner += QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = listening.match(*banner);
        // The line of the trading day follows the one of the port.
        if (m.hasMatch() && banner->count(QLatin1Char('\n')) >= 2) {
            return static_cast<quint16>(m.captured(1).toUInt());
        }
    }
    return 0;
}

// Logs demo on as the trade client does.
bool logonDemo(SimTestClient& c, quint16 port) {
    // The same steps as logonTo, which needs a Simulator object and so can't serve a program in
    // another process. expect takes just the next frame, so any message but a keep-alive in
    // between fails the logon.
    if (!c.connectTo(port)) {
        return false;
    }
    c.send(logonRequest("demo", "demo123"));
    Challenge challenge;
    if (!c.expect(CHALLENGE, &challenge)) {
        return false;
    }
    c.send(challengeResponse("demo", "demo123", challenge));
    LogonResponse reply;
    return c.expect(LOGON, &reply);
}

// The account's messages that message synchronisation replays from the start.
std::vector<Order> replayed(SimTestClient& c, uint32_t account) {
    auto sync = request<MessageSyncRequest>(MESSAGE_SYNC_REQUEST);
    sync.SyncType = '0';
    sync.RequestID = 1;
    sync.AccountID = account;
    c.send(sync);
    std::vector<Order> messages;
    // With nothing to replay, this waits the full 3 s and the result is empty, as the --fresh
    // start expects.
    while (const std::optional<std::string> body = c.nextOfType(EXECUTION_REPORT, 3000)) {
        Order o;
        decodeMessage(*body, o);
        messages.push_back(o);
        if (c.quietFor(300)) {
            break;
        }
    }
    return messages;
}

// True only for a normal exit with code 0 within 10 s; a crash or a hang gives false. QProcess
// buffers the write, and the wait after it sends the command.
bool quit(QProcess& p) {
    p.write("quit\n");
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// The tests share no state: each starts its own process, except commands(), which drives a
// Simulator inside the test. A failed check leaves the slot early; QProcess's destructor then
// kills a program still running, so none stays behind.
class TestSimProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpExplainsTheOptions() {
        QProcess p;
        p.start(program(), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* option :
             {"--listen", "--port", "--config", "--seed", "--rate", "--state", "--fresh", "--print-config"}) {
            QVERIFY2(out.contains(QLatin1String(option)), option);
        }
        QVERIFY(out.contains(QLatin1String("demo123")));
    }

    void startsWithTheBuiltInConfiguration() {
        QProcess p;
        p.start(program(), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(p.waitForStarted(10000));
        QString banner;
        // The macro evaluates its expression repeatedly and each read empties the pipe, so the
        // chunks must be added up in banner.
        QTRY_VERIFY_WITH_TIMEOUT((banner += QString::fromUtf8(p.readAllStandardOutput())).contains('\n'),
                                 10000);
        // Without --config the 9 instruments and the user demo come from the built-in
        // configuration; the security list requested below must hold the same 9.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+) with 9 instruments"))
                .match(banner);
        QVERIFY2(m.hasMatch(), qPrintable(banner));
        const quint16 port = static_cast<quint16>(m.captured(1).toUInt());

        SimTestClient c;
        QVERIFY(c.connectTo(port));
        c.send(logonRequest("demo", "demo123"));
        Challenge challenge;
        QVERIFY(c.expect(CHALLENGE, &challenge));
        c.send(challengeResponse("demo", "demo123", challenge));
        LogonResponse reply;
        QVERIFY(c.expect(LOGON, &reply));
        QCOMPARE(reply.UserID, 1u);
        SecurityDefinitionRequest list;
        zeroRecord(list);
        list.MsgType = SECURITY_LIST_REQUEST;
        c.send(list);
        auto securities = std::make_unique<SecurityList>();
        QVERIFY(c.expect(SECURITY_LIST, securities.get()));
        QCOMPARE(securities->ItemNumber, uint16_t(9));

        p.write("clients\n");
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT(
            (out += QString::fromUtf8(p.readAllStandardOutput())).contains(QLatin1String("demo")), 5000);
        p.write("quit\n");
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    // The day is written as it changes: a simulator killed at once keeps what it answered, and the next
    // start carries on with it; --fresh starts the day empty; one state file serves one simulator.
    void aKilledSimulatorKeepsItsDay() {
        // Declared before the processes and so destroyed after them: the directory with the state
        // file is removed only once the last simulator is gone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList state{QStringLiteral("--state"), dir.filePath(QStringLiteral("day.sqlite"))};
        // demo is user 1; newOrder's default of 7 belongs to the protocol tests' configuration.
        // The order has to rest unfilled, since a fill would add a message and the replay below
        // expects exactly one.
        const Order request = newOrder(1, 1001, 101, '1', '2', 3400.0, 1, 1);
        Order ack;
        {
            QProcess p;
            QString banner;
            const quint16 port = startProgram(p, state, &banner);
            QVERIFY2(port != 0, qPrintable(banner));
            QVERIFY2(banner.contains(QLatin1String("begins in")), qPrintable(banner));
            SimTestClient c;
            QVERIFY(logonDemo(c, port));
            c.send(request);
            // The answer must be read before the kill: only then has the simulator acknowledged
            // the order, and the next start must know it.
            const std::optional<std::string> body = c.nextOfType(EXECUTION_REPORT);
            QVERIFY(body);
            decodeMessage(*body, ack);
            QCOMPARE(ack.ExecType, '0');
            p.kill(); // SIGKILL: no clean stop
            // The process must be gone before the next start, which could otherwise find the state
            // file still in use.
            QVERIFY(p.waitForFinished(10000));
        }
        {
            QProcess p;
            QString banner;
            const quint16 port = startProgram(p, state, &banner);
            QVERIFY2(port != 0, qPrintable(banner));
            QVERIFY2(banner.contains(QLatin1String("carried on")), qPrintable(banner));
            SimTestClient c;
            QVERIFY(logonDemo(c, port));
            const std::vector<Order> messages = replayed(c, 1001);
            QCOMPARE(messages.size(), std::size_t(1));
            QCOMPARE(encodeMessage(messages[0]), encodeMessage(ack));
            // The request once more is that same order; a new one gets the next OrderID.
            c.send(request);
            Order again;
            const std::optional<std::string> repeated = c.nextOfType(EXECUTION_REPORT);
            QVERIFY(repeated);
            QCOMPARE(*repeated, encodeMessage(ack));
            // ClOrdID 2 makes this a new order. Its OrderID must be above the one given before the
            // kill, so the numbering has to survive as well.
            c.send(newOrder(2, 1001, 101, '1', '2', 3400.0, 1, 1));
            const std::optional<std::string> next = c.nextOfType(EXECUTION_REPORT);
            QVERIFY(next);
            decodeMessage(*next, again);
            QVERIFY(again.OrderID > ack.OrderID);

            // A second simulator on the same file is refused while this one runs.
            QProcess second;
            // With port 0 a port already taken can't be the cause of the refusal; the two programs
            // share only the state file.
            second.start(program(), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + state);
            QVERIFY(second.waitForFinished(10000));
            // Code 3 tells this refusal from faulty options, which exit with 2.
            QCOMPARE(second.exitCode(), 3);
            QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QLatin1String("in use")));
            QVERIFY(quit(p));
        }
        QProcess p;
        QString banner;
        const quint16 port = startProgram(p, state + QStringList{QStringLiteral("--fresh")}, &banner);
        QVERIFY2(port != 0, qPrintable(banner));
        QVERIFY2(banner.contains(QLatin1String("begins in")), qPrintable(banner));
        SimTestClient c;
        QVERIFY(logonDemo(c, port));
        QVERIFY(replayed(c, 1001).empty());
        QVERIFY(quit(p));
    }

    // The message column is a part of the expected error output; for the bad values it is the
    // option at fault. 70000 is above the largest port, 65535.
    void faultsAreReported_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringList{"--config", "/nonexistent/sim.json"} << 2 << "cannot read";
        QTest::newRow("bad port") << QStringList{"--port", "70000"} << 2 << "--port";
        QTest::newRow("bad seed") << QStringList{"--seed", "abc"} << 2 << "--seed";
        QTest::newRow("bad address") << QStringList{"--listen", "not-an-address"} << 2 << "--listen";
    }
    void faultsAreReported() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess p;
        p.start(program(), arguments);
        // The program has to give up by itself: if it accepted the arguments and kept serving,
        // this wait would run out and fail the test.
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(message));
    }

    void printedConfigurationIsTheBuiltInOne() {
        QProcess p;
        p.start(program(), {QStringLiteral("--print-config")});
        QVERIFY(p.waitForFinished(10000));
        QString error;
        // The whole standard output must parse as a configuration, so --print-config can't print
        // anything else there. The comparison after it is by the number of instruments.
        const auto c = SimConfig::fromJson(p.readAllStandardOutput(), &error);
        QVERIFY2(c, qPrintable(error));
        QCOMPARE(c->instruments.size(), SimConfig::builtInDefault().instruments.size());
    }

    // Calls runCommand directly, without a process or its standard input. The calls share one
    // simulator that has no clients and no orders, and the expected answers to clients, stall,
    // stats and end depend on that.
    void commands() {
        Simulator sim(SimConfig::builtInDefault());
        QVERIFY(sim.start());
        bool quit = false;
        QVERIFY(runCommand(sim, "help", &quit).contains("stall <client> <ms>"));
        QCOMPARE(runCommand(sim, "clients", &quit), QString("no clients\n"));
        QCOMPARE(runCommand(sim, "price 101 3460", &quit), QString("price set\n"));
        QCOMPARE(runCommand(sim, "price 999 1", &quit), QString("failed: no such instrument\n"));
        QCOMPARE(runCommand(sim, "tradedate 20240605", &quit),
                 QString("trade date 20240605 from the next logon\n"));
        QCOMPARE(sim.tradeDate(), 20240605u);
        // Refusals come in two kinds: a well-formed command without a target, such as client 5
        // here, answers "failed"; an argument that can't be read, such as client x, answers
        // "usage".
        QVERIFY(runCommand(sim, "stall 5 100", &quit).startsWith("failed"));
        QVERIFY(runCommand(sim, "logoff x 1", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "overlong 1 100", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "rate 0", &quit).startsWith("0 updates"));
        QVERIFY(runCommand(sim, "stats", &quit).startsWith("connections 0"));
        QCOMPARE(runCommand(sim, "end 77 expired", &quit), QString("failed: no such working order\n"));
        // Order 77 is unknown here too, yet the answer is the usage: the word is checked before
        // the order is looked up.
        QVERIFY(runCommand(sim, "end 77 later", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "frobnicate", &quit).startsWith("unknown command"));
        QCOMPARE(runCommand(sim, "   ", &quit), QString());
        // No command so far, failed or not, may have set the flag; quit has to.
        QVERIFY(!quit);
        runCommand(sim, "quit", &quit);
        QVERIFY(quit);
    }
};

QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_sim_program.moc"
