#pragma once
// The processes running on this machine, read from /proc.

#include <QList>
#include <QString>

#include <sys/types.h>

struct RunningProcess {
    pid_t pid = 0;
    // The file name of the process's executable image (the target of /proc/<pid>/exe without its
    // folder), for example "Quorvex".
    QString imageName;
};

// Every process whose executable can be read. Processes of other users whose image is hidden from this
// one, and processes that end while the list is read, are left out. An empty list when /proc cannot be
// read.
QList<RunningProcess> runningProcesses();

// The image name of one process, empty when it cannot be read.
QString processImageName(pid_t pid);
