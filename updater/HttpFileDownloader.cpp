/*
 * Fetches one URL into one local file on a worker thread and hands the result back to the owning
 * thread. A task starts the worker, then emits download(), which reaches the downloader as an
 * event on that thread. The reply's body is written to the target and the outcome is stored under
 * a mutex. A blocking caller sleeps on the condition until then, while a background caller gets
 * the signals relayed by the task. Each task serves one transfer, because the end of its thread
 * deletes the downloader.
 */
#include "updater/HttpFileDownloader.h"

#include "app/core/Logger.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpFileDownloader::HttpFileDownloader(QThread* worker, const QString& url, const QString& targetPath)
    : m_worker(worker), m_url(url), m_targetPath(targetPath) {
    // Qt moves only objects without a parent, so the downloader is built without one.
    moveToThread(worker);
    // The manager is a member, not a child, so it does not follow moveToThread on its own.
    m_manager.moveToThread(worker);
    connect(&m_manager, &QNetworkAccessManager::finished, this, &HttpFileDownloader::downloaded);
}

HttpFileDownloader::~HttpFileDownloader() = default;

// The deadline is fixed once, so a wake-up without a completed transfer does not prolong the wait:
// woken after 2000 of 5000 ms, it sleeps for at most the remaining 3000.
bool HttpFileDownloader::wait(int milliseconds) {
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(milliseconds);
    while (!m_completed) {
        if (!m_condition.wait(&m_mutex, deadline)) {
            break;
        }
    }
    return m_completed;
}

bool HttpFileDownloader::succeeded() {
    QMutexLocker lock(&m_mutex);
    return m_completed && m_succeeded;
}

// Both flags change under one lock before the wake-up, so a waiter never sees a completion with an
// outdated result.
void HttpFileDownloader::markCompleted(bool succeeded) {
    QMutexLocker lock(&m_mutex);
    m_completed = true;
    m_succeeded = succeeded;
    m_condition.wakeAll();
}

void HttpFileDownloader::download() {
    // A request already under way is kept; a second call does not start another.
    if (m_reply) {
        return;
    }
    m_reply = m_manager.get(QNetworkRequest(m_url));
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileDownloader::progress);
}

void HttpFileDownloader::downloaded(QNetworkReply* reply) {
    // The deletion is deferred to the event loop, so the reply stays readable for the rest of this
    // slot.
    reply->deleteLater();
    if (reply == m_reply) {
        m_reply = nullptr;
    }
    const QByteArray body = reply->readAll();
    const bool transferOk = reply->error() == QNetworkReply::NoError;
    const QString url = m_url.toDisplayString();
    if (body.isEmpty()) {
        const QString reason =
            transferOk ? QStringLiteral("the server sent an empty body") : reply->errorString();
        writeLog(LM_ERROR, "Updater - download - no data from %s: %s", qPrintable(url), qPrintable(reason));
        emit failed(reason);
        return;
    }

    bool written = false;
    QFile file(m_targetPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        written = file.write(body) == body.size();
        file.close();
        // Buffered bytes may reach the disk only on close(), so a full disk can show up here
        // although write() accepted everything.
        written = written && file.error() == QFileDevice::NoError;
    }
    // The file is complete before anyone is told.
    markCompleted(transferOk && written);

    // A 404 with an error page has written true but transferOk false: the waiter gets a failure
    // and the signal carries the HTTP error.
    if (!transferOk) {
        const QString reason = reply->errorString();
        writeLog(LM_ERROR, "Updater - download - %s failed: %s", qPrintable(url), qPrintable(reason));
        emit failed(reason);
    } else if (!written) {
        const QString reason = QStringLiteral("cannot write %1").arg(m_targetPath);
        writeLog(LM_ERROR, "Updater - download - %s: %s", qPrintable(url), qPrintable(reason));
        emit failed(reason);
    } else {
        emit finished();
    }
}

void HttpFileDownloader::onCancel() {
    // The disconnect comes first because abort() makes the manager emit finished, which would run
    // downloaded() and write a partial body.
    disconnect(&m_manager, &QNetworkAccessManager::finished, this, &HttpFileDownloader::downloaded);
    if (m_reply) {
        disconnect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileDownloader::progress);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    markCompleted(false);
}

HttpFileTask::HttpFileTask(const QString& url, const QString& targetPath, bool blocking, QObject* parent)
    : QObject(parent), m_downloader(new HttpFileDownloader(&m_worker, url, targetPath)) {
    // The blocking form waits until the slot has run on the worker, so it needs a started thread
    // other than the caller's.
    connect(this, &HttpFileTask::download, m_downloader.data(), &HttpFileDownloader::download,
            blocking ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    connect(this, &HttpFileTask::cancel, m_downloader.data(), &HttpFileDownloader::onCancel);
    connect(m_downloader.data(), &HttpFileDownloader::progress, this, &HttpFileTask::progress);
    connect(m_downloader.data(), &HttpFileDownloader::finished, this, &HttpFileTask::finished);
    connect(m_downloader.data(), &HttpFileDownloader::failed, this, &HttpFileTask::failed);
    connect(&m_worker, &QThread::finished, m_downloader.data(), &QObject::deleteLater);
}

HttpFileTask::~HttpFileTask() {
    // Destroying a QThread that still runs ends the program, so the thread is joined before the
    // members go.
    if (m_worker.isRunning()) {
        m_worker.quit();
        m_worker.wait();
    }
    if (!m_started) {
        // The worker never ran, so the downloader never reached it: it is deleted here.
        delete m_downloader.data();
    }
}

bool HttpFileTask::run(int milliseconds) {
    m_started = true;
    m_worker.start();
    emit download();
    // A completed transfer that ended in an error or an unwritable file is a failure too: the caller must
    // not go on with what the target file held before.
    const bool succeeded = m_downloader->wait(milliseconds) && m_downloader->succeeded();
    // After a time-out this ends the worker's event loop, and the transfer with it; the destructor
    // does the joining.
    if (m_worker.isRunning()) {
        m_worker.quit();
    }
    return succeeded;
}

void HttpFileTask::start() {
    m_started = true;
    m_worker.start();
    emit download();
}
