// Locale value parsing and the table of language names.

#include "locale_names.hpp"

#include <string_view>

namespace eng::detail {

namespace {

// Turns a locale value into a language name or a culture name in two steps. ParseLocale checks and
// normalises the text into LocaleParts, and LanguageName and CultureName then read only those
// parts. Malformed input becomes empty parts, which both turn into their English defaults, so
// there is no separate error path.
struct LanguageRow {
    // Must be lower case, because ParseLocale lowers the language before the exact comparison.
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes (including the old he/id/no aliases) to the names the game's tables use.
constexpr LanguageRow kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},   {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},       {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fi", "Finnish"},     {"fo", "Faroese"},
    {"fr", "French"},    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},       {"hr", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hu", "Hungarian"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"nl", "Dutch"},       {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},      {"sl", "Slovenian"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},   {"vi", "Vietnamese"},
};

// True for empty text, so callers check the length themselves.
bool AllOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s)
        if (!pred(c)) return false;
    return true;
}
// Plain ASCII ranges, so the result does not depend on the process's C locale.
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LocaleParts ParseLocale(const std::string& locale) {
    std::string_view v = locale;
    // Drops the encoding and modifier: "pt_BR.UTF-8@euro" becomes "pt_BR".
    if (const size_t cut = v.find_first_of(".@"); cut != std::string_view::npos) v = v.substr(0, cut);
    LocaleParts parts;
    if (v.empty() || v == "C" || v == "POSIX") return parts;
    const size_t sep = v.find_first_of("_-");
    // With no separator `sep` is npos, and substr then takes the whole text.
    const std::string_view lang = v.substr(0, sep);
    const std::string_view region = sep == std::string_view::npos ? std::string_view() : v.substr(sep + 1);
    if (lang.size() < 2 || lang.size() > 3 || !AllOf(lang, IsAlpha)) return parts;
    // A region is absent, two letters ("BR") or three digits ("419").
    const bool regionOk = region.empty() || (region.size() == 2 && AllOf(region, IsAlpha)) ||
                          (region.size() == 3 && AllOf(region, IsDigit));
    // A bad region rejects the whole value: "en_USA" gives empty parts, not "en".
    if (!regionOk) return parts;
    // Upper and lower case lie 32 apart in ASCII, so "PT_br" becomes "pt" and "BR"; digits pass
    // unchanged.
    for (char c : lang) parts.language += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (char c : region) parts.region += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return parts;
}

std::string LanguageName(const LocaleParts& parts) {
    // Kept out of the table because the region decides: "zh_TW" is traditional, while "zh_CN" and
    // plain "zh" are simplified.
    if (parts.language == "zh") {
        const bool traditional = parts.region == "TW" || parts.region == "HK" || parts.region == "MO";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& row : kLanguages)
        if (row.code == parts.language) return std::string(row.name);
    return "English";
}

std::string CultureName(const LocaleParts& parts) {
    if (parts.language.empty()) return "en-US";
    // "fr" stays "fr", and "fr" with "FR" gives "fr-FR".
    return parts.region.empty() ? parts.language : parts.language + "-" + parts.region;
}

}  // namespace eng::detail
