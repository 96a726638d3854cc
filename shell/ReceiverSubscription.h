#pragma once
// How a window receives the trade client's news: it holds one ReceiverSubscription, built with the window
// and the kinds of news it wants; the subscription adds the window to those receiver lists of the trade
// client and removes it from every one of them when it is destroyed (with the window, before the window's
// QObject part goes). Events then arrive in the window's customEvent.
//
//   class QuoteBoard : public QWidget {
//       ...
//       ReceiverSubscription m_subscription{this, {ReceiverKind::Security, ReceiverKind::MarketData}};
//   };
//
// The client is shellTradeClient() (the process's, or a test's session client); it outlives the windows.

#include "client/events/ReceiverKind.h"

#include <initializer_list>
#include <vector>

class QObject;
class TradeClient;

class ReceiverSubscription {
public:
    ReceiverSubscription(QObject* receiver, std::initializer_list<ReceiverKind> kinds);
    ReceiverSubscription(QObject* receiver, std::initializer_list<ReceiverKind> kinds, TradeClient& client);
    ~ReceiverSubscription();
    ReceiverSubscription(const ReceiverSubscription&) = delete;
    ReceiverSubscription& operator=(const ReceiverSubscription&) = delete;

    const std::vector<ReceiverKind>& kinds() const { return m_kinds; }
    TradeClient& client() const { return *m_client; }

private:
    QObject* m_receiver;
    TradeClient* m_client;
    std::vector<ReceiverKind> m_kinds; // each once
};
