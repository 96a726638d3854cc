/*
 * Runs the network side of the simulated trading server: it accepts TCP clients, cuts their byte
 * streams into length-prefixed frames and hands each frame to a handler picked by its type and the
 * session's state. A session moves from Connected, through Challenged if challenges are on, to
 * LoggedOn, and ends in Closing. Order requests, market steps and control calls go to the
 * Exchange, whose Effects come back through apply() and fan out to the sessions concerned. Sockets
 * and timers share the session map without locks, so everything must run on the object's own
 * thread. A session that closes is erased from the event loop later, which keeps references and
 * iterators valid in handlers still running.
 */
#include "sim/SimServer.h"

#include "app/core/Logger.h"
#include "client/wire/WireCodec.h"
#include "sim/LogonDigest.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace quorvex::sim {

namespace {

constexpr qint64 kKeepAliveIntervalMs = 10000; // silence after which a keep-alive goes out
// Reasons are characters, not numbers: they go unchanged into the one-character Reason field of
// Logoff and BusinessReject.
constexpr char kLogoffInvalidUser = '1';
constexpr char kLogoffInvalidPassword = '2';
constexpr char kLogoffUserDisabled = '3';
constexpr char kLogoffAlreadyLoggedOn = '4';
constexpr char kLogoffVersionDeprecated = '7';
constexpr char kRejectInvalidSecurity = '6';
constexpr char kRejectInvalidBarInterval = 'S';

// Packs the local date as yyyymmdd: month 3 and day 7 add 307 to the year times 10000.
uint32_t todayAsNumber() {
    const QDate d = QDate::currentDate();
    return static_cast<uint32_t>(d.year() * 10000 + d.month() * 100 + d.day());
}

// Puts the body's length in front of it as two bytes, low byte first, not counting the prefix
// itself: 300 bytes give 0x2C 0x01. The prefix has 16 bits, so a body must stay below 65536 bytes.
QByteArray frameOf(const std::string& body) {
    QByteArray frame(static_cast<qsizetype>(body.size() + 2), Qt::Uninitialized);
    frame[0] = static_cast<char>(body.size() & 0xFF);
    frame[1] = static_cast<char>((body.size() >> 8) & 0xFF);
    std::memcpy(frame.data() + 2, body.data(), body.size());
    return frame;
}

// The request records are decoded whatever their length: a short body leaves its missing fields zero.
template <class Record> Record decoded(const char* body, size_t length) {
    Record r;
    decodeMessage(body, length, r);
    return r;
}

} // namespace

// Only prepares the server; the timers and the listener start in listen(). The Exchange is built
// from m_config because the parameter has been moved from by then.
SimServer::SimServer(SimConfig config, QObject* parent) : QObject(parent), m_config(std::move(config)) {
    // A configured 0 is resolved once, here. A server that runs past midnight keeps its trade date
    // until setTradeDate() is called.
    m_tradeDate = m_config.tradeDate != 0 ? m_config.tradeDate : todayAsNumber();
    m_updatesPerSecond = m_config.market.updatesPerSecond;
    m_exchange = std::make_unique<Exchange>(m_config, static_cast<uint32_t>(nowSeconds()));
    connect(&m_listener, &QTcpServer::newConnection, this, &SimServer::onNewConnection);
    // A coarse timer may drift or be merged with others. The rate of market steps still doesn't
    // rest on the 5 ms, because onMarketTick() measures the time that really passed.
    m_marketTimer.setTimerType(Qt::PreciseTimer);
    m_marketTimer.setInterval(5);
    connect(&m_marketTimer, &QTimer::timeout, this, &SimServer::onMarketTick);
    // Also the grain of stalls and keep-alives: each is noticed up to about 250 ms late.
    m_housekeeping.setInterval(250);
    connect(&m_housekeeping, &QTimer::timeout, this, &SimServer::onHousekeeping);
}

// Closing here, while the members still exist, keeps a socket's signal from reaching a
// half-destroyed server.
SimServer::~SimServer() {
    close();
}

qint64 SimServer::nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}
uint64_t SimServer::nowSeconds() {
    return static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch());
}

// Starts listening and only then the timers, so a failed call leaves the market standing still.
// With port 0 the system picks a free port, which port() then reports.
bool SimServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (!m_listener.listen(address, port)) {
        if (error) {
            *error = m_listener.errorString();
        }
        writeLog(LM_ERROR, "Simulator - can't listen on %s:%u - %s", qPrintable(address.toString()),
                 static_cast<unsigned>(port), qPrintable(m_listener.errorString()));
        return false;
    }
    writeLog(LM_INFO, "Simulator - listening on %s:%u, trade date %u, seed %s",
             qPrintable(address.toString()), static_cast<unsigned>(m_listener.serverPort()), m_tradeDate,
             std::to_string(m_config.seed).c_str());
    // The clock and the last tick are reset together; otherwise the first tick would work out its
    // elapsed time from an older start.
    m_marketClock.start();
    m_lastMarketTick = 0;
    m_marketTimer.start();
    m_housekeeping.start();
    return true;
}

quint16 SimServer::port() const {
    return m_listener.serverPort();
}

// Frees all sessions at once instead of through the event loop, so it must not be called while a
// handler further up the stack still uses a Session. No clientClosed is emitted for them.
void SimServer::close() {
    m_marketTimer.stop();
    m_housekeeping.stop();
    m_listener.close();
    for (auto& [id, s] : m_sessions) {
        if (s->socket) {
            // Comes before abort(), which emits disconnected at once and would call
            // onDisconnected() in the middle of this loop.
            s->socket->disconnect(this);
            s->socket->abort();
            s->socket->deleteLater();
        }
    }
    m_sessions.clear();
}

// Signals and control calls carry a session id, not a pointer, so one that arrives after the
// session was erased gets null here instead of a dangling address.
SimServer::Session* SimServer::find(int id) {
    const auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

// ---- connections and framing --------------------------------------------------------------------------

void SimServer::onNewConnection() {
    // Takes all waiting connections, since several may have queued up before this runs.
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        auto s = std::make_unique<Session>();
        s->id = m_nextSessionId++;
        s->socket = socket;
        s->peer = socket->peerAddress().toString() + QLatin1Char(':') + QString::number(socket->peerPort());
        // Silence is counted from the connect. Left at 0, it would make the first housekeeping
        // round send a keep-alive.
        s->lastSend = nowMs();
        // Turns off the delay TCP may add to gather small writes, so that short frames leave at
        // once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Copied because s is moved into the map below; the log line after that has to go through
        // the map for the same reason.
        const int id = s->id;
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onReadyRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { onDisconnected(id); });
        m_sessions.emplace(id, std::move(s));
        ++m_stats.connectionsAccepted;
        writeLog(LM_INFO, "Simulator - Session %d - connected from %s", id, qPrintable(m_sessions[id]->peer));
        Q_EMIT clientConnected(id);
    }
}

// Runs for closes from either side, also from within abort(), when closeSession() is still on the
// stack.
void SimServer::onDisconnected(int id) {
    Session* s = find(id);
    if (!s) {
        return;
    }
    writeLog(LM_INFO, "Simulator - Session %d - disconnected", id);
    s->state = State::Closing;
    if (s->socket) {
        // The socket is emitting the signal that led here, so it can't be deleted directly.
        s->socket->deleteLater();
    }
    // The session may be in the middle of a handler further up the stack: forget it once that has returned.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // The check keeps clientClosed to one per session, and to none if close() has emptied
            // the map in the meantime.
            if (m_sessions.erase(id) != 0) {
                Q_EMIT clientClosed(id);
            }
        },
        Qt::QueuedConnection);
}

void SimServer::onReadyRead(int id) {
    Session* s = find(id);
    if (!s || !s->socket || s->state == State::Closing) {
        return;
    }
    // Unread bytes stay in the socket, and readyRead won't repeat for them. onHousekeeping() reads
    // them when it ends the stall.
    if (s->stalledUntil > nowMs()) {
        return; // left in the socket until the stall ends
    }
    s->inbox += s->socket->readAll();
    processInbox(*s);
}

// Handles as many complete frames as the inbox holds and keeps a trailing partial one for the next
// read. Any handler may close the session, so the state is tested again before each frame; the
// Session itself outlives the loop because its erasure is queued.
void SimServer::processInbox(Session& s) {
    qsizetype offset = 0;
    while (s.state != State::Closing && s.inbox.size() - offset >= 2) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.inbox.constData() + offset);
        const size_t length = bytes[0] | (static_cast<size_t>(bytes[1]) << 8);
        // Tested before waiting for the body, so a bad prefix ends the connection at once instead
        // of letting the inbox fill up.
        if (length > kMaxInboundBodyLength) {
            ++m_stats.invalidFrames;
            writeLog(LM_ERROR, "Simulator - Session %d - invalid message size:%u, close connection", s.id,
                     static_cast<unsigned>(length));
            closeSession(s, true);
            return;
        }
        if (length == 0) {
            // A keep-alive: answered with one, nothing else.
            offset += 2;
            // Not counted in framesReceived, but the answer goes through writeFrame() and so
            // resets the keep-alive timer.
            writeFrame(s, QByteArray(2, '\0'));
            continue;
        }
        // Incomplete: with a prefix of 10 and 7 bytes at hand, 12 are needed, so the frame waits
        // from its prefix on.
        if (s.inbox.size() - offset < static_cast<qsizetype>(2 + length)) {
            break;
        }
        ++m_stats.framesReceived;
        // Decoding needs the body by itself; a copy keeps the inbox free to change under a handler.
        const QByteArray body = s.inbox.mid(offset + 2, static_cast<qsizetype>(length));
        offset += static_cast<qsizetype>(2 + length);
        dispatch(s, body.constData(), length);
    }
    if (s.state != State::Closing) {
        // Handled frames are cut off in one go, which saves moving the rest of the buffer after
        // each of them.
        s.inbox.remove(0, offset);
    }
}

// Refuses an empty body because its prefix of zero would read as a keep-alive. The caller isn't
// told of a refusal; pushBody() makes the same checks first in order to report it.
void SimServer::sendBody(Session& s, const std::string& body) {
    if (body.empty() || body.size() > kMaxInboundBodyLength) {
        writeLog(LM_ERROR, "Simulator - Session %d - refused to send a body of %u bytes", s.id,
                 static_cast<unsigned>(body.size()));
        return;
    }
    writeFrame(s, frameOf(body));
}

// Encodes a record and sends it as one frame. If encoding fails, that message is dropped with a
// log line and the connection stays open.
template <class Record> void SimServer::send(Session& s, const Record& record) {
    std::string body;
    if (!encodeMessage(record, body)) {
        writeLog(LM_ERROR, "Simulator - Session %d - failed to encode a record of type %c", s.id,
                 record.MsgType);
        return;
    }
    sendBody(s, body);
}

// Writes a finished frame, or holds it back while the session is stalled. The session may be
// Closing on return, so a caller that goes on to change its state must check or set the state
// before. The marketData flag only affects the statistics.
void SimServer::writeFrame(Session& s, const QByteArray& frame, bool marketData) {
    if (s.state == State::Closing || !s.socket) {
        return;
    }
    if (s.stalledUntil > nowMs()) {
        s.held += frame;
    } else {
        s.socket->write(frame);
        s.lastSend = nowMs();
        ++m_stats.framesSent;
        m_stats.bytesSent += static_cast<quint64>(frame.size());
        if (marketData) {
            ++m_stats.marketDataSent;
        }
    }
    // Held bytes count together with the socket's own queue, so a long stall can reach the limit
    // as well. With the default limit the client is dropped once more than 16777216 bytes wait.
    if (s.socket->bytesToWrite() + s.held.size() > m_config.market.maxPendingBytes) {
        writeLog(LM_ERROR,
                 "Simulator - Session %d - the client does not read, more than %s bytes wait: dropped", s.id,
                 std::to_string(m_config.market.maxPendingBytes).c_str());
        ++m_stats.slowClientsDropped;
        ++m_stats.connectionsDropped;
        // Aborts, since a graceful close would wait for a queue that the client isn't reading.
        closeSession(s, true);
    }
}

// Does nothing the second time. The map entry and the socket are released by onDisconnected(), not
// here.
void SimServer::closeSession(Session& s, bool abort) {
    if (s.state == State::Closing) {
        return;
    }
    // Must be set before abort(), which emits disconnected straight away: handlers reached from
    // there have to find the session already closing.
    s.state = State::Closing;
    if (!s.socket) {
        return;
    }
    if (abort) {
        s.socket->abort();
    } else {
        s.socket->disconnectFromHost(); // after what is queued has been written
    }
}

void SimServer::logoffAndClose(Session& s, char reason, const char* text) {
    Logoff r;
    // Clears the whole record, so fields that aren't set below go out as zero. The list replies
    // also rely on this for an ItemNumber that starts at 0.
    zeroRecord(r);
    r.MsgType = LOGOFF;
    r.Reason = reason;
    setFieldText(r.Text, text);
    send(s, r);
    writeLog(LM_INFO, "Simulator - Session %d - logoff, reason %c: %s", s.id, reason, text);
    // A graceful close, so that the Logoff queued in the socket is still written.
    closeSession(s, false);
}

// ---- dispatch -------------------------------------------------------------------------------------------

void SimServer::dispatch(Session& s, const char* body, size_t length) {
    // There is a first byte to read because processInbox() answers frames of length zero itself.
    const char type = body[0];
    // Before logon, one message type is accepted in each state: a second LOGON during a challenge
    // is ignored, and so is an answer without a challenge. The handlers further down use s.user
    // without a check and depend on this gate.
    if (s.state == State::Connected || s.state == State::Challenged) {
        if (type == LOGON && s.state == State::Connected) {
            onLogon(s, body, length);
        } else if (type == CHALLENGE_RESPONSE && s.state == State::Challenged) {
            onChallengeResponse(s, body, length);
        } else {
            writeLog(LM_INFO, "Simulator - Session %d - message type 0x%02X before logon, ignored", s.id,
                     static_cast<unsigned char>(type));
        }
        return;
    }
    // Reached only when logged on. Another LOGON now falls through to the default branch and is
    // ignored.
    switch (type) {
    case CHANGE_PASSWORD:
        onChangePassword(s, body, length);
        break;
    case ACCOUNT_LIST_REQUEST:
        onAccountListRequest(s);
        break;
    case CURRENCY_REQUEST:
        onCurrencyRequest(s);
        break;
    case POSITION_REQUEST:
        onPositionRequest(s, body, length);
        break;
    case SECURITY_LIST_REQUEST:
        onSecurityListRequest(s);
        break;
    case SECURITY_DEFINITION_REQUEST:
        onSecurityDefinitionRequest(s, body, length);
        break;
    case MESSAGE_SYNC_REQUEST:
        onMessageSync(s, body, length);
        break;
    case MARKET_DATA_REQUEST:
        onMarketDataRequest(s, body, length, true);
        break;
    case MARKET_DATA_CANCEL:
        onMarketDataRequest(s, body, length, false);
        break;
    case BAR_DATA_REQUEST:
        onBarDataRequest(s, body, length);
        break;
    case BAR_DATA_CANCEL:
        onBarDataCancel(s, body, length);
        break;
    case TICK_DATA_REQUEST:
        onTickDataRequest(s, body, length);
        break;
    // One handler for all three, because they share the request log and the way results are sent;
    // it looks at MsgType again.
    case ORDER_SINGLE:
    case ORDER_CANCEL_REPLACE_REQUEST:
    case ORDER_CANCEL_REQUEST:
        onOrderMessage(s, body, length);
        break;
    default:
        writeLog(LM_INFO, "Simulator - Session %d - message type 0x%02X not served, ignored", s.id,
                 static_cast<unsigned char>(type));
        break;
    }
}

// ---- logon ----------------------------------------------------------------------------------------------

void SimServer::onLogon(Session& s, const char* body, size_t length) {
    // A LogonRequest is checked in a fixed order: version, name, disabled, password. The first
    // failure decides the reason the client sees, so a disabled user is told so even with a wrong
    // password.
    const auto r = decoded<LogonRequest>(body, length);
    const std::string name(fieldText(r.UserName));
    const std::string digest(fieldText(r.PasswordDigest));
    writeLog(LM_INFO, "Simulator - Session %d - logon request - user: %s, version %u.%u", s.id, name.c_str(),
             r.VersionMajor, r.VersionMinor);
    // The minor version counts only if the major ones are equal. With a minimum of 2.2, versions
    // 2.1 and 1.9 are refused, while 2.2 and 3.0 pass.
    if (r.VersionMajor < m_config.minVersionMajor ||
        (r.VersionMajor == m_config.minVersionMajor && r.VersionMinor < m_config.minVersionMinor)) {
        logoffAndClose(s, kLogoffVersionDeprecated, "Client version is no longer supported");
        return;
    }
    UserSpec* user = m_config.findUser(name);
    if (!user) {
        logoffAndClose(s, kLogoffInvalidUser, "Invalid user name");
        return;
    }
    if (user->disabled) {
        logoffAndClose(s, kLogoffUserDisabled, "User is disabled");
        return;
    }
    // An exact comparison, so the case of the hex digits matters.
    if (digest != user->passwordDigest) {
        logoffAndClose(s, kLogoffInvalidPassword, "Invalid password");
        return;
    }
    // Points into m_config.users. That vector must not grow or be reordered while sessions exist.
    s.user = user;
    if (!m_config.challenge) {
        completeLogon(s);
        return;
    }
    // Two 64-bit values as 16 hex digits each, leading zeros kept: the challenge is always 32 characters.
    const auto hex16 = [] {
        return QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    };
    const QByteArray random = hex16() + hex16();
    // The stored text is the upper-case form that is sent, because the expected answer is computed
    // from it.
    s.challenge = random.toUpper().toStdString();
    Challenge c;
    zeroRecord(c);
    c.MsgType = CHALLENGE;
    setFieldText(c.ChallengeText, s.challenge);
    // Set before send(): if the write drops the client, the state becomes Closing, and setting it
    // afterwards would overwrite that.
    s.state = State::Challenged;
    send(s, c);
}

void SimServer::onChallengeResponse(Session& s, const char* body, size_t length) {
    const auto r = decoded<Challenge>(body, length);
    const std::string answer(fieldText(r.ChallengeText));
    // The digest itself is not sent again: both sides derive the answer from it and the challenge
    // text. A wrong answer closes the connection, so each challenge allows one try.
    if (answer != challengeAnswer(s.user->passwordDigest, s.challenge)) {
        logoffAndClose(s, kLogoffInvalidPassword, "Wrong answer to the challenge");
        return;
    }
    completeLogon(s);
}

// The check for a double logon sits here and not in onLogon(), because two connections of one user
// may both be waiting at the challenge; the first to answer correctly gets in.
void SimServer::completeLogon(Session& s) {
    for (const auto& [id, other] : m_sessions) {
        // Comparing pointers is enough, since both come from findUser() on the same vector.
        // Closing sessions don't count, so a client that was dropped can return at once.
        if (other.get() != &s && other->state == State::LoggedOn && other->user == s.user) {
            logoffAndClose(s, kLogoffAlreadyLoggedOn, "User is already logged on");
            return;
        }
    }
    LogonResponse r;
    zeroRecord(r);
    r.MsgType = LOGON;
    r.UserID = s.user->userId;
    r.UserFlags = s.user->mustChangePassword ? kUserFlagMustChangePassword : 0;
    r.PermissionFlags = s.user->permissionFlags;
    r.TradeDate = m_tradeDate;
    setFieldText(r.Text, "Simulated trading server");
    // As with the challenge, the state changes before the reply goes out, so that a drop during
    // the write isn't undone.
    s.state = State::LoggedOn;
    send(s, r);
    writeLog(LM_INFO, "Simulator - Session %d - logged on - user: %s, trade date %u", s.id,
             s.user->name.c_str(), m_tradeDate);
    Q_EMIT clientLoggedOn(s.id);
}

// Uses the layout of a LogonRequest in both directions. The name must be the session's own user,
// the old digest must match and the new one must have the form of a digest; otherwise nothing
// changes.
void SimServer::onChangePassword(Session& s, const char* body, size_t length) {
    const auto r = decoded<LogonRequest>(body, length);
    const std::string name(fieldText(r.UserName));
    const std::string oldDigest(fieldText(r.PasswordDigest));
    const std::string newDigest(fieldText(r.NewPasswordDigest));
    // The new value must be 32 digits from 0-9 and A-F. A lower-case digest is refused, as it
    // could not match the upper-case one sent at logon.
    const bool wellFormed =
        newDigest.size() == 32 && std::all_of(newDigest.begin(), newDigest.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        });
    const bool accepted = name == s.user->name && oldDigest == s.user->passwordDigest && wellFormed;
    if (accepted) {
        // Changes the user inside m_config, so the next logon is checked against the new digest.
        // The JSON file isn't touched here.
        s.user->passwordDigest = newDigest;
        s.user->mustChangePassword = false;
    }
    LogonRequest reply;
    zeroRecord(reply);
    reply.MsgType = CHANGE_PASSWORD;
    // The outcome travels in the first character of the digest field: '0' for changed, '1' for
    // refused.
    reply.NewPasswordDigest[0] = accepted ? '0' : '1';
    setFieldText(reply.UserName, s.user->name);
    reply.VersionMajor = r.VersionMajor;
    reply.VersionMinor = r.VersionMinor;
    setFieldText(reply.LogonText, accepted ? "Password changed" : "Password not changed");
    send(s, reply);
    writeLog(LM_INFO, "Simulator - Session %d - password change for %s: %s", s.id, s.user->name.c_str(),
             accepted ? "accepted" : "refused");
}

// ---- the start-up chain ---------------------------------------------------------------------------------

void SimServer::onAccountListRequest(Session& s) {
    const std::vector<uint32_t>& ids = s.user->accounts;
    size_t next = 0;
    do {
        AccountList list;
        zeroRecord(list);
        list.MsgType = ACCOUNT_LIST;
        while (next < ids.size() && list.ItemNumber < kMaxAccounts) {
            // Needs each account id of a user to be present in m_config.accounts, since the result
            // is used right away.
            const AccountSpec* a = m_config.findAccount(ids[next++]);
            AccountRecord& item = list.Accounts[list.ItemNumber++];
            item.AccountID = a->id;
            item.CurrencyID = a->currencyId;
            item.SODNLV = a->sodNlv;
            item.WarningLevel = a->warningLevel;
            item.ForceFlatLevel = a->forceFlatLevel;
            setFieldText(item.AccountCode, a->code);
        }
        // Set on the last message alone: kMaxAccounts + 1 accounts give a full message with 0 and
        // then one account with 1, while exactly kMaxAccounts give a single message with 1.
        list.CompleteFlag = next >= ids.size() ? 1 : 0;
        send(s, list);
    } while (next < ids.size());
}

void SimServer::onCurrencyRequest(Session& s) {
    const std::vector<CurrencySpec>& all = m_config.currencies;
    size_t next = 0;
    do {
        // The record has room for kMaxCurrencies entries, so it is kept on the heap instead of the
        // stack.
        auto update = std::make_unique<CurrencyUpdate>();
        zeroRecord(*update);
        update->MsgType = CURRENCY_UPDATE;
        update->TradeDate = m_tradeDate;
        while (next < all.size() && update->ItemNumber < kMaxCurrencies) {
            CurrencyRecord& item = update->Currencies[update->ItemNumber++];
            setFieldText(item.Code, all[next].code);
            item.ID = all[next].id;
            item.Rate = all[next].rate;
            ++next;
        }
        update->Completed = next >= all.size() ? 1 : 0;
        send(s, *update);
    } while (next < all.size());
}

// Answers from the configured start-of-day positions; fills made during the day are not added
// here.
void SimServer::onPositionRequest(Session& s, const char* body, size_t length) {
    const auto r = decoded<PositionRequest>(body, length);
    std::vector<const PositionSpec*> items;
    // An account the user doesn't have gets the same reply as one without positions: an empty
    // report marked complete.
    if (std::find(s.user->accounts.begin(), s.user->accounts.end(), r.AccountID) != s.user->accounts.end()) {
        for (const PositionSpec& p : m_config.positions) {
            if (p.accountId == r.AccountID) {
                items.push_back(&p);
            }
        }
    }
    size_t next = 0;
    do {
        auto report = std::make_unique<PositionReport>();
        zeroRecord(*report);
        report->MsgType = POSITION_REPORT;
        report->TradeDate = m_tradeDate;
        while (next < items.size() && report->ItemNumber < kMaxPositions) {
            const PositionSpec& p = *items[next++];
            PositionItem& item = report->Positions[report->ItemNumber++];
            item.PositionType = p.positionType;
            item.StrategyID = p.strategyId;
            item.Security = p.instrumentId;
            item.AccountID = p.accountId;
            item.NetPos = p.netPos;
            item.AvgPrice = p.avgPrice;
            item.Margin = p.margin;
        }
        report->Completed = next >= items.size() ? 1 : 0;
        send(s, *report);
    } while (next < items.size());
}

// Lists just the id and version of each instrument. The details are fetched with
// onSecurityDefinitionRequest().
void SimServer::onSecurityListRequest(Session& s) {
    const std::vector<InstrumentSpec>& all = m_config.instruments;
    size_t next = 0;
    do {
        auto list = std::make_unique<SecurityList>();
        zeroRecord(*list);
        list->MsgType = SECURITY_LIST;
        list->TradeDate = m_tradeDate;
        while (next < all.size() && list->ItemNumber < kMaxSecurityListItems) {
            SecurityListItem& item = list->Securities[list->ItemNumber++];
            item.SecurityID = all[next].id;
            item.VersionNumber = all[next].version;
            ++next;
        }
        list->Completed = next >= all.size() ? 1 : 0;
        send(s, *list);
    } while (next < all.size());
}

// Answers each id by itself, in the order of the request, with either a definition or a reject. No
// closing message follows, so a client can tell the end by counting replies.
void SimServer::onSecurityDefinitionRequest(Session& s, const char* body, size_t length) {
    const auto r =
        std::make_unique<SecurityDefinitionRequest>(decoded<SecurityDefinitionRequest>(body, length));
    // Only the ids the body really holds are answered (a Count above them would read as id 0).
    const int present = length > 20 ? static_cast<int>((length - 20) / 4) : 0;
    // The smallest of the three limits wins: a Count of 5 with 3 ids present gives 3 replies. A
    // negative value skips the loop.
    const int count = std::min({static_cast<int>(r->Count), kMaxSecurityIds, present});
    for (int i = 0; i < count; ++i) {
        const InstrumentSpec* instr = m_config.findInstrument(r->SecurityIDs[i]);
        if (!instr) {
            businessReject(s, kRejectInvalidSecurity, 0,
                           std::string("Invalid-Security-ID ").append(std::to_string(r->SecurityIDs[i])));
            // One unknown id doesn't stop the others from being answered.
            continue;
        }
        SecurityDefinition d;
        zeroRecord(d);
        d.MsgType = SECURITY_DEFINITION;
        d.ExchangeID = static_cast<std::int8_t>(instr->exchangeId);
        d.SecurityType = instr->type;
        d.DecimalPlace = static_cast<std::int8_t>(instr->decimals);
        d.TickSize = static_cast<float>(instr->tickSize);
        d.TickValue = instr->tickValue;
        d.StrikePrice = instr->strikePrice;
        d.VersionNumber = instr->version;
        d.GroupID = instr->groupId;
        d.SecurityID = instr->id;
        d.ExpireDate = instr->expireDate;
        d.OrdTypeMask = instr->ordTypeMask;
        setFieldText(d.Symbol, instr->symbol);
        setFieldText(d.Currency, instr->currency);
        setFieldText(d.InstrumentCode, instr->code);
        // Without an exchange id of its own, the instrument is sent with its code in that field
        // too.
        setFieldText(d.ExchSecurityID, instr->exchSecurityId.empty() ? instr->code : instr->exchSecurityId);
        setFieldText(d.SecurityExchange, instr->exchange);
        d.LegNumber = static_cast<std::int8_t>(instr->legs.size());
        for (size_t k = 0; k < instr->legs.size(); ++k) {
            d.Legs[k].SecurityID = instr->legs[k].securityId;
            d.Legs[k].PriceFactor = instr->legs[k].priceFactor;
            d.Legs[k].LegRatio = instr->legs[k].ratio;
        }
        send(s, d);
    }
}

// Replays an account's order messages that come after the MsgID given by the client, which lets a
// client that reconnects catch up.
void SimServer::onMessageSync(Session& s, const char* body, size_t length) {
    const auto r = decoded<MessageSyncRequest>(body, length);
    const bool own =
        std::find(s.user->accounts.begin(), s.user->accounts.end(), r.AccountID) != s.user->accounts.end();
    size_t replayed = 0;
    if (own) {
        for (const Order& message : m_exchange->messagesAfter(r.AccountID, r.MsgID)) {
            send(s, message);
            ++replayed;
        }
    }
    // Sent in any case, even for an account of someone else, so the client isn't left waiting. The
    // ReferenceData is then empty and nothing has been replayed.
    RequestCompletion c;
    zeroRecord(c);
    c.MsgType = REQUEST_COMPLETION;
    c.ReqMsgType = MESSAGE_SYNC_REQUEST;
    c.RequestID = r.RequestID;
    c.ReferenceID = r.AccountID;
    const AccountSpec* account = own ? m_config.findAccount(r.AccountID) : nullptr;
    setFieldText(c.ReferenceData, account ? account->code : std::string());
    send(s, c);
    writeLog(LM_INFO, "Simulator - Session %d - message sync - account %u after MsgID %u: %u messages", s.id,
             r.AccountID, r.MsgID, static_cast<unsigned>(replayed));
}

// Refuses a single request and leaves the connection open. Callers with no request id to refer to
// pass 0.
void SimServer::businessReject(Session& s, char reason, uint32_t requestId, const std::string& text) {
    BusinessReject r;
    zeroRecord(r);
    r.MsgType = BUSINESS_REJECT;
    r.Reason = reason;
    r.RequestID = requestId;
    setFieldText(r.Text, text);
    send(s, r);
}

// ---- market data, bars and ticks --------------------------------------------------------------------------

QByteArray SimServer::quoteFrame(uint32_t instrumentId, uint32_t bits, char msgType) const {
    // Throws for an unknown instrument, so the id must have been checked or come from the Exchange
    // itself.
    const Market& m = *m_exchange->markets().at(instrumentId);
    const QuoteState& q = m.walk.quote();
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = msgType;
    u.SecurityID = instrumentId;
    u.Time = static_cast<uint32_t>(nowSeconds());
    u.ChangeBits = bits;
    u.Status = q.status;
    u.Opening = q.prices[QuoteState::Opening];
    u.High = q.prices[QuoteState::High];
    u.Low = q.prices[QuoteState::Low];
    u.RefPx = q.prices[QuoteState::RefPx];
    u.YDSP = q.prices[QuoteState::YDSP];
    u.LastPx = q.prices[QuoteState::LastPx];
    u.Closing = q.prices[QuoteState::Closing];
    u.ExtraQty1 = q.quantities[QuoteState::ExtraQty1];
    u.ExtraQty2 = q.quantities[QuoteState::ExtraQty2];
    u.LastVol = q.quantities[QuoteState::LastVol];
    u.TotalVol = q.quantities[QuoteState::TotalVol];
    std::copy(q.depthPrices.begin(), q.depthPrices.end(), u.DepthPrices);
    std::copy(q.depthVolumes.begin(), q.depthVolumes.end(), u.DepthVolumes);
    return frameOf(encodeMessage(u));
}

void SimServer::onMarketDataRequest(Session& s, const char* body, size_t length, bool subscribe) {
    const auto r = decoded<MarketDataRequest>(body, length);
    if (!subscribe) {
        // Cancelling an instrument that isn't subscribed does nothing and gets no reply.
        s.marketData.erase(r.InstrumentID);
        return;
    }
    if (!m_exchange->market(r.InstrumentID)) {
        businessReject(s, kRejectInvalidSecurity, 0,
                       std::string("Invalid-Security-ID ").append(std::to_string(r.InstrumentID)));
        return;
    }
    // A set, so asking twice doesn't double the updates but does bring a fresh snapshot. Nothing
    // else runs between this and the write below, so a new subscriber gets the full state before
    // any increment.
    s.marketData.insert(r.InstrumentID);
    writeFrame(s, quoteFrame(r.InstrumentID, QuoteState::kAllBits, MARKET_DATA_SNAPSHOT_FULL_UPDATE), true);
}

void SimServer::publishQuote(uint32_t instrumentId, uint32_t bits) {
    if (bits == 0) {
        return;
    }
    QByteArray frame;
    for (auto& [id, s] : m_sessions) {
        if (s->state == State::LoggedOn && s->marketData.count(instrumentId) != 0) {
            // Encoded when the first subscriber is found and then shared by the others; without
            // subscribers no work is done.
            if (frame.isEmpty()) {
                frame = quoteFrame(instrumentId, bits, MARKET_DATA_INCREMENTAL_REFRESH);
            }
            writeFrame(*s, frame, true);
        }
    }
}

// Sends the requested history in parts and then, if asked, signs the session up for live updates
// of the current bar. Both carry the client's RequestID.
void SimServer::onBarDataRequest(Session& s, const char* body, size_t length) {
    const auto r = decoded<BarDataRequest>(body, length);
    Market* m = m_exchange->market(r.InstrumentID);
    const uint32_t period = barPeriodSeconds(r.BarType);
    if (!m) {
        businessReject(s, kRejectInvalidSecurity, r.RequestID, "Invalid-Security-ID");
        return;
    }
    // A period of 0 marks a BarType that isn't known. An unknown instrument is reported first if
    // both are wrong.
    if (period == 0) {
        businessReject(s, kRejectInvalidBarInterval, r.RequestID, "Invalid-Bar-Interval");
        return;
    }
    const std::vector<SimBar> bars = m->history.bars(period, r.StartTime, r.EndTime, r.Count,
                                                     r.SortOrder == 1, static_cast<uint32_t>(nowSeconds()));
    size_t next = 0;
    do {
        auto data = std::make_unique<BarData>();
        zeroRecord(*data);
        data->MsgType = BAR_DATA_UPDATE;
        data->BarDataType = r.BarType;
        data->RequestID = r.RequestID;
        data->Instrument = r.InstrumentID;
        while (next < bars.size() && data->ItemNumber < kMaxBars) {
            const SimBar& b = bars[next++];
            data->Bars[data->ItemNumber++] = {b.time, b.open, b.close, b.high, b.low, b.volume};
        }
        data->Completed = next >= bars.size() ? 1 : 0;
        send(s, *data);
    } while (next < bars.size());
    writeLog(LM_INFO, "Simulator - Session %d - bar request %u - instrument %u, type %c: %u bars%s", s.id,
             r.RequestID, r.InstrumentID, r.BarType, static_cast<unsigned>(bars.size()),
             r.Subscribe == 1 ? ", subscribed" : "");
    if (r.Subscribe == 1) {
        // Keyed by instrument and bar type, so a repeated request replaces the RequestID instead
        // of adding a second feed. Stored after the history was sent, so live bars follow it.
        s.barFeeds[{r.InstrumentID, r.BarType}] = r.RequestID;
    }
}

void SimServer::onBarDataCancel(Session& s, const char* body, size_t length) {
    const auto r = decoded<BarDataRequest>(body, length);
    // Looks at the instrument and bar type, not at the RequestID, so it also ends a feed that a
    // later request took over.
    s.barFeeds.erase({r.InstrumentID, r.BarType});
}

// Sends the current bar of a traded instrument to each feed on it. The bar is worked out for each
// feed, since feeds may have different periods.
void SimServer::publishLiveBars(uint32_t instrumentId) {
    const Market& m = *m_exchange->markets().at(instrumentId);
    const uint32_t now = static_cast<uint32_t>(nowSeconds());
    for (auto& [id, s] : m_sessions) {
        if (s->state != State::LoggedOn) {
            continue;
        }
        for (const auto& [key, requestId] : s->barFeeds) {
            if (key.first != instrumentId) {
                continue;
            }
            const SimBar b = m.history.currentBar(barPeriodSeconds(key.second), now);
            // A time of 0 means there is no current bar to show yet.
            if (b.time == 0) {
                continue;
            }
            auto data = std::make_unique<BarData>();
            zeroRecord(*data);
            data->MsgType = BAR_DATA_UPDATE;
            data->BarDataType = key.second;
            data->Completed = 0; // a live update of the current bar, not part of an answer
            data->RequestID = requestId;
            data->Instrument = instrumentId;
            data->ItemNumber = 1;
            data->Bars[0] = {b.time, b.open, b.close, b.high, b.low, b.volume};
            // May drop a client that doesn't read. The feeds stay in place then, so the loop can
            // go on, and further writes to that session are ignored.
            send(*s, *data);
        }
    }
}

void SimServer::onTickDataRequest(Session& s, const char* body, size_t length) {
    const auto r = decoded<TickDataRequest>(body, length);
    Market* m = m_exchange->market(r.InstrumentID);
    if (!m) {
        businessReject(s, kRejectInvalidSecurity, r.RequestID, "Invalid-Security-ID");
        return;
    }
    // Taken once, so the parts of one answer carry the same UpdateTime.
    const uint32_t now = static_cast<uint32_t>(nowSeconds());
    const std::vector<SimTick> ticks =
        m->history.ticks(r.StartTime, r.EndTime, r.Count, r.SortOrder == 1, now);
    size_t next = 0;
    do {
        auto data = std::make_unique<TickData>();
        zeroRecord(*data);
        data->MsgType = TICK_DATA_UPDATE;
        data->RequestID = r.RequestID;
        data->Instrument = r.InstrumentID;
        data->UpdateTime = now;
        while (next < ticks.size() && data->ItemNumber < kMaxTicks) {
            const SimTick& t = ticks[next++];
            data->Ticks[data->ItemNumber++] = {t.time, t.price, t.volume};
        }
        data->Completed = next >= ticks.size() ? 1 : 0;
        send(s, *data);
    } while (next < ticks.size());
}

// ---- orders ---------------------------------------------------------------------------------------------

void SimServer::onOrderMessage(Session& s, const char* body, size_t length) {
    const auto r = decoded<Order>(body, length);
    // Logged before the Exchange sees it, so refused requests are kept as well. Once
    // kOrderRequestLogSize is passed, the oldest entry goes.
    m_orderRequests.push_back(r);
    if (m_orderRequests.size() > kOrderRequestLogSize) {
        m_orderRequests.pop_front();
    }
    const uint64_t now = nowSeconds();
    Exchange::Effects fx;
    switch (r.MsgType) {
    case ORDER_SINGLE:
        fx = m_exchange->newOrder(r, *s.user, now);
        break;
    case ORDER_CANCEL_REPLACE_REQUEST:
        fx = m_exchange->amendOrder(r, *s.user, now);
        break;
    // Means a cancel request: dispatch() lets just three types in here, and the other two are
    // handled above.
    default:
        fx = m_exchange->cancelOrder(r, *s.user, now);
        break;
    }
    apply(fx, &s);
}

// The common way out for whatever the Exchange did, be it for an order, a market step or a control
// call. Order messages go first, then quotes, then live bars.
void SimServer::apply(const Exchange::Effects& fx, Session* requester) {
    for (const Order& message : fx.accountMessages) {
        std::string body;
        encodeMessage(message, body);
        const QByteArray frame = frameOf(body);
        // Goes to all logged-on sessions that hold the account, not just to the sender: if two
        // users share account 7, both see an order entered by either. The sender has no special
        // path and gets its copy here too.
        for (auto& [id, s] : m_sessions) {
            if (s->state == State::LoggedOn && std::find(s->user->accounts.begin(), s->user->accounts.end(),
                                                         message.AccountID) != s->user->accounts.end()) {
                writeFrame(*s, frame);
            }
        }
    }
    // Null for timers and control calls, where there is nobody to answer.
    if (requester) {
        for (const Order& message : fx.directMessages) {
            send(*requester, message);
        }
    }
    for (const auto& [instrumentId, bits] : fx.quoteChanges) {
        publishQuote(instrumentId, bits);
    }
    for (uint32_t instrumentId : fx.tradedInstruments) {
        publishLiveBars(instrumentId);
    }
}

// ---- timers ---------------------------------------------------------------------------------------------

void SimServer::onMarketTick() {
    const qint64 elapsed = m_marketClock.elapsed();
    const double seconds = static_cast<double>(elapsed - m_lastMarketTick) / 1000.0;
    // Moved on even while the walk is stopped. Otherwise the idle time would be credited in one
    // piece when the rate is raised again.
    m_lastMarketTick = elapsed;
    if (m_updatesPerSecond <= 0.0) {
        return;
    }
    const uint64_t now = nowSeconds();
    // At most half a second of backlog is caught up after a pause of the thread.
    const double cap = m_updatesPerSecond * 0.5 + 1.0;
    for (const auto& [id, market] : m_exchange->markets()) {
        double& credit = m_stepCredit[id];
        credit = std::min(credit + m_updatesPerSecond * seconds, cap);
        // What remains below 1.0 is carried to the next tick, so rounding doesn't slow the walk
        // over time.
        while (credit >= 1.0) {
            credit -= 1.0;
            apply(m_exchange->stepMarket(id, now), nullptr);
        }
    }
}

// Ends stalls that have run out and sends keep-alives on quiet connections.
void SimServer::onHousekeeping() {
    const qint64 now = nowMs();
    for (auto& [id, s] : m_sessions) {
        if (s->state == State::Closing || !s->socket) {
            continue;
        }
        if (s->stalledUntil != 0 && s->stalledUntil <= now) {
            s->stalledUntil = 0;
            writeLog(LM_INFO, "Simulator - Session %d - stall over", s->id);
            // Held output is written before the waiting input is handled, so answers to that input
            // come after it.
            const QByteArray held = std::exchange(s->held, QByteArray());
            if (!held.isEmpty()) {
                s->socket->write(held);
                // Counts bytes but not frames, because the held data is one run of bytes without
                // marks between its frames.
                m_stats.bytesSent += static_cast<quint64>(held.size());
                s->lastSend = now;
            }
            // The bytes that onReadyRead() left behind must be fetched here, since no new signal
            // comes for them.
            s->inbox += s->socket->readAll();
            processInbox(*s);
            continue;
        }
        // Only what the server sends resets this timer; a client that talks without getting
        // replies still receives keep-alives. Stalled sessions are left silent.
        if (s->stalledUntil == 0 && now - s->lastSend > kKeepAliveIntervalMs) {
            writeFrame(*s, QByteArray(2, '\0'));
        }
    }
}

// ---- control --------------------------------------------------------------------------------------------

std::vector<SessionInfo> SimServer::sessions() const {
    std::vector<SessionInfo> result;
    for (const auto& [id, s] : m_sessions) {
        if (s->state == State::Closing) {
            continue;
        }
        SessionInfo info;
        info.id = id;
        info.peer = s->peer;
        info.loggedOn = s->state == State::LoggedOn;
        // Empty until logon is complete, although a session at the challenge already has a user
        // set.
        info.user = info.loggedOn ? QString::fromStdString(s->user->name) : QString();
        info.subscriptions = static_cast<int>(s->marketData.size());
        result.push_back(info);
    }
    return result;
}

// Sends a ready-made body in a proper frame, whatever the logon state. True means it was handed
// on, not that the client received it.
bool SimServer::pushBody(int session, const QByteArray& body) {
    Session* s = find(session);
    if (!s || s->state == State::Closing || body.isEmpty() ||
        body.size() > static_cast<qsizetype>(kMaxInboundBodyLength)) {
        return false;
    }
    sendBody(*s, body.toStdString());
    return true;
}

// Adds no length prefix and checks nothing, so the caller decides what the framing looks like. The
// statistics count each call as one frame.
bool SimServer::sendRawBytes(int session, const QByteArray& bytes) {
    Session* s = find(session);
    if (!s || s->state == State::Closing) {
        return false;
    }
    writeFrame(*s, bytes);
    return true;
}

// Logs a client off on demand, either closing the connection or leaving it open for a new logon.
bool SimServer::sendLogoff(int session, char reason, const QString& text, bool close) {
    Session* s = find(session);
    if (!s || s->state == State::Closing) {
        return false;
    }
    Logoff r;
    zeroRecord(r);
    r.MsgType = LOGOFF;
    r.Reason = reason;
    setFieldText(r.Text, text.toStdString());
    send(*s, r);
    writeLog(LM_INFO, "Simulator - Session %d - logoff sent, reason %c", s->id, reason);
    if (close) {
        // After the send(), so the Logoff is queued before the graceful close starts.
        closeSession(*s, false);
    } else if (s->state == State::LoggedOn) {
        s->state = State::Connected; // logged off; the connection stays until the client closes it
        // Without this, the old subscriptions would come back to life at the next logon on the
        // same connection.
        s->marketData.clear();
        s->barFeeds.clear();
    }
    return true;
}

bool SimServer::dropConnection(int session) {
    Session* s = find(session);
    if (!s || s->state == State::Closing) {
        return false;
    }
    writeLog(LM_INFO, "Simulator - Session %d - dropped by control", s->id);
    ++m_stats.connectionsDropped;
    // Aborts, so data still queued for the client is thrown away.
    closeSession(*s, true);
    return true;
}

// Stops reading and writing for a while without closing the connection. A new call replaces the
// end of an earlier stall and can shorten it: 5000 ms followed at once by 1000 ms ends after about
// 1000.
bool SimServer::stall(int session, int milliseconds) {
    Session* s = find(session);
    if (!s || s->state == State::Closing || milliseconds <= 0) {
        return false;
    }
    s->stalledUntil = nowMs() + milliseconds;
    writeLog(LM_INFO, "Simulator - Session %d - stalled for %d ms", s->id, milliseconds);
    return true;
}

// Sends input that tests how a client copes with bad data. The first two kinds keep the framing
// intact and spoil only the body; the last one breaks the framing itself.
bool SimServer::sendMalformedFrame(int session, MalformedFrame kind) {
    Session* s = find(session);
    if (!s || s->state == State::Closing) {
        return false;
    }
    switch (kind) {
    case MalformedFrame::TruncatedRecord: {
        Order report;
        zeroRecord(report);
        report.MsgType = EXECUTION_REPORT;
        report.ExecType = '0';
        report.OrdStatus = '0';
        const std::string full = encodeMessage(report);
        // The prefix matches the shortened body, so the client finds a complete frame with half a
        // record in it.
        sendBody(*s, full.substr(0, full.size() / 2));
        break;
    }
    case MalformedFrame::UnknownType:
        sendBody(*s, std::string("\x7F\x01\x02\x03", 4));
        break;
    case MalformedFrame::PartialFrame:
        // The prefix announces 16 bytes but 3 follow, so the client waits for 13 more and will
        // take them from whatever is sent next. The literal is split because the 8 would otherwise
        // be read as part of the hex escape, and the size is given because of the zero bytes.
        writeFrame(*s, QByteArray("\x10\x00"
                                  "8\x00\x00",
                                  5));
        break;
    }
    return true;
}

// Builds the frame by hand, because sendBody() would refuse a length above the limit. A length of
// 0 yields a plain keep-alive.
bool SimServer::sendOverlongFrame(int session, quint16 length) {
    Session* s = find(session);
    if (!s || s->state == State::Closing) {
        return false;
    }
    QByteArray frame(2 + length, '\0');
    frame[0] = static_cast<char>(length & 0xFF);
    frame[1] = static_cast<char>(length >> 8);
    if (length > 0) {
        frame[2] = EXECUTION_REPORT;
    }
    writeFrame(*s, frame);
    return true;
}

// Applies to logons from now on; sessions already logged on stay.
void SimServer::setMinimumClientVersion(uint8_t major, uint8_t minor) {
    m_config.minVersionMajor = major;
    m_config.minVersionMinor = minor;
    writeLog(LM_INFO, "Simulator - client versions below %u.%u are refused from now on",
             static_cast<unsigned>(major), static_cast<unsigned>(minor));
}

// Affects replies sent from now on. Connected clients aren't notified, and the Exchange isn't
// called.
void SimServer::setTradeDate(uint32_t tradeDate) {
    m_tradeDate = tradeDate;
    writeLog(LM_INFO, "Simulator - trade date is now %u", tradeDate);
}

// Refuses an unknown instrument and values that are infinite or not a number. The resulting
// changes reach subscribers through apply(), as those of a market step do.
bool SimServer::setPrice(uint32_t instrumentId, double price) {
    if (!m_exchange->market(instrumentId) || !std::isfinite(price)) {
        return false;
    }
    apply(m_exchange->setPrice(instrumentId, price, nowSeconds()), nullptr);
    return true;
}

// The Exchange reports through the flag whether it ended the order, while the messages go to the
// sessions that hold its account.
bool SimServer::endOrder(uint32_t orderId, char status) {
    bool ended = false;
    apply(m_exchange->endOrder(orderId, status, nowSeconds(), &ended), nullptr);
    return ended;
}

// Sets the rate for all instruments. A negative value becomes 0, which stops the random walk;
// orders and setPrice() still work then.
void SimServer::setUpdatesPerSecond(double rate) {
    m_updatesPerSecond = std::clamp(rate, 0.0, 100000.0);
}

void SimServer::setSyntheticFills(bool on) {
    m_exchange->setSyntheticFills(on);
}

} // namespace quorvex::sim
