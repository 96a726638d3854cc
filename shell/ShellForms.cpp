/*
 * Builds one push-button style sheet and sets it on every button in the list.
 */
#include "shell/ShellForms.h"

#include "app/widgets/FormStyle.h"

void styleButtons(std::initializer_list<QPushButton*> buttons, bool highlightDefault) {
    const QString style = pushButtonStyleSheet(50, highlightDefault);
    for (QPushButton* button : buttons) {
        button->setStyleSheet(style);
    }
}
