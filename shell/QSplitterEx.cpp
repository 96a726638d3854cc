/*
 * Adds the splitter to the history before passing the show event on.
 */
#include "shell/QSplitterEx.h"

QSplitterEx::QSplitterEx(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), BackOffInterface(this) {}

void QSplitterEx::showEvent(QShowEvent* event) {
    pushToBackOffHistory();
    QWidget::showEvent(event);
}
