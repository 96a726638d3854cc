/*
 * Supplies what the order tables share: cell texts made from orders and definitions, writing and
 * retranslating rows, reading numbers back, fitting columns and guarding event handlers.
 * fillSharedOrderCells stores raw codes in the what's-this of some cells, and retranslateOrderRows
 * later makes new texts from them, so the two must agree on the code kept in each column.
 * RowCellWriter gathers new cells for a row while sorting is off and hands them to the table on
 * commit. ColumnFitter measures the columns, lets its plan set first widths and then corrects
 * them.
 */
#include "orders/views/OrderTableCells.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/DisplayNames.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/viewlogic/ColumnFit.h"
#include "orders/viewlogic/OrderRowValues.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <exception>

namespace {

// N is taken from the array itself. The text goes on with an explicit length, because a
// string_view need not end in a null character, and its bytes are read as UTF-8.
template <std::size_t N> QString fieldString(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString exchangeText(const SecurityDefinition& definition) {
    return exchangeDisplayName(fieldString(definition.SecurityExchange));
}

QString instrumentText(const SecurityDefinition& definition) {
    return contractDisplayName(fieldString(definition.Symbol), fieldString(definition.InstrumentCode));
}

// An unknown account gives an empty text, not an error; callers that want to tell the two apart
// have to ask client.account themselves.
QString accountCodeText(const TradeClient& client, std::uint32_t accountID) {
    const std::optional<AccountRecord> account = client.account(accountID);
    return account ? fieldString(account->AccountCode) : QString();
}

QString orderTimeText(std::uint64_t transactTime) {
    // GUI thread only, as every caller.
    static unsigned lastTime = 0;
    // Remembers the last time and its text, so a run of equal times is formatted once: 100, 100,
    // 101 formats twice. The starting pair, 0 and its text, already matches, which makes a first
    // call with 0 correct.
    static QString lastText = timeText(0, false);
    const auto t = static_cast<unsigned>(transactTime);
    if (t != lastTime) {
        lastTime = t;
        lastText = timeText(t, false);
    }
    return lastText;
}

// Whether cells are held back is settled here from the table's sorting state, so sorting should
// not be switched while the writer lives.
RowCellWriter::RowCellWriter(QTableWidget* table, int row)
    : m_table(table), m_row(row), m_staging(!table->isSortingEnabled()) {}

// Cells still held back enter the table here, so the row must exist and keep its number until the
// writer is gone.
RowCellWriter::~RowCellWriter() {
    commit();
}

// Looks among the held-back cells first, since the table does not know them yet. Null means that
// the column has no cell in either place.
QTableWidgetItem* RowCellWriter::existing(int column) const {
    for (const auto& [c, item] : m_new) {
        if (c == column) {
            return item;
        }
    }
    return m_table->item(m_row, column);
}

QTableWidgetItem* RowCellWriter::itemOf(int column) {
    if (QTableWidgetItem* item = existing(column)) {
        return item;
    }
    auto* item = new QTableWidgetItem();
    // Until commit() a staged item belongs to no table and is reachable only through m_new.
    if (m_staging) {
        m_new.emplace_back(column, item);
    } else {
        m_table->setItem(m_row, column, item);
    }
    return item;
}

void RowCellWriter::setText(int column, const QString& value, const QString& whatsThis) {
    QTableWidgetItem* item = itemOf(column);
    item->setText(value);
    // An empty code leaves the stored one untouched, so a cell can get a new text without losing
    // its code; this call cannot clear a code.
    if (!whatsThis.isEmpty()) {
        item->setWhatsThis(whatsThis);
    }
}

// The value keeps its numeric type under the display role, so the table sorts it as a number: 9
// before 10, where texts would put "10" before "9".
void RowCellWriter::setValue(int column, const QVariant& value) {
    itemOf(column)->setData(Qt::DisplayRole, value);
}

void RowCellWriter::align(int column, Qt::Alignment horizontal) {
    if (QTableWidgetItem* item = existing(column)) {
        item->setTextAlignment(horizontal | Qt::AlignVCenter);
    }
}

// Takes ownership of the item and replaces what the column held. A staged cell is deleted by hand,
// because no table owns it yet; for one already in the table, QTableWidget::setItem deletes the
// old item.
void RowCellWriter::setItem(int column, QTableWidgetItem* item) {
    for (auto& [c, staged] : m_new) {
        if (c == column) {
            delete staged;
            staged = item;
            return;
        }
    }
    if (m_staging && !m_table->item(m_row, column)) {
        m_new.emplace_back(column, item);
    } else {
        m_table->setItem(m_row, column, item);
    }
}

void RowCellWriter::commit() {
    std::vector<std::pair<int, QTableWidgetItem*>> items;
    // The list is emptied before the items are handed over, so a second commit, such as the
    // destructor's after an explicit one, finds nothing to insert twice.
    items.swap(m_new);
    for (const auto& [column, item] : items) {
        m_table->setItem(m_row, column, item);
    }
}

// Writes the cells that order pages have in common. Type, status and price are left to the caller,
// and the price must be written first if it is to be aligned below.
void fillSharedOrderCells(RowCellWriter& cells, const OrderTableColumns& c, const Order& order,
                          const SecurityDefinition& definition, const TradeClient& client, const QString& buy,
                          const QString& sell) {
    const signed char decimals = definition.DecimalPlace;
    cells.setText(c.tif, timeInForceText(order.TimeInForce), codeText(order.TimeInForce));
    cells.setItem(c.exchange, new QTableWidgetItem(exchangeText(definition)));
    cells.setItem(c.instrument, new QTableWidgetItem(instrumentText(definition)));
    cells.setText(c.account, accountCodeText(client, order.AccountID), QString::number(order.AccountID));
    cells.setText(c.side, order.Side == '1' ? buy : sell, codeText(order.Side));
    cells.setValue(c.lots, order.OrderQty);
    cells.setText(c.price2, priceText(decimals, static_cast<float>(order.Price2)));
    cells.setValue(c.filled, order.CumQty);
    cells.setText(c.avgPrice, priceText(displayDecimals(decimals), static_cast<float>(order.AvgPx)));
    cells.setText(c.extInfo, orderExtraText(order, definition), orderExtraTooltip(order, definition));
    cells.setText(c.time, orderTimeText(order.TransactTime));
    cells.setValue(c.instrumentId, definition.SecurityID);
    cells.setValue(c.clOrdId, order.ClOrdID);
    // align() passes over columns without a cell, so the alignment has to come after the values.
    for (const int column : {c.account, c.side, c.extInfo}) {
        cells.align(column, Qt::AlignHCenter);
    }
    for (const int column : {c.lots, c.price, c.price2, c.filled, c.avgPrice, c.time}) {
        cells.align(column, Qt::AlignRight);
    }
}

void retranslateOrderRows(QTableWidget* table, const OrderTableColumns& c, const TradeClient& client,
                          const QString& buy, const QString& sell) {
    // A sorting table would move the rows while their texts change: sorted once, afterwards.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem* type = table->item(row, c.type)) {
            // Made from the stored code, as the present text is in the previous language and
            // cannot serve as a source.
            type->setText(orderTypeTextFromCode(type->whatsThis()));
        }
        if (QTableWidgetItem* tif = table->item(row, c.tif)) {
            tif->setText(timeInForceText(codeFromText(tif->whatsThis())));
        }
        if (QTableWidgetItem* status = table->item(row, c.status)) {
            status->setText(ordStatusText(codeFromText(status->whatsThis())));
        }
        if (QTableWidgetItem* side = table->item(row, c.side)) {
            side->setText(codeFromText(side->whatsThis()) == '1' ? buy : sell);
        }
        if (QTableWidgetItem* extra = table->item(row, c.extInfo)) {
            const QString text = chinaExchangeFlagText(client, extra->whatsThis());
            // No text for this code means that the cell's present text stays.
            if (!text.isEmpty()) {
                extra->setText(text);
            }
        }
        // The names need the definition, found through the row's InstrumentID cell. For an unknown
        // instrument the two cells keep their old names.
        if (const std::optional<SecurityDefinition> definition =
                client.security(cellNumber(table, row, c.instrumentId))) {
            if (QTableWidgetItem* exchange = table->item(row, c.exchange)) {
                exchange->setText(exchangeText(*definition));
            }
            if (QTableWidgetItem* instrument = table->item(row, c.instrument)) {
                instrument->setText(instrumentText(*definition));
            }
        }
    }
    // Puts back the state found on entry; switching sorting on makes the table sort itself at once
    // by the new texts.
    table->setSortingEnabled(sorting);
}

// Returns false, with nothing changed, when the current language has no font map.
bool applyWindowFonts(QWidget* window, std::initializer_list<QAction*> actions) {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (!fonts) {
        return false;
    }
    WidgetFontApplier(window, fonts).apply();
    const auto action = fonts->find("QAction");
    // Actions are not widgets, so their font is looked up under its own key; a missing or invalid
    // entry leaves them as they are.
    if (action != fonts->end() && action->second.isValid()) {
        for (QAction* a : actions) {
            a->setFont(action->second.toFont());
        }
    }
    return true;
}

// The column count must be set before this call, because hiding a column that does not exist yet
// has no effect.
void setUpOrderTable(QTableWidget* table, std::initializer_list<int> hiddenColumns) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const int column : hiddenColumns) {
        table->setColumnHidden(column, true);
    }
    // The table takes ownership of the prototype and clones it when it has to create a cell
    // itself.
    table->setItemPrototype(new QTableWidgetItem());
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(true);
    header->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    header->setLineWidth(0);
    table->verticalHeader()->setDefaultSectionSize(24);
    table->verticalHeader()->setHidden(true);
    table->setAlternatingRowColors(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void alignCell(QTableWidget* table, int row, int column, Qt::Alignment horizontal) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setTextAlignment(horizontal | Qt::AlignVCenter);
    }
}

// Reads the number back from the cell's text. A missing cell, an empty one, a negative number or
// other text all give 0, so callers cannot tell these from a real 0 and treat it as "no number".
std::uint32_t cellNumber(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        return 0;
    }
    bool ok = false;
    const uint value = item->text().toUInt(&ok);
    return ok ? value : 0;
}

ColumnFitter::ColumnFitter(QAbstractItemView* view, QHeaderView* header, std::function<void()> plan,
                           int firstColumn)
    : m_view(view), m_header(header), m_plan(std::move(plan)), m_firstColumn(firstColumn) {
    // A column's content is measured over the rows in view only, not over the first thousand of a day.
    header->setResizeContentsPrecision(0);
    // The view is the timer's parent: a fit still due when it goes is dropped with it.
    m_timer = new QTimer(view);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kFitDelayMs);
    // The handler holds a plain pointer to this fitter, so the fitter must still exist whenever
    // the timer can fire.
    QObject::connect(m_timer, &QTimer::timeout, view, [this] { fitNow(); });
}

// A timer already running is not restarted: a burst of calls ends in one fit, and a steady stream
// of them cannot keep putting it off.
void ColumnFitter::schedule() {
    if (!m_timer->isActive()) {
        m_timer->start();
    }
}

void ColumnFitter::fitNow() {
    // From the plan each time: a fit for earlier texts is no plan for the new ones.
    m_plan();
    const int count = m_header->count();
    std::vector<int> planned(static_cast<std::size_t>(count), 0);
    std::vector<int> needed(static_cast<std::size_t>(count), 0);
    for (int column = m_firstColumn; column < count; ++column) {
        // Hidden and zero-width columns stay at 0 in both lists, and their sections are not
        // measured.
        if (m_header->isSectionHidden(column) || m_header->sectionSize(column) == 0) {
            continue;
        }
        const auto j = static_cast<std::size_t>(column);
        planned[j] = m_header->sectionSize(column);
        // The wider of the cells' content and the heading, so that neither is cut off if the
        // column gets this width.
        needed[j] = std::max(m_view->sizeHintForColumn(column), m_header->sectionSizeHint(column));
    }
    // Columns before m_firstColumn keep their width, and only the rest is shared out. In a
    // viewport 500 wide with one such column of 60, 440 remain; a hidden one takes nothing.
    int total = m_view->viewport()->width();
    for (int column = 0; column < m_firstColumn; ++column) {
        total -= m_header->isSectionHidden(column) ? 0 : m_header->sectionSize(column);
    }
    const std::vector<int> widths = fitColumnWidths(planned, needed, total);
    for (int column = m_firstColumn; column < count; ++column) {
        const auto j = static_cast<std::size_t>(column);
        // Only changed widths are applied, which spares the header needless resizing and the
        // signals that go with it.
        if (widths[j] != planned[j]) {
            m_header->resizeSection(column, widths[j]);
        }
    }
}

// Runs an event handler and turns any exception into a log line, because Qt does not support
// exceptions passing through its event loop. Nothing is rolled back: whatever the handler did
// before the throw stays done, and the caller is not told.
void handleGuarded(const char* logPrefix, const std::function<void()>& handle) {
    try {
        handle();
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "%s - standard exception while handling an event - %s", logPrefix, e.what());
    } catch (...) {
        writeLog(LM_ERROR, "%s - unknown exception", logPrefix);
    }
}
