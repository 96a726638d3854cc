/*
 * Looks up one font per widget class in a font map and sets it on the matching descendants of a
 * root widget. The exclusion and bold sets are consulted while the fonts are being set, so they
 * must be filled before apply() runs. applyLanguageFonts is the short way, with the current
 * language's map and both sets empty.
 */
#include "app/widgets/WidgetFontApplier.h"

#include "app/core/LanguageSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Matches subclasses of T too, and widgets nested inside others: the line edit within a spin box
// gets the QLineEdit font. The root itself is not included.
template <typename T> QList<T*> descendants(QWidget* root) {
    return root->findChildren<T*>(QString(), Qt::FindChildrenRecursively);
}

} // namespace

// Keeps both pointers without copying, so the root and the map must outlive the calls to apply().
WidgetFontApplier::WidgetFontApplier(QWidget* root, const FontMap* fonts) : m_root(root), m_fonts(fonts) {}

void WidgetFontApplier::setExcludedWidgets(const QSet<QWidget*>& widgets) {
    m_excludedWidgets = widgets;
}

void WidgetFontApplier::setBoldWidgets(const QSet<QWidget*>& widgets) {
    m_boldWidgets = widgets;
}

FontSetting WidgetFontApplier::fontSetting(const std::string& className) const {
    return FontSettingStore::find(m_fonts, className);
}

void WidgetFontApplier::apply() {
    if (!m_root || !m_fonts || m_fonts->empty()) {
        return;
    }
    // Applies the class's font to each of its widgets; the font is built only
    // when there is a widget.
    const auto forClass = [this](const char* className, auto widgets, auto&& setFont) {
        const FontSetting setting = fontSetting(className);
        if (!setting.isValid() || widgets.isEmpty()) {
            return;
        }
        const QFont font = setting.toFont();
        for (auto* widget : widgets) {
            if (!m_excludedWidgets.contains(widget)) {
                setFont(widget, font);
            }
        }
    };
    // Takes the font by value, so making it bold for one widget does not carry over to the next
    // one in the loop.
    const auto boldAware = [this](QWidget* widget, QFont font) {
        if (m_boldWidgets.contains(widget)) {
            font.setBold(true);
        }
        widget->setFont(font);
    };
    const auto plain = [](QWidget* widget, const QFont& font) { widget->setFont(font); };

    forClass("QLabel", descendants<QLabel>(m_root), boldAware);
    forClass("QLineEdit", descendants<QLineEdit>(m_root), boldAware);
    forClass("QComboBox", descendants<QComboBox>(m_root), plain);
    forClass("QCheckBox", descendants<QCheckBox>(m_root), plain);
    forClass("QPushButton", descendants<QPushButton>(m_root), plain);
    forClass("QGroupBox", descendants<QGroupBox>(m_root), plain);
    forClass("QTableWidget", descendants<QTableWidget>(m_root), [](QTableWidget* table, const QFont& font) {
        table->setFont(font);
        // The headers are widgets of their own and may hold their own font, so each is set
        // explicitly.
        table->horizontalHeader()->setFont(font);
        table->verticalHeader()->setFont(font);
    });
    forClass("QTreeWidget", descendants<QTreeWidget>(m_root), [](QTreeWidget* tree, const QFont& font) {
        tree->setFont(font);
        tree->header()->setFont(font);
    });
}

void applyLanguageFonts(QWidget* widget) {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (fonts) {
        WidgetFontApplier(widget, fonts).apply();
    }
}
