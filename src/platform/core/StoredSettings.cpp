// SQLite-backed settings store; see StoredSettings.h.
//
// Layout: one table `settings(key TEXT PRIMARY KEY, value)` whose value column has no declared type, so
// SQLite keeps integers as INTEGER and strings as TEXT and the kind of each key survives a round trip.
// The rollback journal with synchronous=FULL makes each save atomic and durable.
#include "platform/core/StoredSettings.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr int BusyTimeout = 2000;  // milliseconds another connection may hold the lock

using Value = std::variant<int, std::string>;

struct SettingsState {
    std::mutex mutex;
    bool open = false;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool unread = false;  // the file exists but could not be read: saves would overwrite it
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _status = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] bool Ok() const { return _status == SQLITE_OK; }
    [[nodiscard]] sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _status;
};

std::string ErrorText(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : ErrorText(db);
    sqlite3_free(message);
    return false;
}

void CloseDatabase(SettingsState& state) {
    if (state.db != nullptr) sqlite3_close(state.db);
    state.db = nullptr;
}

// Opens the file, prepares the table and reads every row. Returns SQLITE_OK, or the primary SQLite result
// code of the failure with its text in `error`, leaving state.db null.
int Load(SettingsState& state, std::string& error) {
    state.values.clear();
    error.clear();
    auto fail = [&](int code) {
        if (error.empty()) error = ErrorText(state.db);
        state.values.clear();
        CloseDatabase(state);
        return code & 0xff;  // extended codes carry the primary code in their low byte
    };
    const int opened =
        sqlite3_open_v2(state.file.c_str(), &state.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) return fail(opened);
    sqlite3_busy_timeout(state.db, BusyTimeout);
    if (!Execute(state.db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                 "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                 "WITHOUT ROWID;",
                 error)) {
        return fail(sqlite3_errcode(state.db));
    }
    Statement select(state.db, "SELECT key, value FROM settings");
    if (!select.Ok()) return fail(sqlite3_errcode(state.db));
    int status;
    while ((status = sqlite3_step(select.Get())) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0)));
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(select.Get(), 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    Log::Warning("SETTINGS: key '" + key + "' holds an integer outside 32 bits -> ignored");
                    continue;
                }
                state.values.insert_or_assign(std::move(key), static_cast<int>(number));
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
                state.values.insert_or_assign(
                    std::move(key),
                    std::string(text != nullptr ? text : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 1))));
                break;
            }
            default:
                Log::Warning("SETTINGS: key '" + key + "' holds neither an integer nor a string -> ignored");
        }
    }
    if (status != SQLITE_DONE) return fail(status);
    return SQLITE_OK;
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

// Renames a corrupt database to settings.db.corrupt, with its rollback journal (if any) renamed to
// settings.db.corrupt-journal: the name SQLite looks for beside that file, so opening the moved file
// still rolls back a save that was cut off. Neither file is deleted; false (with `error`) when a move
// failed, in which case the database is put back where it was.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside, std::string& error) {
    const auto journal = WithSuffix(file, "-journal");
    const auto asideJournal = WithSuffix(aside, "-journal");
    std::error_code moveError;
    const bool hasJournal = std::filesystem::exists(journal, moveError);
    std::filesystem::rename(file, aside, moveError);
    if (moveError) {
        error = moveError.message();
        return false;
    }
    if (!hasJournal) {
        // A journal left by an older rescue belongs to the file just replaced; played back into this one
        // it would damage it further.
        std::filesystem::remove(asideJournal, moveError);
        return true;
    }
    std::filesystem::rename(journal, asideJournal, moveError);
    if (!moveError) return true;
    error = moveError.message();
    // A database whose journal stayed behind would have that journal discarded or played back into the
    // new empty file: put the database back beside it.
    std::filesystem::rename(aside, file, moveError);
    return false;
}

void OpenLocked(SettingsState& state, const std::filesystem::path& folder) {
    CloseDatabase(state);
    state.values.clear();
    state.dirty = false;
    state.unread = false;
    state.open = true;
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    state.file = folder / StoredSettings::FileName;
    if (folderError) {
        Log::Error("SETTINGS: cannot create " + folder.string() + ": " + folderError.message() +
                   " -> settings kept in memory only");
        return;
    }
    std::string error;
    const int status = Load(state, error);
    if (status == SQLITE_OK) return;
    if (status != SQLITE_CORRUPT && status != SQLITE_NOTADB) {
        // Locked by another process, an I/O error, no permission...: the file may well hold the player's
        // data, so it and its journal stay untouched and no save may replace them during this run.
        state.unread = true;
        Log::Error("SETTINGS: cannot read " + state.file.string() + ": " + error +
                   " -> values kept in memory only");
        return;
    }

    // Keep the corrupt file for inspection instead of overwriting the player's data with a new one.
    const auto aside = WithSuffix(state.file, ".corrupt");
    std::string moveError;
    if (!MoveAside(state.file, aside, moveError)) {
        state.unread = true;
        Log::Error("SETTINGS: cannot read " + state.file.string() + ": " + error +
                   "; cannot move it aside: " + moveError + " -> values kept in memory only");
        return;
    }
    Log::Error("SETTINGS: cannot read " + state.file.string() + ": " + error + " -> moved to " +
               aside.filename().string() + ", starting with empty settings");
    if (Load(state, error) != SQLITE_OK) {
        Log::Error("SETTINGS: cannot create " + state.file.string() + ": " + error +
                   " -> settings kept in memory only");
    }
}

// Every public call goes through here: the store opens itself in the data folder on first use.
SettingsState& Ready() {
    auto& state = State();
    if (!state.open) OpenLocked(state, DataFolder::Root());
    return state;
}

bool WriteAll(SettingsState& state, std::string& error) {
    if (!Execute(state.db, "BEGIN IMMEDIATE", error)) return false;
    auto fail = [&] {
        error = ErrorText(state.db);
        std::string ignored;
        Execute(state.db, "ROLLBACK", ignored);
        return false;
    };
    if (!Execute(state.db, "DELETE FROM settings", error)) return fail();
    Statement insert(state.db, "INSERT INTO settings (key, value) VALUES (?1, ?2)");
    if (!insert.Ok()) return fail();
    for (const auto& [key, value] : state.values) {
        sqlite3_reset(insert.Get());
        sqlite3_bind_text(insert.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(insert.Get(), 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(insert.Get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(insert.Get()) != SQLITE_DONE) return fail();
    }
    if (!Execute(state.db, "COMMIT", error)) {
        std::string ignored;
        Execute(state.db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

}  // namespace

void StoredSettings::Open(const std::filesystem::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    OpenLocked(state, folder);
}

void StoredSettings::Close() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    CloseDatabase(state);
    state.values.clear();
    state.dirty = false;
    state.unread = false;
    state.open = false;
    state.file.clear();
}

bool StoredSettings::IsOpen() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.open;
}

std::filesystem::path StoredSettings::FilePath() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.file;
}

bool StoredSettings::HasKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    return Ready().values.contains(key);
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(State().mutex);
    const auto& values = Ready().values;
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* number = std::get_if<int>(&found->second);
    return number != nullptr ? *number : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(State().mutex);
    const auto& values = Ready().values;
    const auto found = values.find(key);
    if (found == values.end()) return std::string(defaultValue);
    const auto* text = std::get_if<std::string>(&found->second);
    return text != nullptr ? *text : std::string(defaultValue);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    state.values.insert_or_assign(std::string(key), value);
    state.dirty = true;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    state.values.insert_or_assign(std::string(key), std::string(value));
    state.dirty = true;
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    if (const auto found = state.values.find(key); found != state.values.end()) {
        state.values.erase(found);
        state.dirty = true;
    }
}

void StoredSettings::DeleteAll() {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    state.values.clear();
    state.dirty = true;
}

bool StoredSettings::Save() {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    if (state.unread) {
        Log::Error("SETTINGS: save refused: " + state.file.string() +
                   " could not be read and would be overwritten -> values kept in memory only");
        return false;
    }
    if (!state.dirty) return true;
    if (state.db == nullptr) {
        Log::Error("SETTINGS: save failed: no database at " + state.file.string() +
                   " -> values kept in memory");
        return false;
    }
    std::string error;
    if (!WriteAll(state, error)) {
        Log::Error("SETTINGS: save failed: " + error + " -> values kept in memory");
        return false;
    }
    state.dirty = false;
    return true;
}

}  // namespace Platform
