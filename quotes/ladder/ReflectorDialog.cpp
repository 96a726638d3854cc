/*
 * Runs one price ladder for an instrument and account: it shows prices, depth and the trader's
 * working orders, and turns clicks, drags and quantity edits into order requests. Market, order
 * and position events reach handleEvent, which sets dirty flags through scheduleRefresh;
 * runRefresh then rewrites the cells that differ. The table also serves as a store: hidden cell
 * text holds a row's price or its order ids, and the trading handlers read it back.
 * updatePriceRows must run before updateWorkingOrders, which places orders with the layout
 * computed there. Changes to the form go through markChanged to a delayed save by the manager.
 */
#include "quotes/ladder/ReflectorDialog.h"

#include "ui_ReflectorDialog.h"

#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/ops/OrderOperations.h"
#include "quotes/ladder/ReflectorManager.h"
#include "quotes/ladder/ReflectorTableDelegate.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"
#include "shell/colours/ColorSettings.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>

namespace {

// Column weights in thousandths of the table's width: 2, 2.5, 3.5, 5, 3.5, 2.5 and 2 of 21.
constexpr double kColumnWeights[ReflectorDialog::ColumnCount] = {2.0, 2.5, 3.5, 5.0, 3.5, 2.5, 2.0};
// Must equal the sum of kColumnWeights, because columnWeightPermille and fitColumnWidths divide by
// it. Change a weight without changing this and the columns no longer fill the table's width, or
// they run past it.
constexpr double kWeightSum = 21.0;
constexpr double kMinimumPrice = 1e-7;
// One notch of a mouse wheel in eighths of a degree.
constexpr int kWheelStep = 120;
// A change is written this long after the last one: a window dragged across the screen is written once.
constexpr int kSaveDelayMs = 250;

// The view carries its own length and need not end in a null character, so the size is passed
// along instead of being searched for.
QString fieldString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setValueColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The table has two rows more than the number of prices, the header row on top and the market row
// at the bottom: a priceCount of 20 gives 22 rows, unless LadderLayout's minimum is higher. The
// saved values go into the form before its signals are connected, and the subscriptions come after
// the form is complete.
ReflectorDialog::ReflectorDialog(ReflectorManager* manager, const QString& uuid, std::uint32_t accountId,
                                 std::uint32_t instrumentId, int quantity, int priceCount,
                                 bool enableMktOrder, const QRect* geometry, QWidget* parent)
    : QDialog(parent), m_manager(manager), m_uuid(uuid), m_accountId(accountId), m_instrumentId(instrumentId),
      m_rowCount(std::max(priceCount + 2, LadderLayout::kMinimumRows)),
      m_ui(std::make_unique<Ui::ReflectorDialog>()), m_client(shellTradeClient()) {
    m_ui->setupUi(this);
    if (const std::optional<SecurityDefinition> definition = m_client.security(instrumentId)) {
        m_definition = *definition;
        m_hasDefinition = true;
    } else {
        // The ladder still opens without a definition, with the default-constructed m_definition
        // behind its grid and title. m_hasDefinition stays false, so no market data is subscribed
        // further down.
        writeLog(LM_ERROR, "Reflector Dialog - Can't find definition for security %u", instrumentId);
    }
    m_grid = LadderGrid::of(m_definition);
    m_layout = LadderLayout::compute(m_grid, m_rowCount, m_scrollOffset, nullptr);
    loadPriceColours();
    m_quantityEditor = std::make_unique<QPriceTicksWidget>(this);

    QTableWidgetEx* t = m_ui->m_tableWidget;
    t->setRowCount(m_rowCount);
    t->setColumnCount(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        t->setHorizontalHeaderItem(column, new QTableWidgetItem());
    }
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->hide();
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(1);
    // Every row shares the table's height: none ever scrolls out of sight.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setShowGrid(false);
    // Every press in BidQ or AskQ is an order: two quick ones are two orders, not a double click.
    t->setDoubleClickAsPress(true);
    // A view does not take ownership of its delegate; the table, given as parent, deletes it.
    t->setItemDelegate(new ReflectorTableDelegate(this, t));
    t->viewport()->installEventFilter(this);

    m_ui->m_positionLabel->setText(QStringLiteral("0"));
    for (QLabel* label : {m_ui->m_unrealizedPnlLabel, m_ui->m_realizedPnlLabel, m_ui->m_totalPnlLabel}) {
        label->setText(QStringLiteral("0.00"));
    }
    applyFonts();
    setColumnHeaders();
    setTitle();

    m_ui->m_enableMktOrderCheckBox->setChecked(enableMktOrder);
    m_ui->m_orderQty->setValue(quantity);
    // Has to run before the combo box is connected. Adding the first item to an empty combo box
    // selects it and emits currentIndexChanged, so onAccountIndexChanged would put the first
    // account in place of the saved one and clear m_missingAccountId before the saved account had
    // been looked up.
    fillAccountBox();
    if (geometry) {
        setGeometry(*geometry);
    }

    connect(m_ui->m_pullAllButton, &QPushButton::clicked, this, &ReflectorDialog::onPullAllOrders);
    connect(m_ui->m_closePositionButton, &QPushButton::clicked, this, &ReflectorDialog::onClosePosition);
    connect(m_ui->m_reversePositionButton, &QPushButton::clicked, this, &ReflectorDialog::onReversePosition);
    connect(m_ui->m_orderQty, &QSpinBox::valueChanged, this, &ReflectorDialog::onQuantityChanged);
    connect(m_ui->m_accountComboBox, &QComboBox::currentIndexChanged, this,
            &ReflectorDialog::onAccountIndexChanged);
    connect(t, &QTableWidgetEx::cellLeftClicked, this, &ReflectorDialog::onClickTable);
    connect(t, &QTableWidgetEx::cellRightClicked, this, &ReflectorDialog::onRightClickTable);
    connect(t, &QTableWidgetEx::sMousePressEvent, this, &ReflectorDialog::onMousePressEvent);
    connect(t, &QTableWidgetEx::sMouseMoveEvent, this, &ReflectorDialog::onMouseMoveEvent);
    connect(t, &QTableWidgetEx::sMouseReleaseEvent, this, &ReflectorDialog::onMouseReleaseEvent);

    m_refreshTimer.setSingleShot(true);
    // An interval of zero fires once the event loop has worked through the events already waiting,
    // so a burst of quotes ends in a single refresh.
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ReflectorDialog::runRefresh);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ReflectorDialog::saveNow);

    // A restored ladder is live without any other window holding its instrument.
    if (m_hasDefinition) {
        m_client.subscribeMarketData(static_cast<int>(m_instrumentId), true);
        m_subscribedMarketData = true;
    }
    m_subscription.emplace(this,
                           std::initializer_list<ReceiverKind>{ReceiverKind::MarketData, ReceiverKind::Order,
                                                               ReceiverKind::LogicalPosition},
                           m_client);
}

ReflectorDialog::~ReflectorDialog() {
    m_saveTimer.stop();
    m_refreshTimer.stop();
    // Writes a change whose save delay had not run out when the ladder is destroyed without being
    // closed, for example at shutdown. It has to come first, while the form's widgets can still be
    // read by record. After closeEvent m_changed is false, so a removed ladder is not written
    // again.
    if (m_changed && m_manager) {
        saveRecord();
    }
    // The child widgets are deleted by the base class destructor, after m_ui and the other members
    // are gone. A signal sent while they are torn down would otherwise reach a slot that reads
    // those members.
    for (QObject* sender : std::initializer_list<QObject*>{m_ui->m_pullAllButton, m_ui->m_closePositionButton,
                                                           m_ui->m_reversePositionButton, m_ui->m_orderQty,
                                                           m_ui->m_accountComboBox, m_ui->m_tableWidget}) {
        disconnect(sender, nullptr, this, nullptr);
    }
    // Event delivery to the dialog ends before its market data is given up. The flag pairs this
    // unsubscribe with the one subscribe in the constructor, which is skipped when the instrument
    // has no definition.
    m_subscription.reset();
    if (m_subscribedMarketData) {
        m_client.subscribeMarketData(static_cast<int>(m_instrumentId), false);
    }
    if (m_manager) {
        m_manager->forgetReflector(this);
    }
}

QTableWidgetEx* ReflectorDialog::table() const {
    return m_ui->m_tableWidget;
}

// Reads the account id that fillAccountBox stored as the item's user data. With nothing selected
// the data is invalid and the result is 0, which stands for no account throughout the ladder.
std::uint32_t ReflectorDialog::shownAccountId() const {
    const QVariant data = m_ui->m_accountComboBox->currentData(Qt::UserRole);
    return data.isValid() ? data.toUInt() : 0u;
}

ReflectorRecord ReflectorDialog::record() const {
    ReflectorRecord r;
    r.UUID = m_uuid;
    // A saved account the user no longer has stays in the row until the trader picks another.
    r.AccountID = m_ui->m_accountComboBox->currentIndex() >= 0 ? shownAccountId() : m_missingAccountId;
    r.InstrumentID = m_instrumentId;
    r.Quantity = m_ui->m_orderQty->value();
    r.PriceCount = priceCount();
    // geometry() leaves out the window frame, as does the setGeometry call in the constructor that
    // restores it. Saving pos() or frameGeometry() instead would shift the ladder by the size of
    // its frame at each restore.
    const QRect g = geometry();
    r.Left = g.left();
    r.Top = g.top();
    r.Width = g.width();
    r.Height = g.height();
    r.EnableMktOrder = m_ui->m_enableMktOrderCheckBox->isChecked();
    return r;
}

// A column's share of the width in thousandths, rounded to nearest: a weight of 5 gives 5 / 21 *
// 1000 = 238 and a weight of 3.5 gives 167. A column outside the table gives 0.
int ReflectorDialog::columnWeightPermille(int column) {
    if (column < 0 || column >= ColumnCount) {
        return 0;
    }
    return static_cast<int>(std::lround(kColumnWeights[column] / kWeightSum * 1000.0));
}

void ReflectorDialog::loadPriceColours() {
    const PriceColors colours = activeThemePriceColors();
    m_increasedColour = colours.increased;
    m_decreasedColour = colours.decreased;
}

// ---- form ---------------------------------------------------------------------------------------------

void ReflectorDialog::applyFonts() {
    applyLanguageFonts(this);
    // The quantity label keeps room for its whole text in every language and font; the account box
    // takes what is left.
    m_ui->lbQty->setMinimumWidth(std::max(20, m_ui->lbQty->sizeHint().width()));
}

void ReflectorDialog::setColumnHeaders() {
    const QString headers[ColumnCount] = {tr("BP"),   tr("MBQ"), tr("BidQ"), tr("Price"),
                                          tr("AskQ"), tr("MAQ"), tr("AP")};
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem* item = m_ui->m_tableWidget->horizontalHeaderItem(column)) {
            item->setText(headers[column]);
        }
    }
}

// Builds the title as exchange/symbol/code followed by the translated window name, which is why it
// runs again when the language changes.
void ReflectorDialog::setTitle() {
    setWindowTitle(fieldString(fieldText(m_definition.SecurityExchange)) + QLatin1Char('/') +
                   fieldString(fieldText(m_definition.Symbol)) + QLatin1Char('/') +
                   fieldString(fieldText(m_definition.InstrumentCode)) + QStringLiteral(" - ") +
                   tr("Nimbal Ladder"));
}

void ReflectorDialog::fillAccountBox() {
    QComboBox* box = m_ui->m_accountComboBox;
    box->clear();
    for (const auto& [id, account] : m_client.accounts()) {
        box->addItem(fieldString(fieldText(account.AccountCode)), QVariant::fromValue<uint>(id));
    }
    // Account 0 goes straight to "not found". The id is wrapped as the same unsigned type that
    // addItem stored, so findData compares like with like; it returns -1 when no item matches.
    const int index = m_accountId == 0 ? -1 : box->findData(QVariant::fromValue<uint>(m_accountId));
    if (index < 0) {
        // The box and the ladder agree: an account the user does not have (or none) shows as no account,
        // and the ladder trades for none until the trader chooses one. The saved account is kept for the
        // ladder's row (the account may come back, for example once the server lists it again).
        if (m_accountId != 0) {
            writeLog(LM_INFO, "Reflector Dialog - Account %u is not among the user's accounts", m_accountId);
        }
        m_missingAccountId = m_accountId;
        m_accountId = 0;
        box->setCurrentIndex(-1);
    } else {
        box->setCurrentIndex(index);
    }
}

// Writes one cell, creating its item on first use. The hidden text lies in the WhatsThis role and
// is what the handlers act on: the exact price in the Price column, the order ids in BP and AP.
// Leaving the argument out clears an old hidden text, so a row that loses its price or its orders
// can no longer be traded on.
void ReflectorDialog::setCell(int row, int column, const QString& text, const QString& hidden) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    QTableWidgetItem* item = t->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        t->setItem(row, column, item);
    }
    // Unchanged cells are left alone, so a quote that moves one price repaints only the cells it moved; a
    // cell whose text and hidden text both change (a price row moved) is written, and repainted, once.
    const bool textChanged = item->text() != text;
    const bool hiddenChanged = item->whatsThis() != hidden;
    if (textChanged && hiddenChanged) {
        t->model()->setItemData(t->model()->index(row, column),
                                {{Qt::DisplayRole, text}, {Qt::WhatsThisRole, hidden}});
    } else if (textChanged) {
        item->setText(text);
    } else if (hiddenChanged) {
        item->setWhatsThis(hidden);
    }
}

void ReflectorDialog::writeHeaderRow() {
    setCell(0, BidQ, tr("BUY"));
    setCell(0, Price, tr("PRICE"));
    setCell(0, AskQ, tr("SELL"));
}

void ReflectorDialog::writeMarketRow() {
    const int row = m_ui->m_tableWidget->rowCount() - 1;
    if (row < 1) {
        return;
    }
    setCell(row, BidQ, tr("MKT"));
    setCell(row, Price, tr("PRICE"));
    setCell(row, AskQ, tr("MKT"));
}

// ---- the table's content --------------------------------------------------------------------------------

void ReflectorDialog::rebuildTable() {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    t->setRowCount(0);
    t->setRowCount(m_rowCount);
    // Every cell has an item, so the cell under the cursor is always found while dragging.
    for (int row = 0; row < m_rowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            setCell(row, column, QString());
        }
    }
    m_layout = LadderLayout::compute(m_grid, m_rowCount, m_scrollOffset, nullptr);
    writeHeaderRow();
    writeMarketRow();
    updatePositionLabels();
    const std::optional<MarketDataRecord> md = m_client.marketData(m_instrumentId);
    updatePriceRows(md ? &*md : nullptr);
    updateWorkingOrders(md ? &*md : nullptr);
    // The cells were just written from the client's current data, so a refresh still waiting need
    // not write them a second time.
    m_cellsDirty = false;
}

// Recomputes the layout from the quote and writes price and depth into the rows between the header
// and market rows. Without a quote it returns at once and leaves the layout and the cells as they
// are. A quantity of zero or less shows as an empty cell.
void ReflectorDialog::updatePriceRows(const MarketDataRecord* md) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    if (t->rowCount() == 0 || !md) {
        return;
    }
    m_layout = LadderLayout::compute(m_grid, m_rowCount, m_scrollOffset, md);
    m_quoteTime = md->Time;
    for (int row = m_layout.firstPriceRow(); row <= m_layout.lastPriceRow(); ++row) {
        if (m_layout.hasPrices()) {
            setCell(row, Price, m_layout.priceCellText(row), m_layout.priceTextAt(row));
        } else {
            setCell(row, Price, QString());
        }
        const std::int32_t bid = m_layout.bidQuantity(row);
        const std::int32_t ask = m_layout.askQuantity(row);
        setCell(row, BidQ, bid > 0 ? QString::number(bid) : QString());
        setCell(row, AskQ, ask > 0 ? QString::number(ask) : QString());
    }
}

// Works out the own-order cells of the whole table first and then writes them, so a row whose
// orders were filled or cancelled comes out empty and is cleared without being tracked. With no
// account chosen the wanted cells are all empty, which removes the marks of the account shown
// before.
void ReflectorDialog::updateWorkingOrders(const MarketDataRecord* md) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    const int rows = t->rowCount();
    if (rows == 0 || !md) {
        return;
    }
    // What every row's four own-order cells are to show; written only where they differ.
    struct OwnCells {
        QString bp, bpIds, mbq, maq, ap, apIds;
    };
    std::vector<OwnCells> cells(static_cast<std::size_t>(rows));
    if (m_accountId != 0) {
        const LadderOrders orders = LadderOrders::group(m_grid, workingOrders());
        const QString mark = QStringLiteral("X");
        // The top and bottom rows carry a mark whenever the side has any working order, including
        // one priced outside the visible rows. A click on BP or AP there pulls the whole side, so
        // the mark tells the trader that there is something to pull.
        for (const int edge : {0, rows - 1}) {
            if (orders.hasBuyOrders()) {
                cells[static_cast<std::size_t>(edge)].bp = mark;
            }
            if (orders.hasSellOrders()) {
                cells[static_cast<std::size_t>(edge)].ap = mark;
            }
        }
        for (const bool buy : {true, false}) {
            for (const auto& [ticks, group] : orders.side(buy)) {
                // An order priced beyond the rows on show has no row and is skipped here; the
                // marks in the edge rows still account for it.
                const int row = m_layout.rowOfTicks(ticks);
                if (row < 0) {
                    continue;
                }
                OwnCells& c = cells[static_cast<std::size_t>(row)];
                (buy ? c.mbq : c.maq) = QString::number(group.quantity);
                (buy ? c.bp : c.ap) = mark;
                (buy ? c.bpIds : c.apIds) = group.orderIdText();
            }
        }
    }
    for (int row = 0; row < rows; ++row) {
        const OwnCells& c = cells[static_cast<std::size_t>(row)];
        setCell(row, BP, c.bp, c.bpIds);
        setCell(row, MBQ, c.mbq);
        setCell(row, MAQ, c.maq);
        setCell(row, AP, c.ap, c.apIds);
    }
}

// Shows the position passed in or, without one, the client's current copy. If there is neither,
// the labels keep their old figures, which is why onAccountIndexChanged resets them itself.
void ReflectorDialog::updatePositionLabels(std::shared_ptr<const LogicalPositionDetail> position) {
    if (!position) {
        position = logicalPosition();
    }
    if (!position) {
        return;
    }
    m_ui->m_positionLabel->setText(QString::number(position->getPosition()));
    const double tickValue = static_cast<double>(m_definition.TickValue);
    const double unrealized = roundToTick(position->getOpenPnL(), tickValue);
    const double realized = roundToTick(position->getCumPnL(), tickValue);
    // The total adds the two rounded amounts instead of rounding the raw sum, so the three labels
    // agree with each other.
    const double total = unrealized + realized;
    const std::pair<QLabel*, double> values[] = {{m_ui->m_unrealizedPnlLabel, unrealized},
                                                 {m_ui->m_realizedPnlLabel, realized},
                                                 {m_ui->m_totalPnlLabel, total}};
    for (const auto& [label, value] : values) {
        label->setText(QString::number(value, 'f', 2));
        setValueColour(label,
                       value > 0 ? m_increasedColour : (value < 0 ? m_decreasedColour : QColor(Qt::black)));
    }
}

// Shares the viewport's width out by weight, rounding down so the columns never add up to more
// than it. At 430 pixels a weight of 2 gets 40, 2.5 gets 51, 3.5 gets 71 and 5 gets 102, together
// 426. A column is kept at least one pixel wide, and a table without rows is split evenly.
void ReflectorDialog::fitColumnWidths() {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    const int width = t->viewport()->width();
    for (int column = 0; column < ColumnCount; ++column) {
        const int w = t->rowCount() > 0 ? static_cast<int>(kColumnWeights[column] / kWeightSum * width)
                                        : width / ColumnCount;
        t->setColumnWidth(column, std::max(w, 1));
    }
}

// Adds or removes price rows; the callers pass 2 or -2. A step that would go below the minimum is
// refused whole, leaving table and saved row untouched.
void ReflectorDialog::changeRowCount(int delta) {
    const int rows = m_rowCount + delta;
    if (rows < LadderLayout::kMinimumRows) {
        return;
    }
    m_rowCount = rows;
    rebuildTable();
    markChanged();
}

// Starting a running timer begins its delay again, so a series of changes is written once it has
// been quiet for kSaveDelayMs. A ladder that is closing does not start it, since its row is being
// removed.
void ReflectorDialog::markChanged() {
    m_changed = true;
    if (m_manager && !m_closing) {
        m_saveTimer.start();
    }
}

// Writes the pending change now, or does nothing if there is none or the ladder is closing.
// m_changed stays set afterwards, so the destructor writes the final state once more.
void ReflectorDialog::saveNow() {
    m_saveTimer.stop();
    if (m_changed && m_manager && !m_closing) {
        saveRecord();
    }
}

void ReflectorDialog::saveRecord() {
    const ReflectorRecord r = record();
    m_manager->saveReflector(r.UUID, r.AccountID, r.InstrumentID, r.Quantity, r.PriceCount, r.EnableMktOrder,
                             r.geometry());
}

// Adds to what the next refresh must do and never takes anything away, so a position report
// followed by a quote refreshes both. A timer that is already running is left to fire instead of
// being started again.
void ReflectorDialog::scheduleRefresh(bool cells, bool position) {
    m_cellsDirty = m_cellsDirty || cells;
    m_positionDirty = m_positionDirty || position;
    if (!m_refreshTimer.isActive()) {
        m_refreshTimer.start();
    }
}

void ReflectorDialog::refreshNow() {
    m_refreshTimer.stop();
    runRefresh();
}

void ReflectorDialog::runRefresh() {
    // Nothing is written before the first show, which builds the whole table.
    if (!m_shown) {
        // Pending work can be dropped here because showEvent rebuilds the table and the position
        // labels from the client's current data.
        m_cellsDirty = false;
        m_positionDirty = false;
        m_reportedPosition.reset();
        return;
    }
    if (m_cellsDirty) {
        const std::optional<MarketDataRecord> md = m_client.marketData(m_instrumentId);
        updatePriceRows(md ? &*md : nullptr);
        updateWorkingOrders(md ? &*md : nullptr);
    }
    if (m_positionDirty) {
        // The book's copy taken now is at least as new as the one a report carried.
        std::shared_ptr<const LogicalPositionDetail> position = logicalPosition();
        updatePositionLabels(position ? position : m_reportedPosition);
    }
    m_cellsDirty = false;
    m_positionDirty = false;
    m_reportedPosition.reset();
}

// ---- readers --------------------------------------------------------------------------------------------

std::shared_ptr<const LogicalPositionDetail> ReflectorDialog::logicalPosition() const {
    if (m_accountId == 0) {
        return nullptr;
    }
    return m_client.logicalPosition(m_accountId, 0, m_instrumentId);
}

// Copies the account's working orders out of the book inside the callback, so callers can cancel
// or amend while looping over their own list. The result is empty without an account, which also
// makes the pull buttons do nothing then.
std::vector<Order> ReflectorDialog::workingOrders() const {
    std::vector<Order> orders;
    if (m_accountId == 0) {
        return orders;
    }
    m_client.withOrderBook(m_instrumentId,
                           [&](const OrderBook& book) { orders = book.workingOrders(m_accountId); });
    return orders;
}

// Returns the orders that are both in the given list and still working at that side and price. If
// the trader saw orders 11, 12 and 13, and since then 12 was filled and 14 arrived, the result is
// 11 and 13. The price is matched in whole ticks, so no floating-point prices are compared.
std::vector<Order> ReflectorDialog::workingOrdersAt(bool buy, std::int64_t ticks,
                                                    const std::vector<std::uint32_t>& among) const {
    std::vector<Order> reports;
    const LadderOrders orders = LadderOrders::group(m_grid, workingOrders());
    const LadderOrderGroup* group = orders.find(buy, ticks);
    if (!group) {
        return reports;
    }
    const std::set<std::uint32_t> shown(among.begin(), among.end());
    for (const std::uint32_t id : group->orderIds) {
        const Order* report = orders.report(id);
        // Only orders the trader saw there, as their newest report has them now.
        if (report && report->InstrumentID == m_instrumentId && shown.count(id) > 0) {
            reports.push_back(*report);
        }
    }
    return reports;
}

// Takes the row's price from the hidden text, not from the displayed one, and turns it into ticks.
// The header and market rows and rows without a price have no hidden text and give no value, which
// keeps drags and the quantity editor from starting there.
std::optional<std::int64_t> ReflectorDialog::rowTicks(int row) const {
    const QTableWidgetItem* item = m_ui->m_tableWidget->item(row, Price);
    if (!item || item->whatsThis().isEmpty()) {
        return std::nullopt;
    }
    return m_grid.ticksOf(item->whatsThis().toDouble());
}

// Gate for the paths that place orders or change the position: without an account it tells the
// trader and returns false, and the caller must send nothing.
bool ReflectorDialog::requireAccount() {
    if (m_accountId != 0) {
        return true;
    }
    writeLog(LM_INFO, "Reflector Dialog - No account chosen, nothing was sent");
    showMessageBox(QMessageBox::Critical, tr("Error"),
                   tr("No account is chosen for this ladder. Choose an account, then try again."));
    return false;
}

// ---- events ---------------------------------------------------------------------------------------------

void ReflectorDialog::customEvent(QEvent* event) {
    try {
        handleEvent(event);
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Reflector Dialog - standard exception caught - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Reflector Dialog - unknown exception");
    }
}

void ReflectorDialog::handleEvent(QEvent* event) {
    const int type = event->type();
    if (type == ExecutionReportEvent::kType) {
        const auto* e = static_cast<ExecutionReportEvent*>(event);
        // Compares just the instrument. Orders of other accounts are left out later, when
        // workingOrders asks the book for this account.
        if (e->getMessage()->InstrumentID == m_instrumentId) {
            scheduleRefresh(true, false);
        }
    } else if (type == MarketDataUpdateEvent::kType) {
        if (static_cast<MarketDataUpdateEvent*>(event)->getID() == m_instrumentId) {
            // A quote also marks the position, so the profit labels are read again along with the
            // new prices.
            scheduleRefresh(true, true);
        }
    } else if (type == LogicalPositionReportEvent::kType) {
        const auto* e = static_cast<LogicalPositionReportEvent*>(event);
        if (e->getPosition() && e->getAccountID() == m_accountId && m_accountId != 0 &&
            e->getInstrumentID() == m_instrumentId) {
            m_reportedPosition = e->getPosition();
            scheduleRefresh(false, true);
        }
    } else if (type == TableCellValueChangeEvent::kType) {
        handleQuantityEditor(*static_cast<TableCellValueChangeEvent*>(event));
    } else {
        QDialog::customEvent(event);
    }
}

// Turns the wheel into whole steps, which scroll the prices or, with Ctrl, change the number of
// rows by two per step. Two turns of 80 add up to 160: one step, with 40 kept for the next turn.
// Division rounds toward zero, so -160 likewise gives -1 and keeps -40.
void ReflectorDialog::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        return;
    }
    const bool rows = event->modifiers().testFlag(Qt::ControlModifier);
    // Touchpads and fine wheels send parts of a notch: they add up to whole steps of 120 (one notch) in
    // their own direction. A turn the other way, or a change of Ctrl, starts a new sum.
    if (rows != m_wheelChangesRows || (m_wheelRemainder > 0) != (delta > 0)) {
        m_wheelRemainder = 0;
    }
    m_wheelChangesRows = rows;
    m_wheelRemainder += delta;
    const int steps = m_wheelRemainder / kWheelStep;
    m_wheelRemainder -= steps * kWheelStep;
    if (steps == 0) {
        return;
    }
    if (rows) {
        for (int i = 0; i < std::abs(steps); ++i) {
            changeRowCount(steps > 0 ? 2 : -2);
        }
    } else {
        // Scrolling is for this look only: it is neither stored nor a change of the ladder.
        m_scrollOffset += steps;
        rebuildTable();
    }
}

// Takes wheel events from the table's viewport before the table can use them, and returns true so
// that they go no further.
bool ReflectorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == m_ui->m_tableWidget->viewport()) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ReflectorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        changeRowCount(2);
    } else if (event->key() == Qt::Key_Down) {
        changeRowCount(-2);
    }
    // Every other key is swallowed: Escape does not close the ladder.
    event->accept();
}

void ReflectorDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    markChanged();
}

void ReflectorDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumnWidths();
    markChanged();
}

// Closing removes the ladder from the manager for good. m_closing is set first so that no move or
// resize starts the save timer again, and m_changed is cleared last so that the destructor does
// not write back the row just removed.
void ReflectorDialog::closeEvent(QCloseEvent* event) {
    m_closing = true;
    m_saveTimer.stop();
    if (m_manager) {
        m_manager->removeReflector(this, m_uuid);
    }
    m_changed = false;
    event->accept();
    // Closed for good: nothing shows it again, so it goes (and leaves its lists and its subscription).
    deleteLater();
}

// The first moment at which the table is filled and the viewport has its real width. The widths
// come after the rebuild, because fitColumnWidths splits evenly while there are no rows.
void ReflectorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_shown = true;
    rebuildTable();
    fitColumnWidths();
    markChanged();
}

void ReflectorDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Writes the form's own texts in the new language, so the texts set from code must follow
        // it. applyFonts comes last because the quantity label's minimum width is measured from
        // its translated text.
        m_ui->retranslateUi(this);
        setColumnHeaders();
        setTitle();
        updatePositionLabels();
        if (m_shown) {
            writeHeaderRow();
            writeMarketRow();
        }
        applyFonts();
        return;
    }
    QDialog::changeEvent(event);
}

// ---- form slots -----------------------------------------------------------------------------------------

void ReflectorDialog::onQuantityChanged(int) {
    markChanged();
}

// Switches the ladder to the chosen account. An index of -1 has no item data and gives account 0,
// and it leaves m_missingAccountId alone so that the saved account is still written to the row.
void ReflectorDialog::onAccountIndexChanged(int index) {
    const QVariant data = m_ui->m_accountComboBox->itemData(index, Qt::UserRole);
    m_accountId = data.isValid() ? data.toUInt() : 0u;
    if (index >= 0) {
        // The trader picked an account: it replaces the one the ladder was saved with.
        m_missingAccountId = 0;
    }
    markChanged();
    // The own orders and the position of the new account.
    scheduleRefresh(true, true);
    // The scheduled refresh leaves the labels alone when the account has no position, so the
    // previous account's figures would stay on show. They are set to zero here.
    if (m_accountId != 0 && !logicalPosition()) {
        m_ui->m_positionLabel->setText(QStringLiteral("0"));
        for (QLabel* label : {m_ui->m_unrealizedPnlLabel, m_ui->m_realizedPnlLabel, m_ui->m_totalPnlLabel}) {
            label->setText(QStringLiteral("0.00"));
            setValueColour(label, Qt::black);
        }
    }
}

// ---- trading --------------------------------------------------------------------------------------------

void ReflectorDialog::onClickTable(int row, int column) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    if (row < 0 || row >= t->rowCount()) {
        return;
    }
    if (row == 0 || row == t->rowCount() - 1) {
        switch (column) {
        case BP:
            onPullBuyOrders();
            break;
        case BidQ:
            onSendBuyMarketOrder();
            break;
        case AskQ:
            onSendSellMarketOrder();
            break;
        case AP:
            onPullSellOrders();
            break;
        default:
            break;
        }
        return;
    }
    if (column == BP || column == AP) {
        const QTableWidgetItem* item = t->item(row, column);
        if (item && !item->whatsThis().isEmpty()) {
            cancelOrders(item->whatsThis());
        }
    } else if (column == BidQ || column == AskQ) {
        const int quantity = m_ui->m_orderQty->value();
        if (quantity == 0) {
            return;
        }
        const QTableWidgetItem* priceItem = t->item(row, Price);
        const double price = priceItem ? priceItem->whatsThis().toDouble() : 0.0;
        if (std::abs(price) < kMinimumPrice) {
            return;
        }
        sendLimitOrder(column == BidQ, price, quantity);
    }
}

// Asks for confirmation if the box is ticked, then checks the account. The clicks in BidQ and AskQ
// and the one-tick-better orders both come through here, so they share the question.
void ReflectorDialog::sendLimitOrder(bool buy, double price, int quantity) {
    if (m_ui->m_confirmOrder->isChecked() &&
        showMessageBox(QMessageBox::Warning, tr("Quorvex"), tr("Do you confirm to place new order?"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    if (!requireAccount()) {
        return;
    }
    sendNewOrder(m_client, m_instrumentId, m_accountId, '2', '0', '0', '0', buy ? '1' : '2', price, 0.0,
                 quantity, false, 0, false);
}

// Sends at no stated price, so the price arguments are 0.0. The enable box must be ticked and the
// quantity must not be zero; otherwise the click is ignored without a message.
void ReflectorDialog::sendMarketOrder(bool buy, int quantity) {
    if (!m_ui->m_enableMktOrderCheckBox->isChecked() || quantity == 0) {
        return;
    }
    if (!requireAccount()) {
        return;
    }
    sendNewOrder(m_client, m_instrumentId, m_accountId, '1', '3', '0', '0', buy ? '1' : '2', 0.0, 0.0,
                 quantity, false, 0, false);
}

void ReflectorDialog::onSendBuyMarketOrder() {
    sendMarketOrder(true, m_ui->m_orderQty->value());
}

void ReflectorDialog::onSendSellMarketOrder() {
    sendMarketOrder(false, m_ui->m_orderQty->value());
}

// Sends a limit order that improves the best price of its own side by one tick: with the best bid
// at tick 400 a buy goes in at 401, with the best ask at 404 a sell goes in at 403. Nothing is
// sent when that side has no volume at its first level.
void ReflectorDialog::sendDimeOrder(bool buy) {
    if (m_ui->m_tableWidget->rowCount() == 0) {
        return;
    }
    const std::optional<MarketDataRecord> md = m_client.marketData(m_instrumentId);
    if (!md) {
        return;
    }
    const char side = buy ? '1' : '2';
    if (md->getDepthVolume(side, 1) == 0) {
        return;
    }
    const std::optional<std::int64_t> best = m_grid.nearestTicks(md->getDepthPrice(side, 1));
    if (!best) {
        return;
    }
    // One tick better than the best price of the own side.
    const double price = m_grid.priceOf(*best + (buy ? 1 : -1));
    const int quantity = m_ui->m_orderQty->value();
    if (std::abs(price) < kMinimumPrice || quantity == 0) {
        return;
    }
    sendLimitOrder(buy, price, quantity);
}

void ReflectorDialog::onDimeBuy() {
    sendDimeOrder(true);
}

void ReflectorDialog::onDimeSell() {
    sendDimeOrder(false);
}

// A side of 0 cancels all the account's working orders in this instrument, 1 the buys and 2 the
// sells.
void ReflectorDialog::cancelWorkingOrders(int side) {
    for (const Order& order : workingOrders()) {
        const bool buy = order.Side == '1';
        if (side == 0 || (side == 1 && buy) || (side == 2 && order.Side == '2')) {
            cancelOrder(m_client, order.InstrumentID, order.OrderID);
        }
    }
}

void ReflectorDialog::onPullAllOrders() {
    cancelWorkingOrders(0);
}

void ReflectorDialog::onPullBuyOrders() {
    cancelWorkingOrders(1);
}

void ReflectorDialog::onPullSellOrders() {
    cancelWorkingOrders(2);
}

// Cancels the orders by the ids stored in the clicked cell, so those the trader saw there are
// meant, not ones that arrived since the last refresh.
void ReflectorDialog::cancelOrders(const QString& orderIds) {
    for (const std::uint32_t id : parseOrderIds(orderIds)) {
        cancelOrder(m_client, m_instrumentId, id);
    }
}

// Closes or reverses the account's position. Working orders are not cancelled, since they could
// change the position again afterwards; the trader is asked first and any answer but Yes stops it.
void ReflectorDialog::positionOrder(bool reverse) {
    // Offline the trader is told before any question.
    if (!requireAccount() || !isOnlineForPositionOrder(m_client, reverse)) {
        return;
    }
    bool working = false;
    m_client.withOrderBook(m_instrumentId,
                           [&](const OrderBook& book) { working = book.hasWorkingOrders(m_accountId); });
    if (working) {
        const QString text =
            reverse
                ? tr("You have working orders, are you sure continue to reverse position without cancelling "
                     "working orders?")
                : tr("You have working orders, are you sure continue to close position without cancelling "
                     "working orders?");
        if (showMessageBox(QMessageBox::Question, tr("Warning"), text, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes) {
            return;
        }
    }
    if (reverse) {
        reversePosition(m_client, m_accountId, m_instrumentId, 0, false);
    } else {
        closePosition(m_client, m_accountId, m_instrumentId, 0, false);
    }
}

void ReflectorDialog::onClosePosition() {
    positionOrder(false);
}

void ReflectorDialog::onReversePosition() {
    positionOrder(true);
}

// ---- drag to move orders ------------------------------------------------------------------------------

void ReflectorDialog::onMousePressEvent(QMouseEvent* event) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    if (!t->isMousePressed() || !event) {
        return;
    }
    const QTableWidgetItem* item = t->itemAt(event->position().toPoint());
    if (!item || item->text().isEmpty() || (item->column() != MBQ && item->column() != MAQ)) {
        return;
    }
    const int row = item->row();
    const QTableWidgetItem* pull = t->item(row, item->column() == MBQ ? BP : AP);
    const std::optional<std::int64_t> ticks = rowTicks(row);
    if (!pull || !ticks) {
        return;
    }
    ReflectorDragRecord drag;
    drag.startRow = row;
    drag.startColumn = item->column();
    drag.quantity = item->text().toInt();
    drag.orderIds = pull->whatsThis();
    drag.startTicks = *ticks;
    m_drag = drag;
}

void ReflectorDialog::onMouseMoveEvent(QMouseEvent*) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    QTableWidgetItem* item = t->itemAtCursor();
    if (!item) {
        return;
    }
    // The selection follows the cursor as a single cell; it is touched just when it differs, which
    // avoids needless repaints while the mouse moves within one cell.
    if (!item->isSelected() || t->selectedItems().size() != 1) {
        t->clearSelection();
        item->setSelected(true);
    }
    if (t->isMousePressed() && m_drag) {
        if (m_drag->targetRow != item->row() || m_drag->targetColumn != item->column()) {
            m_drag->targetRow = item->row();
            m_drag->targetColumn = item->column();
            t->viewport()->update();
        }
    }
}

// Ends the drag and, if it was dropped on another price row of the same column, moves the orders
// to that row's price. The record is copied and cleared first, so each early return leaves no drag
// behind.
void ReflectorDialog::onMouseReleaseEvent(QMouseEvent*) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    const std::optional<ReflectorDragRecord> drag = m_drag;
    m_drag.reset();
    t->viewport()->update();
    if (!drag) {
        return;
    }
    const QTableWidgetItem* item = t->itemAtCursor();
    if (!item || item->column() != drag->startColumn || item->row() == drag->startRow ||
        !m_layout.isPriceRow(item->row())) {
        return;
    }
    const QTableWidgetItem* priceItem = t->item(item->row(), Price);
    const double price = priceItem ? priceItem->whatsThis().toDouble() : 0.0;
    if (std::abs(price) < kMinimumPrice) {
        return;
    }
    amendOrdersPrice(drag->startColumn == MBQ, drag->startTicks, parseOrderIds(drag->orderIds), price);
}

void ReflectorDialog::amendOrdersPrice(bool buy, std::int64_t fromTicks,
                                       const std::vector<std::uint32_t>& orderIds, double price) {
    // The orders as they are now: one filled or cancelled since the press is left alone.
    for (const Order& report : workingOrdersAt(buy, fromTicks, orderIds)) {
        // Passing no quantity leaves it out of the request: a drag changes the price alone.
        amendOrder(m_client, m_instrumentId, report.OrderID, price, std::nullopt);
    }
}

// ---- quantity editor ----------------------------------------------------------------------------------

void ReflectorDialog::onRightClickTable(int row, int column) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    if (column != MBQ && column != MAQ) {
        return;
    }
    QTableWidgetItem* item = t->item(row, column);
    const std::optional<std::int64_t> ticks = rowTicks(row);
    if (!item || item->text().toInt() == 0 || !ticks) {
        return;
    }
    const QTableWidgetItem* pull = t->item(row, column == MBQ ? BP : AP);
    m_editorTarget = EditorTarget{column == MBQ, *ticks, parseOrderIds(pull ? pull->whatsThis() : QString())};
    QPriceTicksWidget* editor = m_quantityEditor.get();
    const auto aim = [&] {
        editor->setTableTarget(0, row, column, 0, item->text().toInt(), 0.0f, 1.0f, true, item);
        editor->show();
    };
    const auto place = [&] {
        const QRect cell = t->visualItemRect(item);
        const int x = column == MBQ ? cell.left() - editor->width() : cell.left() + cell.width();
        // Centres the editor on the cell, two pixels lower: a cell at 200 with height 20 and an
        // editor of height 60 give 200 - 20 + 2 = 182.
        const int y = cell.top() - (editor->height() - cell.height()) / 2 + 2;
        editor->move(t->viewport()->mapToGlobal(QPoint(x, y)));
    };
    // The editor knows its size only once it has been shown.
    if (m_editorFirstShow) {
        aim();
        m_editorFirstShow = false;
        place();
    } else {
        place();
        aim();
    }
}

// Applies the value entered in the editor to the orders stored when it was opened. An event that
// does not belong to a cell of this table is ignored, and a fraction is cut off, so 7.9 becomes 7.
void ReflectorDialog::handleQuantityEditor(const TableCellValueChangeEvent& event) {
    QTableWidgetEx* t = m_ui->m_tableWidget;
    const QTableWidgetItem* item = tableCellTarget(event, t);
    if (!item || !m_editorTarget) {
        return;
    }
    const int wanted = static_cast<int>(std::trunc(event.getValue()));
    // The orders shown where the editor was opened, whatever the row shows now, as their newest reports
    // have them: the change goes from their current total to the wanted one.
    const EditorTarget target = *m_editorTarget;
    if (target.orderIds.empty()) {
        return;
    }
    amendOrdersQuantity(target.buy, target.ticks, target.orderIds, wanted);
}

// Spreads the wanted total over the orders still working there. planQuantityChange decides for
// each order it returns whether to cancel it or give it a new quantity; an amended order keeps its
// price, as none is passed.
void ReflectorDialog::amendOrdersQuantity(bool buy, std::int64_t ticks,
                                          const std::vector<std::uint32_t>& orderIds, int wanted) {
    for (const LadderQuantityChange& change :
         planQuantityChange(workingOrdersAt(buy, ticks, orderIds), wanted)) {
        if (change.cancel) {
            cancelOrder(m_client, m_instrumentId, change.orderId);
        } else {
            amendOrder(m_client, m_instrumentId, change.orderId, std::nullopt, change.newOrderQty);
        }
    }
}
