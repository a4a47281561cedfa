#pragma once
/// UTF-8 text helpers: counting and cutting by code point, case mapping, trimming, splitting.
///
/// Every function accepts any bytes. Decoding treats each byte of an ill-formed sequence
/// (overlong forms, surrogates, values above U+10FFFF, stray continuation bytes, a sequence cut
/// short) as one code point of its own, so counts and cuts stay well defined; cutting never splits
/// a well-formed sequence. Case mapping is culture-invariant and one-to-one (no "ß" -> "SS"):
/// ASCII, Latin-1, Latin Extended-A, the Vietnamese letters of Latin Extended-B and Latin Extended
/// Additional, Greek and Cyrillic; other characters are left as they are.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Code point used for bytes that are not part of a well-formed sequence.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Decodes the code point at `pos` and advances `pos` past it (one byte for ill-formed input,
/// which yields kReplacementChar). `pos` must be < s.size().
char32_t Utf8Decode(std::string_view s, size_t& pos) noexcept;
/// Appends the UTF-8 form of `cp` (surrogates and values above U+10FFFF append U+FFFD).
void Utf8Append(std::string& out, char32_t cp);
/// Number of code points.
size_t Utf8Length(std::string_view s) noexcept;
/// The first `maxCodePoints` code points (all of `s` when it is shorter).
std::string Utf8Truncate(std::string_view s, size_t maxCodePoints);
/// `count` code points starting at code point `start` (clipped to the text).
std::string Utf8Substring(std::string_view s, size_t start, size_t count = std::string_view::npos);
/// True when `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s) noexcept;

/// ASCII letters upper-cased, every other byte unchanged.
std::string ToUpperAscii(std::string_view s);
/// ASCII letters lower-cased, every other byte unchanged.
std::string ToLowerAscii(std::string_view s);
/// Culture-invariant upper case of the letters listed in the header comment.
std::string ToUpperInvariant(std::string_view s);
/// Culture-invariant lower case of the letters listed in the header comment.
std::string ToLowerInvariant(std::string_view s);
/// Upper case of one code point (unchanged when it has no mapping).
char32_t ToUpperChar(char32_t cp) noexcept;
/// Lower case of one code point (unchanged when it has no mapping).
char32_t ToLowerChar(char32_t cp) noexcept;
/// True for ASCII and Unicode white space (spaces, tabs, line breaks, no-break and ideographic spaces).
bool IsWhiteSpace(char32_t cp) noexcept;

/// `s` without leading and trailing white space.
std::string_view Trim(std::string_view s) noexcept;
/// `s` without leading white space.
std::string_view TrimStart(std::string_view s) noexcept;
/// `s` without trailing white space.
std::string_view TrimEnd(std::string_view s) noexcept;
/// Pieces between occurrences of `separator` (empty pieces kept unless `removeEmpty`); an empty
/// separator gives the whole text as one piece.
std::vector<std::string> Split(std::string_view s, std::string_view separator, bool removeEmpty = false);
/// Pieces between occurrences of the character `separator`.
std::vector<std::string> Split(std::string_view s, char separator, bool removeEmpty = false);
/// Every occurrence of `from` replaced by `to`, scanning left to right; an empty `from` changes nothing.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);
/// True when `s` begins with `prefix` (byte-wise).
inline bool StartsWith(std::string_view s, std::string_view prefix) noexcept { return s.starts_with(prefix); }
/// True when `s` ends with `suffix` (byte-wise).
inline bool EndsWith(std::string_view s, std::string_view suffix) noexcept { return s.ends_with(suffix); }
/// Byte-wise equality ignoring the case of ASCII letters.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) noexcept;

}  // namespace eng
