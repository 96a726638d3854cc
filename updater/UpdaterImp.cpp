/*
 * Carries a module update from the version check to the start of the installer. Each step reads
 * the module description afresh, and files from the server go to a per-module folder under the
 * application's data folder. A successful downloadUpdate() records the image's path and checksum
 * in the object, and install() accepts only that image, so both must be called on the same object
 * in that order. The instance lock is also held by the object and is taken only when
 * lockInstance() is called.
 */
#include "updater/UpdaterImp.h"

#include "app/core/Logger.h"
#include "platform/InstallerLauncher.h"
#include "platform/NamedMutex.h"
#include "platform/ProcessList.h"
#include "updater/FileSignature.h"
#include "updater/HttpFileDownloader.h"
#include "updater/ModuleDescription.h"
#include "updater/ProgressDialog.h"
#include "updater/UpdaterSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace {

// Strings cross the interface as UTF-8 in both directions.
QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

std::string toStd(const QString& text) {
    return text.toStdString();
}

// Paths handed to std::ifstream use the file system's encoding.
std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Lets an address without a port equal one that spells out the default, such as http with and
// without :80. For other schemes -1 is what QUrl itself reports for no port.
int defaultPort(const QString& scheme) {
    if (scheme == QLatin1String("http")) {
        return 80;
    }
    if (scheme == QLatin1String("https")) {
        return 443;
    }
    return -1;
}

} // namespace

UpdaterImp::UpdaterImp() = default;
UpdaterImp::~UpdaterImp() = default;

// ---- single-instance lock ----

bool UpdaterImp::createInstanceLock(const QString& mutexName) {
    // The old lock goes first: this process must not keep two handles of one name, of which the second
    // could never be taken while the first is held.
    m_instanceLock.reset();
    m_instanceLock = std::make_unique<NamedMutex>(mutexName);
    return m_instanceLock->tryLock();
}

// The lock object stays in place after a failed attempt, so its existence alone does not mean that
// the lock is held.
bool UpdaterImp::holdsInstanceLock() const {
    return m_instanceLock && m_instanceLock->isLocked();
}

bool UpdaterImp::lockInstance(const std::string& moduleFile) {
    const ModuleDescription module(fromStd(moduleFile));
    if (!module.isValid()) {
        writeLog(LM_ERROR, "Updater - lock - invalid module description: %s", moduleFile.c_str());
        return false;
    }
    // The lock name uses the module name, not the path, so /a/Quorvex.xml and /b/Quorvex.xml share
    // the lock QVX-Updater-Quorvex.
    const bool locked = createInstanceLock(QStringLiteral("QVX-Updater-") + module.name());
    if (!locked) {
        writeLog(LM_INFO, "Updater - lock - another update of %s is running", qPrintable(module.name()));
    }
    return locked;
}

// ---- ignore for today ----

QString UpdaterImp::today() {
    // isIgnoredToday() parses this same format, so the two must change together.
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

// An empty result stands for an invalid description, and both callers test for it. Otherwise the
// module's folder has been created if possible, so ignoreToday() can write there at once.
QString UpdaterImp::ignoreFilePath(const std::string& moduleFile) {
    const ModuleDescription module(fromStd(moduleFile));
    if (!module.isValid()) {
        return {};
    }
    return localDir(module.name()) + QStringLiteral("/ignore.txt");
}

bool UpdaterImp::isIgnoredToday(const std::string& moduleFile) {
    const QString path = ignoreFilePath(moduleFile);
    if (path.isEmpty()) {
        return false;
    }
    const QString text = readFile(path).trimmed();
    // A missing file reads as empty too, which is the normal state when no prompt was ever
    // skipped.
    if (text.isEmpty()) {
        return false;
    }
    // Only a real date counts: compared as text, anything beginning with a letter would sort after every
    // date and silence the updates for ever.
    const QDate until = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
    if (!until.isValid()) {
        writeLog(LM_ERROR, "Updater - ignore - no date in %s, ignored", qPrintable(path));
        return false;
    }
    // The stored day itself still counts: a file holding 2024.05.10 silences the prompts through
    // that day and no longer from 2024.05.11 on.
    return until >= QDate::currentDate();
}

void UpdaterImp::ignoreToday(const std::string& moduleFile) {
    const QString path = ignoreFilePath(moduleFile);
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        writeLog(LM_ERROR, "Updater - ignore - cannot write %s", qPrintable(path));
        return;
    }
    file.write(today().toLatin1());
}

// ---- locations ----

QString UpdaterImp::baseUrl(const ModuleDescription& module) {
    QString url = module.url();
    if (!url.endsWith(QLatin1Char('/')) && !url.endsWith(QLatin1Char('\\'))) {
        url += QLatin1Char('/');
    }
    return url;
}

QString UpdaterImp::versionFileUrl(const ModuleDescription& module) {
    return baseUrl(module) + module.versionFile();
}

QString UpdaterImp::moduleFileUrl(const ModuleDescription& module) {
    return baseUrl(module) + module.fileName();
}

QString UpdaterImp::imageUrl(const ModuleDescription& module) {
    return baseUrl(module) + module.image();
}

// Creates the folder on demand, so every path built from it can be written to. A failure is only
// logged and the path is returned all the same; the caller then fails when it opens its file.
QString UpdaterImp::localDir(const QString& moduleName) {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + moduleName;
    // The whole path: on a fresh account not even the application's data folder exists yet.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        writeLog(LM_ERROR, "Updater - folder - cannot create %s", qPrintable(folder));
    }
    return folder;
}

QString UpdaterImp::localVersionFile(const ModuleDescription& module) {
    return localDir(module.name()) + QLatin1Char('/') + module.versionFile();
}

QString UpdaterImp::localModuleFile(const ModuleDescription& module) {
    return localDir(module.name()) + QLatin1Char('/') + module.fileName();
}

QString UpdaterImp::localImage(const ModuleDescription& module) {
    return localDir(module.name()) + QLatin1Char('/') + module.image();
}

// An unreadable file and an empty one give the same empty text, and callers treat both as no
// content.
QString UpdaterImp::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// ---- checks ----

qint64 UpdaterImp::versionNumber(const QString& text) {
    // Dots are dropped and the rest is read as one decimal number: 1.2.3 gives 123 and 1.2.4 gives
    // 124. Empty text, other characters or a value beyond 64 bits count as 0.
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 value = digits.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

// The name is appended to a local folder and to a server URL, so it must be a single path
// component: Quorvex-1.2.4.deb passes, ../Quorvex.deb and /tmp/Quorvex.deb do not.
bool UpdaterImp::isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(name)) {
        return false;
    }
    return true;
}

bool UpdaterImp::isUrlWithin(const QString& base, const QString& url) {
    const QUrl b(base);
    const QUrl u(url);
    // A relative URL has no scheme or server of its own to compare.
    if (!b.isValid() || !u.isValid() || b.isRelative() || u.isRelative()) {
        return false;
    }
    const QString scheme = b.scheme().toLower();
    // The schemes are compared first, so the default port of one scheme holds for both URLs in the
    // port test.
    if (u.scheme().toLower() != scheme || u.host().compare(b.host(), Qt::CaseInsensitive) != 0 ||
        u.port(defaultPort(scheme)) != b.port(defaultPort(scheme)) || u.userInfo() != b.userInfo()) {
        return false;
    }
    // The path is decoded before the test, so a parent step written as %2e%2e is found as well.
    // Such a step could pass the prefix test below and still lead out of the folder.
    const QString urlPath = u.path(QUrl::FullyDecoded);
    if (urlPath.split(QLatin1Char('/')).contains(QLatin1String("..")) ||
        urlPath.contains(QLatin1Char('\\'))) {
        return false;
    }
    QString basePath = b.path(QUrl::FullyDecoded);
    // Both paths end in a slash before the prefix test; otherwise /apple would count as lying
    // within /app.
    if (!basePath.endsWith(QLatin1Char('/'))) {
        basePath += QLatin1Char('/');
    }
    QString path = urlPath;
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path.startsWith(basePath);
}

// ---- version check ----

bool UpdaterImp::checkVersion(const std::string& moduleFile, std::string& newVersion) {
    const ModuleDescription module(fromStd(moduleFile));
    if (!module.isValid()) {
        writeLog(LM_ERROR, "Updater - check - invalid module description: %s", moduleFile.c_str());
        return false;
    }
    // Checked before the local path is built, since the download overwrites whatever file that
    // path names.
    if (!isPlainFileName(module.versionFile())) {
        writeLog(LM_ERROR, "Updater - check - refused version file name: %s",
                 qPrintable(module.versionFile()));
        return false;
    }
    const QString target = localVersionFile(module);
    // The last argument selects the blocking connection that run() needs.
    HttpFileTask task(versionFileUrl(module), target, true);
    if (!task.run(kVersionFileTimeout)) {
        writeLog(LM_ERROR, "Updater - check - no version file from %s", qPrintable(versionFileUrl(module)));
        return false;
    }
    // Read only after a successful run, so a version file left by an earlier check is not taken
    // for the server's answer.
    const QString remote = readFile(target).trimmed();
    const qint64 remoteNumber = versionNumber(remote);
    const qint64 localNumber = versionNumber(module.version());
    // The offered text comes from the server and may have any length, so the log takes its first
    // 64 characters.
    writeLog(LM_INFO, "Updater - check - %s installed %s, offered %s", qPrintable(module.name()),
             qPrintable(module.version()), qPrintable(remote.left(64)));
    // An unreadable offer counts as 0 and is therefore not newer than an installed 123. newVersion
    // is written only on success; an offered 1.2.4 against an installed 1.2.3 returns "124".
    if (localNumber < remoteNumber) {
        QString compared = remote;
        compared.remove(QLatin1Char('.'));
        newVersion = toStd(compared.trimmed());
        return true;
    }
    return false;
}

// ---- download and verification ----

bool UpdaterImp::downloadUpdate(const std::string& moduleFile, std::string& newModuleFile,
                                std::string& moduleName, std::string& imagePath, bool showProgress) {
    // Forgets the earlier result first, so that after a failed attempt install() refuses even an
    // image that was verified before.
    m_verifiedImage.clear();
    m_verifiedChecksum.clear();

    const ModuleDescription module(fromStd(moduleFile));
    if (!module.isValid()) {
        writeLog(LM_ERROR, "Updater - download - invalid module description: %s", moduleFile.c_str());
        return false;
    }

    const QString descriptionPath = localModuleFile(module);
    {
        // The inner scope destroys the task, and so joins its worker thread, before the file is
        // parsed.
        HttpFileTask task(moduleFileUrl(module), descriptionPath, true);
        if (!task.run(kModuleFileTimeout)) {
            writeLog(LM_ERROR, "Updater - download - no module description from %s",
                     qPrintable(moduleFileUrl(module)));
            return false;
        }
    }

    const ModuleDescription offered(descriptionPath);
    if (!offered.isValid()) {
        writeLog(LM_ERROR, "Updater - download - invalid module description from %s",
                 qPrintable(moduleFileUrl(module)));
        return false;
    }
    // The outputs are filled step by step, so they may be set although the call fails later; only
    // the return value tells whether the image is usable. The name derives from the file name,
    // which was taken over from the installed description, so both descriptions share one local
    // folder.
    newModuleFile = toStd(descriptionPath);
    moduleName = toStd(offered.name());

    // The downloaded description decides what is fetched and where it is stored, so it must stay in the
    // module's folder on the server and in the module's local folder.
    if (!isPlainFileName(offered.image())) {
        writeLog(LM_ERROR, "Updater - download - refused image name: %s", qPrintable(offered.image()));
        return false;
    }
    // Compared with the installed description's URL, which the downloaded one cannot change.
    if (!isUrlWithin(baseUrl(module), baseUrl(offered))) {
        writeLog(LM_ERROR, "Updater - download - refused url %s outside %s", qPrintable(offered.url()),
                 qPrintable(baseUrl(module)));
        return false;
    }

    const QString image = localImage(offered);
    if (showProgress) {
        // The window sets no time limit, as the user can cancel; the branch without a window is
        // bounded by kImageTimeout instead.
        ProgressDialog dialog(imageUrl(offered), image, nullptr);
        if (dialog.exec() != QDialog::Accepted) {
            // An empty reason after a rejected dialog means that the user cancelled.
            writeLog(LM_INFO, "Updater - download - image not downloaded: %s",
                     qPrintable(dialog.failureReason().isEmpty() ? QStringLiteral("cancelled")
                                                                 : dialog.failureReason()));
            return false;
        }
    } else {
        HttpFileTask task(imageUrl(offered), image, true);
        if (!task.run(kImageTimeout)) {
            writeLog(LM_ERROR, "Updater - download - no image from %s", qPrintable(imageUrl(offered)));
            return false;
        }
    }
    imagePath = toStd(image);

    const FileSignature signature;
    const std::string expected = toStd(offered.checksum());
    // An image that cannot be opened throws out of this method, and the record of a verified image
    // then stays empty.
    if (!signature.verifyDigest(toNativePath(image), expected)) {
        writeLog(LM_ERROR, "Updater - download - digest mismatch of %s", qPrintable(image));
        return false;
    }
    // Recorded only after the digest matched. The absolute form lets install() recognise the same
    // file when it is given a relative path.
    m_verifiedImage = QFileInfo(image).absoluteFilePath();
    m_verifiedChecksum = expected;
    writeLog(LM_INFO, "Updater - download - verified %s", qPrintable(image));
    return true;
}

// ---- installation ----

bool UpdaterImp::isModuleRunning(const QString& name) {
    for (const RunningProcess& process : runningProcesses()) {
        // At most 130 characters of the image name count, as the name was always read.
        QString image = process.imageName.left(130);
        // Cut at the first dot, as ModuleDescription does for the module name, so a process
        // Quorvex.bin matches the module Quorvex. The comparison is case-sensitive.
        const qsizetype dot = image.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            image.truncate(dot);
        }
        if (image == name) {
            return true;
        }
    }
    return false;
}

// Asks first and checks afterwards, so the digest is computed after the last wait for the user.
// Each refusal, failed check or failed start returns false.
bool UpdaterImp::install(const std::string& version, const std::string& moduleName,
                         const std::string& imagePath) {
    const QString name = fromStd(moduleName);
    const QString image = fromStd(imagePath);

    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Upgrade"));
    // The process list is read again after each Retry, so the loop ends only when the module is
    // gone or the user gives up.
    while (isModuleRunning(name)) {
        box.setText(name + QStringLiteral(" is running now, please close it and try again."));
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Retry);
        if (box.exec() != QMessageBox::Retry) {
            return false;
        }
    }
    // The same box is used again, so its text, buttons and default button are all replaced.
    box.setText(QStringLiteral("Do you want to upgrade ") + name + QStringLiteral(" to the version ") +
                fromStd(version) + QStringLiteral("?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) {
        return false;
    }

    // The image may have changed on disk while the user read the questions: only the very bytes that
    // matched the description are installed.
    if (m_verifiedImage.isEmpty() || QFileInfo(image).absoluteFilePath() != m_verifiedImage) {
        writeLog(LM_ERROR, "Updater - install - %s was not downloaded and verified", qPrintable(image));
        return false;
    }
    bool intact = false;
    try {
        // The checksum is the one recorded by downloadUpdate(), not read again from the
        // description file, which may have changed since.
        intact = FileSignature().verifyDigest(toNativePath(image), m_verifiedChecksum);
    } catch (const std::exception& error) {
        writeLog(LM_ERROR, "Updater - install - cannot read %s: %s", qPrintable(image), error.what());
        return false;
    }
    if (!intact) {
        writeLog(LM_ERROR, "Updater - install - %s changed since it was verified", qPrintable(image));
        return false;
    }

    const InstallerCommand command{UpdaterSettings::installerProgram(),
                                   UpdaterSettings::installerArguments()};
    if (!startInstaller(command, image)) {
        writeLog(LM_ERROR, "Updater - install - cannot start %s for %s", qPrintable(command.program),
                 qPrintable(image));
        return false;
    }
    writeLog(LM_INFO, "Updater - install - started %s for %s", qPrintable(command.program),
             qPrintable(image));
    return true;
}
