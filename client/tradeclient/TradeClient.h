#pragma once
// The one object through which the terminal talks to the trading server. It owns the connection, the
// receiver lists through which the windows learn of news, the caches the windows read (accounts,
// securities, market data, order books, currencies, logical positions), the pending-order maps with their
// resend timer, and the background writer of the user database.
//
// Threads: the main thread calls the operations; the connection's event thread runs the handlers, every
// received body under the recursive dispatch mutex; the resend timer's thread runs the resend tick under the
// same mutex. Windows on any thread read the caches through readers that return copies: nothing here hands
// out a pointer to a record the network thread changes.
// The resend timer is never started, stopped or joined while the dispatch mutex is held: the
// handlers only ask for a change, which the dispatch carries out once it has let go of the mutex (the timer
// thread waits for that mutex inside its tick, so joining it under the mutex would deadlock).

#include "app/core/TradeCaches.h"
#include "client/core/CacheLookup.h"
#include "client/core/TradeClientCaches.h"
#include "client/events/EventReceiverList.h"
#include "client/events/Events.h"
#include "client/events/ReceiverKind.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/OrderBook.h"
#include "client/wire/RequestIdSequence.h"
#include "client/wire/SessionRecords.h"
#include "client/wire/WireCodec.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

class asynch_tcp_client;
class LogicalPositionDetail;
class DataPersistor;
class IniSetting;

// Requests waiting for their answer, by ClOrdID (new orders) or OrderID (amends and cancels). New orders
// and cancels keep the request already stored under a key; an amend replaces it. Touched under the dispatch
// mutex; the map's own mutex keeps a reader on another thread (tests, views) safe.
class PendingOrderMap {
public:
    // Files a copy unless the key is taken; true when it was filed.
    bool bind(std::uint32_t key, const Order& order);
    // Files a copy, in place of a request already filed under the key.
    void replace(std::uint32_t key, const Order& order);
    bool unbind(std::uint32_t key);
    bool contains(std::uint32_t key) const;
    // A copy of the stored request; false when the key is not filed.
    bool find(std::uint32_t key, Order& order) const;
    std::size_t size() const;
    std::vector<std::uint32_t> keys() const;
    // Runs f(key, stored request) on every entry in ascending key order, under the map's mutex.
    template <class F> void forEach(F f) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [key, order] : m_orders) {
            f(key, order);
        }
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Order> m_orders;
};

class TradeClient : public TradeCaches, private PositionBookHost {
public:
    // The one trade client of the process.
    static TradeClient* instance();
    // Deletes the one trade client now (the program's shutdown, on the main thread, while the log is still
    // open), so the framework's exit-time clean-up finds nothing left; instance() would make a new one.
    static void closeInstance();

    TradeClient();
    ~TradeClient() override;
    TradeClient(const TradeClient&) = delete;
    TradeClient& operator=(const TradeClient&) = delete;

    // ---- receiver lists ------------------------------------------------------------------------------
    // The list of one kind of news; a window adds itself and removes itself in its destructor.
    EventReceiverList& receivers(ReceiverKind kind);

    // ---- readers: copies taken under the lock of the cache that holds the record ----------------------
    std::optional<SecurityDefinition> security(unsigned securityId) const override;
    std::map<std::uint32_t, SecurityDefinition> securities() const;
    std::optional<MarketDataRecord> marketData(unsigned instrumentId) const override;
    std::optional<AccountRecord> account(unsigned accountId) const override;
    std::map<std::uint32_t, AccountRecord> accounts() const;
    std::optional<CurrencyRecord> currency(std::uint32_t currencyId) const;
    std::map<std::uint32_t, CurrencyRecord> currenciesById() const;
    std::map<std::string, std::uint32_t> currenciesByCode() const;
    // The chosen base currency; all zero (ID 0) when none is chosen.
    CurrencyRecord baseCurrency() const;
    // A copy of the instrument's order book, with every message it holds.
    std::optional<OrderBook> orderBook(std::uint32_t instrumentId) const;
    // The instruments that have an order book.
    std::set<std::uint32_t> orderBookIds() const;
    bool withOrderBook(unsigned instrumentId,
                       const std::function<void(const OrderBook&)>& visit) const override;
    // A private copy of one logical position, null when there is none; every position by its key.
    std::shared_ptr<const LogicalPositionDetail>
    logicalPosition(std::uint32_t accountID, std::uint32_t strategyID, std::uint32_t instrumentID) const;
    std::map<std::string, std::shared_ptr<const LogicalPositionDetail>> logicalPositions() const;
    // The request entries the chart reads while the bars and ticks of its requests arrive.
    std::optional<BarRequestEntry> barDataRequest(std::uint32_t requestId) const;
    std::map<std::uint32_t, BarRequestEntry> barDataRequests() const;
    std::optional<TickRequestEntry> tickDataRequest(std::uint32_t requestId) const;
    std::map<std::uint32_t, TickRequestEntry> tickDataRequests() const;
    // The chart counts the bars received for its request, and ends the entry once the request is
    // complete (ended entries leave the listings; the readers by id still find them).
    bool setBarDataReceived(std::uint32_t requestId, std::uint16_t received);
    void endBarDataRequest(std::uint32_t requestId);
    void endTickDataRequest(std::uint32_t requestId);
    // Subscribers of the instrument's market data, 0 when none.
    int subscriptionCount(std::uint32_t instrumentId) const;
    // The requests waiting for their answer: the maps lock themselves and hand out copies.
    const PendingOrderMap& pendingNewOrders() const { return m_pendingNewOrders; }
    const PendingOrderMap& pendingAmendOrders() const { return m_pendingAmendOrders; }
    const PendingOrderMap& pendingCancelOrders() const { return m_pendingCancelOrders; }
    // The order tags, the user's name and the password of the last logon.
    std::set<std::string> getTagList() const;
    std::string userName() const override;
    std::string getPassword() const;

    // The bar-series cache of bar type '0' to '7' (null otherwise) and the tick-series cache, kept here
    // for the main window, which alone fills and reads them (the network thread never touches them).
    DataAdaptorCache* barAdaptors(char barType);
    DataAdaptorCache& tickAdaptors();

    // ---- settings ------------------------------------------------------------------------------------
    void readSettings(IniSetting* settings);

    // ---- connection (main thread) --------------------------------------------------------------------
    bool connect(const std::string& host, unsigned port);
    // Lets the connection go; a recovery under way is given up with it (its connect ends at once, and it
    // logs nobody on).
    void disconnect();
    // Starts one attempt to reconnect to the server of the last connect and log on again, and returns at
    // once: true when an attempt was started or is already running, or the client is online; false after
    // close(). The attempt runs on a thread of its own (the connect may block for its time-out) and reports
    // only through the events: ConnectedEvent, LogonEvent and NetworkOKEvent when it succeeds,
    // NetworkIssueEvent with reason 0 when it fails. disconnect() and close() give it up: it then reports
    // nothing and logs nobody on.
    bool recoverConnection();
    // An attempt started by recoverConnection is still connecting.
    bool isRecovering() const { return m_recovering.load(); }

    // ---- logon and password --------------------------------------------------------------------------
    bool logon(const std::string& user, const std::string& password);
    bool relogon();
    bool changePassword(const std::string& oldPassword, const std::string& newPassword,
                        const std::string& confirmation);

    // ---- start-up chain ------------------------------------------------------------------------------
    bool requestAccounts();
    bool requestCurrencies();

    // ---- orders --------------------------------------------------------------------------------------
    bool sendOrderMessage(Order* message, bool send);
    void postLogicalPosition(std::uint32_t accountID, std::uint32_t strategyID,
                             std::uint32_t instrumentID) override;

    // ---- market data, bars and ticks -----------------------------------------------------------------
    bool subscribeMarketData(int instrumentId, bool subscribe);
    bool requestBarData(char barType, int instrumentId, bool update, char requestType,
                        std::uint32_t requestId, std::uint32_t start, std::uint32_t end, std::uint16_t count,
                        bool ascending, bool subscribe);
    bool cancelBarData(int instrumentId, char barType);
    bool requestTickData(int instrumentId, bool sort, std::uint16_t count, char requestType,
                         std::uint32_t requestId, std::uint32_t start, std::uint32_t end);

    // ---- live bars -----------------------------------------------------------------------------------
    // The current bar of an instrument and bar type ('0' to '5'), built here from every trade on the
    // network thread: a chart starts it when it shows the instrument, reads copies on each quote event it
    // is delivered, and stops it when it closes (each start needs its stop; the last stop drops the bars).
    // startLiveBar is false for a bar type without a period.
    bool startLiveBar(std::uint32_t instrumentId, char barType);
    void stopLiveBar(std::uint32_t instrumentId, char barType);
    // The newest live bar; empty when it is not started or no trade has come since.
    std::optional<BarRecord> liveBar(std::uint32_t instrumentId, char barType) const;
    // Every bar built since the start, oldest first, to merge into the bars of an update request.
    std::vector<BarRecord> liveBars(std::uint32_t instrumentId, char barType) const;

    // ---- local store ---------------------------------------------------------------------------------
    void loadSecurities();
    bool loadTodayOrders();
    std::set<std::string> loadTagList();
    void setTagList(const std::set<std::string>& tags);
    void loadBaseCurrency();
    void selectBaseCurrency(const std::string& code, bool save);
    void saveBaseCurrency();
    void clearSecuritiesAndOrders();
    void disableDataPersistor();
    bool hasDataPersistor() const;

    // ---- state ---------------------------------------------------------------------------------------
    bool isConnected() const { return m_connected.load(); }
    bool isLoggedOn() const { return m_loggedOn.load(); }
    bool isOnline() const { return m_connected.load() && m_loggedOn.load(); }
    bool isInitialised() const { return m_initialised.load(); }
    bool isReconnecting() const { return m_reconnecting.load(); }
    bool isTestAccount() const { return m_testAccount.load(); }
    int getTradeDate() const { return m_tradeDate.load(); }
    std::uint32_t getUserID() const { return m_userID.load(); }
    std::uint32_t getDefaultAccountID() const;
    bool hasMultipleAccounts() const;
    std::uint32_t nextRequestID() { return m_requestIds.next(); }
    // One more than the highest ClOrdID seen or handed out; atomic, so two callers never get the same id.
    std::uint32_t nextClOrdID() { return m_highestClOrdID.fetch_add(1) + 1; }
    std::uint32_t highestClOrdID() const { return m_highestClOrdID.load(); }
    bool isStrategyEnabled() const { return m_strategyEnabled; }
    int pendingOrderInterval() const { return m_pendingOrderInterval; }
    int pendingOrderTimeout() const { return m_pendingOrderTimeout; }
    // The resend timer's id, -1 when none is scheduled; the number of schedules in its queue; whether its
    // thread runs.
    long resendTimerId() const;
    std::size_t scheduledTimerCount();
    bool isResendThreadRunning();
    // How long the chain waits for requested security definitions before it goes on without them.
    void setDefinitionTimeout(unsigned seconds) { m_definitionTimeout = seconds; }
    std::uint32_t lastMessageID(std::uint32_t accountID) const;
    std::size_t pendingRequestCount() const;
    std::size_t pendingDefinitionCount() const;
    std::size_t storedOrderMessageCount() const;
    std::size_t cachedDefinitionCount() const;
    std::map<std::uint32_t, SecurityDefinition> cachedDefinitions() const;
    std::vector<Order> storedOrderMessages() const;

    // Disconnects, stops the resend timer and the writer; the destructor does the same. A subclass calls it
    // from its own destructor, so no timer tick runs while the object is taken down.
    void close();

protected:
    // Test seams: the time the resend tick and the definition time-out see, seconds since 1970 UTC; the
    // hand-over of one encoded message to the connection (false without a connection or when the send
    // throws), used by every send from the main thread, the event thread and the timer thread.
    virtual std::uint64_t currentTime() const;
    virtual bool sendData(const char* data, unsigned length);

    // Encodes one record and sends it.
    template <class Record> bool send(const Record& record) {
        std::string body;
        if (!encodeMessage(record, body)) {
            writeEncodeFailure(static_cast<unsigned char>(record.MsgType));
            return false;
        }
        return sendData(body.data(), static_cast<unsigned>(body.size()));
    }

    // ---- connection handlers (event thread, without the dispatch mutex) ------------------------------
    void onConnected();
    void onDisconnected();

    // ---- receive dispatch (event thread) -------------------------------------------------------------
    void onReceived(const char* body, unsigned length);

    // ---- handlers, called by the dispatch under the dispatch mutex -----------------------------------
    void onChallenge(const Challenge& challenge);
    void onLogonResponse(const LogonResponse& reply);
    void onLogoff(const Logoff& logoff);
    void onChangePasswordResponse(const LogonRequest& reply);
    void onAccountList(const AccountList& list);
    void onCurrencyUpdate(const CurrencyUpdate& update);
    void onPositionReport(const PositionReport& report);
    void onSecurityList(const SecurityList& list);
    void onSecurityDefinition(const SecurityDefinition& definition, bool live);
    void onRequestCompletion(const RequestCompletion& completion);
    void onExecutionReport(Order* report, bool live);
    void onOrderCancelReject(Order* reject, bool live);
    void onBusinessReject(const BusinessReject& reject);
    void onMarketDataUpdate(const MarketDataUpdate& update);
    void onBarData(const BarData& data);
    void onTickData(const TickData& data);
    void onBarSummary(const BarSummary& summary);
    void onLiquidityUpdate(const LiquidityUpdate& update);
    void onCnLiquidityUpdate(const LiquidityUpdate& update);
    void onPositionUpdate(const PositionUpdate& update);
    void onUserAccountRelationUpdate(const UserAccountRelationUpdate& update);

    // ---- start-up chain ------------------------------------------------------------------------------
    bool requestPositions();
    bool requestSecurityList();
    bool requestSecurityDefinitions(const std::set<std::uint32_t>& ids);
    bool sendMessageSyncRequest(std::uint32_t accountID);
    bool sendMessageSyncRequests();
    void dispatchAll();
    void dispatchSecurityDefinitions();
    void addSecurityDefinition(const SecurityDefinition& definition);
    void dispatchPositions();
    void dispatchOrderMessages();
    void replayAccountOrders(std::uint32_t accountID);
    void onSecurityListFinish();
    bool resubscribeMarketData();
    void revalueLogicalPositions(std::uint32_t instrumentId, double lastPx);

    // ---- resend timer --------------------------------------------------------------------------------
    // One tick of the resend timer: resends what is due and checks the definition time-out.
    void resendTick();
    // The resend timer after the dispatch has let go of its mutex.
    void applyTimerRequest();

    void startDataPersistor();
    void stopDataPersistor();
    void persist(const Order& order);
    void persist(const SecurityDefinition& definition);

    std::vector<Order> m_storedOrderMessages; // today's order messages from the user database

private:
    enum class TimerRequest { None, Start, Stop };
    class ResendTimer;

    // The position book's view of the caches: definitions (never changed once cached) and order books
    // (locked per call), on the network thread.
    const SecurityDefinition* findSecurity(unsigned securityId) const override;
    const OrderBook* findOrderBook(unsigned instrumentId) const override;

    EventReceiverList& receiverList(ReceiverKind kind) { return m_receivers[static_cast<std::size_t>(kind)]; }
    void writeEncodeFailure(unsigned char msgType);
    void ensureConnection();
    // epoch: m_recoveryEpoch when the attempt was asked for; a change gives the attempt up.
    void runRecovery(const std::string& host, unsigned port, unsigned epoch);
    void joinRecovery();
    // Gives up a recovery under way: it connects no further and logs nobody on.
    void abandonRecovery();
    // Lets the connection go (also a connect under way) without giving up a recovery.
    void closeConnection();
    void postNetworkIssue(int reason);
    void startResendTimer();
    void stopResendTimer();
    bool changeSubscription(std::uint32_t instrumentId, bool subscribe);
    bool sendMarketDataRequest(std::uint32_t instrumentId, bool subscribe);
    void feedTick(std::uint32_t instrumentId, const TickRecord& tick);
    void raiseHighestClOrdID(std::uint32_t clOrdID);
    void clearEndedOrder(const Order& report);
    bool requestNextPositions();
    void markInitialised();
    void checkDefinitionTimeout(std::uint64_t now);
    void resendPending(PendingOrderMap& map, const char* kind, bool byClOrdID, std::uint64_t now);

    std::array<EventReceiverList, kReceiverKindCount> m_receivers;
    PendingOrderMap m_pendingNewOrders;    // by ClOrdID
    PendingOrderMap m_pendingAmendOrders;  // by OrderID
    PendingOrderMap m_pendingCancelOrders; // by OrderID
    TradeClientCaches m_caches;

    std::set<std::string> m_tagList;
    std::set<std::uint32_t> m_pendingDefinitionIDs;
    std::map<std::uint32_t, std::uint32_t> m_securityListVersions;
    std::map<std::uint32_t, SecurityDefinition> m_cachedDefinitions;
    std::set<std::uint32_t> m_accountsAwaitingPositions;
    std::set<std::uint32_t> m_accountListIds; // accounts of the ACCOUNT_LIST being received
    std::vector<PositionReport> m_positionReports;
    std::atomic<bool> m_loggedOn{false};
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_tradeDate{0};
    std::atomic<bool> m_testAccount{false};
    std::atomic<std::uint32_t> m_userID{0};
    AccountRecord m_defaultAccount; // under the dispatch mutex
    mutable std::mutex m_baseCurrencyMutex;
    CurrencyRecord
        m_baseCurrency; // under m_baseCurrencyMutex: chosen on the main thread, loaded on the network thread
    std::atomic<bool> m_initialised{false};
    PendingRequestTable m_pendingRequests;
    RequestIdSequence m_requestIds;
    std::atomic<bool> m_reconnecting{false};
    LastMessageTable m_lastMessages;
    std::atomic<std::uint32_t> m_highestClOrdID{0};
    std::unique_ptr<DataPersistor> m_dataPersistor;
    std::mutex m_subscriptionMutex;

    // The resend timer. The change the handlers asked for is under m_timerMutex, a leaf lock the handlers
    // take under the dispatch mutex; the queue and its id are under m_timerQueueMutex, which is never held
    // while the dispatch mutex is taken nor taken under it.
    mutable std::mutex m_timerMutex;
    mutable std::mutex m_timerQueueMutex;
    long m_timerId = -1;
    TimerRequest m_timerRequest = TimerRequest::None;
    std::atomic<bool> m_timerRequested{false}; // a request is noted: spares the dispatch the mutex
    int m_timerInterval = 1;
    std::unique_ptr<ResendTimer> m_timer;

    mutable std::recursive_mutex m_dispatchMutex;
    IniSetting* m_settings = nullptr;
    bool m_strategyEnabled = false;
    int m_pendingOrderInterval = 1;
    int m_pendingOrderTimeout = 10;
    unsigned m_definitionTimeout = 30;
    std::uint64_t m_definitionDeadline = 0;
    mutable std::mutex m_credentialMutex; // host, port, user name and passwords: written on two threads
    std::string m_host;
    unsigned m_port = 0;
    std::string m_userName;
    std::string m_password;
    std::string m_passwordDigest;
    std::string m_newPassword;
    std::unique_ptr<asynch_tcp_client> m_connection; // made once, on the main thread, before any use

    // The recovery attempt's thread; m_recoveryMutex guards the thread object and m_closed.
    std::mutex m_recoveryMutex;
    std::thread m_recoveryThread;
    std::atomic<bool> m_recovering{false};
    // Counts the disconnects of the user and close(): an attempt that sees it change has been given up.
    std::atomic<unsigned> m_recoveryEpoch{0};
    bool m_closed = false;
};
