/*
 * Compiles patterns with PCRE2 and runs every search through one loop, ForEachMatch. The
 * constructor builds a Compiled object holding the code and its limits, which copies of a Regex
 * share. A search takes its own match data and a copy of the limits, then passes each match to a
 * visitor, which can stop it by returning false. Match keeps the first match, Matches collects
 * them, and Replace and Split use them to cut the text. A replacement string is first parsed into
 * pieces and then goes through the evaluator form of Replace.
 */
#include "engine/regex/regex.hpp"

// Has to be defined before pcre2.h is included; it maps the generic pcre2_ names to the 8-bit
// library, which takes UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/log.hpp"

namespace eng {
namespace {

// PCRE2 caps the backtracking steps of each start position, not of a whole search: a search
// gives every start position an equal share of one budget, so the whole search (every call of
// ForEachMatch) takes at most about twice kSearchSteps, counting the retry after an empty match.
constexpr uint64_t kSearchSteps = 5'000'000;  // about 100 ms
constexpr uint32_t kPositionSteps = 500'000;  // the most one start position may take
constexpr uint32_t kDepthLimit = 100'000;     // nested backtracking points
constexpr uint32_t kHeapLimitKiB = 8 * 1024;

// The steps each start position of a search over `positions` places may take.
uint32_t StepsPerPosition(size_t positions) {
    // With 1,000 positions each gets 5,000 steps. Ten or fewer reach the cap of 500,000, and above
    // five million the division gives 0, which the clamp raises to 1.
    const uint64_t share = kSearchSteps / std::max<uint64_t>(1, positions);
    return static_cast<uint32_t>(std::clamp<uint64_t>(share, 1, kPositionSteps));
}

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    return n < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<const char*>(buffer));
}

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9), C3 & C0 is C0, a lead byte,
// while A9 & C0 is 80, a continuation.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountCodePoints(std::string_view text, size_t from, size_t to) {
    size_t n = 0;
    // Counts the bytes that begin a code point, so the two bytes of "é" add 1.
    for (size_t i = from; i < to; ++i) n += IsContinuation(text[i]) ? 0 : 1;
    return n;
}

// Code-point offsets of byte offsets that mostly grow, counted from the last one asked for.
class CodePointCursor {
public:
    explicit CodePointCursor(std::string_view text) : text_(text) {}
    size_t At(size_t byte) {
        // Counting resumes at the last offset, so rising offsets cost one pass over the text in
        // total. A smaller offset, such as a group captured in a look-behind, starts again from 0.
        if (byte < byte_) byte_ = points_ = 0;
        points_ += CountCodePoints(text_, byte_, byte);
        byte_ = byte;
        return points_;
    }

private:
    std::string_view text_;
    size_t byte_ = 0;
    size_t points_ = 0;
};

// Lives as long as the program, so operator[] can return a reference to it for a group number out
// of range.
const RegexGroup kNoGroup{};

}  // namespace

struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    uint32_t groupCount = 0;
    // Mutable because the object is shared as const, and atomic because several threads may search
    // at once. Copies of a Regex share it, and so share the single warning.
    mutable std::atomic<bool> limitReported{false};

    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

const RegexGroup& RegexMatch::operator[](size_t n) const { return n < groups.size() ? groups[n] : kNoGroup; }

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern), options_(options) {
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (options.ignoreCase) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    if (options.dotAll) flags |= PCRE2_DOTALL;

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The pattern goes in with its length, so the string_view needs no terminating zero.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                     &errorOffset, nullptr);
    if (!code) {
        error_ = ErrorText(errorCode) + " at offset " + std::to_string(errorOffset);
        Log::Error("Regex: invalid pattern \"" + pattern_ + "\": " + error_);
        return;
    }
    auto compiled = std::make_shared<Compiled>();
    // Handing the code over first means that the early return below frees it through ~Compiled.
    compiled->code = code;
    compiled->context = pcre2_match_context_create(nullptr);
    if (!compiled->context) {
        error_ = "out of memory";
        Log::Error("Regex: no memory for pattern \"" + pattern_ + "\"");
        return;
    }
    // Upper bounds only; ForEachMatch sets a match limit suited to the text length on its own copy
    // of the context.
    pcre2_set_match_limit(compiled->context, kPositionSteps);
    pcre2_set_depth_limit(compiled->context, kDepthLimit);
    pcre2_set_heap_limit(compiled->context, kHeapLimitKiB);
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &compiled->groupCount);
    // Set last, so a Regex that failed on the way keeps a null compiled_ and IsValid() is false.
    compiled_ = std::move(compiled);
}

size_t Regex::GroupCount() const { return compiled_ ? compiled_->groupCount : 0; }

void Regex::ForEachMatch(std::string_view text, size_t startIndex,
                         const std::function<bool(RegexMatch&&)>& visit) const {
    // A start equal to the text size is allowed, since an empty match can still be found at the
    // end.
    if (!compiled_ || startIndex > text.size()) return;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
    // The step limit differs from search to search; setting it on the shared context would disturb
    // searches running in other threads.
    pcre2_match_context* context = pcre2_match_context_copy(compiled_->context);
    if (!data || !context) {
        Log::Error("Regex: no memory for a match");
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
        return;
    }
    // The end of the text is a start position too, hence the + 1: nine bytes searched from 0 give
    // ten positions of 500,000 steps.
    pcre2_set_match_limit(context, StepsPerPosition(text.size() - startIndex + 1));
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    CodePointCursor cursor(text);
    size_t offset = startIndex;
    uint32_t flags = 0;
    for (;;) {
        // The whole text is passed along with an offset, not a cut-off tail, so look-behind and \b
        // see what comes before.
        const int rc = pcre2_match(compiled_->code, subject, text.size(), offset, flags, data, context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            // After an empty match the same place was tried once more for a non-empty one;
            // when that fails, move on by one code point and search normally.
            if (flags == 0 || offset >= text.size()) break;
            ++offset;
            while (offset < text.size() && IsContinuation(text[offset])) ++offset;
            flags = 0;
            continue;
        }
        if (rc < 0) {
            // exchange returns the old value, so only the first search to hit a limit logs.
            if (!compiled_->limitReported.exchange(true)) {
                Log::Warning("Regex: search for \"" + pattern_ + "\" gave up (" + ErrorText(rc) +
                             "); treated as no match from there");
            }
            break;
        }
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        const size_t start = ov[0];
        const size_t end = ov[1];
        if (end < start) break;  // \K inside a look-ahead; nothing sensible to report

        RegexMatch match;
        match.groups.resize(compiled_->groupCount + 1);
        // rc is one more than the highest group that matched; later groups keep success = false. A
        // lower group can be unset as well: (a)|(b) on "b" gives rc 3, with group 1 unset and
        // group 2 "b".
        for (size_t g = 0; g < match.groups.size() && g < static_cast<size_t>(rc); ++g) {
            if (ov[2 * g] == PCRE2_UNSET) continue;
            RegexGroup& group = match.groups[g];
            group.success = true;
            group.index = ov[2 * g];
            group.length = ov[2 * g + 1] - ov[2 * g];
            group.value.assign(text.substr(group.index, group.length));
            if (options_.codePointOffsets) {
                group.charIndex = cursor.At(group.index);
                // Counted apart from the cursor, which stays at the group's start; moving it to
                // the end would force a recount for a nested group.
                group.charLength = CountCodePoints(text, group.index, group.index + group.length);
            }
        }
        if (!visit(std::move(match))) break;
        offset = end;
        // After an empty match the next try must be non-empty and begin right here, or the same
        // empty match would come back for ever. For "a*" on "baaa": empty at 0, the retry at 0
        // fails, "aaa" at 1, empty at 4, and the failed retry there ends the loop.
        flags = start == end ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
}

bool Regex::IsMatch(std::string_view text) const { return Match(text).has_value(); }

std::optional<RegexMatch> Regex::Match(std::string_view text, size_t startIndex) const {
    std::optional<RegexMatch> first;
    ForEachMatch(text, startIndex, [&](RegexMatch&& m) {
        first = std::move(m);
        // Stops the search after the first match.
        return false;
    });
    return first;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
    std::vector<RegexMatch> all;
    ForEachMatch(text, 0, [&](RegexMatch&& m) {
        all.push_back(std::move(m));
        return true;
    });
    return all;
}

std::string Regex::Replace(std::string_view text,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
    std::string out;
    size_t copied = 0;
    ForEachMatch(text, 0, [&](RegexMatch&& m) {
        // Copies the text between the previous match and this one; `copied` is the end of the last
        // match replaced.
        out.append(text.substr(copied, m.Index() - copied));
        out += evaluator(m);
        copied = m.Index() + m.Length();
        return true;
    });
    // The tail after the last match, or the whole text when nothing matched.
    out.append(text.substr(copied));
    return out;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    // The replacement as pieces: literal text, or a group number (npos for none).
    struct Piece {
        std::string literal;
        size_t group = std::string::npos;
    };
    // Starts with one empty literal, so pieces.back() is valid from the first character on.
    std::vector<Piece> pieces(1);
    const auto addLiteral = [&](std::string_view s) {
        // Neighbouring literals are joined into one piece; a group piece is never extended, so
        // text after it starts a new one.
        if (pieces.back().group != std::string::npos) pieces.emplace_back();
        pieces.back().literal += s;
    };
    const auto addGroup = [&](size_t g) { pieces.push_back({{}, g}); };
    const size_t groupCount = GroupCount();
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '$' || i + 1 >= replacement.size()) {
            addLiteral(replacement.substr(i, 1));
            continue;
        }
        const char next = replacement[i + 1];
        if (next == '$') {
            addLiteral("$");
            ++i;
        } else if (next >= '0' && next <= '9') {
            // The longest run of digits that still names a group.
            size_t number = 0;
            size_t group = std::string::npos;
            size_t groupEnd = 0;
            for (size_t j = i + 1; j < replacement.size() && replacement[j] >= '0' && replacement[j] <= '9'; ++j) {
                number = number * 10 + static_cast<size_t>(replacement[j] - '0');
                // With 3 groups, "$12" accepts 1, stops at 12, and gives group 1 followed by a
                // literal "2". Stopping here also keeps `number` from overflowing on a long run of
                // digits.
                if (number > groupCount) break;
                group = number;
                groupEnd = j;
            }
            if (group != std::string::npos) {
                addGroup(group);
                // Points at the last digit used; the loop's ++i then steps past it.
                i = groupEnd;
            } else {
                addLiteral("$");
            }
        } else if (next == '{') {
            const size_t close = replacement.find('}', i + 2);
            // Without a closing brace the name is empty, so the "$" is kept as text and the rest
            // is copied character by character.
            const std::string name(close == std::string_view::npos ? std::string_view{}
                                                                   : replacement.substr(i + 2, close - i - 2));
            int number = -1;
            if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
                // Nine digits always fit an int, so std::stoi cannot throw here; longer numbers
                // count as no group.
                number = name.size() < 10 ? std::stoi(name) : -1;
            } else if (!name.empty() && compiled_) {
                // Gives a negative code for an unknown name, which fails the range check below and
                // leaves the "$" as text.
                number = pcre2_substring_number_from_name(compiled_->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
            }
            if (number >= 0 && static_cast<size_t>(number) <= groupCount) {
                addGroup(static_cast<size_t>(number));
                i = close;
            } else {
                addLiteral("$");
            }
        } else {
            addLiteral("$");
        }
    }
    return Replace(text, [&](const RegexMatch& m) {
        std::string out;
        // A group that took no part in the match has an empty value, so it adds nothing.
        for (const Piece& p : pieces) out += p.group == std::string::npos ? p.literal : m[p.group].value;
        return out;
    });
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> pieces;
    size_t copied = 0;
    ForEachMatch(text, 0, [&](RegexMatch&& m) {
        // A match at the very start gives an empty first piece: "," split at "," yields two empty
        // strings.
        pieces.emplace_back(text.substr(copied, m.Index() - copied));
        copied = m.Index() + m.Length();
        return true;
    });
    // Added in every case, so the result has at least one piece, even for empty text or an invalid
    // Regex.
    pieces.emplace_back(text.substr(copied));
    return pieces;
}

}  // namespace eng
