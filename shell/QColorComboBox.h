#pragma once
// The colour picker of the settings dialogs: entry 0 "Custom Color..." opens the colour dialog (through
// the seam of app/widgets/ModalSeams.h), entries 1 to 24 are the fixed palette with 16 x 16 swatches, and
// a colour outside the palette is appended under its upper-case hexadecimal name. Each entry's colour is
// its Qt::UserRole data. A cancelled colour dialog puts the previous entry back, so no invalid colour is
// ever selected.

#include <QColor>
#include <QComboBox>
#include <QIcon>

#include <utility>
#include <vector>

class QColorComboBox : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QColorComboBox)

public:
    explicit QColorComboBox(QWidget* parent = nullptr);

    // Selects the entry whose colour equals this one exactly (colour model, alpha and components), or appends
    // one.
    void setColor(const QColor& color);
    // The current entry's colour; black when there is none or it holds no colour.
    QColor color() const;

    // The 24 named colours, in entry order.
    static const std::vector<std::pair<QString, QColor>>& palette();
    static QIcon colorIcon(const QColor& color);

public Q_SLOTS:
    void onCurrentIndexChanged(int index);

private:
    int m_previousIndex = 1; // the entry to go back to when the colour dialog is cancelled
};
