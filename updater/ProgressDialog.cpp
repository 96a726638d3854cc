/*
 * Shows a background download and turns its end into the dialog's result code. The constructor
 * wires the task's signals and starts it; they arrive through the event loop that exec() runs.
 * Success accepts the dialog, while failure and cancel both reject it and differ only in whether a
 * failure reason is set.
 */
#include "updater/ProgressDialog.h"

#include "updater/HttpFileDownloader.h"

ProgressDialog::ProgressDialog(const QString& url, const QString& targetPath, QWidget* parent,
                               Qt::WindowFlags flags)
    : QDialog(parent, flags), m_task(new HttpFileTask(url, targetPath, false, this)) {
    setupUi(this);
    m_progressLabel->clear();
    m_progressBar->setValue(0);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressDialog::onCancel);
    connect(m_task, &HttpFileTask::progress, this, &ProgressDialog::onProgress);
    connect(m_task, &HttpFileTask::finished, this, &ProgressDialog::onFinished);
    connect(m_task, &HttpFileTask::failed, this, &ProgressDialog::onFailed);
    // Started last, when the widgets and connections that its reports use exist.
    m_task->start();
}

// The task is a child and goes with the dialog; its destructor stops the worker thread, abandoning a
// transfer still under way.
ProgressDialog::~ProgressDialog() = default;

QString ProgressDialog::sizeText(qint64 bytes) {
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    if (bytes < 1048576) {
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
    }
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

// The result is truncated, so 100 appears only when everything has arrived: 1500 of 4000 bytes is
// 37.5 and gives 37.
int ProgressDialog::percentage(qint64 bytesReceived, qint64 bytesTotal) {
    if (bytesTotal <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(bytesReceived) * 100.0 / static_cast<double>(bytesTotal));
}

// For 1500 of 4000 bytes the label reads "Downloading update (1.46 KB of 3.91 KB, 37% complete)".
QString ProgressDialog::progressText(qint64 bytesReceived, qint64 bytesTotal) {
    if (bytesTotal <= 0) {
        return QStringLiteral("Downloading update (") + sizeText(bytesReceived) + QStringLiteral(")");
    }
    return QStringLiteral("Downloading update (") + sizeText(bytesReceived) + QStringLiteral(" of ") +
           sizeText(bytesTotal) + QStringLiteral(", ") +
           QString::number(percentage(bytesReceived, bytesTotal)) + QStringLiteral("% complete)");
}

void ProgressDialog::onProgress(qint64 bytesReceived, qint64 bytesTotal) {
    m_bytesReceived = bytesReceived;
    m_bytesTotal = bytesTotal;
    m_progressLabel->setText(progressText(bytesReceived, bytesTotal));
    if (bytesTotal > 0) {
        // The range is set again each time because an earlier report without a total may have left
        // the bar in its busy state.
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(percentage(bytesReceived, bytesTotal));
    } else {
        // Without a total the bar shows that something is going on rather than a made-up share.
        m_progressBar->setRange(0, 0);
    }
}

void ProgressDialog::onFinished() {
    done(QDialog::Accepted);
}

void ProgressDialog::onFailed(const QString& reason) {
    // An empty reason means cancelled to the caller, so a failure without a text gets a general
    // one.
    m_failureReason = reason.isEmpty() ? QStringLiteral("download failed") : reason;
    done(QDialog::Rejected);
}

void ProgressDialog::onCancel() {
    // The signal is queued to the worker thread, so the window closes without waiting for the
    // abort.
    emit m_task->cancel();
    done(QDialog::Rejected);
}
