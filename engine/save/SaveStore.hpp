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
/// in an SQLite database in write-ahead-log mode: reads come from an in-memory copy loaded at open, and
/// every write is its own committed (and synced) transaction before setInt returns, so killing the
/// process never loses a returned write nor damages the file. Several processes may write one file;
/// each sees the others' writes only when it opens the file again. One store object belongs to one
/// thread, and must not be carried into a forked child.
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
    /// store is started in its place. `notice` (if given) receives a one-line message saying so, or is
    /// cleared when the file opened normally. Throws SaveStoreError only when no usable store can be had
    /// at `path` (folder not creatable, file busy for too long, the bad file cannot be moved, ...).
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

    /// Every key and value held.
    Values all() const { return values_; }

    /// Called after every successful write (the event trace listens here). Replaces any earlier listener.
    void setWriteListener(WriteListener listener) { listener_ = std::move(listener); }

    /// The database file (absolute), or empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

private:
    struct Database;

    SaveStore(std::filesystem::path path, std::unique_ptr<Database> db, Values values);

    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
    Values values_;
    WriteListener listener_;
};

} // namespace tw
