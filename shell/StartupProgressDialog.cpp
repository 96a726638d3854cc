/*
 * Shows how far a replay of order messages has come, driven by the events that reach
 * customEvent(). A report with nothing done yet starts a blocking modal run, and the reports after
 * it are handled by the event loop inside that run until finish() hides the dialog and so ends it.
 * Each report that does not finish the replay restarts a timer, which closes the dialog when no
 * further report follows.
 */
#include "shell/StartupProgressDialog.h"

#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WidgetFontApplier.h"
#include "client/events/Events.h"
#include "ui_StartupProgressDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include <exception>

StartupProgressDialog::StartupProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen), m_ui(std::make_unique<Ui::StartupProgressDialog>()) {
    m_ui->setupUi(this);
    applyLanguageFonts(this);
}

StartupProgressDialog::~StartupProgressDialog() {
    stopReportTimer();
}

int StartupProgressDialog::progressValue() const {
    return m_ui->m_loadProgressBar->value();
}

QString StartupProgressDialog::progressText() const {
    return m_ui->m_loadProgressLabel->text();
}

void StartupProgressDialog::showProgress() {
    // 2500 of 7300 gives 34.2 and shows 34. The product is formed in double, so large counts
    // cannot overflow an int, and a total of 0 shows 0 instead of dividing by it.
    const int percent = m_total > 0 ? static_cast<int>(static_cast<double>(m_done) * 100.0 / m_total) : 0;
    m_ui->m_loadProgressBar->setValue(percent);
    // The numbers go in with arg(), never through a printf format of a translated text.
    m_ui->m_loadProgressLabel->setText(
        QCoreApplication::translate("StartupProgressDialog", "Loaded %1 of all the %2 messages ...")
            .arg(m_done)
            .arg(m_total));
}

void StartupProgressDialog::setProgress(int done, int total) {
    m_done = done;
    m_total = total;
    showProgress();
    if (done == 0) {
        // A new first report while the dialog is already up only renews the wait; a second modal
        // run must not be nested in the first.
        if (isVisible()) {
            restartReportTimer();
            return;
        }
        setWindowModality(Qt::ApplicationModal);
        // The timer has to start before runDialog(), which does not return until the dialog is
        // hidden.
        restartReportTimer();
        // The later reports are handled inside this run.
        runDialog(*this);
        return;
    }
    if (done >= total) {
        finish();
        return;
    }
    restartReportTimer();
}

void StartupProgressDialog::finish() {
    stopReportTimer();
    hide();
}

void StartupProgressDialog::restartReportTimer() {
    // Stopping the old timer first keeps at most one running; otherwise a forgotten one would go
    // on firing under an id that timerEvent() no longer recognises.
    stopReportTimer();
    m_reportTimer = startTimer(m_reportTimeoutMs);
}

void StartupProgressDialog::stopReportTimer() {
    if (m_reportTimer != 0) {
        killTimer(m_reportTimer);
        m_reportTimer = 0;
    }
}

void StartupProgressDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_reportTimer) {
        QDialog::timerEvent(event);
        return;
    }
    writeLog(LM_ERROR, "Startup Progress - no progress report for %d ms after %d of %d messages, closing",
             m_reportTimeoutMs, m_done, m_total);
    // Qt timers repeat, so finish() also has to kill this one.
    finish();
}

void StartupProgressDialog::customEvent(QEvent* event) {
    // Exceptions must not escape into Qt's event delivery. For a first report the whole modal run
    // takes place inside this try block.
    try {
        if (event->type() == OrderMessageProgressEvent::kType) {
            const auto* progress = static_cast<const OrderMessageProgressEvent*>(event);
            setProgress(progress->getDone(), progress->getTotal());
        } else if (event->type() == DisConnectedEvent::kType) {
            if (isVisible()) {
                writeLog(LM_INFO, "Startup Progress - the connection is lost, closing at %d of %d messages",
                         m_done, m_total);
            }
            // Called even when the dialog is hidden, where it does no harm; only the log line
            // depends on visibility.
            finish();
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Startup Progress - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Startup Progress - unknown exception");
    }
}

void StartupProgressDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPen saved = painter.pen();
    painter.setPen(QPen(QColor(200, 214, 228), 1));
    // A one-pixel outline covers one pixel more than the given width and height, so 1 is
    // subtracted to keep the right and bottom edges inside.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setPen(saved);
}

void StartupProgressDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Re-translating puts the form's own label text back, so the numbers are filled in again
        // once a report has come.
        if (m_total > 0) {
            showProgress();
        }
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}
