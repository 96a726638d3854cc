// The trade client object: construction and settings, the connection, the logon with its digest and the
// challenge, the LOGON and LOGOFF replies, the password change, the connection events and the resend timer.

#include "client/tradeclient/TradeClient.h"

#include "app/core/DataPersistor.h"
#include "app/core/Digest.h"
#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/core/LogonDigest.h"
#include "net/asynch_tcp_client.h"

#include <ace/Event_Handler.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Singleton.h>
#include <ace/Synch_Traits.h>
#include <ace/Thread_Mutex.h>
#include <ace/Timer_Queue_Adapters.h>
#include <ace/Timer_Wheel.h>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace {

// connect() refuses ports above this. Cut to 16 bits, 70000 would become 4464.
constexpr std::uint16_t kHighestPort = 65535;

// The protocol version this client speaks; the server refuses older ones.
constexpr std::uint8_t kVersionMajor = 2;
// Both version bytes go into the LOGON request and the CHANGE_PASSWORD request.
constexpr std::uint8_t kVersionMinor = 2;

} // namespace

// ---- pending-order map -------------------------------------------------------------------------------

bool PendingOrderMap::bind(std::uint32_t key, const Order& order) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An order already stored under the key stays as it is: try_emplace then inserts nothing and
    // bind returns false.
    return m_orders.try_emplace(key, order).second;
}

// Unlike bind, this overwrites an order already stored under the key, and it adds the order when
// the key is new.
void PendingOrderMap::replace(std::uint32_t key, const Order& order) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_orders.insert_or_assign(key, order);
}

bool PendingOrderMap::unbind(std::uint32_t key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // erase counts what it removed, so when two threads unbind the same key, just one of them gets
    // true.
    return m_orders.erase(key) > 0;
}

// The answer can be out of date once the lock is released. Code that needs the order should call
// find, which tests and copies under one lock.
bool PendingOrderMap::contains(std::uint32_t key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orders.count(key) > 0;
}

// Copies the order out under the lock, so the caller holds no reference into the map. If the key
// is unknown, the caller's order is left untouched.
bool PendingOrderMap::find(std::uint32_t key, Order& order) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_orders.find(key);
    if (it == m_orders.end()) {
        return false;
    }
    order = it->second;
    return true;
}

std::size_t PendingOrderMap::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_orders.size();
}

// Returns a copy of the keys, so the caller can walk them without the lock and unbind orders on
// the way. A key may be gone by the time it is used.
std::vector<std::uint32_t> PendingOrderMap::keys() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::uint32_t> result;
    result.reserve(m_orders.size());
    for (const auto& entry : m_orders) {
        result.push_back(entry.first);
    }
    return result;
}

// ---- resend timer's queue ----------------------------------------------------------------------------

// The timer queue with its own thread, calling the trade client's resend tick; kept out of the header so
// the includers of the trade client see no ACE type.
class TradeClient::ResendTimer : public ACE_Event_Handler {
public:
    explicit ResendTimer(TradeClient& owner) : m_owner(owner) {}

    // Runs on the queue's own thread. Returning 0 keeps the periodic timer scheduled; with -1 ACE
    // would cancel it.
    int handle_timeout(const ACE_Time_Value&, const void*) override {
        m_owner.resendTick();
        return 0;
    }

    // The queue has no thread until applyTimerRequest activates it.
    ACE_Thread_Timer_Queue_Adapter<ACE_Timer_Wheel> queue;

private:
    TradeClient& m_owner;
};

// ---- object ------------------------------------------------------------------------------------------

TradeClient* TradeClient::instance() {
    return ACE_Singleton<TradeClient, ACE_Thread_Mutex>::instance();
}

void TradeClient::closeInstance() {
    // Deletes the object, and its destructor runs close(). Pointers obtained from instance()
    // before this are dead afterwards.
    ACE_Singleton<TradeClient, ACE_Thread_Mutex>::close();
}

// ResendTimer just stores the reference to the unfinished object; no timer thread runs yet.
TradeClient::TradeClient() : m_caches(*this), m_timer(std::make_unique<ResendTimer>(*this)) {
    zeroRecord(m_defaultAccount);
    zeroRecord(m_baseCurrency);
}

// The connection is destroyed explicitly, ahead of the other members, because its signal handlers
// capture this object and use them.
TradeClient::~TradeClient() {
    close();
    m_connection.reset();
}

void TradeClient::close() {
    // No recovery starts once m_closed is set, and a running one is given up: its connect ends at once (a
    // server that never answers would otherwise hold the program's exit for the connect's time-out) and it
    // logs nobody on. The disconnect is repeated while the attempt runs, in case it had not yet reached its
    // connect the first time.
    {
        std::lock_guard<std::mutex> lock(m_recoveryMutex);
        // Set under m_recoveryMutex, which recoverConnection holds from its test of m_closed until
        // its thread is started. So a concurrent call either sees the flag or has already set
        // m_recovering, which the loop below waits for.
        m_closed = true;
    }
    abandonRecovery();
    while (m_recovering.load()) {
        closeConnection();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The flag falls just before the attempt's thread ends, so the thread still has to be joined;
    // destroying a joinable std::thread terminates the program.
    joinRecovery();
    // The connection goes next: once its event thread has ended no handler can ask for the timer or
    // queue a record while the rest is taken down.
    disconnect();
    // This just notes the request; the next call stops the queue and waits for its thread. Both
    // must come before the dispatch mutex is taken, since a resend tick in progress may be waiting
    // for that mutex and the wait would then not end.
    stopResendTimer();
    applyTimerRequest();
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    stopDataPersistor();
}

void TradeClient::readSettings(IniSetting* settings) {
    // The pointer is kept, not the settings' contents. With null the values below keep what they
    // had.
    m_settings = settings;
    if (settings == nullptr) {
        return;
    }
    m_strategyEnabled =
        settings->getBool(QStringLiteral("StrategyConfig"), QStringLiteral("IsStrategyEnabled"), false);
    // The interval is in whole seconds. startResendTimer reads it, so a changed value counts from
    // the next start of the timer.
    m_pendingOrderInterval =
        settings->getInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderInterval"), 1);
    m_pendingOrderTimeout =
        settings->getInt(QStringLiteral("OrderConfig"), QStringLiteral("PendingOrderTimeout"), 10);
}

std::string TradeClient::userName() const {
    // Returned as a copy under the lock, because a logon on another thread, such as one made by a
    // recovery, may replace the credentials.
    std::lock_guard<std::mutex> lock(m_credentialMutex);
    return m_userName;
}

std::string TradeClient::getPassword() const {
    std::lock_guard<std::mutex> lock(m_credentialMutex);
    return m_password;
}

std::uint32_t TradeClient::getDefaultAccountID() const {
    // The dispatch mutex is recursive, so a handler that already holds it can call this and the
    // similar getters below.
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_defaultAccount.AccountID;
}

bool TradeClient::hasMultipleAccounts() const {
    return m_caches.accounts.size() > 1;
}

// Returns -1 while nothing is scheduled.
long TradeClient::resendTimerId() const {
    std::lock_guard<std::mutex> lock(m_timerQueueMutex);
    return m_timerId;
}

// Locks in the same order as applyTimerRequest: m_timerQueueMutex first, then the queue's own
// mutex. Do not call it with the dispatch mutex held, because the timer thread can hold the
// queue's mutex while it waits for that one.
std::size_t TradeClient::scheduledTimerCount() {
    std::lock_guard<std::mutex> lock(m_timerQueueMutex);
    // Held for the whole walk, since iter() hands out the queue's own iterator and the timer
    // thread changes the queue. If the lock cannot be taken, the macro returns 0 from the method.
    ACE_GUARD_RETURN(ACE_SYNCH_RECURSIVE_MUTEX, guard, m_timer->queue.mutex(), 0);
    std::size_t count = 0;
    auto& it = m_timer->queue.timer_queue()->iter();
    for (it.first(); !it.isdone(); it.next()) {
        ++count;
    }
    return count;
}

bool TradeClient::isResendThreadRunning() {
    std::lock_guard<std::mutex> lock(m_timerQueueMutex);
    return m_timer->queue.thr_count() > 0;
}

std::uint32_t TradeClient::lastMessageID(std::uint32_t accountID) const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_lastMessages.lastMsgID(accountID);
}

std::size_t TradeClient::pendingRequestCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_pendingRequests.size();
}

std::size_t TradeClient::pendingDefinitionCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_pendingDefinitionIDs.size();
}

std::size_t TradeClient::storedOrderMessageCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_storedOrderMessages.size();
}

std::size_t TradeClient::cachedDefinitionCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_cachedDefinitions.size();
}

std::map<std::uint32_t, SecurityDefinition> TradeClient::cachedDefinitions() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_cachedDefinitions;
}

std::vector<Order> TradeClient::storedOrderMessages() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_storedOrderMessages;
}

bool TradeClient::hasDataPersistor() const {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    return m_dataPersistor != nullptr;
}

// ---- receiver lists and readers ----------------------------------------------------------------------

EventReceiverList& TradeClient::receivers(ReceiverKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A negative kind becomes a huge index in the unsigned type, so this one test covers both ends
    // of the range.
    if (index >= m_receivers.size()) {
        // ReceiverKind::Count or a value cast from outside the enumeration names no list.
        throw std::out_of_range("no receiver list of that kind");
    }
    return m_receivers[index];
}

// Gives the caller a copy of its own, or an empty optional for an unknown id; findSecurity returns
// the cache's pointer instead.
std::optional<SecurityDefinition> TradeClient::security(unsigned securityId) const {
    if (const SecurityDefinition* definition = m_caches.securities.find(securityId)) {
        return *definition;
    }
    return std::nullopt;
}

std::map<std::uint32_t, SecurityDefinition> TradeClient::securities() const {
    std::map<std::uint32_t, SecurityDefinition> result;
    for (const auto& [id, definition] : m_caches.securities.snapshot()) {
        result.emplace(id, *definition);
    }
    return result;
}

std::optional<MarketDataRecord> TradeClient::marketData(unsigned instrumentId) const {
    return m_caches.marketData.find(instrumentId);
}

std::optional<AccountRecord> TradeClient::account(unsigned accountId) const {
    return m_caches.accounts.find(accountId);
}

std::map<std::uint32_t, AccountRecord> TradeClient::accounts() const {
    return m_caches.accounts.snapshot();
}

std::optional<CurrencyRecord> TradeClient::currency(std::uint32_t currencyId) const {
    return m_caches.currenciesById.find(currencyId);
}

std::map<std::uint32_t, CurrencyRecord> TradeClient::currenciesById() const {
    return m_caches.currenciesById.snapshot();
}

std::map<std::string, std::uint32_t> TradeClient::currenciesByCode() const {
    return m_caches.currenciesByCode.snapshot();
}

CurrencyRecord TradeClient::baseCurrency() const {
    std::lock_guard<std::mutex> lock(m_baseCurrencyMutex);
    return m_baseCurrency;
}

std::optional<OrderBook> TradeClient::orderBook(std::uint32_t instrumentId) const {
    if (const OrderBook* book = m_caches.orderBooks.find(instrumentId)) {
        // Copies the whole book straight into the returned optional. withOrderBook lets a caller
        // read a book without that cost.
        return std::optional<OrderBook>(std::in_place, *book);
    }
    return std::nullopt;
}

std::set<std::uint32_t> TradeClient::orderBookIds() const {
    return m_caches.orderBooks.keys();
}

// Calls visit before returning, with the cached book itself, so visit should not keep the
// reference. A false result means visit was not called.
bool TradeClient::withOrderBook(unsigned instrumentId,
                                const std::function<void(const OrderBook&)>& visit) const {
    const OrderBook* book = m_caches.orderBooks.find(instrumentId);
    if (book == nullptr) {
        return false;
    }
    visit(*book);
    return true;
}

std::shared_ptr<const LogicalPositionDetail> TradeClient::logicalPosition(std::uint32_t accountID,
                                                                          std::uint32_t strategyID,
                                                                          std::uint32_t instrumentID) const {
    if (const LogicalPositionDetail* detail =
            m_caches.logicalPositions.find(accountID, strategyID, instrumentID)) {
        // The caller gets a clone rather than the cached object, so it can keep the position
        // without holding on to the cache's entry.
        return detail->clone();
    }
    return nullptr;
}

std::map<std::string, std::shared_ptr<const LogicalPositionDetail>> TradeClient::logicalPositions() const {
    std::map<std::string, std::shared_ptr<const LogicalPositionDetail>> result;
    for (const auto& [key, detail] : m_caches.logicalPositions.allPositions()) {
        result.emplace(key, detail->clone());
    }
    return result;
}

std::optional<BarRequestEntry> TradeClient::barDataRequest(std::uint32_t requestId) const {
    return m_caches.barDataRequests.find(requestId);
}

std::map<std::uint32_t, BarRequestEntry> TradeClient::barDataRequests() const {
    return m_caches.barDataRequests.snapshot();
}

std::optional<TickRequestEntry> TradeClient::tickDataRequest(std::uint32_t requestId) const {
    return m_caches.tickDataRequests.find(requestId);
}

std::map<std::uint32_t, TickRequestEntry> TradeClient::tickDataRequests() const {
    return m_caches.tickDataRequests.snapshot();
}

// Passes the change to the cache as a function, because barDataRequest returns a copy and setting
// Received on that would not reach the stored entry.
bool TradeClient::setBarDataReceived(std::uint32_t requestId, std::uint16_t received) {
    return m_caches.barDataRequests.update(requestId,
                                           [received](BarRequestEntry& e) { e.Received = received; });
}

void TradeClient::endBarDataRequest(std::uint32_t requestId) {
    m_caches.barDataRequests.invalidate(requestId);
}

void TradeClient::endTickDataRequest(std::uint32_t requestId) {
    m_caches.tickDataRequests.invalidate(requestId);
}

int TradeClient::subscriptionCount(std::uint32_t instrumentId) const {
    // An instrument without an entry counts as having 0 subscriptions.
    return m_caches.subscriptions.find(instrumentId).value_or(0);
}

DataAdaptorCache* TradeClient::barAdaptors(char barType) {
    return m_caches.adaptors.barCache(barType);
}

DataAdaptorCache& TradeClient::tickAdaptors() {
    return m_caches.adaptors.tickCache();
}

const SecurityDefinition* TradeClient::findSecurity(unsigned securityId) const {
    return m_caches.securities.find(securityId);
}

const OrderBook* TradeClient::findOrderBook(unsigned instrumentId) const {
    return m_caches.orderBooks.find(instrumentId);
}

// Whole seconds since the Unix epoch, with the fraction cut off, so 10.9 seconds gives 10. This is
// wall-clock time and can jump when the system clock is set.
std::uint64_t TradeClient::currentTime() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

void TradeClient::writeEncodeFailure(unsigned char msgType) {
    writeLog(LM_ERROR, "Trade Client - failed to encode the message of type 0x%02X", msgType);
}

// ---- connection --------------------------------------------------------------------------------------

bool TradeClient::connect(const std::string& host, unsigned port) {
    if (port > kHighestPort) {
        // A port the socket layer would silently cut to 16 bits would connect somewhere else.
        writeLog(LM_ERROR, "Trade Client - invalid server port %u", port);
        return false;
    }
    try {
        ensureConnection();
        {
            // The target is stored before the attempt, so recoverConnection can retry a server
            // whose first connect failed. A refused port does not get this far and leaves the
            // earlier target in place.
            std::lock_guard<std::mutex> lock(m_credentialMutex);
            m_host = host;
            m_port = port;
        }
        // The credential mutex is free again here, because a connection that comes up during a
        // recovery runs onConnected, which logs on and takes that mutex.
        const int result = m_connection->connect(host, port);
        return result == 0;
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Trade Client - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Trade Client - unknown exception");
    }
    return false;
}

// The connection object is made once and reused for later connects. Hooking up the signals again
// on the same object would run the handlers twice per event.
void TradeClient::ensureConnection() {
    if (!m_connection) {
        m_connection = std::make_unique<asynch_tcp_client>();
        m_connection->connected_signal.connect([this] { onConnected(); });
        m_connection->disconnected_signal.connect([this] { onDisconnected(); });
        m_connection->received_signal.connect(
            [this](const char* body, unsigned length) { onReceived(body, length); });
    }
}

// True means the bytes were handed to the connection without an exception, not that the server
// received them.
bool TradeClient::sendData(const char* data, unsigned length) {
    if (!m_connection) {
        return false;
    }
    try {
        m_connection->send(data, length);
        return true;
    } catch (const std::runtime_error& e) {
        // Logged as information rather than as an error. This handler has to stay ahead of the
        // std::exception one, which would otherwise catch runtime errors too.
        writeLog(LM_INFO, "Trade Client - runtime error when sending messages to exchange - %s", e.what());
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Trade Client - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Trade Client - unknown exception");
    }
    return false;
}

void TradeClient::disconnect() {
    // The user's disconnect (closing the window, a restart): a recovery under way is given up with it, so
    // no connect of it logs the user on again afterwards.
    abandonRecovery();
    closeConnection();
}

// Leaves the recovery epoch alone, unlike disconnect, and lets no exception out, so close() can
// carry on taking the rest down.
void TradeClient::closeConnection() {
    if (!m_connection) {
        return;
    }
    try {
        m_connection->disconnect();
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Trade Client - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Trade Client - unknown exception");
    }
}

void TradeClient::abandonRecovery() {
    // The epoch rises before the mark is cleared, while runRecovery sets the mark and then reads
    // the epoch. In the other order, a recovery could set the mark after the clearing, still read
    // the old epoch and go on to log the user on.
    ++m_recoveryEpoch;
    m_reconnecting = false;
}

// True means the client is online or an attempt is running, not that the attempt succeeded; the
// outcome arrives later as a NetworkOK or NetworkIssue event. Once close() has begun, an offline
// client gets false.
bool TradeClient::recoverConnection() {
    std::string host;
    unsigned port = 0;
    std::string user;
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        host = m_host;
        port = m_port;
        user = m_userName;
    }
    writeLog(LM_INFO, "Trade Client - Recover Connection - IP: %s, Port: %d, User: %s, Password: %s",
             host.c_str(), static_cast<int>(port), user.c_str(), "*****");
    if (isOnline()) {
        return true;
    }
    // Held until the new thread is stored, so two callers cannot both start an attempt.
    std::lock_guard<std::mutex> lock(m_recoveryMutex);
    if (m_closed) {
        return false;
    }
    if (m_recovering.load()) {
        return true; // the running attempt reports for this call too
    }
    if (m_recoveryThread.joinable()) {
        // Assigning to a std::thread that is still joinable would terminate the program, so the
        // old one is joined first. The wait is short, as clearing m_recovering is the last thing
        // runRecovery does.
        m_recoveryThread.join(); // an earlier attempt that has finished
    }
    // The connection object is made here, on the caller's thread, so the attempt's thread only uses it.
    ensureConnection();
    // Set before the thread exists, so a second call or close() sees the attempt even if its
    // thread has not run yet.
    m_recovering = true;
    // Read here and not on the new thread. If the epoch is 4 now and a disconnect raises it to 5
    // before the thread gets going, the thread still compares against 4 and gives up.
    const unsigned epoch = m_recoveryEpoch.load();
    m_recoveryThread = std::thread([this, host, port, epoch] { runRecovery(host, port, epoch); });
    return true;
}

void TradeClient::runRecovery(const std::string& host, unsigned port, unsigned epoch) {
    // Drops what is left of the old connection. disconnect() would not do here, because it raises
    // the epoch and the attempt would give itself up.
    closeConnection();
    // Marked before the epoch is looked at: a disconnect after the look clears the mark again, so the
    // connected handler then logs nobody on.
    m_reconnecting = true;
    if (m_recoveryEpoch.load() != epoch) {
        m_reconnecting = false;
        writeLog(LM_INFO, "Trade Client - the recovery of the network connection was given up");
        m_recovering = false;
        return;
    }
    writeLog(LM_INFO, "Trade Client - Try to recover the network connection ...");
    // Success posts nothing here. onConnected sees the mark and sends the logon, and
    // onLogonResponse finishes the recovery.
    const bool connected = connect(host, port);
    if (m_recoveryEpoch.load() != epoch) {
        // Given up while it connected: a connection that came up anyway goes again, unused.
        writeLog(LM_INFO, "Trade Client - the recovery of the network connection was given up");
        if (connected) {
            closeConnection();
        }
    } else if (!connected) {
        writeLog(LM_INFO, "Trade Client - Failed to recover the network connection");
        postNetworkIssue(0);
    }
    // Cleared last, because close() and recoverConnection take a false flag to mean that this
    // attempt has finished with the connection.
    m_recovering = false;
}

void TradeClient::joinRecovery() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_recoveryMutex);
        // Swapped out so the join happens without the mutex and a concurrent recoverConnection is
        // not held up. A second call finds an empty thread and does nothing.
        thread.swap(m_recoveryThread);
    }
    if (thread.joinable()) {
        thread.join();
    }
}

void TradeClient::postNetworkIssue(int reason) {
    // Cleared before the event is posted. A receiver may answer by starting a new recovery on
    // another thread, and clearing the mark afterwards could wipe the one that recovery has set.
    m_reconnecting = false;
    receiverList(ReceiverKind::NetworkIssue).post(NetworkIssueEvent(reason));
}

void TradeClient::onConnected() {
    writeLog(LM_INFO, "Trade Client - Connection is established");
    m_connected = true;
    receiverList(ReceiverKind::Connected).post(ConnectedEvent());
    // On an ordinary connect the mark is not set, and the logon is left to whoever asked for the
    // connection.
    if (m_reconnecting) {
        writeLog(
            LM_INFO,
            "Trade Client - Succeeded to recover the network connection, try to login to the server now ...");
        // False when no credentials have been stored yet or the request could not be sent. True
        // just means it was sent; the server's answer comes to onLogonResponse.
        if (!relogon()) {
            writeLog(LM_INFO, "Trade Client - Failed to login to the server");
            postNetworkIssue(0);
        }
    }
}

void TradeClient::onDisconnected() {
    writeLog(LM_INFO, "Trade Client - Connection is lost");
    m_initialised = false;
    m_connected = false;
    receiverList(ReceiverKind::Disconnected).post(DisConnectedEvent());
    // Tests and clears in one step, so one lost session reports one issue. A connection lost
    // before the logon, or after a LOGOFF has cleared the flag, posts just the Disconnected event.
    if (m_loggedOn.exchange(false)) {
        postNetworkIssue(0);
    }
}

// ---- logon and password ------------------------------------------------------------------------------

bool TradeClient::logon(const std::string& user, const std::string& password) {
    writeLog(LM_INFO, "Trade Client - Logon Request - user: %s, password: %s", user.c_str(), "*****");
    if (user.empty() || password.empty()) {
        return false;
    }
    LogonRequest request;
    zeroRecord(request);
    request.MsgType = LOGON;
    request.VersionMajor = kVersionMajor;
    request.VersionMinor = kVersionMinor;
    setFieldText(request.UserName, user);
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        // Stored before the request leaves, because the server's challenge may arrive at once on
        // another thread and onChallenge needs the digest. Relogon and recovery use these values
        // too.
        m_userName = user;
        m_password = password;
        m_passwordDigest = logonPasswordDigest(user, password);
        setFieldText(request.PasswordDigest, m_passwordDigest);
    }
    // Sent after the lock is released, since onChallenge takes the same mutex.
    return send(request);
}

bool TradeClient::relogon() {
    std::string user;
    std::string password;
    {
        // Copied out first because logon locks this mutex itself, and a std::mutex cannot be
        // locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        user = m_userName;
        password = m_password;
    }
    return logon(user, password);
}

bool TradeClient::changePassword(const std::string& oldPassword, const std::string& newPassword,
                                 const std::string& confirmation) {
    // The old password is not compared with the stored one here; its digest goes to the server
    // along with the new one.
    if (newPassword != confirmation) {
        return false;
    }
    const std::string user = userName();
    writeLog(LM_INFO, "Trade Client - Change Password - user: %s", user.c_str());
    LogonRequest request;
    zeroRecord(request);
    request.MsgType = CHANGE_PASSWORD;
    request.VersionMajor = kVersionMajor;
    request.VersionMinor = kVersionMinor;
    setFieldText(request.NewPasswordDigest, logonPasswordDigest(user, newPassword));
    setFieldText(request.UserName, user);
    setFieldText(request.PasswordDigest, logonPasswordDigest(user, oldPassword));
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        // Kept aside until the reply. m_password stays as it is for now, so a relogon before the
        // answer still uses the old password.
        m_newPassword = newPassword;
    }
    return send(request);
}

void TradeClient::onChallenge(const Challenge& challenge) {
    std::string digest;
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        digest = m_passwordDigest;
    }
    Challenge answer;
    zeroRecord(answer);
    answer.MsgType = CHALLENGE_RESPONSE;
    // The answer is computed from the stored digest and the server's text, and goes back in the
    // same field the challenge came in.
    setFieldText(answer.ChallengeText,
                 challengeAnswerDigest(digest, std::string(fieldText(challenge.ChallengeText))));
    send(answer);
}

void TradeClient::onChangePasswordResponse(const LogonRequest& reply) {
    // The reply has the layout of the request, and the first byte of this field carries the result
    // as the character '0', not the number 0.
    const bool success = reply.NewPasswordDigest[0] == '0';
    {
        std::lock_guard<std::mutex> lock(m_credentialMutex);
        if (success) {
            m_password = m_newPassword;
        }
        // Cleared on failure too, so a refused password cannot be taken over by a later reply.
        m_newPassword.clear();
    }
    receiverList(ReceiverKind::PasswordChange).post(PasswordChangeEvent(success));
}

void TradeClient::onLogonResponse(const LogonResponse& reply) {
    m_userID = reply.UserID;
    m_testAccount = (reply.PermissionFlags & kPermissionFlagTestAccount) != 0;
    const int tradeDate = static_cast<int>(reply.TradeDate);
    // A stored date of 0 means no logon has been accepted yet, so the first reply passes, as does
    // a later one with the same date. A different date ends the handling here: no timer, persistor
    // or Logon event follows.
    if (m_tradeDate != 0 && m_tradeDate != tradeDate) {
        writeLog(LM_INFO, "Trade Client - Trade Date Changed - Restart Application");
        receiverList(ReceiverKind::RestartApp).post(RestartAppEvent());
        return;
    }
    m_tradeDate = tradeDate;
    m_loggedOn = true;
    writeLog(LM_INFO, "Trade Client - Logon Response - TradeDate = %d", tradeDate);
    startDataPersistor();
    // Only notes the request; the queue is started by the next applyTimerRequest.
    startResendTimer();
    receiverList(ReceiverKind::Logon).post(LogonEvent(reply));
    if (m_reconnecting) {
        writeLog(LM_INFO, "Trade Client - Succeeded to re-login to the server");
        // Synchronisations sent on the lost connection will never complete; only the new ones count.
        m_pendingRequests.clear();
        // Must follow the clearing of the old requests, which would otherwise wipe out the new
        // ones as well.
        sendMessageSyncRequests();
        if (resubscribeMarketData()) {
            writeLog(LM_INFO, "Trade Client - Succeeded to recover the network connection");
            receiverList(ReceiverKind::NetworkOK).post(NetworkOKEvent());
        } else {
            writeLog(LM_INFO, "Trade Client - Failed to cover all the market data subscription");
            writeLog(LM_INFO, "Trade Client - Failed to recover the network connection");
            postNetworkIssue(0);
        }
    }
}

void TradeClient::onLogoff(const Logoff& logoff) {
    m_initialised = false;
    m_userID = 0;
    // Cleared here so that the disconnect that follows a LOGOFF reports no second issue. With
    // reason 3, the receivers get one NetworkIssue of 3 and not another of 0.
    m_loggedOn = false;
    writeLog(LM_INFO, "Trade Client - Logoff - Reason = %d", static_cast<int>(logoff.Reason));
    stopResendTimer();
    stopDataPersistor();
    receiverList(ReceiverKind::Logoff).post(LogoffEvent(logoff));
    if (m_connected.exchange(false)) {
        // Going through unsigned char keeps high byte values positive: the byte 0xC8 is reported
        // as 200, not as -56.
        postNetworkIssue(static_cast<unsigned char>(logoff.Reason));
    }
}

// ---- resend timer ------------------------------------------------------------------------------------

// Both run on a thread that may hold the dispatch mutex (the LOGON and LOGOFF handlers): they only note
// the change. applyTimerRequest carries it out once the mutex is free again.
void TradeClient::startResendTimer() {
    std::lock_guard<std::mutex> lock(m_timerMutex);
    // The latest request wins: a Start followed by a Stop before anyone applies them leaves just
    // the Stop.
    m_timerRequest = TimerRequest::Start;
    m_timerInterval = m_pendingOrderInterval;
    m_timerRequested = true;
}

void TradeClient::stopResendTimer() {
    std::lock_guard<std::mutex> lock(m_timerMutex);
    m_timerRequest = TimerRequest::Stop;
    m_timerRequested = true;
}

// Call it without the dispatch mutex, and not from the timer thread, which would end up waiting
// for itself when the queue is stopped.
void TradeClient::applyTimerRequest() {
    if (!m_timerRequested.load()) {
        return;
    }
    // The queue is worked on under m_timerQueueMutex alone: the request's own mutex is let go first, since
    // a handler under the dispatch mutex may be waiting for it while the timer thread, inside the queue's
    // lock, waits for the dispatch mutex.
    std::lock_guard<std::mutex> queueLock(m_timerQueueMutex);
    TimerRequest request = TimerRequest::None;
    int interval = 0;
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        // Cleared together with taking the request, under the mutex that guards both. A request
        // made after this sets the flag again and is picked up by the next call.
        m_timerRequested = false;
        request = m_timerRequest;
        m_timerRequest = TimerRequest::None;
        interval = m_timerInterval > 0 ? m_timerInterval : 0;
    }
    // Another thread may have taken the request between the first test of the flag and the locks.
    if (request == TimerRequest::None) {
        return;
    }
    // One schedule at a time: an earlier one (a LOGON reply after a recovery) is cancelled first.
    auto& queue = m_timer->queue;
    if (m_timerId != -1) {
        queue.cancel(m_timerId);
        m_timerId = -1;
    }
    if (request == TimerRequest::Stop) {
        // Without a running thread a Stop has nothing left to do. Otherwise wait() returns once
        // the thread has ended, so no tick is running after this.
        if (queue.thr_count() > 0) {
            queue.deactivate();
            queue.wait();
        }
        return;
    }
    // A thread still running from an earlier start is reused; after a Stop a new one is started.
    if (queue.thr_count() == 0) {
        queue.activate();
    }
    const ACE_Time_Value period(interval);
    // The first expiry is an absolute time, the second value the repeat interval. With 1, the
    // first tick comes a second from now and then one every second. With 0, a single tick is due
    // at once and nothing repeats.
    m_timerId = queue.schedule(m_timer.get(), nullptr, ACE_OS::gettimeofday() + period,
                               interval > 0 ? period : ACE_Time_Value::zero);
}
