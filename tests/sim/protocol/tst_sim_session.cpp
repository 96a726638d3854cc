// The simulator's session side, driven over 127.0.0.1 by a plain socket client: the logon with digest and
// challenge, each refusal with its LOGOFF reason, the password change, the framing and keep-alives, and the
// control API that tests use to misbehave on purpose.

#include "SimTestClient.h"
#include "SimTestConfig.h"

#include "sim/Simulator.h"

#include <QtTest>

#include <memory>

using namespace quorvex::sim;

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it,
// so every test meets a newly started simulator on its own loopback port. Tests that study the
// handshake send the records by hand: logon request, challenge, challenge response, then LOGON or
// LOGOFF. The others go through the logon helper and begin with a user already logged on. The
// session number it hands back is what the control calls on the simulator use to pick a
// connection, while the client end shows what really went over the wire.
class TestSimSession : public QObject {
    Q_OBJECT

private:
    // Owned here and replaced for each test. Exact checks such as one invalid frame or one dropped
    // connection rely on counters that start afresh, and a changed password must not reach the
    // next test.
    std::unique_ptr<Simulator> m_sim;

    // Logs a user on and returns the reply; the session id of the connection in *session.
    bool logon(SimTestClient& client, const std::string& user, const std::string& password,
               LogonResponse* reply, int* session = nullptr) {
        return logonTo(*m_sim, client, user, password, reply, session);
    }

private Q_SLOTS:
    void init() {
        m_sim = std::make_unique<Simulator>(testConfig());
        QString error;
        // Port 0 lets the system choose a free port, so parallel runs do not collide; tests must
        // therefore ask port() for the real number. If a check fails here, Qt Test skips the test
        // function.
        QVERIFY2(m_sim->start(QHostAddress(QHostAddress::LocalHost), 0, &error), qPrintable(error));
        QVERIFY(m_sim->port() != 0);
    }
    void cleanup() { m_sim.reset(); }

    void logonWithDigestAndChallenge() {
        SimTestClient client;
        QVERIFY(client.connectTo(m_sim->port()));
        // The session number exists as soon as the connection is accepted, before any user is
        // known. It is kept for waitForLogon further down.
        const int session = m_sim->waitForClient();
        QVERIFY(session > 0);
        client.send(logonRequest("alice", "secret"));
        Challenge challenge;
        QVERIFY(client.expect(CHALLENGE, &challenge));
        const std::string text(fieldText(challenge.ChallengeText));
        QCOMPARE(text.size(), size_t(32));
        QCOMPARE(client.lastBody.size(), size_t(34)); // type, length byte, 32 characters
        client.send(challengeResponse("alice", "secret", challenge));
        LogonResponse reply;
        QVERIFY(client.expect(LOGON, &reply));
        QCOMPARE(reply.UserID, 7u);
        QCOMPARE(reply.UserFlags, uint64_t(0));
        QCOMPARE(reply.PermissionFlags, uint64_t(4));
        QCOMPARE(reply.TradeDate, kTestTradeDate);
        // UserID at 4, the flags at 8 and 16, the trade date at 24, as the client reads them.
        const std::string& raw = client.lastBody;
        uint32_t tradeDate = 0;
        // Copied out byte by byte because a string's buffer need not be aligned for a uint32_t.
        // The string refers to the client's last body, so these checks must come before this
        // client receives anything else.
        std::memcpy(&tradeDate, raw.data() + 24, 4);
        QCOMPARE(tradeDate, kTestTradeDate);
        QCOMPARE(raw[4], char(7));
        QVERIFY(m_sim->waitForLogon(session));
        const auto sessions = m_sim->sessions();
        QCOMPARE(sessions.size(), size_t(1));
        QCOMPARE(sessions[0].user, QString("alice"));
        // Two logons of the same user get two different challenges.
        SimTestClient second;
        QVERIFY(second.connectTo(m_sim->port()));
        // This logon stops at the challenge. A second logon of the same user is turned away only
        // after the challenge is answered, so the first session does not get in the way here.
        second.send(logonRequest("alice", "secret"));
        Challenge other;
        QVERIFY(second.expect(CHALLENGE, &other));
        QVERIFY(std::string(fieldText(other.ChallengeText)) != text);
    }

    void forcedPasswordChangeIsFlagged() {
        SimTestClient client;
        LogonResponse reply;
        QVERIFY(logon(client, "fresh", "first", &reply));
        // Masked, so the test still holds if the reply carries other flags as well.
        QCOMPARE(reply.UserFlags & kUserFlagMustChangePassword, kUserFlagMustChangePassword);
        QCOMPARE(reply.UserID, 9u);
    }

    // Each row changes one thing about a good logon. "Secret" differs from the right password only
    // in its capital, so case counts. A wrong digest and a wrong challenge answer both give '2',
    // and minor version 2 is accepted where 1 gives '7'.
    void refusals_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // QFETCH must name exactly the type declared here, so the version stays an int in the
        // table and is narrowed to uint8_t only when the request is built.
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("wrongAnswer");
        QTest::addColumn<char>("reason");
        QTest::newRow("unknown user") << "mallory"
                                      << "secret" << 2 << false << '1';
        QTest::newRow("wrong password") << "alice"
                                        << "Secret" << 2 << false << '2';
        QTest::newRow("wrong challenge answer") << "alice"
                                                << "secret" << 2 << true << '2';
        QTest::newRow("disabled") << "off"
                                  << "x" << 2 << false << '3';
        QTest::newRow("old client version") << "alice"
                                            << "secret" << 1 << false << '7';
    }
    void refusals() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, minor);
        QFETCH(bool, wrongAnswer);
        QFETCH(char, reason);
        SimTestClient client;
        QVERIFY(client.connectTo(m_sim->port()));
        client.send(logonRequest(user.toStdString(), password.toStdString(), 2, static_cast<uint8_t>(minor)));
        // Only this row has a digest good enough to earn a challenge, which has to be read and
        // answered first. In the other rows the LOGOFF is the direct answer to the logon request.
        if (wrongAnswer) {
            Challenge challenge;
            QVERIFY(client.expect(CHALLENGE, &challenge));
            client.send(challengeResponse(user.toStdString(), "not the password", challenge));
        }
        Logoff logoff;
        QVERIFY2(client.expect(LOGOFF, &logoff), client.lastBody.c_str());
        QCOMPARE(logoff.Reason, reason);
        QVERIFY(!fieldText(logoff.Text).empty());
        QVERIFY(client.closedByPeer());
    }

    // The refusal comes only after a correct challenge answer, so the second client has to go
    // through the whole handshake to see reason '4'.
    void secondLogonOfAUserIsRefused() {
        SimTestClient first;
        LogonResponse reply;
        QVERIFY(logon(first, "alice", "secret", &reply));
        SimTestClient second;
        QVERIFY(second.connectTo(m_sim->port()));
        second.send(logonRequest("alice", "secret"));
        Challenge challenge;
        QVERIFY(second.expect(CHALLENGE, &challenge));
        second.send(challengeResponse("alice", "secret", challenge));
        Logoff logoff;
        QVERIFY(second.expect(LOGOFF, &logoff));
        QCOMPARE(logoff.Reason, '4');
        QVERIFY(second.closedByPeer());
        // Once the first is gone the user may log on again.
        first.close();
        SimTestClient third;
        // The simulator learns of the closed socket some time after close() returns. Without this
        // wait the third logon could still find the first session and be refused with '4'.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->sessions().empty(), 3000);
        QVERIFY(logon(third, "alice", "secret", &reply));
    }

    void requestsBeforeLogonAreIgnored() {
        SimTestClient client;
        QVERIFY(client.connectTo(m_sim->port()));
        AccountListRequest r;
        // Clear first, then set the type: the other order would wipe the type again.
        zeroRecord(r);
        r.MsgType = ACCOUNT_LIST_REQUEST;
        client.send(r);
        // Ignored means two things here: no answer within 300 ms, and a connection that stays open
        // instead of being logged off.
        QVERIFY(client.quietFor(300));
        QCOMPARE(client.socket().state(), QAbstractSocket::ConnectedState);
    }

    void passwordChange() {
        SimTestClient client;
        LogonResponse reply;
        QVERIFY(logon(client, "fresh", "first", &reply));
        // Request and answer share the LogonRequest layout. The verdict is the first character of
        // NewPasswordDigest, '0' for changed and '1' for refused; '?' matches neither, so a
        // missing answer fails the comparison.
        auto change = [&](const std::string& oldPassword, const std::string& newPassword) {
            LogonRequest r;
            zeroRecord(r);
            r.MsgType = CHANGE_PASSWORD;
            setFieldText(r.NewPasswordDigest, passwordDigest("fresh", newPassword));
            setFieldText(r.UserName, "fresh");
            setFieldText(r.PasswordDigest, passwordDigest("fresh", oldPassword));
            client.send(r);
            LogonRequest answer;
            if (!client.expect(CHANGE_PASSWORD, &answer)) {
                return '?';
            }
            return answer.NewPasswordDigest[0];
        };
        // The refused attempt comes first, so the next line also shows that a refusal leaves the
        // old password in force.
        QCOMPARE(change("wrong", "second"), '1');
        QCOMPARE(change("first", "second"), '0');
        client.close();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->sessions().empty(), 3000);
        // The old password no longer works; the new one does, and no change is demanded any more.
        SimTestClient again;
        QVERIFY(again.connectTo(m_sim->port()));
        again.send(logonRequest("fresh", "first"));
        Logoff logoff;
        QVERIFY(again.expect(LOGOFF, &logoff));
        QCOMPARE(logoff.Reason, '2');
        SimTestClient third;
        QVERIFY(logon(third, "fresh", "second", &reply));
        QCOMPARE(reply.UserFlags, uint64_t(0));
    }

    void keepAlivesAreAnsweredAndTolerated() {
        SimTestClient client;
        LogonResponse reply;
        QVERIFY(logon(client, "alice", "secret", &reply));
        // Two zero bytes are a length field of 0 with no body, which makes a keep-alive. Each one
        // sent should bring one back; quietFor reads them without taking them for messages, so the
        // count is checked after it.
        client.sendRaw(QByteArray(2, '\0'));
        client.sendRaw(QByteArray(2, '\0'));
        QVERIFY(client.quietFor(300));
        QCOMPARE(client.keepAlives, 2);
        // The connection still serves requests.
        AccountListRequest r;
        zeroRecord(r);
        r.MsgType = ACCOUNT_LIST_REQUEST;
        client.send(r);
        AccountList list;
        QVERIFY(client.expect(ACCOUNT_LIST, &list));
    }

    void requestInPiecesIsAssembled() {
        SimTestClient client;
        QVERIFY(client.connectTo(m_sim->port()));
        const std::string body = encodeMessage(logonRequest("alice", "secret"));
        QByteArray frame;
        frame.append(char(body.size()));
        // The length goes low byte first. The high byte is fixed at 0, so this frame works only
        // while the encoded logon stays below 256 bytes.
        frame.append(char(0));
        frame.append(body.data(), static_cast<qsizetype>(body.size()));
        // The first piece holds both length bytes and 5 bytes of the body, so the body itself is
        // split too. The short wait lets each piece go out alone; otherwise several could arrive
        // in one read and nothing would need assembling.
        for (qsizetype i = 0; i < frame.size(); i += 7) {
            client.sendRaw(frame.mid(i, 7));
            QTest::qWait(5);
        }
        Challenge challenge;
        QVERIFY(client.expect(CHALLENGE, &challenge));
    }

    void overlongInboundFrameClosesTheConnection() {
        SimTestClient client;
        LogonResponse reply;
        QVERIFY(logon(client, "alice", "secret", &reply));
        QByteArray frame(2 + 8197, 'x');
        // 8197 is 0x2005, so the bytes are 0x05 and then 0x20. It is one more than the largest
        // body allowed, 8196.
        frame[0] = char(8197 & 0xFF);
        frame[1] = char(8197 >> 8);
        client.sendRaw(frame);
        QVERIFY(client.closedByPeer());
        // The counter is polled because the client may see the close before the simulator's
        // statistics show it.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim->stats().invalidFrames, quint64(1), 2000);
    }

    void controlPushesAnyRecord() {
        SimTestClient client;
        LogonResponse reply;
        int session = 0;
        QVERIFY(logon(client, "alice", "secret", &reply, &session));
        LiquidityUpdate u;
        zeroRecord(u);
        u.MsgType = LIQUIDITY_UPDATE;
        u.AccountID = 11;
        u.CurrencyID = 1;
        u.SODLiquidity = 12345.5;
        QVERIFY(m_sim->pushRecord(session, u));
        LiquidityUpdate got;
        QVERIFY(client.expect(LIQUIDITY_UPDATE, &got));
        QCOMPARE(client.lastBody.size(), size_t(60));
        QCOMPARE(got.SODLiquidity, 12345.5);
        // Bodies the protocol does not allow are refused.
        QVERIFY(!m_sim->pushBody(session, QByteArray(8197, 'x')));
        // The largest body that passes. Since it is the next thing the client reads, it also shows
        // that the refused 8197 bytes were never sent.
        QVERIFY(m_sim->pushBody(session, QByteArray(8196, 'x')));
        const auto body = client.next();
        QVERIFY(body);
        QCOMPARE(body->size(), size_t(8196));
        // The body is fine this time, so the refusal can only come from the unknown session
        // number.
        QVERIFY(!m_sim->pushBody(999, QByteArray("x")));
    }

    void controlLogoffAndDrop() {
        SimTestClient a, b;
        LogonResponse reply;
        int sa = 0, sb = 0;
        QVERIFY(logon(a, "alice", "secret", &reply, &sa));
        // A different user is needed, since a second logon of alice would be refused while the
        // first is connected.
        QVERIFY(logon(b, "bob", "hunter2", &reply, &sb));
        QVERIFY(m_sim->sendLogoff(sa, '5', "Forced out by the administrator"));
        Logoff logoff;
        QVERIFY(a.expect(LOGOFF, &logoff));
        QCOMPARE(logoff.Reason, '5');
        QCOMPARE(QString::fromLatin1(fieldText(logoff.Text).data(), int(fieldText(logoff.Text).size())),
                 QString("Forced out by the administrator"));
        QVERIFY(a.closedByPeer());
        QVERIFY(m_sim->waitForClose(sa));
        QVERIFY(m_sim->dropConnection(sb));
        QVERIFY(b.closedByPeer());
        QVERIFY(m_sim->waitForClose(sb));
        // Two connections have ended by now but only one counts: closing after a LOGOFF is not a
        // drop.
        QCOMPARE(m_sim->stats().connectionsDropped, quint64(1));
    }

    void controlStallHoldsAnswersBack() {
        SimTestClient client;
        LogonResponse reply;
        int session = 0;
        QVERIFY(logon(client, "alice", "secret", &reply, &session));
        QVERIFY(m_sim->stall(session, 600));
        QElapsedTimer clock;
        // The clock starts after the stall was set, so a little of the 600 ms may already be gone;
        // the lower bound of 550 allows for that. The answer must be missing at 300 ms and still
        // arrive later, held back and not lost.
        clock.start();
        AccountListRequest r;
        zeroRecord(r);
        r.MsgType = ACCOUNT_LIST_REQUEST;
        client.send(r);
        QVERIFY(client.quietFor(300));
        AccountList list;
        QVERIFY(client.expect(ACCOUNT_LIST, &list, 3000));
        QVERIFY(clock.elapsed() >= 550);
    }

    void controlBrokenFrames() {
        SimTestClient client;
        LogonResponse reply;
        int session = 0;
        QVERIFY(logon(client, "alice", "secret", &reply, &session));
        // The frame itself is complete, so the client hands over a body; only the record inside is
        // too short to decode.
        QVERIFY(m_sim->sendMalformedFrame(session, MalformedFrame::TruncatedRecord));
        auto body = client.next();
        QVERIFY(body);
        QCOMPARE((*body)[0], EXECUTION_REPORT);
        Order report;
        QVERIFY(!decodeMessage(*body, report)); // cut short: the decoder says so
        QVERIFY(m_sim->sendMalformedFrame(session, MalformedFrame::UnknownType));
        body = client.next();
        QVERIFY(body);
        QCOMPARE(static_cast<unsigned char>((*body)[0]), 0x7Fu);
        // The over-long frame arrives whole: its length field says 8197, which a client must refuse.
        QVERIFY(m_sim->sendOverlongFrame(session, 8197));
        body = client.next();
        QVERIFY(body);
        QCOMPARE(client.lastLength, 8197);
        QCOMPARE(body->size(), size_t(8197));
        // A frame promising 16 bytes and bringing 3 never completes.
        QVERIFY(m_sim->sendMalformedFrame(session, MalformedFrame::PartialFrame));
        QVERIFY(!client.next(300));
        QCOMPARE(client.lastLength, 16);
    }

    void tradeDateChangeReachesTheNextLogon() {
        // Set on a running simulator and before the logon, since the reply carries the date in
        // force when the user logs on.
        m_sim->setTradeDate(20240604);
        QCOMPARE(m_sim->tradeDate(), 20240604u);
        SimTestClient client;
        LogonResponse reply;
        QVERIFY(logon(client, "alice", "secret", &reply));
        QCOMPARE(reply.TradeDate, 20240604u);
    }

    void noChallengeWhenTurnedOff() {
        SimConfig c = testConfig();
        c.challenge = false;
        // The configuration is given at construction, so this test needs a simulator of its own,
        // running beside the shared one on another port. With the challenge off, LOGON directly
        // follows the request.
        Simulator sim(c);
        QVERIFY(sim.start());
        SimTestClient client;
        QVERIFY(client.connectTo(sim.port()));
        client.send(logonRequest("bob", "hunter2"));
        LogonResponse reply;
        QVERIFY(client.expect(LOGON, &reply));
        QCOMPARE(reply.UserID, 8u);
    }

    void busyPortIsReported() {
        Simulator other(testConfig());
        QString error;
        // The shared simulator already listens on this port. A failed start must return false,
        // fill in the error text and leave the object not running.
        QVERIFY(!other.start(QHostAddress(QHostAddress::LocalHost), m_sim->port(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!other.isRunning());
    }
};

// Sockets need an event loop but no window system, so a QCoreApplication is enough. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSimSession)
#include "tst_sim_session.moc"
