#pragma once
// What the shell's dialogs do alike with their forms.

#include <QPushButton>

#include <initializer_list>

// The forms' push-button style sheet (app/widgets/FormStyle.h) with min-width 50px on each button.
void styleButtons(std::initializer_list<QPushButton*> buttons, bool highlightDefault = false);
