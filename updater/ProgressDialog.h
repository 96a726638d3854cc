#pragma once
// The modal window that shows a background download and lets the user cancel it. exec() gives Accepted
// when the file arrived and was written, Rejected when the user cancelled or the transfer failed.

#include "ui_ProgressDialog.h"

#include <QDialog>
#include <QString>

class HttpFileTask;

class ProgressDialog : public QDialog, private Ui::ProgressDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    // Starts the download of url into targetPath at once.
    ProgressDialog(const QString& url, const QString& targetPath, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~ProgressDialog() override;

    // Why the transfer failed; empty when it did not fail.
    const QString& failureReason() const { return m_failureReason; }
    qint64 bytesReceived() const { return m_bytesReceived; }
    qint64 bytesTotal() const { return m_bytesTotal; }

    // "1023 B", "1.00 KB", "1024.00 KB", "1.00 MB": below 1024 bytes in bytes, below 1 MiB in KiB, else in
    // MiB, with two decimals.
    static QString sizeText(qint64 bytes);
    // The label for a progress report; a total the server did not announce (-1) or announced as 0 shows
    // the bytes received alone.
    static QString progressText(qint64 bytesReceived, qint64 bytesTotal);
    // The bar's value: bytesReceived * 100 / bytesTotal truncated, 0 without a known total.
    static int percentage(qint64 bytesReceived, qint64 bytesTotal);

public slots:
    void onProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onFinished();
    void onFailed(const QString& reason);
    void onCancel();

private:
    HttpFileTask* m_task;
    qint64 m_bytesReceived = 0;
    qint64 m_bytesTotal = 0;
    QString m_failureReason;
};
