/*
 * Builds the Qt style sheet text for push buttons from a minimum width and a choice of
 * default-button border.
 */
#include "app/widgets/FormStyle.h"

QString pushButtonStyleSheet(int minWidth, bool highlightDefault) {
    // Pressing a button swaps the two gradient colours. Without highlighting, %2 receives the
    // ordinary border colour #8f8f91, so the default button's border looks like the others.
    return QStringLiteral("QPushButton { border: 1px solid #8f8f91; border-radius: 4px;"
                          " background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                          "stop: 0 #f6f7fa, stop: 1 #dadbde);"
                          " min-width: %1px; }"
                          " QPushButton:pressed { background-color: qlineargradient(x1: 0, "
                          "y1: 0, x2: 0, y2: 1,"
                          " stop: 0 #dadbde, stop: 1 #f6f7fa); }"
                          " QPushButton:flat { border: 1px solid #8f8f91; }"
                          " QPushButton:default { border-color: %2; }")
        .arg(minWidth)
        .arg(highlightDefault ? QStringLiteral("#8f6f91") : QStringLiteral("#8f8f91"));
}
