/*
 * Lets the user edit the colours of one theme's main chart template on a working copy,
 * m_chartTemplate. Choosing a theme loads that copy, which fills the colour boxes and the preview;
 * a change in a box goes back through colorChanged into the copy and on to the preview. OK saves
 * the copy, Reset writes a preset to the settings at once, and both then emit
 * onThemeSettingsChanged with m_section. The row number ties the parts together, so the tables
 * here, the box list and the row slots must keep one order.
 */
#include "chart/widgets/QCustomThemes.h"

#include "app/core/FontSetting.h"
#include "app/core/IniSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/WidgetFontApplier.h"
#include "chart/widgets/QChart.h"
#include "shell/QColorComboBox.h"
#include "shell/ShellForms.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"

#include "ui_CustomizeThemes.h"

#include <QEvent>

namespace {

// The colour rows of the form, top to bottom: the template colour each edits.
struct ColorRow {
    // Both are member pointers without an object; they are applied to m_chartTemplate, the getter
    // in updateColorComboBoxes and the setter in colorChanged.
    const QColor& (ChartTemplate::*get)() const;
    void (ChartTemplate::*set)(const QColor&);
};

// The position is the row number. Row 5, for example, pairs the grid line colour with
// m_gridLineComboBox in colorComboBox and with onGridLineColorChanged, which calls
// colorChanged(5). Reordering one list alone would make a box edit another colour, and an entry
// left out would leave null member pointers in the last row, since the array size is fixed.
const ColorRow kRows[QCustomThemes::kColorRows] = {
    {&ChartTemplate::backgroundColor, &ChartTemplate::setBackgroundColor},
    {&ChartTemplate::bullishAxisColor, &ChartTemplate::setBullishAxisColor},
    {&ChartTemplate::bullishColor, &ChartTemplate::setBullishColor},
    {&ChartTemplate::bearishAxisColor, &ChartTemplate::setBearishAxisColor},
    {&ChartTemplate::bearishColor, &ChartTemplate::setBearishColor},
    {&ChartTemplate::gridLineColor, &ChartTemplate::setGridLineColor},
    {&ChartTemplate::crossLineColor, &ChartTemplate::setCrossLineColor},
    {&ChartTemplate::borderColor, &ChartTemplate::setBorderColor},
    {&ChartTemplate::axisXLabelColor, &ChartTemplate::setAxisXLabelColor},
    {&ChartTemplate::axisYLabelColor, &ChartTemplate::setAxisYLabelColor},
    {&ChartTemplate::chartInfoColor, &ChartTemplate::setChartInfoColor},
    {&ChartTemplate::drawLineColor, &ChartTemplate::setDrawLineColor},
};

} // namespace

// The settings pointer is kept but not owned. It may be null, in which case Reset falls back to
// chartIniSetting().
QCustomThemes::QCustomThemes(IniSetting* settings, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomizeThemes>()), m_settings(settings) {
    m_ui->setupUi(this);
    setFixedSize(623, 420);
    for (QPushButton* button : {m_ui->m_resetButton, m_ui->m_okButton, m_ui->m_cancelButton}) {
        button->setFixedSize(80, 24);
    }
    styleButtons({m_ui->m_resetButton, m_ui->m_okButton, m_ui->m_cancelButton});
    m_ui->m_okButton->setDefault(true);
    // Runs before the signals are connected, so selecting the active theme and filling the colour
    // boxes reach no slot and m_modified stays false.
    fillThemeComboBox();
    applyFonts();
    connect(m_ui->m_themeComboBox, &QComboBox::currentIndexChanged, this,
            &QCustomThemes::onSelectedThemeChanged);
    // Slot number n must pass row n to colorChanged, because a slot ignores the index it receives
    // and has its row fixed in the header.
    void (QCustomThemes::*const rowSlots[kColorRows])(int) = {
        &QCustomThemes::onBackgroundColorChanged, &QCustomThemes::onBullishAxisColorChanged,
        &QCustomThemes::onBullishColorChanged,    &QCustomThemes::onBearishAxisColorChanged,
        &QCustomThemes::onBearishColorChanged,    &QCustomThemes::onGridLineColorChanged,
        &QCustomThemes::onCrossLineColorChanged,  &QCustomThemes::onBorderColorChanged,
        &QCustomThemes::onAxisXLabelColorChanged, &QCustomThemes::onAxisYLabelColorChanged,
        &QCustomThemes::onChartInfoColorChanged,  &QCustomThemes::onDrawLineColorChanged};
    for (int row = 0; row < kColorRows; ++row) {
        connect(colorComboBox(row), &QComboBox::currentIndexChanged, this, rowSlots[row]);
    }
    connect(m_ui->m_resetButton, &QPushButton::clicked, this, &QCustomThemes::onResetButtonClicked);
    connect(m_ui->m_okButton, &QPushButton::clicked, this, &QCustomThemes::onOKButtonClicked);
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &QCustomThemes::onCancelButtonClicked);
}

// Defined here and not in the header, because deleting m_ui needs the complete
// Ui::CustomizeThemes, which the header only declares.
QCustomThemes::~QCustomThemes() = default;

// Gives null outside 0 .. 11. The loops and slots of this class stay inside that range and use the
// result unchecked.
QColorComboBox* QCustomThemes::colorComboBox(int row) const {
    QColorComboBox* const boxes[kColorRows] = {
        m_ui->m_bkgroundComboBox,    m_ui->m_bullishAxisComboBox, m_ui->m_bullishComboBox,
        m_ui->m_bearishAxisComboBox, m_ui->m_bearishComboBox,     m_ui->m_gridLineComboBox,
        m_ui->m_crossLineComboBox,   m_ui->m_borderComboBox,      m_ui->m_axisXComboBox,
        m_ui->m_axisYComboBox,       m_ui->m_charInfoComboBox,    m_ui->m_drawingsComboBox};
    return row >= 0 && row < kColorRows ? boxes[row] : nullptr;
}

QComboBox* QCustomThemes::themeComboBox() const {
    return m_ui->m_themeComboBox;
}

QChart* QCustomThemes::previewChart() const {
    return m_ui->m_chartWidget;
}

QPushButton* QCustomThemes::resetButton() const {
    return m_ui->m_resetButton;
}

QPushButton* QCustomThemes::okButton() const {
    return m_ui->m_okButton;
}

QPushButton* QCustomThemes::cancelButton() const {
    return m_ui->m_cancelButton;
}

// The comparison is exact and case-sensitive, so "black theme" has no preset. The result points to
// a shared preset object that the caller does not own.
const ThemePreset* QCustomThemes::presetOf(const QString& themeName) {
    if (themeName == QLatin1String("Black Theme")) {
        return &blackThemePreset;
    }
    if (themeName == QLatin1String("White Theme")) {
        return &whiteThemePreset;
    }
    return nullptr;
}

// Without a font map for the current language the form keeps the fonts it has.
void QCustomThemes::applyFonts() {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (fonts) {
        WidgetFontApplier(this, fonts).apply();
    }
}

// Adds one item per theme in the order of themeConfigs(), because onSelectedThemeChanged uses the
// box index directly as an index into that list; sorting or filtering here would load the wrong
// template. Each early return leaves m_section empty, and with an empty section Reset writes
// nothing.
void QCustomThemes::fillThemeComboBox() {
    const std::vector<ThemeConfig>& themes = themeConfigs();
    if (themes.empty()) {
        writeLog(LM_INFO, "Custom Themes - No themes are found in custom themes dialog.");
        updateResetButton();
        return;
    }
    for (const ThemeConfig& theme : themes) {
        m_ui->m_themeComboBox->addItem(QString::fromStdString(theme.ConfigName));
    }
    const ThemeConfig* active = activeThemeConfig();
    if (!active) {
        writeLog(LM_INFO, "Custom Themes - No active theme is found in custom themes dialog.");
        updateResetButton();
        return;
    }
    const int index = m_ui->m_themeComboBox->findText(QString::fromStdString(active->ConfigName),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        writeLog(LM_INFO,
                 "Custom Themes - The active theme is not found in the combo box of the custom themes "
                 "dialog.");
        updateResetButton();
        return;
    }
    m_ui->m_themeComboBox->setCurrentIndex(index);
    loadTemplate(active->MainChartTemplate);
    updatePreview();
    updateResetButton();
}

void QCustomThemes::selectTheme(const std::string& configName) {
    const int index = m_ui->m_themeComboBox->findText(QString::fromStdString(configName),
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        return;
    }
    // The box sends no signal when the index stays the same, so a dialog opened again on the same
    // theme would keep edits the user had cancelled. Calling the slot directly reloads the
    // template in both cases, and the blocker keeps it from running twice when the index does
    // change.
    const QSignalBlocker blocker(m_ui->m_themeComboBox);
    m_ui->m_themeComboBox->setCurrentIndex(index);
    onSelectedThemeChanged(index);
}

// An empty section leaves m_section and the template as they were. Otherwise both change together,
// so that OK and Reset name the section the boxes show.
void QCustomThemes::loadTemplate(const std::string& section) {
    if (section.empty()) {
        writeLog(LM_INFO, "Custom Themes - the active chart section is empty in custom themes dialog.");
        return;
    }
    m_section = section;
    m_chartTemplate = ChartTemplate(section);
    m_chartTemplate.load();
    updateColorComboBoxes();
}

void QCustomThemes::updateColorComboBoxes() {
    for (int row = 0; row < kColorRows; ++row) {
        // Filling a box may fire its slot. That slot touches its own row only and writes back the
        // colour just shown, so rows not yet filled keep their loaded values.
        colorComboBox(row)->setColor((m_chartTemplate.*kRows[row].get)());
    }
}

void QCustomThemes::updatePreview() {
    m_ui->m_chartWidget->setChartTemplate(m_chartTemplate);
}

// Goes by the theme name in the box, so it has to run after the selection has changed.
void QCustomThemes::updateResetButton() {
    m_ui->m_resetButton->setEnabled(presetOf(m_ui->m_themeComboBox->currentText()) != nullptr);
}

void QCustomThemes::onSelectedThemeChanged(int index) {
    const std::vector<ThemeConfig>& themes = themeConfigs();
    if (index < 0 || index >= static_cast<int>(themes.size())) {
        writeLog(LM_INFO, "Custom Themes - the selected theme doesn't exist in the themes repository.");
        updateResetButton();
        return;
    }
    loadTemplate(themes[static_cast<std::size_t>(index)].MainChartTemplate);
    updatePreview();
    // Cleared after loadTemplate and not before, since filling the colour boxes can run
    // colorChanged, which sets the flag.
    m_modified = false;
    updateResetButton();
}

// Runs for a user's choice and for a box filled by code alike; callers that load a template clear
// m_modified afterwards.
void QCustomThemes::colorChanged(int row) {
    (m_chartTemplate.*kRows[row].set)(colorComboBox(row)->color());
    updatePreview();
    m_modified = true;
}

// Takes effect without OK: the colours and four flags are in the settings before the working copy
// changes, so a later Cancel does not bring the old ones back. Does nothing without a preset, a
// settings object or a loaded section.
void QCustomThemes::onResetButtonClicked() {
    const ThemePreset* preset = presetOf(m_ui->m_themeComboBox->currentText());
    IniSetting* ini = m_settings ? m_settings : chartIniSetting();
    if (!preset || !ini || m_section.empty()) {
        return;
    }
    const QString group = QString::fromStdString(m_section);
    const std::pair<const char*, const char*> colors[] = {
        {"BackgroundColor", preset->BackgroundColor}, {"BullishAxisColor", preset->BullishAxisColor},
        {"BullishColor", preset->BullishColor},       {"BearishAxisColor", preset->BearishAxisColor},
        {"BearishColor", preset->BearishColor},       {"GridLineColor", preset->GridLineColor},
        {"CrossLineColor", preset->CrossLineColor},   {"BorderColor", preset->BorderColor},
        {"AxisXLabelColor", preset->AxisXLabelColor}, {"AxisYLabelColor", preset->AxisYLabelColor},
        {"ChartInfoColor", preset->ChartInfoColor},   {"DrawLineColor", preset->DrawLineColor},
    };
    for (const auto& [key, text] : colors) {
        ini->setString(group, QLatin1String(key), QLatin1String(text));
    }
    ini->setBool(group, "BullishFilled", preset->BullishFilled);
    ini->setBool(group, "BearishFilled", preset->BearishFilled);
    ini->setBool(group, "ShowGridLine", preset->ShowGridLine);
    ini->setBool(group, "ShowCrossLine", preset->ShowCrossLine);
    // Has to come before the signal below, so that a listener reading the settings again finds the
    // preset's values.
    ini->sync();
    m_chartTemplate.applyPreset(*preset);
    updateColorComboBoxes();
    updatePreview();
    // The preset's order-line colours and flag are not written yet: an OK after Reset saves them with the
    // rest of the template.
    m_modified = true;
    Q_EMIT onThemeSettingsChanged(m_section);
}

void QCustomThemes::onOKButtonClicked() {
    if (m_modified) {
        // Saved before the signal goes out, because a listener reloads the section by name.
        // Without a change neither happens, and the dialog just closes.
        m_chartTemplate.save();
        Q_EMIT onThemeSettingsChanged(m_section);
    }
    accept();
}

void QCustomThemes::onCancelButtonClicked() {
    reject();
}

void QCustomThemes::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Restores the form's own texts only; theme names were added in code and are not
        // translated. The fonts follow because the font map depends on the language.
        m_ui->retranslateUi(this);
        applyFonts();
    }
    QDialog::changeEvent(event);
}
