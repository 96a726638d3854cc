#include "platform/ProcessSpawn.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace {

// Between fork and exec only async-signal-safe calls are made: no allocation, no locks, no Qt.

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to size bytes; the number read (less at the end of the pipe).
std::size_t readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Marks every descriptor from 3 up close-on-exec, so the new program keeps only its standard streams
// while the status pipe stays open until the exec itself.
void closeOtherDescriptorsOnExec(long openMax) {
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
#endif
    for (long fd = 3; fd < openMax; ++fd) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

QString errnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Writes the input into the pipe without dying of SIGPIPE when the new program has already closed its
// standard input: the signal is blocked in this thread for the write and a pending one is taken back.
bool handOver(int fd, const QByteArray& input) {
    if (input.isEmpty()) {
        return true;
    }
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const bool written = writeAll(fd, input.constData(), static_cast<std::size_t>(input.size()));
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec zero{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

} // namespace

bool spawnDetached(const QString& program, const QStringList& arguments, const QByteArray& input, pid_t* pid,
                   QString* error) {
    if (input.size() > kMaxSpawnInput) {
        return fail(error, QStringLiteral("the input is longer than %1 bytes").arg(kMaxSpawnInput));
    }
    const QByteArray path = QFile::encodeName(program);
    if (path.isEmpty()) {
        return fail(error, QStringLiteral("no program given"));
    }
    // Everything the child needs is made before the fork.
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    texts.push_back(path);
    for (const QString& argument : arguments) {
        texts.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (QByteArray& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    long openMax = ::sysconf(_SC_OPEN_MAX);
    if (openMax < 0 || openMax > 65536) {
        openMax = 65536;
    }

    int inputPipe[2] = {-1, -1};
    int statusPipe[2] = {-1, -1};
    if (::pipe2(inputPipe, O_CLOEXEC) != 0) {
        return fail(error, QStringLiteral("cannot make a pipe: ") + errnoText(errno));
    }
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        const int code = errno;
        closeFd(inputPipe[0]);
        closeFd(inputPipe[1]);
        return fail(error, QStringLiteral("cannot make a pipe: ") + errnoText(code));
    }

    const pid_t first = ::fork();
    if (first < 0) {
        const int code = errno;
        closeFd(inputPipe[0]);
        closeFd(inputPipe[1]);
        closeFd(statusPipe[0]);
        closeFd(statusPipe[1]);
        return fail(error, QStringLiteral("cannot start a process: ") + errnoText(code));
    }
    if (first == 0) {
        // The intermediate process: a new session, then the program's process, then gone, so the
        // program is adopted by the system and outlives us.
        ::setsid();
        const pid_t second = ::fork();
        if (second < 0) {
            const int code = errno;
            const pid_t none = 0;
            writeAll(statusPipe[1], &none, sizeof none);
            writeAll(statusPipe[1], &code, sizeof code);
            ::_exit(1);
        }
        if (second > 0) {
            writeAll(statusPipe[1], &second, sizeof second);
            ::_exit(0);
        }
        // The program's process: default signal handling and mask, the pipe as standard input.
        struct sigaction plain;
        std::memset(&plain, 0, sizeof plain);
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        ::sigaction(SIGPIPE, &plain, nullptr);
        ::sigaction(SIGCHLD, &plain, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (::dup2(inputPipe[0], STDIN_FILENO) < 0) {
            const int code = errno;
            writeAll(statusPipe[1], &code, sizeof code);
            ::_exit(127);
        }
        closeOtherDescriptorsOnExec(openMax);
        ::execv(argv[0], argv.data());
        const int code = errno;
        writeAll(statusPipe[1], &code, sizeof code);
        ::_exit(127);
    }

    closeFd(inputPipe[0]);
    closeFd(statusPipe[1]);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t second = 0;
    bool ok = readAll(statusPipe[0], &second, sizeof second) == sizeof second;
    int code = 0;
    QString problem;
    if (!ok) {
        problem = QStringLiteral("the process could not be started");
    } else if (second == 0) {
        readAll(statusPipe[0], &code, sizeof code);
        ok = false;
        problem = QStringLiteral("cannot start a process: ") + errnoText(code);
    } else if (readAll(statusPipe[0], &code, sizeof code) == sizeof code) {
        // The status pipe ends at a successful exec (close-on-exec); an error number means it failed.
        ok = false;
        problem = QStringLiteral("cannot execute %1: ").arg(program) + errnoText(code);
    }
    closeFd(statusPipe[0]);
    if (!ok) {
        closeFd(inputPipe[1]);
        return fail(error, problem);
    }
    // The input fits the pipe's buffer, so this never waits for the program to read it.
    const bool handed = handOver(inputPipe[1], input);
    closeFd(inputPipe[1]);
    if (pid != nullptr) {
        *pid = second;
    }
    if (!handed) {
        // The program runs but did not get its input (it closed its standard input at once).
        return fail(error, QStringLiteral("the program did not take its input"));
    }
    return true;
}
