#pragma once
// The modal seams beside setMessageBoxAnswerer (WindowHelpers.h): every modal dialog run, every file
// dialog and every colour dialog of the program goes through one of these functions, so that a headless
// test can answer it in place of a person. Without an answerer each function runs the real thing.
//
// Windows:
//   OrderTicket ticket(...);
//   if (runDialog(ticket) == QDialog::Accepted) { ... }                  // instead of ticket.exec()
//   const QString path = getSaveFileName(this, tr("Save As"), QString(), filter);
//   const QColor colour = getColor(QColor(), this);                      // invalid when cancelled
//
// Tests:
//   setDialogRunner([](QDialog& dialog) { dialog.show(); /* click, type */ return dialog.result(); });
//   setFileDialogAnswerer([&](const FileDialogRequest&) { return tempDir.filePath("orders.csv"); });
//   setColorDialogAnswerer([](const QColor&, QWidget*) { return QColor(255, 128, 0); });
//   ... and an empty function afterwards (in cleanup()) to restore the real dialogs.

#include <QColor>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Dialog runs
// -------------------------------------------------------------------------------------------

// Answers a fully built dialog in place of its modal run; returns what exec() would have returned. A
// runner may show the dialog, drive it with QTest at event positions and return dialog.result().
using DialogRunner = std::function<int(QDialog& dialog)>;

void setDialogRunner(DialogRunner runner);
// dialog.exec(), or the runner while one is set.
int runDialog(QDialog& dialog);

// File dialogs
// ------------------------------------------------------------------------------------------

// What a window asked a file dialog for.
struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
};

// Returns the chosen path, or an empty text for a cancelled dialog.
using FileDialogAnswerer = std::function<QString(const FileDialogRequest& request)>;

void setFileDialogAnswerer(FileDialogAnswerer answerer);
// QFileDialog::getSaveFileName with these arguments, or the answerer while one is set.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter);

// Colour dialogs
// ----------------------------------------------------------------------------------------

// Returns the chosen colour, or an invalid colour for a cancelled dialog.
using ColorDialogAnswerer = std::function<QColor(const QColor& initial, QWidget* parent)>;

void setColorDialogAnswerer(ColorDialogAnswerer answerer);
// QColorDialog::getColor(initial, parent), or the answerer while one is set.
QColor getColor(const QColor& initial, QWidget* parent);
