/*
 * Shows the progress of a reconnection in three labels, a picture and a button. A press on
 * Re-Connect starts the recovery, and the results come in through customEvent, which marks the
 * steps and releases the button. The saved step texts are the reference for the marks: a step
 * counts as marked when its label differs from its saved text, so the two must be changed
 * together.
 */
#include "shell/QNetworkIssueDialog.h"

#include "app/core/Logger.h"
#include "app/widgets/WidgetFontApplier.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellEvents.h"
#include "shell/ShellForms.h"
#include "ui_NetworkIssueDialog.h"

#include <QCoreApplication>
#include <QEvent>

#include <exception>

QNetworkIssueDialog::QNetworkIssueDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::NetworkIssueDialog>()),
      m_connectedPicture(QStringLiteral(":/images/connected.png")),
      m_disconnectedPicture(QStringLiteral(":/images/disconnected.png")) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_reConnectButton, m_ui->m_offlineButton, m_ui->m_exitButton});
    applyLanguageFonts(this);
    connect(m_ui->m_reConnectButton, &QPushButton::clicked, this, &QNetworkIssueDialog::onReConnect);
    connect(m_ui->m_offlineButton, &QPushButton::clicked, this, &QNetworkIssueDialog::onStayOffline);
    connect(m_ui->m_exitButton, &QPushButton::clicked, this, &QNetworkIssueDialog::onExitApp);
    // Must come before resetSteps, which writes the saved texts back and would otherwise blank the
    // labels.
    saveStepTexts();
    resetSteps();
}

QNetworkIssueDialog::~QNetworkIssueDialog() = default;

void QNetworkIssueDialog::saveStepTexts() {
    m_connectText = m_ui->m_connectLabel->text();
    m_logonText = m_ui->m_logonLabel->text();
    m_syncText = m_ui->m_syncLabel->text();
}

// Keeps the flag, the enabled state and the caption together. Calling it with the unchanged flag
// only renews the caption.
void QNetworkIssueDialog::setTrying(bool trying) {
    m_trying = trying;
    m_ui->m_reConnectButton->setEnabled(!trying);
    m_ui->m_reConnectButton->setText(
        trying ? tr("Trying ...") : QCoreApplication::translate("NetworkIssueDialog", "Re-Connect"));
}

void QNetworkIssueDialog::resetSteps() {
    m_ui->m_pictureLabel->setPixmap(m_disconnectedPicture);
    m_ui->m_connectLabel->setText(m_connectText);
    m_ui->m_logonLabel->setText(m_logonText);
    m_ui->m_syncLabel->setText(m_syncText);
    setTrying(false);
}

void QNetworkIssueDialog::showEvent(QShowEvent* event) {
    // Marks left by events that arrived while the dialog was hidden are cleared before it appears.
    resetSteps();
    QDialog::showEvent(event);
}

void QNetworkIssueDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The marks follow the language too: a step already marked keeps its "OK".
        const bool connected = m_ui->m_connectLabel->text() != m_connectText;
        // Read before retranslateUi and saveStepTexts, which replace both sides of the comparison.
        // For example, a saved text "A" with the label "AOK" gives true here; afterwards the mark
        // would be lost.
        const bool loggedOn = m_ui->m_logonLabel->text() != m_logonText;
        const bool synced = m_ui->m_syncLabel->text() != m_syncText;
        m_ui->retranslateUi(this);
        saveStepTexts();
        const QString ok = tr("OK");
        if (connected) {
            m_ui->m_connectLabel->setText(m_connectText + ok);
        }
        if (loggedOn) {
            m_ui->m_logonLabel->setText(m_logonText + ok);
        }
        if (synced) {
            m_ui->m_syncLabel->setText(m_syncText + ok);
        }
        // The flag stays as it is; this puts the caption for the current state, "Trying ..."
        // included, into the new language.
        setTrying(m_trying);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}

void QNetworkIssueDialog::customEvent(QEvent* event) {
    // Exceptions are stopped here because Qt does not support throwing them through its event
    // loop.
    try {
        const QEvent::Type type = event->type();
        if (type == ConnectedEvent::kType) {
            // Built from the saved text instead of the label, so a repeated event does not append
            // a second "OK".
            m_ui->m_connectLabel->setText(m_connectText + tr("OK"));
        } else if (type == LogonEvent::kType) {
            m_ui->m_logonLabel->setText(m_logonText + tr("OK"));
        } else if (type == NetworkOKEvent::kType) {
            m_ui->m_syncLabel->setText(m_syncText + tr("OK"));
            m_ui->m_pictureLabel->setPixmap(m_connectedPicture);
            setTrying(false);
            // On a hidden dialog the event still updates the labels, but does not emit finished.
            if (isVisible()) {
                done(1);
            }
        } else if (type == NetworkIssueEvent::kType) {
            // The attempt failed: Re-Connect can be pressed again.
            setTrying(false);
        } else if (type == ResetNetIssueDialogEvent::kType) {
            resetSteps();
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Network Issue Dialog - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Network Issue Dialog - unknown exception");
    }
}

void QNetworkIssueDialog::onReConnect() {
    // The disabled button already prevents a second press; this covers direct calls, as the slot
    // is public.
    if (m_trying) {
        return;
    }
    setTrying(true);
    // Returns at once; success and failure come back as events.
    m_subscription.client().recoverConnection();
}

void QNetworkIssueDialog::onStayOffline() {
    done(0);
}

void QNetworkIssueDialog::onExitApp() {
    // Null when no window was set or it has been destroyed; Exit then only closes the dialog. The
    // event is queued and owned by Qt, so done(0) runs before a main window in this thread handles
    // it. The result is the same 0 as for Stay Offline; only the event tells the two apart.
    if (m_mainWidget) {
        QCoreApplication::postEvent(m_mainWidget, new ExitAppEvent);
    }
    done(0);
}
