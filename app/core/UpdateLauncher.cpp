#include "app/core/UpdateLauncher.h"

#include "app/core/Logger.h"
#include "platform/OutsidePrograms.h"

#include <QCoreApplication>
#include <QProcess>

void startUpdater(bool silent) {
    startUpdaterIn(QCoreApplication::applicationDirPath(), silent);
}

bool startUpdaterIn(const QString& folder, bool silent) {
    QString program = folder;
    if (!program.endsWith(QLatin1Char('/')) && !program.endsWith(QLatin1Char('\\'))) {
        program += QLatin1Char('/');
    }
    program += updaterProgramName();
    const QStringList arguments{moduleDescriptionFileName(),
                                silent ? QStringLiteral("silence") : QStringLiteral("interactive")};
    // A detached process is reparented away from the terminal: it keeps running when the terminal exits and
    // the terminal keeps no handle on it.
    const bool started = QProcess::startDetached(program, arguments);
    if (!started) {
        writeLog(LM_ERROR, "Update Launcher - start failed - program: %s", program.toUtf8().constData());
    }
    return started;
}
