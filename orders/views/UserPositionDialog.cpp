/*
 * Shows accounts as top-level tree rows with their positions, spreads and spread legs below, keeps
 * their money figures current and closes positions on request. Client events enter through
 * handleEvent(): a position report creates missing rows, stores its figures in m_positions or
 * m_legs, sums a spread from its legs and then recomputes the account's totals. The maps point at
 * items the tree owns, so an item and its map entry have to go together. Cells also carry data
 * that is not displayed (ids, row kind, colour marks), which the delegate and the lookups read
 * back. A one-second timer works out each account's risk state from the stored totals and makes
 * its row blink.
 */
#include "orders/views/UserPositionDialog.h"

#include "app/core/GeneralSettings.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/OrderTexts.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/ops/OrderOperations.h"
#include "orders/viewlogic/OrderRowValues.h"
#include "orders/views/OrderTableCells.h"
#include "orders/views/Throttles.h"
#include "shell/QTreeWidgetWithGrid.h"
#include "shell/ShellClient.h"
#include "shell/colours/ColorSettings.h"

#include "ui_UserPositionDialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <cmath>
#include <optional>

namespace {

const char* const kLogPrefix = "User Position Dialog";
constexpr int kRowHeight = 24;
// In a position cell the text loses this margin on both sides and once more on the side it is
// aligned to, 9 pixels at most; sizeHint() adds four margins, 12 pixels, to the measured text.
constexpr int kTextMargin = 3;

// The row kind travels as a decimal number in the contract cell's what's-this string, and
// rowKind() turns it back. Both ends have to change together, since paint(), the lookups and
// closing tell rows apart by it.
QString kindCode(UserPositionDialog::RowKind kind) {
    return QString::number(static_cast<int>(kind));
}

QString stdText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The length is passed along with the pointer because a string_view need not end in a null
// character.
template <std::size_t N> QString fieldString(const char (&field)[N]) {
    const std::string_view text = fieldText(field);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString positionContract(const SecurityDefinition& definition) {
    return exchangeText(definition) + QStringLiteral(" / ") + instrumentText(definition);
}

} // namespace

// Put in a cell's what's-this string to say that its foreground is a profit or loss colour.
// cellPen() then uses that foreground even on a selected row; without the mark the palette
// decides.
const QString UserPositionDialog::kCustomColor = QStringLiteral("CustomColor");

// ---- delegate -------------------------------------------------------------------------------------------

UserPositionDelegate::UserPositionDelegate(UserPositionDialog* view)
    : QItemDelegate(view->tree()), m_view(view) {}

QSize UserPositionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Every row is 24 high, so only the width depends on the text; measured by its advance, without the
    // text layout the base hint builds (the tree asks for the first row's hints on every change).
    // That question is for the row's height alone: the tree marks it with an option rectangle of width
    // -1 and reads only the height, so nothing is measured for it.
    if (option.rect.width() < 0) {
        return QSize(0, kRowHeight);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    const QVariant itemFont = index.data(Qt::FontRole);
    if (itemFont.isValid()) {
        font = qvariant_cast<QFont>(itemFont);
    }
    // Bounded: the figures' texts change all day.
    constexpr qsizetype kMaxCachedWidths = 4096;
    // One table of widths per font, because the bold account rows and the plain rows below them
    // give different advances for the same text. The size limit below therefore counts per font.
    QHash<QString, int>& widths = m_advances[font];
    auto it = widths.constFind(text);
    if (it == widths.constEnd()) {
        // A full table is emptied rather than trimmed. Clearing invalidates the iterators, which
        // does no harm here because the lookup had failed and the insert below supplies a new one.
        if (widths.size() >= kMaxCachedWidths) {
            widths.clear();
        }
        it = widths.insert(text, QFontMetrics(font).horizontalAdvance(text));
    }
    // A text 50 pixels wide asks for 50 + 4 * 3 = 62 pixels.
    return QSize(*it + 4 * kTextMargin, kRowHeight);
}

// Builds the text painted across an account row, such as "A1 [Equity: ..., FreeMargin: ..., Fee:
// ... EUR]". It is made from the summary at paint time and is separate from the item's own text,
// which setAccountLabel() writes.
QString UserPositionDelegate::summaryLabel(const AccountSummary& summary, const QString& currencyCode) {
    QString label = stdText(summary.accountCode) + QStringLiteral(" [") + tr("Equity: ") +
                    formatNumber(summary.equity) + QStringLiteral(", ") + tr("FreeMargin: ") +
                    formatNumber(summary.freeMargin) + QStringLiteral(", ") + tr("Fee: ") +
                    formatNumber(summary.fees) + QLatin1Char(' ') + currencyCode + QLatin1Char(']');
    // Marked when something could not be converted into the display currency.
    if (summary.unconverted > 0 || !summary.accountConverted) {
        label += QStringLiteral(" *");
    }
    return label;
}

namespace {

// The last row shown in its block: no expanded children, and it and every ancestor below the top level
// is the last child of its parent.
bool isLastInBlock(const QTreeWidgetItem* item) {
    // A collapsed row counts as having nothing below it, so the closing line of the block moves up
    // to it when its children are folded away.
    if (item->childCount() > 0 && item->isExpanded()) {
        return false;
    }
    // The walk ends at the account row, which has no parent, so an account without visible
    // children is last at once. For the last leg of a spread that is the second of three
    // positions, the first step passes and the second fails: the block goes on below it.
    for (const QTreeWidgetItem* row = item; row->parent(); row = row->parent()) {
        const QTreeWidgetItem* parent = row->parent();
        // indexOfChild() takes a non-const pointer but just looks it up; the cast changes nothing
        // in the row.
        if (parent->indexOfChild(const_cast<QTreeWidgetItem*>(row)) != parent->childCount() - 1) {
            return false;
        }
    }
    return true;
}

// The order of the cases matters: a marked profit colour comes before the selection, so gains and
// losses keep their colours on a selected row, while unmarked text switches to the palette's
// highlighted text colour.
QPen cellPen(const QTreeWidgetItem* item, int column, const QStyleOptionViewItem& option, const QPen& base) {
    QPen pen = base;
    if (item->whatsThis(column) == UserPositionDialog::kCustomColor) {
        pen.setColor(item->foreground(column).color());
    } else if (option.state & QStyle::State_Selected) {
        pen.setColor(option.palette.color(QPalette::HighlightedText));
    } else {
        pen.setColor(option.palette.color(QPalette::Text));
    }
    return pen;
}

// The colours of an account row while it shows its risk state: amber for a warning, red for force flat,
// each with a text colour that reads on it (the profit colours would not).
struct RiskColours {
    QColor background;
    QColor text;
};

// Reads the state's name that riskTick() left in the account row's percentage cell, a hidden
// column used as the channel to the painter. On the ticks without colour that string is empty,
// nothing matches, and the row is painted in its normal colours.
std::optional<RiskColours> shownRiskColours(const QTreeWidgetItem* item) {
    const QString state = item->whatsThis(UserPositionDialog::PnlPctgColumn);
    if (state == QLatin1String(riskStateName(RiskState::ForceFlat))) {
        return RiskColours{QColor(204, 0, 0), QColor(255, 255, 255)};
    }
    if (state == QLatin1String(riskStateName(RiskState::Warning))) {
        return RiskColours{QColor(255, 191, 0), QColor(0, 0, 0)};
    }
    return std::nullopt;
}

void drawCellText(QPainter* painter, const QTreeWidgetItem* item, int column, QRect rect,
                  const QStyleOptionViewItem& option, const QPen& base,
                  const std::optional<RiskColours>& risk = std::nullopt) {
    // The item's vertical alignment is masked out, so text is vertically centred whatever the cell
    // asks for. With no horizontal flag set, the text falls into the left-aligned case below.
    const Qt::Alignment alignment =
        (Qt::Alignment(item->textAlignment(column)) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (alignment & Qt::AlignRight) {
        rect.setRight(rect.right() - kTextMargin);
    } else if (!(alignment & Qt::AlignHCenter)) {
        rect.setLeft(rect.left() + kTextMargin);
    }
    QPen pen = cellPen(item, column, option, base);
    // The risk text colour is applied last and so replaces profit and selection colours alike,
    // which could be unreadable on the amber or red background.
    if (risk) {
        pen.setColor(risk->text);
    }
    painter->setPen(pen);
    painter->drawText(rect, static_cast<int>(alignment), item->text(column));
}

} // namespace

void UserPositionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QTreeWidgetWithGrid* tree = m_view->tree();
    const QTreeWidgetItem* item = index.isValid() ? tree->itemFromIndex(index) : nullptr;
    if (!item) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // Pen and font are changed freely below; both ways out after this point have to call
    // restore(), or the next cell would start with this one's settings.
    painter->save();
    // Kept before the grid colour is set, because the text pens are derived from it and would
    // otherwise start from the grid pen.
    const QPen entryPen = painter->pen();
    const QRect rect = option.rect;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.highlight());
    }
    const QPen grid(m_view->isBlackTheme() ? QColor(40, 40, 40, 255) : QColor(216, 216, 216, 255));
    painter->setPen(grid);
    painter->drawLine(rect.left() - 1, rect.top(), rect.left() - 1, rect.bottom());
    painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    // Worked out once for either kind of row: a position row and an account row both draw a bottom
    // line just where their block ends.
    const bool last = isLastInBlock(item);
    if (UserPositionDialog::rowKind(item) != UserPositionDialog::RowKind::Account) {
        if (last) {
            painter->drawLine(rect.left() - 1, rect.bottom(), rect.right(), rect.bottom());
        }
        drawCellText(painter, item, index.column(), rect.adjusted(kTextMargin, 0, -kTextMargin, 0), option,
                     entryPen);
        painter->restore();
        return;
    }
    // The account row spans the tree: one call paints the whole row, its grid by the columns. Its
    // rectangle starts after the branch mark, the columns where the header places them. On the ticks that
    // show a risk state the row takes the state's colour.
    const std::optional<RiskColours> risk = shownRiskColours(item);
    // Filled after the selection's highlight and before the column lines, so a selected account in
    // a risk state shows the state's colour with the grid still on top.
    if (risk) {
        painter->fillRect(rect, risk->background);
    }
    const QHeaderView* header = tree->header();
    // The header gives positions in viewport coordinates, the same system as the option's
    // rectangle, so only the top and height are taken from the row.
    auto columnRect = [&](int column) {
        return QRect(header->sectionViewportPosition(column), rect.top(), header->sectionSize(column),
                     rect.height());
    };
    for (int column = 0; column < UserPositionDialog::ColumnCount; ++column) {
        // No line through the summary, which spans the columns up to the long price.
        if (column <= UserPositionDialog::LastPxColumn || header->isSectionHidden(column)) {
            continue;
        }
        // QRect::right() is the last pixel inside, not the one after it: a column at 100 with
        // width 50 has right() 149, so x is 150 and the line is drawn at 149, the column's own
        // last pixel.
        const int x = columnRect(column).right() + 1;
        painter->drawLine(x - 1, rect.top(), x - 1, rect.bottom());
    }
    if (last) {
        painter->drawLine(rect.left() - 1, rect.bottom(), rect.right(), rect.bottom());
    }
    AccountSummary summary;
    // If the row is not the one registered for its account, no summary is filled in and the row
    // keeps just its background and grid.
    if (m_view->accountSummary(item, summary)) {
        // The summary takes the columns an account row leaves empty (up to the long price), in a smaller
        // font when it is longer than they are wide.
        QRect labelRect = rect;
        labelRect.setRight(columnRect(UserPositionDialog::LongPxColumn).right() - kTextMargin);
        labelRect.setLeft(labelRect.left() + kTextMargin);
        QString label = summaryLabel(summary, m_view->accountCurrencyCode(item));
        // The state's name stays while it lasts, also on the ticks without its colour.
        const RiskState state = m_view->riskState(item);
        if (state != RiskState::None) {
            label += QStringLiteral("  ") + UserPositionDialog::riskStateText(state);
        }
        QFont font = painter->font();
        // Each step takes 8 percent off, until the label fits, the size is 6 points or less, or 12
        // steps are done. From 10 points it can go through 6.06 after six steps to 5.58 after the
        // seventh, where it stops. A font sized in pixels reports a point size of -1 and stays as
        // it is.
        for (int step = 0; step < 12 && font.pointSizeF() > 6.0 &&
                           QFontMetrics(font).horizontalAdvance(label) > labelRect.width();
             ++step) {
            font.setPointSizeF(font.pointSizeF() * 0.92);
        }
        painter->setFont(font);
        QPen labelPen = cellPen(item, UserPositionDialog::ContractColumn, option, entryPen);
        if (risk) {
            labelPen.setColor(risk->text);
        }
        painter->setPen(labelPen);
        painter->drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, label);
        // The reduced font belongs to the summary alone; the figures that follow are drawn in the
        // row's normal font.
        painter->setFont(option.font);
        for (const int column : {UserPositionDialog::LongQtyColumn, UserPositionDialog::ShortQtyColumn,
                                 UserPositionDialog::FeesColumn, UserPositionDialog::MarginColumn,
                                 UserPositionDialog::OpenPnLColumn, UserPositionDialog::CumPnLColumn,
                                 UserPositionDialog::TotalPnLColumn}) {
            if (!header->isSectionHidden(column)) {
                drawCellText(painter, item, column, columnRect(column), option, entryPen, risk);
            }
        }
    }
    painter->restore();
}

// ---- construction ---------------------------------------------------------------------------------------

UserPositionDialog::UserPositionDialog(QWidget* parent, bool showMarginColumns)
    : QWidget(parent), BackOffInterface(this), m_ui(std::make_unique<Ui::UserPositionDialog>()),
      m_subscription(this, {ReceiverKind::Currency, ReceiverKind::LogicalPosition, ReceiverKind::Liquidity,
                            ReceiverKind::AccountData, ReceiverKind::AccountRelation}),
      m_showMarginColumns(showMarginColumns) {
    // The order in this constructor matters. tree() reads a pointer that setupUi() fills, the
    // columns must be set up before rows are added, and retranslate() uses the column fitter, the
    // close action and the account rows, so these have to exist before it runs.
    m_ui->setupUi(this);
    loadPriceColours();
    setUpTree();
    // The contract column keeps its planned width: the account rows' summary spans the row.
    m_columnFitter = std::make_unique<ColumnFitter>(
        tree(), tree()->header(), [this] { planColumns(); }, CurrencyColumn);
    m_paintThrottle = std::make_unique<PaintThrottle>(this, tree()->viewport());
    m_closeAction = new QAction(this);
    connect(m_closeAction, &QAction::triggered, this, &UserPositionDialog::closePosition);
    // Gives the accounts the client already knows their rows; later ones arrive as account events
    // through onAccountData(). Position rows are not made here: they appear with the first report
    // for their instrument.
    for (const auto& [id, account] : client().accounts()) {
        addAccountRow(account);
    }
    retranslate();
    applyFonts();
    setMouseTracking(true);
    // Once a second. riskTick() flips the colour on each tick, so a full blink takes two seconds.
    m_timerId = startTimer(1000);
}

UserPositionDialog::~UserPositionDialog() {
    if (m_timerId != -1) {
        killTimer(m_timerId);
    }
    // The page's own subscriptions end with it.
    for (const std::uint32_t id : m_subscribed) {
        // m_subscribed holds each key once and onPositionReport() subscribes just when a key is
        // new, so every subscription made there is matched by one cancellation here.
        client().subscribeMarketData(static_cast<int>(id), false);
    }
}

TradeClient& UserPositionDialog::client() const {
    return m_subscription.client();
}

QTreeWidgetWithGrid* UserPositionDialog::tree() const {
    return m_ui->m_positionTreeWidget;
}

// Sets up the columns, the delegate and the width plan. Hidden columns are still in use: the
// reserved column holds the ids by which rows are found again, and the percentage column carries
// the risk state to the painter.
void UserPositionDialog::setUpTree() {
    QTreeWidgetWithGrid* t = tree();
    t->setColumnCount(ColumnCount);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // There is no sideways scrolling: planColumns() divides the viewport's width among the visible
    // columns instead.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tree may take one row's height for all of them, which holds because the delegate returns
    // a fixed height for every row.
    t->setUniformRowHeights(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const int column : {FeesColumn, MarginColumn, MarginPctgColumn}) {
        t->setColumnHidden(column, !m_showMarginColumns);
    }
    for (const int column : {UnrealizedColumn, RealizedColumn, LegBaseColumn, PnlPctgColumn, MaxProfitColumn,
                             MaxLostColumn, ReservedColumn}) {
        t->setColumnHidden(column, true);
    }
    for (int column = 0; column < ColumnCount; ++column) {
        t->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    // setItemDelegate() does not take ownership. The delegate is freed with the tree, which its
    // constructor sets as its parent.
    t->setItemDelegate(new UserPositionDelegate(this));
    t->setAlternatingRowColors(true);
    // m_widthColumns and m_widthWeights run in parallel: planColumns() uses the same index in
    // both, so a column added to one needs its weight at the same place in the other. Without the
    // margin columns there are 10 entries with weights adding up to 27.5; with them 13 entries and
    // 34.
    m_widthColumns = {ContractColumn, CurrencyColumn, LastPxColumn,  LongPxColumn,
                      LongQtyColumn,  ShortPxColumn,  ShortQtyColumn};
    m_widthWeights = {6.5, 2.5, 2.5, 2.5, 2.0, 2.5, 2.0};
    if (m_showMarginColumns) {
        m_widthColumns.insert(m_widthColumns.end(), {FeesColumn, MarginColumn, MarginPctgColumn});
        m_widthWeights.insert(m_widthWeights.end(), {2.0, 2.5, 2.0});
    }
    m_widthColumns.insert(m_widthColumns.end(), {OpenPnLColumn, CumPnLColumn, TotalPnLColumn});
    m_widthWeights.insert(m_widthWeights.end(), {2.5, 2.5, 2.0});
}

QSize UserPositionDialog::sizeHint() const {
    return m_sizeHint;
}

void UserPositionDialog::resizeColumns() {
    m_columnFitter->fitNow();
}

// Shares out the viewport's width by weight, after setting 2 pixels per column aside. With 10
// columns, weights of 27.5 in all and a viewport of 845, the unit is (845 - 20) / 27.5 = 30, so
// the contract column gets 195 pixels and a quantity column 60.
void UserPositionDialog::planColumns() {
    QTreeWidgetWithGrid* t = tree();
    const int n = static_cast<int>(m_widthColumns.size());
    double sum = 0.0;
    for (const double weight : m_widthWeights) {
        sum += weight;
    }
    // Without columns or weights there is nothing to share, and the division below would be by
    // zero.
    if (n == 0 || sum <= 0.0) {
        return;
    }
    // Rounded down, so the planned widths add up to no more than the space available. The lower
    // bound of 0 covers a viewport narrower than the pixels set aside.
    const int unit = std::max(0, static_cast<int>((t->viewport()->width() - 2 * n) / sum));
    for (int i = 0; i < n; ++i) {
        t->setColumnWidth(m_widthColumns[static_cast<std::size_t>(i)],
                          static_cast<int>(unit * m_widthWeights[static_cast<std::size_t>(i)]));
    }
}

void UserPositionDialog::showEvent(QShowEvent* event) {
    pushToBackOffHistory();
    resizeColumns();
    QWidget::showEvent(event);
}

void UserPositionDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The current size becomes the size hint, so whoever asks for the preferred size gets the last
    // one used. The tree is sized by hand to fill the window, and that has to come before the
    // columns are fitted, since they are planned from its viewport.
    m_sizeHint = size();
    tree()->resize(m_sizeHint);
    resizeColumns();
}

// ---- theme ----------------------------------------------------------------------------------------------

void UserPositionDialog::onChangeStyleSheet(const std::string& name, const std::string& styles) {
    // The new colours have to be loaded before recolourAll(), which copies them into the cells.
    // The grid colour needs no such step: the delegate looks at the theme flag whenever it paints.
    loadPriceColours();
    m_isBlackTheme = name == "Black Theme";
    tree()->header()->setStyleSheet(QString::fromStdString(styles));
    recolourAll();
}

void UserPositionDialog::loadPriceColours() {
    const PriceColors colours = activeThemePriceColors();
    m_increasedColor = colours.increased;
    m_decreasedColor = colours.decreased;
}

// Zero is neither gain nor loss: the cell takes the contract cell's foreground and loses its mark,
// so a figure that returns to zero does not keep its last profit or loss colour.
void UserPositionDialog::setCellColor(QTreeWidgetItem* row, int column, double value) {
    if (value == 0.0) {
        row->setForeground(column, row->foreground(ContractColumn));
        row->setWhatsThis(column, QString());
        return;
    }
    row->setForeground(column, value > 0.0 ? m_increasedColor : m_decreasedColor);
    row->setWhatsThis(column, kCustomColor);
}

// Text and colour come from the same shownMoney() result. A value that it turns into zero is
// therefore shown without a profit colour, even if the raw figure was slightly above or below
// zero.
void UserPositionDialog::setMoney(QTreeWidgetItem* row, int column, double value, bool coloured) {
    const double shown = shownMoney(value);
    row->setText(column, formatNumber(shown));
    if (coloured) {
        setCellColor(row, column, shown);
    } else {
        // Clearing the mark makes the cell follow the palette and the selection.
        row->setWhatsThis(column, QString());
    }
}

// Profit colours are stored in the items, so a theme change has to write them again. The values
// come from the stored figures, passed through shownMoney() as in setMoney() so that the zero case
// comes out the same. Legs use the figures they show, not the reported ones.
void UserPositionDialog::recolourAll() {
    for (auto& [id, account] : m_accounts) {
        setCellColor(account.item, OpenPnLColumn, shownMoney(account.summary.openPnL));
        setCellColor(account.item, CumPnLColumn, shownMoney(account.summary.cumPnL));
        setCellColor(account.item, TotalPnLColumn, shownMoney(account.summary.totalPnL));
    }
    for (auto& [key, position] : m_positions) {
        setCellColor(position.item, OpenPnLColumn, shownMoney(position.figures.openPnL));
        setCellColor(position.item, CumPnLColumn, shownMoney(position.figures.cumPnL));
        setCellColor(position.item, TotalPnLColumn, shownMoney(position.figures.totalPnL));
    }
    for (auto& [key, leg] : m_legs) {
        setCellColor(leg.item, OpenPnLColumn, shownMoney(leg.shown.openPnL));
        setCellColor(leg.item, CumPnLColumn, shownMoney(leg.shown.cumPnL));
        setCellColor(leg.item, TotalPnLColumn, shownMoney(leg.shown.totalPnL));
        setCellColor(leg.item, LegBaseColumn, shownMoney(leg.roundTrip.base()));
    }
}

// ---- rows -----------------------------------------------------------------------------------------------

UserPositionDialog::RowKind UserPositionDialog::rowKind(const QTreeWidgetItem* row) {
    // A null row gives code 0 instead of being read, so callers can pass on the result of a failed
    // item lookup.
    return static_cast<RowKind>(row ? codeFromText(row->whatsThis(ContractColumn)) : '\0');
}

QTreeWidgetItem* UserPositionDialog::accountRow(std::uint32_t accountID) const {
    const auto it = m_accounts.find(accountID);
    return it == m_accounts.end() ? nullptr : it->second.item;
}

QTreeWidgetItem* UserPositionDialog::positionRow(std::uint32_t accountID, std::uint32_t keyID) const {
    const auto it = m_positions.find({accountID, keyID});
    return it == m_positions.end() ? nullptr : it->second.item;
}

// A leg needs three ids: the same instrument can be a leg of several spreads and also have a
// position row of its own in the same account.
QTreeWidgetItem* UserPositionDialog::legRow(std::uint32_t accountID, std::uint32_t spreadID,
                                            std::uint32_t legID) const {
    const auto it = m_legs.find({accountID, spreadID, legID});
    return it == m_legs.end() ? nullptr : it->second.item;
}

// Copies the stored totals for an account row. Comparing the item with the registered one, besides
// the id in its text, refuses a row that merely carries the same number; out is left untouched
// then.
bool UserPositionDialog::accountSummary(const QTreeWidgetItem* row, AccountSummary& out) const {
    if (rowKind(row) != RowKind::Account) {
        return false;
    }
    const auto it = m_accounts.find(row->text(ReservedColumn).toUInt());
    if (it == m_accounts.end() || it->second.item != row) {
        return false;
    }
    out = it->second.summary;
    return true;
}

QString UserPositionDialog::accountCurrencyCode(const QTreeWidgetItem* row) const {
    return row ? row->text(CurrencyColumn) : QString();
}

// Sets the item's own text, with the equity added when the margin columns are shown. paint() does
// not draw it on account rows but builds its label from the summary.
void UserPositionDialog::setAccountLabel(QTreeWidgetItem* row, const std::string& code, double equity) {
    QString label = stdText(code);
    if (m_showMarginColumns) {
        label += QStringLiteral(" [") + UserPositionDelegate::tr("Equity: ") +
                 QString::number(equity, 'f', 2) + QLatin1Char(']');
    }
    row->setText(ContractColumn, label);
}

// Makes the row with starting figures and registers it. The account must not have a row yet: the
// assignment at the end would replace the map entry and leave the old row in the tree, which is
// why onAccountData() checks first.
void UserPositionDialog::addAccountRow(const AccountRecord& account) {
    QTreeWidgetWithGrid* t = tree();
    auto* row = new QTreeWidgetItem(t);
    // Spanning works only on an item that is already in a tree, as this one is through its
    // constructor. It is also what makes the view call the delegate once for the whole account
    // row.
    row->setFirstColumnSpanned(true);
    setBoldFont(row);
    row->setWhatsThis(ContractColumn, kindCode(RowKind::Account));
    AccountRowData data;
    data.item = row;
    data.summary = initialAccountSummary(account);
    const CurrencyTable currencies{client().currenciesById(), client().currenciesByCode()};
    data.currencyCode = stdText(currencyCode(displayCurrency(currencies, client().baseCurrency(), account)));
    setAccountLabel(row, data.summary.accountCode, account.SODNLV);
    row->setText(CurrencyColumn, data.currencyCode);
    row->setTextAlignment(CurrencyColumn, Qt::AlignCenter);
    row->setText(LongQtyColumn, QStringLiteral("0"));
    row->setText(ShortQtyColumn, QStringLiteral("0"));
    for (const int column : {LongQtyColumn, ShortQtyColumn}) {
        row->setTextAlignment(column, Qt::AlignCenter);
    }
    for (const int column : {FeesColumn, MarginColumn, OpenPnLColumn, CumPnLColumn, TotalPnLColumn}) {
        // The profit columns come after fees and margin in the column order, so this comparison is
        // true for the three of them and false for the other two.
        setMoney(row, column, 0.0, column >= OpenPnLColumn);
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    row->setText(MarginPctgColumn, QStringLiteral("0%"));
    row->setText(PnlPctgColumn, pnlPercentageText(data.summary.pnlPercentage));
    row->setTextAlignment(PnlPctgColumn, Qt::AlignRight | Qt::AlignVCenter);
    // On an account row both the text and the what's-this string hold the account's id. On
    // position and leg rows the text is the instrument's id and the what's-this string the
    // account's, so the account can be read from the same place on every kind of row.
    row->setText(ReservedColumn, QString::number(account.AccountID));
    row->setWhatsThis(ReservedColumn, QString::number(account.AccountID));
    row->setExpanded(true);
    m_accounts[account.AccountID] = data;
}

void UserPositionDialog::setBoldFont(QTreeWidgetItem* row) const {
    QFont font = tree()->font();
    font.setBold(true);
    for (int column = 0; column < ColumnCount; ++column) {
        row->setFont(column, font);
    }
}

// Serves new and changed accounts alike. An account the client does not return gets no row, and
// the update then leaves existing figures as they are.
void UserPositionDialog::onAccountData(std::uint32_t accountID) {
    const std::optional<AccountRecord> account = client().account(accountID);
    if (account && m_accounts.count(accountID) == 0) {
        addAccountRow(*account);
    }
    updateAccountSummary(accountID);
}

// The leg and position entries go first because they point at items that are deleted with the
// account row; any left behind would dangle. m_subscribed is not touched: its keys name
// instruments, not accounts.
void UserPositionDialog::removeAccount(std::uint32_t accountID) {
    const auto account = m_accounts.find(accountID);
    if (account == m_accounts.end()) {
        return;
    }
    for (auto it = m_legs.begin(); it != m_legs.end();) {
        // erase() returns the following entry, so the loop goes on from there; incrementing the
        // erased iterator would be invalid.
        it = std::get<0>(it->first) == accountID ? m_legs.erase(it) : std::next(it);
    }
    for (auto it = m_positions.begin(); it != m_positions.end();) {
        it = it->first.first == accountID ? m_positions.erase(it) : std::next(it);
    }
    // A close chosen from the menu but not yet carried out is dropped together with its account.
    if (m_closeTarget && m_closeTarget->accountID == accountID) {
        m_closeTarget.reset();
    }
    delete account->second.item; // with its position and leg rows
    m_accounts.erase(account);
}

// Returns null and logs when the instrument has no definition. The account must already be in
// m_accounts, since at() throws otherwise; onPositionReport() checks this before it calls.
UserPositionDialog::PositionRowData* UserPositionDialog::addPositionRow(std::uint32_t accountID,
                                                                        std::uint32_t keyID) {
    const std::optional<SecurityDefinition> definition = client().security(keyID);
    if (!definition) {
        writeLog(LM_ERROR, "User Position Dialog - Position Report - The Security <%d> can't be found.",
                 static_cast<int>(keyID));
        return nullptr;
    }
    auto* row = new QTreeWidgetItem(m_accounts.at(accountID).item);
    // Having legs is what makes an instrument a spread. The flag is kept in the row's data as
    // well, where closing a whole account uses it to leave spreads out.
    const bool spread = definition->LegNumber > 0;
    row->setWhatsThis(ContractColumn, kindCode(spread ? RowKind::Spread : RowKind::Position));
    row->setText(ContractColumn, positionContract(*definition));
    row->setText(CurrencyColumn, fieldString(definition->Currency));
    row->setTextAlignment(CurrencyColumn, Qt::AlignCenter);
    for (const int column : {LongQtyColumn, ShortQtyColumn}) {
        row->setTextAlignment(column, Qt::AlignCenter);
    }
    for (const int column : {LastPxColumn, LongPxColumn, ShortPxColumn, FeesColumn, MarginColumn,
                             OpenPnLColumn, CumPnLColumn, TotalPnLColumn, MarginPctgColumn}) {
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const int column : {FeesColumn, MarginColumn, OpenPnLColumn, CumPnLColumn, TotalPnLColumn}) {
        setMoney(row, column, 0.0, column >= OpenPnLColumn);
    }
    row->setText(MarginPctgColumn, QStringLiteral("0%"));
    row->setText(ReservedColumn, QString::number(keyID));
    row->setWhatsThis(ReservedColumn, QString::number(accountID));
    PositionRowData& data = m_positions[{accountID, keyID}];
    data.item = row;
    data.spread = spread;
    return &data;
}

// Adds the leg rows that are still missing below a spread; for a plain instrument it does nothing.
// It runs on every report, so a leg whose definition was unknown at first gets its row with a
// later one.
void UserPositionDialog::ensureLegRows(std::uint32_t accountID, std::uint32_t keyID) {
    const std::optional<SecurityDefinition> spread = client().security(keyID);
    if (!spread) {
        writeLog(LM_ERROR, "User Position Dialog - Position Report - The Security <%d> can't be found.",
                 static_cast<int>(keyID));
        return;
    }
    const auto position = m_positions.find({accountID, keyID});
    if (spread->LegNumber <= 0 || position == m_positions.end()) {
        return;
    }
    // The count comes with the definition, so it is capped at kMaxLegs before it is used to index
    // the legs.
    const int legs = std::min<int>(spread->LegNumber, kMaxLegs);
    for (int i = 0; i < legs; ++i) {
        const SecurityLeg& leg = spread->Legs[i];
        const std::optional<SecurityDefinition> legDefinition = client().security(leg.SecurityID);
        if (!legDefinition) {
            writeLog(LM_ERROR, "User Position Dialog - Position Report - The Security <%d> can't be found.",
                     static_cast<int>(leg.SecurityID));
            continue;
        }
        const LegKey key{accountID, keyID, leg.SecurityID};
        if (m_legs.count(key) != 0) {
            continue;
        }
        auto* row = new QTreeWidgetItem(position->second.item);
        row->setWhatsThis(ContractColumn, kindCode(RowKind::Leg));
        // The sign is written separately and the ratio as an absolute value: a ratio of 1 reads
        // "+1", one of -2 reads "-2".
        const QString sign = leg.LegRatio >= 1 ? QStringLiteral("+") : QStringLiteral("-");
        row->setText(ContractColumn, exchangeText(*spread) + QStringLiteral(" [") + instrumentText(*spread) +
                                         QStringLiteral("] ") + sign +
                                         QString::number(std::abs(static_cast<int>(leg.LegRatio))));
        row->setText(CurrencyColumn, fieldString(legDefinition->Currency));
        // With the spread's id here and the leg's and the account's ids in the reserved column,
        // the row carries all three parts of its key.
        row->setWhatsThis(CurrencyColumn, QString::number(keyID));
        row->setTextAlignment(CurrencyColumn, Qt::AlignCenter);
        for (const int column : {LongQtyColumn, ShortQtyColumn}) {
            row->setTextAlignment(column, Qt::AlignCenter);
        }
        for (const int column : {LastPxColumn, LongPxColumn, ShortPxColumn, FeesColumn, MarginColumn,
                                 OpenPnLColumn, CumPnLColumn, TotalPnLColumn, LegBaseColumn}) {
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        for (const int column : {FeesColumn, MarginColumn, OpenPnLColumn, CumPnLColumn, TotalPnLColumn}) {
            setMoney(row, column, 0.0, column >= OpenPnLColumn);
        }
        row->setText(ReservedColumn, QString::number(leg.SecurityID));
        row->setWhatsThis(ReservedColumn, QString::number(accountID));
        m_legs[key].item = row;
    }
    position->second.item->setExpanded(true);
}

// Fills the long or the short pair of cells by the quantity's sign and blanks the other pair, so a
// position that turns around leaves nothing on its old side. A quantity of -3 shows 3 under short
// quantity with its price and nothing under long. Zero takes the long side, with both of its cells
// empty.
void UserPositionDialog::setQuantityCells(QTreeWidgetItem* row, const PositionFigures& f,
                                          signed char decimals) {
    const bool isShort = f.quantity < 0;
    const int priceColumn = isShort ? ShortPxColumn : LongPxColumn;
    const int quantityColumn = isShort ? ShortQtyColumn : LongQtyColumn;
    row->setText(LastPxColumn, priceText(decimals, static_cast<float>(f.lastPx)));
    // Widened before abs(), because the lowest int has no positive counterpart in its own type.
    row->setText(quantityColumn,
                 f.quantity == 0 ? QString() : QString::number(std::abs(static_cast<qint64>(f.quantity))));
    row->setText(priceColumn, f.quantity == 0
                                  ? QString()
                                  : priceText(displayDecimals(decimals), static_cast<float>(f.avgPx)));
    row->setText(isShort ? LongPxColumn : ShortPxColumn, QString());
    row->setText(isShort ? LongQtyColumn : ShortQtyColumn, QString());
}

void UserPositionDialog::updatePositionRow(PositionRowData& row, const SecurityDefinition& definition,
                                           const PositionFigures& figures) {
    // Stored unrounded, not just displayed: the account's totals, recolouring and closing read the
    // figures from here.
    row.figures = figures;
    setQuantityCells(row.item, figures, definition.DecimalPlace);
    setMoney(row.item, FeesColumn, figures.fee, false);
    setMoney(row.item, MarginColumn, figures.margin, false);
    setMoney(row.item, OpenPnLColumn, figures.openPnL, true);
    setMoney(row.item, CumPnLColumn, figures.cumPnL, true);
    setMoney(row.item, TotalPnLColumn, figures.totalPnL, true);
}

void UserPositionDialog::updateLegRow(LegRowData& row, std::uint32_t legID, const PositionFigures& figures) {
    const std::optional<SecurityDefinition> definition = client().security(legID);
    if (!definition) {
        writeLog(LM_ERROR, "User Position Dialog - Position Report - The Leg Security <%d> can't be found.",
                 static_cast<int>(legID));
        return;
    }
    // Both sets are kept: the reported figures feed the spread's sum, while the row displays what
    // its round trip makes of them. The base column is written after the round trip has seen the
    // new figures. Without a definition neither set changes.
    row.reported = figures;
    row.shown = row.roundTrip.shown(figures);
    setQuantityCells(row.item, row.shown, definition->DecimalPlace);
    setMoney(row.item, FeesColumn, row.shown.fee, false);
    setMoney(row.item, MarginColumn, row.shown.margin, false);
    setMoney(row.item, OpenPnLColumn, row.shown.openPnL, true);
    setMoney(row.item, CumPnLColumn, row.shown.cumPnL, true);
    setMoney(row.item, TotalPnLColumn, row.shown.totalPnL, true);
    setMoney(row.item, LegBaseColumn, row.roundTrip.base(), true);
}

void UserPositionDialog::updateSpreadRow(std::uint32_t accountID, std::uint32_t spreadID) {
    const auto spread = m_positions.find({accountID, spreadID});
    if (spread == m_positions.end()) {
        return;
    }
    // The legs' whole figures, not their current round trips: what a leg realised before it went flat
    // stays in the spread's and so in the account's totals.
    std::vector<PositionFigures> legs;
    // Keys sort by account, spread and leg, so starting at leg 0 finds the spread's first leg, and
    // the loop ends where account or spread changes. With (7,50,3), (7,50,9) and (7,60,1), spread
    // 50 of account 7 collects the first two and stops at the third.
    for (auto it = m_legs.lower_bound({accountID, spreadID, 0});
         it != m_legs.end() && std::get<0>(it->first) == accountID && std::get<1>(it->first) == spreadID;
         ++it) {
        legs.push_back(it->second.reported);
    }
    PositionRowData& row = spread->second;
    // A spread's row has no report figures of its own to show: its money is the sum over its legs,
    // rebuilt in full each time, so repeated reports do not add up twice.
    row.figures = sumOfLegs(legs);
    setMoney(row.item, FeesColumn, row.figures.fee, false);
    setMoney(row.item, MarginColumn, row.figures.margin, false);
    setMoney(row.item, OpenPnLColumn, row.figures.openPnL, true);
    setMoney(row.item, CumPnLColumn, row.figures.cumPnL, true);
    setMoney(row.item, TotalPnLColumn, row.figures.totalPnL, true);
}

// ---- events ---------------------------------------------------------------------------------------------

void UserPositionDialog::customEvent(QEvent* event) {
    handleGuarded(kLogPrefix, [&] { handleEvent(event); });
}

void UserPositionDialog::handleEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case LogicalPositionReportEvent::kType:
        onPositionReport(*static_cast<LogicalPositionReportEvent*>(event));
        break;
    case CurrencyOKEvent::kType:
        // A currency rate can enter the conversion of any account, so all the totals are worked
        // out again.
        updateAllAccountSummaries();
        break;
    case LiquidityUpdateEvent::kType:
        updateAccountSummary(
            static_cast<std::uint32_t>(static_cast<LiquidityUpdateEvent*>(event)->getAccountID()));
        break;
    case AccountDataEvent::kType:
        onAccountData(static_cast<AccountDataEvent*>(event)->getID());
        break;
    case UserAccountRelationUpdateEvent::kType: {
        const auto* e = static_cast<UserAccountRelationUpdateEvent*>(event);
        // 'D' takes the account away; every other update type is handled as new or changed account
        // data.
        if (e->getUpdateType() == 'D') {
            removeAccount(e->getAccountID());
        } else {
            onAccountData(e->getAccountID());
        }
        break;
    }
    default:
        break;
    }
}

// Handles one report in a fixed order: the position's row, its leg rows, the figures, then the
// account's totals. A strategy id of 0 means the report is for the instrument itself; otherwise it
// names the spread and the instrument is one of its legs.
void UserPositionDialog::onPositionReport(const LogicalPositionReportEvent& event) {
    const std::shared_ptr<LogicalPositionDetail>& position = event.getPosition();
    if (!position) {
        return;
    }
    const std::uint32_t accountID = event.getAccountID();
    const std::uint32_t strategyID = event.getStrategyID();
    const std::uint32_t instrumentID = event.getInstrumentID();
    // A report for an account without a row is logged and dropped, because the position row below
    // is created as a child of the account's.
    if (m_accounts.count(accountID) == 0) {
        writeLog(LM_ERROR, "User Position Dialog - Position Report - The Account <%d> can't be found.",
                 static_cast<int>(accountID));
        return;
    }
    const std::uint32_t keyID = positionKeyId(strategyID, instrumentID);
    if (m_positions.count({accountID, keyID}) == 0) {
        // The result is not needed: if no row could be made, the lookups further down find nothing
        // and the figures are skipped.
        addPositionRow(accountID, keyID);
        // Once per instrument: a key that gets no row (no definition) is not subscribed again and again.
        if (m_subscribed.insert(keyID).second) {
            client().subscribeMarketData(static_cast<int>(keyID), true);
        }
    }
    // Has to follow the creation of the position row, because the legs are attached below it.
    ensureLegRows(accountID, keyID);
    const PositionFigures figures = positionFigures(*position);
    if (strategyID != 0) {
        const auto leg = m_legs.find({accountID, strategyID, instrumentID});
        if (leg != m_legs.end()) {
            // The leg comes first, since the spread's sum reads the reported figures stored by
            // this call.
            updateLegRow(leg->second, instrumentID, figures);
            updateSpreadRow(accountID, strategyID);
        }
    } else {
        const auto row = m_positions.find({accountID, instrumentID});
        const std::optional<SecurityDefinition> definition = client().security(instrumentID);
        // A report on a spread itself is not written to its row, where it would overwrite the sum
        // taken from the legs.
        if (row != m_positions.end() && definition && definition->LegNumber <= 0) {
            updatePositionRow(row->second, *definition, figures);
        }
    }
    updateAccountSummary(accountID);
}

// ---- account summary ------------------------------------------------------------------------------------

void UserPositionDialog::updateAllAccountSummaries() {
    for (const auto& [id, account] : m_accounts) {
        updateAccountSummary(id);
    }
}

// Works out an account's totals from the figures stored for its position rows and writes them to
// its row. Every report ends here, as do rate, liquidity and account events, so the stored figures
// must be up to date before the call.
void UserPositionDialog::updateAccountSummary(std::uint32_t accountID) {
    m_columnFitter->schedule();
    // Told before the cells are written, so that if painting is held, the hold already covers the
    // changes below.
    m_paintThrottle->changed();
    const auto it = m_accounts.find(accountID);
    const std::optional<AccountRecord> account = client().account(accountID);
    if (it == m_accounts.end() || !account) {
        return;
    }
    AccountRowData& data = it->second;
    const CurrencyTable currencies{client().currenciesById(), client().currenciesByCode()};
    const CurrencyRecord display = displayCurrency(currencies, client().baseCurrency(), *account);
    std::vector<SummaryPosition> positions;
    int unconverted = 0;
    // Only direct children are counted, meaning positions and spreads. Legs lie one level deeper
    // and are already contained in their spread's sum, so adding them would count their money
    // twice.
    for (int i = 0; i < data.item->childCount(); ++i) {
        QTreeWidgetItem* child = data.item->child(i);
        const std::uint32_t keyID = child->text(ReservedColumn).toUInt();
        const auto position = m_positions.find({accountID, keyID});
        const std::optional<SecurityDefinition> definition = client().security(keyID);
        if (position == m_positions.end() || !definition) {
            continue;
        }
        SummaryPosition p;
        p.figures = position->second.figures;
        // The signed quantity is split into two counts that are not negative: 5 gives long 5 and
        // short 0, -3 gives long 0 and short 3. The account can then show both sides without them
        // cancelling out.
        p.longQty = std::max(0, p.figures.quantity);
        p.shortQty = p.figures.quantity < 0 ? -p.figures.quantity : 0;
        p.factor = conversionFactor(currencies, display, *definition);
        // A currency without a rate is marked on the position, which then counts for no money.
        const QString code = fieldString(definition->Currency);
        child->setText(CurrencyColumn, p.factor ? code : code + QStringLiteral(" ?"));
        child->setToolTip(CurrencyColumn, p.factor
                                              ? QString()
                                              : tr("No rate is known for this currency: the position is left "
                                                   "out of the account's totals."));
        // The position is still handed on without a factor, so its lots can be counted although
        // its money cannot be converted.
        unconverted += p.factor ? 0 : 1;
        positions.push_back(p);
    }
    // Empty when no rate links the account's own currency to the display currency; the summary
    // then reports the account as not converted, and a note says so below.
    const std::optional<double> r = rateRatio(display, accountCurrency(currencies, *account));
    const AccountSummary summary = summarizeAccount(data.summary.accountCode, account->SODNLV, r, positions);
    QTreeWidgetItem* row = data.item;
    row->setText(LongQtyColumn, QString::number(summary.longQty));
    row->setText(ShortQtyColumn, QString::number(summary.shortQty));
    setAccountLabel(row, summary.accountCode, summary.equity);
    data.currencyCode = stdText(currencyCode(display));
    row->setText(CurrencyColumn, data.currencyCode);
    setMoney(row, FeesColumn, summary.fees, false);
    setMoney(row, MarginColumn, summary.margin, false);
    setMoney(row, OpenPnLColumn, summary.openPnL, true);
    setMoney(row, CumPnLColumn, summary.cumPnL, true);
    setMoney(row, TotalPnLColumn, summary.totalPnL, true);
    row->setText(PnlPctgColumn, pnlPercentageText(summary.pnlPercentage));
    QStringList notes;
    if (unconverted > 0) {
        notes << tr("Positions in a currency without a rate are left out of these totals.");
    }
    if (!summary.accountConverted) {
        notes << tr("The account's currency has no rate: its figures are not converted.");
    }
    // With no notes this sets an empty text, which removes a warning left from an earlier update.
    row->setToolTip(ContractColumn, notes.join(QLatin1Char('\n')));
    // Stored at the end, since the old summary supplied the account code for the new one.
    // Painting, the risk check, recolouring and the test for closable accounts read it from here.
    data.summary = summary;
}

// ---- risk state -----------------------------------------------------------------------------------------

QString UserPositionDialog::pnlPercentageText(const std::optional<double>& percentage) {
    // An unknown percentage gives an empty cell rather than a zero; 12.5 becomes "12.50%".
    return percentage ? QString::number(*percentage, 'f', 2) + QLatin1Char('%') : QString();
}

void UserPositionDialog::timerEvent(QTimerEvent* event) {
    // The widget may own other timers, for instance those of its base class, and their events are
    // passed on.
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    handleGuarded(kLogPrefix, [&] { riskTick(); });
}

// Recomputes every account's risk state from its last summary and flips the blink. The state
// itself is kept in the row's data, where the painter finds its name on each tick; the what's-this
// string holds it just on the ticks with colour.
void UserPositionDialog::riskTick() {
    // Shown on every other tick, for all accounts together: the rows in a risk state blink.
    m_riskShown = !m_riskShown;
    for (auto& [id, data] : m_accounts) {
        const std::optional<AccountRecord> account = client().account(id);
        const bool holdsLots = data.summary.longQty != 0 || data.summary.shortQty != 0;
        // The leading :: is needed because the member function of the same name hides the free
        // one. An account the client no longer returns counts as having no risk state.
        const RiskState state = account ? ::riskState(data.summary.pnlPercentage, account->WarningLevel,
                                                      account->ForceFlatLevel, holdsLots)
                                        : RiskState::None;
        const QString shown = m_riskShown ? QString::fromLatin1(riskStateName(state)) : QString();
        // A row is repainted only if its state or its blink mark differs from the last tick, so
        // accounts whose marks stay the same cost no painting.
        const bool changed = state != data.riskState || shown != data.item->whatsThis(PnlPctgColumn);
        data.riskState = state;
        data.item->setWhatsThis(PnlPctgColumn, shown);
        if (changed) {
            // The account row spans the tree: its one rectangle holds all its cells.
            tree()->viewport()->update(tree()->visualItemRect(data.item));
        }
    }
}

RiskState UserPositionDialog::riskState(const QTreeWidgetItem* row) const {
    if (rowKind(row) != RowKind::Account) {
        return RiskState::None;
    }
    const auto it = m_accounts.find(row->text(ReservedColumn).toUInt());
    return it == m_accounts.end() || it->second.item != row ? RiskState::None : it->second.riskState;
}

QString UserPositionDialog::riskStateText(RiskState state) {
    switch (state) {
    case RiskState::Warning:
        return tr("Warning");
    case RiskState::ForceFlat:
        return tr("Force Flat");
    case RiskState::None:
        break;
    }
    return QString();
}

// ---- closing --------------------------------------------------------------------------------------------

std::optional<UserPositionDialog::CloseTarget>
UserPositionDialog::closeTargetOf(const QTreeWidgetItem* row) const {
    // Accounts and plain positions can be closed from their rows; spreads and legs cannot. A row
    // that holds nothing gives no target either, so the menu does not open for it.
    const RowKind kind = rowKind(row);
    if (kind != RowKind::Account && kind != RowKind::Position) {
        return std::nullopt;
    }
    // The target holds ids and no item pointer, so it stays usable if rows are deleted while the
    // menu is open.
    CloseTarget target;
    target.kind = kind;
    target.accountID = row->whatsThis(ReservedColumn).toUInt();
    target.keyID = row->text(ReservedColumn).toUInt();
    if (kind == RowKind::Account) {
        const auto it = m_accounts.find(target.accountID);
        // An account counts as holding something if either side has lots: long 2 and short 2 is
        // not flat.
        if (it == m_accounts.end() || (it->second.summary.longQty == 0 && it->second.summary.shortQty == 0)) {
            return std::nullopt;
        }
    } else {
        const auto it = m_positions.find({target.accountID, target.keyID});
        if (it == m_positions.end() || it->second.figures.quantity == 0) {
            return std::nullopt;
        }
    }
    return target;
}

bool UserPositionDialog::canClose(const QTreeWidgetItem* row) const {
    return closeTargetOf(row).has_value();
}

void UserPositionDialog::setRowToClose(const QTreeWidgetItem* row) {
    m_closeTarget = closeTargetOf(row);
}

void UserPositionDialog::contextMenuEvent(QContextMenuEvent* event) {
    m_closeTarget = closeTargetOf(tree()->itemAtCursor());
    if (!m_closeTarget) {
        return;
    }
    QMenu menu(this);
    menu.addAction(m_closeAction);
    // Runs its own event loop until the menu closes. Choosing the action triggers closePosition(),
    // which takes the target set above; reports can arrive meanwhile.
    menu.exec(event->globalPos());
}

void UserPositionDialog::closePosition() {
    if (!m_closeTarget) {
        return;
    }
    // Taken out and cleared before anything else, so one choice is carried out once, even though
    // the message boxes further on let other events run.
    const CloseTarget target = *m_closeTarget;
    m_closeTarget.reset();
    const bool confirm = GeneralSettings::isPositionToBeDblConfirmed();
    if (target.kind == RowKind::Position) {
        // The quantity is read again instead of being remembered from the menu, since the position
        // may have changed or gone flat in the meantime.
        const auto it = m_positions.find({target.accountID, target.keyID});
        if (it != m_positions.end() && it->second.figures.quantity != 0) {
            closeOnePosition(target.accountID, {target.keyID, it->second.figures.quantity}, confirm);
        }
        return;
    }
    const auto account = m_accounts.find(target.accountID);
    if (account == m_accounts.end()) {
        return;
    }
    // Copied into a list of ids and quantities before any question is asked. The rest of the close
    // works on that list and does not touch rows that may change while a message box is open.
    std::vector<ClosingPosition> positions;
    QTreeWidgetItem* row = account->second.item;
    for (int i = 0; i < row->childCount(); ++i) {
        const std::uint32_t keyID = row->child(i)->text(ReservedColumn).toUInt();
        const auto it = m_positions.find({target.accountID, keyID});
        // Spreads are left out, as they are when a single row is chosen; flat positions have
        // nothing to close.
        if (it != m_positions.end() && !it->second.spread && it->second.figures.quantity != 0) {
            positions.push_back({keyID, it->second.figures.quantity});
        }
    }
    closePositions(target.accountID, positions, confirm);
}

bool UserPositionDialog::confirmWithWorkingOrders(std::uint32_t accountID,
                                                  const std::vector<ClosingPosition>& positions) {
    bool working = false;
    for (const ClosingPosition& p : positions) {
        // Once one instrument with working orders is found, the short circuit spares the rest the
        // search; the question is the same for one as for several.
        working = working || hasWorkingOrders(client(), accountID, p.instrumentID);
    }
    // Without working orders the result is true and no question appears. Otherwise nothing but an
    // explicit Yes goes on, so dismissing the box stops the close.
    return !working ||
           showMessageBox(QMessageBox::Question, tr("Warning"),
                          tr("You have working orders, are you sure continue to close position without "
                             "cancelling working orders?"),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Closes several positions of one account. The checks run from cheap to intrusive: an empty list,
// the connection, working orders, then one question that lists the positions together instead of
// one box for each.
void UserPositionDialog::closePositions(std::uint32_t accountID,
                                        const std::vector<ClosingPosition>& positions, bool confirm) {
    // Offline nothing can leave: told once, before any question.
    if (positions.empty() || !isOnlineForPositionOrder(client(), false) ||
        !confirmWithWorkingOrders(accountID, positions)) {
        return;
    }
    if (confirm) {
        QString lines;
        for (const ClosingPosition& p : positions) {
            const std::optional<SecurityDefinition> definition = client().security(p.instrumentID);
            if (!definition) {
                writeLog(LM_ERROR,
                         "User Position Dialog - Close Position - The Security <%d> can't be found.",
                         static_cast<int>(p.instrumentID));
                continue;
            }
            lines += positionText(*definition, p.quantity > 0 ? '1' : '2', p.quantity) + QLatin1Char('\n');
        }
        if (showMessageBox(QMessageBox::Question, tr("Close Positions"),
                           tr("Do you want to close the following positions?"),
                           QMessageBox::Ok | QMessageBox::Cancel, lines) != QMessageBox::Ok) {
            return;
        }
    }
    // The final argument is false because the question above, if wanted, has covered the whole
    // list. A close that fails while the client is still online does not stop the ones after it.
    for (const ClosingPosition& p : positions) {
        // A connection lost on the way is told once, by the first close it stops.
        if (!::closePosition(client(), accountID, p.instrumentID, 0, false) && !client().isOnline()) {
            break;
        }
    }
}

// For a single position the confirm flag is handed on to the free function, so no list is built
// here; the checks for connection and working orders are the same as for several.
void UserPositionDialog::closeOnePosition(std::uint32_t accountID, const ClosingPosition& position,
                                          bool confirm) {
    if (isOnlineForPositionOrder(client(), false) && confirmWithWorkingOrders(accountID, {position})) {
        ::closePosition(client(), accountID, position.instrumentID, 0, confirm);
    }
}

// ---- language -------------------------------------------------------------------------------------------

void UserPositionDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        applyFonts();
        return;
    }
    QWidget::changeEvent(event);
}

void UserPositionDialog::retranslate() {
    m_ui->retranslateUi(this);
    // The labels are assigned by position, so their order and number have to match the column
    // numbering, hidden columns included: 20 labels for ColumnCount columns. A column inserted in
    // one place needs its label at the same place here.
    const QStringList headers = {tr("Contract"),    tr("Currency"),   tr("LastPx"),    tr("Long Px"),
                                 tr("Long Qty"),    tr("Short Px"),   tr("Short Qty"), tr("Fees"),
                                 tr("Margin"),      tr("Unrealized"), tr("Realized"),  tr("Open P&L"),
                                 tr("Cum P&L"),     tr("Total P&L"),  tr("Total P&L"), tr("Pnl Pctg"),
                                 tr("Margin Pctg"), tr("Max Profit"), tr("Max Lost"),  tr("Reserved")};
    tree()->setHeaderLabels(headers);
    for (int column = 0; column < ColumnCount; ++column) {
        tree()->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    // These labels contain translated words, so they are put together again from the stored
    // summary rather than from the old text.
    for (auto& [id, account] : m_accounts) {
        setAccountLabel(account.item, account.summary.accountCode, account.summary.equity);
    }
    for (auto& [key, position] : m_positions) {
        // A position whose definition cannot be found now keeps the text it has.
        if (const std::optional<SecurityDefinition> definition = client().security(key.second)) {
            position.item->setText(ContractColumn, positionContract(*definition));
        }
    }
    m_closeAction->setText(tr("Close Position"));
    m_columnFitter->schedule(); // the texts of the new language
}

void UserPositionDialog::applyFonts() {
    // When the helper returns false the row fonts are left alone; the bold ones are copies of the
    // tree's font and need rebuilding only after that has been set.
    if (!applyWindowFonts(this, {m_closeAction})) {
        return;
    }
    // The account rows in the tree's new font, bold.
    for (const auto& [id, account] : m_accounts) {
        setBoldFont(account.item);
    }
}
