/*
 * Hands out the registered trade client, or the process-wide instance while none is registered,
 * deciding anew at each call.
 */
#include "shell/ShellClient.h"

#include "client/tradeclient/TradeClient.h"

namespace {

TradeClient*& registeredClient() {
    static TradeClient* client = nullptr;
    return client;
}

} // namespace

TradeClient& shellTradeClient() {
    TradeClient* client = registeredClient();
    return client ? *client : *TradeClient::instance();
}

void setShellTradeClient(TradeClient* client) {
    registeredClient() = client;
}
