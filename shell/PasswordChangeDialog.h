#pragma once
// The "Change Password" dialog: old, new and repeated password, checked in that order, sent through the
// trade client; the server's answer arrives as PasswordChangeEvent within kAnswerTimeoutMs. Change is the
// default button (Return in a field presses Change, never Cancel: at the logon a cancelled dialog ends the
// program). A success ends the dialog with 1; a refusal or a time-out is told and leaves it open. The
// passwords are never logged.

#include "shell/ReceiverSubscription.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class PasswordChange;
}

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordChangeDialog)

public:
    static constexpr int kAnswerTimeoutMs = 10000;

    explicit PasswordChangeDialog(QWidget* parent = nullptr);
    ~PasswordChangeDialog() override;

    // Tests shorten the wait for the server's answer.
    void setAnswerTimeout(int milliseconds) { m_answerTimeoutMs = milliseconds; }
    bool isWaitingForAnswer() const { return m_answerTimer != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onClickChangeButton();
    void onClickCancelButton();

private:
    void stopAnswerTimer();

    std::unique_ptr<Ui::PasswordChange> m_ui;
    int m_answerTimer = 0;
    int m_answerTimeoutMs = kAnswerTimeoutMs;
    QString m_oldPassword;
    QString m_newPassword;
    QString m_verifiedPassword;
    ReceiverSubscription m_subscription{this, {ReceiverKind::PasswordChange}};
};
