#pragma once
/// Preference backend kept in an SQLite database file.
///
/// Values live in memory; `Set`/`Delete` only mark keys as changed, and `Save()` writes every
/// change in one transaction (WAL journal, synchronous=FULL), so a crash or kill at any moment
/// leaves the last completed save readable. A file that is not a database, or fails SQLite's
/// integrity check, is renamed to "<name>.corrupt-<yyyyMMddHHmmss>" (with any "-wal"/"-shm"
/// companions) and the store starts empty; user data is never deleted. Keys and values only
/// ever reach SQL as bound parameters. The database and its journal files are the user's alone
/// (0600), also in a folder open to others.

#include <functional>
#include <set>
#include <string>

#include "engine/prefs/prefs_backend.hpp"

struct sqlite3;

namespace eng {

class SqlitePrefs : public MemoryPrefs {
public:
    /// Opens (or creates) the database at `path` and loads it; check `IsOpen()`.
    explicit SqlitePrefs(std::string path);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    /// True when the file is open; otherwise values are kept in memory and `Save()` fails.
    bool IsOpen() const noexcept { return db_ != nullptr; }
    /// The database path.
    const std::string& Path() const noexcept { return path_; }
    /// Where a damaged file was moved when opening, or empty.
    const std::string& MovedAsideTo() const noexcept { return movedAsideTo_; }
    /// True when changes are waiting for `Save()`.
    bool HasUnsavedChanges() const noexcept { return clearAll_ || !dirty_.empty(); }

    /// Stores `value` under `key` and marks it changed.
    void Set(std::string_view key, PrefValue value) override;
    /// Removes `key` and marks it changed.
    void Delete(std::string_view key) override;
    /// Removes every key and marks the whole table for clearing.
    void DeleteAll() override;
    /// Writes the pending changes in one transaction.
    bool Save() override;

    /// Test hook: called inside the save transaction after the rows are written and before the
    /// commit (crash tests end the process there).
    void SetBeforeCommitHook(std::function<void()> hook) { beforeCommit_ = std::move(hook); }

private:
    enum class LoadResult { Ok, Damaged, Failed };
    bool OpenAndLoad();
    LoadResult Load(std::string& message);
    bool MoveAside();
    void CloseDb();

    std::string path_;
    std::string movedAsideTo_;
    sqlite3* db_ = nullptr;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    std::function<void()> beforeCommit_;
};

}  // namespace eng
