/*
 * Finds running programs by resolving the exe link of the numbered folders in /proc. The list
 * calls the single-process lookup for each process id, so both report names the same way. Nothing
 * is cached, so a result may be outdated on return.
 */
#include "platform/ProcessList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

QString processImageName(pid_t pid) {
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    // readlink cuts a long target silently, so a completely filled buffer counts as failure
    // instead of giving a shortened name.
    if (n <= 0 || n >= static_cast<ssize_t>(target.size())) {
        return {};
    }
    target.truncate(static_cast<int>(n));
    // The kernel marks an image that was replaced or removed on disk; the process still runs it under
    // its old name.
    static const QByteArray deleted = " (deleted)";
    if (target.endsWith(deleted)) {
        target.chop(deleted.size());
    }
    // "/usr/bin/cat" has its last slash at 8, which leaves "cat".
    const int slash = target.lastIndexOf('/');
    return QFile::decodeName(slash >= 0 ? target.mid(slash + 1) : target);
}

QList<RunningProcess> runningProcesses() {
    QList<RunningProcess> result;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qlonglong pid = entry.toLongLong(&isNumber);
        // Entries such as "self" fail the conversion and are skipped.
        if (!isNumber || pid <= 0) {
            continue;
        }
        const QString image = processImageName(static_cast<pid_t>(pid));
        if (!image.isEmpty()) {
            result.append({static_cast<pid_t>(pid), image});
        }
    }
    return result;
}
