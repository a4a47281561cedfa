#pragma once
/// Regular expressions over PCRE2 (Perl syntax: look-behind and look-ahead, lazy quantifiers,
/// named groups), on UTF-8 text.
///
/// Patterns are compiled once, with UTF and Unicode properties, so \w, \d, \b and case-blind
/// matching know accented and other non-ASCII letters ("Nguyễn" is one word). "." does not match
/// a line break unless `dotAll` is set; "^" and "$" match at line breaks only with `multiline`.
/// Subject text that is not valid UTF-8 is searched around its bad bytes.
///
/// A bad pattern gives an invalid Regex (the reason is logged and kept in `Error()`); an invalid
/// Regex matches nothing, and nothing here throws. Each call is one search with a budget of
/// backtracking steps shared by all its start positions (about 5 million in all, at most half a
/// million at one place) and 8 MiB of work memory, so a pattern that would backtrack for ever
/// gives up within about a tenth of a second, however long the text. On giving up the search
/// logs one warning per Regex ("... gave up (...); treated as no match from there") and counts
/// as no match from the place it reached: IsMatch is false and Match none, unless a match was
/// found before; Matches returns the matches found before, Replace replaces those and copies
/// the rest as it is, Split cuts at those and returns the rest as its last piece.
///
/// Positions are byte offsets into the UTF-8 text; with `codePointOffsets` the matches also
/// carry them counted in code points. A Regex is cheap to copy (the compiled form is shared) and
/// safe to use from several threads at once.
///
///     const eng::Regex names(R"((?<=\<name=)(.*?)(?=\>))");
///     for (const auto& m : names.Matches("<name=Anna> sits next to <name=Ben>")) use(m.Value());

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct RegexOptions {
    bool ignoreCase = false;
    /// "^" and "$" also match at line breaks.
    bool multiline = false;
    /// "." also matches a line break.
    bool dotAll = false;
    /// Fill `charIndex` and `charLength` of every group.
    bool codePointOffsets = false;
};

struct RegexGroup {
    /// False for a group that took no part in the match (its other fields are empty).
    bool success = false;
    std::string value;
    /// Byte offset of the group in the searched text.
    size_t index = 0;
    /// Length in bytes.
    size_t length = 0;
    /// Offset in code points (with `codePointOffsets`).
    size_t charIndex = 0;
    /// Length in code points (with `codePointOffsets`).
    size_t charLength = 0;
};

struct RegexMatch {
    /// Group 0 is the whole match, then the pattern's groups in order.
    std::vector<RegexGroup> groups;

    /// Group `n`, or an unmatched group when the pattern has no such group.
    const RegexGroup& operator[](size_t n) const;
    /// Text of the whole match.
    const std::string& Value() const { return groups.front().value; }
    /// Byte offset of the whole match.
    size_t Index() const { return groups.front().index; }
    /// Byte length of the whole match.
    size_t Length() const { return groups.front().length; }
};

class Regex {
public:
    /// Compiles `pattern`; see IsValid().
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    /// False when the pattern did not compile.
    bool IsValid() const { return compiled_ != nullptr; }
    /// Why the pattern did not compile ("missing closing parenthesis at offset 4"), else empty.
    const std::string& Error() const { return error_; }
    /// The pattern as given.
    const std::string& Pattern() const { return pattern_; }
    /// Number of groups in the pattern (group 0 not counted).
    size_t GroupCount() const;

    /// True when the pattern matches anywhere in `text`.
    bool IsMatch(std::string_view text) const;
    /// The first match at or after byte `startIndex` (look-behind still sees the text before it).
    std::optional<RegexMatch> Match(std::string_view text, size_t startIndex = 0) const;
    /// Every match, left to right, without overlaps. After an empty match the search moves on
    /// by one code point, so "a*" over "baaa" finds "", "aaa" and "" (at 0, 1 and 4).
    std::vector<RegexMatch> Matches(std::string_view text) const;

    /// `text` with every match replaced. In `replacement`, $n and ${n} stand for group n (an
    /// unmatched group is empty), ${name} for a named group, $$ for "$"; $10 means group 10 when
    /// there is one, else group 1 and then "0". Any other "$" is copied as is.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    /// `text` with every match replaced by what `evaluator` returns for it.
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& evaluator) const;
    /// The pieces of `text` between matches (captured groups are not included); without a
    /// match, `text` itself.
    std::vector<std::string> Split(std::string_view text) const;

private:
    struct Compiled;
    /// Calls `visit` for each match in order; stops early when it returns false.
    void ForEachMatch(std::string_view text, size_t startIndex, const std::function<bool(RegexMatch&&)>& visit) const;

    std::string pattern_;
    RegexOptions options_;
    std::string error_;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace eng
