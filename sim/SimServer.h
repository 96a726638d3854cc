#pragma once
// The simulated trading server on one thread: a TCP listener, one session per client connection, the
// framing (16-bit little-endian length, 0 = keep-alive), the logon with digest and challenge, the answers
// to every request of the protocol, the market-data, bar and tick feeds and the order engine. Every member
// is used on the thread the object lives on; Simulator (Simulator.h) is the thread-safe front for tests and
// the program.

#include "sim/Exchange.h"
#include "sim/SimConfig.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvex::sim {

struct SessionInfo {
    int id = 0;
    QString peer;
    QString user; // empty until logged on
    bool loggedOn = false;
    int subscriptions = 0;
};

struct SimStats {
    quint64 connectionsAccepted = 0;
    quint64 connectionsDropped = 0; // slow clients cut off, and connections dropped by the control API
    quint64 slowClientsDropped = 0; // of which: more than MarketSpec::maxPendingBytes piled up
    quint64 framesSent = 0;
    quint64 bytesSent = 0;
    quint64 marketDataSent = 0; // 'W' and 'X' frames, counted once per receiving client
    quint64 framesReceived = 0;
    quint64 invalidFrames = 0;
};

// What a malformed frame looks like.
enum class MalformedFrame {
    TruncatedRecord, // a complete frame whose body is the first half of an execution report
    UnknownType,     // a complete frame whose body starts with a type no one knows
    PartialFrame,    // a length and fewer body bytes than it promises
};

class SimServer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimServer)

public:
    explicit SimServer(SimConfig config, QObject* parent = nullptr);
    ~SimServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const;
    void close();

    // Control.
    std::vector<SessionInfo> sessions() const;
    bool pushBody(int session, const QByteArray& body);
    bool sendRawBytes(int session, const QByteArray& bytes);
    bool sendLogoff(int session, char reason, const QString& text, bool close);
    bool dropConnection(int session);
    bool stall(int session, int milliseconds);
    bool sendMalformedFrame(int session, MalformedFrame kind);
    bool sendOverlongFrame(int session, quint16 length);
    void setTradeDate(uint32_t tradeDate);
    uint32_t tradeDate() const { return m_tradeDate; }
    // Logons of a client version below major.minor are refused from now on with LOGOFF reason '7'
    // (0.0 takes every version).
    void setMinimumClientVersion(uint8_t major, uint8_t minor);
    bool setPrice(uint32_t instrumentId, double price);
    // Exchange::endOrder, published to the sessions of the order's account; false when nothing ended.
    bool endOrder(uint32_t orderId, char status);
    void setUpdatesPerSecond(double rate);
    void setSyntheticFills(bool on);
    SimStats stats() const { return m_stats; }
    const SimConfig& config() const { return m_config; }
    // The order requests (new, amend, cancel) as they arrived on the wire, decoded, oldest first; the
    // newest kOrderRequestLogSize are kept. Tests read them to check what the client really sent.
    static constexpr std::size_t kOrderRequestLogSize = 4096;
    std::vector<Order> orderRequests() const { return {m_orderRequests.begin(), m_orderRequests.end()}; }
    void clearOrderRequests() { m_orderRequests.clear(); }

Q_SIGNALS:
    void clientConnected(int session);
    void clientLoggedOn(int session);
    void clientClosed(int session);

private:
    enum class State { Connected, Challenged, LoggedOn, Closing };
    struct Session {
        int id = 0;
        QPointer<QTcpSocket> socket;
        State state = State::Connected;
        UserSpec* user = nullptr;
        std::string challenge;
        QByteArray inbox;
        QByteArray held; // frames written while stalled
        qint64 stalledUntil = 0;
        qint64 lastSend = 0;
        QString peer;
        std::set<uint32_t> marketData;
        std::map<std::pair<uint32_t, char>, uint32_t> barFeeds; // (instrument, bar type) -> RequestID
    };

    void onNewConnection();
    void onReadyRead(int id);
    void onDisconnected(int id);
    void onMarketTick();
    void onHousekeeping();
    void processInbox(Session& s);
    void dispatch(Session& s, const char* body, size_t length);

    // Sending. Bodies above the protocol's limit are never sent.
    void sendBody(Session& s, const std::string& body);
    template <class Record> void send(Session& s, const Record& record);
    void writeFrame(Session& s, const QByteArray& frame, bool marketData = false);
    void closeSession(Session& s, bool abort);
    void logoffAndClose(Session& s, char reason, const char* text);
    Session* find(int id);

    // Handlers.
    void onLogon(Session& s, const char* body, size_t length);
    void onChallengeResponse(Session& s, const char* body, size_t length);
    void completeLogon(Session& s);
    void onChangePassword(Session& s, const char* body, size_t length);
    void onAccountListRequest(Session& s);
    void onCurrencyRequest(Session& s);
    void onPositionRequest(Session& s, const char* body, size_t length);
    void onSecurityListRequest(Session& s);
    void onSecurityDefinitionRequest(Session& s, const char* body, size_t length);
    void onMessageSync(Session& s, const char* body, size_t length);
    void onMarketDataRequest(Session& s, const char* body, size_t length, bool subscribe);
    void onBarDataRequest(Session& s, const char* body, size_t length);
    void onBarDataCancel(Session& s, const char* body, size_t length);
    void onTickDataRequest(Session& s, const char* body, size_t length);
    void onOrderMessage(Session& s, const char* body, size_t length);
    void businessReject(Session& s, char reason, uint32_t requestId, const std::string& text);

    void apply(const Exchange::Effects& fx, Session* requester);
    void publishQuote(uint32_t instrumentId, uint32_t bits);
    void publishLiveBars(uint32_t instrumentId);
    QByteArray quoteFrame(uint32_t instrumentId, uint32_t bits, char msgType) const;

    static qint64 nowMs();
    static uint64_t nowSeconds();

    SimConfig m_config;
    uint32_t m_tradeDate = 0;
    std::unique_ptr<Exchange> m_exchange;
    QTcpServer m_listener;
    QTimer m_marketTimer;
    QTimer m_housekeeping;
    QElapsedTimer m_marketClock;
    qint64 m_lastMarketTick = 0;
    double m_updatesPerSecond = 0;
    std::map<uint32_t, double> m_stepCredit;
    std::map<int, std::unique_ptr<Session>> m_sessions;
    int m_nextSessionId = 1;
    SimStats m_stats;
    std::deque<Order> m_orderRequests;
};

} // namespace quorvex::sim
