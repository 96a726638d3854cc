/*
 * Checks choosing a language through LanguageSetting: the installed translation, the current name
 * and ID, and the LastUsed mark in the Languages table. The tests work on a private copy of the
 * data database, and helper functions read and change it over connections of their own. Current
 * language and table carry over from one test to the next, so the order of the slots matters. A
 * separate test runs lrelease over the translation sources and does not touch that state.
 */
#include "app/core/DBOperator.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the first column of the result. A failed connection or query gives an empty list, just
// like a query without rows. The query is declared after the connection object, so it is destroyed
// first, while the connection is still there.
QVariantList column(const QString& path, const QString& sql) {
    DBOperator db(path, QStringLiteral("TestLanguagesQuery"));
    QVariantList values;
    QSqlQuery query;
    if (db.createConnection() && db.executeQuery(query, sql)) {
        while (query.next()) {
            values << query.value(0);
        }
    }
    return values;
}

// Uses another connection name than column(), which keeps the two helpers apart. The result is
// false if either connecting or the statement fails.
bool run(const QString& path, const QString& sql) {
    DBOperator db(path, QStringLiteral("TestLanguagesUpdate"));
    return db.createConnection() && db.executeNonQuery(sql);
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the copied database, set in initTestCase() and used by the tests to look behind
    // LanguageSetting.
    QString m_db;

    // Returns a list and not a single name, so that no marked row and several marked rows can both
    // be told from the one that is expected.
    QStringList lastUsed() const {
        QStringList names;
        for (const QVariant& v :
             column(m_db, QStringLiteral("select Language from Languages where LastUsed = 1"))) {
            names << v.toString();
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        // The shipped data database, with one more language whose translation file
        // does not exist.
        m_db = m_dir.filePath(QStringLiteral("Quorvex.dat"));
        QVERIFY(QFile::copy(QStringLiteral(QUORVEX_BIN_DIR "/Quorvex.dat"), m_db));
        // QFile::copy() takes over the permissions of the source, which may be read-only, and the
        // insert below needs to write.
        QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(run(m_db, QStringLiteral("insert into Languages (ID, Language, "
                                         "TranslationFile, LastUsed) values "
                                         "(9, 'Klingon', 'quorvex_tlh.qm', 0)")));
        // Before loading there is no current language: the ID is -1 and the name is empty. The
        // extra row is inserted before loadLanguages() so that it is read along with the shipped
        // ones.
        QCOMPARE(LanguageSetting::currentLanguageID(), -1);
        QCOMPARE(LanguageSetting::currentLanguage(), QString());
        LanguageSetting::installTranslator();
        LanguageSetting::loadLanguages(m_db);
    }

    void shippedLanguages() {
        const auto& files = LanguageSetting::translationFiles();
        // English, Chinese and the added Klingon make three. Klingon is counted although its file
        // does not exist, so loading the list does not check the files.
        QCOMPARE(files.size(), size_t(3));
        QCOMPARE(files.at(QStringLiteral("English")), QStringLiteral("quorvex_en.qm"));
        QCOMPARE(files.at(QString::fromUtf8("简体中文")), QStringLiteral("quorvex_zh_CN.qm"));
    }

    // Relies on the shipped mark for English, so it has to run before the tests that move the
    // mark.
    void lastUsedAtStartUp() {
        LanguageSetting::applyLastUsedLanguage();
        QCOMPARE(LanguageSetting::currentLanguage(), QStringLiteral("English"));
        QCOMPARE(LanguageSetting::currentLanguageID(), 1);
        QCOMPARE(sideText('1'), QStringLiteral("Buy"));
    }

    // The translation files are found beside the program although the working
    // folder is elsewhere.
    void switchToChineseAndBack() {
        // A precondition of the test: if the working folder were the program folder, a search
        // relative to it would succeed as well and prove nothing.
        QVERIFY(QDir::currentPath() != QStringLiteral(QUORVEX_BIN_DIR));
        LanguageSetting::setLanguage(QString::fromUtf8("简体中文"));
        QCOMPARE(LanguageSetting::currentLanguageID(), 2);
        QCOMPARE(sideText('1'), QString::fromUtf8("买入"));
        QCOMPARE(orderTypeBitText(0x10000), QString::fromUtf8("止损限价"));
        // The choice must be in the table straight after the switch, with the mark taken from the
        // former language.
        QCOMPARE(lastUsed(), QStringList{QString::fromUtf8("简体中文")});

        LanguageSetting::setLanguage(QStringLiteral("English"));
        QCOMPARE(sideText('1'), QStringLiteral("Buy"));
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("English")});
    }

    // Neither a name that is not in the table nor an empty one may change the ID, the mark or the
    // installed texts. Chinese is chosen first, so a fall back to English would show.
    void unknownNameChangesNothing() {
        LanguageSetting::setLanguage(QString::fromUtf8("简体中文"));
        LanguageSetting::setLanguage(QStringLiteral("Esperanto"));
        LanguageSetting::setLanguage(QString());
        QCOMPARE(LanguageSetting::currentLanguageID(), 2);
        QCOMPARE(lastUsed(), QStringList{QString::fromUtf8("简体中文")});
        QCOMPARE(sideText('2'), QString::fromUtf8("卖出"));
    }

    // A language whose file does not load is current, with the source texts.
    void missingTranslationFile() {
        // The test before leaves Chinese installed, so "Buy" here shows that the old translation
        // was taken out and did not stay behind when the new file failed to load.
        LanguageSetting::setLanguage(QStringLiteral("Klingon"));
        QCOMPARE(LanguageSetting::currentLanguageID(), 9);
        QCOMPARE(sideText('1'), QStringLiteral("Buy"));
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("Klingon")});
    }

    // Several rows marked last-used from an earlier fault end as exactly one.
    void exactlyOneLastUsedRow() {
        QVERIFY(run(m_db, QStringLiteral("update Languages set LastUsed = 1")));
        LanguageSetting::setLanguage(QStringLiteral("English"));
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("English")});
    }

    // When marking the new language fails after the reset, the reset is undone:
    // the table never ends with no last-used row.
    // All translation files of a language are compiled into one file; a text that two files carry in the
    // same context is dropped from one of them by the compiler, so the files must not overlap, and every
    // text of each language is translated.
    void translationFilesCompileCleanly_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
    }
    void translationFilesCompileCleanly() {
        QFETCH(QString, language);
        const QDir folder(QStringLiteral(QUORVEX_SOURCE_DIR "/data/translations"));
        // Sorting by name gives lrelease the files in the same order on every run.
        const QStringList files =
            folder.entryList({QStringLiteral("*_%1.ts").arg(language)}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        QStringList arguments;
        for (const QString& file : files) {
            arguments << folder.filePath(file);
        }
        // The compiled file goes to a temporary folder, so the source tree stays unchanged.
        QTemporaryDir out;
        arguments << QStringLiteral("-qm") << out.filePath(QStringLiteral("all.qm"));
        QProcess lrelease;
        // Warnings and the summary may come on different channels; merged, both are in the one
        // text searched below.
        lrelease.setProcessChannelMode(QProcess::MergedChannels);
        lrelease.start(QStringLiteral(QUORVEX_LRELEASE), arguments);
        QVERIFY(lrelease.waitForFinished(60000));
        const QString output = QString::fromUtf8(lrelease.readAll());
        QCOMPARE(lrelease.exitCode(), 0);
        // The exit code is not enough, since lrelease can report duplicates or unfinished texts
        // and still return 0. The words before the number matter: " and 10 unfinished)" does not
        // contain " and 0 unfinished)".
        QVERIFY2(!output.contains(QStringLiteral("duplicate")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral(" and 0 unfinished)")), qPrintable(output));
    }

    // The trigger refuses only the update that marks Klingon, so the reset of the English mark
    // before it goes through. In SQLite raise(abort) undoes just the failing statement, so English
    // is marked again only if the reset is rolled back as well.
    void failedMarkRollsBackTheReset() {
        LanguageSetting::setLanguage(QStringLiteral("English"));
        QVERIFY(run(m_db, QStringLiteral("create trigger refuseKlingon before update of "
                                         "LastUsed on Languages "
                                         "when new.LastUsed = 1 and new.Language = 'Klingon' "
                                         "begin select raise(abort, 'refused'); end")));
        LanguageSetting::setLanguage(QStringLiteral("Klingon"));
        // Dropped before the checks, because a failing check returns at once and would leave the
        // trigger in the table.
        QVERIFY(run(m_db, QStringLiteral("drop trigger refuseKlingon")));
        // The switch itself still takes effect: Klingon is current for this run, while the table
        // keeps English for the next start.
        QCOMPARE(LanguageSetting::currentLanguageID(), 9);
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("English")});
        LanguageSetting::setLanguage(QStringLiteral("English"));
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
