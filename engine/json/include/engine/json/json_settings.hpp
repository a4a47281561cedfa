#pragma once
/// Settings of one JSON dialect: how strictly values are read, how member names match, how
/// date-times are written, and which type names ("$type") are honoured.

#include <string_view>

namespace eng {

class JsonTypeRegistry;

/// Text form of date-times.
enum class JsonDateFormat {
    /// "MM/dd/yyyy HH:mm:ss", fractions dropped; read back with the Unspecified kind.
    Invariant,
    /// "yyyy-MM-dd HH:mm:ss" followed by the offset from UTC ("+00:00" for a Utc value, the
    /// zone offset for others). Read back as the same instant: Utc when the offset is +00:00,
    /// otherwise converted to local time.
    IsoWithOffset,
};

struct JsonSettings {
    /// false: a member of the wrong kind keeps its default (a list or map element of the wrong
    /// kind is left out), null keeps the default of a field that cannot be null, and the read
    /// goes on. true: the first such member makes the whole read fail.
    bool strict = false;
    /// When no member has a field's exact name, take one whose name matches ignoring ASCII case.
    bool matchNamesIgnoringCase = false;
    JsonDateFormat dateFormat = JsonDateFormat::Invariant;
    /// Type names for values held through pointers to a polymorphic base. Null: "$type" members
    /// are neither written nor honoured (they are skipped like any unknown member). Set: a
    /// "$type" is written for a value whose runtime type differs from the declared one, and read
    /// only when the registry allows that name for the declared type; any other name fails.
    const JsonTypeRegistry* types = nullptr;

    /// The engine default used by game records: lenient, exact names, invariant date-times, no
    /// type names.
    static const JsonSettings& Default();
    /// The publisher SDK's dialect: strict, names matched ignoring case as a fallback,
    /// date-times with offset, type names through `types` (which must outlive the settings).
    static JsonSettings Sdk(const JsonTypeRegistry& types);
};

}  // namespace eng
