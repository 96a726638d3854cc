#pragma once
// Pops up for every rejected request, one at a time, newest first: an order the server rejected, a cancel
// or amend it refused, and a request the terminal refused itself (a local reject). It shows the order's
// id ("N/A" when the server never numbered it), account, contract and details, and the reason on one
// line. Replayed rejects never pop up; local rejects always do.
//
// The main window creates one with itself as parent at start-up; it stays hidden until the first reject.

#include "orders/viewlogic/AlertStack.h"
#include "orders/viewlogic/AlertValues.h"
#include "orders/views/AlertDialog.h"
#include "shell/ReceiverSubscription.h"

#include <memory>

namespace Ui {
class RejectAlertWidget;
}
struct Order;

class RejectAlertsDialog : public AlertDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RejectAlertsDialog)

public:
    explicit RejectAlertsDialog(QWidget* parent = nullptr);
    ~RejectAlertsDialog() override;

    // Stacks a cancel reject ('9') or a rejecting execution report ('8' with ExecType '8'); others are
    // dropped.
    void addReject(const Order& message);
    const AlertStack<RejectAlert>& waitingRejects() const { return m_rejects; }

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::size_t waitingCount() const override { return m_rejects.size(); }
    void dropNewest() override { m_rejects.pop(); }
    void dropAll() override { m_rejects.clear(); }
    void describeNewest() override;
    void applyFonts();

    std::unique_ptr<Ui::RejectAlertWidget> m_ui;
    ReceiverSubscription m_subscription;
    AlertStack<RejectAlert> m_rejects;
};
