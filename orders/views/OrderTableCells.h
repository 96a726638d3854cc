#pragma once
// What the order tables (working orders, history, details) share in building their cells: the texts of an
// instrument and an account, the table's common set-up, cell alignment, and the one handler around every
// event of an order window.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QAbstractItemView;
class QAction;
class QWidget;
class QTableWidget;
class QTableWidgetItem;
class QHeaderView;
class QTimer;
class TradeClient;
struct Order;
struct SecurityDefinition;

QString exchangeText(const SecurityDefinition& definition);
QString instrumentText(const SecurityDefinition& definition);
// The account's code, empty when the account is not cached.
QString accountCodeText(const TradeClient& client, std::uint32_t accountID);

// Where the working-order and history tables keep the cells they share.
struct OrderTableColumns {
    int type;
    int tif;
    int status;
    int exchange;
    int instrument;
    int account;
    int side;
    int lots;
    int price;
    int price2;
    int filled;
    int avgPrice;
    int extInfo;
    int time;
    int instrumentId;
    int clOrdId;
};

// Writes the cells of one row as setTableText, setTableValue, alignCell and QTableWidget::setItem do,
// but a cell that has no item yet gets a new one whose whole content is set before it joins the table,
// on commit (or destruction): an item in a table tells the views of every change, so a new cell filled in
// place costs a change for its creation, its text, its what's-this and its alignment. Cells that have an
// item are written in place at once. A sorting table moves rows as their cells change, so there every
// cell is written in place.
class RowCellWriter {
public:
    RowCellWriter(QTableWidget* table, int row);
    ~RowCellWriter();
    RowCellWriter(const RowCellWriter&) = delete;
    RowCellWriter& operator=(const RowCellWriter&) = delete;

    // The text, and a non-empty what's-this (an empty one leaves the cell's alone).
    void setText(int column, const QString& value, const QString& whatsThis = QString());
    void setValue(int column, const QVariant& value);
    // The alignment of a cell that has an item, always vertically centred.
    void align(int column, Qt::Alignment horizontal);
    // Puts the item in the cell in place of any other (which is deleted); takes it.
    void setItem(int column, QTableWidgetItem* item);
    // Hands the new items to the table, in the order they were made.
    void commit();

private:
    QTableWidgetItem* existing(int column) const;
    QTableWidgetItem* itemOf(int column);

    QTableWidget* m_table;
    int m_row;
    bool m_staging;
    std::vector<std::pair<int, QTableWidgetItem*>> m_new;
};

// Fills the shared cells of a row from an order message and its instrument: TIF, exchange, instrument,
// account (its id behind the code), side, lots, second price, filled, average price, extra information,
// time, instrument id and ClOrdID, with their alignments. The view fills the rest (id, type, status,
// price) in its own way, through the same writer before this.
void fillSharedOrderCells(RowCellWriter& cells, const OrderTableColumns& columns, const Order& order,
                          const SecurityDefinition& definition, const TradeClient& client, const QString& buy,
                          const QString& sell);

// A language change: every row's type, TIF, status, side and extra texts again from their stored codes
// (a missing cell is left alone), and the exchange and instrument texts from the instrument's definition.
void retranslateOrderRows(QTableWidget* table, const OrderTableColumns& columns, const TradeClient& client,
                          const QString& buy, const QString& sell);

// timeText(t, false) of the order tables: the text of the last time asked for is kept, since a stream
// of reports carries the same second again and again and each conversion reads the time zone anew.
QString orderTimeText(std::uint64_t transactTime);

// The current language's fonts on the window (WidgetFontApplier) and, when the language has a setting
// for "QAction", on its actions; false (nothing changed) when the language has no fonts.
bool applyWindowFonts(QWidget* window, std::initializer_list<QAction*> actions);

// Rows selected whole, the given columns hidden, a plain item prototype; the horizontal header's last
// section stretches, framed as a plain styled panel without a line; rows 24 pixels high, the vertical
// header hidden; alternating row colours.
void setUpOrderTable(QTableWidget* table, std::initializer_list<int> hiddenColumns);

// The alignment of a cell that exists, always vertically centred.
void alignCell(QTableWidget* table, int row, int column, Qt::Alignment horizontal);

// A cell's text read as an unsigned decimal; 0 for a missing cell or another text.
std::uint32_t cellNumber(const QTableWidget* table, int row, int column);

// Keeps a view's texts uncut: plan sets the view's planned widths; then the visible columns from
// firstColumn on that are too narrow for their header or cells get the room they need from the others
// (fitColumnWidths). Fitted at once on every resize, and a quarter of a second after the rows or texts
// changed: a stream of reports measures the cells a few times a second, not once per report.
class ColumnFitter {
public:
    static constexpr int kFitDelayMs = 250;

    ColumnFitter(QAbstractItemView* view, QHeaderView* header, std::function<void()> plan,
                 int firstColumn = 0);
    ColumnFitter(const ColumnFitter&) = delete;
    ColumnFitter& operator=(const ColumnFitter&) = delete;

    // Fits after the delay; any number of calls meanwhile make one fit.
    void schedule();
    void fitNow();

private:
    QAbstractItemView* m_view;
    QHeaderView* m_header;
    std::function<void()> m_plan;
    int m_firstColumn;
    QTimer* m_timer;
};

// Runs handle inside one try block: a standard exception is logged as ERR under the prefix with its text,
// anything else as "<prefix> - unknown exception"; the event is dropped either way.
void handleGuarded(const char* logPrefix, const std::function<void()>& handle);
