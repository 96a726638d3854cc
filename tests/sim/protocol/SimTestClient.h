#pragma once
// A plain socket client for the simulator's tests: frames of a 16-bit little-endian length and a body,
// records encoded and decoded with the protocol's codec. Blocking, on the test's own thread, with
// time-outs on every wait.

#include "client/wire/WireCodec.h"
#include "sim/LogonDigest.h"
#include "sim/Simulator.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <optional>
#include <string>

class SimTestClient {
public:
    bool connectTo(quint16 port, int timeoutMs = 3000) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_socket.waitForConnected(timeoutMs);
    }

    void sendRaw(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(1000);
    }
    void sendBody(const std::string& body) {
        QByteArray frame;
        frame.append(static_cast<char>(body.size() & 0xFF));
        frame.append(static_cast<char>((body.size() >> 8) & 0xFF));
        frame.append(body.data(), static_cast<qsizetype>(body.size()));
        sendRaw(frame);
    }
    template <class Record> void send(const Record& record) { sendBody(encodeMessage(record)); }

    // The next frame's body; keep-alives are counted and skipped. Nothing when none arrives in time or the
    // connection ends.
    std::optional<std::string> next(int timeoutMs = 3000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_buffer.size() >= 2) {
                const auto* b = reinterpret_cast<const unsigned char*>(m_buffer.constData());
                const qsizetype length = b[0] | (b[1] << 8);
                lastLength = static_cast<int>(length);
                if (length == 0) {
                    m_buffer.remove(0, 2);
                    ++keepAlives;
                    continue;
                }
                if (m_buffer.size() < 2 + length) {
                    break;
                }
                std::string body = m_buffer.mid(2, length).toStdString();
                m_buffer.remove(0, 2 + length);
                return body;
            }
            // Bytes the event loop already read in (a test's qWait) would not wake waitForReadyRead again.
            if (m_socket.bytesAvailable() > 0) {
                m_buffer += m_socket.readAll();
                continue;
            }
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0 || m_socket.state() != QAbstractSocket::ConnectedState) {
                return std::nullopt;
            }
            if (m_socket.waitForReadyRead(static_cast<int>(left))) {
                m_buffer += m_socket.readAll();
            }
        }
    }

    // The next frame decoded as Record when its type is `type`; false otherwise.
    template <class Record> bool expect(char type, Record* out, int timeoutMs = 3000) {
        const std::optional<std::string> body = next(timeoutMs);
        lastBody = body.value_or(std::string());
        if (!body || body->empty() || (*body)[0] != type) {
            return false;
        }
        decodeMessage(*body, *out);
        return true;
    }

    // The next frame of the given type, skipping others (market data, for instance).
    std::optional<std::string> nextOfType(char type, int timeoutMs = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const auto body = next(static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())));
            if (!body) {
                return std::nullopt;
            }
            if (!body->empty() && (*body)[0] == type) {
                return body;
            }
        }
        return std::nullopt;
    }

    // True when nothing (but keep-alives) arrives for the given time.
    bool quietFor(int ms) { return !next(ms).has_value(); }

    // True when the server closes the connection within the time.
    bool closedByPeer(int timeoutMs = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (m_socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < timeoutMs) {
            if (m_socket.waitForReadyRead(
                    static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())))) {
                m_buffer += m_socket.readAll();
            }
        }
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

    void close() {
        m_socket.abort();
        m_buffer.clear();
    }

    QTcpSocket& socket() { return m_socket; }

    int keepAlives = 0;
    int lastLength = -1;
    std::string lastBody;

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
};

// The LOGON request exactly as the trade client builds it.
inline LogonRequest logonRequest(const std::string& user, const std::string& password, uint8_t major = 2,
                                 uint8_t minor = 2) {
    LogonRequest r;
    zeroRecord(r);
    r.MsgType = LOGON;
    setFieldText(r.UserName, user);
    setFieldText(r.PasswordDigest, quorvex::sim::passwordDigest(user, password));
    r.VersionMajor = major;
    r.VersionMinor = minor;
    return r;
}

// The answer to a challenge exactly as the trade client builds it.
inline Challenge challengeResponse(const std::string& user, const std::string& password, const Challenge& c) {
    Challenge r;
    zeroRecord(r);
    r.MsgType = CHALLENGE_RESPONSE;
    setFieldText(r.ChallengeText, quorvex::sim::challengeAnswer(quorvex::sim::passwordDigest(user, password),
                                                                std::string(fieldText(c.ChallengeText))));
    return r;
}

// Connects to the simulator and logs the user on as the trade client does: LOGON, the challenge, its
// answer. The LOGON reply in *reply, the session id of the connection in *session. False when a step fails.
inline bool logonTo(quorvex::sim::Simulator& sim, SimTestClient& client, const std::string& user,
                    const std::string& password, LogonResponse* reply, int* session = nullptr) {
    if (!client.connectTo(sim.port())) {
        return false;
    }
    const int id = sim.waitForClient();
    if (session) {
        *session = id;
    }
    client.send(logonRequest(user, password));
    Challenge challenge;
    if (!client.expect(CHALLENGE, &challenge)) {
        return false;
    }
    client.send(challengeResponse(user, password, challenge));
    return client.expect(LOGON, reply);
}
