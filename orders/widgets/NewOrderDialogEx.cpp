/*
 * Lets the user enter one order for one instrument and hands it to the trade client. setOrderInfo
 * loads the instrument's data into members, fills the combos from the client and presets the
 * boxes; after that the chosen order type decides, through applyLayout, which price and expiry
 * rows show and how tall the dialog is. Positions are computed from the geometry kept in m_saved,
 * so saveLayout has to run before anything is moved. Edits of price or type end in checkTicks,
 * which switches both side buttons. A click on one runs placeOrder, which checks, sends and closes
 * the dialog on success, while market data events refresh the best-price line.
 */
#include "orders/widgets/NewOrderDialogEx.h"

#include "app/core/ExchangeConfig.h"
#include "app/core/GeneralSettings.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/ops/OrderOperations.h"
#include "shell/colours/ColorSettings.h"
#include "ui_NewOrderDialogEx.h"

#include <QDate>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <exception>
#include <limits>
#include <string>

namespace {

// An entry's type bit lies under the combo's default Qt::UserRole and its synthetic flag under
// this role. Both are needed to tell entries apart, as selectOrderType does.
constexpr int kSyntheticRole = Qt::UserRole + 1;

// How much narrower the single-account layout is: the entry fields, the best-price line and the dialog
// lose this much, each side button half of it, so the margins stay those of the form.
constexpr int kSingleAccountNarrowing = 60;

// The side buttons: a gradient from the side's colour down to grey, reversed while pressed.
QString sideButtonStyle(const char* colour) {
    // One arg() call fills both %1 marks, because QString replaces every occurrence of the
    // lowest-numbered mark. The side's colour therefore ends up at the top normally and at the
    // bottom while pressed.
    return QStringLiteral("QPushButton { border: 1px solid #8f8f91; border-radius: 6px; "
                          "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 %1, "
                          "stop: 1 #dadbde); min-width: 80px; }"
                          "QPushButton:pressed { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
                          "y2: 1, stop: 0 #dadbde, stop: 1 %1); }"
                          "QPushButton:flat { border: none; }"
                          "QPushButton:disabled { color: #9a9a9a; }")
        .arg(QLatin1String(colour));
}

// Gives -1 when nothing matches. Since case is ignored, fillTagCombo keeps "Alpha" and drops a
// later "alpha".
int comboIndexOfText(const QComboBox* combo, const QString& text) {
    return combo->findText(text, Qt::MatchFixedString); // case-insensitive
}

// Moves a label and its box to a new top; the label keeps its offset to the box.
void moveRow(QWidget* label, const QRect& savedLabel, QWidget* box, const QRect& savedBox, int top) {
    // With a saved box top of 100 and a saved label top of 102, a new top of 70 puts the box at 70
    // and the label at 72. Both left edges stay as saved.
    box->move(savedBox.left(), top);
    label->move(savedLabel.left(), top + savedLabel.top() - savedBox.top());
}

} // namespace

// The order of the steps matters: saveLayout needs the geometry setupUi made and must come before
// setOrderInfo, which already moves rows. The price boxes are connected before setOrderInfo. The
// order type combo is connected after it, so the first fill cannot start a layout halfway.
NewOrderDialogEx::NewOrderDialogEx(std::uint32_t instrumentID, const QString& symbol,
                                   signed char decimalPlace, unsigned defaultTypeBit, unsigned ordTypeMask,
                                   float tickSize, double buyPrice, double sellPrice, bool isBuy,
                                   int quantity, std::uint32_t strategyID, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::NewOrderDialogEx>()),
      m_subscription(this, {ReceiverKind::MarketData}) {
    m_ui->setupUi(this);
    m_ui->m_bestPxLabel->clear();
    m_ui->m_buyButton->setStyleSheet(sideButtonStyle("#C3C5F3"));
    m_ui->m_sellButton->setStyleSheet(sideButtonStyle("#FEC1C2"));
    // The order carries the expiry's date; the time of day is not part of it.
    m_ui->m_expiryDateTimeEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    applyFonts();
    saveLayout();
    connect(m_ui->m_priceSpinBox, &QDoubleSpinBox::valueChanged, this,
            &NewOrderDialogEx::onPriceValueChanged);
    connect(m_ui->m_price2SpinBox, &QDoubleSpinBox::valueChanged, this,
            &NewOrderDialogEx::onPrice2ValueChanged);
    setOrderInfo(instrumentID, symbol, decimalPlace, defaultTypeBit, ordTypeMask, tickSize, buyPrice,
                 sellPrice, isBuy, quantity, strategyID);
    connect(m_ui->m_buyButton, &QPushButton::clicked, this, &NewOrderDialogEx::placeBuyOrder);
    connect(m_ui->m_sellButton, &QPushButton::clicked, this, &NewOrderDialogEx::placeSellOrder);
    connect(m_ui->m_ordTypeComboBox, &QComboBox::currentIndexChanged, this,
            &NewOrderDialogEx::onOrderTypeChanged);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and
// ui_NewOrderDialogEx.h supplies that class.
NewOrderDialogEx::~NewOrderDialogEx() = default;

// These rectangles are the base for later moves. Working from them, not from where a widget
// currently stands, keeps repeated layout changes from adding up. useSingleAccountLayout narrows
// the saved values themselves, so the narrowing lasts.
void NewOrderDialogEx::saveLayout() {
    const Ui::NewOrderDialogEx& ui = *m_ui;
    m_saved.expiryLabel = ui.m_expiryDateLabel->geometry();
    m_saved.expiryEdit = ui.m_expiryDateTimeEdit->geometry();
    m_saved.priceLabel = ui.m_priceLabel->geometry();
    m_saved.priceBox = ui.m_priceSpinBox->geometry();
    m_saved.price2Label = ui.m_price2Label->geometry();
    m_saved.price2Box = ui.m_price2SpinBox->geometry();
    m_saved.bestPrice = ui.m_bestPxLabel->geometry();
    m_saved.buyButton = ui.m_buyButton->geometry();
    m_saved.sellButton = ui.m_sellButton->geometry();
    m_saved.dialog = size();
}

// Can be called again to point the dialog at another order. The members are set first because the
// fill methods look the instrument up by m_instrumentID and read the type mask and strategy from
// here.
void NewOrderDialogEx::setOrderInfo(std::uint32_t instrumentID, const QString& symbol,
                                    signed char decimalPlace, unsigned defaultTypeBit, unsigned ordTypeMask,
                                    float tickSize, double buyPrice, double sellPrice, bool isBuy,
                                    int quantity, std::uint32_t strategyID) {
    m_instrumentID = instrumentID;
    m_symbol = symbol;
    m_decimalPlace = decimalPlace;
    m_defaultTypeBit = defaultTypeBit;
    m_ordTypeMask = ordTypeMask;
    m_tickSize = tickSize;
    m_buyPrice = buyPrice;
    m_sellPrice = sellPrice;
    m_isBuy = isBuy;
    m_quantity = quantity;
    m_strategyID = strategyID;
    m_ui->m_symbolEdit->setText(symbol);

    fillOpenCloseCombo();
    fillTagCombo();
    fillAccountCombo();
    {
        // Filling and selecting would otherwise run applyLayout through currentIndexChanged, on a
        // half-filled combo. It is called once below, when the boxes are set up too. If the
        // default type is not offered, the first entry is taken.
        const QSignalBlocker blocker(m_ui->m_ordTypeComboBox);
        fillOrderTypeCombo();
        if (!selectOrderType(defaultTypeBit) && m_ui->m_ordTypeComboBox->count() > 0) {
            m_ui->m_ordTypeComboBox->setCurrentIndex(0);
        }
    }
    resizeSideButtons();
    setupSpinBoxes();
    applyLayout();
    // Must follow setupSpinBoxes, which sets the range and decimals the value is fitted to, and
    // applyLayout, which zeroes a price box it hides. A type without a price therefore starts with
    // the preset in its hidden box, and it is there if the user switches to a type that shows one.
    m_ui->m_priceSpinBox->setValue(isBuy ? buyPrice : sellPrice);
    m_ui->m_volumeEdit->setValue(quantity);
    m_ui->m_expiryDateTimeEdit->setMinimumDate(QDate::currentDate());
    m_ui->m_expiryDateTimeEdit->setDate(QDate::currentDate());

    const QString typeText = m_ui->m_ordTypeComboBox->currentText();
    if (needsPrice(typeText)) {
        m_ui->m_priceSpinBox->setFocus();
    } else if (needsTwoPrices(typeText)) {
        m_ui->m_price2SpinBox->setFocus();
    } else {
        m_ui->m_volumeEdit->setFocus();
    }
    // Called explicitly because valueChanged is not emitted when a box already held the value, and
    // the buttons also depend on the order types just filled.
    checkTicks();
    loadPriceColours();
}

// Offers the position effects the exchange knows, and none when the definition is missing. For an
// SHFE instrument that is no spread, with automatic open/close on, the entries are '2', '4', '5'
// and '6', and '6' at index 3 is preselected. A spread on another Chinese exchange gets no entry
// at all.
void NewOrderDialogEx::fillOpenCloseCombo() {
    QComboBox* combo = m_ui->m_openCloseComboBox;
    combo->clear();
    const std::optional<SecurityDefinition> definition = m_subscription.client().security(m_instrumentID);
    if (!definition) {
        return;
    }
    const std::string exchange(fieldText(definition->SecurityExchange));
    const bool spread = definition->SecurityType == kSecurityTypeSpread;
    // The code is stored as an int, and lookups must use the same type: selectOpenClose converts
    // its char before calling findData.
    const auto add = [combo](char code) { combo->addItem(positionEffectText(code), QVariant(int(code))); };
    if (ExchangeConfig::isSHFE(exchange)) {
        for (const char code : {'2', '4', '5'}) {
            add(code);
        }
    } else if (ExchangeConfig::isChineseExchange(exchange) && !spread) {
        for (const char code : {'1', '3'}) {
            add(code);
        }
    }
    if (!spread && GeneralSettings::isAutoOpenCloseEnabled()) {
        add('6');
        combo->setCurrentIndex(combo->count() - 1);
    }
}

void NewOrderDialogEx::fillTagCombo() {
    QComboBox* combo = m_ui->m_tagNameComboBox;
    combo->clear();
    for (const std::string& tag : m_subscription.client().getTagList()) {
        const QString text = QString::fromStdString(tag);
        if (comboIndexOfText(combo, text) < 0) {
            combo->addItem(text);
        }
    }
    // Qt selects the first entry added to an empty combo, so its text is cleared and no tag is
    // preset.
    combo->setEditText(QString());
}

// The account's id is the entry's data, which placeOrder reads back. In the single-account layout
// a default account that is not in the list gives index -1, and the combo then shows no account.
void NewOrderDialogEx::fillAccountCombo() {
    QComboBox* combo = m_ui->m_accountComboBox;
    combo->clear();
    for (const auto& [id, account] : m_subscription.client().accounts()) {
        combo->addItem(QString::fromStdString(std::string(fieldText(account.AccountCode))), QVariant(id));
    }
    if (m_singleAccount) {
        // The order goes to the default account whatever the combo holds, so the combo shows that one
        // and offers no choice.
        combo->setCurrentIndex(combo->findData(QVariant(m_subscription.client().getDefaultAccountID())));
        combo->setEnabled(false);
    }
}

void NewOrderDialogEx::fillOrderTypeCombo() {
    const std::optional<SecurityDefinition> definition = m_subscription.client().security(m_instrumentID);
    if (!definition) {
        return;
    }
    QComboBox* combo = m_ui->m_ordTypeComboBox;
    combo->clear();
    for (const TicketOrderType& type :
         ticketOrderTypes(m_subscription.client(), *definition, m_ordTypeMask, m_strategyID,
                          GeneralSettings::isShowSyntheticOrderTypes())) {
        combo->addItem(type.text(), QVariant(type.bit));
        combo->setItemData(combo->count() - 1, type.synthetic, kSyntheticRole);
    }
}

// With nothing selected the result is a default-constructed type; placeOrder stops when the type's
// codes leave ordType at 0.
TicketOrderType NewOrderDialogEx::currentOrderType() const {
    const QComboBox* combo = m_ui->m_ordTypeComboBox;
    const int index = combo->currentIndex();
    if (index < 0) {
        return {};
    }
    return {combo->itemData(index).toUInt(), combo->itemData(index, kSyntheticRole).toBool()};
}

// The position in the vector equals the index in the combo. Callers pass it straight to
// setCurrentIndex, so no entry may be skipped here.
std::vector<TicketOrderType> NewOrderDialogEx::offeredOrderTypes() const {
    const QComboBox* combo = m_ui->m_ordTypeComboBox;
    std::vector<TicketOrderType> types;
    for (int i = 0; i < combo->count(); ++i) {
        types.push_back({combo->itemData(i).toUInt(), combo->itemData(i, kSyntheticRole).toBool()});
    }
    return types;
}

// Synthetic entries are passed over even when their bit matches, so a bit selects a plain order
// type. On false the selection has not changed.
bool NewOrderDialogEx::selectOrderType(unsigned bit) {
    const std::vector<TicketOrderType> types = offeredOrderTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].bit == bit && !types[i].synthetic) {
            m_ui->m_ordTypeComboBox->setCurrentIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// The list is an order of preference: when both 0x1 and 0x100 are offered, 0x100 wins because it
// is tried earlier. If none is offered, both the selection and m_defaultTypeBit stay.
void NewOrderDialogEx::selectDefaultOrderType() {
    for (const unsigned bit : {0x40u, 0x80u, 0x100u, 0x1u, 0x2u, 0x4u}) {
        if (selectOrderType(bit)) {
            m_defaultTypeBit = bit;
            return;
        }
    }
}

// The refill does not keep the former choice. Signals are not blocked here, so adding the first
// entry already runs applyLayout, before that entry has its synthetic flag; the call at the end
// lays out again with the complete entry.
void NewOrderDialogEx::setStrategy(std::uint32_t strategyID) {
    m_strategyID = strategyID;
    fillOrderTypeCombo();
    applyLayout();
}

void NewOrderDialogEx::selectOpenClose(char code) {
    const int index = m_ui->m_openCloseComboBox->findData(QVariant(int(code)));
    if (index >= 0) {
        m_ui->m_openCloseComboBox->setCurrentIndex(index);
    }
}

void NewOrderDialogEx::setHedger(char hedgeCode) {
    m_ui->m_hedgerCheckBox->setChecked(hedgeCode == '2');
}

// A tag that is not in the list goes in as typed text; placeOrder adds it to the list when it is
// used.
void NewOrderDialogEx::selectTag(const QString& tag) {
    const int index = comboIndexOfText(m_ui->m_tagNameComboBox, tag);
    if (index >= 0) {
        m_ui->m_tagNameComboBox->setCurrentIndex(index);
    } else {
        m_ui->m_tagNameComboBox->setEditText(tag);
    }
}

// The QDialog selector keeps the colour off the entry fields and buttons inside the dialog.
void NewOrderDialogEx::applySideBackground(bool buy) {
    setStyleSheet(QStringLiteral("QDialog {background-color: rgb(%1, %2, %3);}")
                      .arg(buy ? 240 : 214)
                      .arg(buy ? 219 : 216)
                      .arg(buy ? 221 : 235));
}

// Switches to the narrow layout when the client has no account or just one, and tells whether that
// layout is in use. The early return matters: a second pass would take another 60 pixels off the
// fields and the saved rectangles.
bool NewOrderDialogEx::useSingleAccountLayout() {
    if (m_singleAccount) {
        return true;
    }
    if (m_subscription.client().accounts().size() >= 2) {
        return false;
    }
    // Set before fillAccountCombo below, which reads it to show the default account and lock the
    // combo.
    m_singleAccount = true;
    const int d = kSingleAccountNarrowing;
    Ui::NewOrderDialogEx& ui = *m_ui;
    for (QWidget* field : std::initializer_list<QWidget*>{
             ui.m_symbolEdit, ui.m_accountComboBox, ui.m_ordTypeComboBox, ui.m_volumeEdit,
             ui.m_expiryDateTimeEdit, ui.m_priceSpinBox, ui.m_price2SpinBox}) {
        field->resize(field->width() - d, field->height());
    }
    for (QRect* saved : {&m_saved.expiryEdit, &m_saved.priceBox, &m_saved.price2Box, &m_saved.bestPrice}) {
        saved->setWidth(saved->width() - d);
    }
    ui.m_bestPxLabel->resize(m_saved.bestPrice.width(), ui.m_bestPxLabel->height());
    m_saved.buyButton.setWidth(m_saved.buyButton.width() - d / 2);
    // The buy button gives up 30 pixels at its right edge, so the sell button moves 30 left to
    // keep the gap and loses 30 itself. Its right edge thus moves by 60, as much as the dialog
    // narrows.
    m_saved.sellButton.setRect(m_saved.sellButton.left() - d / 2, m_saved.sellButton.top(),
                               m_saved.sellButton.width() - d / 2, m_saved.sellButton.height());
    m_saved.dialog.setWidth(m_saved.dialog.width() - d);
    fillAccountCombo();
    resizeSideButtons();
    // Must come before applyLayout, which fixes the dialog's size using the current width().
    setFixedWidth(m_saved.dialog.width());
    applyLayout();
    return true;
}

// Makes the button of the order's side the wider one, with the outer edges and the gap unchanged.
// From two saved widths of 80, a buy order gives 100 and 60, a sell order 60 and 100. Starting
// from the saved rectangles lets it run repeatedly; y comes from the widgets because applyLayout
// may have moved them up.
void NewOrderDialogEx::resizeSideButtons() {
    QRect buy = m_saved.buyButton;
    QRect sell = m_saved.sellButton;
    if (m_isBuy) {
        const int d = sell.width() / 4;
        buy.setWidth(buy.width() + d);
        // QRect::setLeft moves the left edge alone, so the width changes and the right edge stays.
        sell.setLeft(sell.left() + d);
    } else {
        const int d = buy.width() / 4;
        buy.setWidth(buy.width() - d);
        sell.setLeft(sell.left() - d);
    }
    m_ui->m_buyButton->setGeometry(QRect(buy.left(), m_ui->m_buyButton->y(), buy.width(), buy.height()));
    m_ui->m_sellButton->setGeometry(QRect(sell.left(), m_ui->m_sellButton->y(), sell.width(), sell.height()));
}

void NewOrderDialogEx::setupSpinBoxes() {
    const int decimals = m_decimalPlace > 0 ? m_decimalPlace : 0;
    for (QDoubleSpinBox* box : {m_ui->m_priceSpinBox, m_ui->m_price2SpinBox}) {
        // Changing range or decimals can alter the value and emit valueChanged, which would run
        // checkTicks before the new step is set.
        const QSignalBlocker blocker(box);
        box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        box->setDecimals(decimals);
        box->setSingleStep(static_cast<double>(m_tickSize));
    }
    // The lower limit of 1 also turns a preset quantity of 0 into 1.
    m_ui->m_volumeEdit->setRange(1, std::numeric_limits<int>::max());
    m_ui->m_volumeEdit->setSingleStep(1);
}

void NewOrderDialogEx::onOrderTypeChanged(int) {
    applyLayout();
}

// Lays the dialog out for the selected order type; without a definition nothing changes. Rows that
// are not needed are hidden and the rest moves up by layout.shift: with a shift of 30, a saved
// height of 300 becomes 270 and the buttons sit 30 higher.
void NewOrderDialogEx::applyLayout() {
    if (!m_subscription.client().security(m_instrumentID)) {
        return;
    }
    Ui::NewOrderDialogEx& ui = *m_ui;
    const TicketLayout layout = ticketLayout(
        currentOrderType(), {m_saved.expiryEdit.top(), m_saved.priceBox.top(), m_saved.price2Box.top()});
    ui.m_expiryDateLabel->setVisible(layout.expiry);
    ui.m_expiryDateTimeEdit->setVisible(layout.expiry);
    if (!layout.price) {
        // placeOrder reads both price boxes whether they show or not, so the price entered for the
        // former type is removed along with its box.
        ui.m_priceSpinBox->setValue(0);
    }
    ui.m_priceLabel->setVisible(layout.price);
    ui.m_priceSpinBox->setVisible(layout.price);
    if (!layout.price2) {
        ui.m_price2SpinBox->setValue(0);
    }
    ui.m_price2Label->setVisible(layout.price2);
    ui.m_price2SpinBox->setVisible(layout.price2);
    ui.m_priceLabel->setText(layout.triggerLabel ? tr("Trigger Price:") : tr("Price:"));
    ui.m_price2Label->setText(layout.limitLabel ? tr("Limit Price:") : tr("Price 2:"));
    moveRow(ui.m_priceLabel, m_saved.priceLabel, ui.m_priceSpinBox, m_saved.priceBox, layout.priceTop);
    moveRow(ui.m_price2Label, m_saved.price2Label, ui.m_price2SpinBox, m_saved.price2Box, layout.price2Top);
    ui.m_bestPxLabel->move(m_saved.bestPrice.left(), m_saved.bestPrice.top() - layout.shift);
    // Only y is set here; x and width belong to resizeSideButtons.
    ui.m_buyButton->move(ui.m_buyButton->x(), m_saved.buyButton.top() - layout.shift);
    ui.m_sellButton->move(ui.m_sellButton->x(), m_saved.sellButton.top() - layout.shift);
    setFixedSize(width(), m_saved.dialog.height() - layout.shift);
    // Hiding or showing a box changes which prices count, even if no value changed.
    checkTicks();
}

void NewOrderDialogEx::onPriceValueChanged(double) {
    checkTicks();
}

void NewOrderDialogEx::onPrice2ValueChanged(double) {
    checkTicks();
}

// The shown prices are judged together: a good second price never clears a first price off its tick. A
// hidden box (a market order keeps the preset price there) is not part of the order's prices.
void NewOrderDialogEx::checkTicks() {
    bool onTick = true;
    for (const QDoubleSpinBox* box : {m_ui->m_priceSpinBox, m_ui->m_price2SpinBox}) {
        // isHidden() asks for the box's own flag. isVisible() would also be false while the dialog
        // itself is not shown yet, and the prices would then go unchecked during setOrderInfo.
        onTick = onTick && (box->isHidden() || isOnTick(box->decimals(), box->value(), box->singleStep()));
    }
    const bool enabled = onTick && m_ui->m_ordTypeComboBox->count() > 0;
    m_ui->m_buyButton->setEnabled(enabled);
    m_ui->m_sellButton->setEnabled(enabled);
}

bool NewOrderDialogEx::canPlaceOrder() const {
    return m_ui->m_buyButton->isEnabled() && m_ui->m_sellButton->isEnabled();
}

void NewOrderDialogEx::loadPriceColours() {
    const PriceColors colours = activeThemePriceColors();
    m_increasedPriceColor = colours.increased;
    m_decreasedPriceColor = colours.decreased;
}

void NewOrderDialogEx::updateBestPrice() {
    const std::optional<MarketDataRecord> quote = m_subscription.client().marketData(m_instrumentID);
    if (!quote) {
        return;
    }
    // The leading :: is needed because the member bestPriceText() hides the free function of that
    // name.
    m_ui->m_bestPxLabel->setText(::bestPriceText(quote->getDepthPrice('1', 1), quote->getDepthPrice('2', 1),
                                                 m_decimalPlace, m_decreasedPriceColor,
                                                 m_increasedPriceColor));
}

QString NewOrderDialogEx::bestPriceText() const {
    return m_ui->m_bestPxLabel->text();
}

// Drops updates for other instruments and those that arrive while the dialog is hidden. If 50
// updates come before the timer fires, the first queues the write and the other 49 return here;
// the write then reads the quote as it is at that moment.
void NewOrderDialogEx::onMarketDataUpdate(std::uint32_t instrumentID) {
    if (instrumentID != m_instrumentID || !isVisible() || m_bestPriceQueued) {
        return;
    }
    // However many quotes arrive in one turn of the event loop, the line is written once.
    m_bestPriceQueued = true;
    // With this as the context object, the call is dropped if the dialog is destroyed first. The
    // flag is cleared before the visibility test, so a dialog hidden in the meantime can queue
    // again once it is shown.
    QTimer::singleShot(0, this, [this] {
        m_bestPriceQueued = false;
        if (isVisible()) {
            updateBestPrice();
        }
    });
}

void NewOrderDialogEx::placeBuyOrder() {
    placeOrder(true);
}

void NewOrderDialogEx::placeSellOrder() {
    placeOrder(false);
}

void NewOrderDialogEx::refuse(const QString& text) {
    showMessageBox(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok);
}

// The checks run in a fixed order, and each failure returns with the dialog still open and the
// entries kept. The order's values are read after the question box, since they may change while it
// is open. A missing definition is written to the log without a message box.
void NewOrderDialogEx::placeOrder(bool buy) {
    TradeClient& client = m_subscription.client();
    if (GeneralSettings::isOrderToBeDblConfirmed() &&
        showMessageBox(QMessageBox::Question, tr("Warning"), tr("Are you sure to placing the order"),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    const std::optional<SecurityDefinition> definition = client.security(m_instrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "New Order - Place Order - Can't find the definition for security %d",
                 static_cast<int>(m_instrumentID));
        return;
    }
    // The account the order goes to is the one chosen, not the client's default; in the single-account
    // layout there is no choice and the default account takes it.
    const int accountIndex = m_ui->m_accountComboBox->currentIndex();
    // 0 stands for no account in both layouts and is refused below, whether the combo has no
    // selection or the client has no default account.
    const std::uint32_t accountID = m_singleAccount ? client.getDefaultAccountID()
                                    : accountIndex < 0
                                        ? 0
                                        : m_ui->m_accountComboBox->itemData(accountIndex).toUInt();
    if (accountID == 0) {
        refuse(tr("There is no available trading account, \nplease contact administrator and try again."));
        return;
    }
    if (!client.isOnline()) {
        refuse(tr("The order can't be placed because the connection to the server is down."));
        return;
    }
    const TicketOrderType type = currentOrderType();
    char ordType = 0;
    char timeInForce = 0;
    type.codes(&ordType, &timeInForce);
    if (ordType == 0) {
        return; // no order type offered: the buttons are off
    }
    const char side = buy ? '1' : '2';
    const double price = roundToDecimals(definition->DecimalPlace, m_ui->m_priceSpinBox->value());
    const double price2 = roundToDecimals(definition->DecimalPlace, m_ui->m_price2SpinBox->value());
    const int quantity = m_ui->m_volumeEdit->value();
    // The spin box accepts any positive int, so the user's limit is applied here. The limit itself
    // is allowed: with a maximum of 100, 100 lots pass and 101 are refused.
    if (quantity > GeneralSettings::maximumLotsPerOrder()) {
        refuse(tr(
            "The quantity is larger than the maximum lots value, \nplease change the setting or try again."));
        return;
    }
    char reserve[kReserveBlockLength];
    QString tag;
    makeTagReserveBlock(m_ui->m_tagNameComboBox->currentText(), reserve, &tag);
    // A new tag joins the list before the order is sent, so it can be picked again even if the
    // send is refused.
    if (!tag.isEmpty() && comboIndexOfText(m_ui->m_tagNameComboBox, tag) < 0) {
        m_ui->m_tagNameComboBox->addItem(tag);
    }
    // The date box holds a date even while hidden, so the order type has to decide whether it
    // counts. Only the expiry flag of the layout is used, which is why empty row tops will do.
    const std::uint32_t expireDate =
        ticketLayout(type, {}).expiry ? expireDateNumber(m_ui->m_expiryDateTimeEdit->date()) : 0;
    if (!sendNewOrder(client, m_instrumentID, accountID, ordType, timeInForce, '0', '0', side, price, price2,
                      quantity, false, m_strategyID, type.synthetic, reserve, nullptr, expireDate)) {
        refuse(tr("The order was refused by the trade client and has not been sent."));
        return;
    }
    accept();
}

// Leaves the form's fonts alone when no language is set or the language has no font map. The
// best-price line is excluded and keeps its own font.
void NewOrderDialogEx::applyFonts() {
    if (LanguageSetting::currentLanguageID() < 0) {
        return;
    }
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (fonts == nullptr) {
        return;
    }
    WidgetFontApplier applier(this, fonts);
    applier.setExcludedWidgets({m_ui->m_bestPxLabel});
    applier.apply();
}

// Exceptions are caught here because Qt does not support letting them pass through its event loop.
// The type check comes first, as it makes the static_cast valid.
void NewOrderDialogEx::customEvent(QEvent* event) {
    try {
        if (event->type() == MarketDataUpdateEvent::kType) {
            onMarketDataUpdate(static_cast<MarketDataUpdateEvent*>(event)->getID());
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "New Order Dialog - standard exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "New Order Dialog - unknown exception");
    }
}

void NewOrderDialogEx::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_ui) {
        m_ui->retranslateUi(this);
        m_ui->m_bestPxLabel->clear();
        loadPriceColours();
        // The entries are translated names: written again in the new language, the choices kept.
        const TicketOrderType type = currentOrderType();
        const QVariant openClose = m_ui->m_openCloseComboBox->currentData();
        {
            const QSignalBlocker blocker(m_ui->m_ordTypeComboBox);
            fillOrderTypeCombo();
            const std::vector<TicketOrderType> types = offeredOrderTypes();
            for (std::size_t i = 0; i < types.size(); ++i) {
                // The whole type is compared, not just the bit as in selectOrderType, so that a
                // chosen synthetic type is found again.
                if (types[i] == type) {
                    m_ui->m_ordTypeComboBox->setCurrentIndex(static_cast<int>(i));
                }
            }
        }
        fillOpenCloseCombo();
        const int openCloseIndex = m_ui->m_openCloseComboBox->findData(openClose);
        if (openCloseIndex >= 0) {
            m_ui->m_openCloseComboBox->setCurrentIndex(openCloseIndex);
        }
        // Needed after retranslateUi, which writes the form's own label texts: this puts back the
        // price labels that fit the type. It also stands in for the layout call held back by the
        // blocked combo signal.
        applyLayout();
        applyFonts();
    }
    QDialog::changeEvent(event);
}
