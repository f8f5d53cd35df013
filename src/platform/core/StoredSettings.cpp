// SQLite-backed settings store; see StoredSettings.h.
//
// Layout: one table `settings(key TEXT PRIMARY KEY, value)` whose value column has no declared type, so
// SQLite keeps integers as INTEGER and strings as TEXT and the kind of each key survives a round trip.
// The rollback journal with synchronous=FULL makes each save atomic and durable. A save writes and
// deletes only the keys the store holds or held, so rows it could not read (written by another tool or
// version) stay as they are; one whose key the game writes anew is first copied to `settings_replaced`.
//
// Saves: a save copies what it must write (a Snapshot) under the lock and writes it with the lock
// released, so the values stay readable and writable meanwhile. One write runs at a time (`writing`);
// background saves wait in a single slot (`pending`) that a newer save replaces, and the writer thread
// takes them in order. Every change to the values counts one in `changes`; a snapshot remembers the
// count it holds, and a write that succeeds marks the file as holding that count (`written`), so a
// change made while a write runs is still unsaved afterwards. Open and Close wait until no write is
// pending or running: the connection never changes under a write.
#include "platform/core/StoredSettings.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <variant>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr int BusyTimeout = 2000;              // milliseconds another connection may hold the lock
constexpr std::size_t MaxFindingLength = 200;  // characters of an integrity finding put in the log

using Value = std::variant<int, std::string>;
using KeySet = std::set<std::string, std::less<>>;
using Values = std::map<std::string, Value, std::less<>>;
// Keys removed from memory and not yet from the file, each with the change count of its removal: a
// write clears only the removals it held, not one made again while it ran.
using RemovedKeys = std::map<std::string, std::uint64_t, std::less<>>;

// What one write puts in the file: the values and removals as they stood when the save was asked for.
struct Snapshot {
    std::uint64_t changes = 0;  // the store's change count it holds
    Values values;
    KeySet deleted;
    KeySet replaced;  // unreadable rows it writes over or deletes, copied aside first
};

struct SettingsState {
    SettingsState();
    ~SettingsState();

    std::mutex mutex;
    bool open = false;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    Values values;
    RemovedKeys deleted;  // keys removed from `values` since the last save: deleted from the file by the next
    KeySet unreadable;    // text keys whose stored value the store cannot hold (a BLOB, NULL, over 32 bits)
    bool unread = false;  // the file exists but could not be read: saves would overwrite it

    std::uint64_t changes = 0;    // changes to the values since the store was opened
    std::uint64_t written = 0;    // the change count the file holds; `changes` when nothing is unsaved
    std::uint64_t requested = 0;  // the newest change count a save was asked for

    std::optional<Snapshot> pending;      // the next background write
    bool writing = false;                 // a write uses the connection (outside the lock)
    std::uint64_t writingChanges = 0;     // the change count that write holds
    std::condition_variable idle;         // a write finished
    std::condition_variable work;         // a background write is pending, or the writer must stop
    std::unique_ptr<std::thread> writer;  // started when a database opens
    pid_t writerProcess = 0;              // the process the writer runs in (a forked child has none)
    bool stopping = false;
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
    [[nodiscard]] int Status() const { return _status; }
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

// Closes the connection. Every statement is finalized by then; should one still be open, close_v2 frees the
// connection with it instead of leaving both (and the file handle) open for the rest of the run.
void CloseDatabase(SettingsState& state) {
    if (state.db != nullptr) sqlite3_close_v2(state.db);
    state.db = nullptr;
}

void ForgetValues(SettingsState& state) {
    state.values.clear();
    state.deleted.clear();
    state.unreadable.clear();
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// PRAGMA quick_check: a file cut mid-page or with a flipped bit often reads without an error, its damaged
// rows coming back with NULL keys or values, so the file is checked before anything is read or written.
// SQLITE_CORRUPT (with the first finding in `error`) when the check finds damage; the error that stopped
// the check (locked, I/O, not a database) otherwise.
int CheckIntegrity(sqlite3* db, std::string& error) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.Ok()) {
        error = ErrorText(db);
        return check.Status();
    }
    const int status = sqlite3_step(check.Get());
    if (status != SQLITE_ROW) {
        error = ErrorText(db);
        return status;
    }
    std::string finding = ColumnText(check.Get(), 0);
    if (finding == "ok") return SQLITE_OK;
    std::replace(finding.begin(), finding.end(), '\n', ' ');
    if (finding.size() > MaxFindingLength) finding = finding.substr(0, MaxFindingLength) + "...";
    error = "integrity check failed: " + finding;
    return SQLITE_CORRUPT;
}

// Opens the file, checks it and prepares the table.
int OpenChecked(SettingsState& state, std::string& error) {
    const int opened =
        sqlite3_open_v2(state.file.c_str(), &state.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) return opened;
    sqlite3_busy_timeout(state.db, BusyTimeout);
    if (!Execute(state.db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", error))
        return sqlite3_errcode(state.db);
    if (const int checked = CheckIntegrity(state.db, error); checked != SQLITE_OK) return checked;
    if (!Execute(state.db,
                 "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                 "WITHOUT ROWID;",
                 error)) {
        return sqlite3_errcode(state.db);
    }
    return SQLITE_OK;
}

// Takes one row into memory; a row the store cannot hold is logged and left in the file.
void ReadRow(SettingsState& state, sqlite3_stmt* select) {
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
        Log::Warning("SETTINGS: a row whose key is not text -> ignored, kept in the file");
        return;
    }
    std::string key = ColumnText(select, 0);
    switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(select, 1);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                state.values.insert_or_assign(std::move(key), static_cast<int>(number));
                return;
            }
            Log::Warning("SETTINGS: key '" + key +
                         "' holds an integer outside 32 bits -> ignored, kept in the file");
            break;
        }
        case SQLITE_TEXT:
            state.values.insert_or_assign(std::move(key), ColumnText(select, 1));
            return;
        default:
            Log::Warning("SETTINGS: key '" + key +
                         "' holds neither an integer nor a string -> ignored, kept in the file");
    }
    state.unreadable.insert(std::move(key));
}

int ReadRows(SettingsState& state, std::string& error) {
    Statement select(state.db, "SELECT key, value FROM settings");
    if (!select.Ok()) {
        error = ErrorText(state.db);
        return select.Status();
    }
    int status;
    while ((status = sqlite3_step(select.Get())) == SQLITE_ROW) ReadRow(state, select.Get());
    if (status == SQLITE_DONE) return SQLITE_OK;
    error = ErrorText(state.db);
    return status;
}

// Opens the file, checks it, prepares the table and reads every row. Returns SQLITE_OK, or the primary
// SQLite result code of the failure with its text in `error`, leaving state.db null. Each step finalizes
// its statements before it returns, so a failure always closes the connection.
int Load(SettingsState& state, std::string& error) {
    ForgetValues(state);
    error.clear();
    int status = OpenChecked(state, error);
    if (status == SQLITE_OK) status = ReadRows(state, error);
    if (status == SQLITE_OK) return SQLITE_OK;
    if (error.empty()) error = ErrorText(state.db);
    ForgetValues(state);
    CloseDatabase(state);
    return status & 0xff;  // extended codes carry the primary code in their low byte
}

std::filesystem::path WithSuffix(std::filesystem::path file, const char* suffix) {
    file += suffix;
    return file;
}

// The n of a rescue name "settings.db.corrupt-<n>", or none (journals and other files).
std::optional<int> RescueNumber(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    int number = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size() || number < 1)
        return std::nullopt;
    return number;
}

std::filesystem::path RescueName(const std::filesystem::path& file, int number) {
    return WithSuffix(file, (".corrupt-" + std::to_string(number)).c_str());
}

// The rescues beside `file` by number, oldest first.
std::map<int, std::filesystem::path> Rescues(const std::filesystem::path& file) {
    std::map<int, std::filesystem::path> rescues;
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::error_code listError;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), listError)) {
        if (const auto number = RescueNumber(entry.path().filename().string(), prefix))
            rescues.emplace(*number, entry.path());
    }
    return rescues;
}

// A name past the newest rescue that neither a file nor a journal left behind uses.
std::filesystem::path NewRescueName(const std::filesystem::path& file) {
    const auto rescues = Rescues(file);
    std::error_code ignored;
    for (int number = rescues.empty() ? 1 : rescues.rbegin()->first + 1;; ++number) {
        const auto aside = RescueName(file, number);
        if (!std::filesystem::exists(aside, ignored) &&
            !std::filesystem::exists(WithSuffix(aside, "-journal"), ignored))
            return aside;
    }
}

// Removes the oldest rescues, each with its journal, beyond the bound.
void RemoveOldRescues(const std::filesystem::path& file) {
    auto rescues = Rescues(file);
    while (rescues.size() > static_cast<std::size_t>(StoredSettings::KeptRescues)) {
        const auto oldest = rescues.begin()->second;
        rescues.erase(rescues.begin());
        std::error_code fileError;
        std::error_code journalError;
        std::filesystem::remove(oldest, fileError);
        std::filesystem::remove(WithSuffix(oldest, "-journal"), journalError);
        if (fileError || journalError) {
            Log::Warning("SETTINGS: cannot remove the old rescue " + oldest.string() + ": " +
                         (fileError ? fileError : journalError).message() + " -> kept");
        } else {
            Log::Info("SETTINGS: removed the oldest rescue " + oldest.filename().string() + " -> the " +
                      std::to_string(StoredSettings::KeptRescues) + " newest kept");
        }
    }
}

// Renames a corrupt database to `aside` (a name not in use), with its rollback journal (if any) renamed to
// `aside`-journal: the name SQLite looks for beside that file, so opening the moved file still rolls back
// a save that was cut off. Neither file is deleted; false (with `error`) when a move failed, in which case
// the database is put back where it was.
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
    if (!hasJournal) return true;
    std::filesystem::rename(journal, asideJournal, moveError);
    if (!moveError) return true;
    error = moveError.message();
    // A database whose journal stayed behind would have that journal discarded or played back into the
    // new empty file: put the database back beside it.
    std::filesystem::rename(aside, file, moveError);
    return false;
}

// Back to a store with nothing unsaved; only while no write is pending or running.
void ForgetChanges(SettingsState& state) {
    state.changes = 0;
    state.written = 0;
    state.requested = 0;
    state.unread = false;
}

// Only while no write is pending or running (see WaitUntilIdle).
void OpenLocked(SettingsState& state, const std::filesystem::path& folder) {
    CloseDatabase(state);
    ForgetValues(state);
    ForgetChanges(state);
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

    // Keep the corrupt file for inspection instead of overwriting the player's data with a new one; a
    // new name each time, so an earlier rescue (perhaps the real profile) is never replaced.
    const auto aside = NewRescueName(state.file);
    std::string moveError;
    if (!MoveAside(state.file, aside, moveError)) {
        state.unread = true;
        Log::Error("SETTINGS: cannot read " + state.file.string() + ": " + error +
                   "; cannot move it aside: " + moveError + " -> values kept in memory only");
        return;
    }
    Log::Error("SETTINGS: cannot read " + state.file.string() + ": " + error + " -> moved to " +
               aside.filename().string() + ", starting with empty settings");
    RemoveOldRescues(state.file);
    if (Load(state, error) != SQLITE_OK) {
        Log::Error("SETTINGS: cannot create " + state.file.string() + ": " + error +
                   " -> settings kept in memory only");
    }
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Copies each row of `keys` to settings_replaced, as it is, before the save changes it.
bool KeepReplacedRows(sqlite3* db, const KeySet& keys, std::string& error) {
    if (keys.empty()) return true;
    if (!Execute(db,
                 "CREATE TABLE IF NOT EXISTS settings_replaced (key TEXT NOT NULL, value, "
                 "replaced_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)",
                 error)) {
        return false;
    }
    Statement copy(
        db, "INSERT INTO settings_replaced (key, value) SELECT key, value FROM settings WHERE key = ?1");
    if (!copy.Ok()) return false;
    for (const auto& key : keys) {
        BindKey(copy.Get(), key);
        if (sqlite3_step(copy.Get()) != SQLITE_DONE) return false;
    }
    return true;
}

bool DeleteKeys(sqlite3* db, const KeySet& keys) {
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!remove.Ok()) return false;
    for (const auto& key : keys) {
        BindKey(remove.Get(), key);
        if (sqlite3_step(remove.Get()) != SQLITE_DONE) return false;
    }
    return true;
}

bool UpsertValues(sqlite3* db, const Values& values) {
    Statement upsert(db,
                     "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    if (!upsert.Ok()) return false;
    for (const auto& [key, value] : values) {
        BindKey(upsert.Get(), key);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert.Get(), 2, *number);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert.Get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(upsert.Get()) != SQLITE_DONE) return false;
    }
    return true;
}

// One transaction: rows about to replace unreadable ones are copied aside, deleted keys removed, every
// value of the snapshot written. Rows of other keys are not touched. Uses only the connection.
bool WriteSnapshot(sqlite3* db, const Snapshot& snapshot, std::string& error) {
    if (!Execute(db, "BEGIN IMMEDIATE", error)) return false;
    const bool written = KeepReplacedRows(db, snapshot.replaced, error) && DeleteKeys(db, snapshot.deleted) &&
                         UpsertValues(db, snapshot.values) && Execute(db, "COMMIT", error);
    if (!written) {
        if (error.empty()) error = ErrorText(db);
        std::string ignored;
        Execute(db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

// What a save asked for now must write: every value, every removal and the unreadable rows among them.
Snapshot TakeSnapshot(SettingsState& state) {
    Snapshot snapshot;
    snapshot.changes = state.changes;
    snapshot.values = state.values;
    for (const auto& entry : state.deleted) snapshot.deleted.insert(entry.first);
    for (const auto& key : state.unreadable)
        if (state.values.contains(key) || state.deleted.contains(key)) snapshot.replaced.insert(key);
    state.requested = std::max(state.requested, state.changes);
    return snapshot;
}

// The file now holds `snapshot`: what it held is saved, unless changed again since.
void MarkWritten(SettingsState& state, const Snapshot& snapshot) {
    state.written = std::max(state.written, snapshot.changes);
    std::erase_if(state.deleted, [&](const auto& entry) { return entry.second <= snapshot.changes; });
    for (const auto& key : snapshot.replaced) {
        state.unreadable.erase(key);
        // The row is the store's own now: a save queued meanwhile must not copy it aside as unreadable.
        if (state.pending) state.pending->replaced.erase(key);
    }
}

// Writes `snapshot` with the lock released, the connection marked in use; the lock is held again on return.
bool WriteUnlocked(SettingsState& state, std::unique_lock<std::mutex>& lock, const Snapshot& snapshot) {
    state.writing = true;
    state.writingChanges = snapshot.changes;
    sqlite3* db = state.db;
    lock.unlock();
    std::string error;
    const bool written = db != nullptr && WriteSnapshot(db, snapshot, error);
    lock.lock();
    state.writing = false;
    if (written) {
        MarkWritten(state, snapshot);
    } else {
        Log::Error("SETTINGS: save failed: " + (db != nullptr ? error : "no database") +
                   " -> values kept in memory");
    }
    state.idle.notify_all();
    state.work.notify_one();  // a background write that waited for this one may go now
    return written;
}

void WaitUntilIdle(SettingsState& state, std::unique_lock<std::mutex>& lock) {
    state.idle.wait(lock, [&] { return !state.writing && !state.pending; });
}

// False (and logged) when no save can reach the file: it could not be read, or there is no database.
bool CanWrite(const SettingsState& state) {
    if (state.unread) {
        Log::Error("SETTINGS: save refused: " + state.file.string() +
                   " could not be read and would be overwritten -> values kept in memory only");
        return false;
    }
    if (state.db == nullptr) {
        Log::Error("SETTINGS: save failed: no database at " + state.file.string() +
                   " -> values kept in memory");
        return false;
    }
    return true;
}

// True when the file holds, or a write on its way will hold, every change made so far.
bool ChangesOnTheirWay(const SettingsState& state) {
    return state.written == state.changes || (state.pending && state.pending->changes == state.changes) ||
           (state.writing && state.writingChanges == state.changes);
}

// The writer never takes the CPU from the thread that handed it a save: on Linux it runs as a batch
// thread, which a wake-up does not let preempt the running one (the main thread, mid-frame).
void RunAsBatchThread() {
#ifdef SCHED_BATCH
    const sched_param normal{};
    (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
}

void WriterLoop(SettingsState& state) {
    RunAsBatchThread();
    std::unique_lock lock(state.mutex);
    const auto hasWork = [&] {
        return (state.pending && !state.writing) || (state.stopping && !state.pending);
    };
    for (;;) {
        state.work.wait(lock, hasWork);
        if (!state.pending) return;  // stopping, nothing left to write
        const Snapshot snapshot = std::move(*state.pending);
        state.pending.reset();
        (void)WriteUnlocked(state, lock, snapshot);
    }
}

// A forked child has a copy of the store but not its writer thread: it forgets the parent's writes (the
// parent makes them) and starts a writer of its own when it saves in the background. The lock is held
// across the fork so that the child never inherits it taken. The condition variables are made anew: the
// copies count the parent's waiting writer, which the child's would wait for forever when destroyed.
void BeforeFork() {
    State().mutex.lock();
}
void AfterForkInParent() {
    State().mutex.unlock();
}
// The writer object a forked child inherits from its parent: no such thread runs in the child, so it
// can be neither joined nor destroyed there; it is kept here, reachable, for the rest of the process.
std::thread* inheritedWriter = nullptr;

void AfterForkInChild() {
    auto& state = State();
    inheritedWriter = state.writer.release();  // never joined
    std::construct_at(&state.work);
    std::construct_at(&state.idle);
    state.pending.reset();
    state.writing = false;
    state.stopping = false;
    state.mutex.unlock();
}

// A writer is always this process's own: a forked child forgets its parent's (AfterForkInChild), and the
// fork handlers are installed before the first writer starts, so no getpid call per save is needed.
void StartWriter(SettingsState& state) {
    if (state.writer) return;
    static std::once_flag forkHandlers;
    std::call_once(forkHandlers, [] { pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild); });
    state.writerProcess = ::getpid();
    state.writer = std::make_unique<std::thread>(WriterLoop, std::ref(state));
}

// Opens the store of `folder`. A store that can save starts its writer now (at start-up, in the loading
// frame) rather than at its first background save, which would pay for the thread in a frame of play.
void OpenWithWriter(SettingsState& state, const std::filesystem::path& folder) {
    OpenLocked(state, folder);
    if (state.db != nullptr && !state.unread) StartWriter(state);
}

// Every public call goes through here: the store opens itself in the data folder on first use.
SettingsState& Ready() {
    auto& state = State();
    if (!state.open) OpenWithWriter(state, DataFolder::Root());
    return state;
}

// A key removed from memory: the next save deletes it from the file too.
void MarkDeleted(SettingsState& state, std::string key) {
    state.deleted.insert_or_assign(std::move(key), ++state.changes);
}

// The log is made first so that it outlives the store: the writer may still log while the process ends.
SettingsState::SettingsState() {
    (void)Log::Recent();
}

// At process end: the writes asked for are made, then the writer ends.
SettingsState::~SettingsState() {
    std::unique_lock lock(mutex);
    stopping = true;
    work.notify_all();
    lock.unlock();
    if (!writer) return;
    if (writerProcess == ::getpid()) {
        writer->join();
        writer.reset();
    } else {
        (void)writer.release();  // the writer of the process this one was forked from: not joinable here
    }
}

}  // namespace

void StoredSettings::Open(const std::filesystem::path& folder) {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    WaitUntilIdle(state, lock);
    OpenWithWriter(state, folder);
}

void StoredSettings::Close() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    WaitUntilIdle(state, lock);
    CloseDatabase(state);
    ForgetValues(state);
    ForgetChanges(state);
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
    ++state.changes;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    state.values.insert_or_assign(std::string(key), std::string(value));
    ++state.changes;
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    if (const auto found = state.values.find(key); found != state.values.end()) {
        MarkDeleted(state, found->first);
        state.values.erase(found);
    }
}

// Rows the store could not read are not its keys, so they stay.
void StoredSettings::DeleteAll() {
    std::lock_guard lock(State().mutex);
    auto& state = Ready();
    ++state.changes;
    for (const auto& entry : state.values) state.deleted.insert_or_assign(entry.first, state.changes);
    state.values.clear();
}

bool StoredSettings::Save() {
    std::unique_lock lock(State().mutex);
    auto& state = Ready();
    state.idle.wait(lock, [&] { return !state.writing; });
    if (state.pending) {
        state.pending.reset();  // this save holds everything the waiting one held, and more
        state.idle.notify_all();
    }
    if (!CanWrite(state)) return false;
    if (state.written == state.changes) return true;
    return WriteUnlocked(state, lock, TakeSnapshot(state));
}

void StoredSettings::SaveInBackground() {
    std::unique_lock lock(State().mutex);
    auto& state = Ready();
    if (!CanWrite(state) || ChangesOnTheirWay(state)) return;
    state.pending = TakeSnapshot(state);  // an older one still waiting is dropped: this one holds it all
    StartWriter(state);
    // Woken at once, so a save reaches the disk within its own write time (a process killed later keeps
    // it), and after the lock is released, so the writer does not wake only to wait for the lock the
    // main thread still holds. As a batch thread the writer does not preempt the main thread mid-frame.
    lock.unlock();
    state.work.notify_one();
}

bool StoredSettings::WaitForSaves() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    const std::uint64_t asked = state.requested;
    WaitUntilIdle(state, lock);
    return state.written >= asked;
}

}  // namespace Platform
