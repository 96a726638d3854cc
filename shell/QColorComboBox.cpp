/*
 * Fills a combo box with a fixed palette and lets the index slot react to changes of the
 * selection, whether the user or code makes them. For a colour entry the slot only remembers the
 * index; for entry 0 it asks for a colour and selects again, which runs the same slot a second
 * time from within itself. The palette order fixes the entry numbers: palette index n is entry n +
 * 1.
 */
#include "shell/QColorComboBox.h"

#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"

#include <QPixmap>

const std::vector<std::pair<QString, QColor>>& QColorComboBox::palette() {
    // English names in every language, fixed before any translation is installed.
    static const std::vector<std::pair<QString, QColor>> colours = {
        {QStringLiteral("Black"), QColor(Qt::black)},
        {QStringLiteral("Red"), QColor(Qt::red)},
        {QStringLiteral("Green"), QColor(Qt::green)},
        {QStringLiteral("Blue"), QColor(Qt::blue)},
        {QStringLiteral("Cyan"), QColor(Qt::cyan)},
        {QStringLiteral("Magenta"), QColor(Qt::magenta)},
        {QStringLiteral("Yellow"), QColor(Qt::yellow)},
        {QStringLiteral("DarkYellow"), QColor(Qt::darkYellow)},
        {QStringLiteral("DarkBlue"), QColor(Qt::darkBlue)},
        {QStringLiteral("DarkMagenta"), QColor(Qt::darkMagenta)},
        {QStringLiteral("DarkRed"), QColor(Qt::darkRed)},
        {QStringLiteral("DarkGreen"), QColor(Qt::darkGreen)},
        {QStringLiteral("DarkCyan"), QColor(Qt::darkCyan)},
        {QStringLiteral("Royal"), QColor(QStringLiteral("#0000A0"))},
        {QStringLiteral("Orange"), QColor(QStringLiteral("#FF8000"))},
        {QStringLiteral("Violet"), QColor(QStringLiteral("#8000FF"))},
        {QStringLiteral("Pink"), QColor(QStringLiteral("#FF0080"))},
        {QStringLiteral("White"), QColor(Qt::white)},
        {QStringLiteral("LightGray"), QColor(Qt::lightGray)},
        {QStringLiteral("Gray"), QColor(Qt::gray)},
        {QStringLiteral("LightYellow"), QColor(QStringLiteral("#FFFF80"))},
        {QStringLiteral("LightCyan"), QColor(QStringLiteral("#80FFFF"))},
        {QStringLiteral("LightMagenta"), QColor(QStringLiteral("#FF80FF"))},
        {QStringLiteral("DarkGray"), QColor(Qt::darkGray)},
    };
    return colours;
}

QIcon QColorComboBox::colorIcon(const QColor& color) {
    QPixmap swatch(16, 16);
    swatch.fill(color);
    return QIcon(swatch);
}

QColorComboBox::QColorComboBox(QWidget* parent) : QComboBox(parent) {
    addItem(tr("Custom Color..."));
    for (const auto& [name, colour] : palette()) {
        addItem(colorIcon(colour), name, colour);
    }
    // Connected after the entries exist: building the box never opens the colour dialog.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QColorComboBox::onCurrentIndexChanged);
    // The first addItem made entry 0 current, so this is a real change: Black is selected and the
    // slot stores 1.
    setCurrentIndex(1);
}

void QColorComboBox::setColor(const QColor& color) {
    for (int i = 1; i < count(); ++i) {
        const QVariant data = itemData(i, Qt::UserRole);
        // The type check comes first because data of another type would convert to an invalid
        // QColor, which could equal an invalid argument.
        if (data.metaType() == QMetaType::fromType<QColor>() && data.value<QColor>() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    // The first colour added this way becomes entry 25, and a later call finds it in the loop
    // above. name() leaves out the alpha, so two colours that differ only in algha get separate
    // entries with the same text.
    addItem(colorIcon(color), color.name().toUpper(), color);
    setCurrentIndex(count() - 1);
}

QColor QColorComboBox::color() const {
    const QVariant data = currentData(Qt::UserRole);
    // Entry 0 has no data and an empty selection yields an invalid QVariant; both end here.
    if (data.metaType() != QMetaType::fromType<QColor>()) {
        return QColor(Qt::black);
    }
    return data.value<QColor>();
}

void QColorComboBox::onCurrentIndexChanged(int index) {
    if (index != 0) {
        // Index -1 means that nothing is selected, so it is not kept as a place to return to.
        if (index > 0) {
            m_previousIndex = index;
        }
        return;
    }
    writeLog(LM_DEBUG, "selected index = %d", index);
    const QColor chosen = getColor(QColor(), this);
    if (!chosen.isValid()) {
        // Cancelled: back to the colour shown before.
        setCurrentIndex(m_previousIndex);
        return;
    }
    setColor(chosen);
}
