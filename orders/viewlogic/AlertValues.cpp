/*
 * Turns order messages into the values and texts that fill and reject alerts show. The two
 * predicates sort the messages, the make functions copy what an alert needs out of the message and
 * the instrument definition, and the text functions work from that copy alone. An alert can
 * therefore be shown after the message and definition are gone.
 */
#include "orders/viewlogic/AlertValues.h"

#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/MsgType.h"
#include "client/wire/Order.h"
#include "client/wire/WireCodec.h"

namespace {

// Decodes the field as UTF-8 with the view's own length, so the conversion looks for no
// terminator, and copies the bytes.
template <std::size_t N> QString fieldString(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kSeparator = QStringLiteral(" \\ ");

} // namespace

bool isFillReport(const Order& message) {
    return message.MsgType == EXECUTION_REPORT &&
           (message.ExecType == ExecType::Trade || message.ExecType == ExecType::Fill ||
            message.ExecType == ExecType::PartialFill);
}

FillAlert makeFillAlert(const Order& report, const SecurityDefinition& definition,
                        const QString& accountCode) {
    FillAlert a;
    a.contract = fieldString(definition.InstrumentCode);
    a.side = report.Side;
    a.lastPx = report.LastPx;
    a.lastShares = report.LastShares;
    a.decimalPlace = definition.DecimalPlace;
    a.orderID = report.OrderID;
    a.account = accountCode;
    a.cumQty = report.CumQty;
    a.orderQty = report.OrderQty;
    return a;
}

QString fillBalanceText(const FillAlert& alert) {
    return QStringLiteral("W %1 \\ F %2")
        .arg(static_cast<qint64>(alert.orderQty) - alert.cumQty)
        .arg(alert.cumQty);
}

QString fillPriceText(const FillAlert& alert) {
    return priceText(alert.decimalPlace, static_cast<float>(alert.lastPx));
}

// A cancel reject counts by its MsgType alone; an execution report also needs the rejected
// ExecType.
bool isRejectMessage(const Order& message) {
    return message.MsgType == ORDER_CANCEL_REJECT ||
           (message.MsgType == EXECUTION_REPORT && message.ExecType == ExecType::Rejected);
}

RejectAlert makeRejectAlert(const Order& message, const SecurityDefinition* definition,
                            const QString& accountCode) {
    RejectAlert a;
    a.orderID = message.OrderID;
    a.account = accountCode;
    // Without a definition hasDefinition stays false, and the contract and details texts come out
    // empty; the order number, account and reason still show.
    if (definition != nullptr) {
        a.hasDefinition = true;
        a.exchange = fieldString(definition->SecurityExchange);
        a.instrumentCode = fieldString(definition->InstrumentCode);
        a.decimalPlace = definition->DecimalPlace;
    }
    a.side = message.Side;
    a.price = message.Price;
    a.orderQty = message.OrderQty;
    a.text = fieldString(message.Text);
    a.ordRejReason = message.OrdRejReason;
    return a;
}

QString orderIdText(std::uint32_t orderID) {
    return orderID == 0 ? QStringLiteral("N/A") : QString::number(orderID);
}

QString rejectContractText(const RejectAlert& alert) {
    return alert.hasDefinition ? alert.exchange + kSeparator + alert.instrumentCode : QString();
}

QString rejectDetailsText(const RejectAlert& alert, const QString& sideText) {
    if (!alert.hasDefinition) {
        return QString();
    }
    return sideText + kSeparator + priceText(alert.decimalPlace, static_cast<float>(alert.price)) +
           kSeparator + QString::number(alert.orderQty);
}

QString oneLine(const QString& text) {
    QString line = text;
    // The pair goes first: replaced one by one, its two characters would leave two blanks instead
    // of one.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

QString rejectReasonLine(const RejectAlert& alert) {
    // The message's own text wins; the reason code is put into words only when that text is empty.
    return oneLine(alert.text.isEmpty() ? rejectReasonText(alert.ordRejReason) : alert.text);
}
