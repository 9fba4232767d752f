// Save files a player may meet on their own machine: one they may not write, and one a newer version of
// the game wrote. The game runs as an unprivileged user, as a player would run it (root ignores file
// permissions, so under root the run drops to "nobody" through setpriv).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr unsigned kNobody = 65534;

struct Result {
    int code;
    std::string out; // stdout
    std::string err;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder the player owns, as their data folder would be.
struct PlayerDir {
    fs::path path;
    PlayerDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("tw-player-" + std::to_string(rd()));
        fs::create_directories(path);
        handOver();
    }
    ~PlayerDir() { fs::remove_all(path); }
    // Files made by the test itself belong to the player too.
    void handOver() const {
        if (::geteuid() != 0) return;
        if (::chown(path.c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << path;
        for (const auto& e : fs::directory_iterator(path))
            if (::chown(e.path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << e.path();
    }
    // What the folder holds, leaving out the empty log and the index SQLite keeps beside any file it reads.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with("-shm") || (name.ends_with("-wal") && fs::file_size(e.path()) == 0)) continue;
            out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

Result runAsPlayer(const std::string& args, const fs::path& dir) {
    const std::string prefix = ::geteuid() == 0
                                   ? "setpriv --reuid=" + std::to_string(kNobody) +
                                         " --regid=" + std::to_string(kNobody) + " --clear-groups -- "
                                   : "";
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    const std::string cmd = prefix + TW_TUMBLEWICK_EXE + " " + args + " 2>\"" + errFile.string() + "\"";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, {}, {}};
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readBytes(errFile);
    fs::remove(errFile);
    return r;
}

std::string playArgs(const fs::path& db, const std::string& extra) {
    return "--headless --scene menutesting --frames 5 --print-save --save-db \"" + db.string() + "\" " +
           extra;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void runSql(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(handle);
}

TEST(UnusualSaveFile, AReadOnlyFileIsPlayedWithSaidOnceAndNeverChangedNorMoved) {
    PlayerDir dir;
    const fs::path db = dir.path / "save.db";
    ASSERT_EQ(runAsPlayer(playArgs(db, "--set-save level3=1"), dir.path).code, 0);
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string bytes = readBytes(db);
    const std::vector<std::string> names = dir.names();

    const Result r = runAsPlayer(playArgs(db, "--set-save level5=1"), dir.path);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(db.string()));
    EXPECT_THAT(r.err, HasSubstr("read-only"));
    EXPECT_THAT(r.err, HasSubstr("will not be kept"));
    const auto saved = nlohmann::json::parse(r.out);
    EXPECT_EQ(saved.value("level3", 0), 1) << "the file's progress is there to play with";
    EXPECT_EQ(saved.value("level5", 0), 1) << "and the run sees its own writes";

    EXPECT_EQ(readBytes(db), bytes);
    EXPECT_EQ(dir.names(), names) << "nothing moved aside, nothing left beside it";
}

TEST(UnusualSaveFile, AFileOfANewerVersionIsLeftInPlaceAndTheRunPlaysWithoutIt) {
    PlayerDir dir;
    const fs::path db = dir.path / "save.db";
    ASSERT_EQ(runAsPlayer(playArgs(db, "--set-save level3=1"), dir.path).code, 0);
    runSql(db, "PRAGMA user_version = 2");
    dir.handOver();
    const std::string bytes = readBytes(db);
    const std::vector<std::string> names = dir.names();

    for (int run = 0; run < 2; ++run) { // and the same again: the file was not replaced by a fresh one
        const Result r = runAsPlayer(playArgs(db, "--set-save level5=1"), dir.path);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr(db.string()));
        EXPECT_THAT(r.err, HasSubstr("newer version"));
        EXPECT_THAT(r.err, HasSubstr("will not be kept"));
        const auto saved = nlohmann::json::parse(r.out);
        EXPECT_FALSE(saved.contains("level3"));
        EXPECT_EQ(saved.value("level5", 0), 1);
        EXPECT_EQ(readBytes(db), bytes);
        EXPECT_EQ(dir.names(), names);
    }
}

} // namespace
