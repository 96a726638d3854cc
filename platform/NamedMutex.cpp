#include "platform/NamedMutex.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString lockFileName(const QString& name) {
    const QByteArray encoded = QByteArray(name.toUtf8()).toPercentEncoding("-._");
    return QString::fromLatin1(encoded) + QStringLiteral(".lock");
}

} // namespace

NamedMutex::NamedMutex(const QString& name, const QString& folder)
    : m_name(name), m_path(QDir(folder.isEmpty() ? defaultFolder() : folder).filePath(lockFileName(name))) {}

NamedMutex::~NamedMutex() {
    unlock();
}

QString NamedMutex::defaultFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool NamedMutex::tryLock() {
    if (m_fd >= 0) {
        return true;
    }
    // Close-on-exec: an installer or any other program started while the lock is held must not keep it
    // alive after this process ends.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    int rc = -1;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void NamedMutex::unlock() {
    if (m_fd < 0) {
        return;
    }
    // The file stays: removing it would let a process that opened the old file and one that creates a
    // new file both believe they hold the lock.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
