#pragma once
// The dialog in which the user sets the optional-input values and the style (colour, line style, width) of
// each output of one indicator before it is added to a chart or when it is modified. It edits a copy of the
// caller's parameter set and writes the copy back only when OK is pressed after a change; OK then refuses
// an empty value, a value that is not a number, one outside the indicator's bounds and one with more
// digits than a chart template keeps, saying which. "Default" restores the indicator's default set.
//
// The form shows at most eight optional inputs and five outputs and hides the rows a set does not use,
// shrinking the dialog. Run it through runDialog (app/widgets/ModalSeams.h).

#include "chart/model/IndicatorCatalogue.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

class QComboBox;
class QColorComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace Ui {
class IndicatorProperties;
}

// The values an optional input of an indicator accepts.
struct OptInputBounds {
    double minimum = 0;
    double maximum = 0;
    bool integer = false;
    std::vector<double> choices; // a list input accepts only these values; empty for a range
};

// The bounds of optional input `index` of the named indicator: the indicator library's range or list, or
// whole numbers from 1 to 100000 for the periods of the program's own indicators. Empty for an unknown
// indicator or index.
std::optional<OptInputBounds> optInputBounds(const std::string& indicator, int index);

class QIndicatorProperties : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QIndicatorProperties)

public:
    static constexpr int kParameterRows = 8;
    static constexpr int kOutputBoxes = 5;

    explicit QIndicatorProperties(QWidget* parent = nullptr);
    ~QIndicatorProperties() override;

    // Prepares the dialog for one set (not owned; it must outlive the dialog's run).
    void setIndicator(const QString& title, IndicatorInfoWithNames* target);

    bool isModified() const { return m_modified; }
    const IndicatorInfo& editedInfo() const { return m_info; }

    // The form's widgets, for tests.
    QLineEdit* parameterEdit(int row) const;
    QLabel* parameterLabel(int row) const;
    QGroupBox* outputBox(int index) const;
    QGroupBox* parametersBox() const;
    QColorComboBox* colorComboBox(int index) const;
    QComboBox* styleComboBox(int index) const;
    QSpinBox* widthSpinBox(int index) const;
    QPushButton* defaultButton() const;
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;

public Q_SLOTS:
    void onEdit1TextChanged(const QString& text) { editChanged(0, text); }
    void onEdit2TextChanged(const QString& text) { editChanged(1, text); }
    void onEdit3TextChanged(const QString& text) { editChanged(2, text); }
    void onEdit4TextChanged(const QString& text) { editChanged(3, text); }
    void onEdit5TextChanged(const QString& text) { editChanged(4, text); }
    void onEdit6TextChanged(const QString& text) { editChanged(5, text); }
    void onEdit7TextChanged(const QString& text) { editChanged(6, text); }
    void onEdit8TextChanged(const QString& text) { editChanged(7, text); }
    void onColorComboBox1Changed(int) { colorChanged(0); }
    void onColorComboBox2Changed(int) { colorChanged(1); }
    void onColorComboBox3Changed(int) { colorChanged(2); }
    void onColorComboBox4Changed(int) { colorChanged(3); }
    void onColorComboBox5Changed(int) { colorChanged(4); }
    void onStyleComboBox1Changed(int) { styleChanged(0); }
    void onStyleComboBox2Changed(int) { styleChanged(1); }
    void onStyleComboBox3Changed(int) { styleChanged(2); }
    void onStyleComboBox4Changed(int) { styleChanged(3); }
    void onStyleComboBox5Changed(int) { styleChanged(4); }
    void onWidthSpinBox1Changed(int value) { widthChanged(0, value); }
    void onWidthSpinBox2Changed(int value) { widthChanged(1, value); }
    void onWidthSpinBox3Changed(int value) { widthChanged(2, value); }
    void onWidthSpinBox4Changed(int value) { widthChanged(3, value); }
    void onWidthSpinBox5Changed(int value) { widthChanged(4, value); }
    void onDefaultButtonClicked();
    void onOKButtonClicked();
    void onCancelButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyFonts();
    void fillStyleComboBoxes();
    void connectSignals();
    void hideUnusedRows(int parameters, int outputs);
    // Shows the copy's values and styles in the rows in use.
    void showInfo();
    void editChanged(int row, const QString& text);
    void colorChanged(int index);
    void styleChanged(int index);
    void widthChanged(int index, int value);
    // The first refusal of the values in the rows, empty when every value may be kept.
    QString refusal() const;
    void translateStyles();

    std::unique_ptr<Ui::IndicatorProperties> m_ui;
    bool m_modified = false;
    IndicatorInfo m_info;
    IndicatorInfoWithNames* m_target = nullptr;
    std::string m_name; // the indicator whose set is edited
    int m_parameterRows = 0;
    int m_outputRows = 0;
};
