/*
 * Runs a simulated server and a real trade client in one process and takes the client through
 * connect, logon, account list and the start-up loads. Progress shows as events that the client
 * delivers to a shared counter; each wait runs the event loop until a count rises or time runs
 * out. start() builds both sides from an empty user folder, while restartClient() replaces just
 * the client and keeps server and folder. Both end in logOn(), and teardown goes the other way,
 * client before simulator.
 */
#include "tests/support/SimSession.h"

#include "app/core/AppDataHelper.h"
#include "app/core/LogonDigest.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellClient.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testsupport {

const std::string SimSession::kUser = "trader";
const std::string SimSession::kPassword = "Tr4der#pw";

namespace {

// The real client; its destructor stops the timer before the object goes.
class SessionClient : public TradeClient {
public:
    ~SessionClient() override { close(); }
};

// Symbol and code derive from the id, so future(201, 3000.0) is S201 with code C201; ids must
// differ for the names to differ.
quorvex::sim::InstrumentSpec future(std::uint32_t id, double price) {
    quorvex::sim::InstrumentSpec instr;
    instr.id = id;
    instr.exchange = "SIMX";
    instr.exchangeId = 9;
    instr.type = 'F';
    // Built in strings of their own and moved in: GCC 12's -Wrestrict misreads the inlined string copies
    // of "S" + std::to_string(id), and of assigning a literal to the field, in optimised builds.
    const std::string number = std::to_string(id);
    std::string symbol("S");
    symbol.append(number);
    std::string code("C");
    code.append(number);
    instr.symbol = std::move(symbol);
    instr.code = std::move(code);
    instr.exchSecurityId = instr.code;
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

// The condition is tested before the clock, so one that already holds returns true without running
// any event, even with a time-out of 0. A handler that blocks can stretch the wait beyond
// timeoutMs, since the clock is read only between rounds.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Looks up with find() because operator[] would insert an entry for a type never seen.
int EventCounter::count(int type) const {
    const auto it = m_counts.find(type);
    return it == m_counts.end() ? 0 : it->second;
}

void EventCounter::clear() {
    m_counts.clear();
}

// Qt routes only event types from QEvent::User upwards here, so timers and other built-in events
// don't disturb the counts.
void EventCounter::customEvent(QEvent* event) {
    ++m_counts[event->type()];
}

quorvex::sim::SimConfig SimSession::defaultConfig() {
    quorvex::sim::SimConfig c;
    c.tradeDate = 20261222;
    c.seed = 7;
    c.challenge = true;
    c.currencies = {{"USDT", 1, 1.0}, {"CNY", 2, 6.8}, {"EUR", 3, 0.1234}};
    for (const std::uint32_t id : {31u, 32u}) {
        quorvex::sim::AccountSpec a;
        a.id = id;
        a.code = "ACC-" + std::to_string(id);
        a.currencyId = 1;
        a.sodNlv = 1e6;
        c.accounts.push_back(a);
    }
    quorvex::sim::UserSpec user;
    user.name = kUser;
    // The digest covers name and password together, so it must be built from the same pair that
    // logOn() sends.
    user.passwordDigest = logonPasswordDigest(kUser, kPassword);
    user.userId = kUserID;
    user.accounts = {31, 32};
    c.users.push_back(user);
    c.instruments = {future(201, 3000.0), future(202, 120.0), future(203, 45.6)};
    c.market.updatesPerSecond = 0;
    c.market.historyDays = 1;
    return c;
}

SimSession::SimSession() : m_events(std::make_unique<EventCounter>()) {}

// Members are destroyed in reverse order of declaration, which would take the counter before the
// client that has it as a receiver; stop() releases the client first.
SimSession::~SimSession() {
    stop();
}

// Needs a client made by logOn(); there is none before start() or after stop(). A restart makes a
// new object, so don't keep the reference across restartClient().
TradeClient& SimSession::client() {
    return *m_client;
}

quorvex::sim::Simulator& SimSession::simulator() {
    return *m_sim;
}

bool SimSession::start(quorvex::sim::SimConfig config, bool waitInitialised) {
    stop();
    const QString problem = config.validate();
    if (!problem.isEmpty()) {
        qWarning("SimSession: simulator configuration: %s", qPrintable(problem));
        return false;
    }
    m_sim = std::make_unique<quorvex::sim::Simulator>(std::move(config));
    QString error;
    // Port 0 lets the system pick a free port, which logOn() then reads back with port().
    if (!m_sim->start(QHostAddress(QHostAddress::LocalHost), 0, &error)) {
        qWarning("SimSession: simulator: %s", qPrintable(error));
        return false;
    }
    const QString user = QString::fromStdString(kUser);
    // Wiping the folder keeps data of an earlier session out of this one; restartClient() skips
    // this on purpose to find that data again.
    AppDataHelper::removeDirRecursively(AppDataHelper::dataFile(user));
    if (!AppDataHelper::initUserDir(user)) {
        qWarning("SimSession: cannot prepare the user folder");
        return false;
    }
    return logOn(waitInitialised);
}

bool SimSession::restartClient(bool waitInitialised) {
    if (!m_sim) {
        qWarning("SimSession: no simulator to log on to again");
        return false;
    }
    stopClient();
    return logOn(waitInitialised);
}

bool SimSession::logOn(bool waitInitialised) {
    m_client = std::make_unique<SessionClient>();
    // Counts left from the previous client would satisfy the waits below at once, so they go
    // before the new client connects.
    m_events->clear();
    TradeClient& c = *m_client;
    for (const ReceiverKind kind : {ReceiverKind::Connected, ReceiverKind::Logon, ReceiverKind::Logoff,
                                    ReceiverKind::AccountDataFinish, ReceiverKind::Order}) {
        c.receivers(kind).add(m_events.get());
    }
    setShellTradeClient(m_client.get());

    const auto step = [](bool ok, const char* what) {
        if (!ok) {
            qWarning("SimSession: %s", what);
        }
        return ok;
    };
    if (!step(c.connect("127.0.0.1", m_sim->port()), "connect failed")) {
        return false;
    }
    m_sessionId = m_sim->waitForClient(5000);
    // The chain stops at the first step that fails, and each request is sent only once the answer
    // before it has arrived. The logon wait ends on either answer, so a refusal is reported at
    // once instead of after the full 15 seconds.
    if (!step(waitUntil([&] { return m_events->count<ConnectedEvent>() > 0; }), "no ConnectedEvent") ||
        !step(c.logon(kUser, kPassword), "logon not sent") ||
        !step(waitUntil(
                  [&] { return m_events->count<LogonEvent>() > 0 || m_events->count<LogoffEvent>() > 0; }),
              "no answer to the logon") ||
        !step(m_events->count<LogonEvent>() > 0, "logon refused") ||
        !step(c.requestAccounts(), "account request not sent") ||
        !step(waitUntil([&] { return m_events->count<AccountDataFinishEvent>() > 0; }), "no account list")) {
        return false;
    }
    if (m_mainWindowStep) {
        m_mainWindowStep();
    }
    c.readSettings(m_settings);
    c.loadSecurities();
    c.loadTodayOrders();
    c.setTagList(c.loadTagList());
    if (!step(c.requestCurrencies(), "currency request not sent")) {
        return false;
    }
    // Without the wait the start-up chain is still running on return, and the caller has to run
    // the event loop for it to go on.
    if (!waitInitialised) {
        return true;
    }
    return step(waitUntil([&] { return c.isInitialised(); }, 30000), "start-up chain did not finish");
}

void SimSession::stop() {
    stopClient();
    if (m_sim) {
        m_sim->stop();
        m_sim.reset();
    }
}

// The shell lets go of the pointer before the client closes, so nothing reaches a dying client
// through it. Events still queued are delivered while the client exists, and only then is it
// destroyed.
void SimSession::stopClient() {
    if (m_client) {
        setShellTradeClient(nullptr);
        m_client->close();
        QCoreApplication::sendPostedEvents();
        m_client.reset();
    }
    m_sessionId = -1;
}

} // namespace testsupport
