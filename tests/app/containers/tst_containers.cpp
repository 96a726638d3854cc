/*
 * Tests the two containers through their public calls, with Tracked objects standing in for the
 * map's values so that every construction and destruction shows up in one shared counter. The map
 * tests pin down two rules: an invalidated key vanishes from the listings yet can still be looked
 * up, and replaced values stay alive until clear or the destructor. One of them runs a writer
 * thread against a reader. The array tests check how capacity doubles, when the block moves, and
 * what copying, freeing and bad arguments do. Several tests take their rows from a slot of the
 * same name ending in _data.
 */
#include "app/core/GrowableArray.h"
#include "app/core/GuardedHashMap.h"

#include <QtTest>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace {

// Counts live objects so the tests see exactly which values the map has deleted.
struct Tracked {
    // A plain int without synchronisation, so only one thread at a time may create or delete
    // Tracked objects; the threaded test keeps to this by joining its writer before reading the
    // count.
    static inline int live = 0;
    explicit Tracked(int v) : value(v) { ++live; }
    virtual ~Tracked() { --live; }
    int value;
};

// Counts runs of the derived destructor separately, because live falls through the base destructor
// and cannot show whether the derived one ran.
struct DerivedTracked : Tracked {
    static inline int destroyed = 0;
    explicit DerivedTracked(int v) : Tracked(v) {}
    ~DerivedTracked() override { ++destroyed; }
};

// Compares exactly, without a tolerance. That works for the doubles used here because values such
// as i + 0.25 have exact binary forms. With n of 0 it returns true.
template <typename T> bool sameElements(const T* a, const T* b, int n) {
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests; init and the
// _data slots are recognised by name and are not run as tests themselves.
class TestContainers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test, so objects left alive by a check that failed and
    // returned early do not upset the counts of later tests.
    void init() { Tracked::live = 0; }

    void findAfterInvalidate() {
        GuardedHashMap<int, Tracked> map;
        auto* first = new Tracked(1);
        map.set(7, first);
        map.set(3, new Tracked(3));
        map.invalidate(7);

        // Lookup by key ignores the invalid mark, while keys, values and snapshot all leave the
        // entry out.
        QCOMPARE(map.find(7), first);
        QCOMPARE(map.keys(), std::set<int>({3}));
        QCOMPARE(map.values().size(), size_t(1));
        QCOMPARE(map.values().front()->value, 3);
        QCOMPARE(map.snapshot().count(7), size_t(0));

        // A later set makes the entry valid again with the new pointer; the old one stays readable.
        auto* second = new Tracked(2);
        map.set(7, second);
        QCOMPARE(map.find(7), second);
        QCOMPARE(map.keys(), std::set<int>({3, 7}));
        QCOMPARE(map.snapshot().at(7), second);
        QCOMPARE(first->value, 1);
        // Two objects were given to key 7 and one to key 3; replacing the first freed nothing.
        QCOMPARE(Tracked::live, 3);
    }

    void unknownKeys() {
        GuardedHashMap<std::string, Tracked> map;
        // Invalidating a key that was never set must not create an entry, so every listing stays
        // empty.
        map.invalidate("USD");
        QCOMPARE(map.find("USD"), nullptr);
        QVERIFY(map.values().empty());
        QVERIFY(map.keys().empty());
        QVERIFY(map.snapshot().empty());
        map.set("USD", new Tracked(1));
        map.invalidate("EUR");
        QCOMPARE(map.keys(), std::set<std::string>({"USD"}));
    }

    // Each step "k:o" sets key k to object o (objects are created on first use); "-k" invalidates key k.
    void ownership_data() {
        QTest::addColumn<QString>("steps");
        // The number of distinct objects in the steps, not of set calls: "1:a 1:b 1:a 1:b 1:a"
        // makes five calls with two objects.
        QTest::addColumn<int>("objects");
        QTest::newRow("replaced value") << "1:a 1:b" << 2;
        QTest::newRow("same pointer again") << "1:a 1:a 1:a" << 1;
        QTest::newRow("replaced value comes back") << "1:a 1:b 1:a 1:b 1:a" << 2;
        QTest::newRow("one object under two keys") << "1:a 2:a 1:b" << 2;
        QTest::newRow("invalidated then replaced") << "1:a -1 1:b -1" << 2;
        QTest::newRow("moved to another key") << "1:a 1:b 2:a" << 2;
        QTest::newRow("many replacements") << "1:a 1:b 1:c 1:d 2:e 2:f 3:g -2" << 7;
    }

    void ownership() {
        QFETCH(QString, steps);
        QFETCH(int, objects);
        // Keeps one object per letter so that a repeated letter passes the same pointer again. It
        // owns nothing: the map deletes the objects, and after clear these pointers must not be
        // followed.
        std::map<QChar, Tracked*> made;
        {
            GuardedHashMap<int, Tracked> map;
            std::map<int, Tracked*> expected;
            for (const QString& step : steps.split(' ')) {
                if (step.startsWith('-')) {
                    map.invalidate(step.mid(1).toInt());
                    // The expected pointer for the key is kept, since find must still return it
                    // after invalidation.
                    continue;
                }
                const int key = step.section(':', 0, 0).toInt();
                const QChar name = step.section(':', 1, 1).at(0);
                if (!made.count(name)) {
                    // The letter's code becomes the value, 97 for a, so the loop below can tell
                    // that each object is intact.
                    made[name] = new Tracked(name.unicode());
                }
                map.set(key, made[name]);
                expected[key] = made[name];
            }
            // Nothing is freed before clear: every object ever given is still alive and readable.
            QCOMPARE(Tracked::live, objects);
            for (const auto& [name, object] : made) {
                QCOMPARE(object->value, int(name.unicode()));
            }
            for (const auto& [key, object] : expected) {
                QCOMPARE(map.find(key), object);
            }
            map.clear();
            // Each object must be deleted exactly once, even when it was set repeatedly or under
            // two keys, as a is in "1:a 2:a 1:b".
            QCOMPARE(Tracked::live, 0);
            for (const auto& [key, object] : expected) {
                QCOMPARE(map.find(key), nullptr);
            }
            // The map is usable after clear; the destructor frees what was set since.
            for (const auto& [key, object] : expected) {
                // Only the keys are reused here, because the old objects are gone. The second set
                // replaces the first, leaving the destructor both a current and a replaced value
                // to free.
                map.set(key, new Tracked(key));
                map.set(key, new Tracked(-key));
            }
        }
        QCOMPARE(Tracked::live, 0);
    }

    void destructorFreesInvalidatedAndReplaced() {
        {
            GuardedHashMap<unsigned, Tracked> map;
            map.set(1, new Tracked(1));
            map.set(1, new Tracked(2));
            map.set(2, new Tracked(3));
            map.invalidate(2);
            // One replaced, one current and one invalidated object are all still alive just before
            // the map goes out of scope.
            QCOMPARE(Tracked::live, 3);
        }
        QCOMPARE(Tracked::live, 0);
    }

    void valuesDeletedThroughVirtualDestructor() {
        // init resets only live, so this counter has to be cleared here.
        DerivedTracked::destroyed = 0;
        {
            GuardedHashMap<int, Tracked> map;
            map.set(1, new DerivedTracked(1));
            map.set(1, new DerivedTracked(2));
        }
        QCOMPARE(DerivedTracked::destroyed, 2);
        QCOMPARE(Tracked::live, 0);
    }

    void keysAscending_data() {
        QTest::addColumn<QList<int>>("inserted");
        QTest::newRow("descending") << QList<int>{9, 7, 5, 3, 1};
        QTest::newRow("mixed with negatives") << QList<int>{40, -2, 17, 0, 1000000, -300};
        QTest::newRow("one") << QList<int>{42};
        QTest::newRow("many") << [] {
            QList<int> keys;
            for (int i = 0; i < 500; ++i) {
                // 1009 is prime and does not divide 7919, so the 500 keys are distinct but jump
                // about: 0, 856, 703 and so on.
                keys << (i * 7919) % 1009;
            }
            return keys;
        }();
    }

    void keysAscending() {
        QFETCH(QList<int>, inserted);
        GuardedHashMap<int, Tracked> map;
        for (int key : inserted) {
            // A repeated key is set only once, matching the removal of duplicates from the sorted
            // list below.
            if (map.find(key) == nullptr) {
                map.set(key, new Tracked(key));
            }
        }
        const std::set<int> keys = map.keys();
        QList<int> sorted = inserted;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        QCOMPARE(QList<int>(keys.begin(), keys.end()), sorted);
        const auto snapshot = map.snapshot();
        QCOMPARE(int(snapshot.size()), int(sorted.size()));
        int i = 0;
        for (const auto& [key, value] : snapshot) {
            QCOMPARE(key, sorted[i++]);
            QCOMPARE(value->value, key);
        }
    }

    void textKeysAscending() {
        GuardedHashMap<std::string, Tracked> map;
        for (const char* key : {"1001-0-35", "1001-0-4", "USD", "CNY", "1000-9-9"}) {
            map.set(key, new Tracked(0));
        }
        // Text keys sort character by character, not by number: "1001-0-35" comes before
        // "1001-0-4" because 3 is less than 4.
        const std::set<std::string> expected{"1000-9-9", "1001-0-35", "1001-0-4", "CNY", "USD"};
        QCOMPARE(map.keys(), expected);
    }

    // The network thread fills the map while the main thread reads it; the map must stay consistent and
    // every pointer handed out must stay readable.
    void concurrentWritersAndReaders() {
        GuardedHashMap<int, Tracked> map;
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (int round = 0; round < 200; ++round) {
                for (int key = 0; key < 50; ++key) {
                    map.set(key, new Tracked(key));
                    // Marks a changing third of the keys invalid, for example key 0 in rounds 0, 3
                    // and 6, so the reader meets entries switching between valid and invalid.
                    if ((key + round) % 3 == 0) {
                        map.invalidate(key);
                    }
                }
            }
            done = true;
        });
        long reads = 0;
        // Failures are collected here rather than checked in the loop: a failing QVERIFY returns
        // at once, and destroying a thread that has not been joined ends the program.
        bool consistent = true;
        while (!done) {
            for (const auto& [key, value] : map.snapshot()) {
                consistent = consistent && value->value == key;
            }
            if (Tracked* found = map.find(int(reads % 50))) {
                consistent = consistent && found->value == int(reads % 50);
            }
            ++reads;
        }
        writer.join();
        QVERIFY(consistent);
        // All 10000 objects survive until clear, including the replaced ones, which is why the
        // reader may follow its pointers while the writer runs.
        QCOMPARE(Tracked::live, 200 * 50);
        map.clear();
        QCOMPARE(Tracked::live, 0);
    }

    void arrayGrowth_data() {
        QTest::addColumn<unsigned>("initial");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("capacity");
        QTest::newRow("ensure within capacity") << 16u << "ensure" << 16 << 16;
        QTest::newRow("at last element") << 16u << "at" << 15 << 16;
        QTest::newRow("at one past") << 16u << "at" << 16 << 32;
        QTest::newRow("ensure 33 on 32") << 32u << "ensure" << 33 << 64;
        // Index 1000 needs 1001 elements, so 32 doubles five times to 1024.
        QTest::newRow("at 1000 on 32") << 32u << "at" << 1000 << 1024;
        QTest::newRow("capacity 1 doubles") << 1u << "at" << 1 << 2;
        // Capacity doubles from its starting value and is not rounded to a power of two: 3 becomes
        // 6.
        QTest::newRow("not a power of two") << 3u << "at" << 3 << 6;
        QTest::newRow("grow below capacity") << 16u << "grow" << 4 << 16;
        QTest::newRow("ensure zero") << 16u << "ensure" << 0 << 16;
    }

    void arrayGrowth() {
        QFETCH(unsigned, initial);
        QFETCH(QString, call);
        QFETCH(int, argument);
        QFETCH(int, capacity);
        GrowableArray<double> array(initial);
        for (int i = 0; i < int(initial); ++i) {
            array.data()[i] = i * 1.5;
        }
        const double* before = array.data();
        if (call == "at") {
            double* element = array.at(argument);
            QCOMPARE(element, array.data() + argument);
            *element = -1.0; // inside the block: ASan would object otherwise
        } else if (call == "ensure") {
            QVERIFY(array.ensureCapacity(argument));
        } else {
            QVERIFY(array.grow(argument));
        }
        QCOMPARE(array.capacity(), capacity);
        // The block may move only when capacity changes; a request that already fits must leave
        // the address alone.
        QCOMPARE(array.data() == before, capacity == int(initial));
        for (int i = 0; i < int(initial); ++i) {
            // Index 15 of 16 is an old element that was just overwritten with -1.0, so it is left
            // out of the check that old contents survive.
            if (!(call == "at" && i == argument)) {
                QCOMPARE(array.data()[i], i * 1.5);
            }
        }
    }

    void defaultCapacityAndElementTypes() {
        GrowableArray<unsigned> times;
        QCOMPARE(times.capacity(), 16);
        for (int i = 0; i < 100; ++i) {
            *times.at(i) = 1700000000u + unsigned(i);
        }
        QCOMPARE(times.capacity(), 128);
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(times.data()[i], 1700000000u + unsigned(i));
        }
        GrowableArray<int> flags(2);
        *flags.at(0) = -5;
        *flags.at(4) = 7;
        // Index 4 needs five elements: 2 doubles to 4, then to 8, and element 0 must survive the
        // move.
        QCOMPARE(flags.capacity(), 8);
        QCOMPARE(flags.data()[0], -5);
    }

    void arrayAssignment_data() {
        QTest::addColumn<unsigned>("source");
        QTest::addColumn<unsigned>("target");
        QTest::newRow("larger source") << 64u << 16u;
        QTest::newRow("smaller source") << 16u << 64u;
        QTest::newRow("same capacity") << 32u << 32u;
    }

    void arrayAssignment() {
        QFETCH(unsigned, source);
        QFETCH(unsigned, target);
        GrowableArray<double> from(source);
        for (int i = 0; i < int(source); ++i) {
            from.data()[i] = i + 0.25;
        }
        GrowableArray<double> to(target);
        const double* block = to.data();
        to = from;
        QCOMPARE(to.capacity(), int(source));
        QVERIFY(to.data() != from.data());
        QVERIFY(sameElements(to.data(), from.data(), int(source)));
        // Assignment takes over the source's exact capacity, so a 64-element target shrinks to 16;
        // the block is reused only when the capacities are equal.
        QCOMPARE(to.data() == block, source == target);

        GrowableArray<double> copy(from);
        QCOMPARE(copy.capacity(), int(source));
        QVERIFY(sameElements(copy.data(), from.data(), int(source)));
    }

    void arraySelfAssignment() {
        GrowableArray<double> array(4);
        for (int i = 0; i < 4; ++i) {
            array.data()[i] = i;
        }
        const double* block = array.data();
        // Makes both sides of the assignment the same object. The block and its contents must
        // survive, which would fail if the target were freed before copying.
        GrowableArray<double>& alias = array;
        array = alias;
        QCOMPARE(array.data(), block);
        QCOMPARE(array.capacity(), 4);
        QCOMPARE(array.data()[3], 3.0);
    }

    void arrayRefusesBadCapacityAndIndex() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GrowableArray<double>(0u));
        // unsigned(-1) is the largest unsigned value, refused as too long, while zero is refused
        // as an invalid argument.
        QVERIFY_THROWS_EXCEPTION(std::length_error, GrowableArray<double>(unsigned(-1)));
        GrowableArray<double> array;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, array.at(-1));
        // The negative index is refused before any growth, so the default capacity is unchanged.
        QCOMPARE(array.capacity(), 16);
    }

    // After free the block is gone; the next access allocates again instead of doubling 0 forever.
    void arrayFreeThenUse() {
        GrowableArray<double> array;
        array.free();
        QCOMPARE(array.capacity(), 0);
        QCOMPARE(array.data(), nullptr);
        *array.at(4) = 2.5;
        QCOMPARE(array.capacity(), 8);
        QCOMPARE(array.data()[4], 2.5);

        GrowableArray<double> empty;
        empty.free();
        // Copying a freed array gives an empty one that can grow again: asking for 3 elements
        // yields 4.
        array = empty;
        QCOMPARE(array.capacity(), 0);
        QVERIFY(array.ensureCapacity(3));
        QCOMPARE(array.capacity(), 4);
    }
};

// Supplies a main with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestContainers)
#include "tst_containers.moc"
