/*
 * Turns order events into stacked alerts. customEvent lets server messages through only when they
 * are live and synchronisation is over, while local rejects skip both tests; addReject then builds
 * the alert, pushes it and calls present. The base class works on the stack through the private
 * overrides, and describeNewest fills the labels from its top.
 */
#include "orders/views/RejectAlertsDialog.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WidgetFontApplier.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/views/OrderTableCells.h"
#include "shell/ShellClient.h"

#include "ui_RejectAlertsDialog.h"

RejectAlertsDialog::RejectAlertsDialog(QWidget* parent)
    : AlertDialog(parent), m_ui(std::make_unique<Ui::RejectAlertWidget>()),
      m_subscription(this, {ReceiverKind::Order, ReceiverKind::LocalReject}) {
    // The form comes first: the fonts and the button wiring below use its widgets.
    m_ui->setupUi(this);
    applyFonts();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    wireButtons(m_ui->m_ignorePushButton, m_ui->m_nextPushButton);
    startSynchronisation(m_subscription.client());
}

RejectAlertsDialog::~RejectAlertsDialog() = default;

void RejectAlertsDialog::customEvent(QEvent* event) {
    // Qt does not support exceptions leaving an event handler, so the whole dispatch runs guarded;
    // a return inside leaves only the lambda.
    handleGuarded("Reject Alerts", [&] {
        if (noteSynchronisation(event)) {
            return;
        }
        switch (static_cast<int>(event->type())) {
        case ExecutionReportEvent::kType: {
            const auto* e = static_cast<ExecutionReportEvent*>(event);
            if (!e->isReplay() && isSynchronised()) {
                addReject(*e->getMessage());
            }
            break;
        }
        case OrderCancelRejectEvent::kType: {
            const auto* e = static_cast<OrderCancelRejectEvent*>(event);
            if (!e->isReplay() && isSynchronised()) {
                addReject(*e->getMessage());
            }
            break;
        }
        case LocalRejectOrderEvent::kType:
            addReject(*static_cast<LocalRejectOrderEvent*>(event)->getMessage());
            break;
        default:
            break;
        }
    });
}

void RejectAlertsDialog::addReject(const Order& message) {
    if (!isRejectMessage(message)) {
        return;
    }
    const TradeClient& client = m_subscription.client();
    const std::optional<SecurityDefinition> definition = client.security(message.InstrumentID);
    // An instrument the client does not know gives a null definition. Otherwise the pointer leads
    // into the local optional and is valid only until this method returns.
    m_rejects.push(makeRejectAlert(message, definition ? &*definition : nullptr,
                                   accountCodeText(client, message.AccountID)));
    present();
}

void RejectAlertsDialog::describeNewest() {
    // Needs at least one waiting reject, since the top is dereferenced without a test.
    const RejectAlert& reject = *m_rejects.top();
    m_ui->m_orderIdValLabel->setText(orderIdText(reject.orderID));
    m_ui->m_accountValLabel->setText(reject.account);
    m_ui->m_contractValLabel->setText(rejectContractText(reject));
    // Side '1' reads as Buy and any other code as Sell, so '2' and '5' look the same.
    m_ui->m_detailsValLabel->setText(rejectDetailsText(reject, reject.side == '1' ? tr("Buy") : tr("Sell")));
    m_ui->m_reasonValLabel->setText(rejectReasonLine(reject));
}

void RejectAlertsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // This writes the form's own texts again, so the shown alert is refreshed after it, not
        // before.
        m_ui->retranslateUi(this);
        applyFonts();
        refreshShown();
    }
    AlertDialog::changeEvent(event);
}

void RejectAlertsDialog::applyFonts() {
    // A language without a font map leaves the dialog's present fonts as they are.
    if (const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID())) {
        WidgetFontApplier applier(this, fonts);
        // The value labels are named as bold before apply, which sets the fonts.
        applier.setBoldWidgets({m_ui->m_orderIdValLabel, m_ui->m_accountValLabel, m_ui->m_contractValLabel,
                                m_ui->m_detailsValLabel, m_ui->m_reasonValLabel});
        applier.apply();
    }
}
