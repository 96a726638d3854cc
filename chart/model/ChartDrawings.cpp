/*
 * Turns a chart's drawings into one text and back, and keeps the lists of all pairs in memory
 * beside a database table. Each kind of drawing has a writer and a reader that follow the same
 * field order; groupText and readGroup apply them to a group, and toString and fromString join and
 * split the four groups. The store fills its map through fromString in load, while save updates
 * the map first and then writes the text of toString to the pair's row. The load has to come
 * before the first save, because it sets the database file that save opens.
 */
#include "chart/model/ChartDrawings.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// A price in the shortest text that reads back to the same double.
QString priceText(double price) {
    // QString::number writes the decimal sign as a point in every locale, so a price brings no
    // comma into the text, where it would count as a field separator.
    return QString::number(price, 'g', QLocale::FloatingPointShortest);
}

// Copies the records themselves, in order, since a unique_ptr cannot be copied; afterwards each
// list owns its own records. The source must hold no null pointers, as each one is dereferenced.
template <class Record>
std::vector<std::unique_ptr<Record>> copyRecords(const std::vector<std::unique_ptr<Record>>& from) {
    std::vector<std::unique_ptr<Record>> to;
    to.reserve(from.size());
    for (const auto& record : from) {
        to.push_back(std::make_unique<Record>(*record));
    }
    return to;
}

// The fields of one piece, read in order; the first that does not read marks the piece as malformed.
class FieldReader {
public:
    // Only a reference to the list is kept, so the list must outlive the reader; readGroup holds
    // both within one pass of its loop.
    explicit FieldReader(const QStringList& fields) : m_fields(fields) {}
    bool ok() const { return m_ok; }

    // A failure sticks: later good fields cannot set m_ok back to true, so the caller asks ok()
    // once, after the last field. A negative text such as "-1" does not read as an unsigned number
    // and marks the piece as malformed.
    std::uint32_t time() {
        bool ok = false;
        const std::uint32_t value = next().toUInt(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    int integer() {
        bool ok = false;
        const int value = next().toInt(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    double price() {
        bool ok = false;
        const double value = next().toDouble(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    // A colour that does not read leaves the default 0-0-0.
    RgbColor color() {
        RgbColor value;
        readRgbColorText(next(), &value);
        return value;
    }
    // Only the exact text "1" means selected; other text reads as false and does not mark the
    // piece as malformed.
    bool selected() { return next() == QLatin1String("1"); }
    QString text() { return next(); }

private:
    // Past the last field this gives an empty string, on which the number readers fail, so a piece
    // that is too short ends as malformed instead of reading beyond the list.
    QString next() { return m_index < m_fields.size() ? m_fields[m_index++] : QString(); }

    const QStringList& m_fields;
    qsizetype m_index = 0;
    bool m_ok = true;
};

QString colorField(const RgbColor& color) {
    return rgbColorText(color);
}

// The field order must match readHoriz, and the number of fields the 4 that fromString passes for
// this group; otherwise stored lines are skipped or read into the wrong members.
QString horizText(const HorizLineDrawing& d) {
    return QStringList{priceText(d.price), colorField(d.color), QString::number(d.penStyle),
                       QStringLiteral("0")}
        .join(QLatin1Char(','));
}

// The -1 holds the place of the bar index so that the piece keeps its five fields; the time is
// what identifies the bar after a load.
QString vertiText(const VertiLineDrawing& d) {
    return QStringList{QString::number(d.time), QStringLiteral("-1"), colorField(d.color),
                       QString::number(d.penStyle), QStringLiteral("0")}
        .join(QLatin1Char(','));
}

// Both times come first, then index and price of each point. Unlike the selected flag, the grab
// mode is written as it stands, so a list saved in the middle of a drag reads back with that mode.
QString obliqueText(const ObliqueLineDrawing& d) {
    return QStringList{QString::number(d.time1),   QString::number(d.time2),    QStringLiteral("-1"),
                       priceText(d.price1),        QStringLiteral("-1"),        priceText(d.price2),
                       colorField(d.color),        QString::number(d.penStyle), QStringLiteral("0"),
                       QString::number(d.grabMode)}
        .join(QLatin1Char(','));
}

QString imageText(const ImageDrawing& d) {
    // A path the form cannot carry would split the record; the mark keeps its place without it.
    const QString path = isStorableImagePath(d.imagePath) ? d.imagePath : QString();
    // Here the selected flag stands before the colour, while the other kinds write it after the
    // pen style, so the writers cannot share a common tail without changing the stored form.
    return QStringList{QString::number(d.time), QStringLiteral("-1"), priceText(d.price),         path,
                       QStringLiteral("0"),     colorField(d.color),  QString::number(d.penStyle)}
        .join(QLatin1Char(','));
}

// Each field is read in a statement of its own because every call moves the reader on by one; the
// order of the statements is the order of the fields.
std::unique_ptr<HorizLineDrawing> readHoriz(FieldReader& f) {
    auto d = std::make_unique<HorizLineDrawing>();
    d->price = f.price();
    d->color = f.color();
    d->penStyle = f.integer();
    d->selected = f.selected();
    return d;
}

std::unique_ptr<VertiLineDrawing> readVerti(FieldReader& f) {
    auto d = std::make_unique<VertiLineDrawing>();
    d->time = f.time();
    d->barIndex = f.integer();
    d->color = f.color();
    d->penStyle = f.integer();
    d->selected = f.selected();
    return d;
}

std::unique_ptr<ObliqueLineDrawing> readOblique(FieldReader& f) {
    auto d = std::make_unique<ObliqueLineDrawing>();
    d->time1 = f.time();
    d->time2 = f.time();
    d->index1 = f.integer();
    d->price1 = f.price();
    d->index2 = f.integer();
    d->price2 = f.price();
    d->color = f.color();
    d->penStyle = f.integer();
    d->selected = f.selected();
    d->grabMode = f.integer();
    return d;
}

std::unique_ptr<ImageDrawing> readImage(FieldReader& f) {
    auto d = std::make_unique<ImageDrawing>();
    d->time = f.time();
    d->barIndex = f.integer();
    d->price = f.price();
    // A stored path of 70 characters comes back as its first 63, and the piece still counts as
    // well-formed.
    d->imagePath = f.text().left(kMaxImagePathLength);
    d->selected = f.selected();
    d->color = f.color();
    d->penStyle = f.integer();
    return d;
}

// Reads the pieces of one group; pieces of the wrong field count or with unreadable numbers are skipped.
template <class Record, class Read>
int readGroup(const QString& part, qsizetype fieldCount, std::vector<std::unique_ptr<Record>>& group,
              Read read) {
    // Splitting an empty string with KeepEmptyParts gives one empty piece, so without this return
    // every empty group would count as one skipped drawing.
    if (part.isEmpty()) {
        return 0;
    }
    int skipped = 0;
    for (const QString& piece : part.split(QLatin1Char('&'), Qt::KeepEmptyParts)) {
        const QStringList fields = piece.split(QLatin1Char(','), Qt::KeepEmptyParts);
        // The count is checked before any field is read, so a piece with shifted fields is not
        // misread: an image piece whose path held a comma would have 8 fields instead of 7.
        if (fields.size() != fieldCount) {
            ++skipped;
            continue;
        }
        FieldReader reader(fields);
        std::unique_ptr<Record> record = read(reader);
        if (!reader.ok()) {
            ++skipped;
            continue;
        }
        group.push_back(std::move(record));
    }
    return skipped;
}

template <class Record, class Write>
QString groupText(const std::vector<std::unique_ptr<Record>>& group, Write write) {
    QStringList pieces;
    pieces.reserve(static_cast<qsizetype>(group.size()));
    for (const auto& record : group) {
        pieces.push_back(write(*record));
    }
    return pieces.join(QLatin1Char('&'));
}

} // namespace

// The parts must not be negative: -1, 0, 0 would give "-1-0-0", which splits into four parts and
// is refused by readRgbColorText.
QString rgbColorText(const RgbColor& color) {
    return QStringLiteral("%1-%2-%3").arg(color.red).arg(color.green).arg(color.blue);
}

bool readRgbColorText(const QString& text, RgbColor* color) {
    const QStringList parts = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (parts.size() != 3) {
        return false;
    }
    const auto part = [](const QString& value) {
        bool ok = false;
        // Reading 64 bits lets a number too large for an int still be clamped: "300-abc-7" gives
        // 255, 0 and 7. A number beyond 64 bits does not read and gives 0.
        const qlonglong number = value.toLongLong(&ok);
        return ok ? static_cast<int>(std::clamp<qlonglong>(number, 0, 255)) : 0;
    };
    color->red = part(parts[0]);
    color->green = part(parts[1]);
    color->blue = part(parts[2]);
    return true;
}

bool isStorableImagePath(const QString& path) {
    return !path.contains(QLatin1Char(',')) && !path.contains(QLatin1Char('&')) &&
           !path.contains(QLatin1Char('|'));
}

DrawingList::DrawingList(const DrawingList& other)
    : horizLines(copyRecords(other.horizLines)), vertiLines(copyRecords(other.vertiLines)),
      obliqueLines(copyRecords(other.obliqueLines)), images(copyRecords(other.images)) {}

DrawingList& DrawingList::operator=(const DrawingList& other) {
    if (this != &other) {
        // The copy is complete before this list changes, so an exception while copying leaves it
        // as it was. The move then also brings in the copy's null placing pointers, replacing ones
        // that pointed to records now deleted.
        DrawingList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void DrawingList::clear() {
    horizLines.clear();
    vertiLines.clear();
    obliqueLines.clear();
    images.clear();
    // The records these pointed to have just been deleted with their groups.
    placingHorizLine = nullptr;
    placingVertiLine = nullptr;
    placingObliqueLine = nullptr;
    placingImage = nullptr;
}

bool DrawingList::isEmpty() const {
    return horizLines.empty() && vertiLines.empty() && obliqueLines.empty() && images.empty();
}

// An empty list gives "|||", which fromString splits into four empty groups and reads as an empty
// list again.
QString DrawingList::toString() const {
    return groupText(horizLines, horizText) + QLatin1Char('|') + groupText(vertiLines, vertiText) +
           QLatin1Char('|') + groupText(obliqueLines, obliqueText) + QLatin1Char('|') +
           groupText(images, imageText);
}

int DrawingList::fromString(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 4) {
        return 0;
    }
    // C++ does not fix the order in which these four calls run; that does not matter because each
    // fills a group of its own. The numbers are the field counts of the four writers and change
    // together with them.
    return readGroup(parts[0], 4, horizLines, readHoriz) + readGroup(parts[1], 5, vertiLines, readVerti) +
           readGroup(parts[2], 10, obliqueLines, readOblique) + readGroup(parts[3], 7, images, readImage);
}

// Clearing first keeps the rule that at most one of the four pointers is set and that kind tells
// which. The selection does not own the drawing, so it has to be cleared before the record is
// deleted.
void DrawingSelection::select(HorizLineDrawing* drawing) {
    clear();
    horizLine = drawing;
    kind = kHorizontal;
}

void DrawingSelection::select(VertiLineDrawing* drawing) {
    clear();
    vertiLine = drawing;
    kind = kVertical;
}

void DrawingSelection::select(ObliqueLineDrawing* drawing) {
    clear();
    obliqueLine = drawing;
    kind = kOblique;
}

void DrawingSelection::select(ImageDrawing* drawing) {
    clear();
    image = drawing;
    kind = kImage;
}

void DrawingSelection::clear() {
    horizLine = nullptr;
    vertiLine = nullptr;
    obliqueLine = nullptr;
    image = nullptr;
    kind = kNone;
}

void ChartDrawingStore::load(const QString& databaseFile, unsigned now) {
    // Set before the connection is tried, so later saves use this file even if the load fails.
    m_databaseFile = databaseFile;
    DBOperator db(databaseFile, loadCyclicOrderConnectionName());
    if (!db.createConnection()) {
        return;
    }
    // The subtraction is unsigned and would wrap for a small clock value: now = 1000 gives the
    // cutoff 0, which purges nothing, instead of a huge number that would purge nearly everything.
    const unsigned cutoff = now > kDrawingKeepSeconds ? now - kDrawingKeepSeconds : 0;
    const QString purge = QStringLiteral("delete from chart_drawings where DateCreated < ?");
    if (!db.executeNonQuery(purge, {QVariant::fromValue<qlonglong>(cutoff)})) {
        writeLog(LM_ERROR, "Chart Drawing Wrapper - Failed to execute the chart drawing clear sql <%s>",
                 qPrintable(purge));
    }
    const QString select = QStringLiteral("select InstrumentID, BarDataType, DrawingList from chart_drawings "
                                          "order by InstrumentID asc, BarDataType asc");
    // Declared after db and so destroyed before it; Qt wants the queries of a connection gone
    // before the connection is removed.
    QSqlQuery query;
    if (!db.executeQuery(query, select)) {
        writeLog(LM_ERROR, "Chart Drawing Wrapper - Failed to execute the chart drawing load sql <%s>",
                 qPrintable(select));
        return;
    }
    while (query.next()) {
        const ChartDrawingKey key{query.value(0).toUInt(), query.value(1).toInt()};
        auto list = std::make_unique<DrawingList>();
        const int skipped = list->fromString(query.value(2).toString());
        if (skipped > 0) {
            writeLog(LM_ERROR,
                     "Chart Drawing Wrapper - skipped %d malformed drawing(s) of instrument %u, bar type %d",
                     skipped, key.InstrumentID, key.BarDataType);
        }
        // The well-formed drawings of a partly malformed row are kept. A list already held for the
        // pair is destroyed here, which ends the validity of pointers that find returned for it.
        m_lists[key] = std::move(list);
    }
}

// Null means that the pair has no entry; a pair whose stored list is empty gives a pointer to an
// empty list. The store keeps ownership.
const DrawingList* ChartDrawingStore::find(unsigned instrumentID, int barDataType) const {
    const auto found = m_lists.find(ChartDrawingKey{instrumentID, barDataType});
    return found == m_lists.end() ? nullptr : found->second.get();
}

void ChartDrawingStore::save(unsigned instrumentID, int barDataType, const DrawingList& list) {
    std::unique_ptr<DrawingList>& entry = m_lists[ChartDrawingKey{instrumentID, barDataType}];
    // An existing list is assigned in place, so a pointer from find still points to the pair's
    // list, but its records are new ones and pointers to the old records are invalid.
    if (entry) {
        *entry = list;
    } else {
        entry = std::make_unique<DrawingList>(list);
    }
    DBOperator db(m_databaseFile, loadCyclicOrderConnectionName());
    if (!db.createConnection()) {
        return;
    }
    // The replacement depends on a unique key of the table. It replaces the whole row, so a column
    // not named here, such as DateCreated, gets the table's default and does not keep its old
    // value.
    const QString insert = QStringLiteral(
        "insert or replace into chart_drawings (InstrumentID, BarDataType, DrawingList) values (?, ?, ?)");
    // The entry in memory keeps the selected flags and bar indexes as saved, while the text drops
    // them, so they are lost only when the row is loaded again.
    if (!db.executeNonQuery(insert,
                            {QVariant::fromValue<qlonglong>(instrumentID), barDataType, entry->toString()})) {
        writeLog(LM_ERROR, "Chart Drawing Wrapper - Failed to execute the chart drawing insertion sql <%s>",
                 qPrintable(insert));
    }
}

ChartDrawingStore& chartDrawingStore() {
    static ChartDrawingStore store;
    return store;
}

void loadChartDrawings(const QString& userName) {
    chartDrawingStore().load(AppDataHelper::userConfigDbPath(userName), nowUtc());
}

const DrawingList* findChartDrawings(unsigned instrumentID, int barDataType) {
    return chartDrawingStore().find(instrumentID, barDataType);
}

void saveChartDrawings(unsigned instrumentID, int barDataType, const DrawingList& list) {
    chartDrawingStore().save(instrumentID, barDataType, list);
}
