#pragma once
// The one style sheet of the forms' push buttons: a 1-pixel border with a
// 4-pixel radius over a vertical grey gradient that reverses while pressed.
// Flat buttons keep the border. The default button's border is #8f6f91 in the
// highlighted variant and #8f8f91 in the plain one.

#include <QString>

QString pushButtonStyleSheet(int minWidth = 50, bool highlightDefault = false);
