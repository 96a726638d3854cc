// "Updater.exe": the outside update program. The terminal starts it from its own folder with the module
// description file name and "silence" (the periodic check) or "interactive" (the menu command) and never
// waits for it. It drives the update library: take the module's lock, skip a silent check when the user
// asked not to be bothered today, check the version, ask (interactive), download (with a progress
// window when interactive), verify, confirm and install, or remember "not today".

#include "app/core/Logger.h"
#include "updater/IUpdater.h"
#include "updater/UpdaterProgram.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

int status(UpdaterExit exit) {
    return static_cast<int>(exit);
}

// A relative name is the file beside this program, where the terminal ships it, whatever folder the
// terminal was started in.
QString resolveModuleFile(const QString& argument) {
    if (QFileInfo(argument).isAbsolute()) {
        return argument;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(argument);
}

QString moduleNameOf(const QString& moduleFile) {
    const QString fileName = QFileInfo(moduleFile).fileName();
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot >= 0 ? fileName.left(dot) : fileName;
}

QString tr(const char* text) {
    return QCoreApplication::translate("Updater", text);
}

void tell(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, tr("Upgrade"), text, QMessageBox::Ok);
    box.exec();
}

UpdaterExit runUpdate(const QString& moduleFile, bool interactive) {
    std::unique_ptr<IUpdater> updater(IUpdater::CreateUpdater());
    const std::string file = moduleFile.toStdString();
    const QString name = moduleNameOf(moduleFile);

    if (!updater->lockInstance(file)) {
        return UpdaterExit::Locked;
    }
    // A check the user asked for is never skipped; only the periodic one honours "not today".
    if (!interactive && updater->isIgnoredToday(file)) {
        writeLog(LM_INFO, "Updater - run - %s: prompts skipped for today", qPrintable(name));
        return UpdaterExit::NothingToDo;
    }
    std::string newVersion;
    if (!updater->checkVersion(file, newVersion)) {
        if (interactive) {
            tell(QMessageBox::Information, tr("No newer version of %1 is available.").arg(name));
        }
        return UpdaterExit::NothingToDo;
    }
    if (interactive) {
        QMessageBox ask(QMessageBox::Question, tr("Upgrade"),
                        tr("Version %1 of %2 is available. Do you want to download it now?")
                            .arg(QString::fromStdString(newVersion), name),
                        QMessageBox::Yes | QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes) {
            updater->ignoreToday(file);
            return UpdaterExit::Declined;
        }
    }
    std::string newModuleFile;
    std::string moduleName;
    std::string imagePath;
    if (!updater->downloadUpdate(file, newModuleFile, moduleName, imagePath, interactive)) {
        if (interactive) {
            tell(QMessageBox::Warning, tr("The update of %1 could not be downloaded or verified.").arg(name));
        }
        return UpdaterExit::UpdateFailed;
    }
    if (!updater->install(newVersion, moduleName, imagePath)) {
        updater->ignoreToday(file);
        return UpdaterExit::Declined;
    }
    return UpdaterExit::InstallerStarted;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments are checked before the window system is reached, so a wrong call fails plainly.
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "silence" && mode != "interactive") {
        std::fprintf(stderr, "usage: Updater.exe MODULE-DESCRIPTION-FILE silence|interactive\n");
        return status(UpdaterExit::Usage);
    }
    const bool interactive = mode == "interactive";

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Updater"));
    const QString moduleFile = resolveModuleFile(QCoreApplication::arguments().value(1));

    try {
        const UpdaterExit result = runUpdate(moduleFile, interactive);
        writeLog(LM_INFO, "Updater - run - %s ends with %d", qPrintable(moduleFile), status(result));
        return status(result);
    } catch (const std::exception& error) {
        writeLog(LM_ERROR, "Updater - run - standard exception - %s", error.what());
    } catch (...) {
        writeLog(LM_ERROR, "Updater - run - unknown exception");
    }
    if (interactive) {
        tell(QMessageBox::Critical, tr("The update of %1 failed.").arg(moduleNameOf(moduleFile)));
    }
    return status(UpdaterExit::Exception);
}
