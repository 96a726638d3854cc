/*
 * Edits the parameters of one indicator and the colour, style and width of its output lines.
 * setIndicator copies the target's values into m_info and shows them; the change slots write each
 * edit to m_info, and OK checks the parameters with refusal before copying m_info back to the
 * target. The slots act only while m_target is set, which keeps the first filling of the widgets
 * from counting as an edit. The caller must keep the target alive while the dialog can still write
 * to it. Parameter limits come from optInputBounds, which uses a fixed range for own indicators
 * and asks TA-Lib about the others.
 */
#include "chart/widgets/QIndicatorProperties.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "shell/QColorComboBox.h"
#include "shell/ShellForms.h"
#include "ta/ta_abstract.h"

#include "ui_IndicatorProperties.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// The line styles the style boxes offer, in the catalogue's names, for translation.
const char* const kStyleNames[] = {
    QT_TRANSLATE_NOOP("IndicatorProperties", "Line"),
    QT_TRANSLATE_NOOP("IndicatorProperties", "DotLine"),
    QT_TRANSLATE_NOOP("IndicatorProperties", "DashLine"),
    QT_TRANSLATE_NOOP("IndicatorProperties", "Dot"),
    QT_TRANSLATE_NOOP("IndicatorProperties", "Histogram"),
};

// Compares by content and translates only names in the list above, in the same
// "IndicatorProperties" context they are marked with. Another name is shown as it is.
QString styleText(const std::string& name) {
    for (const char* known : kStyleNames) {
        if (name == known) {
            return QCoreApplication::translate("IndicatorProperties", known);
        }
    }
    return QString::fromStdString(name);
}

// Writes the value as a template keeps it and reads it back.
double throughTextForm(double value) {
    // The other fields stay at their defaults, as only the number's text form matters here. If
    // nothing can be read back, the result is NaN, which differs from every number, so the
    // comparison in refusal rejects the value.
    IndicatorInfo info;
    info.optInputValues.push_back(value);
    const IndicatorInfo read = parseIndicatorText(formatIndicatorText(info));
    return read.optInputValues.empty() ? std::nan("") : read.optInputValues.front();
}

} // namespace

// Gives no bounds for an unknown indicator, an index outside its parameters or a failed TA-Lib
// query. refusal then skips the whole-number and range checks but still applies the others.
std::optional<OptInputBounds> optInputBounds(const std::string& indicator, int index) {
    const IndicatorDefinition* definition = findIndicatorDefinition(indicator);
    if (!definition || index < 0 || index >= static_cast<int>(definition->optInputs.size())) {
        return std::nullopt;
    }
    OptInputBounds bounds;
    // Answered before TA-Lib is asked: every parameter of an own indicator is a whole number from
    // 1 to 100000.
    if (definition->isOwnIndicator) {
        bounds.minimum = 1;
        bounds.maximum = 100000;
        bounds.integer = true;
        return bounds;
    }
    const TA_FuncHandle* handle = nullptr;
    const TA_OptInputParameterInfo* info = nullptr;
    // The order matters: the handle is valid only once the first call has succeeded, and info only
    // after the second. Both point to data the library owns, so nothing is freed here.
    if (TA_GetFuncHandle(indicator.c_str(), &handle) != TA_SUCCESS ||
        TA_GetOptInputParameterInfo(handle, static_cast<unsigned>(index), &info) != TA_SUCCESS || !info ||
        !info->dataSet) {
        return std::nullopt;
    }
    // dataSet is an untyped pointer and the type field alone tells which struct lies behind it, so
    // each cast must match its case.
    switch (info->type) {
    case TA_OptInput_RealRange: {
        const auto* range = static_cast<const TA_RealRange*>(info->dataSet);
        bounds.minimum = range->min;
        bounds.maximum = range->max;
        break;
    }
    case TA_OptInput_IntegerRange: {
        const auto* range = static_cast<const TA_IntegerRange*>(info->dataSet);
        bounds.minimum = range->min;
        bounds.maximum = range->max;
        bounds.integer = true;
        break;
    }
    // A list allows only its own values, which go into choices; the minimum and maximum are worked
    // out after the switch.
    case TA_OptInput_RealList: {
        const auto* list = static_cast<const TA_RealList*>(info->dataSet);
        for (unsigned i = 0; i < list->nbElement; ++i) {
            bounds.choices.push_back(list->data[i].value);
        }
        break;
    }
    case TA_OptInput_IntegerList: {
        const auto* list = static_cast<const TA_IntegerList*>(info->dataSet);
        for (unsigned i = 0; i < list->nbElement; ++i) {
            bounds.choices.push_back(list->data[i].value);
        }
        bounds.integer = true;
        break;
    }
    }
    // For a list these two only supply the numbers in the message, while the check itself looks in
    // choices. Choices 0 to 8, for example, give a minimum of 0 and a maximum of 8. The test for
    // an empty list is needed because min_element would then return the end iterator, which must
    // not be read.
    if (!bounds.choices.empty()) {
        bounds.minimum = *std::min_element(bounds.choices.begin(), bounds.choices.end());
        bounds.maximum = *std::max_element(bounds.choices.begin(), bounds.choices.end());
    }
    return bounds;
}

// Signals are connected last, so adding the style items, which selects the first one, reaches no
// slot. The size set here is only a start: hideUnusedRows fixes a smaller one when rows are left
// over.
QIndicatorProperties::QIndicatorProperties(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::IndicatorProperties>()) {
    m_ui->setupUi(this);
    setFixedWidth(440);
    setMaximumSize(440, 625);
    styleButtons({m_ui->m_defaultButton, m_ui->m_okButton, m_ui->m_cancelButton});
    m_ui->m_okButton->setDefault(true);
    applyFonts();
    fillStyleComboBoxes();
    connectSignals();
}

QIndicatorProperties::~QIndicatorProperties() = default;

void QIndicatorProperties::applyFonts() {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (fonts) {
        WidgetFontApplier(this, fonts).apply();
    }
}

// The flag's ID goes into the item data, and showInfo and styleChanged work with that ID, so
// neither the item's position nor its translated text matters. Flags with an ID above 16 are not
// offered.
void QIndicatorProperties::fillStyleComboBoxes() {
    const std::vector<OutputParameterFlagName>& flags = outputParameterFlagNames();
    for (int k = 0; k < kOutputBoxes; ++k) {
        QComboBox* box = styleComboBox(k);
        for (const OutputParameterFlagName& flag : flags) {
            if (flag.ID <= 16) {
                box->addItem(styleText(flag.CamelCaseName), flag.ID);
            }
        }
    }
}

// Changes the item texts in place instead of filling the boxes again, so the selection and the IDs
// survive a language change. The name is looked up by ID, since the old text may be in another
// language.
void QIndicatorProperties::translateStyles() {
    const std::vector<OutputParameterFlagName>& flags = outputParameterFlagNames();
    for (int k = 0; k < kOutputBoxes; ++k) {
        QComboBox* box = styleComboBox(k);
        for (int i = 0; i < box->count(); ++i) {
            const int id = box->itemData(i).toInt();
            const auto it =
                std::find_if(flags.begin(), flags.end(), [id](const auto& f) { return f.ID == id; });
            if (it != flags.end()) {
                box->setItemText(i, styleText(it->CamelCaseName));
            }
        }
    }
}

// In each table the slot at a position must be the one for the widget with that index, or an edit
// would land in another row.
void QIndicatorProperties::connectSignals() {
    void (QIndicatorProperties::*const edits[kParameterRows])(const QString&) = {
        &QIndicatorProperties::onEdit1TextChanged, &QIndicatorProperties::onEdit2TextChanged,
        &QIndicatorProperties::onEdit3TextChanged, &QIndicatorProperties::onEdit4TextChanged,
        &QIndicatorProperties::onEdit5TextChanged, &QIndicatorProperties::onEdit6TextChanged,
        &QIndicatorProperties::onEdit7TextChanged, &QIndicatorProperties::onEdit8TextChanged};
    for (int i = 0; i < kParameterRows; ++i) {
        // textChanged also fires when the program sets the text, unlike textEdited. That is why
        // editChanged has to test m_target.
        connect(parameterEdit(i), &QLineEdit::textChanged, this, edits[i]);
    }
    void (QIndicatorProperties::*const colors[kOutputBoxes])(int) = {
        &QIndicatorProperties::onColorComboBox1Changed, &QIndicatorProperties::onColorComboBox2Changed,
        &QIndicatorProperties::onColorComboBox3Changed, &QIndicatorProperties::onColorComboBox4Changed,
        &QIndicatorProperties::onColorComboBox5Changed};
    void (QIndicatorProperties::*const styles[kOutputBoxes])(int) = {
        &QIndicatorProperties::onStyleComboBox1Changed, &QIndicatorProperties::onStyleComboBox2Changed,
        &QIndicatorProperties::onStyleComboBox3Changed, &QIndicatorProperties::onStyleComboBox4Changed,
        &QIndicatorProperties::onStyleComboBox5Changed};
    void (QIndicatorProperties::*const widths[kOutputBoxes])(int) = {
        &QIndicatorProperties::onWidthSpinBox1Changed, &QIndicatorProperties::onWidthSpinBox2Changed,
        &QIndicatorProperties::onWidthSpinBox3Changed, &QIndicatorProperties::onWidthSpinBox4Changed,
        &QIndicatorProperties::onWidthSpinBox5Changed};
    for (int k = 0; k < kOutputBoxes; ++k) {
        connect(colorComboBox(k), &QComboBox::currentIndexChanged, this, colors[k]);
        connect(styleComboBox(k), &QComboBox::currentIndexChanged, this, styles[k]);
        connect(widthSpinBox(k), &QSpinBox::valueChanged, this, widths[k]);
    }
    connect(m_ui->m_defaultButton, &QPushButton::clicked, this,
            &QIndicatorProperties::onDefaultButtonClicked);
    connect(m_ui->m_okButton, &QPushButton::clicked, this, &QIndicatorProperties::onOKButtonClicked);
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &QIndicatorProperties::onCancelButtonClicked);
}

// Gives null for a row out of range. Callers loop below m_parameterRows, which setIndicator limits
// to kParameterRows, and so use the result unchecked.
QLineEdit* QIndicatorProperties::parameterEdit(int row) const {
    QLineEdit* const edits[kParameterRows] = {m_ui->m_optInParam1LineEdit, m_ui->m_optInParam2LineEdit,
                                              m_ui->m_optInParam3LineEdit, m_ui->m_optInParam4LineEdit,
                                              m_ui->m_optInParam5LineEdit, m_ui->m_optInParam6LineEdit,
                                              m_ui->m_optInParam7LineEdit, m_ui->m_optInParam8LineEdit};
    return row >= 0 && row < kParameterRows ? edits[row] : nullptr;
}

QLabel* QIndicatorProperties::parameterLabel(int row) const {
    QLabel* const labels[kParameterRows] = {m_ui->m_optInParam1Label, m_ui->m_optInParam2Label,
                                            m_ui->m_optInParam3Label, m_ui->m_optInParam4Label,
                                            m_ui->m_optInParam5Label, m_ui->m_optInParam6Label,
                                            m_ui->m_optInParam7Label, m_ui->m_optInParam8Label};
    return row >= 0 && row < kParameterRows ? labels[row] : nullptr;
}

// The same index means the same output in outputBox, colorComboBox, styleComboBox and
// widthSpinBox, and in m_info.outputStyles.
QGroupBox* QIndicatorProperties::outputBox(int index) const {
    QGroupBox* const boxes[kOutputBoxes] = {m_ui->m_outSeries1GroupBox, m_ui->m_outSeries2GroupBox,
                                            m_ui->m_outSeries3GroupBox, m_ui->m_outSeries4GroupBox,
                                            m_ui->m_outSeries5GroupBox};
    return index >= 0 && index < kOutputBoxes ? boxes[index] : nullptr;
}

QGroupBox* QIndicatorProperties::parametersBox() const {
    return m_ui->m_optParamsGroupBox;
}

QColorComboBox* QIndicatorProperties::colorComboBox(int index) const {
    QColorComboBox* const boxes[kOutputBoxes] = {m_ui->m_colorComboBox1, m_ui->m_colorComboBox2,
                                                 m_ui->m_colorComboBox3, m_ui->m_colorComboBox4,
                                                 m_ui->m_colorComboBox5};
    return index >= 0 && index < kOutputBoxes ? boxes[index] : nullptr;
}

QComboBox* QIndicatorProperties::styleComboBox(int index) const {
    QComboBox* const boxes[kOutputBoxes] = {m_ui->m_styleComboBox1, m_ui->m_styleComboBox2,
                                            m_ui->m_styleComboBox3, m_ui->m_styleComboBox4,
                                            m_ui->m_styleComboBox5};
    return index >= 0 && index < kOutputBoxes ? boxes[index] : nullptr;
}

QSpinBox* QIndicatorProperties::widthSpinBox(int index) const {
    QSpinBox* const boxes[kOutputBoxes] = {m_ui->m_widthSpinBox1, m_ui->m_widthSpinBox2,
                                           m_ui->m_widthSpinBox3, m_ui->m_widthSpinBox4,
                                           m_ui->m_widthSpinBox5};
    return index >= 0 && index < kOutputBoxes ? boxes[index] : nullptr;
}

QPushButton* QIndicatorProperties::defaultButton() const {
    return m_ui->m_defaultButton;
}

QPushButton* QIndicatorProperties::okButton() const {
    return m_ui->m_okButton;
}

QPushButton* QIndicatorProperties::cancelButton() const {
    return m_ui->m_cancelButton;
}

// Meant for one call per dialog object, since hidden rows are not shown again and the size is not
// restored. With a null target only the title changes, and OK then closes without writing
// anything.
void QIndicatorProperties::setIndicator(const QString& title, IndicatorInfoWithNames* target) {
    m_target = nullptr;
    setWindowTitle(title);
    if (!target) {
        return;
    }
    m_name = target->name;
    // Names beyond the rows the form has get no row; their values stay in m_info and go back to
    // the target unchanged unless Default replaces them.
    m_parameterRows = std::min<int>(static_cast<int>(target->optInputNames.size()), kParameterRows);
    m_outputRows = std::min<int>(static_cast<int>(target->outputNames.size()), kOutputBoxes);
    hideUnusedRows(m_parameterRows, m_outputRows);
    for (int i = 0; i < m_parameterRows; ++i) {
        parameterLabel(i)->setText(
            QString::fromStdString(target->optInputNames[static_cast<std::size_t>(i)]));
    }
    for (int k = 0; k < m_outputRows; ++k) {
        outputBox(k)->setTitle(QString::fromStdString(target->outputNames[static_cast<std::size_t>(k)]));
    }
    // A copy, so the target keeps its old values until OK and Cancel has nothing to undo.
    m_info = target->info;
    showInfo();
    // Set last, so filling the rows above marks nothing modified.
    m_target = target;
}

// Stops at the shorter of rows and values, so a name without a value leaves its row unfilled. It
// also runs from the Default button while m_target is set; the slots then write what the widgets
// show back into m_info.
void QIndicatorProperties::showInfo() {
    for (int j = 0; j < m_parameterRows && j < static_cast<int>(m_info.optInputValues.size()); ++j) {
        // Six significant digits: 14 is shown as "14" and 0.123456789 as "0.123457".
        parameterEdit(j)->setText(
            QString::number(m_info.optInputValues[static_cast<std::size_t>(j)], 'g', 6));
    }
    for (int k = 0; k < m_outputRows && k < static_cast<int>(m_info.outputStyles.size()); ++k) {
        const OutputStyle style = m_info.outputStyles[static_cast<std::size_t>(k)];
        colorComboBox(k)->setColor(QColor(style.red, style.green, style.blue));
        // findData gives -1 for a flag the box does not offer, which clears the selection. While
        // setIndicator fills the form the slot is off, so m_info still holds the original flag.
        styleComboBox(k)->setCurrentIndex(styleComboBox(k)->findData(style.flag));
        widthSpinBox(k)->setValue(style.width);
    }
}

// Closes the space of unused rows by moving widgets by hand, measured from their current
// positions. A second call would subtract from a form that is already smaller.
void QIndicatorProperties::hideUnusedRows(int parameters, int outputs) {
    int shrink = 0;
    if (parameters < kParameterRows) {
        for (int i = parameters; i < kParameterRows; ++i) {
            parameterLabel(i)->hide();
            parameterEdit(i)->hide();
        }
        // Each row counts as a label plus an edit in height. With 8 rows, 3 of them used, and
        // heights of, say, 20 and 24, the box loses 5 * 44 = 220 pixels.
        shrink = (kParameterRows - parameters) * (parameterLabel(0)->height() + parameterEdit(0)->height());
        QGroupBox* box = parametersBox();
        box->resize(box->width(), box->height() - shrink);
    }
    int gap = 0;
    // The gap is the distance from the last used box to the last box of all, which covers the
    // hidden boxes with their spacing. With 5 boxes placed 90 pixels apart and 2 used, it is the y
    // of box 4 minus the y of box 1, or 270, the room of three boxes.
    if (outputs < kOutputBoxes) {
        for (int k = outputs; k < kOutputBoxes; ++k) {
            outputBox(k)->hide();
        }
        // Without any output every box goes, with the space between the last box and the buttons.
        const int from = outputs > 0 ? outputBox(outputs - 1)->y()
                                     : outputBox(0)->y() - (outputBox(1)->y() - outputBox(0)->y());
        gap = outputBox(kOutputBoxes - 1)->y() - from;
    }
    // Must come after the gap is measured. Moving the used boxes first would add shrink to the
    // gap, and the buttons would then rise by it twice.
    if (shrink > 0) {
        for (int k = 0; k < outputs; ++k) {
            outputBox(k)->move(outputBox(k)->x(), outputBox(k)->y() - shrink);
        }
    }
    // The buttons and the window's lower edge go up by the same amount, so the margin below the
    // buttons stays as it was.
    const int total = shrink + gap;
    if (total > 0) {
        for (QPushButton* button : {m_ui->m_defaultButton, m_ui->m_okButton, m_ui->m_cancelButton}) {
            button->move(button->x(), button->y() - total);
        }
        setFixedSize(width(), height() - total);
    }
}

void QIndicatorProperties::editChanged(int row, const QString& text) {
    if (!m_target) {
        return;
    }
    m_modified = true;
    if (row < static_cast<int>(m_info.optInputValues.size())) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        m_info.optInputValues[static_cast<std::size_t>(row)] = ok ? value : 0.0;
    }
}

// Only red, green and blue are stored; a style shown without an entry in outputStyles still marks
// the dialog modified but stores nothing.
void QIndicatorProperties::colorChanged(int index) {
    if (!m_target) {
        return;
    }
    m_modified = true;
    if (index < static_cast<int>(m_info.outputStyles.size())) {
        const QColor color = colorComboBox(index)->color();
        OutputStyle& style = m_info.outputStyles[static_cast<std::size_t>(index)];
        style.red = color.red();
        style.green = color.green();
        style.blue = color.blue();
    }
}

// Stores the ID from the item data, not the position in the box; no selection is stored as 0.
void QIndicatorProperties::styleChanged(int index) {
    if (!m_target) {
        return;
    }
    m_modified = true;
    if (index < static_cast<int>(m_info.outputStyles.size())) {
        QComboBox* box = styleComboBox(index);
        m_info.outputStyles[static_cast<std::size_t>(index)].flag =
            box->currentIndex() >= 0 ? box->currentData().toInt() : 0;
    }
}

void QIndicatorProperties::widthChanged(int index, int value) {
    if (!m_target) {
        return;
    }
    m_modified = true;
    if (index < static_cast<int>(m_info.outputStyles.size())) {
        m_info.outputStyles[static_cast<std::size_t>(index)].width = value;
    }
}

// Returns the message for the first bad row, or an empty string when OK may go ahead. It reads the
// edits and not m_info, where unreadable text has already become 0.0. All shown parameters with a
// value are checked, even if only a colour was changed.
QString QIndicatorProperties::refusal() const {
    for (int row = 0; row < m_parameterRows && row < static_cast<int>(m_info.optInputValues.size()); ++row) {
        const QString name = parameterLabel(row)->text();
        const QString text = parameterEdit(row)->text().trimmed();
        if (text.isEmpty()) {
            return tr("Please enter a value for %1.").arg(name);
        }
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            return tr("The value of %1 is not a number.").arg(name);
        }
        if (const std::optional<OptInputBounds> bounds = optInputBounds(m_name, row)) {
            // For example, 14.5 is cut to 14 and refused, while "14.0" passes.
            if (bounds->integer && value != std::trunc(value)) {
                return tr("The value of %1 must be a whole number.").arg(name);
            }
            // A list needs an exact match with one of its values. A range includes both ends, so
            // for an own indicator 1 and 100000 pass while 0 and 100001 are refused.
            if (!bounds->choices.empty()) {
                if (std::find(bounds->choices.begin(), bounds->choices.end(), value) ==
                    bounds->choices.end()) {
                    return tr("The value of %1 must lie between %2 and %3.")
                        .arg(name, QString::number(bounds->minimum, 'g', 10),
                             QString::number(bounds->maximum, 'g', 10));
                }
            } else if (value < bounds->minimum || value > bounds->maximum) {
                return tr("The value of %1 must lie between %2 and %3.")
                    .arg(name, QString::number(bounds->minimum, 'g', 10),
                         QString::number(bounds->maximum, 'g', 10));
            }
        }
        // Keeps a template from silently changing what the user typed: with 6 significant digits
        // 12.34567 would come back as 12.3457, so it is refused. A value as showInfo displays it
        // already has no more than 6 digits.
        if (throughTextForm(value) != value) {
            return tr("The value of %1 has more digits than a chart template keeps (6 significant digits).")
                .arg(name);
        }
    }
    return QString();
}

// Changes only m_info and the widgets; the target waits for OK. An empty name in the result means
// there are no defaults for this indicator, and the current edits stay.
void QIndicatorProperties::onDefaultButtonClicked() {
    if (!m_target) {
        return;
    }
    const IndicatorInfoWithNames defaults = defaultIndicatorInfo(m_name);
    if (defaults.name.empty()) {
        return;
    }
    m_info = defaults.info;
    showInfo();
    // Set explicitly, because the widgets send no signal when a default equals what they already
    // show.
    m_modified = true;
}

// Without an edit the values are not checked and the target is not written. With a problem the
// method returns before done, so the dialog stays open with the user's input.
void QIndicatorProperties::onOKButtonClicked() {
    if (m_modified && m_target) {
        const QString problem = refusal();
        if (!problem.isEmpty()) {
            showMessageBox(QMessageBox::Warning, tr("Warning"), problem);
            return;
        }
        // Only the values and styles go back; the target's names are left alone. Clearing m_target
        // afterwards makes the change slots ignore any later signal, so the target is written
        // once.
        m_target->info = m_info;
        m_modified = false;
        m_target = nullptr;
    }
    done(QDialog::Accepted);
}

void QIndicatorProperties::onCancelButtonClicked() {
    done(QDialog::Rejected);
}

void QIndicatorProperties::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts come back in the new language; the set's names and the title stay.
        const QString title = windowTitle();
        // retranslateUi overwrites labels and titles with the form's own strings, so the
        // indicator's names are saved first and put back after it.
        QStringList labels;
        QStringList titles;
        for (int i = 0; i < m_parameterRows; ++i) {
            labels << parameterLabel(i)->text();
        }
        for (int k = 0; k < m_outputRows; ++k) {
            titles << outputBox(k)->title();
        }
        m_ui->retranslateUi(this);
        // The name is tested too because m_target is null again after OK. Before any indicator is
        // set, the form's translated title is left in place.
        if (m_target || !m_name.empty()) {
            setWindowTitle(title);
            for (int i = 0; i < m_parameterRows; ++i) {
                parameterLabel(i)->setText(labels[i]);
            }
            for (int k = 0; k < m_outputRows; ++k) {
                outputBox(k)->setTitle(titles[k]);
            }
        }
        // The style items were added in code, so retranslateUi does not reach them.
        translateStyles();
        applyFonts();
    }
    QDialog::changeEvent(event);
}
