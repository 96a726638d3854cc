/*
 * Converts between byte strings and Qt's types for hashing, UUIDs and Base64; string inputs go in
 * as pointer plus length, so a zero byte inside them does not end the input.
 */
#include "app/core/Digest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QUuid>

std::string md5HexUpper(const std::string& data) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(data.data(), static_cast<qsizetype>(data.size())), QCryptographicHash::Md5);
    return digest.toHex().toUpper().toStdString();
}

QString makeUuidText() {
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

std::string toBase64String(const std::string& data) {
    if (data.empty()) {
        return {};
    }
    return QByteArray(data.data(), static_cast<qsizetype>(data.size())).toBase64().toStdString();
}

std::string fromBase64String(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // Qt's lenient decoding skips every character outside the alphabet.
    const QByteArray bytes =
        QByteArray::fromBase64(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Without a zero byte indexOf gives -1 and all bytes are kept; the decoded bytes 41 00 42 give
    // just "A".
    const qsizetype end = bytes.indexOf('\0');
    return std::string(bytes.constData(), static_cast<size_t>(end < 0 ? bytes.size() : end));
}
