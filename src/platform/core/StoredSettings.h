// The persistent key-value store of the player ("player prefs"): 32-bit integers and strings by key,
// held in memory and written to the SQLite database settings.db in the data folder only by a save.
// Each save writes the keys in memory and deletes the removed ones in one transaction, so a crash or a
// kill during a save leaves the previous set intact. The game saves in the background (a writer thread
// owned by the store) so that a frame never waits for the disk; tools and tests can save synchronously.
// Depends on SQLite, DataFolder and the engine log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Process-wide settings store; opened on first use in DataFolder::Root() unless Open names a folder.
// Thread-safe: the values in memory can be read and changed from any thread at any time, also while a
// write runs; the database connection is used by one write at a time, outside the store's lock.
class StoredSettings {
public:
    // Loads the store of `folder` (created if missing), dropping any unsaved values of the previous one.
    // A database that SQLite reports corrupt or whose integrity check fails is moved aside whole to a new
    // settings.db.corrupt-<n> (its journal, if any, to settings.db.corrupt-<n>-journal; n one past the
    // newest rescue, so no rescue is ever replaced; only the oldest beyond KeptRescues are removed) and
    // the store starts empty (logged). A database that cannot be read for another reason (locked by
    // another process, I/O error) is left as it is: the store starts empty in memory and refuses to save
    // over it until it is opened again. A folder that cannot be written also leaves a memory-only store
    // whose saves fail. Rows it cannot hold (a BLOB, NULL, an integer over 32 bits, a key that is not
    // text) are logged, read as absent and left in the file.
    // Saves asked for earlier are written first.
    static void Open(const std::filesystem::path& folder);
    // Closes the database and forgets the values in memory, without saving; saves asked for earlier are
    // written first.
    static void Close();
    [[nodiscard]] static bool IsOpen();
    // The database file in use (empty when closed).
    [[nodiscard]] static std::filesystem::path FilePath();

    [[nodiscard]] static bool HasKey(std::string_view key);
    // The value of an integer key; `defaultValue` when absent or when the key holds a string.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    // The value of a string key; `defaultValue` when absent or when the key holds an integer.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    // Deletes every key the store holds; rows it could not read stay in the file.
    static void DeleteAll();

    // Writes every key in memory and deletes the removed ones, all or nothing; rows of other keys stay as
    // they are, and an unreadable row about to be written over or deleted is first copied to the table
    // settings_replaced. False (and logged) when the write failed; the values then stay in memory for the
    // next save. Waits for a background write in progress; a background save still waiting is replaced
    // by this one, which holds everything it held.
    static bool Save();

    // The same save without waiting: the values as they are now are handed to the store's writer thread,
    // which writes them in the background. Saves stay in order; one asked for while an older one still
    // waits replaces it, so the newest values win and an older set is never written after a newer one.
    // A failed write is logged and its values stay in memory for the next save. Cheap on the calling
    // thread: a copy of the keys in memory and a wake-up of the writer, which starts the write at once.
    static void SaveInBackground();

    // Waits until every save asked for so far has been written or has failed (nothing to wait for when
    // none is pending). True when the file then holds every value saved before the call.
    static bool WaitForSaves();

    static constexpr const char* FileName = "settings.db";
    static constexpr int KeptRescues = 10;  // settings.db.corrupt-<n> files kept; the oldest go beyond it
};

}  // namespace Platform
