/*
 * Puts a receiver on one list of the trade client per distinct kind and takes it off those same
 * lists on destruction.
 */
#include "shell/ReceiverSubscription.h"

#include "client/tradeclient/TradeClient.h"
#include "shell/ShellClient.h"

#include <algorithm>

// The client is looked up once, here. A later setShellTradeClient() does not move this
// subscription, so the destructor removes the receiver from the client it was added to.
ReceiverSubscription::ReceiverSubscription(QObject* receiver, std::initializer_list<ReceiverKind> kinds)
    : ReceiverSubscription(receiver, kinds, shellTradeClient()) {}

ReceiverSubscription::ReceiverSubscription(QObject* receiver, std::initializer_list<ReceiverKind> kinds,
                                           TradeClient& client)
    : m_receiver(receiver), m_client(&client) {
    for (const ReceiverKind kind : kinds) {
        // A kind named twice would deliver every event twice.
        if (std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end()) {
            continue;
        }
        m_kinds.push_back(kind);
        m_client->receivers(kind).add(m_receiver);
    }
}

ReceiverSubscription::~ReceiverSubscription() {
    for (const ReceiverKind kind : m_kinds) {
        m_client->receivers(kind).remove(m_receiver);
    }
}
