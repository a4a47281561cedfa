#pragma once
// The localisation tables: every CSV table merged into one dictionary from key to one text per
// language, the current language, and the lookup behind every text the game shows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/localisation/better_list.hpp"

class Localization {
public:
    /// Reads the text resource `resPath` and merges it into the dictionary, then releases it.
    static void LoadLocalization(const std::string& resPath);
    /// The text of `key` in the current language: the key itself when no table has it, empty
    /// (none) for an empty key or when no table was ever read.
    static std::string Get(const std::string& key);
    /// The current language; when none is set yet, the saved choice (default "English") is loaded.
    static std::string language();
    /// Selects `name` when it differs from the current language.
    static void setLanguage(const std::string& name);
    /// Reads the main table again in merge mode.
    static bool Reload();
    /// Forgets the tables (the fallback dictionary is kept).
    static void ShouldReset();

    /// Loads one table from its bytes; `merge` adds its languages and keys to what is there.
    static bool LoadCSV(const std::string& bytes, bool merge = false);
    /// Makes `name` the current language; false when it is no column.
    static bool SelectLanguage(const std::string& name);

    /// The language names, in column order (none before any table was read).
    static const std::optional<std::vector<std::string>>& knownLanguages() { return mLanguages; }
    /// Whether `key` is in the dictionary.
    static bool Exists(const std::string& key);
    /// Back to the state of a fresh process (tests).
    static void ResetForTests();

private:
    using Texts = std::vector<std::optional<std::string>>;

    static bool LoadAndSelect(const std::string& name);
    static bool LoadDictionary(const std::string& name, bool merge);
    static void AddCSV(BetterList<std::string>& row, bool fresh, const std::vector<std::string>& tableLanguages,
                       const std::map<std::string, int>& columns);

    static std::optional<std::vector<std::string>> mLanguages;
    static std::unordered_map<std::string, Texts> mDictionary;
    static std::string mLanguage;
    static int32_t mLanguageIndex;
    static bool localizationHasBeenSet;
    static std::map<std::string, std::string> mOldDictionary;
};
