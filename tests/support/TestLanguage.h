#pragma once
// The user-interface language in a window test. setUp() prepares what start-up prepares (the shipped
// templates as the sandbox's data folder, the translator, the language list and the fonts); use() then
// switches through LanguageSetting, which loads the built quorvex_<code>.qm from the build's bin folder
// and re-translates every open window, as the language menu does.
//
//   void initTestCase() { testsupport::TestLanguage::setUp(); }
//   void cleanup() { testsupport::TestLanguage::use("en"); }
//   ... testsupport::TestLanguage::use("zh_CN"); QCOMPARE(dialog.windowTitle(), "...");

#include <QString>

namespace testsupport {

class TestLanguage {
public:
    // The two languages of the program, by code.
    static const QString kEnglish; // "en"
    static const QString kChinese; // "zh_CN"

    // Idempotent; English is current afterwards.
    static void setUp();
    // Makes the language with that code current; false for an unknown code.
    static bool use(const QString& code);
    // "en" or "zh_CN"; "en" before any switch.
    static QString currentCode();
    // The language's name in the language list ("English", "简体中文").
    static QString languageName(const QString& code);
};

} // namespace testsupport
