#include "engine/save/SaveStore.hpp"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tw {

namespace {

namespace fs = std::filesystem;

// The table layout this build writes; a file of a newer layout is left alone. kSetLayout must match.
constexpr int kLayoutVersion = 1;
constexpr const char* kSetLayout = "PRAGMA user_version = 1";

// A log this many pages long asks for a checkpoint (SQLite's own automatic one would run on the
// writing thread, flushing the disk inside a frame).
constexpr int kCheckpointPages = 1000;

// How long one statement waits for another process's lock before giving up.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kRetryMs = 5;

constexpr const char* kCreateTable = "CREATE TABLE save_int ("
                                     "key TEXT PRIMARY KEY NOT NULL, "
                                     "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
                                     ") STRICT, WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO save_int (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM save_int";

/// The file at hand cannot serve as a save store: it is moved aside and a fresh one started.
class UnusableFile : public std::runtime_error {
public:
    explicit UnusableFile(const std::string& problem) : std::runtime_error(problem) {}
};

/// The file was written by a newer version of the game: it is left alone.
class NewerFile : public std::runtime_error {
public:
    explicit NewerFile(const std::string& problem) : std::runtime_error(problem) {}
};

/// The user may read the file but not write it.
class ReadOnlyFile : public std::runtime_error {
public:
    ReadOnlyFile() : std::runtime_error("it is read-only") {}
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Messages are single lines; SQLite's check reports may not be.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Result codes that mean the file is damaged, not a database, or cannot be read or written at all.
bool meansUnusableFile(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames without ever replacing an existing file, so two bad files moved aside in one second both stay.
// Returns 0 or the errno of the failure.
int renameNoReplace(const fs::path& from, const fs::path& to) {
#ifndef __EMSCRIPTEN__ // the browser's file system has no renameat2; one page owns its files anyway
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The filesystem lacks RENAME_NOREPLACE: check first (racy only against another mover).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `file` to "<name>.corrupt-<UTC time>" in its folder, with any -wal, -shm or -journal companion
// (a fresh database must not meet a stale log and replay it). Returns the new path of `file`.
fs::path moveAside(const fs::path& file, const std::string& problem) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        throw SaveStoreError("save file " + quoted(file) + " cannot be created: " + problem);
    const std::string base = file.filename().string() + ".corrupt-" + utcStamp();
    fs::path target;
    for (int n = 1;; ++n) {
        target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        const int error = renameNoReplace(file, target);
        if (error == 0) break;
        if (error != EEXIST || n == 100)
            throw SaveStoreError("save file " + quoted(file) + " could not be used (" + problem +
                                 ") and could not be moved aside: " + std::strerror(error));
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file;
        companion += suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::path companionTarget = target;
        companionTarget += suffix;
        if (const int error = renameNoReplace(companion, companionTarget); error != 0)
            throw SaveStoreError("save file " + quoted(file) + ": moved it to " + quoted(target) +
                                 " but could not move " + quoted(companion) + ": " + std::strerror(error));
    }
    return target;
}

} // namespace

/// One open SQLite connection on the save file, with its prepared write.
struct SaveStore::Database {
    fs::path file;
    sqlite3* handle = nullptr;
    Statement upsert;
    std::function<void()> logIsLong; // asked for a checkpoint once the log reaches kCheckpointPages

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        upsert.reset();
        sqlite3_close_v2(handle);
    }

    /// Opens `path`, checks it, creates the table if the file is new and loads every value into `values`.
    /// Throws UnusableFile when the file itself is the problem, SaveStoreError otherwise.
    static std::unique_ptr<Database> open(const fs::path& path, Values& values) {
        auto db = std::make_unique<Database>();
        db->file = path;
        int rc =
            sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) db->fail(rc, "cannot open it");
        sqlite3_extended_result_codes(db->handle, 1);
        sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
        // Until the file proves usable, closing must not checkpoint its log into it: a bad file and its
        // companions move aside as they were found.
        sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(db->handle, "main") == 1) throw ReadOnlyFile();

        // Everything up to the journal switch only reads, so a file found unusable moves aside unchanged
        // (short of SQLite's own recovery of a hot rollback journal). One read transaction, so that another
        // process creating the table meanwhile is seen whole or not at all.
        std::optional<Values> loaded = db->inTransaction("BEGIN", [&] {
            const std::vector<std::string> check = db->run("PRAGMA quick_check", "cannot read it");
            if (check.size() != 1 || check.front() != "ok")
                throw UnusableFile("it failed its quick check: " +
                                   (check.empty() ? "no result" : check.front()));
            return db->readExisting();
        });

        // Two processes switching a new file at once: the loser is told "busy" at once rather than made
        // to wait, so it waits here.
        std::vector<std::string> mode;
        rc = db->tryRun("PRAGMA journal_mode = WAL", mode);
        for (int waited = 0; (rc & 0xff) == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += kRetryMs) {
            sqlite3_sleep(kRetryMs);
            rc = db->tryRun("PRAGMA journal_mode = WAL", mode);
        }
        if (rc != SQLITE_DONE) db->fail(rc, "cannot set its journal mode");
        if (mode != std::vector<std::string>{"wal"})
            throw SaveStoreError("save file " + quoted(path) + ": cannot switch it to write-ahead logging");
        // NORMAL appends each commit to the log without flushing the disk: a returned write survives a
        // kill of the process; the flush that guards against power loss comes with each checkpoint.
        db->run("PRAGMA synchronous = NORMAL", "cannot set its sync mode");
        // Checkpoints run on their own thread instead of inside a write.
        sqlite3_wal_hook(db->handle, &Database::walCommitted, db.get());

        if (!loaded) loaded = db->createTable();
        values = std::move(*loaded);
        sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return db;
    }

    /// Reads every value of a file this user may not write, changing nothing in it.
    static Values readOnly(const fs::path& path) {
        Database db;
        db.file = path;
        const int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, "cannot open it");
        sqlite3_extended_result_codes(db.handle, 1);
        sqlite3_busy_timeout(db.handle, kBusyTimeoutMs);
        sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return db
            .inTransaction("BEGIN",
                           [&] {
                               const std::vector<std::string> check =
                                   db.run("PRAGMA quick_check", "cannot read it");
                               if (check.size() != 1 || check.front() != "ok")
                                   throw UnusableFile("it failed its quick check: " +
                                                      (check.empty() ? "no result" : check.front()));
                               return db.readExisting(false);
                           })
            .value_or(Values());
    }

    /// One upsert in its own transaction, committed when this returns.
    void write(std::string_view key, std::int32_t value) {
        if (key.size() > static_cast<std::size_t>(INT_MAX))
            throw SaveStoreError("save file " + quoted(file) + ": key too long");
        sqlite3_stmt* statement = upsert.get();
        // A null data pointer would bind SQL NULL, so the empty key binds "".
        int rc = sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                                   SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        const std::string error = rc == SQLITE_DONE ? std::string() : oneLine(sqlite3_errmsg(handle));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE)
            throw SaveStoreError("save file " + quoted(file) + ": cannot write \"" + std::string(key) +
                                 "\": " + error);
    }

private:
    static int walCommitted(void* self, sqlite3*, const char*, int pages) {
        auto* db = static_cast<Database*>(self);
        if (pages >= kCheckpointPages && db->logIsLong) db->logIsLong();
        return SQLITE_OK;
    }

    [[noreturn]] void fail(int rc, const std::string& what) const {
        std::string message = what + ": " + oneLine(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
        if (meansUnusableFile(rc)) throw UnusableFile(message);
        throw SaveStoreError("save file " + quoted(file) + ": " + message);
    }

    [[noreturn]] void failLayout(int rc) const {
        // A plain SQL error here means the table lacks the columns or the unique key that the store needs.
        if ((rc & 0xff) == SQLITE_ERROR)
            throw UnusableFile("its save table has a layout this build cannot use: " +
                               oneLine(sqlite3_errmsg(handle)));
        fail(rc, "cannot read its save table");
    }

    // Runs one fixed statement, collecting the first column of each row; returns SQLITE_DONE or the error.
    int tryRun(const char* sql, std::vector<std::string>& rows) const {
        rows.clear();
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            rows.emplace_back(text ? oneLine(reinterpret_cast<const char*>(text)) : std::string());
        }
        return rc;
    }

    std::vector<std::string> run(const char* sql, const std::string& what) const {
        std::vector<std::string> rows;
        if (const int rc = tryRun(sql, rows); rc != SQLITE_DONE) fail(rc, what);
        return rows;
    }

    // The values of a file that already holds the save table, or nothing for an empty database.
    // Called inside a transaction. Refuses a database that holds something else, a newer layout, or a table
    // the store cannot write.
    std::optional<Values> readExisting(bool forWriting = true) {
        if (run("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'save_int'", "cannot read it")
                .empty()) {
            if (!run("SELECT 1 FROM sqlite_schema LIMIT 1", "cannot read it").empty())
                throw UnusableFile("it is a database without a save table");
            return std::nullopt;
        }
        const std::vector<std::string> version = run("PRAGMA user_version", "cannot read it");
        const int layout = version.empty() ? 0 : std::atoi(version.front().c_str());
        if (layout > kLayoutVersion)
            throw NewerFile("it uses save layout " + std::to_string(layout) +
                            ", newer than this build reads (" + std::to_string(kLayoutVersion) + ")");
        if (forWriting && !upsert) {
            sqlite3_stmt* raw = nullptr;
            const int rc = sqlite3_prepare_v3(handle, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            upsert.reset(raw);
            if (rc != SQLITE_OK) failLayout(rc);
        }
        return loadAll();
    }

    // Runs `body` between `begin` and COMMIT, rolling back when it throws.
    template <typename Body> std::invoke_result_t<Body> inTransaction(const char* begin, Body body) {
        run(begin, "cannot lock it");
        try {
            auto result = body();
            run("COMMIT", "cannot finish reading or writing it");
            return result;
        } catch (...) {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Creates the table in an empty database. One immediate transaction that looks again first, so that
    // two processes creating the same new file agree on one table.
    Values createTable() {
        return inTransaction("BEGIN IMMEDIATE", [&] {
            std::optional<Values> loaded = readExisting();
            if (loaded) return std::move(*loaded);
            run(kCreateTable, "cannot create its save table");
            run(kSetLayout, "cannot create its save table");
            return readExisting().value_or(Values());
        });
    }

    Values loadAll() const {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(handle, kSelectAll, -1, &raw, nullptr);
        Statement statement(raw);
        if (prepared != SQLITE_OK) failLayout(prepared);
        Values values;
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = statement.get();
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER)
                throw UnusableFile("it holds an entry that is not an integer under a text key");
            const sqlite3_int64 value = sqlite3_column_int64(row, 1);
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                throw UnusableFile("it holds a value outside the 32-bit range");
            // Text first, then its length in bytes: keys may hold any bytes, even NUL.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            const int size = sqlite3_column_bytes(row, 0);
            values.insert_or_assign(std::string(text, static_cast<std::size_t>(size)),
                                    static_cast<std::int32_t>(value));
        }
        if (rc != SQLITE_DONE) fail(rc, "cannot read its values");
        return values;
    }
};

/// Copies the log into the database on its own thread and connection, so that the disk flush it ends
/// with never holds up the game. Passive checkpoints never block a writer.
class SaveStore::Checkpointer {
public:
    explicit Checkpointer(fs::path file) : file_(std::move(file)), thread_([this] { run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void request() {
        {
            std::lock_guard lock(mutex_);
            if (requested_) return;
            requested_ = true;
        }
        wake_.notify_one();
    }

private:
    void run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            // Only the store's own connection checkpoints as it closes.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stop_; });
            if (stop_) break; // closing the store checkpoints what is left
            requested_ = false;
            lock.unlock();
            // A failure leaves the log as it was: the next checkpoint, or the close, copies it.
            if (db) sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        sqlite3_close_v2(db);
    }

    fs::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_; // last: starts once everything above is ready
};

SaveStore::SaveStore(fs::path path, std::unique_ptr<Database> db, Values values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {
    if (db_) db_->logIsLong = [this] { checkpoint(); };
}

SaveStore::~SaveStore() {
    checkpointer_.reset();
    if (db_) db_->logIsLong = nullptr;
}

void SaveStore::checkpoint() {
    if (!db_) return;
#ifdef __EMSCRIPTEN__
    // No threads in the browser, and the log is in memory there: it is copied in at once.
    sqlite3_wal_checkpoint_v2(db_->handle, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return;
#endif
    if (!checkpointer_) checkpointer_ = std::make_unique<Checkpointer>(path_);
    checkpointer_->request();
}

std::unique_ptr<SaveStore> SaveStore::openFile(const fs::path& path, std::string* notice) {
    if (notice) notice->clear();
    if (path.empty()) throw SaveStoreError("save file path is empty");
    std::error_code ec;
    const fs::path file = fs::absolute(path, ec).lexically_normal();
    if (ec) throw SaveStoreError("save file " + quoted(path) + ": " + ec.message());
    if (!file.has_filename() || fs::is_directory(file, ec))
        throw SaveStoreError("save file " + quoted(file) + " names a folder, not a file");
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw SaveStoreError("save file " + quoted(file) + ": cannot create its folder: " + ec.message());

    Values values;
    // A file this build must not change gives an in-memory store: the game plays, the file stays as it is.
    auto unchanged = [&](Values kept, const std::string& why) {
        if (notice)
            *notice =
                "save file " + quoted(file) + " " + why + "; progress made in this run will not be kept";
        return std::unique_ptr<SaveStore>(new SaveStore(fs::path(), nullptr, std::move(kept)));
    };
    try {
        auto db = Database::open(file, values);
        return std::unique_ptr<SaveStore>(new SaveStore(file, std::move(db), std::move(values)));
    } catch (const NewerFile& newer) {
        return unchanged(Values(), "was written by a newer version of the game (" +
                                       std::string(newer.what()) +
                                       "); left it untouched and started with no saved progress");
    } catch (const ReadOnlyFile&) {
        try {
            return unchanged(Database::readOnly(file), "is read-only; playing with its saved values");
        } catch (const NewerFile& newer) {
            return unchanged(Values(), "is read-only and was written by a newer version of the game (" +
                                           std::string(newer.what()) + "); started with no saved progress");
        } catch (const std::exception& bad) {
            return unchanged(Values(), "is read-only and could not be read (" + std::string(bad.what()) +
                                           "); left it untouched and started with no saved progress");
        }
    } catch (const UnusableFile& bad) {
        // The connection is closed by now, so the file can move.
        const fs::path moved = moveAside(file, bad.what());
        if (notice)
            *notice = "save file " + quoted(file) + " could not be used (" + bad.what() + "); moved it to " +
                      quoted(moved) + " and started a fresh one";
    }
    try {
        auto db = Database::open(file, values);
        return std::unique_ptr<SaveStore>(new SaveStore(file, std::move(db), std::move(values)));
    } catch (const UnusableFile& bad) {
        throw SaveStoreError("save file " + quoted(file) +
                             ": a fresh store cannot be used either: " + bad.what());
    }
}

std::unique_ptr<SaveStore> SaveStore::inMemory() {
    return std::unique_ptr<SaveStore>(new SaveStore(fs::path(), nullptr, Values()));
}

fs::path SaveStore::defaultPathFrom(std::string_view xdgDataHome, std::string_view home) {
    fs::path base;
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
        base = fs::path(xdgDataHome);
    else if (!home.empty())
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    return base / "tumblewick" / "save.db";
}

fs::path SaveStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* homeVar = std::getenv("HOME");
    std::string home = homeVar ? homeVar : "";
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) home = user->pw_dir;
    fs::path path = defaultPathFrom(xdg ? xdg : "", home);
    if (path.empty())
        throw SaveStoreError("cannot find a folder for the save file: neither XDG_DATA_HOME nor HOME is set");
    return path;
}

std::int32_t SaveStore::getInt(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void SaveStore::setInt(std::string_view key, std::int32_t value) {
    if (db_) db_->write(key, value);
#ifdef __EMSCRIPTEN__
    // The browser keeps files in memory: the page's persist hook copies them to its storage.
    if (db_)
        EM_ASM({
            if (Module.twPersist) Module.twPersist();
        });
#endif
    if (auto found = values_.find(key); found != values_.end())
        found->second = value;
    else
        values_.emplace(std::string(key), value);
    if (listener_) listener_(key, value);
}

} // namespace tw
