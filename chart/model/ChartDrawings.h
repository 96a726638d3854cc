#pragma once
// The user's drawings on a chart: horizontal, vertical and oblique lines and image marks of one instrument
// and one bar type, grouped in a DrawingList; the text form in which a list is stored; and the drawings
// store, a process-wide map from (instrument, bar type) to list, loaded from table "chart_drawings" of the
// per-user database when the main window is built and written back row by row whenever a chart saves the
// drawings of a pair. Main thread only.
//
// Text form: the four groups (horizontal, vertical, oblique, images) joined by "|" (always three
// separators), the records of a group by "&", the fields of a record by ",". Prices are written in the
// shortest form that reads back to the same double, so 165432.5 stays 165432.5; a text of the older
// 6-digit form reads as it always did. The form has no escape, so an image path holding "," "&" or "|"
// cannot be stored: such a path is refused when an image tool is armed (isStorableImagePath).

#include "app/core/ChartTypes.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// "red-green-blue" in decimal.
QString rgbColorText(const RgbColor& color);
// Reads "red-green-blue" into color: exactly three parts, each a whole number clamped to 0..255 (a part
// that is not a number reads 0). False, and color unchanged, for any other number of parts.
bool readRgbColorText(const QString& text, RgbColor* color);

// Qt's solid-line pen style, the default of every drawing.
inline constexpr int kSolidPen = 1;

struct HorizLineDrawing {
    double price = 0.0;
    RgbColor color;
    int penStyle = kSolidPen;
    bool selected = false;
};

struct VertiLineDrawing {
    std::uint32_t time = 0; // the bar's start time
    int barIndex = -1;      // index in the current series, re-derived from the time (-1: not looked up)
    RgbColor color;
    int penStyle = kSolidPen;
    bool selected = false;
};

// Which part of an oblique line the user holds while dragging it.
inline constexpr int kGrabNone = 48;
inline constexpr int kGrabFirstPoint = 49;
inline constexpr int kGrabWholeLine = 50;
inline constexpr int kGrabSecondPoint = 51;

struct ObliqueLineDrawing {
    std::uint32_t time1 = 0;
    std::uint32_t time2 = 0;
    int index1 = -1;
    double price1 = 0.0;
    int index2 = -1;
    double price2 = 0.0;
    RgbColor color;
    int penStyle = kSolidPen;
    bool selected = false;
    int grabMode = kGrabNone;
};

// An image path holds at most this many characters; a longer stored text is cut.
inline constexpr int kMaxImagePathLength = 63;

struct ImageDrawing {
    std::uint32_t time = 0;
    int barIndex = -1;
    double price = 0.0;
    QString imagePath; // the data text of the image tool that placed the mark
    bool selected = false;
    RgbColor color;
    int penStyle = kSolidPen;
};

// True when the path can be kept in the text form: no ",", "&" or "|".
bool isStorableImagePath(const QString& path);

class DrawingList {
public:
    DrawingList() = default;
    // Deep copies: every record is copied into a record of this list; the placing pointers start null.
    DrawingList(const DrawingList& other);
    DrawingList& operator=(const DrawingList& other);
    DrawingList(DrawingList&&) noexcept = default;
    DrawingList& operator=(DrawingList&&) noexcept = default;
    ~DrawingList() = default;

    // Deletes every record and empties the groups (the placing pointers become null).
    void clear();
    bool isEmpty() const;

    // The text form. Selected is written as 0 and the bar indexes as -1.
    QString toString() const;
    // Appends the records of a text form. A text of other than four groups reads nothing. A piece with the
    // wrong number of fields, or a number field that does not read as a number, is skipped (never
    // appended as a default drawing). A colour of other than three parts leaves the record's colour at
    // 0-0-0. Returns the number of pieces skipped.
    int fromString(const QString& text);

    std::vector<std::unique_ptr<HorizLineDrawing>> horizLines;
    std::vector<std::unique_ptr<VertiLineDrawing>> vertiLines;
    std::vector<std::unique_ptr<ObliqueLineDrawing>> obliqueLines;
    std::vector<std::unique_ptr<ImageDrawing>> images;

    // The drawing of each kind the price pane is placing at the moment (pointing into the groups above,
    // not owned); null after construction, copy and assignment, and not part of the text form.
    HorizLineDrawing* placingHorizLine = nullptr;
    VertiLineDrawing* placingVertiLine = nullptr;
    ObliqueLineDrawing* placingObliqueLine = nullptr;
    ImageDrawing* placingImage = nullptr;
};

// The drawing the price pane has picked.
struct DrawingSelection {
    static constexpr int kNone = 0;
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    static constexpr int kOblique = 3;
    static constexpr int kImage = 10;

    HorizLineDrawing* horizLine = nullptr;
    VertiLineDrawing* vertiLine = nullptr;
    ObliqueLineDrawing* obliqueLine = nullptr;
    ImageDrawing* image = nullptr;
    int kind = kNone;

    void select(HorizLineDrawing* drawing);
    void select(VertiLineDrawing* drawing);
    void select(ObliqueLineDrawing* drawing);
    void select(ImageDrawing* drawing);
    void clear();
};

// The pair a list belongs to; BarDataType is the character code of the bar type (48 for '0').
struct ChartDrawingKey {
    unsigned InstrumentID = 0;
    int BarDataType = 0;
    friend bool operator<(const ChartDrawingKey& a, const ChartDrawingKey& b) {
        return a.InstrumentID != b.InstrumentID ? a.InstrumentID < b.InstrumentID
                                                : a.BarDataType < b.BarDataType;
    }
};

// Rows not saved for this long are purged when the store is loaded.
inline constexpr unsigned kDrawingKeepSeconds = 30u * 24u * 3600u;

// The drawings of every pair, authoritative for the running program: database failures are logged and
// change nothing here. Entries are added by the load and by saves, never removed.
class ChartDrawingStore {
public:
    ChartDrawingStore() = default;
    ChartDrawingStore(const ChartDrawingStore&) = delete;
    ChartDrawingStore& operator=(const ChartDrawingStore&) = delete;

    // Remembers the per-user database for later saves, deletes its rows whose DateCreated is before
    // now - 30 days, and reads every remaining row into the store (a row that is not four groups gives an
    // empty list for its pair).
    void load(const QString& databaseFile, unsigned now);
    // The store's list of the pair; null when none. The chart copies it.
    const DrawingList* find(unsigned instrumentID, int barDataType) const;
    // Copies the list into the pair's entry (creating it), then inserts or replaces the pair's row.
    void save(unsigned instrumentID, int barDataType, const DrawingList& list);

    const QString& databaseFile() const { return m_databaseFile; }
    std::size_t size() const { return m_lists.size(); }

private:
    QString m_databaseFile;
    std::map<ChartDrawingKey, std::unique_ptr<DrawingList>> m_lists;
};

// The process-wide store.
ChartDrawingStore& chartDrawingStore();
// Start-up load of the process-wide store from the user's database (AppDataHelper::userConfigDbPath of
// the logged-on user), with the current time; once, by the main window's constructor.
void loadChartDrawings(const QString& userName);
const DrawingList* findChartDrawings(unsigned instrumentID, int barDataType);
void saveChartDrawings(unsigned instrumentID, int barDataType, const DrawingList& list);
