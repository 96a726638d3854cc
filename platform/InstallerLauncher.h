#pragma once
// Starts an installer on a downloaded image.

#include <QString>
#include <QStringList>

struct InstallerCommand {
    // The installer program, found on PATH when it has no folder.
    QString program;
    // Fixed arguments placed before the image path.
    QStringList arguments;
};

// Starts the installer detached (it outlives this process and is never waited for), without a shell:
// the image path is passed as the last argument on its own, so blanks, quotes or shell characters in it
// stay part of the path and can add no option or command. Returns true when the installer process was
// started, false when the program is empty, cannot be found or cannot be run.
bool startInstaller(const InstallerCommand& command, const QString& imagePath, qint64* pid = nullptr);
