/*
 * Lets a test stand at both ends of a trade client in one process. Going in, receive encodes a
 * record and hands it to onReceived, so dispatch has run by the time it returns. Going out,
 * sendData files each body in m_sent, from where sent and sentOfType copy it for decoded to turn
 * back into a record. Events need one more step: the client posts them and a recorder sees them
 * only when pumpEvents runs, so a test registers the recorder, feeds records in, pumps, and then
 * reads. The builders at the end zero a new record before filling it, so unset fields are 0.
 */
#pragma once
// A trade client without a socket for the unit tests: what it would send is kept as encoded bodies, the
// clock of the resend tick can be set, and received records are fed in as encoded bodies through the
// real dispatch. A recorder keeps a copy of every event posted to it.

#include "client/tradeclient/TradeClient.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TestClient : public TradeClient {
public:
    // Closing here, before the base destructor runs, matters because from then on virtual calls no
    // longer reach the overrides below, and m_sentMutex and m_sent are already destroyed.
    ~TestClient() override { close(); }

    // The seams the unit tests drive directly, in place of the network and the timer threads.
    using TradeClient::addSecurityDefinition;
    using TradeClient::applyTimerRequest;
    using TradeClient::dispatchAll;
    using TradeClient::dispatchOrderMessages;
    using TradeClient::onConnected;
    using TradeClient::onDisconnected;
    using TradeClient::onExecutionReport;
    using TradeClient::onReceived;
    using TradeClient::resendTick;
    using TradeClient::resubscribeMarketData;
    using TradeClient::sendMessageSyncRequest;

    bool sendData(const char* data, unsigned length) override {
        const std::string body(data, length);
        {
            std::lock_guard<std::mutex> lock(m_sentMutex);
            m_sent.push_back(body);
        }
        // Called after the lock is released, so the hook may read sent() or feed in a record that
        // makes the client send again; std::mutex must not be locked twice by one thread.
        if (onSend) {
            onSend(body);
        }
        // A failed send is still recorded and still reaches the hook; only the return value tells
        // the client.
        return !failSends.load();
    }

    std::uint64_t currentTime() const override {
        // A clock of 0 stands for real time, so a test that wants a fixed time sets a non-zero
        // value.
        const std::uint64_t now = clock.load();
        return now != 0 ? now : TradeClient::currentTime();
    }

    template <class Record> void receive(const Record& record) {
        const std::string body = encodeMessage(record);
        onReceived(body.data(), static_cast<unsigned>(body.size()));
    }

    std::vector<std::string> sent() {
        std::lock_guard<std::mutex> lock(m_sentMutex);
        return m_sent;
    }
    std::vector<std::string> sentOfType(char type) {
        std::vector<std::string> result;
        for (const std::string& body : sent()) {
            if (!body.empty() && body[0] == type) {
                result.push_back(body);
            }
        }
        return result;
    }
    void clearSent() {
        std::lock_guard<std::mutex> lock(m_sentMutex);
        m_sent.clear();
    }
    std::vector<Order>& storedMessages() { return m_storedOrderMessages; }

    // Caches the accounts as the first, unfinished part of an ACCOUNT_LIST does.
    void cacheAccounts(std::initializer_list<AccountRecord> accounts) {
        auto list = std::make_unique<AccountList>();
        zeroRecord(*list);
        list->MsgType = ACCOUNT_LIST;
        for (const AccountRecord& account : accounts) {
            list->Accounts[list->ItemNumber++] = account;
        }
        onAccountList(*list);
    }

    std::atomic<std::uint64_t> clock{0};
    std::atomic<bool> failSends{false};
    std::function<void(const std::string&)> onSend;

private:
    std::mutex m_sentMutex;
    std::vector<std::string> m_sent;
};

template <class Record> Record decoded(const std::string& body) {
    Record record;
    decodeMessage(body, record);
    return record;
}

class EventRecorder : public QObject {
public:
    std::vector<std::unique_ptr<QEvent>> events;

    // Qt deletes a posted event once it is delivered, so a clone is kept, and the recorder owns it
    // until clear().
    void customEvent(QEvent* event) override { events.emplace_back(event->clone()); }

    // The pointers belong to the recorder and dangle after clear() or its destruction. Comparing
    // type() with kType first is what makes the downcast valid.
    template <class Event> std::vector<const Event*> of() const {
        std::vector<const Event*> result;
        for (const auto& event : events) {
            if (event->type() == Event::kType) {
                result.push_back(static_cast<const Event*>(event.get()));
            }
        }
        return result;
    }
    template <class Event> int count() const { return static_cast<int>(of<Event>().size()); }
    void clear() { events.clear(); }
};

// Delivers every posted event.
inline void pumpEvents() {
    // One call is one turn: an event posted while this call delivers waits for the next call,
    // which the coalescing tests count on.
    QCoreApplication::sendPostedEvents();
}

// Registers the recorder on every receiver list of the client.
inline void listenToAll(TradeClient& c, EventRecorder& r) {
    const ReceiverKind kinds[] = {
        ReceiverKind::Connected,      ReceiverKind::Disconnected,   ReceiverKind::Logon,
        ReceiverKind::Logoff,         ReceiverKind::BusinessReject, ReceiverKind::Security,
        ReceiverKind::MarketData,     ReceiverKind::Order,          ReceiverKind::OrderProgress,
        ReceiverKind::LocalReject,    ReceiverKind::BarData,        ReceiverKind::TickData,
        ReceiverKind::NetworkIssue,   ReceiverKind::NetworkOK,      ReceiverKind::LogicalPosition,
        ReceiverKind::Currency,       ReceiverKind::AccountData,    ReceiverKind::AccountDataFinish,
        ReceiverKind::UserOrder,      ReceiverKind::Liquidity,      ReceiverKind::AccountRelation,
        ReceiverKind::PasswordChange, ReceiverKind::RestartApp,     ReceiverKind::CnPosition};
    for (const ReceiverKind kind : kinds) {
        c.receivers(kind).add(&r);
    }
}

inline AccountRecord accountWithId(std::uint32_t id) {
    AccountRecord a;
    zeroRecord(a);
    a.AccountID = id;
    return a;
}

inline SecurityDefinition makeDefinition(std::uint32_t id, char type = kSecurityTypeFuture) {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = SECURITY_DEFINITION;
    d.SecurityID = id;
    d.SecurityType = type;
    d.DecimalPlace = 2;
    d.TickSize = 0.01f;
    d.TickValue = 10.0f;
    d.VersionNumber = 1;
    setFieldText(d.Symbol, "SYM" + std::to_string(id));
    setFieldText(d.InstrumentCode, "CODE" + std::to_string(id));
    setFieldText(d.SecurityExchange, "SIMX");
    setFieldText(d.Currency, "USD");
    return d;
}

inline LogonResponse makeLogonReply(std::uint32_t userID, std::uint32_t tradeDate) {
    LogonResponse r;
    zeroRecord(r);
    r.MsgType = LOGON;
    r.UserID = userID;
    r.TradeDate = tradeDate;
    return r;
}

inline Order makeNewOrder(std::uint32_t clOrdID, std::uint32_t account, std::uint32_t instrument,
                          std::uint64_t transactTime) {
    Order o;
    zeroRecord(o);
    o.MsgType = ORDER_SINGLE;
    o.ExecType = 'A';
    o.OrdStatus = 'A';
    o.Side = '1';
    o.OrdType = '2';
    o.TimeInForce = '0';
    o.ClOrdID = clOrdID;
    o.AccountID = account;
    o.InstrumentID = instrument;
    o.OrderQty = 3;
    o.Price = 100.0;
    o.TransactTime = transactTime;
    return o;
}

// Copies the request, so ids, price and quantity carry over, and treats nothing as filled:
// LeavesQty is the whole OrderQty. For a fill the caller sets LastShares, LastPx and CumQty
// itself.
inline Order makeReport(const Order& request, std::uint32_t orderID, std::uint32_t msgID, char execType,
                        char ordStatus) {
    Order r = request;
    r.MsgType = EXECUTION_REPORT;
    r.ExecType = execType;
    r.OrdStatus = ordStatus;
    r.OrderID = orderID;
    r.MsgID = msgID;
    r.LeavesQty = request.OrderQty;
    return r;
}
