/*
 * Finds the text of a key in the current language. CSV tables, with one column per language, are
 * merged into mDictionary; a single-language key = value text fills mOldDictionary when the main
 * CSV table does not load. mLanguageIndex picks the column, and -1 makes Get look it up from
 * mLanguage. Get loads a table by itself when none has been loaded yet. The state is static and
 * used without a lock, so calls must not overlap between threads.
 */
#include "player/localisation/localization.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/localisation/byte_reader.hpp"

std::optional<std::vector<std::string>> Localization::mLanguages;
std::unordered_map<std::string, Localization::Texts> Localization::mDictionary;
std::string Localization::mLanguage;
int32_t Localization::mLanguageIndex = -1;
bool Localization::localizationHasBeenSet = false;
std::map<std::string, std::string> Localization::mOldDictionary;

namespace {
// Differs by its capital L from the "language" key under which ConfigManager stores the choice.
const char* kPrefLanguage = "Language";

std::optional<std::string> ReadTextResource(const std::string& name) { return eng::Resources::LoadText(name); }
}  // namespace

void Localization::LoadLocalization(const std::string& resPath) {
    if (auto bytes = ReadTextResource(resPath)) LoadCSV(*bytes, true);
    eng::Resources::Release(resPath);
}

bool Localization::LoadCSV(const std::string& bytes, bool merge) {
    if (bytes.empty()) return false;
    ByteReader reader(bytes);
    BetterList<std::string>* header = reader.ReadCSV();
    if (!header || header->size < 2) return false;
    std::vector<std::string> tableLanguages(header->begin() + 1, header->end());

    // Without a current language, as at the start or after ShouldReset, the table counts as the
    // first one and the saved language is read again.
    if (mLanguage.empty()) localizationHasBeenSet = false;

    // A fresh load replaces the content and takes the column order from this table. Otherwise the
    // table is merged in, and its new languages get columns after the existing ones.
    const bool fresh = !localizationHasBeenSet || !merge || !mLanguages || mLanguages->empty();
    if (fresh) {
        mDictionary.clear();
        mLanguages = tableLanguages;
        if (!localizationHasBeenSet) {
            mLanguage = eng::Prefs::GetString(kPrefLanguage, tableLanguages.front());
            localizationHasBeenSet = true;
        }
        for (size_t i = 0; i < tableLanguages.size(); ++i)
            if (tableLanguages[i] == mLanguage) mLanguageIndex = static_cast<int32_t>(i);  // the last equal cell
    } else {
        for (const auto& lang : tableLanguages) {
            if (std::find(mLanguages->begin(), mLanguages->end(), lang) != mLanguages->end()) continue;
            mLanguages->push_back(lang);
            // Each known key gets a text for the new column, copied from its first one, so that
            // its list stays as long as mLanguages.
            for (auto& [key, texts] : mDictionary) {
                std::optional<std::string> first = texts.empty() ? std::nullopt : texts[0];
                texts.push_back(first);
            }
        }
    }

    std::map<std::string, int> columns;
    for (size_t i = 0; i < mLanguages->size(); ++i) columns.emplace((*mLanguages)[i], static_cast<int>(i));

    for (;;) {
        BetterList<std::string>* row = reader.ReadCSV();
        if (!row || row->size == 0) break;
        if ((*row)[0].empty()) continue;
        AddCSV(*row, fresh, tableLanguages, columns);
    }
    return true;
}

void Localization::AddCSV(BetterList<std::string>& row, bool fresh, const std::vector<std::string>& tableLanguages,
                          const std::map<std::string, int>& columns) {
    if (row.size < 2) return;
    const std::string key = row[0];
    const size_t languageCount = mLanguages->size();
    Texts texts;
    if (fresh) {
        texts.assign(languageCount, std::nullopt);
        for (size_t j = 0; j < languageCount && static_cast<int>(j) + 1 < row.size; ++j) texts[j] = row[static_cast<int>(j) + 1];
    } else {
        auto it = mDictionary.find(key);
        // Starts from the key's present texts, so languages that this table lacks keep theirs.
        // With mLanguages English, French, German and a table of English, German, the table's
        // second text goes to index 2.
        texts = it != mDictionary.end() ? it->second : Texts(languageCount);
        if (texts.size() < languageCount) texts.resize(languageCount);
        for (size_t k = 0; k < tableLanguages.size(); ++k) {
            int cell = static_cast<int>(k) + 1;
            if (cell >= row.size) break;
            texts[static_cast<size_t>(columns.at(tableLanguages[k]))] = row[cell];
        }
    }
    auto it = mDictionary.find(key);
    if (it != mDictionary.end()) {
        it->second = std::move(texts);
        // Only a fresh load warns, since in a merge a known key is normal; the later row wins in
        // both cases.
        if (fresh) eng::Log::Warning("Localization key '" + key + "' is already present");
    } else {
        mDictionary.emplace(key, std::move(texts));
    }
}

std::string Localization::Get(const std::string& key) {
    if (key.empty()) return {};
    if (!localizationHasBeenSet) LoadDictionary(eng::Prefs::GetString(kPrefLanguage, "English"), false);
    if (!mLanguages) {
        eng::Log::Error("No localization data present");
        return {};
    }
    if (mLanguageIndex == -1) {
        std::string wanted = language();
        auto& langs = *mLanguages;
        auto found = std::find(langs.begin(), langs.end(), wanted);
        if (found != langs.end()) mLanguageIndex = static_cast<int32_t>(found - langs.begin());
        if (mLanguageIndex == -1) {
            // No column has the wanted name, so the first one is used from here on and mLanguage
            // is changed to match.
            mLanguageIndex = 0;
            mLanguage = langs.empty() ? std::string{} : langs[0];
            eng::Log::Warning("Language not found: " + wanted);
        }
    }
    const size_t index = static_cast<size_t>(mLanguageIndex);

    // A " Mobile" variant of the key, in either dictionary, goes before the plain key.
    auto mobile = mDictionary.find(key + " Mobile");
    if (mobile != mDictionary.end() && index < mobile->second.size()) return mobile->second[index].value_or("");
    if (auto old = mOldDictionary.find(key + " Mobile"); old != mOldDictionary.end()) return old->second;

    auto it = mDictionary.find(key);
    if (it != mDictionary.end()) {
        const Texts& texts = it->second;
        // An empty or absent text falls back to the one in the first column.
        if (index < texts.size() && texts[index] && !texts[index]->empty()) return *texts[index];
        return texts.empty() ? std::string{} : texts[0].value_or("");
    }
    if (auto old = mOldDictionary.find(key); old != mOldDictionary.end()) return old->second;
    return key;
}

std::string Localization::language() {
    if (mLanguage.empty()) {
        mLanguage = eng::Prefs::GetString(kPrefLanguage, "English");
        LoadAndSelect(mLanguage);
    }
    return mLanguage;
}

void Localization::setLanguage(const std::string& name) {
    if (mLanguage == name) return;
    mLanguage = name;
    LoadAndSelect(name);
}

bool Localization::Reload() {
    // Makes LoadDictionary read the main table again. Merging it keeps the keys that came from
    // other tables, such as the clue table.
    localizationHasBeenSet = false;
    return LoadDictionary(mLanguage, true);
}

void Localization::ShouldReset() {
    mLanguage.clear();
    localizationHasBeenSet = false;
    mLanguages.reset();
    mLanguageIndex = -1;
    mDictionary.clear();
}

bool Localization::SelectLanguage(const std::string& name) {
    // Stays at -1 when the selection fails, so that Get looks the column up itself.
    mLanguageIndex = -1;
    if (mDictionary.empty() || !mLanguages) return false;
    auto& langs = *mLanguages;
    auto found = std::find(langs.begin(), langs.end(), name);
    if (found == langs.end()) return false;
    mOldDictionary.clear();
    mLanguageIndex = static_cast<int32_t>(found - langs.begin());
    mLanguage = name;
    eng::Prefs::SetString(kPrefLanguage, name);
    return true;
}

bool Localization::LoadAndSelect(const std::string& name) {
    if (!name.empty()) {
        if (mDictionary.empty() && !LoadDictionary(name, false)) return false;
        if (SelectLanguage(name)) return true;
    }
    // Single-language texts leave mDictionary empty, so SelectLanguage fails although the language
    // can be used; that counts as success.
    if (!mOldDictionary.empty()) return true;
    mOldDictionary.clear();
    mDictionary.clear();
    if (name.empty()) eng::Prefs::DeleteKey(kPrefLanguage);
    return false;
}

bool Localization::LoadDictionary(const std::string& value, bool merge) {
    if (!localizationHasBeenSet) {
        auto bytes = ReadTextResource("Localization");
        // Set before LoadCSV, which would otherwise take the table as the first one and drop the
        // content it should merge with.
        localizationHasBeenSet = true;
        if (bytes && LoadCSV(*bytes, merge)) return true;
    }
    std::string name = value.empty() ? mLanguage : value;
    if (name.empty()) return false;
    auto bytes = ReadTextResource(name);
    if (!bytes) return false;
    ByteReader reader(*bytes);
    mOldDictionary = reader.ReadDictionary();
    mLanguage = name;
    eng::Prefs::SetString(kPrefLanguage, name);
    // Makes Get look the column up again: the old index belonged to another language list, and the
    // new list has one entry.
    mLanguageIndex = -1;
    localizationHasBeenSet = true;
    mLanguages = std::vector<std::string>{name};
    return true;
}

// Loads nothing by itself, unlike Get, so it finds no key before a table has been loaded.
bool Localization::Exists(const std::string& key) {
    return mDictionary.count(key) > 0 || mOldDictionary.count(key) > 0;
}

void Localization::ResetForTests() {
    ShouldReset();
    // ShouldReset leaves the single-language texts in place, so they are cleared here.
    mOldDictionary.clear();
}
