#include "platform/InstallerLauncher.h"

#include <QFileInfo>
#include <QProcess>

bool startInstaller(const InstallerCommand& command, const QString& imagePath, qint64* pid) {
    if (command.program.trimmed().isEmpty() || imagePath.isEmpty()) {
        return false;
    }
    QStringList arguments = command.arguments;
    // An absolute path, so the installer finds the image whatever folder it starts in.
    arguments.append(QFileInfo(imagePath).absoluteFilePath());
    // QProcess::startDetached runs the program by execve with this argument vector; it reports a program
    // that cannot be executed as a failure.
    return QProcess::startDetached(command.program, arguments, QString(), pid);
}
