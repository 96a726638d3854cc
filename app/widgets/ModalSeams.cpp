/*
 * Each wrapper looks up a replaceable function held for the whole process and calls it if it has a
 * target, otherwise it opens the real Qt dialog. The setters overwrite that function, so a
 * replacement stays in force for all later calls until the next set.
 */
#include "app/widgets/ModalSeams.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>

namespace {

// Returns a reference so that the setter and runDialog work on the same object, which is
// constructed on first use.
DialogRunner& dialogRunner() {
    static DialogRunner runner;
    return runner;
}

FileDialogAnswerer& fileDialogAnswerer() {
    static FileDialogAnswerer answerer;
    return answerer;
}

ColorDialogAnswerer& colorDialogAnswerer() {
    static ColorDialogAnswerer answerer;
    return answerer;
}

} // namespace

void setDialogRunner(DialogRunner runner) {
    dialogRunner() = std::move(runner);
}

int runDialog(QDialog& dialog) {
    if (const DialogRunner& runner = dialogRunner()) {
        // Called through the reference, so a runner must not call setDialogRunner while it runs:
        // that would replace the function being executed.
        return runner(dialog);
    }
    return dialog.exec();
}

void setFileDialogAnswerer(FileDialogAnswerer answerer) {
    fileDialogAnswerer() = std::move(answerer);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter) {
    if (const FileDialogAnswerer& answerer = fileDialogAnswerer()) {
        return answerer(FileDialogRequest{parent, caption, directory, filter});
    }
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

void setColorDialogAnswerer(ColorDialogAnswerer answerer) {
    colorDialogAnswerer() = std::move(answerer);
}

QColor getColor(const QColor& initial, QWidget* parent) {
    if (const ColorDialogAnswerer& answerer = colorDialogAnswerer()) {
        return answerer(initial, parent);
    }
    return QColorDialog::getColor(initial, parent);
}
