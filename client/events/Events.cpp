// The event classes are header-only but for the coalesced market-data event's destructor; this unit also
// checks that the header stands on its own and that every class can be copied the way EventReceiverList
// copies it.

#include "client/events/Events.h"

#include <QCoreApplication>

LogicalPositionReportEvent::~LogicalPositionReportEvent() {
    if (m_delivery) {
        m_delivery->release(m_key, [this](QObject* receiver) {
            QCoreApplication::postEvent(
                receiver, new LogicalPositionReportEvent(m_accountID, m_strategyID, m_instrumentID,
                                                         m_refresh(), m_delivery, m_key, m_refresh));
        });
    }
}

MarketDataUpdateEvent::~MarketDataUpdateEvent() {
    if (m_delivery) {
        const std::uint32_t id = getID();
        m_delivery->release(id, [this, id](QObject* receiver) {
            QCoreApplication::postEvent(receiver, new MarketDataUpdateEvent(id, m_delivery));
        });
    }
}

static_assert(std::is_copy_constructible_v<ExecutionReportEvent>);
static_assert(std::is_copy_constructible_v<LogicalPositionReportEvent>);
static_assert(std::is_copy_constructible_v<ConnectedEvent>);
static_assert(SecurityEvent::kType == 1001 && OpenReflectorEvent::kType == 1059);
