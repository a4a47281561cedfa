#pragma once
// Turning POSIX locale values ("pt_BR.UTF-8@euro") into language and culture names.

#include <string>

namespace eng::detail {

struct LocaleParts {
    std::string language;  // lower case ISO 639 code, empty when unusable
    std::string region;    // upper case ISO 3166 code or UN M.49 digits, may be empty
};

// Splits a locale value; "C", "POSIX" and malformed values give empty parts.
LocaleParts ParseLocale(const std::string& locale);
// English language name for the parts ("English" when unknown).
std::string LanguageName(const LocaleParts& parts);
// Culture name such as "fr-FR" ("en-US" when the language is unusable).
std::string CultureName(const LocaleParts& parts);

}  // namespace eng::detail
