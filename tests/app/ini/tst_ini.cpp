/*
 * Checks how IniSetting reads, writes and removes entries of INI files, and how ExchangeConfig
 * fills its list of exchanges from such a file. Tests that need a file take a new path in one
 * shared temporary folder, and several open the same path with a second object to see what reached
 * the disk. ExchangeConfig holds its settings pointer and its list for the whole process, so its
 * tests share state: set the pointer, call load(), take the pointer back, then query. Qt Test runs
 * the slots in the order of their declaration, which the first exchange test depends on.
 */
#include "app/core/ExchangeConfig.h"
#include "app/core/IniSetting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A failed check in here marks the running test as failed but returns from this helper, not from
// the test, so the caller still goes on with its path.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length comes from the byte array and not from a terminating NUL, so the NUL bytes of the
    // binary test are written as well.
    QCOMPARE(file.write(content), content.size());
}

// A file that cannot be opened gives the same empty array as an empty file. Callers compare with
// content that is not empty, so either case fails the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A slot named with the ending _data supplies the rows for the slot without it, which then runs
// once per row and takes its values with QFETCH. The members live as long as the test object, so
// files of earlier tests are still in the folder when later ones run.
class TestIni : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Raised before use, so the first path ends in user1-Quorvex.ini and the next in
    // user2-Quorvex.ini.
    int m_files = 0;

    // A fresh file name per use, so no two settings objects of a test share a file by accident.
    QString newPath() { return m_dir.filePath(QString("user%1-Quorvex.ini").arg(++m_files)); }

    // The file is written and closed before the path is returned, so an IniSetting built on it
    // finds the whole content.
    QString handWritten(const QByteArray& content) {
        const QString path = newPath();
        writeFile(path, content);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Must run first: nothing is registered yet.
    void exchangesWithoutSettings() {
        // The first load() runs before any call of setIniSetting(), the second after an explicit
        // nullptr. Both must leave the list empty instead of failing.
        ExchangeConfig::load();
        QVERIFY(!ExchangeConfig::isChineseExchange("CFFEX"));
        ExchangeConfig::setIniSetting(nullptr);
        ExchangeConfig::load();
        QVERIFY(!ExchangeConfig::isChineseExchange("CFFEX"));
        QVERIFY(!ExchangeConfig::isChineseExchange("SHFE"));
        // The SHFE test compares the code itself and does not look in the list, which is still
        // empty here.
        QVERIFY(ExchangeConfig::isSHFE("SHFE"));
    }

    // Values are expected back as one text, whatever commas they hold. The fallback belongs to a
    // missing key alone: a key that is present with nothing after the equals sign gives the empty
    // text.
    void getString_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("k=hello") << "hello";
        QTest::newRow("unquoted comma list") << QByteArray("k=1,2,3") << "1,2,3";
        // Blanks around the commas of an unquoted value are lost, so "100, 200 ,300" comes back as
        // "100,200,300". The quoted row below keeps its text as it is.
        QTest::newRow("comma list with blanks") << QByteArray("k=100, 200 ,300") << "100,200,300";
        // The empty part after the last comma counts, so the comma must not be dropped.
        QTest::newRow("trailing comma") << QByteArray("k=a,") << "a,";
        QTest::newRow("colour") << QByteArray("k=255 0 128") << "255 0 128";
        QTest::newRow("quoted") << QByteArray("k=\"a,b c\"") << "a,b c";
        QTest::newRow("present but empty") << QByteArray("k=") << "";
        QTest::newRow("missing") << QByteArray("other=x") << "fallback";
        // Keys are case-sensitive: asking for k does not find K.
        QTest::newRow("key case differs") << QByteArray("K=x") << "fallback";
        QTest::newRow("utf-8") << QByteArray("k=\xe4\xb8\xad\xe6\x96\x87")
                               << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87");
    }

    void getString() {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        // Group H holds the same key with another value, so a lookup that ignored the group would
        // be noticed. It also shows that an odd line in G does not disturb the group after it.
        IniSetting ini(handWritten("[G]\n" + line + "\n[H]\nk=other group\n"));
        QCOMPARE(ini.getString("G", "k", "fallback"), expected);
        QCOMPARE(ini.getString("H", "k", "fallback"), QString("other group"));
        QCOMPARE(ini.getString("Missing", "k", "fallback"), QString("fallback"));
    }

    // A key that is present but is not a whole number gives 0, not the default. The default of 7
    // appears only when the key is missing, as in the last row. Since 7 differs from 0, the two
    // cases cannot be confused.
    void getInt_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("k=12") << 12;
        QTest::newRow("negative") << QByteArray("k=-3") << -3;
        QTest::newRow("blanks around") << QByteArray("k=  42  ") << 42;
        QTest::newRow("not a number") << QByteArray("k=abc") << 0;
        // Leading digits are not taken on their own: "12abc" gives 0, not 12.
        QTest::newRow("number then text") << QByteArray("k=12abc") << 0;
        QTest::newRow("comma list") << QByteArray("k=1,2") << 0;
        QTest::newRow("present but empty") << QByteArray("k=") << 0;
        QTest::newRow("missing") << QByteArray("other=12") << 7;
    }

    void getInt() {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        IniSetting ini(handWritten("[G]\n" + line + "\n"));
        QCOMPARE(ini.getInt("G", "k", 7), expected);
    }

    // Only a capital Y means true; any other value that is present means false, even "true" or
    // "1". In the rows with a value the default is the opposite of the expected result, so falling
    // back to the default would fail the row.
    void getBool_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Y") << QByteArray("k=Y") << false << true;
        QTest::newRow("N") << QByteArray("k=N") << true << false;
        QTest::newRow("lower-case y") << QByteArray("k=y") << true << false;
        QTest::newRow("YES") << QByteArray("k=YES") << true << false;
        QTest::newRow("true") << QByteArray("k=true") << true << false;
        QTest::newRow("1") << QByteArray("k=1") << true << false;
        QTest::newRow("empty") << QByteArray("k=") << true << false;
        // Here the value of the other key is the opposite of the default, so reading the wrong key
        // would show.
        QTest::newRow("missing, default true") << QByteArray("other=N") << true << true;
        QTest::newRow("missing, default false") << QByteArray("other=Y") << false << false;
    }

    void getBool() {
        QFETCH(QByteArray, line);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        IniSetting ini(handWritten("[G]\n" + line + "\n"));
        QCOMPARE(ini.getBool("G", "k", defaultValue), expected);
    }

    // Follows the values through three stages: read from the object that set them, looked up as
    // raw bytes in the file, and read by a second object. The inner block destroys the first
    // object before the file is examined.
    void settersAreReadBackAndWritten() {
        const QString path = newPath();
        {
            IniSetting ini(path);
            ini.setString("LayoutConfig", "OverallSizes", "100,200,300");
            // The blank at the end is deliberate. It would be lost if the value were written in a
            // form that is trimmed on reading.
            ini.setString("HotQuotesList", "InstrumentList", "1203(1,1) 877(0,0) ");
            ini.setString("ChartConfig", "Colour", "255 255 0");
            ini.setInt("ChartConfig", "DefaultBarDataType", 53);
            ini.setBool("LayoutConfig", "IsDepthWindowShown", true);
            ini.setBool("LayoutConfig", "IsBottomTabShown", false);
            // Visible at once, before any sync.
            QCOMPARE(ini.getString("LayoutConfig", "OverallSizes", ""), QString("100,200,300"));
            // Each default differs from the value just set, so a setter that stored nothing could
            // not pass.
            QCOMPARE(ini.getInt("ChartConfig", "DefaultBarDataType", 0), 53);
            QVERIFY(ini.getBool("LayoutConfig", "IsDepthWindowShown", false));
            QVERIFY(!ini.getBool("LayoutConfig", "IsBottomTabShown", true));
            ini.sync();
        }
        const QByteArray raw = readFile(path);
        QVERIFY2(raw.contains("[LayoutConfig]"), raw.constData());
        // Booleans must be stored as Y and N, because getBool() reads words such as "true" as
        // false.
        QVERIFY2(raw.contains("IsDepthWindowShown=Y"), raw.constData());
        QVERIFY2(raw.contains("IsBottomTabShown=N"), raw.constData());
        QVERIFY2(raw.contains("DefaultBarDataType=53"), raw.constData());

        // A second object on the file reads every text back exactly, commas and final blank included.
        IniSetting again(path);
        QCOMPARE(again.getString("LayoutConfig", "OverallSizes", ""), QString("100,200,300"));
        QCOMPARE(again.getString("HotQuotesList", "InstrumentList", ""), QString("1203(1,1) 877(0,0) "));
        QCOMPARE(again.getString("ChartConfig", "Colour", ""), QString("255 255 0"));
        QCOMPARE(again.getInt("ChartConfig", "DefaultBarDataType", 0), 53);
        QVERIFY(again.getBool("LayoutConfig", "IsDepthWindowShown", false));
        QVERIFY(!again.getBool("LayoutConfig", "IsBottomTabShown", true));
    }

    // No sync() is called here, so the file can only come from the end of the inner block, where
    // the object is destroyed.
    void destructorWritesPendingChanges() {
        const QString path = newPath();
        {
            IniSetting ini(path);
            ini.setInt("Server", "PortNumber", 9001);
        }
        QVERIFY(QFile::exists(path));
        IniSetting again(path);
        QCOMPARE(again.getInt("Server", "PortNumber", 0), 9001);
        QCOMPARE(again.filePath(), path);
    }

    void missingFileReadsDefaults() {
        const QString path = newPath();
        IniSetting ini(path);
        QCOMPARE(ini.getString("Server", "IPAddress", "none"), QString("none"));
        QCOMPARE(ini.getInt("Server", "PortNumber", -1), -1);
        QVERIFY(ini.getBool("LayoutConfig", "IsBottomTabShown", true));
        // With nothing set there is nothing to save: reading defaults and calling sync() must not
        // create the file. The first setter followed by sync() does.
        ini.sync();
        QVERIFY(!QFile::exists(path));
        ini.setString("Server", "IPAddress", "127.0.0.1");
        ini.sync();
        QVERIFY(QFile::exists(path));
    }

    // An empty key stands for the whole group. An empty group with an empty key must remove
    // nothing, and must not be taken as a request to clear the file. The entries in the last
    // column are in the order in which remove() probes them, since the lists are compared in
    // order.
    void remove_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one key") << "G"
                                 << "a" << QStringList{"G/b", "H/a"};
        QTest::newRow("whole group") << "G"
                                     << "" << QStringList{"H/a"};
        QTest::newRow("missing key") << "G"
                                     << "zz" << QStringList{"G/a", "G/b", "H/a"};
        QTest::newRow("missing group") << "Nope"
                                       << "" << QStringList{"G/a", "G/b", "H/a"};
        QTest::newRow("no group, no key: nothing") << ""
                                                   << "" << QStringList{"G/a", "G/b", "H/a"};
    }

    void remove() {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QStringList, left);
        const QString path = handWritten("[G]\na=1\nb=2\n[H]\na=3\n");
        {
            IniSetting ini(path);
            // The removal is saved and the object destroyed before the file is read again, so the
            // check sees the file and not a pending change.
            ini.remove(group, key);
            ini.sync();
        }
        IniSetting again(path);
        QStringList present;
        for (const QString name : {"G/a", "G/b", "H/a"}) {
            // The name is split at the slash, so "G/b" asks for key b in group G. The default "-"
            // marks an absent entry, which works because the stored values are 1, 2 and 3.
            if (again.getString(name.section('/', 0, 0), name.section('/', 1, 1), "-") != "-") {
                present << name;
            }
        }
        QCOMPARE(present, left);
    }

    // A file that does not parse still yields its readable entries, and the original bytes survive the
    // rewrite that the next save does.
    void corruptFileIsKept() {
        // The first header lacks its closing bracket, and a line of stray bytes and one without an
        // equals sign follow. The second group is well formed and is the part that must still be
        // readable.
        const QByteArray original("[Server\nIPAddress=10.1.2.3\n\x01\x02\xff garbage\nno equals sign\n"
                                  "[GeneralSettings]\nDefaultLotsPerOrder=5\n");
        const QString path = handWritten(original);
        {
            IniSetting ini(path);
            QCOMPARE(ini.getInt("GeneralSettings", "DefaultLotsPerOrder", 1), 5);
            // A key that is absent from the damaged file still gives its default, as in a sound
            // file.
            QCOMPARE(ini.getInt("GeneralSettings", "MaximumLotsPerOrder", 99), 99);
            ini.setBool("LayoutConfig", "IsBottomTabShown", true);
            ini.sync();
        }
        // The copy is named after the settings file with ".corrupt-" and a varying ending. The
        // pattern starts with this test's own file name, so copies made for other files in the
        // shared folder are not counted.
        const QStringList copies =
            QDir(m_dir.path()).entryList({QFileInfo(path).fileName() + ".corrupt-*"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(m_dir.filePath(copies.first())), original);
        IniSetting again(path);
        QVERIFY(again.getBool("LayoutConfig", "IsBottomTabShown", false));
        // The entry that was readable before the save must also be in the rewritten file, next to
        // the newly set one.
        QCOMPARE(again.getInt("GeneralSettings", "DefaultLotsPerOrder", 1), 5);
    }

    void binaryFileReadsDefaults() {
        QByteArray noise;
        for (int i = 0; i < 4096; ++i) {
            // As 131 is odd, 256 steps in a row pass through all 256 byte values, so the 4096
            // bytes hold each value 16 times, NUL and line ends included. The sequence starts 7,
            // 138, 13 and is the same on every run.
            noise += char((i * 131 + 7) % 256);
        }
        IniSetting ini(handWritten(noise));
        QCOMPARE(ini.getString("Server", "IPAddress", "none"), QString("none"));
        QCOMPARE(ini.getInt("Server", "PortNumber", 0), 0);
        QVERIFY(!ini.getBool("G", "k", false));
    }

    // Each row lists other exchange codes, because the list only ever grows within a process.
    void exchangeList_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("notListed");
        QTest::newRow("two exchanges")
            << QByteArray("ChineseExchangeCount=2\nChineseExchange_1=CFFEX\nChineseExchange_2=SHFE\n")
            << QStringList{"CFFEX", "SHFE"} << QStringList{"shfe", "cffex", "CFFEX "};
        // A gap does not end the reading: with a count of 3 and no second name, the first and
        // third are listed. The gap must not put an empty code in the list either.
        QTest::newRow("second name missing")
            << QByteArray("ChineseExchangeCount=3\nChineseExchange_1=DCE\nChineseExchange_3=CZCE\n")
            << QStringList{"DCE", "CZCE"} << QStringList{""};
        QTest::newRow("empty name skipped")
            << QByteArray("ChineseExchangeCount=2\nChineseExchange_1=\nChineseExchange_2=SGE\n")
            << QStringList{"SGE"} << QStringList{""};
        QTest::newRow("names beyond the count")
            << QByteArray("ChineseExchangeCount=1\nChineseExchange_1=INE\nChineseExchange_2=GFEX\n")
            << QStringList{"INE"} << QStringList{"GFEX"};
        // The text "two" reads as the number 0, so no name is looked up although one is there. A
        // missing count has the same result.
        QTest::newRow("count not a number")
            << QByteArray("ChineseExchangeCount=two\nChineseExchange_1=XSGE\n") << QStringList{}
            << QStringList{"XSGE"};
        QTest::newRow("no count") << QByteArray("ChineseExchange_1=XDCE\n") << QStringList{}
                                  << QStringList{"XDCE"};
        // A hand-edited count far beyond any market: read up to the cap, and at once.
        QTest::newRow("count capped")
            << QByteArray("ChineseExchangeCount=2000000000\nChineseExchange_1=CAPA\nChineseExchange_64=CAPB\n"
                          "ChineseExchange_65=CAPC\n")
            << QStringList{"CAPA", "CAPB"} << QStringList{"CAPC"};
    }

    void exchangeList() {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, notListed);
        IniSetting ini(handWritten("[ExchangeConfig]\n" + section));
        ExchangeConfig::setIniSetting(&ini);
        ExchangeConfig::load();
        // ExchangeConfig was given the address of a local object, so the pointer is taken back
        // before that object goes. This comes before the checks because a failing check returns
        // from the test at once. The loaded list does not need the settings object any more.
        ExchangeConfig::setIniSetting(nullptr);
        for (const QString& code : listed) {
            QVERIFY2(ExchangeConfig::isChineseExchange(code.toStdString()), qPrintable(code));
        }
        for (const QString& code : notListed) {
            QVERIFY2(!ExchangeConfig::isChineseExchange(code.toStdString()), qPrintable(code));
        }
    }

    // The second load() reads a different object, and the code from the first must still be
    // listed: loading adds to the list and does not replace it.
    void loadingAgainAdds() {
        IniSetting first(handWritten("[ExchangeConfig]\nChineseExchangeCount=1\nChineseExchange_1=AAA\n"));
        IniSetting second(handWritten("[ExchangeConfig]\nChineseExchangeCount=1\nChineseExchange_1=BBB\n"));
        ExchangeConfig::setIniSetting(&first);
        ExchangeConfig::load();
        ExchangeConfig::setIniSetting(&second);
        ExchangeConfig::load();
        ExchangeConfig::setIniSetting(nullptr);
        QVERIFY(ExchangeConfig::isChineseExchange("AAA"));
        QVERIFY(ExchangeConfig::isChineseExchange("BBB"));
    }

    // The code must match exactly; case and trailing blanks count.
    void isSHFE_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("expected");
        QTest::newRow("SHFE") << "SHFE" << true;
        QTest::newRow("lower case") << "shfe" << false;
        QTest::newRow("trailing blank") << "SHFE " << false;
        QTest::newRow("other") << "CFFEX" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Holds whether or not SHFE is listed.
    void isSHFE() {
        QFETCH(QString, code);
        QFETCH(bool, expected);
        QCOMPARE(ExchangeConfig::isSHFE(code.toStdString()), expected);
    }
};

// Supplies main() with an application object that needs no display. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
