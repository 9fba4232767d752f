#pragma once

#include "engine/save/SaveStoreError.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

/// The persistent store of 32-bit signed integers under exact string keys.
///
/// A key never written reads 0; a write is seen by the next read at once. A file store keeps its values
/// in an SQLite database in write-ahead-log mode; reads come from an in-memory copy loaded at open.
///
/// What a write promises: every write is its own committed transaction before setInt returns, appended to
/// the log without waiting for the disk (synchronous=NORMAL), so a write costs the main thread no disk
/// flush. Killing the process at any moment never loses a returned write nor damages the file. A power
/// loss or an operating-system crash never damages the file either, but may lose the writes made since
/// the log was last flushed to disk: that happens at every checkpoint, which copies the log into the
/// database on a background thread. checkpoint() asks for one (the engine does at pause and when the
/// window loses focus); one also starts when the log has grown long, and closing the store checkpoints
/// what is left.
///
/// Files the store will not change: a save file the user cannot write is read and played with, but
/// nothing is written to it; a file written by a newer version of the game is left exactly as it is and
/// the store starts empty. Both cases are in-memory stores that say so through openFile's notice. Several
/// processes may write one file; each sees the others' writes only when it opens the file again. One store
/// object belongs to one thread, and must not be carried into a forked child.
class SaveStore {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;
    using WriteListener = std::function<void(std::string_view key, std::int32_t value)>;

    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Opens (creating it and its folders if needed) the store at `path`. A file that cannot be used
    /// (unreadable, not a database, failing its quick check, holding a layout this store cannot use) is
    /// renamed to "<name>.corrupt-<UTC time>" beside itself, with its -wal/-shm companions, and a fresh
    /// store is started in its place. A read-only file gives an in-memory store holding its values, and a
    /// file of a newer save layout an empty in-memory store; neither file is moved or changed. `notice`
    /// (if given) receives a one-line message saying what happened, or is cleared when the file opened
    /// normally. Throws SaveStoreError only when no usable store can be had at `path` (folder not
    /// creatable, file busy for too long, the bad file cannot be moved, ...).
    static std::unique_ptr<SaveStore> openFile(const std::filesystem::path& path,
                                               std::string* notice = nullptr);

    /// A store that lives only as long as the object: for tests and headless runs without persistence.
    static std::unique_ptr<SaveStore> inMemory();

    /// The per-user save file: $XDG_DATA_HOME/tumblewick/save.db, else $HOME/.local/share/tumblewick/save.db.
    /// Throws SaveStoreError when neither folder can be found.
    static std::filesystem::path defaultPath();

    /// The rule of defaultPath() for given environment values (empty = unset). A relative XDG_DATA_HOME
    /// is ignored, as the XDG rules ask. Returns an empty path when neither value is usable.
    static std::filesystem::path defaultPathFrom(std::string_view xdgDataHome, std::string_view home);

    /// The value under `key`, or 0 when it was never written.
    std::int32_t getInt(std::string_view key) const;

    /// Stores `value` under `key`; for a file store it is committed before this returns. On failure
    /// throws SaveStoreError and leaves the store as it was.
    void setInt(std::string_view key, std::int32_t value);

    /// Asks for the log to be copied into the database and flushed to disk, on a background thread; the
    /// caller does not wait. Does nothing for a store without a file.
    void checkpoint();

    /// Whether writes reach a file (false for in-memory stores, read-only and newer files).
    bool keepsProgress() const { return db_ != nullptr; }

    /// Every key and value held.
    Values all() const { return values_; }

    /// Called after every successful write (the event trace listens here). Replaces any earlier listener.
    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

    /// The database file (absolute), or empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

private:
    struct Database;
    class Checkpointer;

    SaveStore(std::filesystem::path path, std::unique_ptr<Database> db, Values values);

    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Checkpointer> checkpointer_; // started on the first checkpoint asked for
    Values values_;
    WriteListener listener_;
};

} // namespace tw
