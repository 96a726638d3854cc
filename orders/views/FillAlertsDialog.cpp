/*
 * Turns order events from the trade client into a stack of fill alerts and describes the newest
 * one in the form's labels. customEvent lets through only live execution reports that arrive after
 * synchronisation while the setting is on, and addFill turns such a report into a FillAlert and
 * stacks it in m_fills. The overrides that count, drop and describe alerts all work on that same
 * stack.
 */
#include "orders/views/FillAlertsDialog.h"

#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/WidgetFontApplier.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/views/OrderTableCells.h"
#include "shell/ShellClient.h"

#include "ui_FillAlertsDialog.h"

FillAlertsDialog::FillAlertsDialog(QWidget* parent)
    : AlertDialog(parent), m_ui(std::make_unique<Ui::FillAlertWidget>()),
      m_subscription(this, {ReceiverKind::Order}) {
    m_ui->setupUi(this);
    applyFonts();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    wireButtons(m_ui->m_ignorePushButton, m_ui->m_nextPushButton);
    startSynchronisation(m_subscription.client());
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
FillAlertsDialog::~FillAlertsDialog() = default;

void FillAlertsDialog::customEvent(QEvent* event) {
    handleGuarded("Fill Alerts", [&] {
        // noteSynchronisation stands first so that it sees each event whatever its type; a true
        // result ends the handling here.
        if (noteSynchronisation(event) || event->type() != ExecutionReportEvent::kType) {
            return;
        }
        const auto* report = static_cast<ExecutionReportEvent*>(event);
        if (!report->isReplay() && isSynchronised() && GeneralSettings::isFillAlertsEnabled()) {
            addFill(*report->getMessage());
        }
    });
}

void FillAlertsDialog::addFill(const Order& report) {
    if (!isFillReport(report)) {
        return;
    }
    const TradeClient& client = m_subscription.client();
    const std::optional<SecurityDefinition> definition = client.security(report.InstrumentID);
    if (!definition) {
        writeLog(LM_ERROR, "Fill Alerts - can't find security definition for order: %d",
                 static_cast<int>(report.OrderID));
        return;
    }
    // The alert has to be on the stack before present(), since describeNewest reads its texts from
    // the top.
    m_fills.push(makeFillAlert(report, *definition, accountCodeText(client, report.AccountID)));
    present();
}

void FillAlertsDialog::describeNewest() {
    // Needs at least one waiting fill: the top is dereferenced without a test.
    const FillAlert& fill = *m_fills.top();
    m_ui->m_contractValLabel->setText(fill.contract);
    // Side '1' is a buy; any other code reads as a sell.
    m_ui->m_sideValLabel->setText(fill.side == '1' ? tr("Buy") : tr("Sell"));
    m_ui->m_priceValLabel->setText(fillPriceText(fill));
    m_ui->m_volumeValLabel->setText(QString::number(fill.lastShares));
    m_ui->m_orderIdValLabel->setText(QString::number(fill.orderID));
    m_ui->m_accountValLabel->setText(fill.account);
    m_ui->m_balanceValLabel->setText(fillBalanceText(fill));
}

void FillAlertsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyFonts();
        // Comes after retranslateUi, which sets the form's own texts again. The side is translated
        // when it is written, so the shown alert needs a refresh to change language.
        refreshShown();
    }
    AlertDialog::changeEvent(event);
}

void FillAlertsDialog::applyFonts() {
    if (const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID())) {
        WidgetFontApplier applier(this, fonts);
        applier.setBoldWidgets({m_ui->m_contractValLabel, m_ui->m_sideValLabel, m_ui->m_priceValLabel,
                                m_ui->m_volumeValLabel, m_ui->m_orderIdValLabel, m_ui->m_accountValLabel,
                                m_ui->m_balanceValLabel});
        applier.apply();
    }
}
