/*
 * Sends a password change through the trade client and waits for the answer without blocking the
 * window. A sent request starts a timer and disables the button; the answer, arriving as a
 * PasswordChangeEvent, or the timeout, whichever comes first, stops the timer and enables the
 * button again. Only a successful answer closes the dialog with 1; after a failure or a timeout it
 * stays open for another try.
 */
#include "shell/PasswordChangeDialog.h"

#include "app/core/Logger.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellForms.h"
#include "ui_PasswordChangeDialog.h"

#include <QEvent>
#include <QTimerEvent>

#include <exception>

PasswordChangeDialog::PasswordChangeDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PasswordChange>()) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_changePwdPushButton, m_ui->m_cancelPushButton});
    applyLanguageFonts(this);
    connect(m_ui->m_changePwdPushButton, &QPushButton::clicked, this,
            &PasswordChangeDialog::onClickChangeButton);
    connect(m_ui->m_cancelPushButton, &QPushButton::clicked, this,
            &PasswordChangeDialog::onClickCancelButton);
}

PasswordChangeDialog::~PasswordChangeDialog() {
    stopAnswerTimer();
}

void PasswordChangeDialog::stopAnswerTimer() {
    // 0 means that no timer runs, so calling this repeatedly does no harm.
    if (m_answerTimer != 0) {
        killTimer(m_answerTimer);
        m_answerTimer = 0;
    }
}

void PasswordChangeDialog::onClickChangeButton() {
    // The texts are taken as typed, spaces included. The checks below stop at the first problem,
    // before anything is sent.
    m_oldPassword = m_ui->m_oldPwdLineEdit->text();
    m_newPassword = m_ui->m_newPwdLineEdit->text();
    m_verifiedPassword = m_ui->m_verifyPwdLineEdit->text();
    const auto warn = [](const QString& text) { showMessageBox(QMessageBox::Warning, tr("Warning"), text); };
    if (m_oldPassword.isEmpty()) {
        warn(tr("Please input the old password and try again."));
        return;
    }
    if (m_newPassword.isEmpty()) {
        warn(tr("Please input the new password and try again."));
        return;
    }
    if (m_verifiedPassword.isEmpty()) {
        warn(tr("Please input the verified password and try again."));
        return;
    }
    if (m_newPassword != m_verifiedPassword) {
        warn(tr("The verified password doesn't equal to the new password."));
        return;
    }
    // When sending fails, no timer is started and the button stays enabled, so the user can try
    // again at once.
    if (!m_subscription.client().changePassword(m_oldPassword.toStdString(), m_newPassword.toStdString(),
                                                m_verifiedPassword.toStdString())) {
        warn(tr("Failed to send message to server, please try it again."));
        return;
    }
    stopAnswerTimer();
    // Qt timers repeat until they are killed, so timerEvent() has to stop this one.
    m_answerTimer = startTimer(m_answerTimeoutMs);
    // The request is already on its way. Without a timer nothing would enable the button again if
    // the server stayed silent, so it is left enabled; an answer is still handled by
    // customEvent().
    if (m_answerTimer == 0) {
        writeLog(LM_ERROR, "Password Change - failed to start the password change timer");
        return;
    }
    m_ui->m_changePwdPushButton->setEnabled(false);
}

void PasswordChangeDialog::onClickCancelButton() {
    done(0);
}

void PasswordChangeDialog::timerEvent(QTimerEvent* event) {
    // Timers of the base class go to it; with m_answerTimer at 0 no timer matches.
    if (event->timerId() != m_answerTimer) {
        QDialog::timerEvent(event);
        return;
    }
    // Stopped before the message box, since the repeating timer could fire again while the box is
    // open.
    stopAnswerTimer();
    m_ui->m_changePwdPushButton->setEnabled(true);
    writeLog(LM_ERROR, "Password Change - (TimeOut) Failed to get responded from server.");
    // The user sees the button come back and why; an answer that still arrives is handled as usual.
    showMessageBox(QMessageBox::Warning, tr("Warning"),
                   tr("The server did not answer the password change, please try again."));
}

void PasswordChangeDialog::customEvent(QEvent* event) {
    // Exceptions end here because Qt does not support letting them pass through its event loop.
    try {
        if (event->type() != PasswordChangeEvent::kType) {
            return;
        }
        // Stopped first, so that no timeout can be reported for a request that has been answered.
        stopAnswerTimer();
        m_ui->m_changePwdPushButton->setEnabled(true);
        // The cast relies on the type check above.
        if (static_cast<const PasswordChangeEvent*>(event)->isSuccess()) {
            showMessageBox(QMessageBox::Information, tr("Information"),
                           tr("Succeed to change the password."));
            done(1);
        } else {
            showMessageBox(QMessageBox::Information, tr("Information"),
                           tr("Failed to change the password, please try again."));
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Password Change - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Password Change - unknown exception");
    }
}

void PasswordChangeDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}
