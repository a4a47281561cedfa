#pragma once
/// The preference store: small typed values under case-sensitive keys, kept across runs.
///
/// `Prefs` is a static facade over the current backend, for use on the main thread. Until a
/// file is opened it uses an in-memory backend. Reading a key stored with another type (an int
/// read as a string, an int read as a long, ...) gives the default. Values reach the disk only
/// on `Save()` (the engine calls it on pause and quit) and `Close()`; switching backends saves
/// the outgoing one first. The backend belongs to the service world (see
/// engine/core/service_world.hpp): each engine starts with a fresh in-memory one, and the
/// backend of a world that closes is saved and closed with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_backend.hpp"
#include "engine/prefs/sqlite_prefs.hpp"

namespace eng {

class Prefs {
public:
    /// Int under `key`, or `def` when absent or of another type.
    static int32_t GetInt(std::string_view key, int32_t def = 0);
    /// Stores an int.
    static void SetInt(std::string_view key, int32_t value);
    /// 64-bit int under `key`, or `def` when absent or of another type.
    static int64_t GetLong(std::string_view key, int64_t def = 0);
    /// Stores a 64-bit int.
    static void SetLong(std::string_view key, int64_t value);
    /// Float under `key`, or `def` when absent or of another type.
    static float GetFloat(std::string_view key, float def = 0);
    /// Stores a float.
    static void SetFloat(std::string_view key, float value);
    /// Text under `key`, or `def` when absent or of another type.
    static std::string GetString(std::string_view key, std::string_view def = {});
    /// Stores text.
    static void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of any type.
    static bool HasKey(std::string_view key);
    /// Removes `key`.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Makes the changes durable; false when the backend could not write them.
    static bool Save();

    /// Replaces the backend (the outgoing one is saved first); null means a fresh memory backend.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend);
    /// Switches to a fresh, empty memory backend.
    static void UseMemory();
    /// Opens the database at `path` as the backend; on failure logs, keeps the current backend
    /// and returns false.
    static bool OpenFile(const std::string& path);
    /// Saves and switches to a fresh memory backend.
    static void Close();
    /// The current backend.
    static PrefsBackend& Backend();
};

}  // namespace eng
