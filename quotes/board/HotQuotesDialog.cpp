/*
 * Runs the quote board, a table in which each instrument owns a block of neighbouring rows. m_rows
 * and m_separators mirror the table by row number, so code that inserts or removes single rows
 * must also call shiftRows. Trade client events enter through customEvent; a quote goes to
 * refreshInstrument, which rewrites changed cells and marks them in per-row masks, and a timer
 * then repaints the marked cells together. Saved instruments wait in m_awaiting until their
 * security is known and keep their places in the saved list meanwhile. A column change is posted
 * as an event and rebuilds the rows from that list.
 */
#include "quotes/board/HotQuotesDialog.h"

#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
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
#include "orders/widgets/NewOrderDialogEx.h"
#include "quotes/board/HotQuoteItemDelegate.h"
#include "quotes/board/SelectorDialog.h"
#include "quotes/core/HotQuoteColumns.h"
#include "shell/ConfigColumnDialog.h"
#include "shell/QTableWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/colours/ColorSettings.h"
#include "ui_HotQuotesPanel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTimerEvent>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace {

constexpr int kHighlightIntervalMs = 2000;
// Compared in whole seconds with "more than": a price that moved at second 100 keeps its colour at
// 105 and loses it on the first timer tick at 106 or later, so the tick interval adds up to about
// two seconds.
constexpr std::time_t kHighlightSeconds = 5;
// Level 1 is the main row itself, so only the levels below it need rows. HotQuoteRowInfo::rowCount
// counts 5 rows for an expanded group, so this must stay 4 as long as that does.
constexpr int kDepthRows = kHotQuoteDepthLevels - 1;
// Changed cells are repainted together at most once in this time. A busy market changes most rows between
// two repaints and a repaint costs about the same however many quotes it shows, so the GUI thread's load
// follows the repaints; 10 ms keeps a quote that just missed one on the screen within a 60 Hz frame.
constexpr qint64 kRepaintIntervalNs = 10'000'000;
// Marks the item in the hidden last column, whose text is the instrument's number.
const QString kIdWhatsThis = QStringLiteral("InstrumentID");

// The six context-menu actions, in the order of m_actions.
enum ActionIndex { ConfigureColumns, ResizeToContent, ResizeToScreen, AddContracts, DeleteRows, OpenLadder };

// The bit number of a single-bit column identifier.
int bitOf(std::uint32_t identifier) {
    // Shifts until only the single bit is left: 8 gives 3, because 8 >> 3 is 1. Zero never gets
    // there and ends at 19, one past the column bits 0 to 18, so columnIndex turns zero away
    // before it calls this.
    int bit = 0;
    while (bit < 19 && (identifier >> bit) != 1u) {
        ++bit;
    }
    return bit;
}

// Used both to fill a new row and to translate the existing ones, so the two show an exchange by
// the same rule; contractText does the same for contracts.
QString exchangeText(const SecurityDefinition& d) {
    return exchangeDisplayName(QString::fromStdString(std::string(fieldText(d.SecurityExchange))));
}

QString contractText(const SecurityDefinition& d) {
    return contractDisplayName(QString::fromStdString(std::string(fieldText(d.Symbol))),
                               QString::fromStdString(std::string(fieldText(d.InstrumentCode))));
}

} // namespace

// The order of the steps matters. The columns must be loaded before setUpTable builds the table
// from them, the saved list before the instruments are restored, and the selector must exist by
// then because each restored instrument is taken out of it.
HotQuotesDialog::HotQuotesDialog(IniSetting* settings, QWidget* parent)
    : QWidget(parent), BackOffInterface(this), m_ui(std::make_unique<Ui::HotQuotesPanel>()),
      m_settings(settings), m_subscription(this, {ReceiverKind::MarketData, ReceiverKind::Security}) {
    m_ui->setupUi(this);
    loadPriceColours();
    loadColumnList();
    loadInstrumentList();
    // Every saved instrument starts as waiting. addInstrument takes it off this set, so after the
    // restore at the end only those the client does not know yet are left.
    for (const HotQuoteListEntry& entry : m_savedEntries) {
        m_awaiting.insert(entry.InstrumentID);
    }
    createActions();
    setUpTable();
    // The selector has no parent widget, so it is a window of its own and the unique_ptr alone
    // owns it. A double click in it takes the same way in as a drop on the board: onAddContracts.
    m_selector = std::make_unique<SelectorDialogWithOutPortfolios>(nullptr, WithoutPortfolios);
    connect(m_selector.get(), &SelectorDialog::dblClickSelectedContractInfo, this,
            &HotQuotesDialog::onAddContracts);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::gray);
    setPalette(palette);
    // The form's layout becomes the board's own, so the table follows the board's size; the emptied
    // carrier widget has no part left to play.
    setLayout(m_ui->m_verticalLayout);
    m_ui->layoutWidget->hide();
    applyFonts();
    setMouseTracking(true);
    setAcceptDrops(true);
    m_timerId = startTimer(kHighlightIntervalMs);
    m_repaintTimer.setSingleShot(true);
    // The waits are 10 ms at most, too short for the tolerance of a coarse timer.
    m_repaintTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repaintTimer, &QTimer::timeout, this, &HotQuotesDialog::repaintChangedCells);
    m_frameClock.start();
    // One interval in the past, so that the very first change is due at once instead of waiting
    // for a repaint that never took place.
    m_lastRepaintNs = -kRepaintIntervalNs;
    QTableWidgetEx* t = table();
    connect(t, &QTableWidgetEx::sMousePressEvent, this, &HotQuotesDialog::myMousePressEvent);
    connect(t, &QTableWidgetEx::sMouseMoveEvent, this, &HotQuotesDialog::myMouseMoveEvent);
    connect(t, &QTableWidgetEx::sMouseReleaseEvent, this, &HotQuotesDialog::myMouseReleaseEvent);
    // A board made after the trade client has announced its securities (or some of them) takes the saved
    // instruments it already knows now; the others come with their SecurityEvent. When the client has
    // finished its start-up, its last SecurityEvent went out before this board listened: the board ends
    // the list itself, behind the events already queued for it.
    restoreSavedInstruments();
    if (shellTradeClient().isInitialised()) {
        // The id 0 is not read: onSecurity looks at the finished flag first, then gives up the
        // instruments still waiting and ignores later announcements.
        QCoreApplication::postEvent(this, new SecurityEvent(0, true));
    }
}

HotQuotesDialog::~HotQuotesDialog() {
    // The ticket goes first, while the board's other members still exist.
    m_ticket.reset();
    if (m_timerId != 0) {
        killTimer(m_timerId);
    }
}

QTableWidgetEx* HotQuotesDialog::table() const {
    return m_ui->m_hotQuotesListWidget;
}

void HotQuotesDialog::setMainWidget(QObject* mainWidget) {
    // Not owned. It receives the events of postToMainWidget, which deletes them instead while this
    // is null.
    m_mainWidget = mainWidget;
}

// ---- construction -------------------------------------------------------------------------------------

void HotQuotesDialog::createActions() {
    // texts, handlers and ActionIndex are tied together by position alone: an action added or
    // moved in one of them must be added or moved in the others.
    const std::array<const char*, 6> texts = {
        QT_TR_NOOP("Configure Hot Quote Columns"), QT_TR_NOOP("Resize Columns To Content"),
        QT_TR_NOOP("Resize Columns To Screen"),    QT_TR_NOOP("Add Contracts"),
        QT_TR_NOOP("Delete From Hot Quotes"),      QT_TR_NOOP("Open Nimbal Ladder")};
    const std::array<void (HotQuotesDialog::*)(), 6> handlers = {
        &HotQuotesDialog::configureColumns,          &HotQuotesDialog::resizeColumnsToContent,
        &HotQuotesDialog::resizeColumnsToScreen,     &HotQuotesDialog::showSelector,
        &HotQuotesDialog::delInstrumentAndSeparator, &HotQuotesDialog::openReflector};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* action = new QAction(tr(texts[i]), this);
        // The untranslated source text is kept here because text() holds only the translation;
        // retranslateActions looks it up again after a language change.
        action->setWhatsThis(QString::fromLatin1(texts[i]));
        connect(action, &QAction::triggered, this, handlers[i]);
        m_actions[i] = action;
    }
}

void HotQuotesDialog::setUpTable() {
    QTableWidgetEx* t = table();
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The table takes ownership of the prototype and clones it when it has to make an item itself.
    t->setItemPrototype(new QTableWidgetItem);
    // The delegate draws the grid: the same lines for a fraction of the table's cost.
    auto* delegate = new HotQuoteItemDelegate(t);
    delegate->setDrawsGrid(true);
    t->setShowGrid(false);
    t->setItemDelegate(delegate);
    t->setAlternatingRowColors(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = t->horizontalHeader();
    header->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    header->setLineWidth(0);
    // A drag moves a section only within the header. onColumnMoved carries the move over to
    // m_shownColumns, and the rebuild that follows puts the table's own columns in that order.
    header->setSectionsMovable(true);
    header->setStretchLastSection(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(24);
    connect(header, &QHeaderView::sectionMoved, this, &HotQuotesDialog::onColumnMoved);
    connect(t, &QTableWidgetEx::cellLeftClicked, this, &HotQuotesDialog::sglClickHotQuotes);
    connect(t, &QTableWidget::cellDoubleClicked, this, &HotQuotesDialog::dblClickHotQuotes);
    setUpColumns();
}

// Empties the table and makes one column for each entry of m_columnOrder, the hidden ones behind
// the shown ones, plus a hidden last column for the instrument number. With 15 shown of 19 columns
// the table gets 20, of which 15 to 19 are hidden. All rows go, so the caller must have cleared
// m_rows and m_separators, as rebuildBoard does.
void HotQuotesDialog::setUpColumns() {
    QTableWidgetEx* t = table();
    t->clearSpans();
    // Going down to no columns makes the header start over, so sections the user dragged are back
    // in index order. onColumnMoved relies on that when it uses visual positions as positions in
    // m_shownColumns.
    t->setRowCount(0);
    t->setColumnCount(0);
    const int columns = static_cast<int>(m_columnOrder.size());
    t->setColumnCount(columns + 1);
    for (int c = 0; c < columns; ++c) {
        t->setHorizontalHeaderItem(c, new QTableWidgetItem(trString(m_columnOrder[c])));
        t->setColumnHidden(c, c >= m_shownColumns.size());
    }
    t->setHorizontalHeaderItem(columns, new QTableWidgetItem);
    t->setColumnHidden(columns, true);
    updateColumnIndexes();
}

// Fills the table that columnIndex reads, with -1 for a column m_columnOrder does not hold. It has
// to run again whenever the column order or the language changes, as setUpColumns and
// retranslateTable do.
void HotQuotesDialog::updateColumnIndexes() {
    // Columns are found by their display text, as the header shows them.
    for (int bit = 0; bit < 19; ++bit) {
        const QString name = hotQuoteColumnName(1u << bit);
        m_columnOfBit[static_cast<std::size_t>(bit)] = -1;
        for (int c = 0; c < m_columnOrder.size(); ++c) {
            if (trString(m_columnOrder[c]) == name) {
                m_columnOfBit[static_cast<std::size_t>(bit)] = c;
                break;
            }
        }
    }
}

// Gives the table column of one identifier, or -1, which callers take as "skip this cell". Hidden
// columns have an index too, so their cells are written like the others.
int HotQuotesDialog::columnIndex(std::uint32_t identifier) const {
    // A value and the value less one share no bit only when a single bit is set: 8 & 7 is 0, but
    // 12 & 11 is 8. A mask of several columns is therefore turned away, not mapped to one of them.
    if (identifier == 0 || (identifier & (identifier - 1)) != 0 || identifier > HotQuoteColumn::All) {
        return -1;
    }
    return m_columnOfBit[static_cast<std::size_t>(bitOf(identifier))];
}

void HotQuotesDialog::applyFonts() {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    WidgetFontApplier applier(this, fonts);
    applier.apply();
    // Actions are not widgets, so their font is asked for by name here and set on each of them.
    const FontSetting actionFont = applier.fontSetting("QAction");
    if (fonts && actionFont.isValid()) {
        for (QAction* action : m_actions) {
            action->setFont(actionFont.toFont());
        }
    }
}

// Only the stored colours change here. A cell already coloured keeps its old brush until it is
// coloured again.
void HotQuotesDialog::loadPriceColours() {
    const PriceColors colours = activeThemePriceColors();
    m_upColour = colours.increased;
    m_downColour = colours.decreased;
}

// ---- persistence --------------------------------------------------------------------------------------

void HotQuotesDialog::loadInstrumentList() {
    // Runs at start-up and again after a deletion, when it reads back what was just saved so that
    // the deleted instruments lose their old places. Without settings the saved list is empty and
    // the default limit holds.
    m_savedEntries.clear();
    if (!m_settings) {
        m_instrumentLimit = kDefaultInstrumentCount;
        return;
    }
    m_instrumentLimit = readInstrumentCount(*m_settings);
    // The limit must be known before the list is read, because the reading is bounded by it.
    m_savedEntries = readInstrumentList(*m_settings, m_instrumentLimit);
}

// Builds the list to store: the instruments on the board in row order with their depth and
// separator state, then the waiting ones put in between. Nothing is written here; rebuildBoard
// uses the same list to remember the row order.
std::vector<HotQuoteListEntry> HotQuotesDialog::entriesToSave() const {
    std::vector<HotQuoteListEntry> entries;
    for (const std::uint32_t id : instrumentsInRowOrder()) {
        const HotQuoteRowInfo& info = m_rows.at(id);
        entries.push_back({id, info.expanded, info.separatorCount});
    }
    // Saved instruments not announced yet keep their places: each goes before the first later saved
    // instrument of the list being built, else to the end.
    for (std::size_t i = 0; i < m_savedEntries.size() && !m_awaiting.empty(); ++i) {
        // Example: saved A, B, C, D, with A and D on the board and B and C waiting. B finds no C
        // in the list yet but finds D, giving A, B, D; C then goes before D as well, giving A, B,
        // C, D.
        const HotQuoteListEntry& pending = m_savedEntries[i];
        // An instrument that no longer waits is either on the board, and so already listed, or was
        // given up or deleted and must not come back. The second test keeps an id that was saved
        // twice from being inserted twice.
        if (m_awaiting.count(pending.InstrumentID) == 0 || indexOfEntry(entries, pending.InstrumentID) >= 0) {
            continue;
        }
        auto place = entries.end();
        for (std::size_t j = i + 1; j < m_savedEntries.size(); ++j) {
            const int at = indexOfEntry(entries, m_savedEntries[j].InstrumentID);
            if (at >= 0) {
                place = entries.begin() + at;
                break;
            }
        }
        entries.insert(place, pending);
    }
    return entries;
}

void HotQuotesDialog::saveInstrumentList() {
    if (m_settings) {
        writeInstrumentList(*m_settings, entriesToSave());
    }
}

void HotQuotesDialog::loadColumnList() {
    // Shown columns first, hidden ones after them: an index below m_shownColumns.size() means a
    // shown column, and setUpColumns, the depth spans and the resizing all count on it.
    m_shownColumns = m_settings ? readColumnList(*m_settings) : defaultHotQuoteColumns();
    m_hiddenColumns = columnsNotIn(allHotQuoteColumns(), m_shownColumns);
    m_columnOrder = m_shownColumns + m_hiddenColumns;
    m_defaultColumns = defaultHotQuoteColumns();
}

void HotQuotesDialog::saveColumnList() {
    if (m_settings) {
        writeColumnList(*m_settings, m_shownColumns);
    }
}

int HotQuotesDialog::indexOfSavedEntry(std::uint32_t instrumentId) const {
    return indexOfEntry(m_savedEntries, instrumentId);
}

// ---- rows and groups ----------------------------------------------------------------------------------

std::vector<std::uint32_t> HotQuotesDialog::instrumentsInRowOrder() const {
    // m_rows is not kept in row order, so the groups are sorted by their first row, which no two
    // of them share.
    std::vector<std::pair<int, std::uint32_t>> byRow;
    byRow.reserve(m_rows.size());
    for (const auto& [id, info] : m_rows) {
        byRow.emplace_back(info.firstRow, id);
    }
    std::sort(byRow.begin(), byRow.end());
    std::vector<std::uint32_t> ids;
    ids.reserve(byRow.size());
    for (const auto& [row, id] : byRow) {
        ids.push_back(id);
    }
    return ids;
}

// A separator row belongs to the group above it, so it gives that group's instrument here. Callers
// that treat separators differently ask isSeparatorRow first. 0 means the row belongs to no group.
std::uint32_t HotQuotesDialog::instrumentOfRow(int row) const {
    for (const auto& [id, info] : m_rows) {
        if (info.holdsRow(row)) {
            return id;
        }
    }
    return 0;
}

bool HotQuotesDialog::isSeparatorRow(int row) const {
    return std::any_of(m_separators.begin(), m_separators.end(),
                       [row](const HotQuoteSeparator& s) { return s.row == row; });
}

std::uint32_t HotQuotesDialog::currentInstrument() const {
    const int row = table()->currentRow();
    // The table reports row -1 when there is no current cell.
    return row < 0 ? 0 : instrumentOfRow(row);
}

// Places an instrument before the next one of the saved list that is already on the board, so
// securities announced in any order end up in saved order. With A, B, C saved and C alone in row
// 0, B goes to row 0 and pushes C to 1; A then goes to row 0 as well. An instrument that is not
// saved, or has no later one on the board, goes to the end.
int HotQuotesDialog::insertionRow(std::uint32_t instrumentId) const {
    const int saved = indexOfSavedEntry(instrumentId);
    if (saved >= 0) {
        for (std::size_t j = static_cast<std::size_t>(saved) + 1; j < m_savedEntries.size(); ++j) {
            const auto later = m_rows.find(m_savedEntries[j].InstrumentID);
            if (later != m_rows.end()) {
                return later->second.firstRow;
            }
        }
    }
    return table()->rowCount();
}

// Brings the stored row numbers in line after the table itself has changed. After an insertion
// fromRow is the first new row; after a removal it is the first row behind the removed ones in the
// old numbering, with a negative delta. Removing row 5 alone is thus shiftRows(6, -1).
void HotQuotesDialog::shiftRows(int fromRow, int delta) {
    for (auto& [id, info] : m_rows) {
        if (info.firstRow >= fromRow) {
            info.firstRow += delta;
        }
    }
    for (HotQuoteSeparator& separator : m_separators) {
        if (separator.row >= fromRow) {
            separator.row += delta;
        }
    }
}

QTableWidgetItem* HotQuotesDialog::cellItem(int row, int column, Qt::Alignment alignment) {
    QTableWidget* t = table();
    QTableWidgetItem* item = t->item(row, column);
    // The alignment counts only when the item is made here; an existing item keeps the one it has.
    // The table owns the item once it is set.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignment);
        t->setItem(row, column, item);
    }
    return item;
}

// Fills the cells that depend on the definition and makes empty items for the columns the quotes
// write. When the client does not know the instrument the row stays without items.
void HotQuotesDialog::fillStaticCells(std::uint32_t instrumentId, int row) {
    const std::optional<SecurityDefinition> definition = shellTradeClient().security(instrumentId);
    if (!definition) {
        return;
    }
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int bit = 0; bit < 19; ++bit) {
        const std::uint32_t id = 1u << bit;
        const int column = columnIndex(id);
        if (column < 0) {
            continue;
        }
        QTableWidgetItem* item = nullptr;
        switch (id) {
        case HotQuoteColumn::Exchange:
            item = cellItem(row, column, centred);
            item->setText(exchangeText(*definition));
            break;
        case HotQuoteColumn::Contract:
            item = cellItem(row, column, left);
            item->setText(contractText(*definition));
            break;
        case HotQuoteColumn::Status:
            item = cellItem(row, column, centred);
            item->setText(tradingSessionText('3'));
            // The code behind the translated text is kept as a number, here "51" for '3'.
            // refreshInstrument compares it to see whether the state changed, and retranslateTable
            // turns it back into the code.
            item->setWhatsThis(QString::number(int('3')));
            break;
        default:
            cellItem(row, column, right);
            break;
        }
    }
    // setUpColumns puts this hidden column behind all the named ones, so its index is the number
    // of named columns.
    auto* idItem = new QTableWidgetItem(QString::number(instrumentId));
    idItem->setWhatsThis(kIdWhatsThis);
    table()->setItem(row, static_cast<int>(m_columnOrder.size()), idItem);
}

// Puts an instrument on the board and returns false, changing nothing, when it is there already or
// the client does not know it. Without a row, insertionRow chooses one, and a given row must be
// the start or end of a group. Without a state the instrument counts as new and the list is saved,
// unless m_restoring holds saves back. With a state its depth and separator are restored and
// saving is left to the caller.
bool HotQuotesDialog::addInstrument(std::uint32_t instrumentId, bool alreadySubscribed,
                                    std::optional<int> row, std::optional<GroupState> state) {
    if (isOnBoard(instrumentId) || !shellTradeClient().security(instrumentId)) {
        return false;
    }
    const int at = row ? *row : insertionRow(instrumentId);
    table()->insertRow(at);
    shiftRows(at, 1);
    // The group is entered only after the shift; entered earlier, its own first row would be moved
    // along with those below it.
    HotQuoteRowInfo info;
    info.firstRow = at;
    m_rows[instrumentId] = std::move(info);
    m_awaiting.erase(instrumentId);
    fillStaticCells(instrumentId, at);
    // Shows the newest quote the client already holds, so the row need not stay empty until the
    // next one arrives.
    refreshInstrument(instrumentId);
    if (!alreadySubscribed) {
        shellTradeClient().subscribeMarketData(static_cast<int>(instrumentId), true);
    }
    if (state) {
        // Expanding and adding a separator each save the list when done by hand. The counter holds
        // that back here, and because it counts, it also works inside onAddContracts, which raises
        // it for a whole batch.
        ++m_restoring;
        if (state->expanded) {
            setInstrumentExpanded(instrumentId, true);
        }
        if (state->separatorCount > 0) {
            addSeparatorAt(m_rows.at(instrumentId).firstRow);
        }
        --m_restoring;
    } else if (m_restoring == 0) {
        saveInstrumentList();
    }
    return true;
}

void HotQuotesDialog::removeSeparatorOf(std::uint32_t instrumentId) {
    const auto separator =
        std::find_if(m_separators.begin(), m_separators.end(),
                     [instrumentId](const HotQuoteSeparator& s) { return s.InstrumentID == instrumentId; });
    if (separator == m_separators.end()) {
        return;
    }
    // The row number is copied out before the record that holds it is erased. The rows to move
    // begin one below it.
    const int row = separator->row;
    m_separators.erase(separator);
    table()->removeRow(row);
    shiftRows(row + 1, -1);
    const auto info = m_rows.find(instrumentId);
    if (info != m_rows.end()) {
        info->second.separatorCount = 0;
    }
}

// Takes a group's rows and its separator out of the table and the bookkeeping, and returns what
// addInstrument needs to build it again. Subscription, selector and saved list are left to the
// caller.
HotQuotesDialog::GroupState HotQuotesDialog::takeGroupOut(std::uint32_t instrumentId) {
    const auto it = m_rows.find(instrumentId);
    if (it == m_rows.end()) {
        return {};
    }
    const GroupState state{it->second.expanded, it->second.separatorCount};
    removeSeparatorOf(instrumentId);
    // A copy, because the entry is erased before its numbers are used for the last time in
    // shiftRows.
    const HotQuoteRowInfo info = m_rows.at(instrumentId);
    // From the bottom up, so the rows still to be removed keep their numbers.
    for (int i = info.rowCount() - 1; i >= 0; --i) {
        table()->removeRow(info.firstRow + i);
    }
    m_rows.erase(instrumentId);
    // For an expanded group in rows 3 to 7 this is shiftRows(8, -5): the group that began at row 8
    // now begins at 3.
    shiftRows(info.firstRow + info.rowCount(), -info.rowCount());
    return state;
}

// Beyond taking the rows out, this ends the subscription and offers the contract in the selector
// again. It does not save, so that several instruments can be deleted with one save.
void HotQuotesDialog::removeInstrument(std::uint32_t instrumentId) {
    if (!isOnBoard(instrumentId)) {
        return;
    }
    takeGroupOut(instrumentId);
    shellTradeClient().subscribeMarketData(static_cast<int>(instrumentId), false);
    m_selector->addContract(instrumentId);
}

// Adds or removes the depth rows directly below the main row. Returns false, with nothing changed,
// when the instrument is not on the board or already in the wanted state.
bool HotQuotesDialog::setInstrumentExpanded(std::uint32_t instrumentId, bool expanded) {
    const auto it = m_rows.find(instrumentId);
    if (it == m_rows.end() || it->second.expanded == expanded) {
        return false;
    }
    QTableWidget* t = table();
    const int first = it->second.firstRow;
    if (expanded) {
        for (int i = 1; i <= kDepthRows; ++i) {
            t->insertRow(first + i);
        }
        // Moves the groups below and also this group's own separator, which stays under the last
        // depth row.
        shiftRows(first + 1, kDepthRows);
        // The bid/ask columns get a cell per level; every run of other shown columns becomes one cell
        // over the four depth rows.
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const int shown = static_cast<int>(m_shownColumns.size());
        const auto isBidAsk = [this](int c) { return isBidAskColumn(hotQuoteColumnId(m_columnOrder[c])); };
        // Example: with the shown columns Exchange, Contract, BidVol, BidPx, LastPx, columns 0 and
        // 1 become one cell two columns wide and four rows high, columns 2 and 3 get four cells
        // each, and column 4 becomes a cell one column wide and four rows high.
        int c = 0;
        while (c < shown) {
            if (isBidAsk(c)) {
                for (int i = 1; i <= kDepthRows; ++i) {
                    cellItem(first + i, c, right);
                }
                ++c;
                continue;
            }
            const int runStart = c;
            while (c < shown && !isBidAsk(c)) {
                ++c;
            }
            t->setSpan(first + 1, runStart, kDepthRows, c - runStart);
        }
    } else {
        for (int i = kDepthRows; i >= 1; --i) {
            t->removeRow(first + i);
        }
        // With the main row in row 0, rows 1 to 4 are gone and the row that was 5 becomes 1.
        shiftRows(first + 1 + kDepthRows, -kDepthRows);
    }
    // Set before the refresh, which reads it to decide how many levels to ask for and whether to
    // write the depth rows.
    it->second.expanded = expanded;
    // The depth rows are new or gone: the next refresh writes every cell again.
    it->second.texts.reset();
    // Collapsing needs no refresh: the main row still shows its texts, and the next quote compares
    // them all again.
    if (expanded) {
        refreshInstrument(instrumentId);
    }
    if (m_restoring == 0) {
        saveInstrumentList();
    }
    return true;
}

// The instrument must be on the board and have no separator yet; addSeparatorAt checks both. The
// row is the one just below the group, after its depth rows if it is expanded.
void HotQuotesDialog::insertSeparatorRow(std::uint32_t instrumentId) {
    HotQuoteRowInfo& info = m_rows.at(instrumentId);
    const int row = info.firstRow + info.rowCount();
    QTableWidget* t = table();
    t->insertRow(row);
    shiftRows(row, 1);
    // One cell across the full width, the hidden columns included.
    t->setSpan(row, 0, 1, t->columnCount());
    t->setItem(row, 0, new QTableWidgetItem);
    info.separatorCount = 1;
    // Recorded after the shift, which would otherwise have moved this row's own number too.
    m_separators.push_back({row, instrumentId});
}

// Any row of a group will do. A separator row, a row of no group and a group that has a separator
// already are passed over, which keeps separatorCount at 0 or 1.
void HotQuotesDialog::addSeparatorAt(int row) {
    if (row < 0 || isSeparatorRow(row)) {
        return;
    }
    const std::uint32_t id = instrumentOfRow(row);
    if (id == 0 || m_rows.at(id).separatorCount > 0) {
        return;
    }
    insertSeparatorRow(id);
    if (m_restoring == 0) {
        saveInstrumentList();
    }
}

void HotQuotesDialog::addSeparator() {
    addSeparatorAt(table()->currentRow());
}

void HotQuotesDialog::moveGroup(std::uint32_t instrumentId, bool up) {
    const std::vector<std::uint32_t> order = instrumentsInRowOrder();
    const auto self = std::find(order.begin(), order.end(), instrumentId);
    if (self == order.end()) {
        return;
    }
    // Read before the rows are taken out, because removing them moves the current cell. Without a
    // current cell it is -1, which becomes column 0.
    const int column = std::max(table()->currentColumn(), 0);
    std::uint32_t neighbour = 0;
    if (up) {
        if (self == order.begin()) {
            return;
        }
        neighbour = *(self - 1);
    } else {
        if (self + 1 == order.end()) {
            return;
        }
        neighbour = *(self + 1);
    }
    // The group leaves and comes back with its rows, depth and separator; the trade client's subscription
    // and the selector are not touched, so its quotes keep coming and it is not offered again.
    const GroupState state = takeGroupOut(instrumentId);
    // Read only after the group is out, so the numbers are those of the shortened table. Example:
    // A in row 0, B expanded in rows 1 to 5 with its separator in 6. Moving A down leaves B at 0
    // with its end at 6, and A goes in at row 6.
    const HotQuoteRowInfo& other = m_rows.at(neighbour);
    const int row = up ? other.firstRow : other.endRow();
    addInstrument(instrumentId, true, row, state);
    saveInstrumentList();
    // The current cell follows the group, so pressing the same button again moves the same
    // instrument on.
    table()->setCurrentCell(m_rows.at(instrumentId).firstRow, column);
}

void HotQuotesDialog::onMoveUpContract() {
    if (m_rows.size() < 2 || currentInstrument() == 0) {
        return;
    }
    moveGroup(currentInstrument(), true);
}

void HotQuotesDialog::onMoveDownContract() {
    if (m_rows.size() < 2 || currentInstrument() == 0) {
        return;
    }
    moveGroup(currentInstrument(), false);
}

// Deletes the separators and instruments touched by the selection. A selected depth row stands for
// its whole instrument. Everything is collected first, because each removal changes the row
// numbers the selection refers to.
void HotQuotesDialog::delInstrumentAndSeparator() {
    QTableWidget* t = table();
    // Sets, because a row with several selected cells turns up once per cell.
    std::set<int> separatorRows;
    std::set<std::uint32_t> instruments;
    int smallestRow = -1;
    const int column = std::max(t->currentColumn(), 0);
    for (const QModelIndex& index : t->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        smallestRow = smallestRow < 0 ? row : std::min(smallestRow, row);
        if (isSeparatorRow(row)) {
            separatorRows.insert(row);
        } else if (const std::uint32_t id = instrumentOfRow(row)) {
            instruments.insert(id);
        }
    }
    if (separatorRows.empty() && instruments.empty()) {
        return;
    }
    // From the bottom up, so the collected numbers of the rows above stay right.
    for (auto row = separatorRows.rbegin(); row != separatorRows.rend(); ++row) {
        for (const HotQuoteSeparator& separator : m_separators) {
            if (separator.row == *row) {
                removeSeparatorOf(separator.InstrumentID);
                // The loop has to end here: removeSeparatorOf has just erased from the vector it
                // walks.
                break;
            }
        }
    }
    // Instruments are named by id, so the separators removed before do not matter. An instrument
    // takes its separator with it even if that was not selected.
    for (const std::uint32_t id : instruments) {
        removeInstrument(id);
    }
    saveInstrumentList();
    // Reads the shortened list back into m_savedEntries, so an instrument deleted now and added
    // again later goes to the end and not to its former place.
    loadInstrumentList();
    // The current cell goes to the nearest instrument at or above the first selected row.
    std::optional<int> target;
    // Example: five instruments of one row each, with rows 2 and 3 deleted. The smallest selected
    // row is 2, where the former row 4 now stands, and that one becomes current.
    for (const auto& [id, info] : m_rows) {
        if (info.firstRow <= smallestRow && (!target || info.firstRow > *target)) {
            target = info.firstRow;
        }
    }
    if (!target && !m_rows.empty()) {
        target = m_rows.at(instrumentsInRowOrder().front()).firstRow;
    }
    if (target) {
        t->setCurrentCell(*target, column);
    }
}

void HotQuotesDialog::restoreSavedInstruments() {
    const TradeClient& client = shellTradeClient();
    // Instruments the client does not know are skipped and stay in m_awaiting. Each addition
    // passes a state, so the list is not saved half restored.
    for (const HotQuoteListEntry& entry : m_savedEntries) {
        if (!isOnBoard(entry.InstrumentID) && client.security(entry.InstrumentID)) {
            addInstrument(entry.InstrumentID, false, std::nullopt,
                          GroupState{entry.expanded, entry.separatorCount});
            m_selector->removeContract(entry.InstrumentID);
        }
    }
}

void HotQuotesDialog::rebuildBoard() {
    // Taken while the rows still exist. It becomes the saved order as well, since addInstrument
    // finds each instrument's place from it.
    m_savedEntries = entriesToSave();
    const std::vector<HotQuoteListEntry> entries = m_savedEntries;
    // Cleared directly and not through removeInstrument, which would end the subscriptions and
    // offer the contracts in the selector again.
    m_rows.clear();
    m_separators.clear();
    setUpColumns();
    table()->horizontalHeader()->resizeSections(QHeaderView::Stretch);
    for (const HotQuoteListEntry& entry : entries) {
        // The instruments that were on the board keep their subscriptions. A saved one not announced yet
        // joins now when the client already knows its definition (its SecurityEvent may still be queued,
        // and will find it on the board): it subscribes now, as its SecurityEvent would have.
        const bool wasOnBoard = m_awaiting.count(entry.InstrumentID) == 0;
        if (addInstrument(entry.InstrumentID, wasOnBoard, std::nullopt,
                          GroupState{entry.expanded, entry.separatorCount}) &&
            !wasOnBoard) {
            m_selector->removeContract(entry.InstrumentID);
        }
    }
    // First the widths the contents need, then those widths scaled to fill the board.
    resizeColumnsToContent();
    resizeColumnsToScreen();
}

// ---- cells --------------------------------------------------------------------------------------------

void HotQuotesDialog::setCellText(HotQuoteRowInfo& info, int level, int column, const QString& text) {
    // A column the board does not have is skipped, so callers can pass on what columnIndex
    // returned.
    if (column < 0) {
        return;
    }
    // Level 1 is the main row, so level 3 of a group that begins in row 10 is written in row 12.
    QTableWidgetItem* item = cellItem(info.firstRow + level - 1, column, Qt::AlignRight | Qt::AlignVCenter);
    // Equal text is left alone, and its cell is then not repainted either. This matters after the
    // text cache was reset, when every text is reported as changed.
    if (item->text() != text) {
        item->setText(text);
        noteChangedCell(info, level, column);
    }
}

void HotQuotesDialog::noteChangedCell(HotQuoteRowInfo& info, int level, int column) {
    if (column >= 32) {
        // Beyond what the masks hold (the board has 20 columns): the whole table repaints.
        table()->viewport()->update();
        return;
    }
    // Level 3, column 4 sets bit 4 (0x10) in element 2. The mask is kept by level and not by table
    // row, so it stays right when the group moves before the repaint.
    info.unpaintedColumns[static_cast<std::size_t>(level - 1)] |= 1u << column;
    scheduleRepaint();
}

// Writes a price and colours it by its move against the price shown until now. The time of the
// move goes to changeTime, from which fadeHighlights later works out when to take a bid or ask
// colour away.
void HotQuotesDialog::setPriceCell(HotQuoteRowInfo& info, int column, const QString& text, int* change,
                                   std::time_t* changeTime) {
    if (column < 0) {
        return;
    }
    // A cell that did not exist showed no earlier price, so the first text is written without a
    // colour.
    QTableWidgetItem* item = table()->item(info.firstRow, column);
    if (!item) {
        cellItem(info.firstRow, column, Qt::AlignRight | Qt::AlignVCenter)->setText(text);
        noteChangedCell(info, 1, column);
        return;
    }
    // Has to come before the new text is set, since the old price exists only as the cell's text.
    const int move = hotQuotePriceMove(item->text(), text);
    if (item->text() != text) {
        item->setText(text);
        noteChangedCell(info, 1, column);
    }
    // Without a move the colour and its time stay as they are, so an earlier move still fades at
    // its own time.
    if (move != NoPriceChange) {
        item->setForeground(move == PriceWentUp ? m_upColour : m_downColour);
        noteChangedCell(info, 1, column);
        *change = move;
        *changeTime = static_cast<std::time_t>(nowUtc());
    }
}

// Brings an instrument's rows up to the client's newest quote. The text cache compares the quote
// with what the rows show and returns one bit per text that differs, and only the cells of those
// bits are touched. Without a quote or a definition the rows stay as they are.
void HotQuotesDialog::refreshInstrument(std::uint32_t instrumentId) {
    const auto it = m_rows.find(instrumentId);
    if (it == m_rows.end()) {
        return;
    }
    const TradeClient& client = shellTradeClient();
    const std::optional<MarketDataRecord> record = client.marketData(instrumentId);
    const std::optional<SecurityDefinition> definition = client.security(instrumentId);
    if (!record || !definition) {
        return;
    }
    using namespace HotQuoteColumn;
    namespace Text = HotQuoteText;
    HotQuoteRowInfo& info = it->second;
    // A collapsed group asks for the first level alone, so changes deeper in the book cause no
    // work for rows that do not exist.
    const std::uint64_t changed =
        info.texts.update(*definition, *record, info.expanded ? kHotQuoteDepthLevels : 1);
    if (changed == 0) {
        return;
    }
    const HotQuoteTexts& texts = info.texts.texts();
    // The items' own change notices are held back: on each the view would add that cell to the next repaint
    // by itself, which costs more than the new text. The board notes the changed cells and repaints them
    // together (repaintChangedCells).
    const QSignalBlocker quiet(table()->model());
    // One function for both sides of the main row; the pointers say which side's move and time a
    // coloured price belongs to.
    const auto bestLevel = [&](const HotQuoteSideTexts& side, int textSide, std::uint32_t px,
                               std::uint32_t vol, std::uint32_t total, int* change, std::time_t* changeTime) {
        if ((changed & Text::level(1, textSide, Text::Vol)) != 0) {
            setCellText(info, 1, columnIndex(vol), side.vol);
        }
        if ((changed & Text::level(1, textSide, Text::Total)) != 0) {
            setCellText(info, 1, columnIndex(total), side.total);
        }
        if ((changed & Text::level(1, textSide, Text::Px)) != 0) {
            // Without a volume there is no price to show. The cell is emptied as plain text, so
            // that the price going away is not taken for a move and coloured.
            if (side.vol.isEmpty()) {
                setCellText(info, 1, columnIndex(px), QString());
            } else {
                setPriceCell(info, columnIndex(px), side.px, change, changeTime);
            }
        }
    };
    bestLevel(texts.levels[0].bid, Text::Bid, BidPx, BidVol, BidTotal, &info.bidChange, &info.bidChangeTime);
    bestLevel(texts.levels[0].ask, Text::Ask, AskPx, AskVol, AskTotal, &info.askChange, &info.askChangeTime);
    if ((changed & Text::LastPx) != 0) {
        setPriceCell(info, columnIndex(LastPx), texts.lastPx, &info.lastChange, &info.lastChangeTime);
    }
    const auto plain = [&](std::uint64_t bit, std::uint32_t column, const QString& text) {
        if ((changed & bit) != 0) {
            setCellText(info, 1, columnIndex(column), text);
        }
    };
    plain(Text::LastVol, LastVol, texts.lastVol);
    plain(Text::TotalVol, TotalVol, texts.totalVol);
    plain(Text::Opening, Opening, texts.opening);
    plain(Text::High, High, texts.high);
    plain(Text::Low, Low, texts.low);
    plain(Text::Closing, Closing, texts.closing);
    plain(Text::YDSP, YDSP, texts.ydsp);
    plain(Text::RefPx, RefPx, texts.refPx);
    if ((changed & Text::Change) != 0 && texts.change) {
        const int column = columnIndex(Change);
        setCellText(info, 1, column, texts.change->text);
        if (column >= 0) {
            // Not null here: setCellText has just made the item if it was missing.
            QTableWidgetItem* item = table()->item(info.firstRow, column);
            const QBrush colour(texts.change->up ? m_upColour : m_downColour);
            // Compared apart from the text, because the colour can change while the text does not,
            // as after a change of theme.
            if (item->foreground() != colour) {
                item->setForeground(colour);
                noteChangedCell(info, 1, column);
            }
        }
    }
    if (const int column = columnIndex(Status); column >= 0 && (changed & Text::StatusCode) != 0) {
        // The translated text only when the state changed: the translator's look-up is not free.
        QTableWidgetItem* item = cellItem(info.firstRow, column, Qt::AlignHCenter | Qt::AlignVCenter);
        if (item->whatsThis() != texts.statusCode) {
            item->setWhatsThis(texts.statusCode);
            item->setText(tradingSessionText(record->Status));
            noteChangedCell(info, 1, column);
        }
    }
    if (info.expanded) {
        // Level 2 is element 1 of the texts and the first row under the main row. Depth prices are
        // written as plain text and get no up or down colour.
        for (int level = 2; level <= kHotQuoteDepthLevels; ++level) {
            const HotQuoteLevelTexts& depth = texts.levels[static_cast<std::size_t>(level - 1)];
            const auto cell = [&](int side, int kind, std::uint32_t column, const QString& text) {
                if ((changed & Text::level(level, side, kind)) != 0) {
                    setCellText(info, level, columnIndex(column), text);
                }
            };
            cell(Text::Bid, Text::Vol, BidVol, depth.bid.vol);
            cell(Text::Bid, Text::Total, BidTotal, depth.bid.total);
            cell(Text::Bid, Text::Px, BidPx, depth.bid.px);
            cell(Text::Ask, Text::Vol, AskVol, depth.ask.vol);
            cell(Text::Ask, Text::Total, AskTotal, depth.ask.total);
            cell(Text::Ask, Text::Px, AskPx, depth.ask.px);
        }
    }
}

void HotQuotesDialog::scheduleRepaint() {
    // A repaint that is already due will show this change too.
    if (m_repaintTimer.isActive()) {
        return;
    }
    // The first change after a quiet spell repaints at the end of this turn; later ones wait for the
    // interval since the last repaint to pass.
    const qint64 sinceNs = m_frameClock.nsecsElapsed() - m_lastRepaintNs;
    // With the last repaint 3.2 ms ago, 6.8 ms are left, and the line below rounds them up to 7,
    // so that the interval is never cut short. A wait of 0 stays 0.
    const qint64 waitNs = std::max<qint64>(0, kRepaintIntervalNs - sinceNs);
    m_repaintTimer.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void HotQuotesDialog::repaintChangedCells() {
    // Taken before the painting, so the interval runs from the start of one repaint to the start
    // of the next and the painting time is part of it.
    m_lastRepaintNs = m_frameClock.nsecsElapsed();
    // The changed rows top to bottom, each with its changed columns.
    std::vector<std::pair<int, std::uint32_t>> rows;
    for (auto& [id, info] : m_rows) {
        // Only rows that exist now are looked at. Marks left from depth rows that have since been
        // collapsed are dropped when the masks are cleared below.
        for (int level = 1; level <= info.rowCount(); ++level) {
            if (const std::uint32_t columns = info.unpaintedColumns[static_cast<std::size_t>(level - 1)]) {
                rows.emplace_back(info.firstRow + level - 1, columns);
            }
        }
        info.unpaintedColumns.fill(0);
    }
    if (rows.empty()) {
        return;
    }
    std::sort(rows.begin(), rows.end());
    // The cells, whole (their grid lines included), as a region built top to bottom: touching cells of a
    // row join, and touching rows that changed the same columns share their rectangles, so a busy board
    // comes to a few rectangles per run of rows and the region grows by appending.
    QTableWidget* t = table();
    QRegion region;
    std::vector<std::pair<int, int>> spans;
    std::vector<std::pair<int, int>> bandSpans;
    int bandTop = 0;
    int bandBottom = -1;
    const auto addBand = [&] {
        for (const auto& [left, right] : bandSpans) {
            // right and bottom are one past the last pixel, so the plain differences are the width
            // and height.
            region += QRect(left, bandTop, right - left, bandBottom - bandTop);
        }
    };
    // Example with rows 24 pixels high: rows 2 and 3 both changed two columns at 100 to 160 and
    // 160 to 220. Each row joins them to 100 to 220, and the equal, touching rows make one
    // rectangle of 120 by 48.
    for (const auto& [row, columns] : rows) {
        spans.clear();
        for (int c = 0; c < 32; ++c) {
            if ((columns & (1u << c)) != 0 && !t->isColumnHidden(c)) {
                // Positions are asked of the table, because scrolling and dragged sections move a
                // column away from where its index would put it. For the same reason the spans are
                // sorted afterwards.
                const int left = t->columnViewportPosition(c);
                spans.emplace_back(left, left + t->columnWidth(c));
            }
        }
        std::sort(spans.begin(), spans.end());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // Spans that only touch are joined too, hence "less or equal".
            if (kept > 0 && spans[i].first <= spans[kept - 1].second) {
                spans[kept - 1].second = std::max(spans[kept - 1].second, spans[i].second);
            } else {
                // The joined spans are written over the front of the same vector. kept never runs
                // ahead of i, so no span is overwritten before it is read.
                spans[kept++] = spans[i];
            }
        }
        spans.resize(kept);
        const int top = t->rowViewportPosition(row);
        const int bottom = top + t->rowHeight(row);
        if (top == bandBottom && spans == bandSpans) {
            bandBottom = bottom;
            continue;
        }
        // For the first row bandSpans is still empty and nothing is added. The last band has no
        // following row to close it, so it is added after the loop.
        addBand();
        bandSpans.swap(spans);
        bandTop = top;
        bandBottom = bottom;
    }
    addBand();
    // Painted now, not queued: the frame's changes show at the frame, however many quotes wait behind.
    t->viewport()->repaint(region);
}

void HotQuotesDialog::onMarketData(std::uint32_t instrumentId) {
    // The trade client queues at most one of these per instrument: the rows are rewritten from the newest
    // copy, and the changed cells are repainted with the others of the frame.
    refreshInstrument(instrumentId);
}

// Takes the up or down colour off bid and ask prices that have not moved for longer than
// kHighlightSeconds. The last price is not handled here and keeps the colour of its last move.
void HotQuotesDialog::fadeHighlights(std::time_t now) {
    const int contractColumn = columnIndex(HotQuoteColumn::Contract);
    for (auto& [id, info] : m_rows) {
        const auto fade = [&](int& change, std::time_t& time, std::uint32_t columnId) {
            if (change == NoPriceChange || now - time <= kHighlightSeconds) {
                return;
            }
            // Cleared before the cell is looked for, so a price without a cell is not examined
            // again on every tick.
            change = NoPriceChange;
            const int column = columnIndex(columnId);
            QTableWidgetItem* item = column < 0 ? nullptr : table()->item(info.firstRow, column);
            if (!item) {
                return;
            }
            // The Contract cell carries no colour of its own: its (usually empty) foreground is the plain
            // one.
            const QTableWidgetItem* contract =
                contractColumn < 0 ? nullptr : table()->item(info.firstRow, contractColumn);
            // The model's signals are not blocked here, so the view repaints the cell by itself
            // and noteChangedCell is not needed.
            item->setData(Qt::ForegroundRole, contract ? contract->data(Qt::ForegroundRole) : QVariant());
        };
        fade(info.bidChange, info.bidChangeTime, HotQuoteColumn::BidPx);
        fade(info.askChange, info.askChangeTime, HotQuoteColumn::AskPx);
    }
}

// ---- columns ------------------------------------------------------------------------------------------

void HotQuotesDialog::configureColumns() {
    ConfigColumnDialog dialog(m_columnOrder, m_shownColumns, m_defaultColumns, this);
    if (runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const QStringList columns = dialog.selectedColumns();
    if (columns.isEmpty()) {
        // A board without columns would have no header left, and with it no menu to choose columns again.
        writeLog(LM_INFO, "Hot Quotes - No column chosen, the columns stay as they are");
        showMessageBox(QMessageBox::Warning, tr("Notify"),
                       tr("At least one column must be shown. The quote board keeps its current columns."));
        return;
    }
    // Posted, so the table is rebuilt from customEvent after this handler and its dialog have
    // ended.
    QCoreApplication::postEvent(this, new ColumnChangeEvent(columns));
}

void HotQuotesDialog::onColumnMoved(int, int oldVisualIndex, int newVisualIndex) {
    QStringList columns = m_shownColumns;
    // Hidden columns lie behind the shown ones, so a visual position at or past their count is not
    // one of m_shownColumns.
    if (oldVisualIndex < 0 || oldVisualIndex >= columns.size() || newVisualIndex < 0) {
        return;
    }
    // A column dropped behind the shown ones becomes the last of them: with 5 shown, position 7
    // becomes 4. The change is posted because the rebuild removes the header's sections, which
    // must not happen while the header is still reporting the move.
    columns.move(oldVisualIndex, std::min<int>(newVisualIndex, static_cast<int>(columns.size()) - 1));
    QCoreApplication::postEvent(this, new ColumnChangeEvent(columns));
}

void HotQuotesDialog::onColumnChange(const QStringList& columns) {
    if (columns.isEmpty()) {
        writeLog(LM_INFO, "Hot Quotes - No column chosen, the columns stay as they are");
        return;
    }
    // The hidden columns are picked from the order used so far and not from the full list, so a
    // column just hidden is found there with the rest.
    const QStringList previousOrder = m_columnOrder;
    m_shownColumns = columns;
    saveColumnList();
    m_hiddenColumns = columnsNotIn(previousOrder, m_shownColumns);
    m_columnOrder = m_shownColumns + m_hiddenColumns;
    rebuildBoard();
}

void HotQuotesDialog::resizeColumnsToContent() {
    table()->resizeColumnsToContents();
}

void HotQuotesDialog::resizeColumnsToScreen() {
    QTableWidget* t = table();
    int sum = 0;
    // Shown columns come first, so this leaves out the hidden ones and the instrument number.
    for (int c = 0; c < m_shownColumns.size(); ++c) {
        sum += t->columnWidth(c);
    }
    // No shown column (the chooser may leave none) or none with a width: nothing to share out.
    if (sum <= 0) {
        return;
    }
    // The stretched last section would grow again while the others are set, so it rests meanwhile.
    const std::vector<int> widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < m_shownColumns.size(); ++c) {
            w.push_back(t->columnWidth(c));
        }
        return w;
    }();
    QHeaderView* header = t->horizontalHeader();
    header->setStretchLastSection(false);
    // Example: widths of 100, 200 and 100 on a board 800 wide give a factor of 2, so 200, 400 and
    // 200. The fractions cut off below leave a few pixels over, which the last section takes when
    // stretching is switched on again.
    const double factor = double(childrenRect().width()) / double(sum);
    for (int c = 0; c < m_shownColumns.size(); ++c) {
        t->setColumnWidth(c, static_cast<int>(widths[static_cast<std::size_t>(c)] * factor));
    }
    header->setStretchLastSection(true);
}

// ---- clicks and menus ---------------------------------------------------------------------------------

void HotQuotesDialog::postToMainWidget(QEvent* event) {
    // Takes over the event either way: Qt's queue owns it once it is posted, and without a
    // receiver it is deleted here.
    if (m_mainWidget) {
        QCoreApplication::postEvent(m_mainWidget, event);
    } else {
        delete event;
    }
}

void HotQuotesDialog::dblClickHotQuotes(int row, int column) {
    if (isSeparatorRow(row)) {
        return;
    }
    const std::uint32_t id = instrumentOfRow(row);
    if (id == 0) {
        return;
    }
    // The test for column >= 0 keeps a missing Contract column, whose index is -1, from matching
    // an invalid column.
    if (column >= 0 && column == columnIndex(HotQuoteColumn::Contract)) {
        setInstrumentExpanded(id, !m_rows.at(id).expanded);
        return;
    }
    postToMainWidget(new ContractChangedEvent(id));
}

void HotQuotesDialog::openReflector() {
    if (const std::uint32_t id = currentInstrument()) {
        postToMainWidget(new OpenReflectorEvent(id, QCursor::pos()));
    }
}

// Turns a click on a bid or ask cell into an order ticket. It gathers what the board shows at that
// point, leaves side, price and quantity to hotQuoteTrade, and opens the ticket only if that gives
// a trade.
void HotQuotesDialog::sglClickHotQuotes(int row, int column) {
    using namespace HotQuoteColumn;
    // The upper bound leaves out the instrument number's column, which has no entry in
    // m_columnOrder to look up below.
    if (m_ticketOpen || isSeparatorRow(row) || column < 0 || column >= m_columnOrder.size()) {
        return;
    }
    const std::uint32_t id = instrumentOfRow(row);
    const std::uint32_t columnId = hotQuoteColumnId(m_columnOrder[column]);
    if (id == 0 || !isBidAskColumn(columnId)) {
        return;
    }
    TradeClient& client = shellTradeClient();
    if (!client.isOnline()) {
        writeLog(
            LM_ERROR,
            "Hot Quotes - You can't place orders when the client is offline, please reconnect and try it "
            "again.");
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("You can't place orders when the client is offline, please reconnect and try it "
                          "again."));
        return;
    }
    const std::optional<SecurityDefinition> definition = client.security(id);
    if (!definition) {
        writeLog(LM_ERROR, "Hot Quotes - can't find definition for security %d.", static_cast<int>(id));
        return;
    }
    const HotQuoteRowInfo& info = m_rows.at(id);
    const bool bidSide = (columnId & (BidPx | BidVol | BidTotal)) != 0;
    QTableWidget* t = table();
    HotQuoteClick click;
    click.column = columnId;
    // A click in row 12 of a group that begins in row 10 is on level 3.
    click.level = row - info.firstRow + 1;
    // The price comes from the clicked side's price column even when a volume or total was
    // clicked.
    const int priceColumn = columnIndex(bidSide ? BidPx : AskPx);
    if (const QTableWidgetItem* price = priceColumn < 0 ? nullptr : t->item(row, priceColumn)) {
        click.priceText = price->text();
    }
    // The texts of the clicked column from the best level down to the clicked one, so a click on
    // level 3 gives three texts. A missing cell adds an empty text and keeps the positions equal
    // to the levels.
    for (int r = info.firstRow; r <= row; ++r) {
        const QTableWidgetItem* cell = t->item(r, column);
        click.columnTexts.push_back(cell ? cell->text() : QString());
    }
    // A row that shows no price has one worked out from the client's data instead.
    if (click.priceText.isEmpty()) {
        const std::optional<MarketDataRecord> record = client.marketData(id);
        const double fallback =
            priceAtDepthLevel(client, id, bidSide, click.level, &*definition, record ? &*record : nullptr);
        // Formatting and reading back rounds to the instrument's decimals: with two of them
        // 101.256 becomes 101.26.
        click.fallbackPrice = QString::number(fallback, 'f', definition->DecimalPlace).toDouble();
    }
    click.defaultLots = GeneralSettings::defaultLotsPerOrder();
    click.cumulativeDepthVolume = GeneralSettings::isDepthCumulativeVolume();
    const std::optional<HotQuoteTrade> trade = hotQuoteTrade(*definition, click);
    if (!trade || definition->SecurityType == 'B') {
        return;
    }
    openOrderTicket(*definition, *trade);
}

void HotQuotesDialog::openOrderTicket(const SecurityDefinition& definition, const HotQuoteTrade& trade) {
    const QString code = QString::fromStdString(std::string(fieldText(definition.InstrumentCode)));
    // One ticket is made on the first click and kept. Later clicks fill it anew, so both branches
    // must pass the same values.
    if (!m_ticket) {
        m_ticket = std::make_unique<NewOrderDialogEx>(
            definition.SecurityID, code, definition.DecimalPlace, trade.orderTypeBit, definition.OrdTypeMask,
            definition.TickSize, trade.price, trade.price, trade.isBuy, trade.quantity, 0);
    } else {
        m_ticket->setOrderInfo(definition.SecurityID, code, definition.DecimalPlace, trade.orderTypeBit,
                               definition.OrdTypeMask, definition.TickSize, trade.price, trade.price,
                               trade.isBuy, trade.quantity, 0);
    }
    m_ticket->updateBestPrice();
    centreOnMainWidget(m_ticket.get());
    // The ticket runs modally; while it is open the board takes no other click-to-trade (an event that
    // arrives meanwhile must not re-target the ticket under the trader's hands).
    const QPointer<HotQuotesDialog> self(this);
    m_ticketOpen = true;
    runDialog(*m_ticket);
    // The dialog runs an event loop in which the board can be destroyed; its member may then no
    // longer be written.
    if (self) {
        m_ticketOpen = false;
    }
}

// Chooses the menu for a point in the board's coordinates: the column actions over the header, the
// contract actions elsewhere. A null entry stands for a separator line, which contextMenuEvent
// draws.
QList<QAction*> HotQuotesDialog::contextMenuActions(const QPoint& position) const {
    QHeaderView* header = table()->horizontalHeader();
    const QRect headerArea(header->mapTo(this, QPoint(0, 0)), header->size());
    if (header->isVisible() && headerArea.contains(position)) {
        return {m_actions[ConfigureColumns], m_actions[ResizeToContent], m_actions[ResizeToScreen]};
    }
    QList<QAction*> actions{m_actions[AddContracts]};
    bool onGroupRow = false;
    for (const QModelIndex& index : table()->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        const std::uint32_t id = instrumentOfRow(row);
        // Only a main row or a separator row brings up the delete and ladder actions; a selection
        // of depth rows alone does not.
        if (isSeparatorRow(row) || (id != 0 && m_rows.at(id).firstRow == row)) {
            onGroupRow = true;
            break;
        }
    }
    if (onGroupRow) {
        actions << m_actions[DeleteRows] << nullptr << m_actions[OpenLadder];
    }
    return actions;
}

void HotQuotesDialog::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    for (QAction* action : contextMenuActions(event->pos())) {
        if (action) {
            menu.addAction(action);
        } else {
            menu.addSeparator();
        }
    }
    menu.exec(event->globalPos());
}

void HotQuotesDialog::showSelector() {
    const QWidget* t = table();
    // For a table 500 pixels high the selector starts 100 pixels below the top and is 400 high, so
    // both end at about the same height.
    const QPoint topLeft = mapToGlobal(childrenRect().topLeft()) + QPoint(0, t->height() / 5);
    m_selector->move(topLeft);
    m_selector->resize(m_selector->width(), t->height() * 4 / 5);
    m_selector->show();
}

// ---- selection while dragging -------------------------------------------------------------------------

void HotQuotesDialog::myMousePressEvent(QMouseEvent*) {
    // Only a press that leaves a single cell selected starts a drag. Otherwise m_pressedRow stays
    // -1 and myMouseMoveEvent does nothing.
    if (table()->selectedItems().size() == 1) {
        m_pressedRow = table()->currentRow();
    }
}

void HotQuotesDialog::myMouseMoveEvent(QMouseEvent*) {
    if (m_pressedRow < 0) {
        return;
    }
    const int row = table()->currentRow();
    // Within the pressed row single cells are selected; once the drag reaches another row whole
    // rows are, and coming back returns to cells. m_lastRow limits the switch to moves that change
    // the row.
    if (row != m_lastRow) {
        table()->setSelectionBehavior(row != m_pressedRow ? QAbstractItemView::SelectRows
                                                          : QAbstractItemView::SelectItems);
        m_lastRow = row;
    }
}

void HotQuotesDialog::myMouseReleaseEvent(QMouseEvent*) {
    table()->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pressedRow = -1;
    m_lastRow = -1;
}

// ---- contract intake ----------------------------------------------------------------------------------

void HotQuotesDialog::onAddContracts(const QString& text) {
    // Text that is not a contract list gives no value and is ignored without a message. Both the
    // selector's double click and a drop bring their text here.
    const std::optional<std::vector<std::uint32_t>> ids = parseContractListText(text);
    if (!ids) {
        return;
    }
    if (!shellTradeClient().isOnline()) {
        writeLog(LM_INFO, "Hot Quotes - You can't subscribe contracts when the client is offline, please "
                          "reconnect and try it again.");
        showMessageBox(
            QMessageBox::Warning, tr("Warning"),
            tr("You can't subscribe contracts when the client is offline, please reconnect and try "
               "it again."));
        return;
    }
    ++m_restoring; // one save at the end, not one per contract
    for (const std::uint32_t id : *ids) {
        // The saved instruments still waiting for their security hold their places in the list as well:
        // the list saved never holds more than the limit, so the next start drops none of them. One of
        // them taken now only fills its own place.
        const int held = static_cast<int>(m_rows.size() + m_awaiting.size());
        // Counted afresh for each contract, as every addition changes it. With a limit of 50, 47
        // on the board and 2 waiting, one new contract fits; the next finds 50 held, and the
        // message ends the batch.
        if (held >= m_instrumentLimit && m_awaiting.count(id) == 0) {
            showMessageBox(
                QMessageBox::Warning, tr("Notify"),
                tr("You can't subscribe more instruments in \nhot quotes dialog, please contact with "
                   "\nyour administrator if really needed."));
            break;
        }
        if (isOnBoard(id)) {
            continue;
        }
        const int saved = indexOfSavedEntry(id);
        std::optional<GroupState> state;
        // Only a contract still waiting gets its saved depth and separator back. Any other one
        // starts collapsed and without a separator.
        if (saved >= 0 && m_awaiting.count(id) != 0) {
            state = GroupState{m_savedEntries[static_cast<std::size_t>(saved)].expanded,
                               m_savedEntries[static_cast<std::size_t>(saved)].separatorCount};
        }
        if (addInstrument(id, false, std::nullopt, state)) {
            m_selector->removeContract(id);
        }
    }
    --m_restoring;
    // Comes after the counter is lowered and also after a batch cut short by the limit, so what
    // was added until then is kept.
    saveInstrumentList();
}

bool HotQuotesDialog::acceptsDragSource(const QObject* source) {
    // A drag from another application has no source widget, and the cast of null gives null, so it
    // is refused like any source that is not a tree.
    return qobject_cast<const QTreeWidget*>(source) != nullptr;
}

void HotQuotesDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDragSource(event->source())) {
        event->acceptProposedAction();
    }
}

// Qt asks again while the drag moves over the board, so the same test has to accept it here as
// well as on entry.
void HotQuotesDialog::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDragSource(event->source())) {
        event->acceptProposedAction();
    }
}

void HotQuotesDialog::dropEvent(QDropEvent* event) {
    if (!acceptsDragSource(event->source())) {
        return;
    }
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    if (!text.isEmpty()) {
        onAddContracts(text);
    }
    event->acceptProposedAction();
}

// ---- events -------------------------------------------------------------------------------------------

void HotQuotesDialog::onSecurity(std::uint32_t securityId, bool finished) {
    if (m_endOfSecurities) {
        return;
    }
    if (finished) {
        m_endOfSecurities = true;
        // Saved instruments not announced by now are given up. They no longer count towards the
        // limit, and the next save leaves them out.
        m_awaiting.clear();
        return;
    }
    if (isOnBoard(securityId)) {
        return;
    }
    const int saved = indexOfSavedEntry(securityId);
    if (saved >= 0) {
        const HotQuoteListEntry entry = m_savedEntries[static_cast<std::size_t>(saved)];
        if (addInstrument(securityId, false, std::nullopt,
                          GroupState{entry.expanded, entry.separatorCount})) {
            m_selector->removeContract(securityId);
        }
    } else {
        m_selector->addContract(securityId);
    }
}

void HotQuotesDialog::customEvent(QEvent* event) {
    // Exceptions end here because Qt's event loop does not support one thrown through it. The
    // event is then dropped and the board goes on with the next.
    try {
        if (event->type() == SecurityEvent::kType) {
            const auto* security = static_cast<SecurityEvent*>(event);
            onSecurity(security->getID(), security->isFinished());
        } else if (event->type() == MarketDataUpdateEvent::kType) {
            onMarketData(static_cast<MarketDataUpdateEvent*>(event)->getID());
        } else if (event->type() == ColumnChangeEvent::kType) {
            onColumnChange(static_cast<ColumnChangeEvent*>(event)->getColumns());
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Hot Quotes - standard exception while handling an event - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Hot Quotes - unknown exception");
    }
}

void HotQuotesDialog::timerEvent(QTimerEvent* event) {
    // Only the highlight timer is the board's own; the repaint timer reports through its signal.
    if (event->timerId() == m_timerId) {
        fadeHighlights(static_cast<std::time_t>(nowUtc()));
        return;
    }
    QWidget::timerEvent(event);
}

void HotQuotesDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Shares the new width out among the columns once, without changing how each section may be
    // resized afterwards.
    table()->horizontalHeader()->resizeSections(QHeaderView::Stretch);
}

void HotQuotesDialog::showEvent(QShowEvent* event) {
    pushToBackOffHistory();
    QWidget::showEvent(event);
    table()->horizontalHeader()->resizeSections(QHeaderView::Stretch);
}

void HotQuotesDialog::onChangeStyleSheet(const std::string& styles) {
    table()->horizontalHeader()->setStyleSheet(QString::fromStdString(styles));
    loadPriceColours();
    // The Change cells take the new colours with their next quote.
    for (auto& [id, info] : m_rows) {
        // With the cache reset, the next quote reports every text as changed, so refreshInstrument
        // compares the Change cell's colour with the new one. Price cells are recoloured only when
        // their price moves.
        info.texts.reset();
    }
}

// ---- language -----------------------------------------------------------------------------------------

void HotQuotesDialog::retranslateActions() {
    for (QAction* action : m_actions) {
        // The source text kept by createActions is translated again; translating the present text
        // would look up the wrong language.
        action->setText(tr(action->whatsThis().toLatin1().constData()));
    }
}

void HotQuotesDialog::retranslateTable() {
    QTableWidget* t = table();
    for (int c = 0; c < m_columnOrder.size(); ++c) {
        if (QTableWidgetItem* header = t->horizontalHeaderItem(c)) {
            header->setText(trString(m_columnOrder[c]));
        }
    }
    // Both sides of the look-up are display texts in the current language, so this must run before
    // columnIndex is used below.
    updateColumnIndexes();
    const TradeClient& client = shellTradeClient();
    const int statusColumn = columnIndex(HotQuoteColumn::Status);
    const int exchangeColumn = columnIndex(HotQuoteColumn::Exchange);
    const int contractColumn = columnIndex(HotQuoteColumn::Contract);
    for (const auto& [id, info] : m_rows) {
        if (QTableWidgetItem* status = statusColumn < 0 ? nullptr : t->item(info.firstRow, statusColumn)) {
            // Turns the number kept beside the status text back into its code, so the state can be
            // translated without asking for a quote.
            const char code = static_cast<char>(status->whatsThis().toInt());
            status->setText(tradingSessionText(code));
        }
        const std::optional<SecurityDefinition> definition = client.security(id);
        if (!definition) {
            writeLog(LM_ERROR, "Hot Quotes - Change Language - Can't find the definition for security %d",
                     static_cast<int>(id));
            // Only this row keeps its old exchange and contract names; the rest are still
            // translated.
            continue;
        }
        if (QTableWidgetItem* exchange =
                exchangeColumn < 0 ? nullptr : t->item(info.firstRow, exchangeColumn)) {
            exchange->setText(exchangeText(*definition));
        }
        if (QTableWidgetItem* contract =
                contractColumn < 0 ? nullptr : t->item(info.firstRow, contractColumn)) {
            contract->setText(contractText(*definition));
        }
    }
}

// On a language change the form's own texts are set first and the board's headers, cells and
// actions after them, so the board's texts are the ones that stay. The fonts come last, as they
// are chosen by language.
void HotQuotesDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslateTable();
        retranslateActions();
        applyFonts();
        return;
    }
    QWidget::changeEvent(event);
}
