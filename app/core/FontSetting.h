#pragma once
// Fonts per language and widget class, as the data database's table "fonts"
// ships them.

#include <QFont>
#include <QString>

#include <map>
#include <string>

// One row of table "fonts". A default-constructed setting is invalid.
class FontSetting {
public:
    std::string WidgetName; // Qt class name of the widgets the row is for
                            // ("QLabel", "QWidget", ...)
    int LanguageID = 0;     // table "Languages", column ID
    std::string FontName;   // font family, UTF-8
    int FontSize = 0;       // point size
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeOut = false;
    bool FontKerning = false;

    // Both names set, a language id and a point size above 0.
    bool isValid() const;
    // The font of the row: family FontName (UTF-8), point size FontSize and the
    // five style flags.
    QFont toFont() const;

    bool fontBold() const { return FontBold; }
    int fontSize() const { return FontSize; }
    void setFontSize(int size) { FontSize = size; }
};

// One language's fonts by widget class name, in byte order of the names.
using FontMap = std::map<std::string, FontSetting>;

// The font rows of every language, loaded once at start-up. Main thread only.
class FontSettingStore {
public:
    // Reads table "fonts" of the data database into the store; the store stays
    // empty when the database cannot be opened or read. The second form reads the
    // given database file, which later font-size changes then write to.
    static void load();
    static void load(const QString& databaseFile);

    // The language's map, null when the language has no rows.
    static const FontMap* fontMap(int languageId);
    // The entry for className; when missing the "QWidget" entry; when that is
    // missing too an invalid setting.
    static FontSetting find(const FontMap* fonts, const std::string& className);
    // find in the language's map; an invalid setting when the language has no
    // rows.
    static FontSetting fontSetting(int languageId, const std::string& className);
    // FontSize of the language's first entry; 10 when the language has no rows.
    static int fontSize(int languageId);
    // Sets the size of every entry of the language, in memory and in every row of
    // table "fonts" of the language.
    static void setFontSize(int languageId, int size);
};
