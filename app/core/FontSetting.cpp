/*
 * Keeps the font rows of the data database in one process-wide store, as a map from language to a
 * map from widget class to font. Loading replaces the whole content and remembers the file, so a
 * later size change goes back to the database the rows came from. Lookups go through the
 * language's map and then the class name, with "QWidget" as the fallback entry.
 */
#include "app/core/FontSetting.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"

#include <QSqlQuery>

namespace {

struct Store {
    std::map<int, FontMap> languages;
    // The database that the rows came from, where font-size changes go.
    QString databaseFile;
};

// A function-local static is built at the first call, so the store does not depend on the
// initialisation order of other files.
Store& store() {
    static Store s;
    return s;
}

} // namespace

bool FontSetting::isValid() const {
    return !WidgetName.empty() && !FontName.empty() && LanguageID > 0 && FontSize > 0;
}

QFont FontSetting::toFont() const {
    QFont font;
    font.setFamily(QString::fromUtf8(FontName.data(), static_cast<qsizetype>(FontName.size())));
    // QFont accepts only point sizes above 0; for other values the font keeps its default size.
    if (FontSize > 0) {
        font.setPointSize(FontSize);
    }
    font.setBold(FontBold);
    font.setItalic(FontItalic);
    font.setUnderline(FontUnderline);
    font.setStrikeOut(FontStrikeOut);
    font.setKerning(FontKerning);
    return font;
}

void FontSettingStore::load() {
    load(AppDataHelper::dataDbPath());
}

void FontSettingStore::load(const QString& databaseFile) {
    Store& s = store();
    // Emptied before the database is opened, so a failed load leaves no rows of an earlier file
    // behind.
    s.languages.clear();
    s.databaseFile = databaseFile;
    DBOperator db(databaseFile, loadFontSettingConnectionName());
    // Only read: a missing data database must not be created empty here.
    db.setReadOnly(true);
    if (!db.createConnection()) {
        return;
    }
    QSqlQuery query;
    if (!db.executeQuery(query, selectFontSettingsSql())) {
        return;
    }
    // The rows come ordered by language; each language's rows are collected
    // before the next begins.
    int currentLanguage = -1;
    FontMap working;
    while (query.next()) {
        FontSetting row;
        row.WidgetName = query.value(0).toString().toStdString();
        row.LanguageID = query.value(1).toInt();
        row.FontName = query.value(2).toString().toStdString();
        row.FontSize = query.value(3).toInt();
        row.FontBold = query.value(4).toInt() != 0;
        row.FontItalic = query.value(5).toInt() != 0;
        row.FontUnderline = query.value(6).toInt() != 0;
        row.FontStrikeOut = query.value(7).toInt() != 0;
        row.FontKerning = query.value(8).toInt() != 0;
        // A change of language closes the previous map: rows of languages 1, 1, 2 store the map of
        // 1 at the third row. A language that came back later would overwrite its first map, hence
        // the need for ordered rows.
        if (row.LanguageID != currentLanguage) {
            if (currentLanguage != -1) {
                s.languages[currentLanguage] = std::move(working);
                // A moved-from map has an unspecified content, so it is cleared before it is
                // filled again.
                working.clear();
            }
            currentLanguage = row.LanguageID;
        }
        // A later row of the same class replaces an earlier one.
        working[row.WidgetName] = row;
    }
    // No further row follows the last language to trigger its storing, so it is done here; -1
    // means that there were no rows at all.
    if (currentLanguage != -1) {
        s.languages[currentLanguage] = std::move(working);
    }
    query.finish();
}

// The pointer leads into the store: size changes show through it, and the next load makes it
// dangle.
const FontMap* FontSettingStore::fontMap(int languageId) {
    const auto& languages = store().languages;
    const auto it = languages.find(languageId);
    return it == languages.end() ? nullptr : &it->second;
}

FontSetting FontSettingStore::find(const FontMap* fonts, const std::string& className) {
    if (!fonts) {
        return FontSetting();
    }
    auto it = fonts->find(className);
    if (it == fonts->end()) {
        it = fonts->find("QWidget");
    }
    return it == fonts->end() ? FontSetting() : it->second;
}

FontSetting FontSettingStore::fontSetting(int languageId, const std::string& className) {
    const FontMap* fonts = fontMap(languageId);
    return fonts ? find(fonts, className) : FontSetting();
}

int FontSettingStore::fontSize(int languageId) {
    const FontMap* fonts = fontMap(languageId);
    return (fonts && !fonts->empty()) ? fonts->begin()->second.FontSize : 10;
}

void FontSettingStore::setFontSize(int languageId, int size) {
    Store& s = store();
    const auto it = s.languages.find(languageId);
    // Memory is changed first and independently of the database, so the new size holds for this
    // run even when the file cannot be opened.
    if (it != s.languages.end()) {
        for (auto& entry : it->second) {
            entry.second.FontSize = size;
        }
    }
    DBOperator db(s.databaseFile, updateFontSettingConnectionName());
    if (db.createConnection()) {
        db.executeNonQuery(QStringLiteral("update fonts set FontSize = ? where LanguageID = ?"),
                           QVariantList{size, languageId});
    }
}
