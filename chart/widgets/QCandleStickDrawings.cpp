// Drawings on the price pane: placing them with the nine tools, picking, moving and deleting them, keeping
// their bar indexes in step with the series, and painting them (paint step 8).
//
// A drawing being placed belongs to the pane until the release that keeps it moves it into the list, so
// every record has exactly one owner. Bar indexes are held within the series, so a drawing never refers to
// a bar the series does not have; a vertical line on the first bar and a horizontal line at price 0 are
// kept like any other.

#include "app/core/DrawingHelpers.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartTemplate.h"
#include "chart/widgets/QCandleStick.h"
#include "client/core/DataAdaptor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace chartgeo;

namespace {

// The style is a stored number, so anything outside Qt's range from solid to dash-dot-dot becomes
// solid. That includes Qt::NoPen, which would make the drawing invisible.
QPen drawingPen(const RgbColor& color, int penStyle) {
    const int style = penStyle >= Qt::SolidLine && penStyle <= Qt::DashDotDotLine ? penStyle : Qt::SolidLine;
    return QPen(toQColor(color), 1, static_cast<Qt::PenStyle>(style));
}

// Takes the top left corner, not the centre: callers subtract 2 from the point to centre the
// 5-pixel square on it. The brush is reset so that shapes drawn later, such as the frame of a
// selected image, are not filled white; the pen stays set.
void paintHandle(QPainter& painter, const QPen& pen, double left, double top) {
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(left, top, 5, 5));
    painter.setBrush(Qt::NoBrush);
}

// Distance in pixels, used to decide whether the cursor touches a drawing.
double distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Distance in chart units, bars along x and price along y, so its value depends on how large the
// prices are. It only decides which part of an oblique line is grabbed.
double distance(const ChartPoint& a, const ChartPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

ChartPoint firstPoint(const ObliqueLineDrawing& line) {
    return {static_cast<double>(line.index1), line.price1};
}

ChartPoint secondPoint(const ObliqueLineDrawing& line) {
    return {static_cast<double>(line.index2), line.price2};
}

// Finds the record by address, not by content, so of two equal drawings the right one goes.
// Erasing destroys it, and every raw pointer to it dangles from then on; a drawing not in the
// group changes nothing.
template <class Drawing>
void removeFrom(std::vector<std::unique_ptr<Drawing>>& group, const Drawing* drawing) {
    const auto it =
        std::find_if(group.begin(), group.end(), [&](const auto& d) { return d.get() == drawing; });
    if (it != group.end()) {
        group.erase(it);
    }
}

} // namespace

// The data changes only together with the type: a call repeating the armed type leaves both as
// they are. Nothing is repainted here.
void QCandleStick::setDrawingType(DrawingType type, const QString& data) {
    if (type == m_drawingType) {
        return;
    }
    m_drawingType = type;
    m_drawingData = data;
}

void QCandleStick::setDrawingList(const DrawingList* list) {
    m_drawings = list ? *list : DrawingList();
    // The copied records may carry flags from the list they came from. Both selections are emptied
    // below, so a flag left set would show handles on a drawing that no selection refers to.
    for (auto& d : m_drawings.horizLines) {
        d->selected = false;
    }
    for (auto& d : m_drawings.vertiLines) {
        d->selected = false;
    }
    for (auto& d : m_drawings.obliqueLines) {
        d->selected = false;
        d->grabMode = kGrabNone;
    }
    for (auto& d : m_drawings.images) {
        d->selected = false;
    }
    // Plain clear, not clearSelection: the records the selections pointed to went with the old
    // list, and clearSelection would write to them.
    m_selection.clear();
    m_contextSelection.clear();
    // Drawings half placed belong to the pair shown before.
    m_placingHorizLine.reset();
    m_placingVertiLine.reset();
    m_placingObliqueLine.reset();
    m_placingImage.reset();
    refreshDrawingIndexes();
    refresh();
}

// A drawing's time is its lasting anchor and its bar index is derived from it, with a negative
// index meaning not found yet. Only such drawings are looked up, so calling this again after more
// bars arrive is cheap and leaves placed drawings alone.
void QCandleStick::refreshDrawingIndexes() {
    const DataAdaptor* s = series();
    // Without a series every lookup gives -1, which leaves the drawing to be tried at the next
    // call.
    auto indexOf = [&](std::uint32_t time) { return s ? s->indexOfTime(time) : -1; };
    for (auto& d : m_drawings.vertiLines) {
        if (d->barIndex < 0) {
            d->barIndex = indexOf(d->time);
        }
    }
    for (auto& d : m_drawings.images) {
        if (d->barIndex < 0) {
            d->barIndex = indexOf(d->time);
        }
    }
    for (auto& d : m_drawings.obliqueLines) {
        // If either end is unresolved both are looked up again, so the two indexes come from the
        // same state of the series.
        if (d->index1 < 0 || d->index2 < 0) {
            d->index1 = indexOf(d->time1);
            d->index2 = indexOf(d->time2);
        }
    }
}

// For bars added at the front. Shifting comes first: an index resolved before it would already
// count the new bars and then be moved a second time.
void QCandleStick::shiftDrawings(int count) {
    shiftDrawingsFrom(0, count);
    refreshDrawingIndexes();
}

// With index 5 and count 1, a line from bar 3 to bar 8 becomes 3 to 9, while one from 5 to 8
// becomes 6 to 9. Unresolved drawings keep their negative index, and times are untouched because
// each drawing stays on its own bar.
void QCandleStick::shiftDrawingsFrom(int index, int count) {
    auto shift = [index, count](int& bar) {
        if (bar >= index) {
            bar += count;
        }
    };
    auto shiftVertical = [&](VertiLineDrawing& d) {
        if (d.barIndex >= 0) {
            shift(d.barIndex);
        }
    };
    auto shiftImage = [&](ImageDrawing& d) {
        if (d.barIndex >= 0) {
            shift(d.barIndex);
        }
    };
    // A line moves point by point: across a gap that was filled its first point may stay and its second
    // move.
    auto shiftOblique = [&](ObliqueLineDrawing& d) {
        if (d.index1 >= 0 && d.index2 >= 0) {
            shift(d.index1);
            shift(d.index2);
        }
    };
    for (auto& d : m_drawings.vertiLines) {
        shiftVertical(*d);
    }
    for (auto& d : m_drawings.images) {
        shiftImage(*d);
    }
    for (auto& d : m_drawings.obliqueLines) {
        shiftOblique(*d);
    }
    // Drawings still being placed are not in the list yet but already hold bar indexes, so they
    // have to move as well.
    if (m_placingVertiLine) {
        shiftVertical(*m_placingVertiLine);
    }
    if (m_placingImage) {
        shiftImage(*m_placingImage);
    }
    if (m_placingObliqueLine) {
        shiftOblique(*m_placingObliqueLine);
    }
}

// Drops the fraction and holds the result within the series: with 100 bars, 120 gives 99 and -3
// gives 0. An empty series or a value that is not finite gives -1, which callers must test before
// they keep the index.
int QCandleStick::clampedBar(double bar) const {
    const int n = seriesSize();
    if (n == 0 || !std::isfinite(bar)) {
        return -1;
    }
    return std::clamp(static_cast<int>(bar), 0, n - 1);
}

std::uint32_t QCandleStick::timeOfBar(int index) const {
    const DataAdaptor* s = series();
    return s ? s->timeAt(index) : 0;
}

RgbColor QCandleStick::defaultDrawingColor() const {
    return toRgb(m_template->drawLineColor());
}

// Writes to the selected record before forgetting it, so it may only run while that record still
// exists. Once the record is destroyed, call clear on the selection instead.
void QCandleStick::clearSelection(DrawingSelection& selection) {
    switch (selection.kind) {
    case DrawingSelection::kHorizontal:
        selection.horizLine->selected = false;
        break;
    case DrawingSelection::kVertical:
        selection.vertiLine->selected = false;
        break;
    case DrawingSelection::kOblique:
        selection.obliqueLine->selected = false;
        selection.obliqueLine->grabMode = kGrabNone;
        break;
    case DrawingSelection::kImage:
        selection.image->selected = false;
        break;
    default:
        break;
    }
    selection.clear();
}

// Drops the old selection first, so a miss leaves it empty. Groups are tried in a fixed order,
// horizontal, vertical, oblique, then images, and the first drawing within kHitDistance wins. Only
// a hit repaints.
bool QCandleStick::hitDrawing(const ValueMapping& map, DrawingSelection& selection) {
    clearSelection(selection);
    const ChartPoint q = cursorPoint(map);
    // The cursor's point is mapped back to pixels, which puts r on the centre line of its bar
    // column. Hits are therefore measured from the column, not from the raw mouse position.
    const QPointF r = map.pixelOf(q);
    auto picked = [&](auto* drawing) {
        selection.select(drawing);
        drawing->selected = !drawing->selected;
        refresh();
        return true;
    };
    for (auto& d : m_drawings.horizLines) {
        // Both points share the cursor's x, so this is the vertical distance to the line at
        // whatever column the cursor is in.
        if (distance(map.pixelOf(q.x, d->price), r) <= kHitDistance) {
            return picked(d.get());
        }
    }
    for (auto& d : m_drawings.vertiLines) {
        if (d->barIndex >= 0 && distance(map.pixelOf(d->barIndex, q.y), r) <= kHitDistance) {
            return picked(d.get());
        }
    }
    for (auto& d : m_drawings.obliqueLines) {
        if (d->index1 < 0 || d->index2 < 0) {
            continue;
        }
        const ChartPoint a = firstPoint(*d);
        const ChartPoint b = secondPoint(*d);
        bool hit = false;
        // With both ends on one bar the line is vertical and has no single price at a given x, so
        // the column is compared instead.
        if (d->index1 == d->index2) {
            hit = std::fabs(map.xOf(d->index1) - r.x()) <= kHitDistance;
        } else {
            // The line is tested along its extension too, matching the way it is painted across
            // the whole page.
            hit = distance(map.pixelOf(q.x, lineYAt(a, b, q.x)), r) <= kHitDistance;
        }
        const ChartPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        // The ends and the middle also count on their own: from a neighbouring column a steep line
        // can be many pixels above or below the cursor although the handle is close.
        hit = hit || distance(map.pixelOf(a), r) <= kHitDistance ||
              distance(map.pixelOf(mid), r) <= kHitDistance || distance(map.pixelOf(b), r) <= kHitDistance;
        if (!hit) {
            continue;
        }
        // Within a quarter of the length from the middle the whole line is grabbed, otherwise the
        // nearer end. For a level line from bar 0 to bar 40 the quarter is 10: a press at bar 25
        // is 5 from the middle and takes the line, one at bar 35 is 15 away and takes the second
        // point.
        if (distance(a, b) / 4 > distance(q, mid)) {
            d->grabMode = kGrabWholeLine;
        } else {
            d->grabMode = distance(q, b) > distance(q, a) ? kGrabFirstPoint : kGrabSecondPoint;
        }
        return picked(d.get());
    }
    for (auto& d : m_drawings.images) {
        if (distance(map.pixelOf(d->barIndex, d->price), r) <= kHitDistance) {
            return picked(d.get());
        }
    }
    return false;
}

// Returns true whenever a drawing is selected and flagged, even if no bar could be found for the
// cursor and nothing moved; false means there is nothing to move. Index and time are written
// together, because the time is what the index is looked up from later.
bool QCandleStick::moveSelectedDrawing(const ValueMapping& map) {
    const ChartPoint c = cursorPoint(map);
    switch (m_selection.kind) {
    case DrawingSelection::kHorizontal:
        if (!m_selection.horizLine->selected) {
            return false;
        }
        m_selection.horizLine->price = c.y;
        return true;
    case DrawingSelection::kVertical: {
        VertiLineDrawing* d = m_selection.vertiLine;
        if (!d->selected) {
            return false;
        }
        const int bar = clampedBar(c.x);
        if (bar >= 0) {
            d->barIndex = bar;
            d->time = timeOfBar(bar);
        }
        return true;
    }
    case DrawingSelection::kOblique: {
        ObliqueLineDrawing* d = m_selection.obliqueLine;
        if (!d->selected) {
            return false;
        }
        if (d->grabMode == kGrabFirstPoint || d->grabMode == kGrabSecondPoint) {
            const int bar = clampedBar(c.x);
            if (bar < 0) {
                return true;
            }
            // The grab mode chosen by hitDrawing picks the end; its index, price and time must all
            // come from the same one. The ends may pass each other or meet on one bar.
            int& index = d->grabMode == kGrabFirstPoint ? d->index1 : d->index2;
            index = bar;
            (d->grabMode == kGrabFirstPoint ? d->price1 : d->price2) = c.y;
            (d->grabMode == kGrabFirstPoint ? d->time1 : d->time2) = timeOfBar(bar);
        } else if (d->grabMode == kGrabWholeLine) {
            // The line moves by the cursor's last step, from the previous position to the current
            // one, so it keeps its distance to the mouse instead of jumping to it.
            const ChartPoint previous = pointAt(map, m_previousCursor);
            const int shift = static_cast<int>(c.x - previous.x);
            const int n = seriesSize();
            // The whole line moves only as far as both ends stay on bars of the series.
            const int lowest = -std::min(d->index1, d->index2);
            const int highest = n - 1 - std::max(d->index1, d->index2);
            // With 100 bars and ends on 10 and 40 the step is held between -10 and 59, so a step
            // of -15 moves the line to 0 and 30 with its length kept. Holding the limits at or
            // around 0 keeps the lower one from exceeding the upper one, which std::clamp
            // requires.
            const int bars = std::clamp(shift, std::min(lowest, 0), std::max(highest, 0));
            d->index1 += bars;
            d->index2 += bars;
            // Both prices take the same change, which keeps the slope; this applies in full even
            // when the bars were held at an end of the series.
            d->price1 += c.y - previous.y;
            d->price2 += c.y - previous.y;
            d->time1 = timeOfBar(d->index1);
            d->time2 = timeOfBar(d->index2);
        }
        return true;
    }
    case DrawingSelection::kImage: {
        ImageDrawing* d = m_selection.image;
        if (!d->selected) {
            return false;
        }
        const int bar = clampedBar(c.x);
        if (bar >= 0) {
            d->barIndex = bar;
            d->price = c.y;
            d->time = timeOfBar(bar);
        }
        return true;
    }
    default:
        return false;
    }
}

// Each call moves the pending line to the cursor; the call made with the button up hands it to the
// list. The move empties the pointer, so the next placement starts with a new record.
void QCandleStick::horizLineStep(const ValueMapping& map) {
    if (!m_placingHorizLine) {
        m_placingHorizLine = std::make_unique<HorizLineDrawing>();
        m_placingHorizLine->color = defaultDrawingColor();
    }
    m_placingHorizLine->price = cursorPoint(map).y;
    if (!m_pressed) {
        m_drawings.horizLines.push_back(std::move(m_placingHorizLine));
    }
}

void QCandleStick::vertiLineStep(const ValueMapping& map) {
    if (!m_placingVertiLine) {
        m_placingVertiLine = std::make_unique<VertiLineDrawing>();
        m_placingVertiLine->color = defaultDrawingColor();
    }
    m_placingVertiLine->barIndex = clampedBar(cursorPoint(map).x);
    m_placingVertiLine->time = timeOfBar(m_placingVertiLine->barIndex);
    // Without a bar the line is not kept: it stays pending, and the next step tries again.
    if (!m_pressed && m_placingVertiLine->barIndex >= 0) {
        m_drawings.vertiLines.push_back(std::move(m_placingVertiLine));
    }
}

// While the button is down both ends are rewritten, the first from the press point and the second
// from the cursor. With the button up the ends are left as the last pressed step set them, and
// only the decision to keep the line is made.
void QCandleStick::obliqueLineStep(const ValueMapping& map) {
    if (m_pressed) {
        m_currentPoint = cursorPoint(map);
    }
    if (!m_placingObliqueLine) {
        m_placingObliqueLine = std::make_unique<ObliqueLineDrawing>();
        m_placingObliqueLine->color = defaultDrawingColor();
    }
    ObliqueLineDrawing& d = *m_placingObliqueLine;
    if (m_pressed) {
        d.index1 = clampedBar(m_pressPoint.x);
        d.price1 = m_pressPoint.y;
        d.time1 = timeOfBar(d.index1);
        d.index2 = clampedBar(m_currentPoint.x);
        d.price2 = m_currentPoint.y;
        d.time2 = timeOfBar(d.index2);
        return;
    }
    // A click without a drag leaves both ends on one bar and is not kept; the pending record is
    // reused and overwritten by the next press. A line in the list can still come to stand on one
    // bar when an end is dragged there.
    if (d.index1 >= 0 && d.index2 >= 0 && d.index1 != d.index2) {
        m_drawings.obliqueLines.push_back(std::move(m_placingObliqueLine));
    }
}

void QCandleStick::imageStep(const ValueMapping& map) {
    if (!m_placingImage) {
        m_placingImage = std::make_unique<ImageDrawing>();
        m_placingImage->color = defaultDrawingColor();
    }
    ImageDrawing& d = *m_placingImage;
    // The path is taken once, at the first step, and cut to kMaxImagePathLength characters; later
    // steps only move the picture.
    if (d.imagePath.isEmpty()) {
        d.imagePath = m_drawingData.left(kMaxImagePathLength);
    }
    const ChartPoint c = cursorPoint(map);
    d.barIndex = clampedBar(c.x);
    d.price = c.y;
    d.time = timeOfBar(d.barIndex);
    if (!m_pressed && d.barIndex >= 0 && !d.imagePath.isEmpty()) {
        m_drawings.images.push_back(std::move(m_placingImage));
    }
}

// The other selection may point to the same drawing, which is about to be destroyed, so it is
// compared here, before the removal and before clear empties the pointers it is compared with.
void QCandleStick::deleteSelectedDrawing(DrawingSelection& selection) {
    const int kind = selection.kind;
    DrawingSelection& other = &selection == &m_selection ? m_contextSelection : m_selection;
    const bool otherIsSame = other.kind == kind && other.horizLine == selection.horizLine &&
                             other.vertiLine == selection.vertiLine &&
                             other.obliqueLine == selection.obliqueLine && other.image == selection.image;
    switch (kind) {
    case DrawingSelection::kHorizontal:
        removeFrom(m_drawings.horizLines, selection.horizLine);
        break;
    case DrawingSelection::kVertical:
        removeFrom(m_drawings.vertiLines, selection.vertiLine);
        break;
    case DrawingSelection::kOblique:
        removeFrom(m_drawings.obliqueLines, selection.obliqueLine);
        break;
    case DrawingSelection::kImage:
        removeFrom(m_drawings.images, selection.image);
        break;
    default:
        break;
    }
    selection.clear();
    if (otherIsSame) {
        other.clear();
    }
    // Uses the copy of the kind taken at the start, since the selection is already empty here. An
    // empty selection causes no repaint.
    if (kind != DrawingSelection::kNone) {
        refresh();
    }
}

void QCandleStick::deleteDrawingObject() {
    deleteSelectedDrawing(m_contextSelection);
}

void QCandleStick::paintDrawings(QPainter& painter, const PaintFrame& frame) const {
    const PricePaneLayout& l = frame.layout;
    const ValueMapping& map = frame.map;
    painter.setBrush(Qt::NoBrush);

    auto horizontal = [&](const HorizLineDrawing& d) {
        const QPen pen = drawingPen(d.color, d.penStyle);
        const double y = map.yOf(d.price);
        painter.setPen(pen);
        painter.drawLine(QPointF(l.plotLeft(), y), QPointF(l.plotRight(), y));
        if (d.selected) {
            // The outer handles lie one pixel inside the plot: the left one starts at the edge
            // plus 1, and the right one, 5 wide, starts at the edge minus 6.
            paintHandle(painter, pen, l.plotLeft() + 1, y - 2);
            paintHandle(painter, pen, (l.plotLeft() + l.plotRight()) / 2 - 2, y - 2);
            paintHandle(painter, pen, l.plotRight() - 6, y - 2);
        }
    };
    for (const auto& d : m_drawings.horizLines) {
        horizontal(*d);
    }
    // A pending drawing is shown only while its own tool is armed, so one left over from another
    // tool stays hidden.
    if (m_drawingType == HorizLine && m_placingHorizLine) {
        horizontal(*m_placingHorizLine);
    }

    auto vertical = [&](const VertiLineDrawing& d) {
        if (d.barIndex < 0) {
            return;
        }
        const QPen pen = drawingPen(d.color, d.penStyle);
        const double x = map.xOf(d.barIndex);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, l.plotTop()), QPointF(x, l.plotBottom()));
        if (d.selected) {
            paintHandle(painter, pen, x - 2, l.plotTop() + 1);
            paintHandle(painter, pen, x - 2, (l.plotTop() + l.plotBottom()) / 2 - 2);
            paintHandle(painter, pen, x - 2, l.plotBottom() - 6);
        }
    };
    for (const auto& d : m_drawings.vertiLines) {
        vertical(*d);
    }
    if (m_drawingType == VertiLine && m_placingVertiLine) {
        vertical(*m_placingVertiLine);
    }

    auto oblique = [&](const ObliqueLineDrawing& d) {
        if (d.index1 < 0 || d.index2 < 0) {
            return;
        }
        const QPen pen = drawingPen(d.color, d.penStyle);
        painter.setPen(pen);
        const ChartPoint a = firstPoint(d);
        const ChartPoint b = secondPoint(d);
        if (d.index1 == d.index2) {
            const double x = map.xOf(d.index1);
            painter.drawLine(QPointF(x, l.plotTop()), QPointF(x, l.plotBottom()));
        } else {
            // The line is drawn through its two points from the first to the last shown bar,
            // however short the dragged part was.
            const double from = l.offset;
            const double to = l.lastShown();
            painter.drawLine(map.pixelOf(from, lineYAt(a, b, from)), map.pixelOf(to, lineYAt(a, b, to)));
        }
        if (d.selected) {
            // The division is between integers, so the middle handle sits on a whole bar: ends on
            // 10 and 13 put it on 11.
            const ChartPoint mid{static_cast<double>((d.index1 + d.index2) / 2), (d.price1 + d.price2) / 2};
            for (const ChartPoint& p : {a, mid, b}) {
                const QPointF pixel = map.pixelOf(p);
                paintHandle(painter, pen, pixel.x() - 2, pixel.y() - 2);
            }
        }
    };
    for (const auto& d : m_drawings.obliqueLines) {
        oblique(*d);
    }
    if (m_drawingType == ObliqueLine && m_placingObliqueLine) {
        oblique(*m_placingObliqueLine);
    }

    // Pictures shrink as the zoom value grows: up to zoom 2 they keep their size, at zoom 4 the
    // divisor is 3 and a picture 48 pixels wide is drawn 16 wide.
    const int divisor = m_view.zoom > 2 ? m_view.zoom - 1 : 1;
    auto image = [&](const ImageDrawing& d) {
        // The cache is only searched, because a paint changes nothing; a path without an entry
        // yields a null picture, which is not drawn. Copying the QImage shares its pixels and
        // costs little.
        const auto cached = m_imageCache.find(d.imagePath);
        const QImage picture = cached != m_imageCache.end() ? cached->second : QImage();
        // At least one pixel each way, so the target rectangle is never empty, even for a null
        // picture or one smaller than the divisor.
        const int w = std::max(picture.width() / divisor, 1);
        const int h = std::max(picture.height() / divisor, 1);
        const QPointF centre = map.pixelOf(d.barIndex, d.price);
        const QRectF target(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
        if (!picture.isNull()) {
            painter.drawImage(target, picture);
        }
        if (d.selected) {
            painter.setPen(drawingPen(d.color, d.penStyle));
            painter.drawRect(target);
        }
    };
    for (const auto& d : m_drawings.images) {
        image(*d);
    }
    if (isImageTool(m_drawingType) && m_placingImage && !m_placingImage->imagePath.isEmpty()) {
        image(*m_placingImage);
    }
}
