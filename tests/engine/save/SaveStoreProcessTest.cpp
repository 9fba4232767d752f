// Several processes on one save file, and processes killed while writing. Children only use their own
// store and leave with _exit; the parent never holds the file open across a fork.
#include "engine/save/SaveStore.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Runs `body` in a forked child; its return value is the child's exit code (an exception gives 99).
pid_t spawn(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// The child's exit code, or -signal when a signal ended it.
int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string integrityOf(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

std::string key(int round, int index) {
    return "r" + std::to_string(round) + "_" + std::to_string(index);
}

TEST(SaveStoreProcesses, SeeEachOthersWritesWhenTheyOpenTheFile) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    SaveStore::openFile(path)->setInt("selection", 3);

    const pid_t child = spawn([&] {
        auto store = SaveStore::openFile(path);
        if (store->getInt("selection") != 3) return 2;
        store->setInt("level1", 1);
        store->setInt("selection", 4);
        return 0;
    });
    ASSERT_EQ(waitFor(child), 0);

    std::string notice;
    auto store = SaveStore::openFile(path, &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->all(), (SaveStore::Values{{"level1", 1}, {"selection", 4}}));
}

TEST(SaveStoreProcesses, TwoWritingAtOnceLeaveAValidFileWithEveryWrite) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    constexpr int kWrites = 150;
    // Both children open and write as soon as the start pipe closes, so their writes interleave.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int writer = 1; writer <= 2; ++writer)
        children.push_back(spawn([&, writer] {
            ::close(start[1]);
            char byte;
            if (::read(start[0], &byte, 1) != 0) return 3;
            auto store = SaveStore::openFile(path);
            for (int i = 1; i <= kWrites; ++i) {
                store->setInt(key(writer, i), i);
                store->setInt("shared", writer * 1000 + i);
            }
            return 0;
        }));
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : children)
        EXPECT_EQ(waitFor(child), 0);

    EXPECT_EQ(integrityOf(path), "ok");
    std::string notice;
    auto store = SaveStore::openFile(path, &notice);
    EXPECT_EQ(notice, "");
    for (int writer = 1; writer <= 2; ++writer)
        for (int i = 1; i <= kWrites; ++i)
            ASSERT_EQ(store->getInt(key(writer, i)), i) << key(writer, i);
    EXPECT_TRUE(store->getInt("shared") == 1000 + kWrites || store->getInt("shared") == 2000 + kWrites);
    EXPECT_EQ(store->all().size(), 2u * kWrites + 1);
}

// Processes that open one new file at the same moment race to set it up; every one must end up with the
// same usable store, and nothing may be taken for a bad file.
TEST(SaveStoreProcesses, ManyOpeningANewFileAtOnceAllGetTheOneStore) {
    TempDir dir;
    constexpr int kRounds = 40;
    constexpr int kProcesses = 6;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path path = dir / ("new" + std::to_string(round) + ".db");
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int writer = 0; writer < kProcesses; ++writer)
            children.push_back(spawn([&, writer] {
                ::close(start[1]);
                char byte;
                if (::read(start[0], &byte, 1) != 0) return 3;
                std::string notice;
                SaveStore::openFile(path, &notice)->setInt(key(round, writer), 1);
                return notice.empty() ? 0 : 5;
            }));
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t child : children)
            ASSERT_EQ(waitFor(child), 0) << "round " << round;
        std::string notice;
        EXPECT_EQ(SaveStore::openFile(path, &notice)->all().size(), static_cast<std::size_t>(kProcesses));
        EXPECT_EQ(notice, "");
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

// A child writes r<round>_1, r<round>_2, ... and reports each index through a pipe the moment setInt
// returns; it is killed at a random moment. Every reported write must be in the file, which must open
// cleanly, round after round on the same file.
TEST(SaveStoreProcesses, AKilledWriterNeverLosesAnAcknowledgedWriteNorDamagesTheFile) {
    TempDir dir;
    const fs::path path = dir / "save.db";
    constexpr int kRounds = 40;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    std::vector<int> acknowledged; // per round, the highest index reported
    int roundsWithWrites = 0;

    for (int round = 0; round < kRounds; ++round) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = spawn([&] {
            ::close(acks[0]);
            auto store = SaveStore::openFile(path);
            for (int i = 1;; ++i) {
                store->setInt(key(round, i), i);
                if (::write(acks[1], &i, sizeof i) != sizeof i) return 4;
            }
        });
        ::close(acks[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitFor(child), -SIGKILL) << "round " << round;

        int last = 0;
        for (int index; ::read(acks[0], &index, sizeof index) == sizeof index;) {
            ASSERT_EQ(index, last + 1);
            last = index;
        }
        ::close(acks[0]);
        acknowledged.push_back(last);
        if (last > 0) ++roundsWithWrites;

        std::string notice;
        auto store = SaveStore::openFile(path, &notice);
        ASSERT_EQ(notice, "") << "round " << round;
        for (int r = 0; r <= round; ++r)
            for (int i = 1; i <= acknowledged[r]; ++i)
                ASSERT_EQ(store->getInt(key(r, i)), i) << "round " << round << ", key " << key(r, i);
        // The write in flight at the kill may or may not have landed; nothing beyond it can have.
        EXPECT_EQ(store->getInt(key(round, last + 2)), 0);
    }
    EXPECT_GT(roundsWithWrites, 0);
    EXPECT_EQ(integrityOf(path), "ok");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    std::cout << "[          ] acknowledged writes per round:";
    for (int count : acknowledged)
        std::cout << ' ' << count;
    std::cout << '\n';
}

} // namespace
} // namespace tw
