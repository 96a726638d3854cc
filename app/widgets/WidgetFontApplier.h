#pragma once
// Applies one language's fonts to every widget of a window. Every window does
// it right after building its form and again after re-translating its texts on
// a language change.

#include "app/core/FontSetting.h"

#include <QSet>

class QWidget;

class WidgetFontApplier {
public:
    WidgetFontApplier(QWidget* root, const FontMap* fonts);

    // Widgets that keep their font.
    void setExcludedWidgets(const QSet<QWidget*>& widgets);
    // Labels and line edits that are always bold.
    void setBoldWidgets(const QSet<QWidget*>& widgets);

    // FontSettingStore::find in this applier's fonts.
    FontSetting fontSetting(const std::string& className) const;

    // Sets the fonts of the labels, line edits, combo boxes, check boxes, push
    // buttons, group boxes, tables (with their headers) and trees (with their
    // header) among the root's descendants, each class from its own row or the
    // "QWidget" row; a class without a valid row is left alone.
    void apply();

private:
    QWidget* m_root;
    const FontMap* m_fonts;
    QSet<QWidget*> m_excludedWidgets;
    QSet<QWidget*> m_boldWidgets;
};

// Applies the current language's fonts to widget's descendants; nothing when
// the language has no fonts.
void applyLanguageFonts(QWidget* widget);
