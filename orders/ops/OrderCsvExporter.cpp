#include "orders/ops/OrderCsvExporter.h"

#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/MsgType.h"
#include "client/wire/OrderBook.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Significant digits of the prices: every decimal a price of a few hundred thousand has, none of the
// binary noise beyond.
constexpr int kPriceDigits = 15;

// The positions of the values that are texts from outside, not codes or numbers.
constexpr std::size_t kTextFields[] = {3, 5, 6, 7, 20, 21};

bool isFill(const Order& message) {
    return message.MsgType == EXECUTION_REPORT &&
           (message.ExecType == ExecType::PartialFill || message.ExecType == ExecType::Fill ||
            message.ExecType == ExecType::Trade);
}

// A text from outside that a spreadsheet would take for a formula ("=", "+", "-", "@", or a tab or
// carriage return before one) is written behind an apostrophe, so it opens as the text it is. Numbers are
// never prefixed: a negative price stays a number.
bool startsLikeAFormula(const std::string& value) {
    return !value.empty() && std::string_view("=+-@\t\r").find(value[0]) != std::string_view::npos;
}

std::string csvField(std::string value, bool text) {
    if (text && startsLikeAFormula(value)) {
        value.insert(0, 1, '\'');
    }
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace

OrderCsvExporter::OrderCsvExporter(TradeClient& client, const std::string& fileName, char kind)
    : m_client(client), m_fileName(fileName), m_kind(kind) {}

OrderCsvExporter::~OrderCsvExporter() = default;

std::string OrderCsvExporter::recordText(const TradeCaches& caches, const Order& order) {
    const std::vector<std::string> values = orderFieldValues(caches, order, kPriceDigits);
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        const bool text =
            std::find(std::begin(kTextFields), std::end(kTextFields), i) != std::end(kTextFields);
        line += csvField(values[i], text);
    }
    return line;
}

bool OrderCsvExporter::exportToFile() {
    m_file = std::make_unique<QFile>(QString::fromStdString(m_fileName));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        writeLog(LM_ERROR, "Order Export - can't open <%s> for writing - %s", m_fileName.c_str(),
                 qPrintable(m_file->errorString()));
        return false;
    }
    bool ok = writeHeader();
    for (const std::uint32_t instrumentID : m_client.orderBookIds()) {
        // The lines of the instrument, taken from the book first; a blank line is an empty entry.
        std::vector<std::optional<Order>> lines;
        const bool hasBook = m_client.withOrderBook(instrumentID, [&](const OrderBook& book) {
            std::vector<std::uint32_t> orders = book.allOrders();
            std::sort(orders.begin(), orders.end());
            for (const std::uint32_t orderID : orders) {
                if (m_kind == kOrders) {
                    lines.emplace_back(book.lastExecutionReport(orderID));
                    continue;
                }
                for (const Order& message : book.messages(orderID)) {
                    if (m_kind == kOrdersAndFills || isFill(message)) {
                        lines.emplace_back(message);
                    }
                }
                if (m_kind == kOrdersAndFills) {
                    lines.emplace_back(std::nullopt);
                }
            }
        });
        if (!hasBook) {
            continue;
        }
        for (const std::optional<Order>& line : lines) {
            ok = ok && (line ? writeLine(*line) : writeBlankLine());
        }
        ok = ok && writeBlankLine() && writeBlankLine();
    }
    ok = ok && m_file->flush();
    m_file->close();
    ok = ok && m_file->error() == QFileDevice::NoError;
    if (!ok) {
        writeLog(LM_ERROR, "Order Export - writing <%s> failed - %s", m_fileName.c_str(),
                 qPrintable(m_file->errorString()));
    }
    return ok;
}

bool OrderCsvExporter::writeHeader() {
    return write(orderCsvHeader() + '\n');
}

bool OrderCsvExporter::writeLine(const Order& order) {
    return write(recordText(m_client, order) + '\n');
}

bool OrderCsvExporter::writeBlankLine() {
    return write("\n");
}

bool OrderCsvExporter::write(const std::string& text) {
    return m_file->write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}
