#pragma once
// The "Network Issues" window that the main window shows after a lost connection: three recovery steps
// (connected, logged on, synchronized) with a status picture, and Re-Connect, Stay Offline and Exit. The
// steps are marked "OK" as the trade client's events arrive; the last one ends the dialog with 1.
//
// Re-Connect starts the trade client's recovery, which returns at once and reports only through events,
// so the window never freezes; while it runs the button reads "Trying ..." and is disabled, until the
// recovery succeeds, fails (NetworkIssueEvent) or the main window resets the dialog
// (ResetNetIssueDialogEvent). Exit posts ExitAppEvent to the main window and closes the dialog.

#include "shell/ReceiverSubscription.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <memory>

namespace Ui {
class NetworkIssueDialog;
}

class QNetworkIssueDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QNetworkIssueDialog)

public:
    explicit QNetworkIssueDialog(QWidget* parent = nullptr);
    ~QNetworkIssueDialog() override;

    // The window that Exit notifies.
    void setMainWidget(QWidget* mainWidget) { m_mainWidget = mainWidget; }
    // Every step unmarked, the disconnected picture, Re-Connect offered again.
    void resetSteps();
    bool isTrying() const { return m_trying; }

protected:
    void customEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

public Q_SLOTS:
    void onReConnect();
    void onStayOffline();
    void onExitApp();

private:
    void saveStepTexts();
    void setTrying(bool trying);

    std::unique_ptr<Ui::NetworkIssueDialog> m_ui;
    QPointer<QWidget> m_mainWidget;
    QPixmap m_connectedPicture;
    QPixmap m_disconnectedPicture;
    // The step texts of the current language; "OK" is appended to them.
    QString m_connectText;
    QString m_logonText;
    QString m_syncText;
    bool m_trying = false;
    ReceiverSubscription m_subscription{
        this,
        {ReceiverKind::Connected, ReceiverKind::Logon, ReceiverKind::NetworkOK, ReceiverKind::NetworkIssue}};
};
