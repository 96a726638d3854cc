#pragma once
// The day's orders as a comma-separated text file: the latest state of every order, its fills, or every
// message of every order. The main window asks for the file name ("Save As", filter "Csv Files (*.csv);;All
// Files (*.*)"), builds one exporter with the name and the kind, calls exportToFile and drops it.
//
// Format: text lines; the header line "OrdStatus, Side, OrdType, ... ExecID, Text"; one line of 22 values
// per message, separated by ", " (the order texts of the diagnostic log without labels), prices with every
// decimal they have. A value holding a comma, a double quote or a line break is put in double quotes (its
// quotes doubled), so a CSV reader that skips the blank after each comma reads it back whole; every other
// line is written as it is. A text that came from outside (user, account, exchange, instrument code,
// ExecID, Text) and starts with "=", "+" or "@" gets a leading apostrophe, so a spreadsheet shows it
// instead of running it as a formula. A message whose account or instrument is not cached gives an empty
// line.

#include "client/wire/Order.h"

#include <QtGlobal>

#include <memory>
#include <string>

class QFile;
class TradeCaches;
class TradeClient;

class OrderCsvExporter {
public:
    // The kinds of export.
    static constexpr char kOrders = 0;         // the latest execution report of every order
    static constexpr char kFills = 1;          // every fill of every order
    static constexpr char kOrdersAndFills = 2; // every message of every order, a blank line after each order

    OrderCsvExporter(TradeClient& client, const std::string& fileName, char kind);
    ~OrderCsvExporter();
    Q_DISABLE_COPY_MOVE(OrderCsvExporter)

    // Writes the file (an existing one is replaced): false when it can't be opened for writing or a write,
    // the flush or the close fails; true once everything was written and the file closed. The instruments
    // come in ascending id, their orders in ascending OrderID; two blank lines end each instrument.
    bool exportToFile();

    // The line of one message without its line end; empty when its account or instrument is not cached.
    static std::string recordText(const TradeCaches& caches, const Order& order);

private:
    bool writeHeader();
    bool writeLine(const Order& order);
    bool writeBlankLine();
    bool write(const std::string& text);

    TradeClient& m_client;
    std::string m_fileName; // UTF-8
    char m_kind;
    std::unique_ptr<QFile> m_file;
};
