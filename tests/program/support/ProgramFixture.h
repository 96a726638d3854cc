#pragma once
// What the program's tests share: the simulator on a free 127.0.0.1 port with the tests' users, a real
// trade client that is the shell's client, the users' settings files pointed at that simulator, a recorder
// that answers the message boxes, and the built program started as a process of its own. Every wait is
// bounded; stop() (and the destructor) leaves no connection, no simulator and no process behind.

#include "sim/SimConfig.h"

#include <QByteArray>
#include <QMessageBox>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class TradeClient;
namespace quorvex::sim {
class Simulator;
}

namespace programtest {

struct TestUser {
    const char* name;
    const char* password;
};
// A live trader, a second live trader, a test account, a user whose name holds "-", and one who must
// change the password at the logon.
inline constexpr TestUser kAlice{"alice", "Secret#1"};
inline constexpr TestUser kBob{"bob", "Bob#pw22"};
inline constexpr TestUser kTester{"tester", "T3st#pw"};
inline constexpr TestUser kDashed{"a-b", "Dash#pw9"};
inline constexpr TestUser kNewbie{"newbie", "New#pw1"};

// The users above with their accounts, two currencies, three futures on SIMX with a slow market.
quorvex::sim::SimConfig programConfig();

// Answers every message box with one button and keeps what each showed.
class MessageBoxRecorder {
public:
    struct Box {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        QString informativeText;
    };
    explicit MessageBoxRecorder(int answer = QMessageBox::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void setAnswer(int answer) { m_answer = answer; }
    const std::vector<Box>& boxes() const { return m_boxes; }
    int count() const { return static_cast<int>(m_boxes.size()); }
    Box last() const { return m_boxes.empty() ? Box() : m_boxes.back(); }
    void clear() { m_boxes.clear(); }

private:
    int m_answer;
    std::vector<Box> m_boxes;
};

class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // The data folder from the shipped templates and the languages (once per process), the simulator on
    // a free port, a fresh trade client as the shell's client. False with a warning when a step fails.
    bool start(quorvex::sim::SimConfig config = programConfig());
    // The simulator alone, stopped and started again on the same port (a server gone and back).
    void stopSimulator();
    bool restartSimulator();
    // The client closed, the simulator stopped, the shell's client the process's again.
    void stop();

    TradeClient& client() { return *m_client; }
    quorvex::sim::Simulator& simulator() { return *m_sim; }
    quint16 port() const { return m_port; }

    // The user's folder prepared and its settings file's [Server] set to this simulator.
    bool pointUserHere(const QString& user) const;
    static bool writeServer(const QString& user, const QString& host, int port);

private:
    quorvex::sim::SimConfig m_config;
    std::unique_ptr<quorvex::sim::Simulator> m_sim;
    std::unique_ptr<TradeClient> m_client;
    quint16 m_port = 0;
};

// A port on 127.0.0.1 that nothing listens on (bound a moment ago and let go).
quint16 unusedPort();
// The built program.
QString programPath();
// Starts the built program with the arguments; `input` is written to its standard input, which is then
// closed. Its output goes to the test's own.
std::unique_ptr<QProcess> startProgram(const QStringList& arguments, const QByteArray& input);
// The program's arguments as the system shows them to every user (/proc/<pid>/cmdline).
QStringList processArguments(pid_t pid);
bool isProcessRunning(pid_t pid);
// SIGTERM, then SIGKILL after the time-out; true once the process is gone.
bool endProcess(pid_t pid, int timeoutMs = 5000);
// Everything the diagnostic logs of the data folder hold.
QByteArray allDiagnosticLogs();

} // namespace programtest
