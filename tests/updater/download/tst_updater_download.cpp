// Downloads on a worker thread, blocking and under the progress window, against a local HTTP server.

#include "TestHttpServer.h"
#include "UpdaterTestSupport.h"
#include "updater/HttpFileDownloader.h"
#include "updater/ProgressDialog.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using updatertest::readAll;

namespace {

// Checks downloading at three levels: the static text and percentage helpers of the progress
// window, blocking transfers through HttpFileTask and HttpFileDownloader, and whole ProgressDialog
// runs. A test registers a body under its own path on the shared server, starts a transfer to its
// own file in the shared temporary folder, then compares the result, the file on disk and
// sometimes the server's counters. Since server and folder live as long as the test object, paths
// and file names must stay distinct, and a counter that grows across tests is read beforehand and
// compared as a difference.
QByteArray patternBody(int size) {
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i) {
        // The multiplier is odd, so all 256 byte values occur before the pattern repeats: 7, 138,
        // 13 and so on. A shift by anything but a multiple of 256 bytes therefore changes the
        // content, and a missing block changes the length. The largest body used here, 3452928
        // bytes, keeps i * 131 within an int.
        body[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    return body;
}

// A port on which nothing listens: taken from the system, then given back.
quint16 closedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port.
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), because a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestUpdaterDownload : public QObject {
    Q_OBJECT

private:
    TestHttpServer m_server;
    QTemporaryDir m_dir;

    QString target(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() {
        // When a check in initTestCase fails, Qt Test runs none of the test functions, so a server
        // without a port gives one clear failure instead of many timeouts.
        QVERIFY(m_server.port() != 0);
        QVERIFY(m_dir.isValid());
    }

    void sizeText_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        // The unit is chosen from the byte count before rounding: one byte short of 1 MB is still
        // shown in KB, and 1023.999 rounds up to 1024.00.
        QTest::newRow("1048575") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.00 MB";
        // 25794969 / 1048576 is 24.5999994, which two decimals show as 24.60.
        QTest::newRow("24.6 MB") << qint64(25794969) << "24.60 MB";
    }
    void sizeText() {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ProgressDialog::sizeText(bytes), text);
    }

    void progressText_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << qint64(512) << qint64(1024)
                              << "Downloading update (512 B of 1.00 KB, 50% complete)" << 50;
        // Truncated, not rounded: 2/3 is 66 %.
        QTest::newRow("two thirds") << qint64(2) << qint64(3)
                                    << "Downloading update (2 B of 3 B, 66% complete)" << 66;
        QTest::newRow("done") << qint64(1048576) << qint64(1048576)
                              << "Downloading update (1.00 MB of 1.00 MB, 100% complete)" << 100;
        // Without a positive total there is nothing to divide by, so the text drops the total and
        // the percentage, and the bar value stays 0. The next row holds the same rule for a total
        // of zero.
        QTest::newRow("unknown total") << qint64(2048) << qint64(-1) << "Downloading update (2.00 KB)" << 0;
        QTest::newRow("zero total") << qint64(0) << qint64(0) << "Downloading update (0 B)" << 0;
    }
    void progressText() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QFETCH(int, percent);
        QCOMPARE(ProgressDialog::progressText(received, total), text);
        QCOMPARE(ProgressDialog::percentage(received, total), percent);
    }

    void runWritesTheBody() {
        const QByteArray body = patternBody(70000);
        m_server.setFile(QStringLiteral("/run/image.bin"), body);
        const QString path = target(QStringLiteral("run-image.bin"));
        HttpFileTask task(m_server.url(QStringLiteral("/run/image.bin")), path, true);
        QVERIFY(task.run(10000));
        QCOMPARE(readAll(path), body);
    }

    void runReplacesAnOlderFile() {
        const QString path = target(QStringLiteral("run-replace.txt"));
        // The old content is longer than the new one on purpose: written over without truncation,
        // the file would read "newolder and much longer content".
        QVERIFY(updatertest::writeFile(path, "an older and much longer content"));
        m_server.setFile(QStringLiteral("/run/replace.txt"), "new");
        HttpFileTask task(m_server.url(QStringLiteral("/run/replace.txt")), path, true);
        QVERIFY(task.run(10000));
        QCOMPARE(readAll(path), QByteArray("new"));
    }

    // An error page is written like any body, but the transfer reports failure, so no caller takes it
    // (or the file it replaced) for the download.
    void runReportsAnHttpErrorAsFailure_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("content");
        // This path is never registered, so the server answers with its own 404 page, whose text
        // is what the file must contain.
        QTest::newRow("404") << QStringLiteral("/run/missing.txt") << QByteArray("404 Not Found");
        QTest::newRow("500") << QStringLiteral("/run/error.txt") << QByteArray("broken");
    }
    void runReportsAnHttpErrorAsFailure() {
        QFETCH(QString, url);
        QFETCH(QByteArray, content);
        m_server.setFile(QStringLiteral("/run/error.txt"), "<html>broken</html>", 500);
        // The row's tag goes into the file name, so one row cannot pass on the file left by
        // another.
        const QString path = target(QStringLiteral("run-%1.txt").arg(QTest::currentDataTag()));
        HttpFileTask task(m_server.url(url), path, true);
        // The spy must exist before run(), or a signal sent during the transfer would be missed.
        QSignalSpy failed(&task, &HttpFileTask::failed);
        QVERIFY(!task.run(10000));
        QVERIFY(readAll(path).contains(content));
        // Polled, so that the check does not depend on the signal having been counted by the time
        // run() returns.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
    }

    // A target that cannot be written: the body arrived, but the transfer failed.
    void runReportsAnUnwritableTargetAsFailure() {
        m_server.setFile(QStringLiteral("/run/unwritable.txt"), "content");
        // The folder is never created, so the file cannot be opened for writing although the
        // server delivers the body.
        const QString path = target(QStringLiteral("no-such-folder/unwritable.txt"));
        HttpFileTask task(m_server.url(QStringLiteral("/run/unwritable.txt")), path, true);
        QSignalSpy failed(&task, &HttpFileTask::failed);
        QSignalSpy finished(&task, &HttpFileTask::finished);
        QVERIFY(!task.run(10000));
        QVERIFY(!QFile::exists(path));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 5000);
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("cannot write")));
        // Checked after the failure has been counted: the same transfer must not report both
        // outcomes.
        QCOMPARE(finished.count(), 0);
    }

    void runWithAnEmptyBodyRunsOutOfTime() {
        m_server.setFile(QStringLiteral("/run/empty.txt"), QByteArray());
        const QString path = target(QStringLiteral("run-empty.txt"));
        HttpFileTask task(m_server.url(QStringLiteral("/run/empty.txt")), path, true);
        QElapsedTimer clock;
        clock.start();
        // A success status with no body does not count as completion, so run() waits out its whole
        // limit and then reports failure.
        QVERIFY(!task.run(400));
        // The 10 ms below the limit allow for timer granularity.
        QVERIFY(clock.elapsed() >= 390);
        QVERIFY(!QFile::exists(path));
        // Shows that the request did reach the server, and that it was not repeated during the
        // wait.
        QCOMPARE(m_server.requestCount(QStringLiteral("/run/empty.txt")), 1);
    }

    void runWithoutServerFails() {
        const QString path = target(QStringLiteral("run-refused.txt"));
        HttpFileTask task(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()), path, true);
        QVERIFY(!task.run(400));
        QVERIFY(!QFile::exists(path));
    }

    void runThatTimesOutStopsItsTransfer() {
        TestHttpServer::Route slow;
        slow.body = patternBody(64 * 1024);
        slow.mode = TestHttpServer::Route::Mode::Slow;
        // 64 chunks of 1024 bytes, 50 ms apart, take about 3.2 s, so the limit of 300 ms expires
        // when only a few chunks have been sent.
        slow.chunkSize = 1024;
        slow.intervalMs = 50;
        m_server.setRoute(QStringLiteral("/run/slow.bin"), slow);
        const int abandonedBefore = m_server.abandonedResponses();
        {
            // The inner scope destroys the task before the server's counter is checked.
            HttpFileTask task(m_server.url(QStringLiteral("/run/slow.bin")),
                              target(QStringLiteral("slow.bin")), true);
            QVERIFY(!task.run(300));
        }
        // Destroying the task closed the connection: the server stops sending.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.abandonedResponses(), abandonedBefore + 1, 5000);
    }

    // A transfer that completed before anyone waits counts at once.
    void waitAfterCompletionReturnsAtOnce() {
        m_server.setFile(QStringLiteral("/wait.txt"), "done");
        const QString path = target(QStringLiteral("wait.txt"));
        QThread worker;
        auto* downloader = new HttpFileDownloader(&worker, m_server.url(QStringLiteral("/wait.txt")), path);
        // The downloader has no parent; the end of the worker thread is what triggers its
        // deletion.
        connect(&worker, &QThread::finished, downloader, &QObject::deleteLater);
        // Written on the thread that emits the signal and read on the test's thread, hence the
        // atomic with release and acquire.
        QAtomicInt finished(0);
        connect(
            downloader, &HttpFileDownloader::finished, downloader, [&finished] { finished.storeRelease(1); },
            Qt::DirectConnection);
        worker.start();
        // Queued, so the call runs in the event loop of the downloader's thread and not here.
        QMetaObject::invokeMethod(downloader, &HttpFileDownloader::download, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(finished.loadAcquire() == 1, 10000);
        // With no time to wait, this succeeds only if the completion was remembered; a wake-up
        // sent earlier to nobody would be lost.
        QVERIFY(downloader->wait(0));
        QVERIFY(downloader->wait(0)); // and the mutex was given back
        // The thread has to end before the local QThread is destroyed, as destroying a running one
        // aborts the program.
        worker.quit();
        worker.wait();
        QCOMPARE(readAll(path), QByteArray("done"));
    }

    void dialogAcceptsACompleteDownload() {
        TestHttpServer::Route route;
        route.body = patternBody(40 * 1024);
        route.mode = TestHttpServer::Route::Mode::Slow;
        // Five chunks of 8 KB, 20 ms apart, so the window receives the body in steps.
        route.chunkSize = 8 * 1024;
        route.intervalMs = 20;
        m_server.setRoute(QStringLiteral("/dialog/image.bin"), route);
        const QString path = target(QStringLiteral("dialog-image.bin"));
        ProgressDialog dialog(m_server.url(QStringLiteral("/dialog/image.bin")), path);
        // Ends a stuck dialog: exec() then returns Rejected and the comparison below fails instead
        // of hanging. With the dialog as context, the timer does nothing once the dialog is gone.
        QTimer::singleShot(20000, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(readAll(path), route.body);
        QCOMPARE(dialog.failureReason(), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Please Wait"));
        QCOMPARE(dialog.size(), QSize(415, 74));
        QCOMPARE(dialog.bytesTotal(), qint64(route.body.size()));
        QCOMPARE(dialog.findChild<QProgressBar*>(QStringLiteral("m_progressBar"))->value(), 100);
    }

    void dialogWithUnknownTotalShowsBytesOnly() {
        TestHttpServer::Route route;
        route.body = patternBody(3000);
        route.mode = TestHttpServer::Route::Mode::NoLength;
        m_server.setRoute(QStringLiteral("/dialog/nolength.bin"), route);
        const QString path = target(QStringLiteral("nolength.bin"));
        ProgressDialog dialog(m_server.url(QStringLiteral("/dialog/nolength.bin")), path);
        QTimer::singleShot(20000, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(readAll(path), route.body);
    }

    // Only a written body with a success status counts; the window never reports success otherwise.
    void dialogRejectsAFailedTransfer_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fileWritten");
        // The flag tells whether a file is left behind. Error pages are written to disk although
        // the dialog rejects them, so the existence of the file is no sign of success.
        QTest::newRow("empty body") << QStringLiteral("/dialog/empty.bin") << false;
        QTest::newRow("404 page") << QStringLiteral("/dialog/missing.bin") << true;
        QTest::newRow("server error") << QStringLiteral("/dialog/error.bin") << true;
        // The empty address marks the row that is sent to a closed port.
        QTest::newRow("no server") << QString() << false;
    }
    void dialogRejectsAFailedTransfer() {
        QFETCH(QString, url);
        QFETCH(bool, fileWritten);
        m_server.setFile(QStringLiteral("/dialog/empty.bin"), QByteArray());
        m_server.setFile(QStringLiteral("/dialog/error.bin"), "<html>broken</html>", 500);
        const QString path = target(QStringLiteral("failed-%1.bin").arg(QTest::currentDataTag()));
        const QString address =
            url.isEmpty() ? QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()) : m_server.url(url);
        ProgressDialog dialog(address, path);
        // Rejected is the expected result here, so the time limit ends the dialog with a code of
        // its own; reject() would make a hang look like a pass.
        QTimer::singleShot(20000, &dialog, [&dialog] { dialog.done(99); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.failureReason().isEmpty());
        QCOMPARE(QFile::exists(path), fileWritten);
    }

    void cancelAbandonsTheTransfer() {
        TestHttpServer::Route slow;
        slow.body = patternBody(256 * 1024);
        slow.mode = TestHttpServer::Route::Mode::Slow;
        // 128 chunks, 30 ms apart, last almost 4 s, which leaves time to cancel midway.
        slow.chunkSize = 2048;
        slow.intervalMs = 30;
        m_server.setRoute(QStringLiteral("/dialog/cancel.bin"), slow);
        const QString path = target(QStringLiteral("cancel.bin"));
        const int abandonedBefore = m_server.abandonedResponses();
        auto dialog =
            std::make_unique<ProgressDialog>(m_server.url(QStringLiteral("/dialog/cancel.bin")), path);
        // The guarded pointer turns null if the button is destroyed, which the polling lambda
        // checks before it clicks.
        QPointer<QPushButton> cancel = dialog->findChild<QPushButton*>(QStringLiteral("m_cancelButton"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // Cancel once some data has arrived.
        QTimer poll;
        // exec() blocks this function, so the click has to come from a timer served by the
        // dialog's own event loop.
        connect(&poll, &QTimer::timeout, dialog.get(), [&] {
            if (dialog->bytesReceived() > 0 && cancel) {
                cancel->click();
            }
        });
        poll.start(10);
        QTimer::singleShot(20000, dialog.get(), [&] { dialog->done(99); });
        QCOMPARE(dialog->exec(), int(QDialog::Rejected));
        poll.stop();
        // Proves that the dialog ended through the cancel and not after a complete transfer.
        QVERIFY(dialog->bytesReceived() < slow.body.size());
        // The dialog is destroyed first, so the checks below see the state after its transfer has
        // been torn down. No partial file may remain.
        dialog.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.abandonedResponses(), abandonedBefore + 1, 5000);
        QVERIFY(!QFile::exists(path));
    }

    // The window mid-download, rendered offscreen into the build folder for a look.
    void screenshotMidDownload() {
        TestHttpServer::Route slow;
        // 3452928 bytes, which is 3.293 MB and gives the "3.29 MB" expected in the label. At 64 KB
        // every 40 ms the transfer takes about 2 s.
        slow.body = patternBody(3 * 1024 * 1024 + 300 * 1024);
        slow.mode = TestHttpServer::Route::Mode::Slow;
        slow.chunkSize = 64 * 1024;
        slow.intervalMs = 40;
        m_server.setRoute(QStringLiteral("/dialog/big.bin"), slow);
        ProgressDialog dialog(m_server.url(QStringLiteral("/dialog/big.bin")),
                              target(QStringLiteral("big.bin")));
        // show() returns at once, unlike exec(), so the test can inspect the window while the
        // polling below keeps events running.
        dialog.show();
        // Waits for more than two fifths of the body, about 1.38 MB, so the picture shows a partly
        // filled bar.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.bytesReceived() > slow.body.size() * 2 / 5, 20000);
        QVERIFY(dialog.bytesReceived() < slow.body.size());
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("m_progressBar"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("m_progressLabel"));
        QVERIFY(bar->value() > 0 && bar->value() < 100);
        QVERIFY(label->text().startsWith(QStringLiteral("Downloading update (")));
        QVERIFY(label->text().contains(QStringLiteral(" of 3.29 MB, ")));
        const QImage picture = dialog.grab().toImage();
        // The grabbed image is measured in device pixels: at a ratio of 2 it is 830 by 148.
        QCOMPARE(picture.size(), QSize(415, 74) * picture.devicePixelRatio());
        // mkpath() also succeeds when the folder exists already, so repeated runs work.
        QVERIFY(QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR)));
        const QString file = QStringLiteral(QVX_SCREENSHOT_DIR "/updater-progress-dialog.png");
        QVERIFY(picture.save(file, "PNG"));
        qInfo("screenshot: %s (%s)", qPrintable(file), qPrintable(label->text()));
        dialog.onCancel();
    }
};

// The dialogs are widgets and need the application object that this macro creates before it runs
// the tests.
QTEST_MAIN(TestUpdaterDownload)
#include "tst_updater_download.moc"
