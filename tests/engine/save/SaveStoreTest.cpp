/*
 * Checks a store of 32-bit integers under string keys, both in memory and in a SQLite file. One
 * parameterized suite holds both kinds to the same expectations; a second feeds openFile a table
 * of bad files and expects them to be moved aside byte for byte. Helpers write raw bytes or run
 * SQL without going through the store, so a test decides what openFile will find. Stores are
 * closed, by scope or reset, before file bytes are compared, because an open database may hold
 * changes outside its main file.
 */
#include "engine/save/SaveStore.hpp"

#include "TempDir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using ::testing::HasSubstr;
using Values = SaveStore::Values;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files in `dir` that a bad `name` was moved to (companions excluded).
std::vector<fs::path> movedAside(const fs::path& dir, const std::string& name) {
    // The dots of the name are escaped so that they match only dots. regex_match must consume the
    // whole file name, so a counter such as -2 after the time stamp is accepted while a trailing
    // -wal is not. The directory is listed in no fixed order.
    const std::regex pattern(std::regex_replace(name, std::regex(R"(\.)"), R"(\.)") +
                             R"(\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
    return found;
}

// Builds a database by hand with fixed statements, as another program (or an older build) might have.
void runSql(const fs::path& path, const std::vector<const char*>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const char* sql : statements)
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Holds keys that a loose comparison would merge: a shared prefix, another letter case, a trailing
// space, the empty key and one with a NUL inside. The length 3 matters, since the bare literal
// would end at the NUL and become the key "a", which has its own value. The zero must be listed by
// all(), although getInt returns 0 for an absent key too.
const Values kSampleValues = {
    {"level1", 1},
    {"level10", 10},
    {"Level1", -1},
    {"level1 ", 7},
    {"", 42},
    {std::string("a\0b", 3), 3},
    {"a", 4},
    {"totallives", -1},
    {"max", std::numeric_limits<std::int32_t>::max()},
    {"min", std::numeric_limits<std::int32_t>::min()},
    {"zero", 0},
};

enum class Kind { Memory, File };

// GoogleTest builds a new fixture for every test and parameter, so the file kind starts in an
// empty folder. The store is local to the test body and is closed before dir_ removes that folder.
class SaveStoreKinds : public ::testing::TestWithParam<Kind> {
protected:
    std::unique_ptr<SaveStore> open() {
        return GetParam() == Kind::Memory ? SaveStore::inMemory() : SaveStore::openFile(dir_ / "save.db");
    }
    TempDir dir_;
};

TEST_P(SaveStoreKinds, ReadsZeroUntilWrittenThenTheLatestValueUnderTheExactKey) {
    auto store = open();
    EXPECT_EQ(store->getInt("level1"), 0);
    EXPECT_TRUE(store->all().empty());

    store->setInt("level1", 5);
    EXPECT_EQ(store->getInt("level1"), 5);
    store->setInt("level1", 9); // overwrite
    EXPECT_EQ(store->getInt("level1"), 9);

    // Writing level1 again replaces the 9 from above with 1, so all() can be compared with exactly
    // the sample entries. That comparison comes after the reads of absent keys, so it also shows
    // that reading adds nothing.
    for (const auto& [key, value] : kSampleValues)
        store->setInt(key, value);
    for (const auto& [key, value] : kSampleValues)
        EXPECT_EQ(store->getInt(key), value) << key;
    EXPECT_EQ(store->getInt("level100"), 0);
    EXPECT_EQ(store->getInt("LEVEL1"), 0);
    EXPECT_EQ(store->all(), kSampleValues);
}

TEST_P(SaveStoreKinds, TellsTheListenerAboutEveryWrite) {
    auto store = open();
    std::vector<std::pair<std::string, std::int32_t>> heard;
    store->setWriteListener([&](std::string_view key, std::int32_t value) {
        heard.emplace_back(std::string(key), value);
        EXPECT_EQ(store->getInt(key), value); // the write is visible by the time the listener hears of it
    });
    store->setInt("star", 3);
    store->setInt("star", 3); // a repeated value is still a write
    store->setInt("level2", 1);
    const std::vector<std::pair<std::string, std::int32_t>> expected{{"star", 3}, {"star", 3}, {"level2", 1}};
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(, SaveStoreKinds, ::testing::Values(Kind::Memory, Kind::File),
                         [](const auto& test) { return test.param == Kind::Memory ? "Memory" : "File"; });

TEST(SaveStoreFile, KeepsEveryValueAcrossReopenInFoldersItCreates) {
    TempDir dir;
    const fs::path path = dir / "deep" / "er" / "save.db";
    {
        auto store = SaveStore::openFile(path);
        EXPECT_EQ(store->path(), path);
        for (const auto& [key, value] : kSampleValues)
            store->setInt(key, value);
        store->setInt("level1", 2);
    }
    // openFile must clear text left in the caller's string, or an old notice would seem to be
    // about this healthy file.
    std::string notice = "stale";
    auto store = SaveStore::openFile(path, &notice);
    EXPECT_EQ(notice, "");
    Values expected = kSampleValues;
    expected["level1"] = 2;
    EXPECT_EQ(store->all(), expected);
    EXPECT_TRUE(movedAside(path.parent_path(), "save.db").empty());
}

TEST(SaveStoreFile, InMemoryStoresHaveNoPathAndShareNothing) {
    auto first = SaveStore::inMemory();
    auto second = SaveStore::inMemory();
    first->setInt("level1", 1);
    EXPECT_TRUE(first->path().empty());
    EXPECT_EQ(second->getInt("level1"), 0);
}

// One way for a save file to be unusable, created by make at the given path. The name also becomes
// the test's suffix, so it must be unique and use only letters, digits and underscores.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem; // part of the notice
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const BadFile& badFile, std::ostream* out) {
    *out << badFile.name;
}

void makeGarbage(const fs::path& path) {
    std::mt19937 random(7);
    std::string bytes = "these bytes were never a database\n";
    while (bytes.size() < 8192)
        bytes.push_back(static_cast<char>(random()));
    writeBytes(path, bytes);
    // The companion log lets the test check that it moves along with the bad file and keeps its
    // bytes.
    fs::path wal = path;
    wal += "-wal";
    writeBytes(wal, "stale log of the bad file");
}

void makeTruncated(const fs::path& path) {
    SaveStore::openFile(path).reset();
    // Enough rows for many pages, written in one go, then cut through the middle of a page.
    runSql(path, {"BEGIN",
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO save_int (key, value) SELECT 'level' || i, i FROM n",
                  "COMMIT", "PRAGMA wal_checkpoint(TRUNCATE)"});
    // The checkpoint has put the rows into the main file, so the cut removes some of them. A
    // database is a whole number of pages of at least 512 bytes, so half the size plus 100 never
    // lands on a page boundary: 10 pages of 4096 bytes give 20580, 100 bytes into the sixth page.
    fs::resize_file(path, fs::file_size(path) / 2 + 100);
}

const BadFile kBadFiles[] = {
    {"Garbage", makeGarbage, "file is not a database"},
    {"Truncated", makeTruncated, "malformed"},
    {"OtherProgramsDatabase",
     [](const fs::path& p) {
         runSql(p, {"CREATE TABLE scores (name TEXT, points INTEGER)", "INSERT INTO scores VALUES ('a', 1)"});
     },
     "without a save table"},
    {"SaveTableWithoutUniqueKey",
     [](const fs::path& p) {
         // Names and types fit, but without a key constraint one key could have several rows and a
         // lookup no single answer.
         runSql(p, {"CREATE TABLE save_int (key TEXT, value INTEGER)",
                    "INSERT INTO save_int VALUES ('level1', 1)"});
     },
     "layout this build cannot use"},
    {"ValueBeyond32Bits",
     [](const fs::path& p) {
         // 4294967296 is 2 to the power 32; cut down to 32 bits it would read as 0, just like a
         // key never written.
         runSql(p, {"CREATE TABLE save_int (key TEXT PRIMARY KEY, value INTEGER)",
                    "INSERT INTO save_int VALUES ('level1', 4294967296)"});
     },
     "outside the 32-bit range"},
    {"TextValue",
     [](const fs::path& p) {
         runSql(p, {"CREATE TABLE save_int (key TEXT PRIMARY KEY, value)",
                    "INSERT INTO save_int VALUES ('level1', 'one')"});
     },
     "not an integer"},
};

class SaveStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveStoreBadFile, IsMovedAsideUntouchedAndAFreshStoreStarts) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    fs::path wal = path;
    wal += "-wal";
    GetParam().make(path);
    const std::string bytes = readBytes(path);
    const bool hadWal = fs::exists(wal);
    const std::string walBytes = hadWal ? readBytes(wal) : "";

    std::string notice;
    auto store = SaveStore::openFile(path, &notice);

    const std::vector<fs::path> moved = movedAside(dir.path(), "save.db");
    // The checks below use moved[0], so any other count has to end the test here.
    ASSERT_EQ(moved.size(), 1u) << notice;
    EXPECT_THAT(notice, HasSubstr("\"" + path.string() + "\""));
    EXPECT_THAT(notice, HasSubstr(GetParam().problem));
    EXPECT_THAT(notice, HasSubstr("moved it to \"" + moved[0].string() + "\""));
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_EQ(readBytes(moved[0]), bytes);
    if (hadWal) {
        fs::path movedWal = moved[0];
        movedWal += "-wal";
        EXPECT_EQ(readBytes(movedWal), walBytes);
    }

    EXPECT_TRUE(store->all().empty());
    store->setInt("level1", 1);
    store.reset();
    // The string still holds the first report, so finding it empty shows that the second open had
    // no complaint about the fresh file.
    store = SaveStore::openFile(path, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->all(), (Values{{"level1", 1}}));
    EXPECT_EQ(movedAside(dir.path(), "save.db").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, SaveStoreBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// A newer version of the game may have moved on to a layout this build does not know: its file is kept
// exactly as it was, and this run plays from an empty store that writes nothing to it.
TEST(SaveStoreFile, LeavesAFileOfANewerLayoutUntouchedAndKeepsNothing) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its version is raised by hand. Apart from that number it is an ordinary store.
    SaveStore::openFile(path)->setInt("level1", 1);
    runSql(path, {"PRAGMA user_version = 2"});
    const std::string bytes = readBytes(path);

    std::string notice;
    auto store = SaveStore::openFile(path, &notice);
    EXPECT_THAT(notice, HasSubstr("\"" + path.string() + "\""));
    EXPECT_THAT(notice, HasSubstr("newer version"));
    EXPECT_THAT(notice, HasSubstr("will not be kept"));
    EXPECT_FALSE(store->keepsProgress());
    EXPECT_TRUE(store->all().empty());
    store->setInt("level2", 1);
    EXPECT_EQ(store->getInt("level2"), 1) << "the run itself still sees its writes";
    // A checkpoint and the closing of the store are moments when a database may still write pages,
    // so both come before the bytes are compared.
    store->checkpoint();
    store.reset();

    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(movedAside(dir.path(), "save.db").empty());
    fs::path wal = path;
    wal += "-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0) << "nothing was written beside it either";
}

TEST(SaveStoreFile, NeverOverwritesAnEarlierMovedAsideFile) {
    TempDir dir;
    const fs::path path = dir / "progress.sav";
    // Both rounds can fall within the same second and so lead to the same stamped name; the
    // optional counter is what keeps the two files apart.
    for (const char* bytes :
         {"first bad file, not a database at all...........................................",
          "second bad file, also not a database............................................"}) {
        writeBytes(path, bytes);
        std::string notice;
        SaveStore::openFile(path, &notice);
        EXPECT_THAT(notice, HasSubstr("progress.sav"));
        fs::remove(path);
    }
    std::vector<std::string> contents;
    for (const fs::path& moved : movedAside(dir.path(), "progress.sav"))
        contents.push_back(readBytes(moved));
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre(HasSubstr("first"), HasSubstr("second")));
}

TEST(SaveStoreFile, ThrowsNamingTheFileWhenNoStoreCanBeMadeThere) {
    TempDir dir;
    writeBytes(dir / "plain-file", "x");
    fs::create_directory(dir / "a-folder");
    // The first path needs a folder where a regular file stands, and the second is itself a
    // folder, so neither can hold a database file.
    for (const fs::path& path : {dir / "plain-file" / "save.db", dir / "a-folder"}) {
        try {
            SaveStore::openFile(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const SaveStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
        }
    }
    EXPECT_EQ(readBytes(dir / "plain-file"), "x");
}

TEST(SaveStoreFile, WritesAHealthyWriteAheadLoggedDatabase) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    auto store = SaveStore::openFile(path);
    store->setInt("level3", 1);
    // A second connection sees the committed row while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> answers;
    for (const char* sql : {"PRAGMA journal_mode", "PRAGMA integrity_check",
                            "SELECT value FROM save_int WHERE key = 'level3'"}) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << sql;
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // first. SQLite converts the integer to text on request, hence the expected "1".
        answers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    EXPECT_EQ(answers, (std::vector<std::string>{"wal", "ok", "1"}));
}

TEST(SaveStoreDefaultPath, FollowsTheDataFolderRule) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG folder wins, an empty or relative one falls back to the home folder, and
    // with neither the path is empty.
    const Case cases[] = {
        {"/data", "/home/u", "/data/tumblewick/save.db"},
        {"", "/home/u", "/home/u/.local/share/tumblewick/save.db"},
        {"relative/data", "/home/u", "/home/u/.local/share/tumblewick/save.db"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveStore::defaultPathFrom(c.xdg, c.home), fs::path(c.expected))
            << c.xdg << " | " << c.home;

    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once because setenv may invalidate the pointer from getenv. Afterwards previous
    // only tells an unset variable from an empty one, so the environment is put back as it was.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(SaveStore::defaultPath(), fs::path("/somewhere/data/tumblewick/save.db"));
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace tw
