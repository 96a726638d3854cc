#include "app/core/Logger.h"

#include <ace/Log_Msg_Backend.h>
#include <ace/Log_Record.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// ACE keeps its output stream per thread, and only threads that ACE itself starts inherit it, so a line
// from a std::thread or a Qt thread would miss a stream set on the main thread. The process-wide custom
// backend does not have that problem: every thread's lines go through this one object into the file.
class DiagnosticFileBackend final : public ACE_Log_Msg_Backend {
public:
    int open(const ACE_TCHAR*) override { return 0; }
    int reset() override { return 0; }
    int close() override { return 0; }

    ssize_t log(ACE_Log_Record& record) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd < 0) {
            return 0;
        }
        const char* text = record.msg_data();
        const size_t length = std::strlen(text);
        size_t written = 0;
        while (written < length) {
            const ssize_t n = ::write(m_fd, text + written, length - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            written += static_cast<size_t>(n);
        }
        return static_cast<ssize_t>(written);
    }

    void attach(int fd, const QString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fd = fd;
        m_path = path;
    }

    void detach() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
        m_path.clear();
    }

    QString path() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_path;
    }

private:
    std::mutex m_mutex;
    int m_fd = -1;
    QString m_path;
};

// Never destroyed: a thread that logs while the process exits must not reach a deleted backend.
DiagnosticFileBackend& backend() {
    static auto* instance = new DiagnosticFileBackend;
    return *instance;
}

// The time a log file was created: the opening time its name carries, else the file system's birth time,
// else its last modification (some file systems keep no birth time).
QDateTime creationTimeOf(const QFileInfo& info) {
    static const QRegularExpression stamp(QStringLiteral("^diagnostic-(\\d{14})"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = stamp.match(info.fileName());
    if (match.hasMatch()) {
        const QDateTime fromName = QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMddhhmmss"));
        if (fromName.isValid()) {
            return fromName;
        }
    }
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

} // namespace

void purgeDiagnosticLogs(const QString& logDir, int days) {
    QDir dir(logDir);
    if (logDir.isEmpty() || !dir.exists()) {
        return;
    }
    // Without QDir::CaseSensitive the name filter matches regardless of case.
    dir.setNameFilters({QStringLiteral("diagnostic-*.log")});
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    dir.setSorting(QDir::Unsorted);
    const QDateTime threshold(QDate::currentDate().addDays(-days), QTime(0, 0));
    for (const QFileInfo& info : dir.entryInfoList()) {
        if (creationTimeOf(info) < threshold) {
            QFile::remove(info.absoluteFilePath());
        }
    }
}

QString openDiagnosticLog(const QString& logDir) {
    QDir dir(logDir);
    if (!dir.exists() && !QDir().mkdir(logDir)) {
        return {};
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    // A second run started within the same second gets a numbered name instead of truncating the first
    // run's file.
    QString path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString name = attempt == 0
                                 ? QStringLiteral("diagnostic-%1.log").arg(stamp)
                                 : QStringLiteral("diagnostic-%1-%2.log").arg(stamp).arg(attempt + 1);
        path = dir.absoluteFilePath(name);
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC,
                    0600);
        if (fd < 0 && errno != EEXIST) {
            return {};
        }
    }
    if (fd < 0) {
        return {};
    }
    backend().attach(fd, path);

    ACE_Log_Msg* log = ACE_Log_Msg::instance();
    const u_long mask = LM_INFO | LM_ERROR;
    log->priority_mask(mask, ACE_Log_Msg::PROCESS);
    log->priority_mask(mask, ACE_Log_Msg::THREAD);
    log->clr_flags(ACE_Log_Msg::STDERR);
    ACE_Log_Msg::msg_backend(&backend());
    log->set_flags(ACE_Log_Msg::STDERR | ACE_Log_Msg::CUSTOM);
    return path;
}

void closeDiagnosticLog() {
    ACE_Log_Msg::instance()->clr_flags(ACE_Log_Msg::CUSTOM);
    backend().detach();
}

QString diagnosticLogPath() {
    return backend().path();
}
