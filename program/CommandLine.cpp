#include "program/CommandLine.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace {

const QString kUserOption = QStringLiteral("-U");
const QString kPasswordOption = QStringLiteral("-P");

bool isOption(const QString& argument) {
    return argument.startsWith(QLatin1Char('-'));
}

void takePassword(LoginArguments& result, const QString& text) {
    if (text.isEmpty()) {
        result.password.reset();
        result.passwordFromStandardInput = true;
    } else {
        result.password = text;
        result.passwordFromStandardInput = false;
    }
}

void takeUser(LoginArguments& result, const QString& name) {
    // An empty user piece ("-U" with nothing after it) names nobody.
    if (!name.isEmpty()) {
        result.users.append(name);
    }
}

} // namespace

LoginArguments parseLoginArguments(const QStringList& arguments) {
    LoginArguments result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size() && !isOption(arguments.at(i + 1));
        if (argument == kUserOption && hasValue) {
            takeUser(result, arguments.at(++i));
            continue;
        }
        if (argument == kPasswordOption) {
            takePassword(result, hasValue ? arguments.at(++i) : QString());
            continue;
        }
        for (const QString& piece : argument.split(QLatin1Char('-'))) {
            if (piece.startsWith(QLatin1Char('U'))) {
                takeUser(result, piece.mid(1));
            } else if (piece.startsWith(QLatin1Char('P'))) {
                takePassword(result, piece.mid(1));
            }
        }
    }
    return result;
}

QStringList programArguments(int argc, char** argv) {
    QStringList result;
    for (int i = 1; i < argc; ++i) {
        result.append(QString::fromLocal8Bit(argv[i]));
    }
    return result;
}

QStringList restartArguments(const QString& user) {
    return {kUserOption, user, kPasswordOption};
}

namespace {

void writeToTerminal(int fd, const QByteArray& text) {
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, static_cast<size_t>(text.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // a terminal open for reading only shows no prompt; the password is still read
        }
        written += n;
    }
}

// Turns the terminal's echo off for its life and back on at its end; does nothing for a descriptor that
// is no terminal.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd) {
        if (::isatty(fd) == 1 && ::tcgetattr(fd, &m_saved) == 0) {
            termios quiet = m_saved;
            // The line feed the user ends the password with still shows, so the next output starts on a
            // line of its own.
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            quiet.c_lflag |= ECHONL;
            m_active = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (m_active) {
            ::tcsetattr(m_fd, TCSANOW, &m_saved);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

} // namespace

std::optional<QString> readPasswordLine(int fd, const QString& prompt) {
    // Echo off before the prompt: nothing the user types after seeing it is shown.
    const EchoOff echoOff(fd);
    if (::isatty(fd) == 1) {
        writeToTerminal(fd, prompt.toUtf8());
    }
    // Byte by byte: nothing past the line feed is taken from the descriptor.
    QByteArray line;
    bool readAny = false;
    while (line.size() < kMaxPasswordLine) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        readAny = true;
        if (c == '\n') {
            break;
        }
        line.append(c);
    }
    if (!readAny) {
        return std::nullopt;
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return QString::fromUtf8(line);
}
