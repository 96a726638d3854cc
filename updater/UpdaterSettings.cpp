/*
 * Each getter goes through one helper that opens the ini file by path on every call, so this code
 * keeps no settings object between calls.
 */
#include "updater/UpdaterSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

QVariant value(const QString& key, const QVariant& fallback) {
    QSettings settings(UpdaterSettings::filePath(), QSettings::IniFormat);
    // The fallback covers only an absent key; one present without text yields an empty value.
    return settings.value(QStringLiteral("Updater/") + key, fallback);
}

} // namespace

namespace UpdaterSettings {

QString filePath() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("Quorvex/Updater.ini"));
}

std::string salt() {
    return value(QStringLiteral("Salt"), QString::fromLatin1(kDefaultSalt)).toString().toStdString();
}

QString installerProgram() {
    return value(QStringLiteral("InstallerProgram"), QString::fromLatin1(kDefaultInstallerProgram))
        .toString()
        .trimmed();
}

QStringList installerArguments() {
    // An entry without a comma reads as a plain string, which toStringList turns into a one-item
    // list.
    return value(QStringLiteral("InstallerArguments"), QStringList()).toStringList();
}

} // namespace UpdaterSettings
