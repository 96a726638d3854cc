/*
 * Shows the price levels of one instrument in an ask and a bid table, with a statistics table,
 * marks the levels where orders of the client's accounts are working, and turns clicks and keys
 * into order tickets or cancels. setInstrument moves the market data subscription and loads the
 * definition. From then on events only set dirty flags, and a zero-delay timer runs updateDepth
 * and updateWorkingOrders, which write the cells. Orders are counted against m_levels, so the
 * levels have to be updated first. m_busy keeps out further clicks and cancels while a ticket or a
 * question is open.
 */
#include "quotes/ladder/PriceDepthDialog.h"

#include "ui_PriceDepthDialog.h"

#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/MarketPrices.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/DisplayNames.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/ops/OrderOperations.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "shell/MyCornerData.h"
#include "shell/MyItemDelegate.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"
#include "shell/colours/ColorSettings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>

#include <exception>
#include <limits>

namespace {

constexpr int kDepthColumns = 3;
constexpr int kStatisticsRows = 3;
constexpr int kStatisticsColumns = 4;

// The view need not end in a null character, so its length is passed along; the bytes are read as
// UTF-8.
QString fieldString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the volume cell's combined value of main text and corner mark. A missing cell, or one
// holding any other type, gives a default object, so callers need no check of their own;
// writeRowLabels recognises a cell not yet set up by its null table().
MyCornerData cornerData(const QTableWidgetItem* item) {
    if (!item) {
        return MyCornerData();
    }
    const QVariant value = item->data(Qt::DisplayRole);
    return value.metaType() == QMetaType::fromType<MyCornerData>() ? value.value<MyCornerData>()
                                                                   : MyCornerData();
}

// The execution types after which the marks are counted again. handleEvent ignores a report with
// any other type, so a new type that changes the working orders must be added here.
bool isOrderExecType(char execType) {
    switch (execType) {
    case '0':
    case '1':
    case '2':
    case 'F':
    case '4':
    case '5':
        return true;
    default:
        return false;
    }
}

} // namespace

// The order of the steps matters: the colours and level suffixes are loaded before writeRowLabels
// uses them, and the tables get their size and cells before anything writes into them. The event
// subscription comes last, when the timer and the cells its events lead to are ready.
PriceDepthDialog::PriceDepthDialog(IniSetting*, std::uint32_t instrumentId, QWidget* parent)
    : QDialog(parent), m_instrumentId(instrumentId), m_ui(std::make_unique<Ui::PriceDepth>()),
      m_client(shellTradeClient()) {
    registerMyCornerData();
    m_ui->setupUi(this);
    loadPriceColours();
    applyFonts();
    setLevelSuffixes();

    for (QTableWidget* table : {askTable(), bidTable()}) {
        setUpTable(table, DepthLevels::kLevels, kDepthColumns);
        table->setItemDelegate(new MyItemDelegate(table));
        // The filter sees a key before the table does, so handleKey can take it ahead of the
        // table's own cell navigation.
        table->installEventFilter(this);
    }
    const QStringList depthHeaders{tr("Type"), tr("Price"), tr("Volume")};
    askTable()->setHorizontalHeaderLabels(depthHeaders);
    bidTable()->setHorizontalHeaderLabels(depthHeaders);
    auto* ask = m_ui->m_sellDepthDataWidget;
    auto* bid = m_ui->m_buyDepthDataWidget;
    connect(ask, &QTableWidgetEx::itemLeftClicked, this, &PriceDepthDialog::firstTableItemClicked);
    connect(ask, &QTableWidget::itemSelectionChanged, this, &PriceDepthDialog::sellDepthItemSelectionChanged);
    connect(bid, &QTableWidgetEx::itemLeftClicked, this, &PriceDepthDialog::secondTableItemClicked);
    connect(bid, &QTableWidget::itemSelectionChanged, this, &PriceDepthDialog::buyDepthItemSelectionChanged);
    connect(ask, &QTableWidgetEx::itemRightClicked, this, &PriceDepthDialog::handleItemClicked);
    connect(bid, &QTableWidgetEx::itemRightClicked, this, &PriceDepthDialog::handleItemClicked);
    writeRowLabels();

    QTableWidget* statistics = statisticsTable();
    setUpTable(statistics, kStatisticsRows, kStatisticsColumns);
    statistics->setItemDelegate(new MyItemDelegate(statistics));
    connect(statistics, &QTableWidget::itemSelectionChanged, this,
            &PriceDepthDialog::statisticsItemSelectionChanged);
    writeStatisticsLabels();

    // A panel built after the start-up synchronisation would otherwise wait for it forever.
    m_syncComplete = m_client.isInitialised();

    // A single-shot timer of zero milliseconds fires once control is back in the event loop, so a
    // burst of events ends in one refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PriceDepthDialog::runRefresh);
    // These kinds supply the market data, execution report and account relation events that
    // handleEvent turns into refreshes.
    m_subscription.emplace(this,
                           std::initializer_list<ReceiverKind>{ReceiverKind::MarketData, ReceiverKind::Order,
                                                               ReceiverKind::AccountRelation},
                           m_client);
}

// Stops the sources of further work first, the timer and then the event subscription, and only
// then gives back the market data subscription, which is held only while m_subscribed is set.
PriceDepthDialog::~PriceDepthDialog() {
    m_refreshTimer.stop();
    m_subscription.reset();
    if (m_subscribed) {
        m_client.subscribeMarketData(static_cast<int>(m_instrumentId), false);
    }
}

QTableWidget* PriceDepthDialog::askTable() const {
    return m_ui->m_sellDepthDataWidget;
}

QTableWidget* PriceDepthDialog::bidTable() const {
    return m_ui->m_buyDepthDataWidget;
}

QTableWidget* PriceDepthDialog::statisticsTable() const {
    return m_ui->m_statisticsDataWidget;
}

bool PriceDepthDialog::isBidTable(const QTableWidget* table) const {
    return table == bidTable();
}

QSize PriceDepthDialog::sizeHint() const {
    return QSize(360, 512);
}

// Shared set-up of the three tables. Stretched sections divide the width and height among the
// cells, which is why the scroll bars can be switched off. Cells can be selected one at a time but
// not edited, because their texts are also read back as order input.
void PriceDepthDialog::setUpTable(QTableWidget* table, int rows, int columns) {
    table->setRowCount(rows);
    table->setColumnCount(columns);
    table->setAutoFillBackground(true);
    table->setLineWidth(0);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->setMinimumSectionSize(12);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void PriceDepthDialog::loadPriceColours() {
    const PriceColors colours = activeThemePriceColors();
    m_increasedColour = colours.increased;
    m_decreasedColour = colours.decreased;
}

// The applier runs first with the title left out, because the title's font is then built from
// this->font(), which must already carry the family of the current language. Without a font map
// for the language the panel keeps its present font and only the title is set.
void PriceDepthDialog::applyFonts() {
    QLabel* title = m_ui->m_codeNameLabel;
    if (const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID())) {
        WidgetFontApplier applier(this, fonts);
        applier.setExcludedWidgets({title});
        applier.apply();
    }
    // The title's own look: Verdana, 12 points, bold, kerned. Where Verdana is not installed the family
    // the language gives the panel stands in (it also draws what Verdana has no glyphs for).
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Verdana"), this->font().family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setWeight(QFont::Bold);
    font.setKerning(true);
    title->setFont(font);
}

// Index 0 belongs to level 1, so users of the array subtract one. The leading space separates the
// suffix from "Bid" or "Ask", and tr() lets a translation put other signs in place of the circled
// digits.
void PriceDepthDialog::setLevelSuffixes() {
    m_levelSuffixes[0] = tr(" \u2460");
    m_levelSuffixes[1] = tr(" \u2461");
    m_levelSuffixes[2] = tr(" \u2462");
    m_levelSuffixes[3] = tr(" \u2463");
    m_levelSuffixes[4] = tr(" \u2464");
}

// Writes the labels of both tables and creates the price and volume cells that do not exist yet.
// It runs again after a change of language, so existing cells are kept with their prices, volumes
// and marks. updateDepth uses the price items without a null check and relies on this method
// having created them.
void PriceDepthDialog::writeRowLabels() {
    for (const bool bid : {false, true}) {
        QTableWidget* table = bid ? bidTable() : askTable();
        const QColor& colour = bid ? m_increasedColour : m_decreasedColour;
        const QString label = bid ? tr("Bid") : tr("Ask");
        for (int row = 0; row < DepthLevels::kLevels; ++row) {
            // The row of a level differs between the two tables, so the level comes from
            // DepthLevels and not from the row number.
            const int level = DepthLevels::levelOfRow(bid, row);
            setTableText(table, row, Label, label + m_levelSuffixes[level - 1]);
            for (const int column : {int(PriceColumn), int(VolumeColumn)}) {
                if (!table->item(row, column)) {
                    auto* item = new QTableWidgetItem();
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    item->setForeground(colour);
                    table->setItem(row, column, item);
                }
            }
            // A null table means that the cell has no corner data yet. Filled cells are skipped,
            // so a second call does not wipe a volume.
            if (cornerData(table->item(row, VolumeColumn)).table() == nullptr) {
                setVolumeCell(table, row, QString(), QString());
            }
        }
    }
}

// The labels stand in columns 0 and 2; updateDepth writes the value of each into the column to its
// right.
void PriceDepthDialog::writeStatisticsLabels() {
    QTableWidget* t = statisticsTable();
    setTableText(t, 0, 0, tr("Price"));
    setTableText(t, 0, 2, tr("Volume"));
    setTableText(t, 1, 0, tr("Highest"));
    setTableText(t, 1, 2, tr("Lowest"));
    setTableText(t, 2, 0, tr("Opening"));
    setTableText(t, 2, 2, tr("Total"));
}

// Builds a title of the form "exchange - contract [id]", with an id of 42 shown as "[42]". Without
// a definition the title is empty, so m_hasDefinition has to be set or reset before the call.
void PriceDepthDialog::setTitle() {
    if (!m_hasDefinition) {
        m_title.clear();
    } else {
        m_title = exchangeDisplayName(fieldString(fieldText(m_definition.SecurityExchange))) +
                  QStringLiteral(" - ") +
                  contractDisplayName(fieldString(fieldText(m_definition.Symbol)),
                                      fieldString(fieldText(m_definition.InstrumentCode))) +
                  QStringLiteral(" [") + QString::number(m_definition.SecurityID) + QStringLiteral("]");
    }
    m_ui->m_codeNameLabel->setText(m_title);
}

QString PriceDepthDialog::cornerText(const QTableWidget* table, int row) const {
    return cornerData(table->item(row, VolumeColumn)).cornerText();
}

// The one place that writes volume cells. Volume and mark share one value, so a caller that
// changes one of them has to pass the other along unchanged: updateDepth passes the present mark,
// updateWorkingOrders the present volume.
void PriceDepthDialog::setVolumeCell(QTableWidget* table, int row, const QString& volume,
                                     const QString& corner) {
    QTableWidgetItem* item = table->item(row, VolumeColumn);
    MyCornerData d = cornerData(item);
    // Skips a write that would change nothing. The table is compared too, so that a fresh cell is
    // filled in even when both texts are empty.
    if (item && d.table() == table && d.text() == volume && d.cornerText() == corner) {
        return;
    }
    d.setRow(row);
    d.setColumn(VolumeColumn);
    d.setReceiver(this);
    d.setTable(table);
    d.setText(volume);
    d.setCornerText(corner);
    setTableValue(table, row, VolumeColumn, QVariant::fromValue(d));
}

// Empties the cells together with the state derived from them. If the remembered prices stayed, a
// new instrument with the same price texts would not count as moved in updateDepth; if the marks
// stayed, a cancel could still find the order ids of the previous instrument.
void PriceDepthDialog::clearShown() {
    for (const bool bid : {false, true}) {
        QTableWidget* table = bid ? bidTable() : askTable();
        for (int row = 0; row < DepthLevels::kLevels; ++row) {
            setVolumeCell(table, row, QString(), QString());
            if (QTableWidgetItem* price = table->item(row, PriceColumn)) {
                price->setText(QString());
                price->setWhatsThis(QString());
            }
        }
    }
    for (int row = 0; row < kStatisticsRows; ++row) {
        for (const int column : {1, 3}) {
            setTableText(statisticsTable(), row, column, QString());
        }
    }
    m_bidPrices.fill(QString());
    m_askPrices.fill(QString());
    m_levels = DepthLevels();
    m_marks = DepthOrderMarks();
}

// ---- instrument -------------------------------------------------------------------------------------------

void PriceDepthDialog::setInstrument(std::uint32_t instrumentId) {
    if (instrumentId == m_instrumentId) {
        return;
    }
    if (instrumentId != 0 && !m_client.security(instrumentId)) {
        // The panel keeps its instrument and its subscription rather than follow one it cannot show.
        writeLog(LM_ERROR, "Price Depth - Can't find definition for security %u", instrumentId);
        showMessageBox(
            QMessageBox::Warning, tr("Warning"),
            tr("The price depth can't show the contract %1 because it has no definition.").arg(instrumentId));
        return;
    }
    // Must run while m_instrumentId still names the old instrument, since that is the subscription
    // being given back.
    if (m_subscribed) {
        m_client.subscribeMarketData(static_cast<int>(m_instrumentId), false);
        m_subscribed = false;
    }
    // Zero means no instrument: the definition is dropped first, so that setTitle clears the
    // title, and no new subscription is made.
    if (instrumentId == 0) {
        m_instrumentId = 0;
        m_hasDefinition = false;
        m_definition = SecurityDefinition{};
        setTitle();
        clearShown();
        return;
    }
    m_client.subscribeMarketData(static_cast<int>(instrumentId), true);
    m_subscribed = true;
    loadInstrument(instrumentId);
}

// Switches the panel to the instrument. The id and definition are set first, because both update
// methods return at once for an id other than m_instrumentId, and the grid must exist before
// prices are turned into levels. The old contents are cleared before the updates, so nothing of
// them remains if there is no market data yet.
void PriceDepthDialog::loadInstrument(std::uint32_t instrumentId) {
    const std::optional<SecurityDefinition> definition = m_client.security(instrumentId);
    if (!definition) {
        writeLog(LM_ERROR, "Price Depth - Can't find definition for security %u", instrumentId);
        return;
    }
    m_instrumentId = instrumentId;
    m_definition = *definition;
    m_hasDefinition = true;
    m_grid = LadderGrid::of(m_definition);
    setTitle();
    clearShown();
    updateDepth(instrumentId);
    updateWorkingOrders(instrumentId);
}

// Brings the cells in line with the latest market data and writes only what differs. Without a
// definition or market data it returns and leaves the cells as they are. When a price text has
// changed, it has the orders counted again, since an order may now belong to another level or to
// none.
void PriceDepthDialog::updateDepth(std::uint32_t instrumentId) {
    if (instrumentId != m_instrumentId || !m_hasDefinition) {
        return;
    }
    const std::optional<MarketDataRecord> md = m_client.marketData(instrumentId);
    if (!md) {
        return;
    }
    m_levels = DepthLevels::of(m_grid, *md);
    bool pricesMoved = false;
    for (const bool bid : {false, true}) {
        QTableWidget* table = bid ? bidTable() : askTable();
        auto& shown = bid ? m_bidPrices : m_askPrices;
        for (int level = 1; level <= DepthLevels::kLevels; ++level) {
            const DepthLevels::Level& l = m_levels.level(bid, level);
            const int row = DepthLevels::rowOfLevel(bid, level);
            // An existing mark is carried over with the new volume; a level without volume loses
            // its mark.
            const QString corner = l.volumeText.isEmpty() ? QString() : cornerText(table, row);
            setVolumeCell(table, row, l.volumeText, corner);
            QTableWidgetItem* price = table->item(row, PriceColumn);
            if (price->text() != l.priceText) {
                price->setText(l.priceText);
            }
            // The price item's whatsThis text holds the level's volume as plain text.
            // tableItemClickEvent adds up these texts for a cumulative quantity, so it must be
            // kept in step with the volume cell.
            if (price->whatsThis() != l.volumeText) {
                price->setWhatsThis(l.volumeText);
            }
            // The last price texts are stored by level, with level 1 at index 0. One changed level
            // is enough to have all marks counted again.
            QString& last = shown[static_cast<std::size_t>(level - 1)];
            if (last != l.priceText) {
                last = l.priceText;
                pricesMoved = true;
            }
        }
    }
    const auto priceCell = [&](float value) {
        return valueTextOrDefault(m_grid.priceText(value), QString());
    };
    const auto numberCell = [&](std::int32_t value) {
        return valueTextOrDefault(QString::number(value), QString());
    };
    QTableWidget* s = statisticsTable();
    // The QPoint is used as row and column, not as screen coordinates: {0, 3} is row 0, column 3,
    // the value beside the "Volume" label.
    const std::pair<QPoint, QString> values[] = {
        {{0, 1}, priceCell(md->Prices[5])}, {{0, 3}, numberCell(md->Quantities[2])},
        {{1, 1}, priceCell(md->Prices[1])}, {{1, 3}, priceCell(md->Prices[2])},
        {{2, 1}, priceCell(md->Prices[0])}, {{2, 3}, numberCell(md->Quantities[3])}};
    for (const auto& [cell, text] : values) {
        const QTableWidgetItem* item = s->item(cell.x(), cell.y());
        if (!item || item->text() != text) {
            setTableText(s, cell.x(), cell.y(), text);
        }
    }
    // The marks follow the prices.
    if (pricesMoved) {
        updateWorkingOrders(instrumentId);
    }
}

// Counts the working orders of the client's accounts at each shown level and writes the result as
// corner marks. It uses m_levels as last set, so after a price change updateDepth has to replace
// the levels before calling it.
void PriceDepthDialog::updateWorkingOrders(std::uint32_t instrumentId) {
    if (instrumentId != m_instrumentId || instrumentId == 0) {
        return;
    }
    // Matching orders are copied into this list inside the callback, so the counting below no
    // longer needs the order book.
    std::vector<Order> working;
    const std::map<std::uint32_t, AccountRecord> accounts = m_client.accounts();
    if (!accounts.empty()) {
        m_client.withOrderBook(instrumentId, [&](const OrderBook& book) {
            for (const auto& entry : accounts) {
                for (const Order& report : book.workingOrders(entry.first)) {
                    if (report.InstrumentID == instrumentId) {
                        working.push_back(report);
                    }
                }
            }
        });
    }
    // Besides the quantities, the marks keep the order ids for each level; cancelOrdersAtRow works
    // from these ids.
    m_marks = DepthOrderMarks::count(m_grid, m_levels, working);
    for (const bool bid : {false, true}) {
        QTableWidget* table = bid ? bidTable() : askTable();
        for (int level = 1; level <= DepthLevels::kLevels; ++level) {
            const int row = DepthLevels::rowOfLevel(bid, level);
            const DepthOrderMark& mark = m_marks.at(bid, level);
            // The volume is read back from the cell, so that only the mark changes. A quantity of
            // 3 on a level with a volume gives the letter of tr("W") followed by 3; with no
            // quantity or no volume the mark is cleared.
            const MyCornerData d = cornerData(table->item(row, VolumeColumn));
            // A mark only on a cell that shows a volume.
            const QString corner = (mark.quantity > 0 && !d.text().isEmpty())
                                       ? tr("W") + QString::number(mark.quantity)
                                       : QString();
            setVolumeCell(table, row, d.text(), corner);
        }
    }
}

// Requests add up until the timer fires: two market data events and one execution report that
// arrive before then lead to a single runRefresh with both flags set.
void PriceDepthDialog::scheduleRefresh(bool depth, bool orders) {
    m_depthDirty = m_depthDirty || depth;
    m_ordersDirty = m_ordersDirty || orders;
    if (!m_refreshTimer.isActive()) {
        m_refreshTimer.start();
    }
}

// Does the pending work at once. Stopping the timer keeps it from firing later for the same
// request.
void PriceDepthDialog::refreshNow() {
    m_refreshTimer.stop();
    runRefresh();
}

void PriceDepthDialog::runRefresh() {
    // The flags are copied and cleared before the work, so a request made while the updates run is
    // not lost but starts the timer again.
    const bool depth = m_depthDirty;
    const bool orders = m_ordersDirty;
    m_depthDirty = false;
    m_ordersDirty = false;
    if (depth) {
        // Depth goes first, so that the orders are counted against the new levels.
        updateDepth(m_instrumentId);
    }
    if (orders) {
        updateWorkingOrders(m_instrumentId);
    }
}

// ---- events ---------------------------------------------------------------------------------------------

void PriceDepthDialog::customEvent(QEvent* event) {
    // Exceptions must not pass through Qt's event loop, so each one ends here with a log entry and
    // the panel goes on with the next event.
    try {
        handleEvent(event);
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Price Depth - standard exception caught - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Price Depth - unknown exception");
    }
}

void PriceDepthDialog::handleEvent(QEvent* event) {
    const int type = event->type();
    if (type == MarketDataUpdateEvent::kType) {
        if (static_cast<MarketDataUpdateEvent*>(event)->getID() == m_instrumentId && m_instrumentId != 0) {
            scheduleRefresh(true, false);
        }
    } else if (type == ExecutionReportEvent::kType) {
        const Order* report = static_cast<ExecutionReportEvent*>(event)->getMessage();
        // Until the synchronisation is complete, reports are passed over; its completion below
        // requests a full count, which covers them.
        if (m_syncComplete && isOrderExecType(report->ExecType) && report->InstrumentID == m_instrumentId) {
            scheduleRefresh(false, true);
        }
    } else if (type == MsgSyncCompletionEvent::kType) {
        if (static_cast<MsgSyncCompletionEvent*>(event)->getID() == 0) {
            m_syncComplete = true;
            scheduleRefresh(false, true);
        }
    } else if (type == UserAccountRelationUpdateEvent::kType) {
        // updateWorkingOrders reads the account list afresh, so a new count drops the orders of
        // accounts that are no longer in it.
        if (static_cast<UserAccountRelationUpdateEvent*>(event)->getUpdateType() == 'D') {
            scheduleRefresh(false, true);
        }
    } else if (type == SelectCornerDataEvent::kType) {
        // The mouse only rests on a mark: cancelling takes an explicit click or key.
    } else {
        QDialog::customEvent(event);
    }
}

// ---- clicks -----------------------------------------------------------------------------------------------

void PriceDepthDialog::firstTableItemClicked(QTableWidgetItem*) {
    tableItemClickEvent(askTable());
}

void PriceDepthDialog::secondTableItemClicked(QTableWidgetItem*) {
    tableItemClickEvent(bidTable());
}

// Turns a left click on a price or volume cell into an order ticket. The column chooses the
// default order type, and a volume click can also set the quantity. Label cells, a panel without a
// definition and an offline client open nothing.
void PriceDepthDialog::tableItemClickEvent(QTableWidget* table) {
    // The guard clears both selections on every way out, early returns included. After a ticket it
    // runs only once the ticket has closed.
    const auto clearSelections = qScopeGuard([this] {
        askTable()->clearSelection();
        bidTable()->clearSelection();
    });
    if (!table || m_instrumentId == 0 || m_busy || !m_hasDefinition) {
        return;
    }
    const int column = table->currentColumn();
    const int row = table->currentRow();
    if (column == Label || column < 0 || row < 0 || !table->currentItem()) {
        return;
    }
    if (!m_client.isOnline()) {
        writeLog(LM_INFO,
                 "Price Depth - You can't place orders when the client is offline, please reconnect and "
                 "try it again.");
        return;
    }
    const bool bid = isBidTable(table);
    const int level = DepthLevels::levelOfRow(bid, row);
    if (m_definition.SecurityType == 'B') {
        // A basket is traded at its best level only, and not from this panel.
        return;
    }
    const unsigned typeBit = defaultOrderTypeBit(column == VolumeColumn, m_definition.OrdTypeMask);
    const QTableWidgetItem* priceItem = table->item(row, PriceColumn);
    double price = priceItem ? priceItem->text().toDouble() : 0.0;
    // If the cell's price yields no usable text, as with an empty cell, the price is taken from
    // priceAtDepthLevel for the same side and level.
    if (valueTextOrDefault(m_grid.priceText(price), QString()).isEmpty()) {
        price = priceAtDepthLevel(m_client, m_instrumentId, bid, level, &m_definition, nullptr);
    }
    int quantity = GeneralSettings::defaultLotsPerOrder();
    if (column == VolumeColumn && GeneralSettings::isDepthCumulativeVolume()) {
        std::int64_t sum = 0;
        // The sum runs over the rows from the clicked one to the edge where the two tables meet:
        // in the bid table a click on row 2 adds rows 0 to 2, in the ask table it adds row 2 to
        // the last row.
        const int first = bid ? 0 : row;
        const int last = bid ? row : DepthLevels::kLevels - 1;
        for (int r = first; r <= last; ++r) {
            const QTableWidgetItem* item = table->item(r, PriceColumn);
            sum += item ? item->whatsThis().toLongLong() : 0;
        }
        // The sum is kept in 64 bits and then capped: 3000000000 becomes 2147483647 instead of
        // wrapping to a negative quantity.
        quantity = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    }
    // Against the level: a click in the bid table sells, in the ask table buys.
    openTicket(DepthTicketRequest{!bid, typeBit, price, quantity});
}

// Cancels the orders of a level after a right click on its mark. Both tables are connected to this
// slot, so the table is taken from the item and checked against the two.
void PriceDepthDialog::handleItemClicked(QTableWidgetItem* item) {
    if (!item || item->column() != VolumeColumn || m_busy) {
        return;
    }
    auto* table = qobject_cast<QTableWidgetEx*>(item->tableWidget());
    if (table != askTable() && table != bidTable()) {
        return;
    }
    // The right click on the mark itself is the trader's request to cancel the orders counted there; a
    // right click elsewhere in the cell (on the volume) cancels nothing.
    const QRect mark = MyItemDelegate::cornerTextRect(table, item->row(), VolumeColumn);
    if (mark.isEmpty() || !table->hasMousePosition() || !mark.contains(table->mousePosition())) {
        return;
    }
    // The question in cancelOrdersAtRow can leave the event loop running, so the flag keeps a
    // second click or key from starting another cancel meanwhile.
    m_busy = true;
    cancelOrdersAtRow(table, item->row());
    m_busy = false;
}

// Filters the ids down to orders that can be cancelled at this moment. The last execution report
// shows whether the order is still working and belongs to a listed account; the last message shows
// whether a request for it is still pending. The answer can change with the next report, so
// cancelOrdersAtRow asks again after its question.
std::vector<std::uint32_t>
PriceDepthDialog::cancellableOrders(const std::vector<std::uint32_t>& orderIds) const {
    std::vector<std::uint32_t> cancellable;
    const std::map<std::uint32_t, AccountRecord> accounts = m_client.accounts();
    m_client.withOrderBook(m_instrumentId, [&](const OrderBook& book) {
        for (const std::uint32_t id : orderIds) {
            const Order report = book.lastExecutionReport(id);
            const Order last = book.lastMessage(id);
            if (report.InstrumentID != m_instrumentId || accounts.count(report.AccountID) == 0 ||
                !DepthOrderMarks::countsAsWorking(report.OrdStatus)) {
                continue; // ended (or gone) since it was counted
            }
            if (last.InstrumentID == m_instrumentId && isPendingStatus(last.OrdStatus)) {
                // A request of the order waits for its answer: a cancel now would only be refused.
                writeLog(LM_INFO,
                         "Price Depth - the order %u waits for the answer to a request, not cancelled", id);
                continue;
            }
            cancellable.push_back(id);
        }
    });
    return cancellable;
}

// Filters the counted orders twice, before and after the question. The first pass avoids asking
// when nothing can be cancelled; the second drops orders that ended meanwhile. With 11, 12 and 13
// counted and 12 filled while the box is open, only 11 and 13 are cancelled. The ids are copied
// because updateWorkingOrders may replace m_marks during the question.
void PriceDepthDialog::cancelOrdersAtRow(QTableWidget* table, int row) {
    if (row < 0 || row >= DepthLevels::kLevels) {
        return;
    }
    // The orders are those counted at the level now, taken before any question: a market move while the
    // box is open re-counts the marks but changes nothing of what this cancel acts on.
    const bool bid = isBidTable(table);
    const std::vector<std::uint32_t> counted = m_marks.at(bid, DepthLevels::levelOfRow(bid, row)).orderIds;
    if (cancellableOrders(counted).empty()) {
        return;
    }
    // With confirmation switched off, the box is not shown and the cancels go out at once;
    // otherwise any answer but Ok leaves the orders alone.
    if (GeneralSettings::isOrderToBeDblConfirmed() &&
        showMessageBox(QMessageBox::Question, tr("Cancel Order"),
                       tr("Do you really want to cancel these orders?"),
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    // Of those, each that is still working and takes a request now.
    for (const std::uint32_t id : cancellableOrders(counted)) {
        cancelOrder(m_client, m_instrumentId, id);
    }
}

// ---- keys and selections --------------------------------------------------------------------------------

bool PriceDepthDialog::cancelAtCurrentCell(QTableWidget* table) {
    if (!table || table->currentColumn() != VolumeColumn ||
        cornerText(table, table->currentRow()).isEmpty()) {
        return false;
    }
    if (!m_busy) {
        m_busy = true;
        cancelOrdersAtRow(table, table->currentRow());
        m_busy = false;
    }
    return true;
}

// Returns true when the key is used up, which makes eventFilter withhold it from the table; false
// lets the table handle it. Enter is used up without any action, so it does not open a ticket.
bool PriceDepthDialog::handleKey(QTableWidget* table, QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_C:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        // Only the plain key: Ctrl+C copies, it never cancels orders.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // Escape is used up even with a modifier, though it then cancels nothing; the other
            // keys go on to the table.
            return event->key() == Qt::Key_Escape;
        }
        cancelAtCurrentCell(table);
        return true;
    case Qt::Key_Up:
        // Up on the first bid row moves to the last ask row in the same column, and Down below
        // does the reverse, so the two tables act like one column of prices.
        if (table == bidTable() && table->selectedItems().size() <= 1 && table->currentRow() == 0) {
            const int column = table->currentColumn();
            // The focus moves before the current cell does. The selection change then finds the
            // table being left without focus and clears its selection, while the one being entered
            // keeps its own.
            askTable()->setFocus();
            askTable()->setCurrentCell(DepthLevels::kLevels - 1, column);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (table == askTable() && table->selectedItems().size() <= 1 &&
            table->currentRow() == DepthLevels::kLevels - 1) {
            const int column = table->currentColumn();
            bidTable()->setFocus();
            bidTable()->setCurrentCell(0, column);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool PriceDepthDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == askTable() || watched == bidTable())) {
        if (handleKey(static_cast<QTableWidget*>(watched), static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles keys that reach the dialog itself. They go to the table that has the focus; with neither
// focused, nothing is done. The result of handleKey is not needed, since the event is accepted in
// any case.
void PriceDepthDialog::keyPressEvent(QKeyEvent* event) {
    QTableWidget* focused =
        askTable()->hasFocus() ? askTable() : (bidTable()->hasFocus() ? bidTable() : nullptr);
    if (focused) {
        handleKey(focused, event);
    }
    // Every other key is swallowed: Escape does not close the panel.
    event->accept();
}

void PriceDepthDialog::resizeEvent(QResizeEvent*) {}

// Keeps the selection in one table at a time. Clearing another table fires that table's own
// handler, which would in turn clear this one; the focus test spares the table the user is in and
// so ends the chain.
void PriceDepthDialog::buyDepthItemSelectionChanged() {
    for (QTableWidget* other : {askTable(), statisticsTable()}) {
        if (!other->hasFocus()) {
            other->clearSelection();
        }
    }
}

void PriceDepthDialog::sellDepthItemSelectionChanged() {
    for (QTableWidget* other : {bidTable(), statisticsTable()}) {
        if (!other->hasFocus()) {
            other->clearSelection();
        }
    }
}

void PriceDepthDialog::statisticsItemSelectionChanged() {
    for (QTableWidget* other : {askTable(), bidTable()}) {
        if (!other->hasFocus()) {
            other->clearSelection();
        }
    }
}

// On a change of language the form's own texts are set first, so that the labels and the title
// written afterwards prevail. The suffixes are renewed before writeRowLabels uses them, and the
// fonts follow because the font map depends on the language.
void PriceDepthDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        loadPriceColours();
        setLevelSuffixes();
        writeRowLabels();
        writeStatisticsLabels();
        setTitle();
        applyFonts();
        // The marks carry a translated letter.
        updateWorkingOrders(m_instrumentId);
        return;
    }
    QDialog::changeEvent(event);
}

// ---- the ticket ---------------------------------------------------------------------------------------

void PriceDepthDialog::openTicket(const DepthTicketRequest& request) {
    m_ticketRequest = request;
    const QString code = fieldString(fieldText(m_definition.InstrumentCode));
    if (!m_ticket) {
        m_ticket = new NewOrderDialogEx(m_instrumentId, code, m_definition.DecimalPlace, request.orderTypeBit,
                                        m_definition.OrdTypeMask, m_definition.TickSize, request.price,
                                        request.price, request.buy, request.quantity, 0, this);
    } else {
        m_ticket->setOrderInfo(m_instrumentId, code, m_definition.DecimalPlace, request.orderTypeBit,
                               m_definition.OrdTypeMask, m_definition.TickSize, request.price, request.price,
                               request.buy, request.quantity, 0);
    }
    // Runs after both branches, so that a reused ticket gets its best price for the instrument it
    // has just been given.
    m_ticket->updateBestPrice();
    // No other click or cancel while the trader works in the ticket.
    m_busy = true;
    centreOnMainWidget(m_ticket);
    runDialog(*m_ticket);
    m_busy = false;
}
