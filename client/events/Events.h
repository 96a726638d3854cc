#pragma once
// The events that carry news from the trade client (and between a few windows) to the windows. Each class
// has its own type, Qt's first user event type plus a number from 1 to 59, and carries a copy of a record
// or a few values. Receivers test QEvent::type() against the class's kType and cast.
//
// Every class is copyable: EventReceiverList posts one heap copy per receiver. Record payloads are copied
// byte for byte, so no two receivers ever share a record; the one shared payload is the position snapshot
// of LogicalPositionReportEvent, which all copies hold through one reference-counted pointer.

#include "client/events/CoalescedDelivery.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/SessionRecords.h"

#include <QEvent>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

class LogicalPositionDetail;

// Common base of the family: fixes the type and makes copies with the derived class's copy constructor.
// A copy starts as a fresh event of the same type (not yet posted, not yet accepted).
template <class Derived, int Number> class AppEvent : public QEvent {
public:
    static_assert(Number >= 1 && Number <= 59);
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + Number);

    QEvent* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

protected:
    AppEvent() : QEvent(kType) {}
    AppEvent(const AppEvent&) : QEvent(kType) {}
    AppEvent& operator=(const AppEvent&) = delete;
};

// A record held by value and copied byte for byte, padding included.
template <class Record> class RecordPayload {
public:
    static_assert(std::is_trivially_copyable_v<Record>);
    explicit RecordPayload(const Record& record) {
        std::memcpy(static_cast<void*>(&m_record), &record, sizeof(Record));
    }
    RecordPayload(const RecordPayload& other) {
        std::memcpy(static_cast<void*>(&m_record), &other.m_record, sizeof(Record));
    }
    RecordPayload& operator=(const RecordPayload& other) {
        std::memcpy(static_cast<void*>(&m_record), &other.m_record, sizeof(Record));
        return *this;
    }
    Record* get() { return &m_record; }
    const Record* get() const { return &m_record; }

private:
    Record m_record;
};

// One 32-bit id set at construction: a SecurityID, AccountID or ReferenceID.
class IDBase {
public:
    explicit IDBase(std::uint32_t id) : m_id(id) {}
    std::uint32_t getID() const { return m_id; }

private:
    std::uint32_t m_id;
};

// 1001: one per security definition received (finished false), then one with id 0 and finished true.
class SecurityEvent : public AppEvent<SecurityEvent, 1>, public IDBase {
public:
    SecurityEvent(std::uint32_t securityID, bool finished) : IDBase(securityID), m_finished(finished) {}
    bool isFinished() const { return m_finished; }

private:
    bool m_finished;
};

// 1002: the MarketDataRecord of this SecurityID changed; receivers read the newest copy from the trade
// client. The trade client posts it coalesced: while one is queued for a receiver no other of the same
// instrument is, and news that came meanwhile is followed by one more once it is gone. A copy (clone)
// never takes part in that.
class MarketDataUpdateEvent : public AppEvent<MarketDataUpdateEvent, 2>, public IDBase {
public:
    explicit MarketDataUpdateEvent(std::uint32_t securityID) : IDBase(securityID) {}
    MarketDataUpdateEvent(std::uint32_t securityID, std::shared_ptr<CoalescedDelivery> delivery)
        : IDBase(securityID), m_delivery(std::move(delivery)) {}
    MarketDataUpdateEvent(const MarketDataUpdateEvent& other) : AppEvent(other), IDBase(other) {}
    ~MarketDataUpdateEvent() override;

private:
    std::shared_ptr<CoalescedDelivery> m_delivery;
};

// 1004: an execution report; replay is true when it comes from the local database, false when live.
class ExecutionReportEvent : public AppEvent<ExecutionReportEvent, 4> {
public:
    ExecutionReportEvent(const Order& order, bool replay) : m_order(order), m_replay(replay) {}
    Order* getMessage() { return m_order.get(); }
    const Order* getMessage() const { return m_order.get(); }
    bool isReplay() const { return m_replay; }

private:
    RecordPayload<Order> m_order;
    bool m_replay;
};

// 1005: an order cancel reject, live or replayed.
class OrderCancelRejectEvent : public AppEvent<OrderCancelRejectEvent, 5> {
public:
    OrderCancelRejectEvent(const Order& order, bool replay) : m_order(order), m_replay(replay) {}
    Order* getMessage() { return m_order.get(); }
    const Order* getMessage() const { return m_order.get(); }
    bool isReplay() const { return m_replay; }

private:
    RecordPayload<Order> m_order;
    bool m_replay;
};

// 1007: bars of a bar request or of the current bar.
class BarDataUpdateEvent : public AppEvent<BarDataUpdateEvent, 7> {
public:
    explicit BarDataUpdateEvent(const BarData& data) : m_data(data) {}
    const BarData* getBarData() const { return m_data.get(); }

private:
    RecordPayload<BarData> m_data;
};

// 1008: the LOGON response.
class LogonEvent : public AppEvent<LogonEvent, 8> {
public:
    explicit LogonEvent(const LogonResponse& response) : m_response(response) {}
    const LogonResponse* getLogonResponse() const { return m_response.get(); }

private:
    RecordPayload<LogonResponse> m_response;
};

// 1009: a LOGOFF from the server.
class LogoffEvent : public AppEvent<LogoffEvent, 9> {
public:
    explicit LogoffEvent(const Logoff& logoff) : m_logoff(logoff) {}
    const Logoff* getLogoff() const { return m_logoff.get(); }

private:
    RecordPayload<Logoff> m_logoff;
};

// 1010: ticks of a tick request, or one tick the client built from market data.
class TickDataUpdateEvent : public AppEvent<TickDataUpdateEvent, 10> {
public:
    explicit TickDataUpdateEvent(const TickData& data) : m_data(data) {}
    const TickData* getTickData() const { return m_data.get(); }

private:
    RecordPayload<TickData> m_data;
};

// 1011: a chart window removes one of its indicators (posted to itself).
class DeleteIndicatorEvent : public AppEvent<DeleteIndicatorEvent, 11> {
public:
    DeleteIndicatorEvent(const QString& name, const QString& parameters)
        : m_name(name), m_parameters(parameters) {}
    const QString& getName() const { return m_name; }
    const QString& getParameters() const { return m_parameters; }

private:
    QString m_name;
    QString m_parameters;
};

// 1012: a chart window adds an indicator (posted to itself).
class AddIndicatorEvent : public AppEvent<AddIndicatorEvent, 12> {
public:
    AddIndicatorEvent(const QString& name, const QString& parameters)
        : m_name(name), m_parameters(parameters) {}
    const QString& getName() const { return m_name; }
    const QString& getParameters() const { return m_parameters; }

private:
    QString m_name;
    QString m_parameters;
};

// 1013: the connection to the server is up.
class ConnectedEvent : public AppEvent<ConnectedEvent, 13> {};

// 1014: the connection to the server is gone.
class DisConnectedEvent : public AppEvent<DisConnectedEvent, 14> {};

// 1016: the session ended: the Reason of a LOGOFF, or 0 for a lost connection or a failed recovery.
class NetworkIssueEvent : public AppEvent<NetworkIssueEvent, 16> {
public:
    explicit NetworkIssueEvent(int reason) : m_reason(reason) {}
    int getReason() const { return m_reason; }

private:
    int m_reason;
};

// 1017: a recovery logged on again.
class NetworkOKEvent : public AppEvent<NetworkOKEvent, 17> {};

// 1020: the currency list is complete.
class CurrencyOKEvent : public AppEvent<CurrencyOKEvent, 20> {};

// 1023: an order request the user sent (new, amend or cancel).
class UserOrderMessageEvent : public AppEvent<UserOrderMessageEvent, 23> {
public:
    explicit UserOrderMessageEvent(const Order& order) : m_order(order) {}
    Order* getMessage() { return m_order.get(); }
    const Order* getMessage() const { return m_order.get(); }

private:
    RecordPayload<Order> m_order;
};

// 1025: the main window's bar-type actions switch an instrument's chart to another bar type.
class BarDataTypeChangedEvent : public AppEvent<BarDataTypeChangedEvent, 25> {
public:
    BarDataTypeChangedEvent(std::uint32_t instrumentID, char barType)
        : m_instrumentID(instrumentID), m_barType(barType) {}
    char getBarType() const { return m_barType; }
    std::uint32_t getInstrumentID() const { return m_instrumentID; }

private:
    std::uint32_t m_instrumentID;
    char m_barType;
};

// 1026: the SecurityID chosen on the quote board.
class ContractChangedEvent : public AppEvent<ContractChangedEvent, 26>, public IDBase {
public:
    explicit ContractChangedEvent(std::uint32_t securityID) : IDBase(securityID) {}
};

// 1027: a chart's bar-data request is complete.
class DataReqCompletedEvent : public AppEvent<DataReqCompletedEvent, 27> {
public:
    DataReqCompletedEvent(std::uint32_t instrumentID, char barType)
        : m_instrumentID(instrumentID), m_barType(barType) {}
    char getBarType() const { return m_barType; }
    std::uint32_t getInstrumentID() const { return m_instrumentID; }

private:
    std::uint32_t m_instrumentID;
    char m_barType;
};

// 1028: new start-of-day liquidity of an account.
class LiquidityUpdateEvent : public AppEvent<LiquidityUpdateEvent, 28> {
public:
    LiquidityUpdateEvent(int accountID, double sodLiquidity)
        : m_accountID(accountID), m_sodLiquidity(sodLiquidity) {}
    int getAccountID() const { return m_accountID; }
    double getSODLiquidity() const { return m_sodLiquidity; }

private:
    int m_accountID;
    double m_sodLiquidity;
};

// 1029: the answer to a password change: success when the reply's result byte was '0'.
class PasswordChangeEvent : public AppEvent<PasswordChangeEvent, 29> {
public:
    explicit PasswordChangeEvent(bool success) : m_success(success) {}
    bool isSuccess() const { return m_success; }

private:
    bool m_success;
};

// 1030: the program must restart (a changed trade date).
class RestartAppEvent : public AppEvent<RestartAppEvent, 30> {};

// 1033: the current bars of an instrument for several bar types.
class BarSummaryUpdateEvent : public AppEvent<BarSummaryUpdateEvent, 33> {
public:
    explicit BarSummaryUpdateEvent(const BarSummary& summary) : m_summary(summary) {}
    const BarSummary* getBarSummary() const { return m_summary.get(); }

private:
    RecordPayload<BarSummary> m_summary;
};

// 1034: the quote board's new list of shown column keys (posted to itself).
class ColumnChangeEvent : public AppEvent<ColumnChangeEvent, 34> {
public:
    explicit ColumnChangeEvent(const QStringList& columns) : m_columns(columns) {}
    const QStringList& getColumns() const { return m_columns; }

private:
    QStringList m_columns;
};

// 1035: a BUSINESS_REJECT from the server.
class BusinessRejectEvent : public AppEvent<BusinessRejectEvent, 35> {
public:
    explicit BusinessRejectEvent(const BusinessReject& reject) : m_reject(reject) {}
    const BusinessReject* getBusinessReject() const { return m_reject.get(); }

private:
    RecordPayload<BusinessReject> m_reject;
};

// 1037: an account arrived in ACCOUNT_LIST.
class AccountDataEvent : public AppEvent<AccountDataEvent, 37>, public IDBase {
public:
    explicit AccountDataEvent(std::uint32_t accountID) : IDBase(accountID) {}
};

// 1038: the account list is complete.
class AccountDataFinishEvent : public AppEvent<AccountDataFinishEvent, 38> {};

// 1040: a message synchronisation completed (its ReferenceID), or 0 once all are complete.
class MsgSyncCompletionEvent : public AppEvent<MsgSyncCompletionEvent, 40>, public IDBase {
public:
    explicit MsgSyncCompletionEvent(std::uint32_t referenceID) : IDBase(referenceID) {}
};

// 1041: the replay of stored order messages is done.
class OrderReplayFinishEvent : public AppEvent<OrderReplayFinishEvent, 41> {};

// 1042: an order the client rejected itself.
class LocalRejectOrderEvent : public AppEvent<LocalRejectOrderEvent, 42> {
public:
    explicit LocalRejectOrderEvent(const Order& order) : m_order(order) {}
    Order* getMessage() { return m_order.get(); }
    const Order* getMessage() const { return m_order.get(); }

private:
    RecordPayload<Order> m_order;
};

// 1045: progress of the replay of stored order messages.
class OrderMessageProgressEvent : public AppEvent<OrderMessageProgressEvent, 45> {
public:
    OrderMessageProgressEvent(int done, int total) : m_done(done), m_total(total) {}
    int getDone() const { return m_done; }
    int getTotal() const { return m_total; }

private:
    int m_done;
    int m_total;
};

// 1046: a CN_LIQUIDITY_UPDATE.
class CnLiquidityUpdateEvent : public AppEvent<CnLiquidityUpdateEvent, 46> {
public:
    explicit CnLiquidityUpdateEvent(const LiquidityUpdate& update) : m_update(update) {}
    const LiquidityUpdate* getLiquidityUpdate() const { return m_update.get(); }

private:
    RecordPayload<LiquidityUpdate> m_update;
};

// 1047: a POSITION_UPDATE.
class CnPositionReportEvent : public AppEvent<CnPositionReportEvent, 47> {
public:
    explicit CnPositionReportEvent(const PositionUpdate& update) : m_update(update) {}
    const PositionUpdate* getPositionUpdate() const { return m_update.get(); }

private:
    RecordPayload<PositionUpdate> m_update;
};

// 1048: a logical position changed. The snapshot is made once by the trade client; every copy of the event
// shares it and the last copy frees it. Receivers only read it. The trade client posts it coalesced, one
// queued per window and position: news that came while it waited is followed by one more event, whose
// snapshot refresh() takes when it is posted. A copy (clone) never takes part in that.
class LogicalPositionReportEvent : public AppEvent<LogicalPositionReportEvent, 48> {
public:
    using Refresh = std::function<std::shared_ptr<LogicalPositionDetail>()>;

    LogicalPositionReportEvent(std::uint32_t accountID, std::uint32_t strategyID, std::uint32_t instrumentID,
                               std::shared_ptr<LogicalPositionDetail> position)
        : m_accountID(accountID), m_strategyID(strategyID), m_instrumentID(instrumentID),
          m_position(std::move(position)) {}
    LogicalPositionReportEvent(std::uint32_t accountID, std::uint32_t strategyID, std::uint32_t instrumentID,
                               std::shared_ptr<LogicalPositionDetail> position,
                               std::shared_ptr<CoalescedDelivery> delivery, std::uint64_t key,
                               Refresh refresh)
        : m_accountID(accountID), m_strategyID(strategyID), m_instrumentID(instrumentID),
          m_position(std::move(position)), m_delivery(std::move(delivery)), m_key(key),
          m_refresh(std::move(refresh)) {}
    LogicalPositionReportEvent(const LogicalPositionReportEvent& other)
        : AppEvent(other), m_accountID(other.m_accountID), m_strategyID(other.m_strategyID),
          m_instrumentID(other.m_instrumentID), m_position(other.m_position) {}
    ~LogicalPositionReportEvent() override;
    std::uint32_t getAccountID() const { return m_accountID; }
    std::uint32_t getStrategyID() const { return m_strategyID; }
    std::uint32_t getInstrumentID() const { return m_instrumentID; }
    const std::shared_ptr<LogicalPositionDetail>& getPosition() const { return m_position; }

private:
    std::uint32_t m_accountID;
    std::uint32_t m_strategyID;
    std::uint32_t m_instrumentID;
    std::shared_ptr<LogicalPositionDetail> m_position;
    std::shared_ptr<CoalescedDelivery> m_delivery;
    std::uint64_t m_key = 0;
    Refresh m_refresh;
};

// 1058: the user gained or lost an account.
class UserAccountRelationUpdateEvent : public AppEvent<UserAccountRelationUpdateEvent, 58> {
public:
    UserAccountRelationUpdateEvent(std::uint32_t accountID, char updateType)
        : m_accountID(accountID), m_updateType(updateType) {}
    std::uint32_t getAccountID() const { return m_accountID; }
    char getUpdateType() const { return m_updateType; }

private:
    std::uint32_t m_accountID;
    char m_updateType;
};

// 1059: the quote board asks the main window to open a ladder for an instrument at a screen position.
class OpenReflectorEvent : public AppEvent<OpenReflectorEvent, 59> {
public:
    OpenReflectorEvent(std::uint32_t instrumentID, const QPoint& position)
        : m_instrumentID(instrumentID), m_position(position) {}
    std::uint32_t getInstrumentID() const { return m_instrumentID; }
    const QPoint& getPosition() const { return m_position; }

private:
    std::uint32_t m_instrumentID;
    QPoint m_position;
};
