#pragma once
/// Storage behind the preference store: typed values under case-sensitive keys.
///
/// A backend holds every value in memory; `Save()` makes the changes since the last save
/// durable (a no-op for the memory backend). Keys are compared byte for byte.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

/// One stored value: 32-bit int, 64-bit int, float or text.
using PrefValue = std::variant<int32_t, int64_t, float, std::string>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    /// The value under `key`, if any.
    virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
    /// Stores `value` under `key`, replacing any value of any type.
    virtual void Set(std::string_view key, PrefValue value) = 0;
    /// True when `key` holds a value.
    virtual bool Has(std::string_view key) const = 0;
    /// Removes `key` (nothing when absent).
    virtual void Delete(std::string_view key) = 0;
    /// Removes every key.
    virtual void DeleteAll() = 0;
    /// Makes all changes durable; false (with an error logged) when that failed, in which case the
    /// changes stay pending for the next save.
    virtual bool Save() = 0;
};

/// Keeps values in memory only (tests, and the store before a file is opened).
class MemoryPrefs : public PrefsBackend {
public:
    /// The value under `key`, if any.
    std::optional<PrefValue> Get(std::string_view key) const override;
    /// Stores `value` under `key`.
    void Set(std::string_view key, PrefValue value) override;
    /// True when `key` holds a value.
    bool Has(std::string_view key) const override;
    /// Removes `key`.
    void Delete(std::string_view key) override;
    /// Removes every key.
    void DeleteAll() override;
    /// Nothing to do; always true.
    bool Save() override { return true; }

protected:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace eng
