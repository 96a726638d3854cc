#pragma once
// The theme dialog: the user picks one of the colour themes and edits the twelve colours of its main chart
// template, watching a preview chart with a fixed demo series. Reset restores the built-in preset of the
// two themes that have one ("White Theme", "Black Theme"): it writes the preset's colours and flags to the
// template at once, and a following OK saves the whole preset (its order-line colours too). Reset is
// disabled for a theme without a preset. OK saves a changed template and says so with
// onThemeSettingsChanged, which makes the main chart reload it.
//
// The main window makes the dialog once, keeps it, and calls selectTheme with the current theme's name
// before every run (runDialog, app/widgets/ModalSeams.h). Main thread only.

#include "chart/model/ChartTemplate.h"

#include <QDialog>

#include <memory>
#include <string>

class IniSetting;
class QChart;
class QColorComboBox;
class QComboBox;
class QPushButton;

namespace Ui {
class CustomizeThemes;
}

class QCustomThemes : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QCustomThemes)

public:
    static constexpr int kColorRows = 12;

    QCustomThemes(IniSetting* settings, QWidget* parent = nullptr);
    ~QCustomThemes() override;

    // Makes the theme of that name current and loads its template; nothing for an unknown name.
    void selectTheme(const std::string& configName);

    bool isModified() const { return m_modified; }
    const std::string& section() const { return m_section; }
    const ChartTemplate& editedTemplate() const { return m_chartTemplate; }
    // The preset of a theme name, null for a theme without one.
    static const ThemePreset* presetOf(const QString& themeName);

    // The form's widgets, for tests; row 0 .. 11 in the order of the form.
    QColorComboBox* colorComboBox(int row) const;
    QComboBox* themeComboBox() const;
    QChart* previewChart() const;
    QPushButton* resetButton() const;
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;

Q_SIGNALS:
    void onThemeSettingsChanged(const std::string& chartSection);

public Q_SLOTS:
    void onSelectedThemeChanged(int index);
    void onBackgroundColorChanged(int) { colorChanged(0); }
    void onBullishAxisColorChanged(int) { colorChanged(1); }
    void onBullishColorChanged(int) { colorChanged(2); }
    void onBearishAxisColorChanged(int) { colorChanged(3); }
    void onBearishColorChanged(int) { colorChanged(4); }
    void onGridLineColorChanged(int) { colorChanged(5); }
    void onCrossLineColorChanged(int) { colorChanged(6); }
    void onBorderColorChanged(int) { colorChanged(7); }
    void onAxisXLabelColorChanged(int) { colorChanged(8); }
    void onAxisYLabelColorChanged(int) { colorChanged(9); }
    void onChartInfoColorChanged(int) { colorChanged(10); }
    void onDrawLineColorChanged(int) { colorChanged(11); }
    void onResetButtonClicked();
    void onOKButtonClicked();
    void onCancelButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFonts();
    void fillThemeComboBox();
    void loadTemplate(const std::string& section);
    void updateColorComboBoxes();
    void updatePreview();
    void updateResetButton();
    void colorChanged(int row);

    std::unique_ptr<Ui::CustomizeThemes> m_ui;
    bool m_modified = false;
    IniSetting* m_settings;
    std::string m_section;
    ChartTemplate m_chartTemplate;
};
