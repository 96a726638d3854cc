/*
 * Checks the MD5 and base64 helpers, the two logon digests built on MD5, and generated UUID texts
 * against fixed or recomputed values. Qt Test runs each private slot as a test; where a slot has a
 * partner ending in _data, that one fills a table first and the test runs once per row, fetching
 * the columns by name, so the types in addColumn and QFETCH must agree. Binary inputs travel as
 * std::string with an explicit length, since zero bytes matter to both MD5 and base64 decoding.
 */
#include "app/core/Digest.h"
#include "app/core/LogonDigest.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <string>

// Row values are stored by meta type, so std::string is declared as one before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(std::string)

namespace {

// The length is passed because a std::string made from the pointer alone ends at the first zero
// byte: "a\0b" would become "a". It counts the data without the literal's own terminator.
std::string bytes(const char* data, size_t size) {
    return std::string(data, size);
}

std::string allNonZeroBytes() {
    std::string s;
    // The counter is an int because 256 doesn't fit in a char. Zero is left out since decoding
    // ends there and the round trip would fail.
    for (int b = 1; b < 256; ++b) {
        s += char(b);
    }
    return s;
}

} // namespace

class TestDigest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void logonKeysFromSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("challenge");
        const QString builtInSalt = QString::fromStdString(builtInLogonKeys().passwordSalt);
        const QString builtInChallenge = QString::fromStdString(builtInLogonKeys().challengeConstant);
        QTest::newRow("no file") << QByteArray() << builtInSalt << builtInChallenge;
        QTest::newRow("both keys") << QByteArray("[Logon]\nPasswordSalt=pepper\nChallengeConstant=hello\n")
                                   << "pepper"
                                   << "hello";
        QTest::newRow("salt only") << QByteArray("[Logon]\nPasswordSalt=pepper\n") << "pepper"
                                   << builtInChallenge;
        // A key with an empty value counts as missing, so the built-in salt is used rather than an
        // empty one.
        QTest::newRow("empty value") << QByteArray("[Logon]\nPasswordSalt=\n") << builtInSalt
                                     << builtInChallenge;
        QTest::newRow("other group") << QByteArray("[Server]\nPasswordSalt=pepper\n") << builtInSalt
                                     << builtInChallenge;
    }

    void logonKeysFromSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, salt);
        QFETCH(QString, challenge);
        QTemporaryDir dir;
        const QString path = dir.filePath("Logon.ini");
        // An empty ini column means that no file is written at all, not that an empty one is.
        if (!ini.isEmpty()) {
            // The file object is destroyed at the end of this block, which flushes and closes the
            // file before readLogonKeys opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        const LogonKeys keys = readLogonKeys(path);
        QCOMPARE(QString::fromStdString(keys.passwordSalt), salt);
        QCOMPARE(QString::fromStdString(keys.challengeConstant), challenge);
        QVERIFY(!QFile::exists(path) || !ini.isEmpty()); // reading never creates the file
        // Spells out the nesting: the inner digest covers password then salt, and its 32
        // upper-case hex characters, not its 16 raw bytes, are followed by the user name. With the
        // salt "pepper" that is the digest of "pwpepper", then of that text plus "demo".
        QCOMPARE(logonPasswordDigest("demo", "pw", keys),
                 md5HexUpper(md5HexUpper("pw" + keys.passwordSalt) + "demo"));
        // The constant stands between the two arguments: with "hello" the digested text is
        // "Dhelloxyz".
        QCOMPARE(challengeAnswerDigest("D", "xyz", keys), md5HexUpper("D" + keys.challengeConstant + "xyz"));
    }

    void logonDigestDependsOnTheSalt() {
        LogonKeys other = builtInLogonKeys();
        other.passwordSalt = "pepper";
        QVERIFY(logonPasswordDigest("demo", "pw", other) !=
                logonPasswordDigest("demo", "pw", builtInLogonKeys()));
        // Without a settings file the process-wide keys are the built-in ones.
        QCOMPARE(logonPasswordDigest("demo", "demo123"), std::string("DB5EADEC6548FE4DD7C64D7356539F2B"));
    }
    // RFC 1321 test suite, upper case, plus inputs with zero bytes, which must be digested too.
    void md5_data() {
        QTest::addColumn<std::string>("input");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << std::string() << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("a") << std::string("a") << "0CC175B9C0F1B6A831C399E269772661";
        QTest::newRow("abc") << std::string("abc") << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("message digest")
            << std::string("message digest") << "F96B697D7CB7938D525A2F31AAF161D0";
        QTest::newRow("alphabet") << std::string("abcdefghijklmnopqrstuvwxyz")
                                  << "C3FCD3D76192E4007DFB496CCA67E13B";
        QTest::newRow("80 digits")
            << std::string("1234567890123456789012345678901234567890123456789012345678901234567890123456"
                           "7890")
            << "57EDF4A22BE3C955AC49DA2E2107B67A";
        QTest::newRow("embedded zero") << bytes("a\0b", 3) << "70350F6027BCE3713F6B76473084309B";
        QTest::newRow("one zero byte") << bytes("\0", 1) << "93B885ADFE0DA089CDF634904FD59F71";
    }

    void md5() {
        QFETCH(std::string, input);
        QFETCH(QString, digest);
        const std::string result = md5HexUpper(input);
        QCOMPARE(QString::fromStdString(result), digest);
        static const QRegularExpression shape("^[0-9A-F]{32}$");
        QVERIFY(shape.match(QString::fromStdString(result)).hasMatch());
    }

    void base64RoundTrip_data() {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << std::string() << "";
        QTest::newRow("one byte") << std::string("a") << "YQ==";
        QTest::newRow("two bytes") << std::string("ab") << "YWI=";
        QTest::newRow("three bytes") << std::string("abc") << "YWJj";
        // The 24 bits regroup into the six-bit values 62, 63, 62 and 63, the two alphabet entries
        // that are neither letters nor digits.
        QTest::newRow("uses + and /") << bytes("\xfb\xff\xbf", 3) << "+/+/";
        QTest::newRow("utf-8 text") << std::string("\xe4\xb8\xad\xe6\x96\x87 order text")
                                    << "5Lit5paHIG9yZGVyIHRleHQ=";
        // The empty second column isn't an expected text here; it limits the test to length, line
        // breaks and round trip.
        QTest::newRow("every non-zero byte") << allNonZeroBytes() << "";
        QTest::newRow("long, no line breaks") << std::string(300, 'x') << "";
    }

    void base64RoundTrip() {
        QFETCH(std::string, data);
        QFETCH(QString, encoded);
        const std::string text = toBase64String(data);
        if (!encoded.isEmpty() || data.empty()) {
            QCOMPARE(QString::fromStdString(text), encoded);
        }
        // Each started group of three bytes gives four characters, so the integer division has to
        // come before the multiplication: 1 byte gives 3 / 3 * 4 = 4, 300 bytes give 302 / 3 * 4 =
        // 400.
        QCOMPARE(text.size(), (data.size() + 2) / 3 * 4);
        QVERIFY(text.find('\n') == std::string::npos);
        QVERIFY(fromBase64String(text) == data);
    }

    // The stored texts are zero-terminated: decoding ends at the first zero byte.
    void base64DecodeStopsAtZeroByte_data() {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<std::string>("decoded");
        QTest::newRow("zero inside") << bytes("ab\0cd", 5) << std::string("ab");
        QTest::newRow("zero first") << bytes("\0abc", 4) << std::string();
        QTest::newRow("zero padding of a field") << bytes("text\0\0\0\0", 8) << std::string("text");
    }

    void base64DecodeStopsAtZeroByte() {
        QFETCH(std::string, data);
        QFETCH(std::string, decoded);
        QVERIFY(fromBase64String(toBase64String(data)) == decoded);
    }

    void base64SkipsForeignCharacters_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("decoded");
        QTest::newRow("line breaks and blanks") << std::string("YW\r\nJj ") << std::string("abc");
        // Minus and underscore aren't read as plus and slash but skipped, which leaves "YWJj".
        QTest::newRow("url-safe characters") << std::string("Y-W_Jj") << std::string("abc");
        // Two characters carry 12 bits: the first 8 give "a" and the last 4 are dropped.
        QTest::newRow("no padding") << std::string("YQ") << std::string("a");
        QTest::newRow("only foreign") << std::string("*&%$") << std::string();
    }

    void base64SkipsForeignCharacters() {
        QFETCH(std::string, text);
        QFETCH(std::string, decoded);
        QVERIFY(fromBase64String(text) == decoded);
    }

    void uuidTexts() {
        // 32 hex digits, 4 hyphens and 2 braces make the 38 characters checked below.
        static const QRegularExpression shape(
            "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$");
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString text = makeUuidText();
            QCOMPARE(text.size(), 38);
            QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
            seen.insert(text);
        }
        QCOMPARE(seen.size(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestDigest)
#include "tst_digest.moc"
