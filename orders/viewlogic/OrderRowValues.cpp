/*
 * Turns order messages into the codes, texts, row keys and actions that the order tables work
 * with. A character is stored as its decimal number, and the text functions read that number back
 * to build the shown text again. The decision on an execution report looks at ExecType first and
 * goes by OrdStatus for restatements, so the two switches have to stay in step. No state is kept
 * between calls.
 */
#include "orders/viewlogic/OrderRowValues.h"

#include "app/core/Vocabulary.h"
#include "client/wire/Order.h"
#include "client/wire/WireCodec.h"

namespace {

const QLatin1Char kSyntheticMark('#');

} // namespace

// The step through unsigned char keeps codes above 127 positive where char is signed: byte 0xE9
// becomes "233", which codeFromText accepts, and not "-23", which it would refuse.
QString codeText(char code) {
    return QString::number(static_cast<int>(static_cast<unsigned char>(code)));
}

char codeFromText(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range is checked before narrowing, so 310 gives 0 and does not wrap round to '6' (54).
    return ok && value > 0 && value < 256 ? static_cast<char>(value) : '\0';
}

bool hasSyntheticType(std::uint32_t orderInfoMask) {
    return (orderInfoMask & kOrderInfoSynthetic) != 0;
}

QString orderTypeCode(char ordType, std::uint32_t orderInfoMask) {
    const QString code = codeText(ordType);
    return hasSyntheticType(orderInfoMask) ? kSyntheticMark + code : code;
}

QString orderTypeCellText(char ordType, std::uint32_t orderInfoMask) {
    const QString text = ordTypeText(ordType);
    return hasSyntheticType(orderInfoMask) ? kSyntheticMark + text : text;
}

QString orderTypeTextFromCode(const QString& code) {
    if (code.isEmpty()) {
        return QString();
    }
    // The mark is cut off before parsing, because "#54" as a whole is no number and would come
    // back as code 0.
    const bool synthetic = code.startsWith(kSyntheticMark);
    const QString text = ordTypeText(codeFromText(synthetic ? code.mid(1) : code));
    return synthetic ? kSyntheticMark + text : text;
}

bool isBalanceCanceled(const Order& order) {
    // With OrderQty 5, a cancel at CumQty 2 counts, while one at 0 or at 5 keeps its plain
    // canceled status.
    return order.OrdStatus == OrdStatus::Canceled && order.CumQty > 0 && order.CumQty < order.OrderQty;
}

char historyStatus(const Order& order) {
    return isBalanceCanceled(order) ? OrdStatus::BalanceCanceled : order.OrdStatus;
}

QString orderReasonText(const Order& order) {
    const std::string_view text = fieldText(order.Text);
    if (!text.empty()) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return rejectReasonText(order.OrdRejReason);
}

std::uint64_t orderRowKey(std::uint32_t orderID, std::uint32_t clOrdID) {
    // OrderIDs fill the low 32 bits; unnumbered orders sit above them by ClOrdID.
    return orderID != 0 ? orderID : (std::uint64_t{1} << 32) | clOrdID;
}

std::uint64_t orderRowKey(const Order& order) {
    return orderRowKey(order.OrderID, order.ClOrdID);
}

bool fillEndsOrder(const Order& report) {
    return OrdStatus::isEnded(report.OrdStatus);
}

namespace {

// Reached only for restatements. A status without a case here leaves the row as it is.
WorkingReportAction byStatus(const Order& report, bool spreadLegFill) {
    switch (report.OrdStatus) {
    case OrdStatus::New:
        return WorkingReportAction::Acknowledge;
    case OrdStatus::PartiallyFilled:
    case OrdStatus::Filled:
        return spreadLegFill ? WorkingReportAction::Ignore : WorkingReportAction::Fill;
    case OrdStatus::DoneForDay:
    case OrdStatus::Canceled:
    case OrdStatus::Expired:
        return WorkingReportAction::End;
    case OrdStatus::Replaced:
        return WorkingReportAction::Replace;
    case OrdStatus::Rejected:
        return WorkingReportAction::Reject;
    default:
        return WorkingReportAction::Ignore;
    }
}

} // namespace

WorkingReportAction workingReportAction(const Order& report, bool spreadLegFill) {
    switch (report.ExecType) {
    case ExecType::New:
        return WorkingReportAction::Acknowledge;
    case ExecType::PartialFill:
    case ExecType::Fill:
    case ExecType::Trade:
        return spreadLegFill ? WorkingReportAction::Ignore : WorkingReportAction::Fill;
    case ExecType::Canceled:
    case ExecType::DoneForDay:
    case ExecType::Expired:
        return WorkingReportAction::End;
    case ExecType::Replaced:
        return WorkingReportAction::Replace;
    case ExecType::Stopped:
        // A stop report counts only with status New; with any other status the row is left alone.
        return report.OrdStatus == OrdStatus::New ? WorkingReportAction::Stop : WorkingReportAction::Ignore;
    case ExecType::Rejected:
        return WorkingReportAction::Reject;
    case ExecType::Restated:
        // Without this test a restatement with status New and OrderID 0 would come out of byStatus
        // as Acknowledge, with no number to give the row.
        if (report.OrderID == 0 || report.OrdStatus == OrdStatus::PendingNew) {
            return WorkingReportAction::Ignore;
        }
        return byStatus(report, spreadLegFill);
    default:
        return WorkingReportAction::Ignore;
    }
}
