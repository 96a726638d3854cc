#pragma once
// The program's command line as the login dialog reads it: the user to log on and the password, or the
// request to read the password from standard input. Nothing here needs a window.
//
// Forms, in the arguments after the program's own path (the path itself is never read, so a folder named
// like "-Ubob" cannot choose a user):
//   -U<user>  -P<password>     the user and the password
//   -U <user>  -P <password>   the same as separate arguments; a separate user name is taken whole, so a
//                              name holding "-" survives (the program's restart passes the user this way)
//   -P                         at the end, or before another option: the password is one line of
//                              standard input, so it never has to appear in the arguments
// Any other argument is split at every "-" and each piece that begins with "U" names a user, one that
// begins with "P" gives the password ("-Ualice-Psecret" in one argument is read as both). The last
// password piece wins; users are kept in order, the last one being the one to log on.

#include <QString>
#include <QStringList>

#include <optional>

struct LoginArguments {
    QStringList users;               // in the order given; the last is the one to log on
    std::optional<QString> password; // given in the arguments
    bool passwordFromStandardInput = false;

    bool isEmpty() const { return users.isEmpty() && !password && !passwordFromStandardInput; }
};

// Reads the arguments that follow the program's path.
LoginArguments parseLoginArguments(const QStringList& arguments);

// The arguments after the program's path, each decoded from the locale's encoding.
QStringList programArguments(int argc, char** argv);

// The program's restart arguments for a user: "-U", the user, "-P" (the password goes on standard input).
QStringList restartArguments(const QString& user);

// One line of the file descriptor (standard input by default), up to the first line feed and without it,
// decoded as UTF-8; a carriage return before the line feed is dropped too. Nothing when not a single byte
// could be read (end of input, closed, or an error). At most kMaxPasswordLine bytes are read.
// From a terminal the user types the password: the prompt is written to the terminal first, the typed
// characters are not echoed, and the terminal's echo is back on afterwards. From a pipe or a file the
// line is read as it comes, without a prompt.
inline constexpr int kMaxPasswordLine = 1024;
std::optional<QString> readPasswordLine(int fd = 0, const QString& prompt = QString());
