/*
 * Derives the logon digests from two strings that the caller may supply. readLogonKeys lays the
 * ini file's values over the built-in ones, logonKeys keeps that result for the whole process, and
 * the two digest functions work on whichever LogonKeys they are given.
 */
#include "app/core/LogonDigest.h"

#include "app/core/Digest.h"

#include <QSettings>
#include <QStandardPaths>

LogonKeys builtInLogonKeys() {
    return LogonKeys{"Qv7#sAlt9", "QuorvexChlng14"};
}

QString logonKeysFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvex/Logon.ini");
}

LogonKeys readLogonKeys(const QString& iniPath) {
    LogonKeys keys = builtInLogonKeys();
    QSettings settings(iniPath, QSettings::IniFormat);
    // Writes to value only when the setting has text, so the built-in value already there
    // survives, separately for each key.
    const auto read = [&settings](const char* key, std::string& value) {
        const QString text = settings.value(QStringLiteral("Logon/") + QLatin1String(key)).toString();
        if (!text.isEmpty()) {
            value = text.toStdString();
        }
    };
    read("PasswordSalt", keys.passwordSalt);
    read("ChallengeConstant", keys.challengeConstant);
    return keys;
}

const LogonKeys& logonKeys() {
    // Initialised on the first call, so a later edit of the ini file takes effect only after a
    // restart.
    static const LogonKeys keys = readLogonKeys(logonKeysFilePath());
    return keys;
}

std::string logonPasswordDigest(const std::string& user, const std::string& password, const LogonKeys& keys) {
    return md5HexUpper(md5HexUpper(password + keys.passwordSalt) + user);
}

std::string challengeAnswerDigest(const std::string& passwordDigest, const std::string& challengeText,
                                  const LogonKeys& keys) {
    return md5HexUpper(passwordDigest + keys.challengeConstant + challengeText);
}
