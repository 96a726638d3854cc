// Receive dispatch: every body the connection delivers is decoded into a fresh record of its type and
// handed to that type's handler, one body after another under the dispatch mutex.

#include "client/tradeclient/TradeClient.h"

#include "app/core/Logger.h"

#include <exception>

namespace {

// Decodes the body into a zeroed local record (a body shorter than the record leaves the rest zero) and
// calls the handler with it.
template <class Record, class Handler> void decodeAndHandle(const char* body, unsigned length, Handler handler) {
    Record record;
    decodeMessage(body, length, record);
    handler(record);
}

} // namespace

void TradeClient::onReceived(const char* body, unsigned length) {
    if (body == nullptr || length == 0) {
        return;
    }
    // Depth of dispatches on this thread: a handler that feeds a body back in (tests, replays) nests.
    thread_local int depth = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
        ++depth;
        try {
            const auto type = static_cast<unsigned char>(body[0]);
            if (static_cast<unsigned char>(type - kLowestInboundMsgType) <= kHighestInboundMsgType - kLowestInboundMsgType &&
                isInboundMsgType(static_cast<char>(type))) {
                switch (static_cast<char>(type)) {
                case USER_ACCOUNT_RELATION_UPDATE:
                    decodeAndHandle<UserAccountRelationUpdate>(
                        body, length, [this](const auto& r) { onUserAccountRelationUpdate(r); });
                    break;
                case TICK_DATA_UPDATE:
                    decodeAndHandle<TickData>(body, length, [this](const auto& r) { onTickData(r); });
                    break;
                case LIQUIDITY_UPDATE:
                    decodeAndHandle<LiquidityUpdate>(body, length, [this](const auto& r) { onLiquidityUpdate(r); });
                    break;
                case CHALLENGE:
                    decodeAndHandle<Challenge>(body, length, [this](const auto& r) { onChallenge(r); });
                    break;
                case CHANGE_PASSWORD:
                    decodeAndHandle<LogonRequest>(body, length,
                                                  [this](const auto& r) { onChangePasswordResponse(r); });
                    break;
                case REQUEST_COMPLETION:
                    decodeAndHandle<RequestCompletion>(body, length,
                                                       [this](const auto& r) { onRequestCompletion(r); });
                    break;
                case BUSINESS_REJECT:
                    decodeAndHandle<BusinessReject>(body, length, [this](const auto& r) { onBusinessReject(r); });
                    break;
                case LOGOFF:
                    decodeAndHandle<Logoff>(body, length, [this](const auto& r) { onLogoff(r); });
                    break;
                case EXECUTION_REPORT: {
                    Order report;
                    decodeMessage(body, length, report);
                    if (report.TransactTime == 0) {
                        report.TransactTime = currentTime() & 0xFFFFFFFFull;
                    }
                    // Live order messages always belong to strategy 0; only replayed ones keep theirs.
                    report.StrategyID = 0;
                    onExecutionReport(&report, true);
                    break;
                }
                case ORDER_CANCEL_REJECT: {
                    Order reject;
                    decodeMessage(body, length, reject);
                    reject.StrategyID = 0;
                    onOrderCancelReject(&reject, true);
                    break;
                }
                case BAR_DATA_UPDATE:
                    decodeAndHandle<BarData>(body, length, [this](const auto& r) { onBarData(r); });
                    break;
                case LOGON:
                    decodeAndHandle<LogonResponse>(body, length, [this](const auto& r) { onLogonResponse(r); });
                    break;
                case POSITION_REPORT:
                    decodeAndHandle<PositionReport>(body, length, [this](const auto& r) { onPositionReport(r); });
                    break;
                case CURRENCY_UPDATE:
                    decodeAndHandle<CurrencyUpdate>(body, length, [this](const auto& r) { onCurrencyUpdate(r); });
                    break;
                case MARKET_DATA_SNAPSHOT_FULL_UPDATE:
                case MARKET_DATA_INCREMENTAL_REFRESH:
                    decodeAndHandle<MarketDataUpdate>(body, length,
                                                      [this](const auto& r) { onMarketDataUpdate(r); });
                    break;
                case CN_LIQUIDITY_UPDATE:
                    decodeAndHandle<LiquidityUpdate>(body, length,
                                                     [this](const auto& r) { onCnLiquidityUpdate(r); });
                    break;
                case BAR_SUMMARY:
                    decodeAndHandle<BarSummary>(body, length, [this](const auto& r) { onBarSummary(r); });
                    break;
                case ACCOUNT_LIST:
                    decodeAndHandle<AccountList>(body, length, [this](const auto& r) { onAccountList(r); });
                    break;
                case SECURITY_DEFINITION:
                    decodeAndHandle<SecurityDefinition>(body, length,
                                                        [this](const auto& r) { onSecurityDefinition(r, true); });
                    break;
                case SECURITY_LIST:
                    decodeAndHandle<SecurityList>(body, length, [this](const auto& r) { onSecurityList(r); });
                    break;
                case POSITION_UPDATE:
                    decodeAndHandle<PositionUpdate>(body, length, [this](const auto& r) { onPositionUpdate(r); });
                    break;
                default:
                    break;
                }
            }
        } catch (const std::exception& e) {
            writeLog(LM_ERROR, "Trade Client - C++ exception - %s", e.what());
        } catch (...) {
            writeLog(LM_ERROR, "Trade Client - unknown exception");
        }
        --depth;
    }
    if (depth > 0) {
        return; // the outermost dispatch still holds the mutex
    }
    // A LOGON or LOGOFF handler may have asked for the resend timer to start or stop; that waits for the
    // timer thread, which may itself be waiting for the dispatch mutex, so it happens only now.
    applyTimerRequest();
}
