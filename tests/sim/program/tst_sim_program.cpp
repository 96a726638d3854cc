// The program quorvex-sim: its options, the start with the built-in configuration by one command, the
// control commands on its standard input.

#include "SimTestClient.h"

#include "sim/Commands.h"
#include "sim/SimConfig.h"
#include "sim/Simulator.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace quorvex::sim;

namespace {

QString program() {
    return QStringLiteral(QUORVEX_BIN_DIR "/quorvex-sim");
}

} // namespace

class TestSimProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helpExplainsTheOptions() {
        QProcess p;
        p.start(program(), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* option : {"--listen", "--port", "--config", "--seed", "--rate", "--print-config"}) {
            QVERIFY2(out.contains(QLatin1String(option)), option);
        }
        QVERIFY(out.contains(QLatin1String("demo123")));
    }

    void startsWithTheBuiltInConfiguration() {
        QProcess p;
        p.start(program(), {QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(p.waitForStarted(10000));
        QString banner;
        QTRY_VERIFY_WITH_TIMEOUT((banner += QString::fromUtf8(p.readAllStandardOutput())).contains('\n'),
                                 10000);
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
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(message));
    }

    void printedConfigurationIsTheBuiltInOne() {
        QProcess p;
        p.start(program(), {QStringLiteral("--print-config")});
        QVERIFY(p.waitForFinished(10000));
        QString error;
        const auto c = SimConfig::fromJson(p.readAllStandardOutput(), &error);
        QVERIFY2(c, qPrintable(error));
        QCOMPARE(c->instruments.size(), SimConfig::builtInDefault().instruments.size());
    }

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
        QVERIFY(runCommand(sim, "stall 5 100", &quit).startsWith("failed"));
        QVERIFY(runCommand(sim, "logoff x 1", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "overlong 1 100", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "rate 0", &quit).startsWith("0 updates"));
        QVERIFY(runCommand(sim, "stats", &quit).startsWith("connections 0"));
        QCOMPARE(runCommand(sim, "end 77 expired", &quit), QString("failed: no such working order\n"));
        QVERIFY(runCommand(sim, "end 77 later", &quit).startsWith("usage"));
        QVERIFY(runCommand(sim, "frobnicate", &quit).startsWith("unknown command"));
        QCOMPARE(runCommand(sim, "   ", &quit), QString());
        QVERIFY(!quit);
        runCommand(sim, "quit", &quit);
        QVERIFY(quit);
    }
};

QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_sim_program.moc"
