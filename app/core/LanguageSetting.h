#pragma once
// The program's languages: the one installed translator, the list of languages
// of the data database's table "Languages", the current language and the switch
// to another one. Main thread only.

#include <QString>

#include <map>

class LanguageSetting {
public:
    // Creates the translator (empty) and installs it on the application for the
    // whole run.
    static void installTranslator();
    // Reads table "Languages" of the data database (or of the given database
    // file, which later switches then write to). Nothing is loaded when the
    // database cannot be opened.
    static void loadLanguages();
    static void loadLanguages(const QString& databaseFile);
    // setLanguage of the language that was last used at start-up.
    static void applyLastUsedLanguage();
    // Makes name the current language: marks it as the last used one in the
    // database (one transaction) and loads its translation file into the
    // installed translator, which re-translates every open window. A name that is
    // not in the list changes nothing.
    static void setLanguage(const QString& name);

    static QString currentLanguage();
    // ID of the current language, -1 before any language is set.
    static int currentLanguageID();
    // Language name to translation file name; the main window builds its language
    // menu from the names.
    static const std::map<QString, QString>& translationFiles();
};
