/*
 * Runs a dialog over a stack of alerts that the subclass stores and describes through the virtual
 * functions. A new alert enters through present: a hidden dialog is filled by its show event, a
 * visible one asks the throttle for a refresh. The buttons drop alerts and then refresh at once or
 * hide.
 */
#include "orders/views/AlertDialog.h"

#include "app/widgets/WindowHelpers.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/views/Throttles.h"
#include "shell/ShellForms.h"

#include <QPushButton>

AlertDialog::AlertDialog(QWidget* parent)
    : QDialog(parent), m_refresh(std::make_unique<RefreshThrottle>(this, [this] { refreshShown(); })) {}

AlertDialog::~AlertDialog() = default;

bool AlertDialog::isRefreshPending() const {
    return m_refresh->isPending();
}

void AlertDialog::wireButtons(QPushButton* ignoreAll, QPushButton* next) {
    m_next = next;
    styleButtons({ignoreAll, next}, true);
    connect(ignoreAll, &QPushButton::clicked, this, &AlertDialog::onClickIgnoreAllButton);
    connect(next, &QPushButton::clicked, this, &AlertDialog::onClickNextButton);
}

void AlertDialog::startSynchronisation(const TradeClient& client) {
    m_synchronised = client.isInitialised();
}

bool AlertDialog::noteSynchronisation(const QEvent* event) {
    if (event->type() != MsgSyncCompletionEvent::kType) {
        return false;
    }
    // A completion with another id still returns true but leaves the flag as it was.
    if (static_cast<const MsgSyncCompletionEvent*>(event)->getID() == 0) {
        m_synchronised = true;
    }
    return true;
}

void AlertDialog::present() {
    if (!isVisible()) {
        centreOnMainWidget(this);
        show(); // its show event describes the newest alert
        return;
    }
    m_refresh->request();
}

void AlertDialog::refreshShown() {
    // A throttled refresh can arrive after the buttons have emptied the stack, and describeNewest
    // needs a waiting alert.
    if (waitingCount() == 0) {
        return;
    }
    describeNewest();
    if (m_next) {
        m_next->setText(waitingCount() == 1 ? tr("Close") : tr("Next"));
    }
}

void AlertDialog::showEvent(QShowEvent* event) {
    refreshShown();
    QDialog::showEvent(event);
}

void AlertDialog::onClickNextButton() {
    if (waitingCount() == 0) {
        return;
    }
    dropNewest();
    // Counted again after the drop, so closing the last alert hides the dialog.
    if (waitingCount() == 0) {
        hide();
    } else {
        refreshShown();
    }
}

void AlertDialog::onClickIgnoreAllButton() {
    dropAll();
    hide();
}
