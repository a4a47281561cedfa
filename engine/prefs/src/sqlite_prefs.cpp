// SQLite preference backend: one table of typed rows, written in one transaction per save.

#include "engine/prefs/sqlite_prefs.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"

namespace eng {

namespace {

// Stored type tags; the numbers are part of the file format.
enum class Tag : int { Int = 1, Long = 2, Float = 3, String = 4 };

// Written to the file's user_version when that still reads 0, as it does in a new database.
constexpr int kSchemaVersion = 1;

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalising a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    sqlite3_stmt* Get() const { return stmt_; }
    // sqlite3_reset alone keeps the old bindings; clearing them stops one key's values from
    // carrying over to the next.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Makes the database file the owner's only (0600) before SQLite opens it, creating it when
// missing and tightening one left wider. SQLite gives the journal files it creates ("-wal",
// "-shm", "-journal") the database file's mode, so they are private too; companions left by an
// earlier run are tightened here. Setting the umask around the open would also change the mode
// of files other threads create meanwhile, and would not tighten files that already exist.
bool MakePrivate(const std::string& path, std::string& error) {
    // The mode given here applies only when open creates the file; one that already exists keeps
    // its mode and is handled below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // 077 picks out the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0 and
    // is skipped. A failed chmod only warns, and the open goes on.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        Log::Warning("Prefs: " + path + " stays readable by others (" + std::strerror(errno) + ")");
    ::close(fd);
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + side;
        if (::stat(companion.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            ::chmod(companion.c_str(), S_IRUSR | S_IWUSR);
    }
    return true;
}

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xFF is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void BindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                sqlite3_bind_int(stmt, index, v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                sqlite3_bind_int64(stmt, index, v);
            } else if constexpr (std::is_same_v<T, float>) {
                // Every float fits a double exactly, so the cast back in Load gives the same
                // value.
                sqlite3_bind_double(stmt, index, static_cast<double>(v));
            } else {
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text. The explicit length
                // keeps any zero bytes inside it.
                sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
        },
        value);
}

Tag TagOf(const PrefValue& value) {
    // Follows the order of the alternatives in PrefValue. Reordering them there without changing
    // these cases would write wrong tags to disk.
    switch (value.index()) {
        case 0: return Tag::Int;
        case 1: return Tag::Long;
        case 2: return Tag::Float;
        default: return Tag::String;
    }
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    // Asked for after sqlite3_column_text, so it is the length of the UTF-8 form. A NULL column
    // gives an empty string.
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

}  // namespace

// The result of OpenAndLoad is not needed: on each failure path db_ ends up null, which is what
// IsOpen() reports.
SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) { OpenAndLoad(); }

// Only closes the file. Changes not yet passed to Save() are dropped, so the owner has to save
// first.
SqlitePrefs::~SqlitePrefs() { CloseDb(); }

void SqlitePrefs::CloseDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefs::OpenAndLoad() {
    // The second round exists for a damaged file: the first moves it aside, the next creates an
    // empty database at the same path. Damage found again in that round is a plain failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        if (!MakePrivate(path_, error)) {
            Log::Error("Prefs: cannot open " + path_ + ": " + error);
            return false;
        }
        const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            Log::Error("Prefs: cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
            // sqlite3_open_v2 can hand back a handle even when it fails, and that handle still has
            // to be closed.
            CloseDb();
            return false;
        }
        // Waits up to 2 seconds for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db_, 2000);
        std::string message;
        const LoadResult result = Load(message);
        if (result == LoadResult::Ok) return true;
        // The connection is closed before MoveAside renames the file under it. Rows read before
        // the failure are dropped too, so a store that did not open starts empty.
        CloseDb();
        values_.clear();
        if (result == LoadResult::Failed || attempt > 0) {
            Log::Error("Prefs: cannot read " + path_ + ": " + message);
            return false;
        }
        Log::Warning("Prefs: " + path_ + " is damaged or not a database (" + message + "); starting empty");
        if (!MoveAside()) return false;  // never write over data we could not move
    }
    return false;
}

SqlitePrefs::LoadResult SqlitePrefs::Load(std::string& message) {
    // Reads the connection's most recent error, so it has to be called straight after the failing
    // step, before any other SQLite call. The code decides whether the file is moved aside
    // (Damaged) or left where it is (Failed).
    auto failure = [&] {
        message = sqlite3_errmsg(db_);
        return IsDamage(sqlite3_extended_errcode(db_)) ? LoadResult::Damaged : LoadResult::Failed;
    };
    // The first statement reads the file header: a file that is not a database fails here.
    if (!Exec(db_, "PRAGMA journal_mode=WAL")) return failure();
    // Unlike WAL mode, this setting is not stored in the file, so each new connection has to set
    // it.
    if (!Exec(db_, "PRAGMA synchronous=FULL")) return failure();
    {
        // A sound file yields one row, "ok"; otherwise the rows describe problems, and the first
        // goes into the message. The block finalises the statement before the table is created.
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Ok() || check.Step() != SQLITE_ROW) return failure();
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            message = "integrity check: " + verdict;
            return LoadResult::Damaged;
        }
    }
    // `value` has no declared type, so SQLite stores numbers and text as they were bound, without
    // converting them.
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"))
        return failure();
    {
        Statement version(db_, "PRAGMA user_version");
        if (version.Ok() && version.Step() == SQLITE_ROW && sqlite3_column_int(version.Get(), 0) == 0)
            Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    }
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select.Ok()) return failure();
    values_.clear();
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = select.Get();
        std::string key = ColumnText(row, 0);
        switch (static_cast<Tag>(sqlite3_column_int(row, 1))) {
            case Tag::Int: values_[key] = static_cast<int32_t>(sqlite3_column_int(row, 2)); break;
            case Tag::Long: values_[key] = static_cast<int64_t>(sqlite3_column_int64(row, 2)); break;
            case Tag::Float: values_[key] = static_cast<float>(sqlite3_column_double(row, 2)); break;
            case Tag::String: values_[key] = ColumnText(row, 2); break;
            // The skipped row stays in the table: its key is not marked as changed, so Save leaves
            // it alone unless the key is set or deleted, or everything is cleared.
            default: Log::Warning("Prefs: skipping a key of unknown type: " + key); break;
        }
    }
    // The loop also ends on an error part way through; only SQLITE_DONE means that every row was
    // read.
    return rc == SQLITE_DONE ? LoadResult::Ok : failure();
}

bool SqlitePrefs::MoveAside() {
    const std::string stamp = WallClock::UtcNow().Format("yyyyMMddHHmmss");
    std::string target = path_ + ".corrupt-" + stamp;
    // A second damaged file within the same second gets "-1" after the stamp, the next "-2", so an
    // earlier copy is not overwritten by the rename.
    for (int n = 1; FileExists(target) && n < 1000; ++n) target = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        Log::Error("Prefs: cannot move damaged " + path_ + " aside: " + std::strerror(errno));
        return false;
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_ + side;
        // The companions belong to the damaged file: a "-wal" left behind would sit beside the new
        // database under its name. With the same suffix after `target`, they still match the moved
        // file.
        if (FileExists(from)) std::rename(from.c_str(), (target + side).c_str());
    }
    movedAsideTo_ = target;
    Log::Warning("Prefs: moved damaged file to " + target);
    return true;
}

void SqlitePrefs::Set(std::string_view key, PrefValue value) {
    MemoryPrefs::Set(key, std::move(value));
    // Only the key is recorded; Save looks up its value then. Ten calls for one key therefore
    // write one row, with the last value.
    dirty_.emplace(key);
}

void SqlitePrefs::Delete(std::string_view key) {
    MemoryPrefs::Delete(key);
    // The key is marked even when it was absent from memory; deleting a row that does not exist
    // changes nothing.
    dirty_.emplace(key);
}

void SqlitePrefs::DeleteAll() {
    MemoryPrefs::DeleteAll();
    // Marks made earlier are pointless once the whole table goes. Keys set afterwards are marked
    // anew: Set a, DeleteAll, Set b leaves only b marked, and Save empties the table and then
    // inserts b.
    dirty_.clear();
    clearAll_ = true;
}

bool SqlitePrefs::Save() {
    // With nothing pending no transaction is started, and the result just tells whether the file
    // is open.
    if (!HasUnsavedChanges()) return db_ != nullptr;
    if (!db_) {
        Log::Error("Prefs: not saved, " + path_ + " is not open");
        return false;
    }
    // Logs before rolling back, because the ROLLBACK would replace the connection's error message.
    // dirty_ and clearAll_ stay as they are, so the next Save tries the same changes again.
    auto fail = [&](const char* what) {
        Log::Error(std::string("Prefs: save failed (") + what + "): " + sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a busy database shows up here and not after some
    // rows were written.
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    if (clearAll_ && !Exec(db_, "DELETE FROM prefs")) return fail("clear");
    {
        Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.Ok() || !remove.Ok()) return fail("prepare");
        for (const std::string& key : dirty_) {
            const auto it = values_.find(key);
            // A marked key that is missing from values_ was deleted, so its row is removed;
            // otherwise its current value is written.
            Statement& stmt = it != values_.end() ? upsert : remove;
            stmt.Reset();
            // SQLITE_STATIC makes no copy. The text is owned by dirty_, which is not changed until
            // both statements are finalised.
            sqlite3_bind_text(stmt.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (it != values_.end()) {
                sqlite3_bind_int(stmt.Get(), 2, static_cast<int>(TagOf(it->second)));
                BindValue(stmt.Get(), 3, it->second);
            }
            if (stmt.Step() != SQLITE_DONE) return fail("write");
        }
    }
    // The block above has ended, so both statements are finalised before the hook and the commit
    // run.
    if (beforeCommit_) beforeCommit_();
    if (!Exec(db_, "COMMIT")) return fail("commit");
    // The marks are dropped only after the commit succeeded; clearing them earlier would lose the
    // changes when it fails.
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace eng
