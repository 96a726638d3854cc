/*
 * Runs the font settings store and the widget font applier against a small database built once for
 * all tests. Rows go from that file into FontSettingStore by load, fontMap hands out one
 * language's rows, and WidgetFontApplier puts them on the widgets below a root by class name, with
 * the "QWidget" row as fallback. The store is static, so init reloads it before each test. The
 * database file is shared as well, and the test that changes sizes rewrites it, which makes the
 * order of the slots matter.
 */
#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WidgetFontApplier.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Builds a data database with the given font rows and languages in a file of
// its own.
bool makeDatabase(const QString& path, const QStringList& statements) {
    DBOperator db(path, QStringLiteral("TestFontsDb") + QString::number(qHash(path)));
    if (!db.createConnection()) {
        return false;
    }
    const QStringList schema = {
        QStringLiteral("create table Languages (ID integer primary key, Language "
                       "text not null, "
                       "TranslationFile text not null default '', LastUsed "
                       "integer not null default 0)"),
        QStringLiteral("create table fonts (WidgetName text not null, LanguageID "
                       "integer not null, FontName "
                       "text not null, FontSize integer not null, FontBold "
                       "integer not null default 0, FontItalic "
                       "integer not null default 0, FontUnderline integer not "
                       "null default 0, FontStrikeOut "
                       "integer not null default 0, FontKerning integer not null "
                       "default 0)"),
    };
    // The tables come first because the inserts need them; the first failing statement ends the
    // run with false and its text in the log.
    for (const QString& sql : schema + statements) {
        if (!db.executeNonQuery(sql)) {
            qWarning("statement failed: %s (%s)", qPrintable(sql), qPrintable(db.lastError()));
            return false;
        }
    }
    return true;
}

// The arguments go into the statement as they are, so a widget or family name here must not
// contain a single quote. The four other style columns aren't listed and take their default of 0.
QString fontRow(const char* widget, int language, const char* family, int size, bool bold = false) {
    return QStringLiteral("insert into fonts (WidgetName, LanguageID, FontName, "
                          "FontSize, FontBold) values "
                          "('%1', %2, '%3', %4, %5)")
        .arg(QLatin1String(widget))
        .arg(language)
        .arg(QString::fromUtf8(family))
        .arg(size)
        .arg(bold ? 1 : 0);
}

// Returns the first column of the first row. A failed connection, a failed statement and an empty
// result all give -1, which a count can't be.
int queryInt(const QString& path, const QString& sql) {
    DBOperator db(path, QStringLiteral("TestFontsQuery"));
    if (!db.createConnection()) {
        return -1;
    }
    // Declared after db and so destroyed before it: the query is gone by the time the operator
    // goes.
    QSqlQuery query;
    if (!db.executeQuery(query, sql) || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

private Q_SLOTS:
    void initTestCase() {
        m_db = m_dir.filePath(QStringLiteral("fonts.dat"));
        // Language 3 has a label row and the fallback; language 4 only a label row,
        // listed before language 3 and with a later duplicate that replaces the
        // first.
        QVERIFY(makeDatabase(m_db,
                             {fontRow("QLabel", 4, "DejaVu Sans", 20), fontRow("QLabel", 3, "DejaVu Sans", 9),
                              fontRow("QWidget", 3, "DejaVu Serif", 12),
                              fontRow("QTableWidget", 3, "DejaVu Sans Mono", 11, true),
                              fontRow("QLabel", 4, "DejaVu Sans", 16), fontRow("QWidget", 5, "", 12),
                              fontRow("QWidget", 6, "DejaVu Sans", 0)}));
    }

    // Restores the fonts in memory from the file, not the file itself. After
    // setFontSizeInMemoryAndDatabase, language 3 loads with size 14, so tests that expect 9 or 12
    // must be declared before it.
    void init() { FontSettingStore::load(m_db); }

    void lookUpWithFallback() {
        QCOMPARE(FontSettingStore::fontSetting(3, "QLabel").FontSize, 9);
        // There is no "QPushButton" row, so the answer is language 3's "QWidget" row.
        QCOMPARE(FontSettingStore::fontSetting(3, "QPushButton").FontSize, 12);
        QCOMPARE(FontSettingStore::fontSetting(3, "QPushButton").FontName, std::string("DejaVu Serif"));
        QVERIFY(FontSettingStore::fontSetting(3, "QGroupBox").isValid());
        // Without a "QWidget" row there is no fallback.
        QVERIFY(!FontSettingStore::fontSetting(4, "QPushButton").isValid());
        QCOMPARE(FontSettingStore::fontSetting(4, "QLabel").FontSize, 16);
        QVERIFY(!FontSettingStore::fontSetting(99, "QLabel").isValid());
        QVERIFY(FontSettingStore::fontMap(99) == nullptr);
        // Rows without a font name or with a size of 0 are invalid.
        QVERIFY(!FontSettingStore::fontSetting(5, "QLabel").isValid());
        QVERIFY(!FontSettingStore::fontSetting(6, "QLabel").isValid());
    }

    void fontSizeOfTheFirstClass() {
        // "QLabel" sorts before "QTableWidget" and "QWidget".
        QCOMPARE(FontSettingStore::fontSize(3), 9);
        QCOMPARE(FontSettingStore::fontSize(99), 10);
    }

    void validity() {
        // A default object is invalid, and each change after the first valid state breaks a single
        // condition.
        FontSetting s;
        QVERIFY(!s.isValid());
        s.WidgetName = "QLabel";
        s.FontName = "DejaVu Sans";
        s.LanguageID = 1;
        s.FontSize = 9;
        QVERIFY(s.isValid());
        s.LanguageID = 0;
        QVERIFY(!s.isValid());
        s.LanguageID = 1;
        s.FontSize = -1;
        QVERIFY(!s.isValid());
    }

    void toFont() {
        FontSetting s;
        s.WidgetName = "QLabel";
        s.LanguageID = 1;
        s.FontName = "WenQuanYi Micro Hei";
        s.FontSize = 11;
        s.FontBold = true;
        s.FontItalic = true;
        s.FontUnderline = true;
        s.FontStrikeOut = true;
        // QFont has kerning on by default, so false shows that the setting is passed on.
        s.FontKerning = false;
        const QFont font = s.toFont();
        QCOMPARE(font.family(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(font.pointSize(), 11);
        QVERIFY(font.bold() && font.italic() && font.underline() && font.strikeOut());
        QVERIFY(!font.kerning());
    }

    void applyByClassWithFallback() {
        QWidget root;
        auto* label = new QLabel(&root);
        auto* button = new QPushButton(&root);
        auto* group = new QGroupBox(&root);
        auto* nestedLabel = new QLabel(group);
        WidgetFontApplier(&root, FontSettingStore::fontMap(3)).apply();
        QCOMPARE(label->font().pointSize(), 9);
        // Nested children are reached as well, and the label's own row wins over the 12 points of
        // the group around it.
        QCOMPARE(nestedLabel->font().pointSize(), 9);
        QCOMPARE(button->font().pointSize(), 12);
        QCOMPARE(group->font().pointSize(), 12);
        // The root itself keeps its font.
        QCOMPARE(root.font(), QApplication::font());
    }

    void boldAndExcludedWidgets() {
        QWidget root;
        auto* boldLabel = new QLabel(&root);
        auto* plainLabel = new QLabel(&root);
        auto* edit = new QLineEdit(&root);
        auto* button = new QPushButton(&root);
        auto* excluded = new QLabel(&root);
        const QFont before = excluded->font();
        WidgetFontApplier applier(&root, FontSettingStore::fontMap(3));
        // Both sets have to be in place before apply, which does the work.
        applier.setBoldWidgets({boldLabel, button, edit});
        applier.setExcludedWidgets({excluded});
        applier.apply();
        QVERIFY(boldLabel->font().bold());
        QVERIFY(!plainLabel->font().bold());
        // The line edit has only the fallback row, which isn't bold, so the weight comes from the
        // set.
        QVERIFY(edit->font().bold());
        // A push button follows its row whatever the bold set says.
        QVERIFY(!button->font().bold());
        QCOMPARE(excluded->font(), before);
        QCOMPARE(plainLabel->font().pointSize(), 9);
    }

    void headersFollowTheirView() {
        QWidget root;
        auto* table = new QTableWidget(2, 2, &root);
        auto* tree = new QTreeWidget(&root);
        WidgetFontApplier(&root, FontSettingStore::fontMap(3)).apply();
        QCOMPARE(table->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(table->font().bold());
        // A header is a widget of its own class without a row; treated by class it would get the
        // serif fallback instead of the table's bold 11-point font.
        QCOMPARE(table->horizontalHeader()->font(), table->font());
        QCOMPARE(table->verticalHeader()->font(), table->font());
        // The tree has no row of its own: the fallback, on the tree and its header.
        QCOMPARE(tree->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(tree->header()->font(), tree->font());
    }

    void nothingWithoutFonts() {
        QWidget root;
        auto* label = new QLabel(&root);
        const QFont before = label->font();
        // A null map, a null root and an empty map are each accepted and change nothing.
        WidgetFontApplier(&root, nullptr).apply();
        WidgetFontApplier(nullptr, FontSettingStore::fontMap(3)).apply();
        FontMap empty;
        WidgetFontApplier(&root, &empty).apply();
        QCOMPARE(label->font(), before);
        // No language set in this test: the current language's fonts are none.
        QCOMPARE(LanguageSetting::currentLanguageID(), -1);
        applyLanguageFonts(&root);
        QCOMPARE(label->font(), before);
    }

    void setFontSizeInMemoryAndDatabase() {
        // One call gives all rows of the language the same size, so the differences between 9, 11
        // and 12 are lost.
        FontSettingStore::setFontSize(3, 14);
        QCOMPARE(FontSettingStore::fontSetting(3, "QLabel").FontSize, 14);
        QCOMPARE(FontSettingStore::fontSetting(3, "QPushButton").FontSize, 14);
        QCOMPARE(FontSettingStore::fontSize(3), 14);
        QCOMPARE(FontSettingStore::fontSize(4), 16);
        // The three rows are those for "QLabel", "QWidget" and "QTableWidget"; the push button has
        // none and shows 14 through the fallback.
        QCOMPARE(queryInt(m_db, QStringLiteral("select count(*) from fonts where "
                                               "LanguageID = 3 and FontSize = 14")),
                 3);
        // As after a restart.
        FontSettingStore::load(m_db);
        QCOMPARE(FontSettingStore::fontSetting(3, "QTableWidget").FontSize, 14);
        QCOMPARE(FontSettingStore::fontSetting(4, "QLabel").FontSize, 16);
    }

    void missingDatabaseLeavesTheStoreEmpty() {
        const QString missing = m_dir.filePath(QStringLiteral("missing.dat"));
        FontSettingStore::load(missing);
        // init has just loaded language 3, so null here means that a failed load also drops the
        // earlier content.
        QVERIFY(FontSettingStore::fontMap(3) == nullptr);
        // Trying to open the missing path must not leave an empty database behind.
        QVERIFY(!QFile::exists(missing));
    }
};

// Widgets need a QApplication, which the GUI-less main of Qt Test doesn't create.
QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
