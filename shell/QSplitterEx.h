#pragma once
// The splitter that serves as the main window's chart page; it enters the tab-page history whenever it
// is shown.

#include "shell/BackOffInterface.h"

#include <QSplitter>

class QSplitterEx : public QSplitter, public BackOffInterface {
public:
    QSplitterEx(Qt::Orientation orientation, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(QSplitterEx)

protected:
    void showEvent(QShowEvent* event) override;
};
