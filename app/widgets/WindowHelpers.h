#pragma once
// Helpers that the windows share: the program's one modal message box, the
// registered main window and the centring of dialogs on it, bringing an order
// view's tab page to the front, table-cell setters, fitting a painter's font to
// a rectangle, icon sizes and the conversions between chart colours and Qt
// colours.

#include "app/core/ChartTypes.h"

#include <QColor>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>

class QIcon;
class QPainter;
class QTableWidget;
class QWidget;

// Message box
// -----------------------------------------------------------------------------------------

// Builds a message box without parent with the icon, title, buttons and message
// (and the informative text when it is not empty) in the current language's
// "QMessageBox" font, runs it modally and returns the standard button that
// closed it.
int showMessageBox(const QMessageBox::Icon& icon, const QString& title, const QString& message,
                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                   const QString& informativeText = QString());

// Answers a fully built message box in place of a person, returning the
// standard button that "closed" it.
using MessageBoxAnswerer = std::function<int(QMessageBox& box)>;

// While an answerer is set, showMessageBox hands it every box instead of
// running the box modally. Headless tests use it; an empty function restores
// the modal box. The seams for dialog runs, file and colour dialogs are in
// ModalSeams.h.
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// Main window and tabs
// --------------------------------------------------------------------------------

// Registers the main window; the registration ends by itself when that window
// is destroyed.
void setMainWidget(QWidget* mainWidget);
QWidget* mainWidget();

// Moves widget so that its centre lies on the registered main window's centre;
// nothing without either.
void centreOnMainWidget(QWidget* widget);

// When the general setting IsOrderToBeAutoDirection is on, makes page the
// current page of its nearest ancestor of class exactly QTabWidget. Returns the
// page's index when it already was current, else 0.
int showTabPageOf(QWidget* page);

// Table cells
// -----------------------------------------------------------------------------------------

// Sets the cell's text, creating an item when the cell has none; a non-empty
// whatsThis replaces the item's what's-this text, an empty one leaves it alone.
void setTableText(QTableWidget* table, int row, int column, const QString& value,
                  const QString& whatsThis = QString());
// Sets the display data of the cell's item, creating an item when the cell has
// none.
void setTableValue(QTableWidget* table, int row, int column, const QVariant& value);

// Painting
// --------------------------------------------------------------------------------------------

// Changes the painter's font (in steps of 5%) so that value, laid out with
// flags in rect, just fits; draws nothing. Stops when no font metrics are
// available (nothing measures) or the font has no point size.
void fitFontToRect(QPainter* painter, int flags, const QRect& rect, const QString& value);
// Bounding rectangle of value drawn left-aligned and vertically centred in rect
// with the painter's font.
void textBoundingRect(QPainter* painter, const QRect& rect, const QString& value, QRect* result);
// The first size the icon offers for the normal mode and the off state, 2
// pixels wider; invalid for none.
QSize iconSize(const QIcon& icon);

// Colours
// ---------------------------------------------------------------------------------------------

RgbColor toRgb(const QColor& color);
// The colour at full opacity.
QColor toQColor(const RgbColor& color);
