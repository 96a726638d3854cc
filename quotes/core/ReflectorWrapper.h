#pragma once
// The saved price ladders: one ReflectorRecord per ladder, kept in one process-wide map by UUID and in the
// table "reflectors" of the user's database, so the ladders open again, where they were, at the next
// logon. Each operation opens, uses and closes its own named connection on the given database file.
// Main thread only.

#include <QRect>
#include <QString>

#include <cstdint>
#include <map>

struct ReflectorRecord {
    QString UUID;
    std::uint32_t AccountID = 0;
    std::uint32_t InstrumentID = 0;
    int Quantity = 0;
    int PriceCount = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool EnableMktOrder = false;

    QRect geometry() const { return QRect(Left, Top, Width, Height); }
    bool operator==(const ReflectorRecord&) const = default;
};

class ReflectorWrapper {
public:
    ReflectorWrapper() = delete;

    // Reads every row of the table into the map (a later row of a UUID replaces an earlier one). A
    // connection that does not open loads nothing; a failed query is logged and leaves the map as it was.
    static void load(const QString& databaseFile);
    // Stores the record in the map and replaces its row (by UUID) in the table. False when the row could
    // not be written (logged); the map keeps the record either way.
    static bool save(const QString& databaseFile, const ReflectorRecord& record);
    // Forgets the record and deletes its row. False when the row could not be deleted (logged).
    static bool remove(const QString& databaseFile, const QString& uuid);
    // A copy of the map, in ascending UUID order.
    static std::map<QString, ReflectorRecord> records();
    // Empties the map (the table is left alone): a new logon of another user starts from its own rows.
    static void clear();
};
