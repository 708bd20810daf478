// What every settings store promises its callers, run against the memory store and the SQLite store:
// side tables, their names, and batches of writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace {

// Runs one set of expectations against two implementations of the settings store interface, so
// that callers can swap one for the other. Each maker type builds its store behind the same base
// pointer, and the fixture template takes the maker as its parameter, so every test body runs once
// per maker on a fixture of its own. The tests go through that base reference and the free integer
// helpers, never through a concrete store type.
struct MemoryMaker {
    static std::unique_ptr<engine::SettingsStore> make(const hosttest::TempDir&) {
        return std::make_unique<engine::MemoryStore>();
    }
};
// The maker signature is shared, so the folder is passed to both; only this one uses it.
struct SqliteMaker {
    static std::unique_ptr<engine::SettingsStore> make(const hosttest::TempDir& dir) {
        return std::make_unique<engine::SqliteStore>(dir.path());
    }
};

template <class Maker>
class StoreContract : public ::testing::Test {
  protected:
    // Must stay declared above the store: members are built in order and destroyed in reverse, so
    // the folder exists before the store opens in it and outlives the store's destructor.
    hosttest::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store = Maker::make(dir);
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(StoreContract, Makers);

using Entries = std::map<std::string, std::string>;

TYPED_TEST(StoreContract, SideValuesReadBackPerTableAndEraseAndClearRemoveThem) {
    // The fixture is a template base class, so its members are found only through this->.
    engine::SettingsStore& s = *this->store;
    EXPECT_FALSE(s.getSide("stats", "pops"));
    EXPECT_TRUE(s.sideEntries("stats").empty());

    s.setSide("stats", "pops", "12");
    s.setSide("stats", "best", "900");
    s.setSide("daily", "pops", "3");
    // Overwrites "12" under the same key, so the listing below must hold one "pops" entry, with
    // "13".
    s.setSide("stats", "pops", "13");
    s.setSide("stats", "empty", "");
    EXPECT_EQ(s.getSide("stats", "pops"), "13");
    EXPECT_EQ(s.getSide("stats", "empty"), "") << "an empty value is a value, not an absent one";
    EXPECT_EQ(s.getSide("daily", "pops"), "3") << "tables are separate";
    EXPECT_EQ(s.sideEntries("stats"), (Entries{{"best", "900"}, {"empty", ""}, {"pops", "13"}}));
    EXPECT_FALSE(s.contains("pops")) << "side keys are not settings";

    s.eraseSide("stats", "best");
    // Erasing a key that was never written must leave the other entries alone.
    s.eraseSide("stats", "never_written");
    EXPECT_FALSE(s.getSide("stats", "best"));
    s.clearSide("daily");
    EXPECT_TRUE(s.sideEntries("daily").empty());
    s.setSide("daily", "after", "1");  // a table cleared and written again before any flush
    s.flush();
    // The clear must not swallow the later write, nor may the flush bring back the cleared "pops"
    // of "daily".
    EXPECT_EQ(s.sideEntries("stats"), (Entries{{"empty", ""}, {"pops", "13"}}));
    EXPECT_EQ(s.sideEntries("daily"), (Entries{{"after", "1"}}));
}

TYPED_TEST(StoreContract, BadTableNamesReadNothingAndWriteNothing) {
    engine::SettingsStore& s = *this->store;
    // The explicit length 3 keeps the zero byte inside the last name; without it the string would
    // end at "a".
    for (const std::string& bad : std::vector<std::string>{"", "Stats", "1st", "_x", "a-b", "a b", "side\"x",
                                                           "x\"; DROP TABLE settings; --",
                                                           std::string(33, 'a'), std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad);
        s.setSide(bad, "k", "v");
        EXPECT_FALSE(s.getSide(bad, "k"));
        EXPECT_TRUE(s.sideEntries(bad).empty());
        s.eraseSide(bad, "k");
        s.clearSide(bad);
    }
    s.setSide(std::string(32, 'z'), "k", "v");  // the longest name allowed
    s.setSide("a0_", "k", "v");
    s.setInt("money", 5);
    s.flush();
    EXPECT_EQ(s.getSide(std::string(32, 'z'), "k"), "v");
    EXPECT_EQ(s.getSide("a0_", "k"), "v");
    EXPECT_EQ(s.getInt("money", 0), 5);
}

TYPED_TEST(StoreContract, SideIntegersReadOnlyWholeDecimalNumbers) {
    engine::SettingsStore& s = *this->store;
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"12", 12},         {"-3", -3},
                 {"0", 0},           {"2147483647", 2147483647},
                 {"2147483648", -1}, {"99999999999999999999", -1},
                 {"", -1},           {" 5", -1},
                 {"5 ", -1},         {"5x", -1},
                 {"0x10", -1},       {"+5", -1},
                 {"-", -1}};
    // No valid case expects -1, so getting that fallback means the text was rejected: "2147483647"
    // reads as itself, while "2147483648", one past the int range, gives -1.
    for (const Case& c : cases) {
        s.setSide("stats", "n", c.text);
        EXPECT_EQ(engine::getSideInt(s, "stats", "n", -1), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(engine::getSideInt(s, "stats", "absent", 7), 7);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not be
    // an int expression.
    engine::setSideInt(s, "stats", "n", -2147483647 - 1);
    EXPECT_EQ(engine::getSideInt(s, "stats", "n", 0), -2147483647 - 1);
    EXPECT_EQ(s.getSide("stats", "n"), "-2147483648");
}

}  // namespace
