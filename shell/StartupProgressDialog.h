#pragma once
// The "Please Wait" window of the replay of stored order messages after a logon. The trade client reports
// the progress of a replay of more than 1000 messages: (0, total) first, every 100th message, and
// (total, total) last. The dialog runs modally from the first report and hides on the last; it also hides
// when the connection is lost or when no report has come for kReportTimeoutMs, so a replay that never
// sends its last report leaves no modal window behind.

#include "shell/ReceiverSubscription.h"

#include <QDialog>

#include <memory>

namespace Ui {
class StartupProgressDialog;
}

class StartupProgressDialog : public QDialog {
public:
    static constexpr int kReportTimeoutMs = 30000;

    explicit StartupProgressDialog(QWidget* parent = nullptr);
    ~StartupProgressDialog() override;
    Q_DISABLE_COPY_MOVE(StartupProgressDialog)

    // Bar at done x 100 / total (cut toward zero), the label "Loaded <done> of all the <total> messages
    // ...". (0, total) runs the dialog modally until it hides; (total, total) hides it.
    void setProgress(int done, int total);
    // Tests shorten the wait for the next report.
    void setReportTimeout(int milliseconds) { m_reportTimeoutMs = milliseconds; }

    int progressValue() const;
    QString progressText() const;

protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void showProgress();
    void restartReportTimer();
    void stopReportTimer();
    void finish();

    std::unique_ptr<Ui::StartupProgressDialog> m_ui;
    int m_done = 0;
    int m_total = 0;
    int m_reportTimer = 0;
    int m_reportTimeoutMs = kReportTimeoutMs;
    ReceiverSubscription m_subscription{this, {ReceiverKind::OrderProgress, ReceiverKind::Disconnected}};
};
