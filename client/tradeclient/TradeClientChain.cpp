// The start-up request chain: accounts, currencies, positions per account, the security list, new and
// changed definitions, the dispatch of everything cached, the replay of stored order messages and one
// message synchronisation per account. Each answer's handler sends the next request.

#include "client/tradeclient/TradeClient.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"
#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// requestSecurityDefinitions sends the record and starts refilling it when Count reaches this
// number, so 600 ids go out as 256, 256 and 88.
constexpr int kIdsPerDefinitionRequest = 256;
// dispatchOrderMessages posts progress events only above this number: 1000 stored messages run
// silently, 1001 report progress.
constexpr std::size_t kProgressThreshold = 1000;
constexpr std::size_t kProgressStep = 100;

} // namespace

// ---- requests ----------------------------------------------------------------------------------------

bool TradeClient::requestAccounts() {
    writeLog(LM_INFO, "Trade Client - Request all accounts from server ...");
    AccountListRequest request;
    zeroRecord(request);
    request.MsgType = ACCOUNT_LIST_REQUEST;
    return send(request);
}

bool TradeClient::requestCurrencies() {
    writeLog(LM_INFO, "Trade Client - Request all currencies from server ...");
    CurrencyRequest request;
    zeroRecord(request);
    request.MsgType = CURRENCY_REQUEST;
    // Midnight at the start of today in local time, as seconds since the Unix epoch, not a
    // yyyymmdd number.
    request.Date =
        static_cast<std::uint32_t>(QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch());
    return send(request);
}

// Asks for the front entry of m_accountsAwaitingPositions and leaves it there; onPositionReport
// removes it once the answer is complete. A front id of 0 gives false without sending, which is
// why requestNextPositions strips zeros before it calls this.
bool TradeClient::requestPositions() {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    if (m_accountsAwaitingPositions.empty() || *m_accountsAwaitingPositions.begin() == 0) {
        return false;
    }
    const std::uint32_t accountID = *m_accountsAwaitingPositions.begin();
    writeLog(LM_INFO, "Trade Client - Request all positions for account id <%d> from server ...",
             static_cast<int>(accountID));
    PositionRequest request;
    zeroRecord(request);
    request.MsgType = POSITION_REQUEST;
    request.AccountID = accountID;
    return send(request);
}

bool TradeClient::requestSecurityList() {
    writeLog(LM_INFO, "Trade Client - Request the latest security list ...");
    SecurityDefinitionRequest request;
    zeroRecord(request);
    request.MsgType = SECURITY_LIST_REQUEST;
    return send(request);
}

// Splits the ids over as many requests as needed. The loop sends a full record only when one more
// id has to go in, so exactly 256 ids leave the loop unsent and go out with the final send. An
// empty set sends nothing and returns true.
bool TradeClient::requestSecurityDefinitions(const std::set<std::uint32_t>& ids) {
    writeLog(LM_INFO, "Trade Client - Request the latest securities - Count: %d",
             static_cast<int>(ids.size()));
    // The request record is some 2 kB: kept off the event thread's stack.
    auto request = std::make_unique<SecurityDefinitionRequest>();
    zeroRecord(*request);
    request->MsgType = SECURITY_DEFINITION_REQUEST;
    for (const std::uint32_t id : ids) {
        if (request->Count == kIdsPerDefinitionRequest) {
            writeLog(LM_INFO, "Trade Client - Send Security Request - Size: %d",
                     static_cast<int>(request->Count));
            // A failed send ends the whole run: the ids of this batch and of the later ones are
            // not requested.
            if (!send(*request)) {
                return false;
            }
            // Only Count is reset. In a shorter last batch the slots from Count on still hold ids
            // of the batch before it.
            request->Count = 0;
        }
        request->SecurityIDs[request->Count++] = id;
    }
    if (request->Count != 0) {
        writeLog(LM_INFO, "Trade Client - Send Security Request - Size: %d",
                 static_cast<int>(request->Count));
        return send(*request);
    }
    return true;
}

// Sends the last message id held for the account along with the request. The RequestID is what
// onRequestCompletion later looks up to tell that the synchronisation has ended, so each call
// takes a fresh one.
bool TradeClient::sendMessageSyncRequest(std::uint32_t accountID) {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    MessageSyncRequest request;
    zeroRecord(request);
    request.MsgType = MESSAGE_SYNC_REQUEST;
    request.SyncType = '0';
    request.RequestID = nextRequestID();
    request.MsgID = m_lastMessages.lastMsgID(accountID);
    request.AccountID = accountID;
    writeLog(LM_INFO, "Trade Client - Send the message sync request for Account %d-%s, Message ID %d ...",
             static_cast<int>(accountID), userName().c_str(), static_cast<int>(request.MsgID));
    // Entered before the send, so that the completion finds its entry however quickly it comes
    // back. onRequestCompletion ignores ids it can't find here.
    m_pendingRequests.enter(request.RequestID, MESSAGE_SYNC_REQUEST);
    send(request);
    return true;
}

// Each cached account adds one entry to m_pendingRequests. Without accounts nothing is added, and
// dispatchAll relies on that to notice that no completion will come.
bool TradeClient::sendMessageSyncRequests() {
    for (const std::uint32_t accountID : m_caches.accounts.keys()) {
        sendMessageSyncRequest(accountID);
    }
    return true;
}

// ---- handlers ----------------------------------------------------------------------------------------

void TradeClient::onAccountList(const AccountList& list) {
    // The message's own item number is capped at kMaxAccounts, so a larger number can't drive the
    // loop past that limit. The other list handlers cap theirs in the same way.
    const int count = std::min<int>(list.ItemNumber, kMaxAccounts);
    // An AccountID of 0 means no default has been chosen yet. The first account received becomes
    // the default, and later pages or lists leave it alone.
    if (count > 0 && m_defaultAccount.AccountID == 0) {
        m_defaultAccount = list.Accounts[0];
    }
    for (int i = 0; i < count; ++i) {
        const AccountRecord& account = list.Accounts[i];
        m_caches.accounts.set(account.AccountID, account);
        m_accountListIds.insert(account.AccountID);
        receiverList(ReceiverKind::AccountData).post(AccountDataEvent(account.AccountID));
    }
    // A list may come in several messages. Their ids gather in m_accountListIds until one arrives
    // with CompleteFlag 1.
    if (list.CompleteFlag != 1) {
        return;
    }
    // The complete list replaces whatever was still awaited, and the gathering set is emptied so
    // that the next list starts afresh.
    m_accountsAwaitingPositions = m_accountListIds;
    m_accountListIds.clear();
    // After the start-up a new list leads straight to the position requests. During the start-up
    // only the finish event is posted, and the positions are first requested from
    // onCurrencyUpdate.
    if (m_initialised) {
        requestPositions();
    } else {
        receiverList(ReceiverKind::AccountDataFinish).post(AccountDataFinishEvent());
    }
}

void TradeClient::onCurrencyUpdate(const CurrencyUpdate& update) {
    writeLog(LM_INFO,
             "Trade Client - Currency Update - MsgType: %c, TradeDate: %d, ItemNumber: %d, Completed: %d",
             update.MsgType, static_cast<int>(update.TradeDate), static_cast<int>(update.ItemNumber),
             static_cast<int>(update.Completed));
    const int count = std::min<int>(update.ItemNumber, kMaxCurrencies);
    for (int i = 0; i < count; ++i) {
        const CurrencyRecord& currency = update.Currencies[i];
        m_caches.currenciesById.set(currency.ID, currency);
        // Codes map to the id, not to a second copy of the record, so a lookup by code goes on
        // through currenciesById.
        m_caches.currenciesByCode.set(std::string(fieldText(currency.Code)), currency.ID);
    }
    if (update.Completed != 1) {
        return;
    }
    // Reached only with the last page, when all currencies of the update are in both caches.
    loadBaseCurrency();
    receiverList(ReceiverKind::Currency).post(CurrencyOKEvent());
    if (!requestNextPositions()) {
        // A user without accounts has no positions to wait for: the chain goes on with the instruments.
        requestSecurityList();
    }
}

// Asks for the positions of the next awaiting account; an id of 0 names no account and is dropped. False
// when no account is left to ask for.
bool TradeClient::requestNextPositions() {
    // requestPositions refuses a front id of 0, so without this loop such an entry would stop the
    // chain there.
    while (!m_accountsAwaitingPositions.empty() && *m_accountsAwaitingPositions.begin() == 0) {
        m_accountsAwaitingPositions.erase(m_accountsAwaitingPositions.begin());
    }
    if (m_accountsAwaitingPositions.empty()) {
        return false;
    }
    // True tells the caller that an account was left to ask for; it does not carry the result of
    // the send.
    requestPositions();
    return true;
}

// Only collects the reports; dispatchPositions applies them. During the start-up the security
// definitions a position needs are published later in the chain, so applying a report here would
// find no security for it.
void TradeClient::onPositionReport(const PositionReport& report) {
    writeLog(LM_INFO,
             "Trade Client - Position Report - MsgType: %c, TradeDate: %d, ItemNumber: %d, Completed: %d",
             report.MsgType, static_cast<int>(report.TradeDate), static_cast<int>(report.ItemNumber),
             static_cast<int>(report.Completed));
    const int count = std::min<int>(report.ItemNumber, kMaxPositions);
    for (int i = 0; i < count; ++i) {
        const PositionItem& item = report.Positions[i];
        writeLog(LM_INFO,
                 "Trade Client - Position - TradeDate: %d, PositionType: %c, AccountID: %d, StrategyID: %d, "
                 "Security: %d, NetPos: %d, Margin: %f, AvgPrice: %f",
                 static_cast<int>(report.TradeDate), item.PositionType, static_cast<int>(item.AccountID),
                 static_cast<int>(item.StrategyID), static_cast<int>(item.Security),
                 static_cast<int>(item.NetPos), item.Margin, item.AvgPrice);
    }
    m_positionReports.push_back(report);
    if (report.Completed != 1) {
        return;
    }
    // Accounts are asked one at a time, so a completed answer is taken to belong to the front
    // entry; the report itself is not checked for its account. With 11 and 12 awaited, the answer
    // for 11 removes it and requests 12, and the answer for 12 leaves the set empty and lets the
    // code below run.
    std::uint32_t taken = 0;
    if (!m_accountsAwaitingPositions.empty()) {
        taken = *m_accountsAwaitingPositions.begin();
        m_accountsAwaitingPositions.erase(m_accountsAwaitingPositions.begin());
    }
    if (requestNextPositions()) {
        return;
    }
    // After the start-up the definitions are already published, so the positions can be applied at
    // once. During the start-up the security list has to come first.
    if (m_initialised) {
        dispatchPositions();
        replayAccountOrders(taken);
        sendMessageSyncRequest(taken);
    } else {
        requestSecurityList();
    }
}

void TradeClient::onSecurityList(const SecurityList& list) {
    writeLog(LM_INFO,
             "Trade Client - Security List - MsgType: %c, RequestID: %d, TradeDate: %d, ItemNumber: %d",
             list.MsgType, static_cast<int>(list.RequestID), static_cast<int>(list.TradeDate),
             static_cast<int>(list.ItemNumber));
    const int count = std::min<int>(list.ItemNumber, kMaxSecurityListItems);
    for (int i = 0; i < count; ++i) {
        const SecurityListItem& item = list.Securities[i];
        // An item of version 0 is kept out of m_securityListVersions. onSecurityListFinish then
        // finds no version for a cached definition with that id and deletes it like one that is
        // absent from the list.
        if (item.VersionNumber == 0) {
            writeLog(LM_INFO,
                     "Trade Client - Security List - the security %d will be removed on next startup.",
                     static_cast<int>(item.SecurityID));
            continue;
        }
        // If an id is listed twice, the first version stays.
        m_securityListVersions.try_emplace(item.SecurityID, item.VersionNumber);
    }
    if (list.Completed == 1) {
        onSecurityListFinish();
    }
}

// Compares the cached definitions with the listed versions. With 1 at version 3, 2 at version 5
// and 3 at version 1 cached, and 1 at 3, 2 at 6 and 4 at 1 listed, 1 is kept, 2 is deleted and
// requested again, 3 is deleted and 4 is requested. So 2 and 3 leave the database while 2 and 4
// become pending.
void TradeClient::onSecurityListFinish() {
    writeLog(LM_INFO,
             "Trade Client - Security List Finish - Start comparing and updating security definition ...");
    std::vector<std::uint32_t> deleted;
    for (auto it = m_cachedDefinitions.begin(); it != m_cachedDefinitions.end();) {
        const std::uint32_t id = it->first;
        const auto version = m_securityListVersions.find(id);
        if (version == m_securityListVersions.end()) {
            deleted.push_back(id);
            it = m_cachedDefinitions.erase(it);
        } else if (version->second == it->second.VersionNumber) {
            // Matched ids are taken out of the versions here and in the branch below, so what
            // remains after the loop is exactly what has no cached definition.
            m_securityListVersions.erase(version);
            ++it;
        } else {
            // An outdated definition goes on both lists: its old row is deleted below, and the new
            // one is persisted by onSecurityDefinition when it arrives.
            deleted.push_back(id);
            m_pendingDefinitionIDs.insert(id);
            m_securityListVersions.erase(version);
            it = m_cachedDefinitions.erase(it);
        }
    }
    for (const auto& [id, version] : m_securityListVersions) {
        m_pendingDefinitionIDs.insert(id);
    }
    if (!deleted.empty()) {
        DBOperator db(AppDataHelper::userConfigDbPath(QString::fromStdString(userName())),
                      removeSecuritiesConnectionName());
        // The database work does not hold up the chain. If the connection or a statement fails,
        // rows stay behind, although the definitions have already left m_cachedDefinitions.
        if (db.createConnection()) {
            for (const SqlStatement& statement : deleteInstrumentsByIdSql(deleted)) {
                if (!db.executeNonQuery(statement)) {
                    writeLog(LM_ERROR,
                             "Trade Client - failed to delete securities from client database by sql - %s",
                             statement.sql.toStdString().c_str());
                }
            }
        }
    }
    if (!m_pendingDefinitionIDs.empty()) {
        m_definitionDeadline = currentTime() + m_definitionTimeout;
        requestSecurityDefinitions(m_pendingDefinitionIDs);
    } else {
        // With nothing requested, no definition will arrive to trigger the dispatch, so it has to
        // happen here.
        dispatchAll();
    }
}

// Handles two cases. A requested definition is only cached, and the last one to arrive publishes
// the whole set through dispatchAll. A definition nobody is waiting for is published at once. The
// live flag decides whether it is also written to the database; onReceived passes true.
void TradeClient::onSecurityDefinition(const SecurityDefinition& definition, bool live) {
    writeLog(
        LM_INFO,
        "Trade Client - Security Definition - ID: %d, Type: %c, Exchange: %s, Instrument: %s, OrderTypeMask: "
        "%u, ExpiredDate: %d",
        static_cast<int>(definition.SecurityID), definition.SecurityType,
        std::string(fieldText(definition.SecurityExchange)).c_str(),
        std::string(fieldText(definition.InstrumentCode)).c_str(), definition.OrdTypeMask,
        static_cast<int>(definition.ExpireDate));
    logSecurityDefinition(definition);
    // The test is against the published securities, not m_cachedDefinitions, and comes before
    // persist, so a repeated definition neither reaches the database nor replaces the published
    // one.
    if (m_caches.securities.find(definition.SecurityID) != nullptr) {
        writeLog(LM_ERROR,
                 "Trade Client - Security Definition - The same security definition already exists");
        return;
    }
    if (live) {
        persist(definition);
    }
    m_cachedDefinitions[definition.SecurityID] = definition;
    const auto pending = m_pendingDefinitionIDs.find(definition.SecurityID);
    if (pending != m_pendingDefinitionIDs.end()) {
        m_pendingDefinitionIDs.erase(pending);
        // Each requested arrival moves the deadline, so the time-out limits the gap between
        // arrivals and not the total time. With a time-out of 30 seconds, a long series arriving
        // 10 seconds apart does not run into it.
        m_definitionDeadline = currentTime() + m_definitionTimeout;
        if (m_pendingDefinitionIDs.empty()) {
            dispatchAll();
        }
        return;
    }
    addSecurityDefinition(definition);
}

// A requested definition that does not come (the server refused the id, or lost the request) would hold
// the chain forever: after the time-out the chain goes on with what has arrived.
void TradeClient::checkDefinitionTimeout(std::uint64_t now) {
    // An empty set means that nothing is being waited for, whatever old deadline is still stored.
    if (m_pendingDefinitionIDs.empty() || now < m_definitionDeadline) {
        return;
    }
    writeLog(LM_ERROR,
             "Trade Client - Security Definition - %d requested definitions did not arrive in %u seconds, "
             "continue without them",
             static_cast<int>(m_pendingDefinitionIDs.size()), m_definitionTimeout);
    // Cleared before the dispatch so that the next check does not dispatch again. A definition
    // that still comes later counts as unrequested, and onSecurityDefinition publishes it on its
    // own.
    m_pendingDefinitionIDs.clear();
    dispatchAll();
}

void TradeClient::onRequestCompletion(const RequestCompletion& completion) {
    writeLog(
        LM_INFO,
        "Trade Client - Request Completion - MsgType: %c, ReqMsgType: %c, RequestID: %d, ReferenceID: %d, "
        "ReferenceData: %s",
        completion.MsgType, completion.ReqMsgType, static_cast<int>(completion.RequestID),
        static_cast<int>(completion.ReferenceID), std::string(fieldText(completion.ReferenceData)).c_str());
    if (m_pendingRequests.find(completion.RequestID) != MESSAGE_SYNC_REQUEST) {
        // Not one of ours: it must not finish the start-up while synchronisations are still under way or
        // before any was sent.
        return;
    }
    receiverList(ReceiverKind::Order).post(MsgSyncCompletionEvent(completion.ReferenceID));
    m_pendingRequests.erase(completion.RequestID);
    // The synchronisations run side by side and may complete in any order; only the one that
    // empties the table ends the start-up.
    if (m_pendingRequests.size() == 0) {
        markInitialised();
    }
}

// Can run more than once: a synchronisation sent by onPositionReport after the start-up also ends
// here when it completes. By then dispatchPositions has usually used up the reports, and the call
// mainly posts the logical positions again.
void TradeClient::markInitialised() {
    m_initialised = true;
    dispatchPositions();
    receiverList(ReceiverKind::Order).post(MsgSyncCompletionEvent(0));
}

// ---- dispatch ----------------------------------------------------------------------------------------

void TradeClient::dispatchAll() {
    dispatchSecurityDefinitions();
    dispatchPositions();
    dispatchOrderMessages();
    sendMessageSyncRequests();
    if (m_pendingRequests.size() == 0) {
        // No account to synchronise: nothing will complete, so the start-up is complete now.
        markInitialised();
    }
}

void TradeClient::dispatchSecurityDefinitions() {
    writeLog(LM_INFO, "Trade Client - Dispatch all security definitions ...");
    for (const auto& [id, definition] : m_cachedDefinitions) {
        // Definitions with legs are published only when strategies are enabled; the others always
        // are.
        if (m_strategyEnabled || definition.LegNumber < 1) {
            addSecurityDefinition(definition);
        }
    }
    // Id 0 with the flag true closes the batch; the events for single securities carry their id
    // and false.
    receiverList(ReceiverKind::Security).post(SecurityEvent(0, true));
}

void TradeClient::addSecurityDefinition(const SecurityDefinition& definition) {
    // The cache gets its own heap copy, so erasing an entry from m_cachedDefinitions does not
    // touch what find returns. It is set before the event is posted, so a receiver can already
    // look the id up.
    m_caches.securities.set(definition.SecurityID, new SecurityDefinition(definition));
    receiverList(ReceiverKind::Security).post(SecurityEvent(definition.SecurityID, false));
}

// Works in two parts: it turns the collected reports into logical positions, then posts every
// logical position, old ones included. The second part runs even when no report is waiting.
void TradeClient::dispatchPositions() {
    if (!m_positionReports.empty()) {
        writeLog(LM_INFO, "Trade Client - Process all positions ...");
        for (const PositionReport& report : m_positionReports) {
            const int count = std::min<int>(report.ItemNumber, kMaxPositions);
            for (int i = 0; i < count; ++i) {
                // A copy, because PositionType may be rewritten below while the stored report is
                // const here.
                PositionItem item = report.Positions[i];
                if (item.StrategyID != 0 && !m_strategyEnabled) {
                    continue;
                }
                const SecurityDefinition* definition = m_caches.securities.find(item.Security);
                if (definition == nullptr) {
                    writeLog(LM_ERROR, "Trade Client - Position - The SecurityID <%d> can't be found",
                             static_cast<int>(item.Security));
                    continue;
                }
                if (definition->SecurityType == kSecurityTypeSpread) {
                    writeLog(LM_ERROR, "Trade Client - Position - Invalid position on spread contract <%d>",
                             static_cast<int>(item.Security));
                    continue;
                }
                // Type 7 is treated as type 0. Any other type passes the checks but creates no
                // position.
                if (item.PositionType == 7) {
                    item.PositionType = 0;
                }
                if (item.PositionType == 0) {
                    m_caches.logicalPositions.createFromPositionReport(item);
                }
            }
        }
        // Without this, the next call would feed the same reports into the logical positions
        // again.
        m_positionReports.clear();
    }
    writeLog(LM_INFO, "Trade Client - Dispatch all logical positions ...");
    for (const auto& [key, position] : m_caches.logicalPositions.allPositions()) {
        // A position may exist before its definition is known. Each call tries again to attach
        // one, and the position is posted even if none is found.
        if (position->getSecurityDefinition() == nullptr) {
            if (const SecurityDefinition* definition =
                    m_caches.securities.find(position->getInstrumentID())) {
                position->setSecurityDefinition(definition);
            }
        }
        postLogicalPosition(position->getAccountID(), position->getStrategyID(), position->getInstrumentID());
    }
}

// Runs the stored messages in their stored order through the functions that process orders,
// passing false where onReceived passes true for live reports and rejects. The finish event is
// posted even when nothing was stored.
void TradeClient::dispatchOrderMessages() {
    const std::size_t n = m_storedOrderMessages.size();
    if (n != 0) {
        writeLog(LM_INFO, "Trade Client - Dispatch all security orders ...");
        const bool progress = n > kProgressThreshold;
        if (progress) {
            receiverList(ReceiverKind::OrderProgress).post(OrderMessageProgressEvent(0, static_cast<int>(n)));
        }
        for (std::size_t i = 0; i < n; ++i) {
            // The functions below take a pointer to a modifiable message, so they get a copy and
            // the stored one stays as it was.
            Order message = m_storedOrderMessages[i];
            switch (message.MsgType) {
            case ORDER_SINGLE:
            case ORDER_CANCEL_REPLACE_REQUEST:
            case ORDER_CANCEL_REQUEST:
                sendOrderMessage(&message, false);
                break;
            case EXECUTION_REPORT:
                onExecutionReport(&message, false);
                break;
            case ORDER_CANCEL_REJECT:
                onOrderCancelReject(&message, false);
                break;
            default:
                break;
            }
            if (progress && (i + 1) % kProgressStep == 0) {
                receiverList(ReceiverKind::OrderProgress)
                    .post(OrderMessageProgressEvent(static_cast<int>(i + 1), static_cast<int>(n)));
            }
        }
        // Posts the closing event when the loop did not end on a full step. For 1050 messages the
        // loop posts 100 to 1000 and this posts 1050; for 1100 the loop has already posted the
        // end.
        if (progress && n % kProgressStep != 0) {
            receiverList(ReceiverKind::OrderProgress)
                .post(OrderMessageProgressEvent(static_cast<int>(n), static_cast<int>(n)));
        }
    }
    receiverList(ReceiverKind::Order).post(OrderReplayFinishEvent());
}

// Posts the account's known reports and rejects again from the order books, without running them
// through the handlers, so the books are not changed. Order requests in a book are skipped.
void TradeClient::replayAccountOrders(std::uint32_t accountID) {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    for (OrderBook* book : m_caches.orderBooks.values()) {
        for (const std::uint32_t orderID : book->allOrders()) {
            // The account of an order's last message decides for the whole order.
            if (book->lastMessage(orderID).AccountID != accountID) {
                continue;
            }
            for (const Order& message : book->messages(orderID)) {
                if (message.MsgType == EXECUTION_REPORT) {
                    receiverList(ReceiverKind::Order).post(ExecutionReportEvent(message, true));
                } else if (message.MsgType == ORDER_CANCEL_REJECT) {
                    // The book's message is const and stays unchanged; only the copy in the event
                    // is marked as rejected.
                    Order copy = message;
                    copy.ExecType = ExecType::Rejected;
                    receiverList(ReceiverKind::Order).post(OrderCancelRejectEvent(copy, true));
                }
            }
        }
    }
}
