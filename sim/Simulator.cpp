/*
 * Runs a SimServer on a thread of its own and lets other threads drive it. Control calls are
 * posted to an object living on that thread, and the caller blocks until the result is back.
 * Session events travel the other way: handlers on the server's thread record ids under a mutex
 * and wake the wait functions. Control calls need a successful start() first; without a server
 * they do nothing or return false, zero or an empty value.
 */
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

namespace quorvex::sim {

Simulator::Simulator(SimConfig config) : m_config(std::move(config)) {
    m_thread.setObjectName(QStringLiteral("quorvex-sim"));
}

Simulator::~Simulator() {
    stop();
}

// Runs f on the server's thread and returns its result. Because the caller blocks until f has
// finished, f may capture the caller's locals by reference. A non-void result type must be
// default-constructible and assignable.
template <class F> auto Simulator::call(F f) -> decltype(f()) {
    using Result = decltype(f());
    // A blocking queued call to the current thread would deadlock, so f runs directly here.
    if (QThread::currentThread() == &m_thread) {
        return f();
    }
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(m_context, f, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            m_context, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Returns true at once if a server is already running, ignoring the new address and port.
// Otherwise it returns only after listening has succeeded or failed, so the port is known by then.
bool Simulator::start(const QHostAddress& address, quint16 port, QString* error) {
    if (m_server) {
        return true;
    }
    if (!QCoreApplication::instance()) {
        if (error) {
            *error = QStringLiteral("the simulator needs a QCoreApplication");
        }
        return false;
    }
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            // Built here so that the server, its listener and its timers belong to this thread. It
            // gets a copy of m_config, so changes made through the setters end with this server.
            m_server = new SimServer(m_config);
            // The direct connections run these handlers on the server's thread. The mutex is
            // needed because the waiting threads read the same containers.
            QObject::connect(
                m_server, &SimServer::clientConnected, m_server,
                [this](int id) {
                    QMutexLocker lock(&m_mutex);
                    m_newClients.push_back(id);
                    m_changed.wakeAll();
                },
                Qt::DirectConnection);
            QObject::connect(
                m_server, &SimServer::clientLoggedOn, m_server,
                [this](int id) {
                    QMutexLocker lock(&m_mutex);
                    m_loggedOn.insert(id);
                    m_changed.wakeAll();
                },
                Qt::DirectConnection);
            QObject::connect(
                m_server, &SimServer::clientClosed, m_server,
                [this](int id) {
                    QMutexLocker lock(&m_mutex);
                    m_closed.insert(id);
                    m_changed.wakeAll();
                },
                Qt::DirectConnection);
            ok = m_server->listen(address, port, error);
            m_port = ok ? m_server->port() : 0;
            if (!ok) {
                delete m_server;
                m_server = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        // The server is already deleted; this removes the context object and ends the thread, so
        // start() can be tried again.
        stop();
    }
    return ok;
}

// Must be called from outside the simulator's thread, since it blocks on that thread and then
// joins it. Calling it again, or before start(), is harmless.
void Simulator::stop() {
    if (m_context && m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // The server has to be destroyed on the thread that owns its sockets and timers,
                // while that thread still runs.
                delete m_server;
                m_server = nullptr;
                delete m_context;
                m_context = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
    m_server = nullptr;
    m_context = nullptr;
    m_port = 0;
}

// Hands out each new session id once, oldest first, or -1 on timeout. Connections made before the
// call are queued and count.
int Simulator::waitForClient(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    // Logons and closes wake this condition too, so the queue is checked again each time. The
    // deadline is fixed: with 1000 ms, an unrelated wake after 300 ms leaves 700 ms.
    while (m_newClients.empty()) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            return -1;
        }
    }
    const int id = m_newClients.front();
    m_newClients.pop_front();
    return id;
}

// The id stays in the set, so this also succeeds at once for a session that logged on before the
// call, even if it has closed since.
bool Simulator::waitForLogon(int session, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_loggedOn.count(session) == 0) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            return false;
        }
    }
    return true;
}

bool Simulator::waitForClose(int session, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_closed.count(session) == 0) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            return false;
        }
    }
    return true;
}

std::vector<SessionInfo> Simulator::sessions() {
    if (!m_server) {
        return {};
    }
    return call([this] { return m_server->sessions(); });
}

bool Simulator::pushBody(int session, const QByteArray& body) {
    // False means either that no server is running or that the server itself returned false.
    return m_server && call([&] { return m_server->pushBody(session, body); });
}

bool Simulator::sendRawBytes(int session, const QByteArray& bytes) {
    return m_server && call([&] { return m_server->sendRawBytes(session, bytes); });
}

bool Simulator::sendLogoff(int session, char reason, const QString& text, bool close) {
    return m_server && call([&] { return m_server->sendLogoff(session, reason, text, close); });
}

bool Simulator::dropConnection(int session) {
    return m_server && call([&] { return m_server->dropConnection(session); });
}

bool Simulator::stall(int session, int milliseconds) {
    return m_server && call([&] { return m_server->stall(session, milliseconds); });
}

bool Simulator::sendMalformedFrame(int session, MalformedFrame kind) {
    return m_server && call([&] { return m_server->sendMalformedFrame(session, kind); });
}

bool Simulator::sendOverlongFrame(int session, quint16 length) {
    return m_server && call([&] { return m_server->sendOverlongFrame(session, length); });
}

void Simulator::setTradeDate(uint32_t tradeDate) {
    if (m_server) {
        call([&] { m_server->setTradeDate(tradeDate); });
    }
}

void Simulator::setMinimumClientVersion(uint8_t major, uint8_t minor) {
    if (m_server) {
        call([&] { m_server->setMinimumClientVersion(major, minor); });
    }
}

uint32_t Simulator::tradeDate() {
    return m_server ? call([&] { return m_server->tradeDate(); }) : 0;
}

bool Simulator::setPrice(uint32_t instrumentId, double price) {
    return m_server && call([&] { return m_server->setPrice(instrumentId, price); });
}

bool Simulator::endOrder(uint32_t orderId, char status) {
    return m_server && call([&] { return m_server->endOrder(orderId, status); });
}

void Simulator::setUpdatesPerSecond(double rate) {
    if (m_server) {
        call([&] { m_server->setUpdatesPerSecond(rate); });
    }
}

void Simulator::setSyntheticFills(bool on) {
    if (m_server) {
        call([&] { m_server->setSyntheticFills(on); });
    }
}

SimStats Simulator::stats() {
    return m_server ? call([&] { return m_server->stats(); }) : SimStats{};
}

std::vector<Order> Simulator::orderRequests() {
    // The list is copied on the server's thread, so the caller holds a snapshot that later
    // requests do not change.
    return m_server ? call([&] { return m_server->orderRequests(); }) : std::vector<Order>{};
}

void Simulator::clearOrderRequests() {
    if (m_server) {
        call([&] { m_server->clearOrderRequests(); });
    }
}

} // namespace quorvex::sim
