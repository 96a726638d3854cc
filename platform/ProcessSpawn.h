#pragma once
// Starts a program that outlives this process, with bytes handed to it on its standard input through a
// pipe. The program restarts itself this way: the password travels on the pipe, never on the command
// line (where every user of the machine could read it in /proc) and never through a file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// The most bytes spawnDetached hands over: one write of at most this size into a fresh pipe never blocks
// and arrives whole, whether or not the new program ever reads it.
inline constexpr int kMaxSpawnInput = 4096;

// Starts program (a path; no shell, no search of PATH) with the arguments, each passed as it is, in a
// session of its own: it is not a child of this process, keeps running when this process ends and is
// never waited for. Its standard input is the read end of a pipe that holds `input` and then ends; its
// standard output and error are those of this process; every other file descriptor of this process is
// closed for it (a lock file or a socket held here must not stay open in the new program).
//
// True once the program has been executed, with its process id in *pid. False, with the reason in
// *error, when the input is longer than kMaxSpawnInput, the pipe or the processes cannot be made, or the
// program cannot be executed (missing, not executable); nothing keeps running then. Also false, with its
// process id in *pid, when the program runs but had closed its standard input before the input arrived.
bool spawnDetached(const QString& program, const QStringList& arguments, const QByteArray& input,
                   pid_t* pid = nullptr, QString* error = nullptr);
