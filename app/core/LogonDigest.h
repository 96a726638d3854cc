#pragma once
// The digests of the logon, shared by the trade client and the simulated server: the password digest is
// md5HexUpper(md5HexUpper(password + salt) + user name), the answer to a challenge
// md5HexUpper(password digest + challenge constant + challenge text). The salt and the challenge constant
// are shared with the trading server; they are settings of the file logonKeysFilePath() (group "Logon",
// keys "PasswordSalt" and "ChallengeConstant"), so an operator can change them without a new build. A
// missing file or key means the built-in value.

#include <QString>

#include <string>

struct LogonKeys {
    std::string passwordSalt;
    std::string challengeConstant;
};

// The built-in salt and challenge constant.
LogonKeys builtInLogonKeys();

// "<user config folder>/Quorvex/Logon.ini".
QString logonKeysFilePath();

// The keys of an ini file; a missing file, key or an empty value gives the built-in value.
LogonKeys readLogonKeys(const QString& iniPath);

// The keys of logonKeysFilePath(), read once per process.
const LogonKeys& logonKeys();

std::string logonPasswordDigest(const std::string& user, const std::string& password,
                                const LogonKeys& keys = logonKeys());
std::string challengeAnswerDigest(const std::string& passwordDigest, const std::string& challengeText,
                                  const LogonKeys& keys = logonKeys());
