#pragma once
// The trade client that the shell's windows talk to: TradeClient::instance(), the one of the process,
// unless a test has put its own (a client logged on to the simulator, tests/support/SimSession.h).
// Windows of every area reach the client through shellTradeClient(), never through a pointer of their own.

class TradeClient;

TradeClient& shellTradeClient();
// Replaces the client for the windows built afterwards; null goes back to TradeClient::instance(). Tests
// only; main thread.
void setShellTradeClient(TradeClient* client);
