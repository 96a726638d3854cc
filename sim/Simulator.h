#pragma once
// The simulated trading server on a thread of its own, with a control API that any thread may call: start
// on a free port, wait for clients, push any record, send LOGOFF, drop a connection, stall, send broken
// frames, change the trade date and set prices. Tests drive it from their own thread with plain sockets;
// the program quorvex-sim drives it from its standard input.

#include "client/wire/WireCodec.h"
#include "sim/SimConfig.h"
#include "sim/SimServer.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <set>
#include <type_traits>

namespace quorvex::sim {

class Simulator {
    Q_DISABLE_COPY_MOVE(Simulator)

public:
    explicit Simulator(SimConfig config);
    ~Simulator();

    // Listens on the address and port (0: any free port); false with *error when that fails. The process
    // must have a QCoreApplication (the server's thread runs an event loop).
    bool start(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0,
               QString* error = nullptr);
    void stop();
    bool isRunning() const { return m_server != nullptr; }
    quint16 port() const { return m_port; }

    // The id of the next client that connected and was not returned before; -1 after the time-out.
    int waitForClient(int timeoutMs = 5000);
    // True once the session has logged on (at once when it already has).
    bool waitForLogon(int session, int timeoutMs = 5000);
    // True once the session's connection has ended.
    bool waitForClose(int session, int timeoutMs = 5000);

    std::vector<SessionInfo> sessions();

    // Sends one record, encoded by the protocol's codec, to a session.
    template <class Record> bool pushRecord(int session, const Record& record) {
        std::string body;
        if (!encodeMessage(record, body)) {
            return false;
        }
        return pushBody(session, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    }
    // Sends a body as one frame; bodies above the protocol's limit are refused.
    bool pushBody(int session, const QByteArray& body);
    // Writes bytes as they are, with no frame around them.
    bool sendRawBytes(int session, const QByteArray& bytes);
    bool sendLogoff(int session, char reason, const QString& text = QString(), bool close = true);
    bool dropConnection(int session);
    // Neither reads from nor writes to the session for a while; what it would have sent follows afterwards.
    bool stall(int session, int milliseconds);
    bool sendMalformedFrame(int session, MalformedFrame kind);
    // A frame whose length field says `length` (above the protocol's 8196), followed by that many bytes.
    bool sendOverlongFrame(int session, quint16 length = 8197);

    void setTradeDate(uint32_t tradeDate);
    uint32_t tradeDate();
    // Refuses the logons of client versions below major.minor from now on (LOGOFF reason '7').
    void setMinimumClientVersion(uint8_t major, uint8_t minor);
    bool setPrice(uint32_t instrumentId, double price);
    // Ends a working order for the day ('3') or lets it expire ('C'); false for an unknown or ended order.
    bool endOrder(uint32_t orderId, char status);
    void setUpdatesPerSecond(double rate);
    void setSyntheticFills(bool on);
    SimStats stats();
    // The order requests received so far, as decoded from the wire (SimServer::orderRequests).
    std::vector<Order> orderRequests();
    void clearOrderRequests();

private:
    // Runs f on the server's thread and returns its result.
    template <class F> auto call(F f) -> decltype(f());

    SimConfig m_config;
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; the target of the calls
    SimServer* m_server = nullptr;
    quint16 m_port = 0;

    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<int> m_newClients;
    std::set<int> m_loggedOn;
    std::set<int> m_closed;
};

} // namespace quorvex::sim
