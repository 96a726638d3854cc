#pragma once
// One HTTP download into one local file on a worker thread. HttpFileDownloader performs the GET and
// writes the body; HttpFileTask owns the worker thread and drives a downloader, either blocking the
// caller with a time-out (run) or in the background (start), for example under a progress window.

#include <QMutex>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

class QNetworkReply;

class HttpFileDownloader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpFileDownloader)

public:
    // Moves itself and its network manager to `worker`; every slot below then runs there.
    HttpFileDownloader(QThread* worker, const QString& url, const QString& targetPath);
    ~HttpFileDownloader() override;

    // Blocks the calling thread until the transfer completed or `milliseconds` passed; true when it
    // completed. A completion before the call counts at once.
    bool wait(int milliseconds);
    // The completed transfer wrote its body to the target file with a success status (what finished()
    // tells); false after an HTTP or network error, a file that could not be written, or a cancel.
    bool succeeded();

public slots:
    // Issues the GET and forwards its progress.
    void download();
    // Writes a non-empty body to the target file (whatever the HTTP status: an error page is written
    // like any other body) and marks the transfer completed. An empty body writes nothing and does not
    // complete the transfer, so a blocking caller's time runs out.
    void downloaded(QNetworkReply* reply);
    // Abandons the transfer and marks it completed.
    void onCancel();

signals:
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    // The body arrived with a success status and was written to the target file.
    void finished();
    // The transfer ended without a usable file: a network or HTTP error, an empty body, or a target file
    // that could not be written. Emitted instead of finished().
    void failed(const QString& reason);

private:
    void markCompleted(bool succeeded);

    QThread* m_worker;
    QWaitCondition m_condition;
    QMutex m_mutex;
    bool m_completed = false; // guarded by m_mutex
    bool m_succeeded = false; // guarded by m_mutex
    QUrl m_url;
    QString m_targetPath;
    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr;
};

class HttpFileTask : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpFileTask)

public:
    // blocking: run() will be used, whose download() emission returns once the GET is issued; otherwise
    // start() is used and the emission is queued.
    HttpFileTask(const QString& url, const QString& targetPath, bool blocking, QObject* parent = nullptr);
    // Stops the worker thread, which abandons a transfer still under way.
    ~HttpFileTask() override;

    // Downloads and waits at most `milliseconds`; true only when the transfer completed in time with a
    // success status and its body was written to the target file. An HTTP error page is still written
    // there, but counts as a failure.
    bool run(int milliseconds);
    // Starts the transfer in the background and returns at once; progress(), finished() and failed()
    // report on this object's thread.
    void start();

signals:
    void download();
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    void finished();
    void failed(const QString& reason);
    void cancel();

private:
    QThread m_worker;
    // Deleted on the worker thread when it ends, so its network objects die on their own thread.
    QPointer<HttpFileDownloader> m_downloader;
    bool m_started = false;
};
