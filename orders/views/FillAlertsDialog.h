#pragma once
// Pops up for every live fill of the trader's orders, one at a time, newest first: contract, side, price
// and lots of the fill, and the order's id, account and balance ("W 3 \ F 2": 3 still working, 2 filled).
// Whether fills pop up at all is the general setting IsFillAlertsEnabled, read anew for every report;
// replayed reports never do.
//
// The main window creates one with itself as parent at start-up; it stays hidden until the first fill.

#include "orders/viewlogic/AlertStack.h"
#include "orders/viewlogic/AlertValues.h"
#include "orders/views/AlertDialog.h"
#include "shell/ReceiverSubscription.h"

#include <memory>

namespace Ui {
class FillAlertWidget;
}
struct Order;

class FillAlertsDialog : public AlertDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FillAlertsDialog)

public:
    explicit FillAlertsDialog(QWidget* parent = nullptr);
    ~FillAlertsDialog() override;

    // Stacks a fill report (an execution report with ExecType 'F', '2' or '1'; others are dropped).
    void addFill(const Order& report);
    const AlertStack<FillAlert>& waitingFills() const { return m_fills; }

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::size_t waitingCount() const override { return m_fills.size(); }
    void dropNewest() override { m_fills.pop(); }
    void dropAll() override { m_fills.clear(); }
    void describeNewest() override;
    void applyFonts();

    std::unique_ptr<Ui::FillAlertWidget> m_ui;
    ReceiverSubscription m_subscription;
    AlertStack<FillAlert> m_fills;
};
