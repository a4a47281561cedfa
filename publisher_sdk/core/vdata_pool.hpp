#pragma once
// The SDK's persistent key-value store: a concurrent map from key to the JSON text of the value,
// kept in one file, data/Sdk/Data.txt under the persistent data folder.
//
// The file is read once, when the pool is first used, and written whole only when the host
// reports a game stop, after every game-stop handler has run (OnPostStop). It is one JSON object
// whose members hold, as JSON strings, the JSON text of each value ("5", "\"text\"", "null",
// "{...}"): every value is encoded twice. On reading, null members are dropped and members that
// are not strings are skipped; a file that is not a JSON object loads as an empty pool. Either
// kind of damage sets the file aside (with a warning) before the next stop replaces it, as
// Data.txt.unreadable, or Data.txt.unreadable.<n> when an earlier copy is kept there.
//
// Every operation is atomic per key: the key's re-entrant lock is held while the stored text is
// read, the caller's function runs and the result is stored, so a function may use the pool
// again, even the same key from the same thread, but must not wait for another thread that needs
// that key. A stored text that does not read as the requested T counts as absent for
// GetOrDefault, GetOrSet and Compute, is removed by ComputeIfPresent and makes ComputeIfAbsent
// throw. Use std::optional<T> for values that may be null.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/lifecycle_services.hpp"
#include "publisher_sdk/core/vconcurrent_dict.hpp"
#include "publisher_sdk/core/vfile.hpp"
#include "publisher_sdk/core/vsingleton.hpp"

namespace Vesmar::VesmarCore {

class VDataPool : public VSingleton<VDataPool>, public ITerminalService {
public:
    /// The data file's name below the data folder's "data" folder (".txt" is added).
    static inline const std::string DataFile = "Sdk/Data";

    /// Loads the data file (the singleton does this on first use).
    VDataPool();

    /// The stored value when present and readable as T, else `defaultValue`. Never writes.
    template <class T>
    T GetOrDefault(const std::string& key, T defaultValue) const {
        std::optional<std::string> text;
        if (!cache_.TryGetValue(key, text) || !text) return defaultValue;
        auto value = JsonUtil::TryFromJson<T>(*text);
        return value ? std::move(*value) : std::move(defaultValue);
    }

    /// The stored value when present and readable as T; otherwise stores and returns
    /// `valueIfNotExist`.
    template <class T>
    T GetOrSet(const std::string& key, T valueIfNotExist) {
        std::optional<T> kept;
        cache_.Compute(key, [&](bool present, const std::optional<std::string>& text) -> std::optional<std::string> {
            if (present && text) {
                if ((kept = JsonUtil::TryFromJson<T>(*text))) return text;
            }
            return JsonUtil::ToJson(valueIfNotExist);
        });
        return kept ? std::move(*kept) : std::move(valueIfNotExist);
    }

    /// True when `key` is stored (also when it holds the text null).
    bool HasKey(const std::string& key) const { return cache_.ContainsKey(key); }

    /// Stores the JSON text of `value` (an empty optional as null; the key stays present).
    template <class T>
    void Save(const std::string& key, const T& value) {
        cache_.Set(key, JsonUtil::ToJson(value));
    }
    /// Stores the text null; the key stays present.
    void Save(const std::string& key, std::nullptr_t) { cache_.Set(key, std::string("null")); }

    /// `fn(hasValue, value)` with hasValue true only for a present value readable as T (else the
    /// value is T{}); its result is stored and returned.
    template <class T, class F>
    T Compute(const std::string& key, F&& fn) {
        std::optional<T> result;
        cache_.Compute(key, [&](bool present, const std::optional<std::string>& text) -> std::optional<std::string> {
            std::optional<T> current = present && text ? JsonUtil::TryFromJson<T>(*text) : std::nullopt;
            const bool hasValue = current.has_value();
            result.emplace(fn(hasValue, hasValue ? std::move(*current) : T{}));
            return JsonUtil::ToJson(*result);
        });
        return std::move(*result);
    }

    /// `fn(current)` with the stored value when present and readable as T, else none; a value it
    /// returns is stored, none removes the key (or leaves it absent). Returns what it returned.
    template <class T, class F>
    std::optional<T> ComputeNullable(const std::string& key, F&& fn) {
        std::optional<T> result;
        cache_.Compute(key, [&](bool present, const std::optional<std::string>& text) -> std::optional<std::string> {
            result = fn(present && text ? JsonUtil::TryFromJson<T>(*text) : std::optional<T>());
            if (!result) return std::nullopt;
            return JsonUtil::ToJson(*result);
        });
        return result;
    }

    /// When absent: stores `fn()` and returns (true, it). When present: (false, the stored value),
    /// throwing JsonUtilException when it does not read as T.
    template <class T, class F>
    std::pair<bool, T> ComputeIfAbsent(const std::string& key, F&& fn) {
        std::optional<T> made;
        auto [computed, text] = cache_.ComputeIfAbsent(key, [&]() -> std::optional<std::string> {
            made.emplace(fn());
            return JsonUtil::ToJson(*made);
        });
        if (computed) return {true, std::move(*made)};
        return {false, JsonUtil::FromJson<T>(text.value_or("null"))};
    }

    /// When present and readable: stores `fn(value)` and returns (true, the value before). When
    /// present but unreadable: removes the entry and returns (true, T{}). When absent: calls
    /// nothing and returns (false, T{}).
    template <class T, class F>
    std::pair<bool, T> ComputeIfPresent(const std::string& key, F&& fn) {
        std::optional<T> previous;
        auto [present, stored] = cache_.ComputeIfPresent(key, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
            previous = text ? JsonUtil::TryFromJson<T>(*text) : std::nullopt;
            if (!previous) return std::nullopt;  // unreadable: removed
            return JsonUtil::ToJson(fn(T(*previous)));
        });
        (void)stored;
        if (!present || !previous) return {present, T{}};
        return {true, std::move(*previous)};
    }

    /// Writes the whole pool to the data file; false when the write failed (the file keeps its
    /// previous content).
    bool SaveData() const;
    /// The terminal-service hook: SaveData on the process-wide pool.
    void OnPostStop() override;

    /// Number of stored keys.
    size_t Count() const { return cache_.Count(); }

private:
    VFile file_;
    VConcurrentDict<std::string, std::optional<std::string>> cache_;
};

}  // namespace Vesmar::VesmarCore
