/*
 * Measures how much market data a running simulator delivers to many simultaneous clients over
 * loopback. A client thread opens a blocking socket, logs on by challenge, subscribes and waits
 * for its snapshots, then meets the others at a latch so that counting starts together. During the
 * window it counts frames into its own outcome slot, which the calling thread sums only after
 * joining the threads. User names and password must agree between the configuration and the
 * clients, so both build them by the same rule.
 */
#include "sim/LoadRun.h"

#include "client/wire/WireCodec.h"
#include "sim/LogonDigest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace quorvex::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLoadPassword = "load";

// One blocking connection with a frame reader.
class Connection {
public:
    // Closes the socket on every path out of a client thread, including a failed connect, which
    // leaves the descriptor set.
    ~Connection() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool open(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0) {
            return false;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Small requests go out at once instead of being held back to be merged with later ones.
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // A frame is a two-byte length, low byte first, then the body: 300 bytes are announced as 2C
    // 01. The body must stay below 65536 bytes for the length to fit.
    bool sendBody(const std::string& body) {
        std::string frame;
        frame.push_back(static_cast<char>(body.size() & 0xFF));
        frame.push_back(static_cast<char>(body.size() >> 8));
        frame += body;
        size_t sent = 0;
        while (sent < frame.size()) {
            // A send may take only part of the frame, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the server into an error here instead of a signal that would
            // end the process.
            const ssize_t n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    enum class Read { Frame, Timeout, Closed, Bad };

    // The next body (keep-alives skipped), waiting at most until `deadline`.
    Read next(std::string* body, Clock::time_point deadline) {
        // Buffered frames are served before the deadline is looked at, so a complete frame is
        // returned even when time has run out.
        for (;;) {
            if (m_buffer.size() - m_offset >= 2) {
                const auto* b = reinterpret_cast<const unsigned char*>(m_buffer.data() + m_offset);
                const size_t length = b[0] | (static_cast<size_t>(b[1]) << 8);
                // Checked as soon as the length is known, so the reader never waits for or stores
                // an oversized body.
                if (length > kMaxInboundBodyLength) {
                    return Read::Bad;
                }
                // Keep-alives are not added to the byte count. Skipping them also means a returned
                // body has at least one byte, which the callers rely on when they read body[0].
                if (length == 0) {
                    m_offset += 2;
                    continue;
                }
                if (m_buffer.size() - m_offset >= 2 + length) {
                    body->assign(m_buffer.data() + m_offset + 2, length);
                    m_offset += 2 + length;
                    bytes += 2 + length;
                    return Read::Frame;
                }
            }
            // Consumed bytes are dropped only once no complete frame is left, so a chunk holding
            // many frames is moved once and not per frame.
            if (m_offset > 0) {
                m_buffer.erase(0, m_offset);
                m_offset = 0;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return Read::Timeout;
            }
            pollfd p{m_fd, POLLIN, 0};
            // A wait lasts at most 50 ms; a timeout or an interrupted poll just goes round again
            // until the deadline decides.
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
            if (ready <= 0) {
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                return Read::Closed;
            }
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    uint64_t bytes = 0;

private:
    int m_fd = -1;
    std::string m_buffer;
    size_t m_offset = 0;
};

struct ClientOutcome {
    bool loggedOn = false;
    bool disconnected = false;
    int badFrames = 0;
    uint64_t snapshots = 0;
    uint64_t updates = 0;
    uint64_t bytes = 0;
};

// Logs on with the challenge and subscribes; true when every snapshot has arrived.
bool prepare(Connection& c, uint16_t port, const std::string& user, const std::vector<uint32_t>& instruments,
             ClientOutcome* out) {
    // One deadline covers logon and all snapshots together, not each step.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    if (!c.open(port)) {
        return false;
    }
    LogonRequest logon;
    zeroRecord(logon);
    logon.MsgType = LOGON;
    setFieldText(logon.UserName, user);
    const std::string digest = passwordDigest(user, kLoadPassword);
    setFieldText(logon.PasswordDigest, digest);
    logon.VersionMajor = 2;
    logon.VersionMinor = 2;
    c.sendBody(encodeMessage(logon));
    std::string body;
    // The server may challenge before it accepts. The answer is built from the password digest,
    // and the loop ends at the LOGON reply.
    while (true) {
        if (c.next(&body, deadline) != Connection::Read::Frame) {
            return false;
        }
        if (body[0] == CHALLENGE) {
            Challenge challenge;
            decodeMessage(body, challenge);
            Challenge answer;
            zeroRecord(answer);
            answer.MsgType = CHALLENGE_RESPONSE;
            setFieldText(answer.ChallengeText,
                         challengeAnswer(digest, std::string(fieldText(challenge.ChallengeText))));
            c.sendBody(encodeMessage(answer));
        } else if (body[0] == LOGON) {
            break;
        } else {
            return false; // a LOGOFF
        }
    }
    // Set before the subscriptions, so a client that fails while waiting for snapshots counts as
    // logged on and, later, as disconnected.
    out->loggedOn = true;
    for (uint32_t id : instruments) {
        MarketDataRequest r;
        zeroRecord(r);
        r.MsgType = MARKET_DATA_REQUEST;
        r.InstrumentID = id;
        c.sendBody(encodeMessage(r));
    }
    // Snapshots are counted, not matched to instruments; other messages arriving meanwhile are
    // dropped. An empty instrument list passes at once.
    while (out->snapshots < instruments.size()) {
        if (c.next(&body, deadline) != Connection::Read::Frame) {
            return false;
        }
        if (body[0] == MARKET_DATA_SNAPSHOT_FULL_UPDATE) {
            ++out->snapshots;
        }
    }
    return true;
}

} // namespace

// Client i gets user "load<i>" and an account with the same id, 900000 + i, so client 3 has 900003
// for both.
SimConfig loadConfig(int clients, double updatesPerSecond) {
    SimConfig c = SimConfig::builtInDefault();
    c.market.updatesPerSecond = updatesPerSecond;
    for (int i = 1; i <= clients; ++i) {
        AccountSpec a;
        a.id = 900000 + static_cast<uint32_t>(i);
        a.code = std::string("LOAD-").append(std::to_string(i));
        a.currencyId = 1;
        c.accounts.push_back(a);
        UserSpec u;
        u.name = std::string("load").append(std::to_string(i));
        u.passwordDigest = passwordDigest(u.name, kLoadPassword);
        u.userId = 900000 + static_cast<uint32_t>(i);
        u.accounts = {a.id};
        c.users.push_back(u);
    }
    return c;
}

LoadResult runLoad(uint16_t port, int clients, const std::vector<uint32_t>& instruments, int windowMs,
                   const std::function<void()>& windowStart, const std::function<void()>& windowEnd) {
    LoadResult result;
    result.clients = clients;
    // Sized before any thread starts, so the references the threads hold stay valid, and no two
    // threads write the same slot.
    std::vector<ClientOutcome> outcomes(static_cast<size_t>(clients));
    // One place per client and one for the calling thread.
    std::latch ready(clients + 1);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            ClientOutcome& out = outcomes[static_cast<size_t>(i)];
            Connection c;
            const bool prepared =
                prepare(c, port, std::string("load").append(std::to_string(i + 1)), instruments, &out);
            // A client that failed must arrive too, or the latch would never open and the run
            // would hang.
            ready.arrive_and_wait();
            if (!prepared) {
                out.disconnected = out.loggedOn;
                return;
            }
            // Leaves the logon and snapshot traffic out of the window's bytes.
            c.bytes = 0;
            std::string body;
            while (!stop.load(std::memory_order_relaxed)) {
                // The short deadline lets a client on a quiet connection notice the stop flag
                // within about 50 ms.
                const auto read = c.next(&body, Clock::now() + std::chrono::milliseconds(50));
                if (read == Connection::Read::Frame) {
                    if (body[0] == MARKET_DATA_INCREMENTAL_REFRESH ||
                        body[0] == MARKET_DATA_SNAPSHOT_FULL_UPDATE) {
                        ++out.updates;
                    } else {
                        ++out.badFrames;
                    }
                } else if (read == Connection::Read::Closed) {
                    out.disconnected = true;
                    break;
                } else if (read == Connection::Read::Bad) {
                    ++out.badFrames;
                    break;
                }
            }
            out.bytes = c.bytes;
        });
    }
    ready.arrive_and_wait();
    const Clock::time_point begin = Clock::now();
    if (windowStart) {
        windowStart();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(windowMs));
    if (windowEnd) {
        windowEnd();
    }
    // Measured rather than taken from windowMs, so it includes oversleeping and the time the two
    // callbacks take.
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    stop.store(true);
    for (std::thread& t : threads) {
        t.join();
    }
    // The joins above make each thread's plain writes visible here, which is why the stop flag can
    // be read relaxed.
    for (const ClientOutcome& o : outcomes) {
        result.loggedOn += o.loggedOn ? 1 : 0;
        result.disconnected += o.disconnected ? 1 : 0;
        result.badFrames += o.badFrames;
        result.snapshots += o.snapshots;
        result.updates += o.updates;
        result.bytes += o.bytes;
        result.perClient.push_back(o.updates);
    }
    return result;
}

} // namespace quorvex::sim
