/*
 * Answers HTTP requests on the loopback address from a thread of its own, so a test can block in a
 * download while it is being served. Tests register routes by path; each accepted socket gets a
 * handler that collects the request head, counts the path, looks up the route, answers once and
 * closes. The route table and the counters are shared by both threads and used only under the
 * mutex, while sockets and timers stay in the server thread.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A child of its socket, so deleting the socket deletes it too.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, TestHttpServer* server)
        : QObject(socket), m_socket(socket), m_server(server) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    }

private:
    void onReadyRead() {
        // One answer per connection; later bytes are read and dropped.
        if (m_answered) {
            m_socket->readAll();
            return;
        }
        m_request += m_socket->readAll();
        // The head may arrive in pieces, so it is gathered until the blank line that ends it. A
        // request body is not waited for.
        const qsizetype end = m_request.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_request.size() > 65536) {
                m_socket->abort();
            }
            return;
        }
        m_answered = true;
        // "GET /a%20b HTTP/1.1" gives three words, and the second becomes "/a b". A query string
        // stays part of the path.
        const QList<QByteArray> words = m_request.left(m_request.indexOf("\r\n")).split(' ');
        // Routes are kept by decoded path, so a test names them as they read.
        const QString path =
            words.size() >= 2 ? QString::fromUtf8(QByteArray::fromPercentEncoding(words.at(1))) : QString();
        // Counted before the lookup, so requests answered with 404 count as well.
        m_server->countRequest(path);
        TestHttpServer::Route route;
        if (!m_server->route(path, &route)) {
            route.status = 404;
            route.body = "<html><body><h1>404 Not Found</h1></body></html>";
        }
        respond(route);
    }

    void respond(const TestHttpServer::Route& route) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        // Without a length the client learns the end of the body only from the closed connection.
        if (route.mode != TestHttpServer::Route::Mode::NoLength) {
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        }
        head += "\r\n";
        m_socket->write(head);
        if (route.mode != TestHttpServer::Route::Mode::Slow) {
            m_socket->write(route.body);
            m_socket->disconnectFromHost();
            return;
        }
        m_body = route.body;
        // At least one byte, since a chunk of 0 would never finish. Ten bytes in chunks of 4 go
        // out as 4, 4 and 2.
        m_chunkSize = qMax(1, route.chunkSize);
        m_timer = new QTimer(this);
        m_timer->setInterval(route.intervalMs);
        connect(m_timer, &QTimer::timeout, this, [this] { sendChunk(); });
        // Started before the first chunk, because sendChunk() stops it when that chunk is already
        // the last.
        m_timer->start();
        sendChunk();
    }

    void sendChunk() {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        const QByteArray chunk = m_body.mid(m_sent, m_chunkSize);
        m_sent += chunk.size();
        m_socket->write(chunk);
        if (m_sent >= m_body.size()) {
            m_timer->stop();
            m_socket->disconnectFromHost();
        }
    }

    void onDisconnected() {
        // The timer exists only for slow answers, so only a client that leaves before the last
        // chunk is written counts as abandoned.
        if (m_timer && m_sent < m_body.size()) {
            m_timer->stop();
            m_server->countAbandoned();
        }
        // Deferred, because this runs inside a signal of the same socket.
        m_socket->deleteLater();
    }

    QTcpSocket* m_socket;
    TestHttpServer* m_server;
    QByteArray m_request;
    bool m_answered = false;
    QByteArray m_body;
    qsizetype m_sent = 0;
    int m_chunkSize = 1;
    QTimer* m_timer = nullptr;
};

class ServerCore : public QObject {
public:
    explicit ServerCore(TestHttpServer* server) : m_server(server) {}

    // Runs in the server thread, so the listener and its sockets belong to that thread. Returns 0
    // on failure.
    quint16 listen() {
        m_tcp = new QTcpServer(this);
        connect(m_tcp, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections.
            while (QTcpSocket* socket = m_tcp->nextPendingConnection()) {
                new Connection(socket, m_server);
            }
        });
        // Port 0 lets the system choose a free port.
        if (!m_tcp->listen(QHostAddress::LocalHost, 0)) {
            return 0;
        }
        return m_tcp->serverPort();
    }

private:
    TestHttpServer* m_server;
    QTcpServer* m_tcp = nullptr;
};

} // namespace

TestHttpServer::TestHttpServer() {
    // Has no parent, as an object with a parent cannot be moved to another thread.
    auto* core = new ServerCore(this);
    m_core = core;
    core->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, core, &QObject::deleteLater);
    m_thread.start();
    // Blocks until the port is known, which needs the thread's event loop to be started first.
    QMetaObject::invokeMethod(
        core, [core] { return core->listen(); }, Qt::BlockingQueuedConnection, &m_port);
}

TestHttpServer::~TestHttpServer() {
    // The thread must end before the mutex and the tables it uses are destroyed.
    m_thread.quit();
    m_thread.wait();
}

QString TestHttpServer::url(const QString& path) const {
    // The path is inserted last, so percent signs in it are not taken for placeholders.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void TestHttpServer::setRoute(const QString& path, const Route& route) {
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, route);
}

void TestHttpServer::setFile(const QString& path, const QByteArray& body, int status) {
    Route route;
    route.body = body;
    route.status = status;
    setRoute(path, route);
}

void TestHttpServer::removeRoute(const QString& path) {
    QMutexLocker lock(&m_mutex);
    m_routes.remove(path);
}

int TestHttpServer::requestCount(const QString& path) const {
    QMutexLocker lock(&m_mutex);
    // A path that was never requested gives 0.
    return m_counts.value(path);
}

int TestHttpServer::totalRequests() const {
    QMutexLocker lock(&m_mutex);
    return m_total;
}

int TestHttpServer::abandonedResponses() const {
    QMutexLocker lock(&m_mutex);
    return m_abandoned;
}

// Copies the route under the lock, so a test may replace it while the old answer is still being
// sent.
bool TestHttpServer::route(const QString& path, Route* out) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_routes.constFind(path);
    if (it == m_routes.constEnd()) {
        return false;
    }
    *out = *it;
    return true;
}

void TestHttpServer::countRequest(const QString& path) {
    QMutexLocker lock(&m_mutex);
    ++m_counts[path];
    ++m_total;
}

void TestHttpServer::countAbandoned() {
    QMutexLocker lock(&m_mutex);
    ++m_abandoned;
}
