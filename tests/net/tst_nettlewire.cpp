// The connection library against real listening sockets on 127.0.0.1, started by the tests themselves.

#include "net/asynch_tcp_client.h"

#include <ace/Log_Msg.h>
#include <ace/Log_Msg_Backend.h>
#include <ace/Log_Record.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Every line of the process-wide ACE log, so the library's own texts can be checked.
class LogCapture final : public ACE_Log_Msg_Backend {
public:
    int open(const ACE_TCHAR*) override { return 0; }
    int reset() override { return 0; }
    int close() override { return 0; }
    // The network thread logs here while the test thread reads, so both go through the mutex.
    // Trimming drops the trailing newline of a record, which lets the tests compare a line with
    // its exact text.
    ssize_t log(ACE_Log_Record& record) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << QString::fromUtf8(record.msg_data()).trimmed();
        return 0;
    }
    // Hands out a copy made under the lock, so a caller can search it while other threads keep
    // logging.
    QStringList lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

// The capture is created on first use and never deleted, so a thread that still logs while the
// process shuts down finds it alive.
LogCapture& logCapture() {
    static auto* capture = new LogCapture;
    return *capture;
}

// Polls every 2 ms and tests the condition before the clock, so it is evaluated at least once even
// with a time-out of 0. The condition runs on the calling thread; whatever it reads from other
// threads must be atomic or locked.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A socket descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    // The source is left at -1, so just one of the two objects closes the descriptor.
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    // The descriptor held so far is closed first. Assigning an object to itself keeps the
    // descriptor, because the exchange has already emptied m_fd when reset looks at it.
    Fd& operator=(Fd&& other) noexcept {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Without an argument this closes the descriptor early and leaves the object empty; tests use
    // it to make the server side go away at a chosen moment. A second call then does nothing.
    void reset(int fd = -1) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Port 0 asks the kernel for a free port when the address is used with bind. Port and address are
// stored in network byte order.
sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Reads back the port that the kernel chose in bind, so it gives a useful answer only for a bound
// socket.
quint16 localPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A socket bound to a free port of 127.0.0.1; listening unless told otherwise.
class Listener {
public:
    explicit Listener(int backlog = 8, bool listening = true, int receiveBuffer = 0)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // Set before listen, because accepted sockets take their receive buffer from the listening
        // one and the TCP window is settled during the handshake. On an accepted socket the
        // setting would come too late for that.
        if (receiveBuffer > 0) {
            ::setsockopt(m_fd.get(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        const sockaddr_in address = loopback(0);
        ::bind(m_fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // A socket that is bound but not listening keeps its port reserved while the kernel
        // refuses connections to it. That gives a closed port which no other process can take
        // during the test.
        if (listening) {
            ::listen(m_fd.get(), backlog);
        }
        m_port = localPort(m_fd.get());
    }
    quint16 port() const { return m_port; }
    int fd() const { return m_fd.get(); }
    // A listening socket polls readable once a finished handshake waits in its queue. The
    // connection stays queued, so asking does not change what accept returns later; a time-out of
    // 0 reports the present state.
    bool hasPendingConnection(int timeoutMs = 0) const {
        pollfd p{m_fd.get(), POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }
    // Gives an empty Fd when nothing connects in time, so callers check valid() before using it.
    Fd accept(int timeoutMs = 5000) const {
        if (!hasPendingConnection(timeoutMs)) {
            return {};
        }
        Fd peer(::accept4(m_fd.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // Without this, the kernel could hold small writes back and merge them, and the tests that
        // send a stream in tiny pieces would not produce separate reads at the client.
        int noDelay = 1;
        ::setsockopt(peer.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        return peer;
    }

private:
    Fd m_fd;
    quint16 m_port = 0;
};

// Builds a frame: the body length in two bytes, low byte first, then the body. The length does not
// count its own two bytes: "abc" becomes 03 00 61 62 63, and 8196 (0x2004) is sent as 04 20. The
// two bytes can express at most 65535.
QByteArray frame(const QByteArray& body) {
    QByteArray out;
    out.append(static_cast<char>(body.size() & 0xff));
    out.append(static_cast<char>((body.size() >> 8) & 0xff));
    return out + body;
}

// A length field alone, so a test can announce a length without supplying a matching body. 8197
// (0x2005) gives 05 20.
QByteArray lengthField(unsigned length) {
    QByteArray out;
    out.append(static_cast<char>(length & 0xff));
    out.append(static_cast<char>((length >> 8) & 0xff));
    return out;
}

// A body whose bytes tell where they belong.
QByteArray patternBody(int size, int seed) {
    // Byte i is (31 * i + 7 * seed) modulo 256, so seed 1 starts 7, 38, 69. A lost, doubled or
    // shifted byte therefore shows up in a comparison, and neighbouring seeds give different
    // bodies. The array may start uninitialized because the loop writes each byte.
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        body[i] = static_cast<char>((i * 31 + seed * 7) & 0xff);
    }
    return body;
}

// send may accept just part of the data, so the loop continues from the first unsent byte. An
// interrupted call is repeated; another error ends the loop with false, and part of the data may
// have gone out by then.
bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // SIGPIPE has its default action in this process, so without MSG_NOSIGNAL a write to a
        // connection the client has closed would end the test program instead of returning an
        // error.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

// Reads until `count` bytes have come, the peer closed or the time is up; returns what came.
QByteArray readBytes(int fd, qsizetype count, int timeoutMs) {
    // A result shorter than `count` is how the caller learns of a time-out or a closed connection.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (out.size() < count) {
        // The time limit covers the whole call, not each read, so a slow trickle of bytes cannot
        // extend it.
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) != 1) {
            break;
        }
        char buffer[65536];
        // Asks for no more than is still missing, so bytes of the next frame stay in the socket
        // for the next call.
        const ssize_t n = ::recv(fd, buffer, std::min<qsizetype>(sizeof buffer, count - out.size()), 0);
        if (n <= 0) {
            break;
        }
        out.append(buffer, n);
    }
    return out;
}

// True once the peer has closed its side within the time; the bytes before the end go to `rest`.
bool waitForEnd(int fd, int timeoutMs, QByteArray* rest = nullptr) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) != 1) {
            return false;
        }
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A reset counts as an end too: a side that closes while it still has unread data sends a
        // reset rather than an orderly end of stream.
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            return true;
        }
        if (n < 0) {
            return false;
        }
        if (rest) {
            rest->append(buffer, n);
        }
    }
}

// Lingering switched on with a time of zero makes close discard unsent data and send a reset. The
// option only prepares this; the reset goes out when the descriptor is closed.
void resetOnClose(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

// Frames arriving at the server, each with the time it was read.
struct ArrivedFrame {
    QByteArray body;
    // Milliseconds on the clock passed to readFor, not since that call began, so frames from
    // several calls with one clock can be compared.
    qint64 atMs;
};

// Reads the frames that a client sends to the server side of a connection, keeping a partial frame for
// the next call.
class FrameReader {
public:
    // The descriptor is borrowed, so the Fd it came from must outlive the reader.
    explicit FrameReader(int fd) : m_fd(fd) {}

    // Frames that arrive within `durationMs`, each stamped with `clock`.
    std::vector<ArrivedFrame> readFor(int durationMs, const QElapsedTimer& clock) {
        // TCP keeps no message borders: one read may bring several frames or a fraction of one.
        // Bytes are therefore gathered in m_pending, and every complete frame is cut from its
        // front.
        std::vector<ArrivedFrame> frames;
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const int left = durationMs - static_cast<int>(timer.elapsed());
            if (left <= 0) {
                break;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, left) != 1) {
                // Nothing came in the remaining time or the poll was interrupted; the check at the
                // top of the loop decides whether time is left.
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // On end of stream or an error the frames read so far are returned at once, before
                // the duration is over.
                break;
            }
            m_pending.append(buffer, n);
            while (m_pending.size() >= 2) {
                // Low byte first, as frame() writes it: 04 20 gives 4 | 0x20 << 8 = 8196. The
                // casts keep bytes of 0x80 and above from turning negative.
                const int length =
                    static_cast<unsigned char>(m_pending[0]) | static_cast<unsigned char>(m_pending[1]) << 8;
                // The body is not complete yet. Its bytes, length field included, stay in
                // m_pending until more arrive, possibly in a later call.
                if (m_pending.size() < 2 + length) {
                    break;
                }
                frames.push_back({m_pending.mid(2, length), clock.elapsed()});
                m_pending.remove(0, 2 + length);
            }
        }
        return frames;
    }

private:
    int m_fd;
    QByteArray m_pending;
};

// What a client's three signals reported, in order, with the emitting threads. The slots run on the
// network thread and may still be running when a test's recorder goes out of scope (disconnecting does not
// wait for a call in progress), so what they write lives in a state the slots share and keep alive.
class Recorder {
public:
    // The slots capture the shared state and not this object, so a slot that is still running
    // after the recorder is gone writes to memory that exists.
    explicit Recorder(asynch_tcp_client& client) : m_state(std::make_shared<State>()) {
        const std::shared_ptr<State> state = m_state;
        m_connections.emplace_back(client.connected_signal.connect([state] { state->note('C', {}); }));
        m_connections.emplace_back(client.disconnected_signal.connect([state] { state->note('D', {}); }));
        // The bytes are copied, so the recorded frame does not depend on how long the client keeps
        // its buffer.
        m_connections.emplace_back(client.received_signal.connect([state](const char* body, unsigned length) {
            state->note('R', QByteArray(body, static_cast<int>(length)));
        }));
    }
    int connected() { return m_state->count('C'); }
    int disconnected() { return m_state->count('D'); }
    // One letter per signal in the order of arrival: C for connected, D for disconnected, R for
    // received. "CRD" is a connection that delivered one frame and then ended.
    QString events() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->events;
    }
    QList<QByteArray> frames() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->frames;
    }
    // One id per event, at the same index as its letter in events().
    std::vector<std::thread::id> threads() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->threads;
    }
    // Holds no lock while it calls `done`: the condition uses the accessors above, which take the
    // mutex themselves, and the mutex is not recursive.
    bool waitFor(const std::function<bool(Recorder&)>& done, int timeoutMs = 5000) {
        return waitUntil([&] { return done(*this); }, timeoutMs);
    }

private:
    struct State {
        // Letter, thread id and frame are stored under one lock, so the three lists agree whenever
        // a test reads them.
        void note(char kind, const QByteArray& body) {
            std::lock_guard<std::mutex> lock(mutex);
            events += QLatin1Char(kind);
            threads.push_back(std::this_thread::get_id());
            if (kind == 'R') {
                frames << body;
            }
        }
        int count(char kind) {
            std::lock_guard<std::mutex> lock(mutex);
            return static_cast<int>(events.count(QLatin1Char(kind)));
        }

        std::mutex mutex;
        QString events;
        QList<QByteArray> frames;
        std::vector<std::thread::id> threads;
    };

    std::shared_ptr<State> m_state;
    // The connections end with the recorder, so a client that lives on no longer calls these
    // slots.
    std::vector<boost::signals2::scoped_connection> m_connections;
};

// Holds a slot of the network thread until the test lets it go.
class Gate {
public:
    // Announces its arrival, then blocks the calling thread until open(). The wait has no time
    // limit, so the test has to open the gate. Once open it stays open, and later calls pass
    // straight through.
    void enterAndWait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Returns true at once if the slot has already entered, because the flag is checked before
    // waiting; false means that it did not get there in time.
    bool waitEntered(int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_entered; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// Turns a failed send into its message, so tests can compare texts; an empty string means that
// send returned normally. std::length_error derives from std::logic_error and would be caught here
// too, while unrelated exceptions pass through.
QString errorOfSend(asynch_tcp_client& client, const QByteArray& body) {
    try {
        client.send(body.constData(), static_cast<unsigned>(body.size()));
    } catch (const std::logic_error& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A length field of zero with no body, the same bytes as frame("").
const QByteArray keepAliveFrame(2, '\0');

} // namespace

// Each test builds its own listeners and client, and mostly checks both ends: the bytes at the
// accepted socket, and the client's signals, exceptions and log lines. Signals come from the
// client's network thread, so a test waits for an event before it counts. The first constructor
// argument limits both a connect and a wait for inbound data; the second is the interval after
// which a keep-alive is due.
class TestNettlewire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The default disposition ends the process on SIGPIPE, as in the program: a write of the library
        // to a closed peer must fail instead.
        ::signal(SIGPIPE, SIG_DFL);
        // The back end is installed before the CUSTOM flag routes records to it, and clearing
        // STDERR keeps the library's lines out of the test output.
        ACE_Log_Msg::msg_backend(&logCapture());
        ACE_Log_Msg::instance()->clr_flags(ACE_Log_Msg::STDERR);
        ACE_Log_Msg::instance()->set_flags(ACE_Log_Msg::CUSTOM);
    }

    // Qt Test calls this before every test function and every data row, so checks that count log
    // lines concern just the current row.
    void init() { logCapture().clear(); }

    void connectToClosedPortFailsAndObjectStaysUsable() {
        const Listener closed(0, false);
        asynch_tcp_client client(5s, 10s);
        Recorder recorder(client);
        QElapsedTimer timer;
        timer.start();
        try {
            client.connect("127.0.0.1", closed.port());
            // QFAIL returns from the test function, so the checks below run only after the
            // expected exception.
            QFAIL("connect to a closed port succeeded");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Can't connect to the server."));
        }
        // A refusal is known at once; reaching the 5 s limit would mean that connect waited for
        // its time-out instead.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        const QStringList lines = logCapture().lines();
        QVERIFY(lines.contains(QStringLiteral("Connecting to 127.0.0.1:%1...").arg(closed.port())));
        QVERIFY(lines.contains(QStringLiteral("Can't connect to 127.0.0.1:%1").arg(closed.port())));
        QCOMPARE(errorOfSend(client, "x"), QStringLiteral("TCP is not connected"));
        // Disconnecting after a failed connect must do nothing: the final check still finds no
        // disconnected signal.
        client.disconnect();

        const Listener server;
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        // connect may return before the network thread has raised the signal, so the count is
        // waited for and not read directly.
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.connected() == 1; }));
        QCOMPARE(client.peer_ip(), std::string("127.0.0.1"));
        QCOMPARE(client.peer_port(), static_cast<unsigned>(server.port()));
        QCOMPARE(recorder.disconnected(), 0);
    }

    void connectTimesOutWhenNoHandshakeAnswers() {
        // With a backlog of 0 and one connection already waiting to be accepted, the kernel drops every
        // further handshake, so a connect can only time out.
        const Listener server(0);
        // The fillers are non-blocking, so their connects return without waiting. They have to
        // stay open during the test, since closing them could make room in the queue. Three are
        // more than the single place that a backlog of 0 leaves.
        std::vector<Fd> fillers;
        for (int i = 0; i < 3; ++i) {
            Fd filler(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            const sockaddr_in address = loopback(server.port());
            ::connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
            fillers.push_back(std::move(filler));
        }
        // Gives the fillers time to occupy the queue before the client tries.
        std::this_thread::sleep_for(100ms);
        asynch_tcp_client client(400ms, 10s);
        QElapsedTimer timer;
        timer.start();
        try {
            client.connect("127.0.0.1", server.port());
            QSKIP("this kernel answered a handshake beyond the backlog");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Can't connect to the server."));
        }
        // The lower bound sits 50 ms under the 400 ms limit to allow for timer tolerance; it shows
        // that the client really waited and was not refused.
        QVERIFY2(timer.elapsed() >= 350 && timer.elapsed() < 5000,
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(errorOfSend(client, "x"), QStringLiteral("TCP is not connected"));
    }

    // A server that never answers the handshake: a disconnect on another thread gives the connect up at
    // once instead of after its time-out, a send meanwhile fails at once, and the object connects again.
    void disconnectGivesUpAConnectUnderWay() {
        const Listener silent(0);
        std::vector<Fd> fillers;
        for (int i = 0; i < 3; ++i) {
            Fd filler(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            const sockaddr_in address = loopback(silent.port());
            ::connect(filler.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
            fillers.push_back(std::move(filler));
        }
        std::this_thread::sleep_for(100ms);
        // The long time-out makes the result clear: a connect that ends within about two seconds
        // can only have been ended by disconnect.
        asynch_tcp_client client(20s, 10s);
        Recorder recorder(client);
        std::atomic<bool> finished{false};
        // A plain string shared by two threads: the connecting thread writes it, and the test
        // reads it only after join.
        QString error;
        std::thread connecting([&] {
            try {
                client.connect("127.0.0.1", silent.port());
            } catch (const std::logic_error& e) {
                error = QString::fromUtf8(e.what());
            }
            finished = true;
        });
        // The connect waits for the handshake.
        const QString connectingLine = QStringLiteral("Connecting to 127.0.0.1:%1...").arg(silent.port());
        // The log line proves that connect has begun; the sleep after it lets the thread reach its
        // wait for the handshake.
        QVERIFY(waitUntil([&] { return logCapture().lines().contains(connectingLine); }, 5000));
        std::this_thread::sleep_for(300ms);
        // The thread is joined before the skip, because destroying a joinable std::thread ends the
        // process.
        if (finished) {
            connecting.join();
            QSKIP("this kernel answered a handshake beyond the backlog");
        }
        QElapsedTimer timer;
        timer.start();
        // This send comes from another thread while connect is still waiting. It must fail
        // immediately, not queue up behind the connect.
        QCOMPARE(errorOfSend(client, "x"), QStringLiteral("TCP is not connected"));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!finished);
        client.disconnect();
        QVERIFY(waitUntil([&] { return finished.load(); }, 1000));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        connecting.join();
        QCOMPARE(error, QStringLiteral("Can't connect to the server."));
        // A connection that was never established raises neither signal, even though disconnect
        // was called.
        QCOMPARE(recorder.connected(), 0);
        QCOMPARE(recorder.disconnected(), 0);

        // The object is as before: the next connect goes through.
        const Listener server;
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.connected() == 1; }));
    }

    void secondConnectThrowsAndLeavesConnectionAlone() {
        const Listener server;
        const Listener other;
        asynch_tcp_client client;
        Recorder recorder(client);
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        try {
            client.connect("127.0.0.1", other.port());
            QFAIL("second connect succeeded");
        } catch (const std::logic_error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("TCP already connected."));
        }
        // The refused call must not have opened a connection to the second server, not even
        // briefly.
        QVERIFY(!other.hasPendingConnection(50));
        QCOMPARE(client.peer_port(), static_cast<unsigned>(server.port()));
        // The keep-alive that opens every connection is consumed first, so the next read starts
        // exactly at the caller's frame.
        QCOMPARE(readBytes(peer.get(), 2, 5000), keepAliveFrame);
        client.send("abc", 3);
        QCOMPARE(readBytes(peer.get(), 5, 5000), frame("abc"));
        QCOMPARE(recorder.disconnected(), 0);
    }

    void firstBytesAreKeepAliveAndLogLinesTellTheStory() {
        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QCOMPARE(readBytes(peer.get(), 2, 5000), keepAliveFrame);
        client.send("hello", 5);
        QCOMPARE(readBytes(peer.get(), 7, 5000), frame("hello"));
        client.disconnect();

        const QString port = QString::number(server.port());
        // The lines are read right after disconnect with no further wait, so disconnect must
        // return only when the network thread has written its last line.
        const QStringList lines = logCapture().lines();
        // Entries that contain (\d+) are used as regular expressions; the others are escaped and
        // must match literally. The thread number is the only part that the test cannot know
        // beforehand.
        const QStringList expected = {QStringLiteral("Connecting to 127.0.0.1:%1...").arg(port),
                                      QStringLiteral("TCP from 127.0.0.1:%1 connected.").arg(port),
                                      QStringLiteral("TCP event thread:(\\d+) started"),
                                      QStringLiteral("TCP disconnected from 127.0.0.1:%1.").arg(port),
                                      QStringLiteral("TCP event thread:(\\d+) is quitting...")};
        // The position only moves forward, so the lines must occur in this order, while other
        // lines may stand between them.
        qsizetype at = 0;
        QStringList threadIds;
        for (const QString& pattern : expected) {
            const QRegularExpression shape(
                QLatin1Char('^') +
                (pattern.contains(QLatin1String("(\\d+)")) ? pattern : QRegularExpression::escape(pattern)) +
                QLatin1Char('$'));
            bool found = false;
            for (; at < lines.size() && !found; ++at) {
                const QRegularExpressionMatch match = shape.match(lines[at]);
                if (match.hasMatch()) {
                    found = true;
                    if (shape.captureCount() == 1) {
                        threadIds << match.captured(1);
                    }
                }
            }
            QVERIFY2(found, qPrintable(pattern + QStringLiteral(" not in order in:\n") + lines.join('\n')));
        }
        QCOMPARE(threadIds.size(), 2);
        // The thread that reported its start is the one that reports its end.
        QCOMPARE(threadIds[0], threadIds[1]);
    }

    void peerIpIsTheHostTextAsGiven() {
        const Listener server;
        asynch_tcp_client client;
        try {
            client.connect("localhost", server.port());
        } catch (const std::logic_error&) {
            // The name may lead to an IPv6 address, where this listener does not answer, so a
            // failure here says nothing about the client.
            QSKIP("localhost does not lead to 127.0.0.1 on this machine");
        }
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        // The client keeps the name that it was given, not the address it was resolved to.
        QCOMPARE(client.peer_ip(), std::string("localhost"));
        QCOMPARE(client.peer_port(), static_cast<unsigned>(server.port()));
        QVERIFY(logCapture().lines().contains(
            QStringLiteral("TCP from localhost:%1 connected.").arg(server.port())));
    }

    void framesArriveWholeAndInOrder_data() {
        QTest::addColumn<int>("chunk");
        QTest::newRow("one byte at a time") << 1;
        QTest::newRow("three bytes") << 3;
        QTest::newRow("seven bytes") << 7;
        QTest::newRow("1000 bytes") << 1000;
        // More than the whole stream, which is 27691 body bytes plus 12 length fields of 2 bytes,
        // 27715 in all.
        QTest::newRow("all at once") << (1 << 20);
    }

    void framesArriveWholeAndInOrder() {
        QFETCH(int, chunk);
        // 8196 is the largest body the client accepts and 8195 lies just below it. The zeros are
        // keep-alives between data frames, two of them in a row. Eight of the twelve frames have a
        // body.
        const std::vector<int> sizes = {1, 0, 2, 8196, 0, 0, 100, 8195, 1, 3000, 0, 8196};
        QByteArray stream;
        QList<QByteArray> expected;
        std::vector<qsizetype> pausePoints;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const QByteArray body = patternBody(sizes[i], static_cast<int>(i));
            const qsizetype start = stream.size();
            // Pauses inside the length field, right after it, one byte into the body and in its middle,
            // so that the reader sees those boundaries as separate reads.
            pausePoints.insert(pausePoints.end(),
                               {start + 1, start + 2, start + 3, start + 2 + body.size() / 2});
            stream += frame(body);
            // Empty frames are keep-alives and must not reach the received signal, so they are
            // left out of the expected list.
            if (!body.isEmpty()) {
                expected << body;
            }
        }

        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        std::atomic<bool> sent{false};
        std::thread sender([&] {
            std::size_t nextPause = 0;
            for (qsizetype at = 0; at < stream.size(); at += chunk) {
                const qsizetype end = std::min<qsizetype>(stream.size(), at + chunk);
                // A failed write ends the thread with `sent` still false, which the test checks
                // after the join.
                if (!sendAll(peer.get(), stream.mid(at, end - at))) {
                    return;
                }
                bool pause = false;
                // All points that this chunk has passed are used up together and cause one pause.
                // With chunks of 1000 bytes, the first chunk passes 15 points and sleeps once.
                while (nextPause < pausePoints.size() && pausePoints[nextPause] <= end) {
                    pause = true;
                    ++nextPause;
                }
                if (pause) {
                    std::this_thread::sleep_for(2ms);
                }
            }
            sent = true;
        });
        // The comparison is >= so that surplus frames end the wait as well; the exact count is
        // checked afterwards.
        const bool all =
            recorder.waitFor([&](Recorder& r) { return r.frames().size() >= expected.size(); }, 20000);
        sender.join();
        QVERIFY(sent);
        QVERIFY2(all, qPrintable(QString::number(recorder.frames().size())));
        // Leaves time for frames too many to show up before they are counted.
        std::this_thread::sleep_for(50ms);
        const QList<QByteArray> frames = recorder.frames();
        QCOMPARE(frames.size(), expected.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            QVERIFY2(frames[i] == expected[i], qPrintable(QStringLiteral("frame %1").arg(i)));
        }
        QCOMPARE(recorder.disconnected(), 0);
        QCOMPARE(recorder.connected(), 1);
    }

    void lengthAboveLimitClosesConnection_data() {
        QTest::addColumn<unsigned>("length");
        // One above the largest accepted length, and below it the largest value that the two bytes
        // can hold.
        QTest::newRow("8197") << 8197u;
        QTest::newRow("65535") << 65535u;
    }

    void lengthAboveLimitClosesConnection() {
        QFETCH(unsigned, length);
        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        const QByteArray largest = patternBody(8196, 1);
        // The valid frame of 8196 bytes comes first to show that the limit itself is still
        // accepted. The 100 bytes after the bad length must not be delivered as a frame.
        QVERIFY(sendAll(peer.get(), frame(largest) + lengthField(length) + QByteArray(100, 'x')));
        // The server has not closed anything, so an end seen here was brought about by the client.
        QVERIFY(waitForEnd(peer.get(), 5000));
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.disconnected() == 1; }));
        // Time for a mistaken second disconnected signal to arrive before the exact count is
        // checked.
        std::this_thread::sleep_for(100ms);
        QCOMPARE(recorder.disconnected(), 1);
        QCOMPARE(recorder.frames(), QList<QByteArray>{largest});
        QCOMPARE(recorder.events(), QStringLiteral("CRD"));

        const QStringList lines = logCapture().lines();
        const qsizetype invalid =
            lines.indexOf(QStringLiteral("Invalid message size:%1, close connection").arg(length));
        const qsizetype gone =
            lines.indexOf(QStringLiteral("TCP disconnected from 127.0.0.1:%1.").arg(server.port()));
        // indexOf gives -1 for an absent line, so this demands both lines, with the reason logged
        // before the disconnect.
        QVERIFY2(invalid >= 0 && gone > invalid, qPrintable(lines.join('\n')));
        QCOMPARE(errorOfSend(client, "x"), QStringLiteral("TCP is not connected"));
    }

    void peerClosingMidFrameGivesOneDisconnect_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frames");
        // Just one of the two length bytes.
        QTest::newRow("inside the length") << QByteArray("\x05", 1) << 0;
        // Announces 10 bytes and sends 4. The literal is split because the hex escape would
        // otherwise swallow the letters a to d, and the size is given because the text contains a
        // zero byte.
        QTest::newRow("inside the body") << QByteArray("\x0a\x00"
                                                       "abcd",
                                                       6)
                                         << 0;
        QTest::newRow("between frames") << frame("xy") << 1;
    }

    void peerClosingMidFrameGivesOneDisconnect() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frames);
        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(sendAll(peer.get(), bytes));
        // Lets the client take in the partial frame before the connection ends, so the two arrive
        // separately.
        std::this_thread::sleep_for(20ms);
        peer.reset();
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.disconnected() >= 1; }));
        std::this_thread::sleep_for(100ms);
        QCOMPARE(recorder.disconnected(), 1);
        QCOMPARE(recorder.frames().size(), frames);
        QCOMPARE(errorOfSend(client, "x"), QStringLiteral("TCP is not connected"));
    }

    void sendAfterPeerLeftThrowsInOrder_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("peer closes") << false;
        QTest::newRow("peer resets") << true;
    }

    void sendAfterPeerLeftThrowsInOrder() {
        QFETCH(bool, reset);
        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        // The network thread waits inside a slot, so only the sends can find out that the peer left.
        Gate gate;
        // Connected after the recorder, so the frame is recorded before this slot blocks the
        // network thread.
        boost::signals2::scoped_connection hold =
            client.received_signal.connect([&](const char*, unsigned) { gate.enterAndWait(); });
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(sendAll(peer.get(), frame("x")));
        QVERIFY(gate.waitEntered());
        if (reset) {
            resetOnClose(peer.get());
        }
        peer.reset();

        QString first;
        // A send to a peer that has just left can still succeed, because the kernel accepts the
        // bytes before it learns of the closure. The loop therefore repeats for up to about 2 s
        // (200 times 10 ms).
        for (int attempt = 0; attempt < 200 && first.isEmpty(); ++attempt) {
            first = errorOfSend(client, "ping");
            if (first.isEmpty()) {
                std::this_thread::sleep_for(10ms);
            }
        }
        // The send that discovers the loss gets its own message; the ones after it find the client
        // already marked as not connected.
        QCOMPARE(first, QStringLiteral("TCP disconnected."));
        QCOMPARE(errorOfSend(client, "ping"), QStringLiteral("TCP is not connected"));
        QCOMPARE(errorOfSend(client, "ping"), QStringLiteral("TCP is not connected"));
        gate.open();
        // Although a send noticed the loss first, the signal still comes from the network thread
        // once its slot returns, and it comes once.
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.disconnected() == 1; }));
        std::this_thread::sleep_for(50ms);
        QCOMPARE(recorder.disconnected(), 1);
    }

    void disconnectIsPromptAndSignalsOnce() {
        const Listener server;
        asynch_tcp_client client; // the real 30-second read time-out
        Recorder recorder(client);
        client.disconnect(); // idle: nothing to report
        QCOMPARE(recorder.events(), QString());

        // The second round shows that a client can connect again after a disconnect and again
        // reports exactly one event of each kind.
        for (int round = 1; round <= 2; ++round) {
            QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
            const Fd peer = server.accept();
            QVERIFY(peer.valid());
            QVERIFY(recorder.waitFor([&](Recorder& r) { return r.connected() == round; }));
            QElapsedTimer timer;
            timer.start();
            client.disconnect();
            const qint64 took = timer.elapsed();
            QVERIFY2(took < 1000, qPrintable(QStringLiteral("disconnect took %1 ms").arg(took)));
            // Reported before disconnect returned.
            QCOMPARE(recorder.disconnected(), round);
            QVERIFY(waitForEnd(peer.get(), 1000));
            // Disconnecting an already closed client must not raise the signal again.
            client.disconnect();
            QCOMPARE(recorder.disconnected(), round);
        }
        QCOMPARE(recorder.events(), QStringLiteral("CDCD"));
        // Even the disconnected signals caused by this thread's own calls are raised on the
        // network thread.
        for (const std::thread::id& id : recorder.threads()) {
            QVERIFY(id != std::this_thread::get_id());
        }
    }

    void disconnectWakesSendBlockedOnFullSocket() {
        // The small receive buffer lets the connection fill up after little data, since the peer
        // does not read.
        const Listener server(8, true, 4096);
        asynch_tcp_client client;
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept(); // never reads
        QVERIFY(peer.valid());
        std::atomic<int> sent{0};
        std::atomic<bool> finished{false};
        QString error;
        std::thread writer([&] {
            const QByteArray body = patternBody(8000, 3);
            // 100000 frames of 8002 bytes are about 800 MB, far more than the socket buffers take,
            // so the loop does not run out before a send blocks.
            for (int i = 0; i < 100000 && error.isEmpty(); ++i) {
                error = errorOfSend(client, body);
                ++sent;
            }
            finished = true;
        });
        // Wait until the writer makes no progress any more: its send blocks on the full socket.
        int last = -1;
        // Two equal counts 100 ms apart are taken as the sign that a send is stuck. The first
        // comparison is with -1, so at least one interval passes.
        for (int i = 0; i < 500 && sent.load() != last; ++i) {
            last = sent.load();
            std::this_thread::sleep_for(100ms);
        }
        QVERIFY(!finished);
        QElapsedTimer timer;
        timer.start();
        // Must get through while another thread is stuck inside send, and must make that send fail
        // rather than wait for it.
        client.disconnect();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(waitUntil([&] { return finished.load(); }, 2000));
        writer.join();
        QCOMPARE(error, QStringLiteral("TCP disconnected."));
    }

    void newConnectWaitsForPreviousThread() {
        const Listener first;
        const Listener second;
        asynch_tcp_client client;
        Recorder recorder(client);
        Gate gate;
        boost::signals2::scoped_connection hold =
            client.received_signal.connect([&](const char*, unsigned) { gate.enterAndWait(); });
        QCOMPARE(client.connect("127.0.0.1", first.port()), 0);
        Fd peer = first.accept();
        QVERIFY(peer.valid());
        QVERIFY(sendAll(peer.get(), frame("x")));
        QVERIFY(gate.waitEntered());
        // With a reset, the sends below soon get an error, although the network thread is held in
        // its slot and cannot notice the loss.
        resetOnClose(peer.get());
        peer.reset();
        QString error;
        for (int attempt = 0; attempt < 200 && error.isEmpty(); ++attempt) {
            error = errorOfSend(client, "ping");
        }
        QCOMPARE(error, QStringLiteral("TCP disconnected."));

        // The old thread still sits in its slot: the new connection must wait for it.
        std::atomic<int> result{-2};
        std::thread connector([&] {
            try {
                result = client.connect("127.0.0.1", second.port());
            } catch (const std::exception&) {
                result = -3;
            }
        });
        std::this_thread::sleep_for(300ms);
        // Recorded while the gate is still closed: either connect has returned already, or the
        // second server has seen a handshake. It is checked only after the join, so a failure does
        // not leave a running thread behind.
        const bool early = result.load() != -2 || second.hasPendingConnection();
        gate.open();
        QVERIFY(waitUntil([&] { return result.load() != -2; }, 5000));
        connector.join();
        QVERIFY(!early);
        QCOMPARE(result.load(), 0);
        const Fd next = second.accept();
        QVERIFY(next.valid());
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.connected() == 2; }));
        // The D of the old connection stands before the second C, so the events of the two
        // connections do not mix.
        QCOMPARE(recorder.events(), QStringLiteral("CRDC"));
        // The last send lies less than the keep-alive interval back, so the first bytes are the caller's.
        client.send("new", 3);
        QCOMPARE(readBytes(next.get(), 5, 5000), frame("new"));
    }

    void slotMayDisconnectOrDelete_data() {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("destroy");
        for (const char* signal : {"connected", "received", "disconnected"}) {
            QTest::addRow("%s slot disconnects", signal) << QString::fromLatin1(signal) << false;
            QTest::addRow("%s slot deletes", signal) << QString::fromLatin1(signal) << true;
        }
    }

    void slotMayDisconnectOrDelete() {
        QFETCH(QString, signal);
        QFETCH(bool, destroy);
        const Listener server;
        // A plain pointer, because in half of the rows the slot itself deletes the client while
        // its signal is being raised.
        auto* client = new asynch_tcp_client;
        auto recorder = std::make_unique<Recorder>(*client);
        std::atomic<bool> connectReturned{false};
        std::atomic<bool> acted{false};
        auto act = [&] {
            // The test signal can fire more than once, for example for the second frame. Only the
            // first call acts; otherwise the client could be deleted twice.
            if (acted.exchange(true)) {
                return;
            }
            if (destroy) {
                delete client;
            } else {
                client->disconnect();
            }
        };
        // Connected last, so the recorder has seen the event before the slot acts.
        if (signal == QLatin1String("connected")) {
            client->connected_signal.connect([&] {
                // Waits until the test thread has left connect, so the slot does not delete the
                // client while a member function is still running on it there.
                waitUntil([&] { return connectReturned.load(); }, 5000);
                act();
            });
        } else if (signal == QLatin1String("received")) {
            client->received_signal.connect([&](const char*, unsigned) { act(); });
        } else {
            client->disconnected_signal.connect([&] { act(); });
        }
        QCOMPARE(client->connect("127.0.0.1", server.port()), 0);
        connectReturned = true;
        Fd peer = server.accept();
        QVERIFY(peer.valid());
        if (signal == QLatin1String("received")) {
            // Both frames go out in one write, so the second may already have been read when the
            // slot acts on the first. It must still not be delivered, as the check for "one" alone
            // shows.
            QVERIFY(sendAll(peer.get(), frame("one") + frame("two")));
        }
        if (signal == QLatin1String("disconnected")) {
            // Taking the keep-alive out of the socket first makes this an orderly close; closing
            // with unread data would send a reset.
            QVERIFY(readBytes(peer.get(), 2, 5000) == keepAliveFrame);
            peer.reset();
        } else {
            QVERIFY(waitForEnd(peer.get(), 5000));
        }
        QVERIFY(waitUntil([&] { return acted.load(); }, 5000));
        // The quitting line marks the end of the network thread. In the rows that delete the
        // client it is the only sign left, since the object can no longer be asked.
        QVERIFY(waitUntil(
            [] { return logCapture().lines().filter(QStringLiteral("is quitting")).size() == 1; }, 5000));
        std::this_thread::sleep_for(50ms);
        if (signal == QLatin1String("received")) {
            QCOMPARE(recorder->frames(), QList<QByteArray>{"one"});
        }
        if (destroy) {
            QVERIFY(recorder->events().count('D') <= 1);
            // The signals are already destroyed here. Boost connections hold only weak references
            // to them, so disconnecting afterwards does nothing.
            recorder.reset();
            return;
        }
        QCOMPARE(recorder->disconnected(), 1);
        // The finished thread is joined by the next connect, which works as usual.
        const Listener next;
        QCOMPARE(client->connect("127.0.0.1", next.port()), 0);
        const Fd nextPeer = next.accept();
        QVERIFY(nextPeer.valid());
        QVERIFY(recorder->waitFor([](Recorder& r) { return r.connected() == 2; }));
        recorder.reset();
        delete client;
        QVERIFY(waitForEnd(nextPeer.get(), 5000));
    }

    void slotDisconnectingWhileCallerDisconnects() {
        // The caller's disconnect waits for the network thread while that thread's disconnected slot
        // calls disconnect too; neither may wait for the other.
        const Listener server;
        asynch_tcp_client client;
        Recorder recorder(client);
        std::atomic<int> slotResult{-2};
        boost::signals2::scoped_connection again = client.disconnected_signal.connect([&] {
            // Runs on the network thread, so this call has to return without waiting for that same
            // thread to end.
            client.disconnect();
            slotResult = 0;
        });
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.connected() == 1; }));
        std::atomic<bool> returned{false};
        std::thread caller([&] {
            client.disconnect();
            returned = true;
        });
        if (!waitUntil([&] { return returned.load(); }, 3000)) {
            // Both threads wait for each other; nothing could end the test cleanly any more.
            qFatal("disconnect deadlocked with a disconnect from the disconnected slot");
        }
        caller.join();
        // Read right after the outer disconnect has returned, so it also shows that the caller
        // waited until the slot was finished.
        QCOMPARE(slotResult.load(), 0);
        QCOMPARE(recorder.disconnected(), 1);
    }

    void connectFromSlotIsRefused() {
        const Listener server;
        asynch_tcp_client client;
        std::atomic<bool> tried{false};
        // Written on the network thread before `tried` is set and read only after `tried` is seen,
        // so the atomic flag orders the two accesses.
        QString error;
        boost::signals2::scoped_connection nested = client.connected_signal.connect([&] {
            try {
                // The connected signal belongs to a connection that already exists, so this nested
                // call is refused like any second connect and must not wait for the thread it runs
                // on.
                client.connect("127.0.0.1", server.port());
            } catch (const std::logic_error& e) {
                error = QString::fromUtf8(e.what());
            }
            tried = true;
        });
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        QVERIFY(waitUntil([&] { return tried.load(); }, 5000));
        QCOMPARE(error, QStringLiteral("TCP already connected."));
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(!server.hasPendingConnection(50));
    }

    void deleteWhileConnectedRunsDisconnectedSlots() {
        const Listener server;
        auto* client = new asynch_tcp_client;
        Recorder recorder(*client);
        QCOMPARE(client->connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(recorder.waitFor([](Recorder& r) { return r.connected() == 1; }));
        delete client;
        // Compared without waiting: the destructor must close the connection and let the
        // disconnected slots finish before it returns.
        QCOMPARE(recorder.events(), QStringLiteral("CD"));
        QVERIFY(recorder.threads().back() != std::this_thread::get_id());
        QVERIFY(waitForEnd(peer.get(), 1000));
    }

    void quietLineSendsKeepAliveAfterEachReadTimeout() {
        const Listener server;
        asynch_tcp_client client(300ms, 100ms);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        // One keep-alive at the start and one after each 300 ms of silence gives about six frames
        // in 1650 ms; one per 100 ms interval would give about sixteen. The bounds of 3 and 8
        // separate the two cases and allow for a slow machine.
        const std::vector<ArrivedFrame> frames = FrameReader(peer.get()).readFor(1650, clock);
        QVERIFY2(frames.size() >= 3 && frames.size() <= 8, qPrintable(QString::number(frames.size())));
        // The first frame comes with the connection and does not wait for the first 300 ms read
        // time-out.
        QVERIFY(frames.front().atMs < 250);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            QVERIFY(frames[i].body.isEmpty());
            if (i > 0) {
                // One per read time-out, not one per keep-alive interval.
                QVERIFY2(frames[i].atMs - frames[i - 1].atMs >= 200,
                         qPrintable(QString::number(frames[i].atMs - frames[i - 1].atMs)));
            }
        }
    }

    void busyInboundLineStillSendsKeepAlive() {
        const Listener server;
        // With a frame coming in every 20 ms, the 5 s read time-out is not reached. Keep-alives
        // can then only come from checking the 200 ms interval while data arrives, about seven in
        // 1300 ms.
        asynch_tcp_client client(5s, 200ms);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        std::atomic<bool> stop{false};
        std::thread talker([&] {
            while (!stop && sendAll(peer.get(), frame("tick"))) {
                std::this_thread::sleep_for(20ms);
            }
        });
        const std::vector<ArrivedFrame> frames = FrameReader(peer.get()).readFor(1300, clock);
        // The talker is stopped and joined before the checks, which leave the function when they
        // fail.
        stop = true;
        talker.join();
        QVERIFY2(frames.size() >= 4 && frames.size() <= 8, qPrintable(QString::number(frames.size())));
        for (std::size_t i = 1; i < frames.size(); ++i) {
            QVERIFY(frames[i].body.isEmpty());
            QVERIFY2(frames[i].atMs - frames[i - 1].atMs >= 150,
                     qPrintable(QString::number(frames[i].atMs - frames[i - 1].atMs)));
        }
    }

    void regularSendsSuppressKeepAlive() {
        const Listener server;
        // A send every 40 ms keeps the time since the last one well below the 250 ms interval, so
        // no keep-alive falls due after the first.
        asynch_tcp_client client(300ms, 250ms);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QCOMPARE(readBytes(peer.get(), 2, 5000), keepAliveFrame);
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop) {
                errorOfSend(client, "data");
                std::this_thread::sleep_for(40ms);
            }
        });
        const std::vector<ArrivedFrame> frames = FrameReader(peer.get()).readFor(1300, clock);
        stop = true;
        writer.join();
        QVERIFY(frames.size() >= 10);
        for (const ArrivedFrame& arrived : frames) {
            QCOMPARE(arrived.body, QByteArray("data"));
        }
    }

    void concurrentSendsNeverInterleave() {
        const Listener server;
        asynch_tcp_client client(100ms, 20ms); // keep-alives go out between the frames too
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        constexpr int writers = 4;
        constexpr int perWriter = 300;
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&client, w] {
                for (int n = 0; n < perWriter; ++n) {
                    // Writer and frame number determine the length, from 1 to 3000, and the
                    // content, so the receiver can rebuild each frame. Writer 2, frame 31 has 1 +
                    // (3007 + 26) % 3000 = 34 bytes. The added 1 guarantees room for the writer
                    // number in the first byte.
                    QByteArray body = patternBody(1 + (n * 97 + w * 13) % 3000, w * 1000 + n);
                    body[0] = static_cast<char>(w);
                    errorOfSend(client, body);
                }
            });
        }
        QElapsedTimer clock;
        clock.start();
        std::vector<ArrivedFrame> frames;
        FrameReader reader(peer.get());
        int data = 0;
        // Reading goes on while the writers send; otherwise they could block on a full socket and
        // the joins below would not return. The 20 s limit ends the loop if frames are lost.
        while (data < writers * perWriter && clock.elapsed() < 20000) {
            for (ArrivedFrame& arrived : reader.readFor(100, clock)) {
                // Emptiness is checked before the next step moves the frame away.
                data += arrived.body.isEmpty() ? 0 : 1;
                frames.push_back(std::move(arrived));
            }
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Frames of different writers may arrive in any order, but those of one writer must keep
        // theirs. Each entry counts what has arrived from its writer and so gives the number of
        // the frame expected next.
        std::vector<int> next(writers, 0);
        for (const ArrivedFrame& arrived : frames) {
            if (arrived.body.isEmpty()) {
                continue;
            }
            const int w = arrived.body[0];
            QVERIFY(w >= 0 && w < writers);
            const int n = next[w]++;
            QByteArray expected = patternBody(1 + (n * 97 + w * 13) % 3000, w * 1000 + n);
            expected[0] = static_cast<char>(w);
            QVERIFY2(arrived.body == expected,
                     qPrintable(QStringLiteral("writer %1 frame %2").arg(w).arg(n)));
        }
        // Every writer's frames have all arrived, so none was lost or silently refused.
        for (int w = 0; w < writers; ++w) {
            QCOMPARE(next[w], perWriter);
        }
    }

    void slotMaySend() {
        const Listener server;
        asynch_tcp_client client;
        // The slot sends from the network thread while a signal is being raised, so send must not
        // need anything that thread holds at that moment.
        boost::signals2::scoped_connection echo = client.received_signal.connect(
            [&client](const char* body, unsigned length) { client.send(body, length); });
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QVERIFY(sendAll(peer.get(), frame("a") + frame("bc") + frame("def")));
        // 14 bytes in all: the opening keep-alive with 2, then the echoes with 3, 4 and 5, in the
        // order in which the frames came in.
        QCOMPARE(readBytes(peer.get(), 2 + 3 + 4 + 5, 5000),
                 keepAliveFrame + frame("a") + frame("bc") + frame("def"));
    }

    void bodyBeyondLengthFieldIsRefusedUnsent() {
        const Listener server;
        asynch_tcp_client client;
        QCOMPARE(client.connect("127.0.0.1", server.port()), 0);
        const Fd peer = server.accept();
        QVERIFY(peer.valid());
        QCOMPARE(readBytes(peer.get(), 2, 5000), keepAliveFrame);
        // 70000 exceeds 65535, the largest length that two bytes can state.
        const QByteArray huge(70000, 'h');
        QVERIFY_THROWS_EXCEPTION(std::length_error,
                                 client.send(huge.constData(), static_cast<unsigned>(huge.size())));
        // This frame must follow the keep-alive directly. A length field or part of the body left
        // over from the refused call would appear in its place.
        client.send("ok", 2);
        QCOMPARE(readBytes(peer.get(), 4, 5000), frame("ok"));
        QVERIFY(readBytes(peer.get(), 1, 200).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNettlewire)
#include "tst_nettlewire.moc"
