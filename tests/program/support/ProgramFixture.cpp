/*
 * Runs a simulator and a trade client inside the test process, and starts the built program as a
 * separate process beside them. start() brings up the simulator, learns its port and registers the
 * client with the shell. pointUserHere() then writes that port into a user's settings file, which
 * has to happen after start(). stop() takes everything down in reverse order. The free functions
 * at the end work on bare process ids and the log folder and share no state with the fixture.
 */
#include "tests/program/support/ProgramFixture.h"

#include "app/core/AppDataHelper.h"
#include "app/core/IniSetting.h"
#include "app/core/LogonDigest.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellClient.h"
#include "sim/Simulator.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QThread>

#include <csignal>

namespace programtest {

namespace {

// The real client; its destructor stops the timer before the object goes.
class FixtureClient : public TradeClient {
public:
    ~FixtureClient() override { close(); }
};

quorvex::sim::UserSpec user(const TestUser& who, std::uint32_t id, std::vector<std::uint32_t> accounts) {
    quorvex::sim::UserSpec u;
    u.name = who.name;
    // The digest is computed from the name and the password together, so changing either in a
    // TestUser changes it.
    u.passwordDigest = logonPasswordDigest(who.name, who.password);
    u.userId = id;
    u.accounts = std::move(accounts);
    return u;
}

quorvex::sim::InstrumentSpec future(std::uint32_t id, const char* code, double price) {
    quorvex::sim::InstrumentSpec instr;
    instr.id = id;
    instr.exchange = "SIMX";
    instr.exchangeId = 9;
    instr.type = 'F';
    // The product symbol is the first two characters of the code: "SX2701" gives "SX".
    instr.symbol = std::string(code).substr(0, 2);
    instr.code = code;
    instr.exchSecurityId = code;
    instr.currency = "USDT";
    instr.decimals = 1;
    instr.tickSize = 0.2;
    instr.tickValue = 10.0f;
    instr.expireDate = 20271231;
    instr.ordTypeMask = 0xFFFFFFFFu;
    instr.referencePrice = price;
    return instr;
}

} // namespace

quorvex::sim::SimConfig programConfig() {
    quorvex::sim::SimConfig c;
    c.tradeDate = 20261222;
    c.seed = 11;
    c.challenge = true;
    c.currencies = {{"USDT", 1, 1.0}, {"CNY", 2, 6.8}};
    // These ids must cover the account lists given to the users below: user 51 holds account 41,
    // and so on up to 55 with 45.
    for (const std::uint32_t id : {41u, 42u, 43u, 44u, 45u}) {
        quorvex::sim::AccountSpec a;
        a.id = id;
        a.code = "ACC-" + std::to_string(id);
        a.currencyId = 1;
        a.sodNlv = 1e6;
        c.accounts.push_back(a);
    }
    c.users.push_back(user(kAlice, 51, {41}));
    c.users.push_back(user(kBob, 52, {42}));
    quorvex::sim::UserSpec tester = user(kTester, 53, {43});
    tester.permissionFlags = 0x4; // a test account
    c.users.push_back(tester);
    c.users.push_back(user(kDashed, 54, {44}));
    quorvex::sim::UserSpec newbie = user(kNewbie, 55, {45});
    newbie.mustChangePassword = true;
    c.users.push_back(newbie);
    c.instruments = {future(301, "SX2701", 3000.0), future(302, "SY2701", 120.0),
                     future(303, "SZ2701", 45.6)};
    c.market.updatesPerSecond = 0;
    c.market.historyDays = 1;
    return c;
}

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    // The lambda captures this, so the destructor has to remove it. It reads m_answer when a box
    // appears, so setAnswer() applies from the next box on.
    setMessageBoxAnswerer([this](QMessageBox& box) {
        Box seen;
        seen.icon = box.icon();
        seen.title = box.windowTitle();
        seen.text = box.text();
        seen.informativeText = box.informativeText();
        m_boxes.push_back(seen);
        return m_answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    // Installs an empty answerer, not the one that was set before, so recorders must not be
    // nested.
    setMessageBoxAnswerer({});
}

ProgramFixture::ProgramFixture() = default;

ProgramFixture::~ProgramFixture() {
    stop();
}

bool ProgramFixture::start(quorvex::sim::SimConfig config) {
    stop();
    testsupport::TestLanguage::setUp();
    const QString problem = config.validate();
    if (!problem.isEmpty()) {
        qWarning("ProgramFixture: simulator configuration: %s", qPrintable(problem));
        return false;
    }
    // Copied before the move below, because restartSimulator() builds its new simulator from
    // m_config.
    m_config = config;
    m_sim = std::make_unique<quorvex::sim::Simulator>(std::move(config));
    QString error;
    // Port 0 lets the system choose a free port; the one it chose is read back below. On failure
    // no client has been made, so client() must not be called.
    if (!m_sim->start(QHostAddress(QHostAddress::LocalHost), 0, &error)) {
        qWarning("ProgramFixture: simulator: %s", qPrintable(error));
        return false;
    }
    m_port = m_sim->port();
    m_client = std::make_unique<FixtureClient>();
    setShellTradeClient(m_client.get());
    return true;
}

void ProgramFixture::stopSimulator() {
    if (m_sim) {
        m_sim->stop();
    }
}

bool ProgramFixture::restartSimulator() {
    stopSimulator();
    // References obtained earlier from simulator() end here. The client object stays as it is.
    m_sim = std::make_unique<quorvex::sim::Simulator>(m_config);
    QString error;
    // The port was just let go: it may take a moment before it can be bound again.
    for (int i = 0; i < 50; ++i) {
        // Binds m_port again instead of 0, so settings files already written still lead here.
        // Fifty attempts with 100 ms between them sleep for about 5 seconds at most.
        if (m_sim->start(QHostAddress(QHostAddress::LocalHost), m_port, &error)) {
            return true;
        }
        QThread::msleep(100);
    }
    qWarning("ProgramFixture: simulator again on %u: %s", m_port, qPrintable(error));
    return false;
}

void ProgramFixture::stop() {
    if (m_client) {
        // The shell holds a plain pointer to the client, so it is taken back before the client is
        // destroyed.
        setShellTradeClient(nullptr);
        m_client->close();
        // Events already queued are delivered while the client object still exists.
        QCoreApplication::sendPostedEvents();
        m_client.reset();
    }
    if (m_sim) {
        m_sim->stop();
        m_sim.reset();
    }
}

bool ProgramFixture::pointUserHere(const QString& name) const {
    return writeServer(name, QStringLiteral("127.0.0.1"), m_port);
}

bool ProgramFixture::writeServer(const QString& name, const QString& host, int port) {
    if (!AppDataHelper::initUserDir(name)) {
        return false;
    }
    // A new user's file starts as the login dialog makes it: from the shipped template.
    const QString path = AppDataHelper::userIniFilePath(name);
    if (!QFile::exists(path)) {
        // The file object ends with this block, which flushes and closes it before IniSetting
        // opens the same path.
        QFile file(path);
        const QByteArray text = AppDataHelper::newestIniTemplate();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return false;
        }
    }
    IniSetting settings(path);
    settings.setString(QStringLiteral("Server"), QStringLiteral("IPAddress"), host);
    settings.setInt(QStringLiteral("Server"), QStringLiteral("PortNumber"), port);
    settings.sync();
    return QFile::exists(AppDataHelper::userIniFilePath(name));
}

quint16 unusedPort() {
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    // Read before close(), since a server that is not listening reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QString programPath() {
    return QStringLiteral(QUORVEX_BIN_DIR "/Quorvex");
}

std::unique_ptr<QProcess> startProgram(const QStringList& arguments, const QByteArray& input) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(programPath(), arguments);
    if (!process->waitForStarted(10000)) {
        qWarning("ProgramFixture: the program did not start");
        // The caller gets an object even on failure, never null, and must check its state.
        return process;
    }
    // Written now: the caller may block its event loop while it waits for the program.
    process->write(input);
    process->waitForBytesWritten(5000);
    // Closing the channel gives the program end of file after the input.
    process->closeWriteChannel();
    return process;
}

QStringList processArguments(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray all = file.readAll();
    // Each argument ends with a NUL. "prog\0-x\0" would split into three parts, the last one
    // empty; dropping one NUL leaves two. Only one is dropped, so an empty last argument survives.
    if (all.endsWith('\0')) {
        all.chop(1);
    }
    QStringList result;
    for (const QByteArray& part : all.split('\0')) {
        result.append(QString::fromLocal8Bit(part));
    }
    return result;
}

bool isProcessRunning(pid_t pid) {
    // Signal 0 only tests for existence. Zero and negative ids are refused first because kill()
    // takes them as process groups.
    if (pid <= 0 || ::kill(pid, 0) != 0) {
        return false;
    }
    // A process that ended but was not reaped yet (its parent is the system now) counts as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself contain ')', so the last one is sought. In "77 (Quorvex)
    // S 1" it is at index 11 and the state letter at 13.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() || text.at(close + 2) != 'Z';
}

bool endProcess(pid_t pid, int timeoutMs) {
    if (!isProcessRunning(pid)) {
        return true;
    }
    ::kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (isProcessRunning(pid)) {
        if (timer.elapsed() > timeoutMs) {
            ::kill(pid, SIGKILL);
            // The time-out applies a second time here, so the default of 5000 can take about 10
            // seconds in all.
            return testsupport::waitUntil([pid] { return !isProcessRunning(pid); }, timeoutMs);
        }
        QThread::msleep(20);
    }
    return true;
}

QByteArray allDiagnosticLogs() {
    QByteArray all;
    const QDir folder(AppDataHelper::dataDir() + QStringLiteral("/log"));
    // Files are joined in name order with nothing between them; one that cannot be opened is
    // skipped, and a folder that does not exist gives an empty result.
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            all += file.readAll();
        }
    }
    return all;
}

} // namespace programtest
