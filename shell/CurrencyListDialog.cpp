/*
 * Lists the trade client's currencies in a table with one radio button per row and turns the
 * ticked row into a currency code. The constructor builds the form, then the columns, then the
 * rows, and connects the buttons last; the rows are read from the client once, so the list does
 * not follow later changes. OK and Reset both end with 1 and differ only in the code they leave in
 * m_currencyCode, while Cancel ends with 0 and leaves it alone.
 */
#include "shell/CurrencyListDialog.h"

#include "app/widgets/WidgetFontApplier.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/MyItemDelegate.h"
#include "shell/QMyRadioButtonWidget.h"
#include "shell/ShellClient.h"
#include "shell/ShellForms.h"
#include "ui_CurrencyListDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QRadioButton>

namespace {

constexpr int kBaseColumn = 0;
constexpr int kCodeColumn = 1;
constexpr int kRateColumn = 2;

} // namespace

CurrencyListDialog::CurrencyListDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CurrencyListDialog>()),
      m_buttonGroup(new QButtonGroup(this)) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_resetPushButton, m_ui->m_okPushButton, m_ui->m_cancelPushButton});
    applyLanguageFonts(this);
    // Radio buttons exclude each other by themselves only under one parent; the group does it
    // across the cell widgets of all rows.
    m_buttonGroup->setExclusive(true);
    prepareTable();
    fillTable();
    connect(m_ui->m_okPushButton, &QPushButton::clicked, this, &CurrencyListDialog::onOK);
    connect(m_ui->m_cancelPushButton, &QPushButton::clicked, this, &CurrencyListDialog::onCancel);
    connect(m_ui->m_resetPushButton, &QPushButton::clicked, this, &CurrencyListDialog::onReset);
}

CurrencyListDialog::~CurrencyListDialog() = default;

QTableWidget* CurrencyListDialog::table() const {
    return m_ui->m_tableWidget;
}

QString CurrencyListDialog::rateText(double rate) {
    // Always a decimal point, whatever the locale: 1.2345 gives "1.23" and 0.004 gives "0.00".
    return QString::number(rate, 'f', 2);
}

void CurrencyListDialog::setColumnTitles() {
    m_ui->m_tableWidget->setHorizontalHeaderLabels({tr("Base"), tr("Code"), tr("Rate")});
}

void CurrencyListDialog::prepareTable() {
    QTableWidget* t = m_ui->m_tableWidget;
    t->setRowCount(0);
    // The columns must exist before setColumnTitles() runs, because labels beyond the column count
    // are dropped.
    t->setColumnCount(3);
    t->setAlternatingRowColors(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnTitles();
    QHeaderView* header = t->horizontalHeader();
    // The default and minimum sizes first: setting them afterwards would resize the columns again.
    header->setDefaultSectionSize(70);
    header->setMinimumSectionSize(30);
    t->setColumnWidth(kBaseColumn, 60);
    t->setColumnWidth(kCodeColumn, 90);
    // The rate column is 90 pixels wide where the table has room; in this dialog it takes what is left
    // of the table's width (a stretched last section never shrinks below a width set on it, which would
    // push the rates out of sight behind a scroll bar).
    header->setStretchLastSection(true);
    // Offers no editor, so a double click cannot change a code or a rate. Its 9 pixels only enter
    // the size hints; the rows get their height of 24 from the vertical header below.
    t->setItemDelegate(new MyItemDelegateRowHeight(9, t));
    header->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    header->setLineWidth(0);
    header->setSectionsMovable(true);
    t->verticalHeader()->setDefaultSectionSize(24);
    t->verticalHeader()->hide();
}

void CurrencyListDialog::fillTable() {
    const TradeClient& client = shellTradeClient();
    std::string code(fieldText(client.baseCurrency().Code));
    // Only a preselection: nothing is chosen until OK. With no base currency and no account, or
    // with several, the code stays empty and no row is ticked.
    if (code.empty()) {
        // One account: its own currency is the natural base.
        const std::map<std::uint32_t, AccountRecord> accounts = client.accounts();
        if (accounts.size() == 1) {
            if (const std::optional<CurrencyRecord> own =
                    client.currency(accounts.begin()->second.CurrencyID)) {
                code = std::string(fieldText(own->Code));
            }
        }
    }
    QTableWidget* t = m_ui->m_tableWidget;
    for (const auto& [id, currency] : client.currenciesById()) {
        const int row = t->rowCount();
        t->insertRow(row);
        const std::string currencyCode(fieldText(currency.Code));
        auto* cell = new QMyRadioButtonWidget(row, kBaseColumn);
        // Without the test for an empty code, a currency that has no code itself would be ticked
        // when no base is known.
        cell->radioButton()->setChecked(!code.empty() && currencyCode == code);
        m_buttonGroup->addButton(cell->radioButton());
        // The table takes ownership of the cell widget, as it does of the items set below.
        t->setCellWidget(row, kBaseColumn, cell);
        auto* codeItem = new QTableWidgetItem(QString::fromStdString(currencyCode));
        codeItem->setTextAlignment(Qt::AlignCenter);
        t->setItem(row, kCodeColumn, codeItem);
        auto* rateItem = new QTableWidgetItem(rateText(currency.Rate));
        rateItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, kRateColumn, rateItem);
    }
}

void CurrencyListDialog::onOK() {
    // Cleared first, so that OK with no row ticked returns the empty code, just as Reset does.
    m_currencyCode.clear();
    QTableWidget* t = m_ui->m_tableWidget;
    for (int row = 0; row < t->rowCount(); ++row) {
        const auto* cell = qobject_cast<QMyRadioButtonWidget*>(t->cellWidget(row, kBaseColumn));
        if (cell && cell->radioButton()->isChecked() && t->item(row, kCodeColumn)) {
            m_currencyCode = t->item(row, kCodeColumn)->text().toStdString();
            break;
        }
    }
    done(1);
}

void CurrencyListDialog::onReset() {
    m_currencyCode.clear();
    done(1);
}

void CurrencyListDialog::onCancel() {
    done(0);
}

void CurrencyListDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The column titles are set in code, so they have to be translated again here.
        setColumnTitles();
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}
