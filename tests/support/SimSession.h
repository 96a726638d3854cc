#pragma once
// A trade client logged on to the simulated trading server, for window tests of every area. start()
// runs the simulator (sim/, quorvex_sim) on a free 127.0.0.1 port, connects a real trade client, logs on
// and runs the steps of the login dialog and the main window up to the end of the start-up chain, as the
// scenario tests of the trade client do; the client is then the shell's client (shellTradeClient()) until
// the session stops. Every wait is bounded.
//
//   testsupport::SimSession session;
//   QVERIFY(session.start());
//   PasswordChangeDialog dialog;       // talks to session.client()

#include "sim/SimConfig.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

class IniSetting;
class QEvent;
class TradeClient;
namespace quorvex::sim {
class Simulator;
}

namespace testsupport {

// Runs the event loop until the condition holds; false after the time-out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

// Counts the events of each type posted to it.
class EventCounter : public QObject {
public:
    int count(int type) const;
    template <class Event> int count() const { return count(Event::kType); }
    void clear();

protected:
    void customEvent(QEvent* event) override;

private:
    std::map<int, int> m_counts;
};

class SimSession {
public:
    static const std::string kUser;
    static const std::string kPassword;
    static constexpr unsigned kUserID = 21;

    // One user (kUser, kPassword) with two accounts in USDT, currencies USDT, CNY and EUR, three futures
    // on SIMX and no running market (tests move prices themselves).
    static quorvex::sim::SimConfig defaultConfig();

    SimSession();
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // False (with a warning saying which step) when a step does not finish in time.
    bool start(quorvex::sim::SimConfig config = defaultConfig(), bool waitInitialised = true);
    // A new client logs on to the running simulator as the same user, over the user's folder as the last
    // client left it (the stored orders are replayed): the program's restart. False as start().
    bool restartClient(bool waitInitialised = true);
    // The settings the client reads at logon (not owned; null for the built-in values), as the main
    // window's per-user settings file; and a step run where the main window is built (after the account
    // list, before the stored orders are loaded), where window tests create their windows.
    void setClientSettings(IniSetting* settings) { m_settings = settings; }
    void setMainWindowStep(std::function<void()> step) { m_mainWindowStep = std::move(step); }
    // Disconnects the client and stops the simulator; the shell's client is the process's again.
    void stop();

    TradeClient& client();
    quorvex::sim::Simulator& simulator();
    // The simulator's id of the client's connection, -1 before start().
    int sessionId() const { return m_sessionId; }
    // The events of the connection, logon and start-up chain seen so far.
    EventCounter& events() { return *m_events; }

private:
    bool logOn(bool waitInitialised);
    void stopClient();

    std::unique_ptr<quorvex::sim::Simulator> m_sim;
    IniSetting* m_settings = nullptr;
    std::function<void()> m_mainWindowStep;
    std::unique_ptr<TradeClient> m_client;
    std::unique_ptr<EventCounter> m_events;
    int m_sessionId = -1;
};

} // namespace testsupport
