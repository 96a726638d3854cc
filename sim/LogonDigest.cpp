#include "sim/LogonDigest.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace quorvex::sim {

std::string md5Upper(const std::string& data) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())), QCryptographicHash::Md5);
    return digest.toHex().toUpper().toStdString();
}

std::string passwordDigest(const std::string& user, const std::string& password) {
    return md5Upper(md5Upper(password + kPasswordSalt) + user);
}

std::string challengeAnswer(const std::string& digest, const std::string& challengeText) {
    return md5Upper(digest + kChallengeConstant + challengeText);
}

} // namespace quorvex::sim
