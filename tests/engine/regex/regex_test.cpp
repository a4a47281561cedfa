/*
 * Checks the engine's Regex class: searching, replacing, splitting, and what happens with a bad
 * pattern or a search that costs too much. Offsets and lengths are in bytes of UTF-8 text, with
 * code point counts available through an option. Failures don't throw: an invalid pattern acts as
 * one that matches nothing, and a runaway search gives up with a logged warning. Those tests
 * therefore create a LogCapture before the Regex, so that messages from its construction are
 * caught too.
 */
#include "engine/regex/regex.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

// Reduces matches to their whole text, so a result list can be compared in one expression.
std::vector<std::string> Values(const std::vector<eng::RegexMatch>& matches) {
    std::vector<std::string> out;
    for (const auto& m : matches) out.push_back(m.Value());
    return out;
}

TEST(Regex_Match, LookBehindLookAheadAndLazyQuantifiers) {
    // The look-behind demands "=" right after "name", so the tags "<nameAn=" and "<nameClue=" are
    // passed over. The lazy group stops at the first ">", and neither bracket becomes part of the
    // match.
    const eng::Regex name(R"((?<=\<name=)(.*?)(?=\>))");
    ASSERT_TRUE(name.IsValid()) << name.Error();
    const std::string clue = "<nameAn=Anna,Ben> <name=Cara> sits left of <name=Dan> and <nameClue=Eve>.";
    const auto matches = name.Matches(clue);
    EXPECT_EQ(Values(matches), (std::vector<std::string>{"Cara", "Dan"}));
    EXPECT_EQ(matches[0].Index(), clue.find("Cara"));
    EXPECT_EQ(matches[0][1].value, "Cara");

    const eng::Regex nameAn(R"((?<=\<nameAn=)(.*?)(?=\>))");
    EXPECT_EQ(nameAn.Match(clue)->Value(), "Anna,Ben");

    // Without the lazy mark the group runs on to the last ">", swallowing the first tag's end and
    // the start of the second.
    const eng::Regex greedy(R"((?<=\<name=)(.*)(?=\>))");
    EXPECT_EQ(greedy.Match("<name=A> and <name=B>")->Value(), "A> and <name=B");

    // The look-behind sees the text before the start position.
    EXPECT_EQ(name.Match(clue, clue.find("Cara"))->Value(), "Cara");
    // A start position past the end gives no match and is not an error.
    EXPECT_FALSE(name.Match(clue, clue.size() + 1).has_value());
}

TEST(Regex_Match, DotStopsAtLineBreaksUnlessDotAll) {
    const std::string text = "<name=An\nna>";
    EXPECT_FALSE(eng::Regex(R"((?<=\<name=)(.*?)(?=\>))").IsMatch(text));
    eng::RegexOptions dotAll;
    dotAll.dotAll = true;
    EXPECT_EQ(eng::Regex(R"((?<=\<name=)(.*?)(?=\>))", dotAll).Match(text)->Value(), "An\nna");

    eng::RegexOptions multiline;
    multiline.multiline = true;
    // Without multiline, ^ and $ bind to the whole text, and \w+ can't cross the line break, so
    // nothing matches.
    EXPECT_EQ(Values(eng::Regex("^\\w+$").Matches("one\ntwo")), std::vector<std::string>{});
    EXPECT_EQ(Values(eng::Regex("^\\w+$", multiline).Matches("one\ntwo")), (std::vector<std::string>{"one", "two"}));
}

TEST(Regex_Match, UnicodeWordsInAccentedNames) {
    // Matches a run of words with spaces between them. \w has to accept accented letters,
    // otherwise "Nguyễn" would break off in the middle.
    const eng::Regex userName(R"(\b(\w+ *)+)");
    struct Case {
        const char* text;
        bool matches;
        const char* value;
    };
    const Case cases[] = {
        {"Nguyễn Văn An", true, "Nguyễn Văn An"},
        {"Đạt", true, "Đạt"},
        {"--Ánh Dương!", true, "Ánh Dương"},
        {"user_01", true, "user_01"},
        {"!!! ...", false, ""},
        {"   ", false, ""},
    };
    for (const auto& c : cases) {
        const auto m = userName.Match(c.text);
        ASSERT_EQ(m.has_value(), c.matches) << c.text;
        if (m) {
            EXPECT_EQ(m->Value(), c.value) << c.text;
        }
    }

    eng::RegexOptions counted;
    // Fills charIndex and charLength in code points, while Index and Length stay in bytes. In
    // "--Ánh Đạt" both start at 2, since the dashes take one byte each, but the 7 characters take
    // more than 7 bytes.
    counted.codePointOffsets = true;
    const auto m = eng::Regex(R"(\b(\w+ *)+)", counted).Match("--Ánh Đạt");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Index(), 2u);
    EXPECT_EQ(m->Length(), std::string("Ánh Đạt").size());
    EXPECT_EQ(m->groups[0].charIndex, 2u);
    EXPECT_EQ(m->groups[0].charLength, 7u);
    EXPECT_EQ(m->groups[1].value, "Đạt") << "a repeated group keeps its last repetition";
    // Two dashes, three letters and a space come before "Đạt", so its code point index is 6.
    EXPECT_EQ(m->groups[1].charIndex, 6u);

    eng::RegexOptions caseless;
    caseless.ignoreCase = true;
    EXPECT_TRUE(eng::Regex("^đạt$", caseless).IsMatch("ĐẠT"));
    EXPECT_FALSE(eng::Regex("^đạt$").IsMatch("ĐẠT"));
}

TEST(Regex_Match, AllMatchesInOrderIncludingEmptyOnes) {
    const auto words = eng::Regex(R"(\w+)").Matches("one two  three");
    EXPECT_EQ(Values(words), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(words[2].Index(), 9u);

    // In "baaa" the pattern matches empty at 0, before the "b", then "aaa" from 1 to 4, then empty
    // again at the end, 4.
    const auto stars = eng::Regex("a*").Matches("baaa");
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(stars[0].Index(), 0u);
    EXPECT_EQ(stars[1].Value(), "aaa");
    EXPECT_EQ(stars[2].Index(), 4u);

    // Empty matches step over whole code points, never into the middle of one.
    const auto between = eng::Regex("").Matches("ắc");
    // The empty pattern matches before the first letter, between the two letters and at the end.
    // The second index is the byte size of the first letter, so the search didn't step by single
    // bytes.
    ASSERT_EQ(between.size(), 3u);
    EXPECT_EQ(between[1].Index(), std::string("ắ").size());

    // Bytes that are not UTF-8 are searched around.
    EXPECT_EQ(Values(eng::Regex(R"(\w+)").Matches("ab\xFF" "cd")), (std::vector<std::string>{"ab", "cd"}));
}

TEST(Regex_Replace, GroupReferencesAndCallbacks) {
    const eng::Regex mail(R"((\w+)@(\w+))");
    struct Case {
        const char* replacement;
        const char* expected;
    };
    // A reference to a group that doesn't exist stays in the output as written, as with "$9", "$x"
    // and a lone "$". "$10" is read as group 1 followed by "0", because the pattern has two
    // groups.
    const Case cases[] = {
        {"$2 at $1", "mail: site at ann, host at bob."},
        {"${1}!", "mail: ann!, bob!."},
        {"$$1", "mail: $1, $1."},
        {"[$0]", "mail: [ann@site], [bob@host]."},
        {"$10", "mail: ann0, bob0."},
        {"$9 $x $", "mail: $9 $x $, $9 $x $."},
    };
    for (const auto& c : cases) EXPECT_EQ(mail.Replace("mail: ann@site, bob@host.", c.replacement), c.expected);

    const eng::Regex named(R"((?<user>\w+)@(?<site>\w+))");
    EXPECT_EQ(named.Replace("ann@site", "${site}/${user}/${nope}"), "site/ann/${nope}");
    // For "a" group 2 took no part and for "b" group 1 took no part, so each replacement shows one
    // letter.
    EXPECT_EQ(eng::Regex("(a)|(b)").Replace("ab", "[$1$2]"), "[a][b]") << "an unmatched group is empty";

    const eng::Regex tag(R"(<name=(.*?)>)");
    EXPECT_EQ(tag.Replace("<name=Cara> sits by <name=Dan>", "$1"), "Cara sits by Dan");
    EXPECT_EQ(tag.Replace("<name=Cara> and <name=Dan>", [](const eng::RegexMatch& m) { return "{" + m[1].value + "}"; }),
              "{Cara} and {Dan}");
    // The pattern matches empty at 0, 1, 2 and 3, which puts a dash before each letter and one at
    // the end.
    EXPECT_EQ(eng::Regex("x*").Replace("abc", "-"), "-a-b-c-");
}

TEST(Regex_Split, PiecesBetweenMatches) {
    // Two commas in a row leave an empty piece between them. Separators at the start or end of the
    // text leave empty pieces too, as ",x," shows.
    EXPECT_EQ(eng::Regex(R"(,\s*)").Split("a, b,c,,d"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
    EXPECT_EQ(eng::Regex(",").Split("no commas"), std::vector<std::string>{"no commas"});
    EXPECT_EQ(eng::Regex(",").Split(",x,"), (std::vector<std::string>{"", "x", ""}));
}

TEST(Regex_Invalid, BadPatternMatchesNothingAndLogs) {
    eng::LogCapture capture;
    // The last parenthesis is never closed, so the pattern can't compile. The object stays usable:
    // Replace returns its input and Split returns the whole text as one piece.
    const eng::Regex bad("(?<=a+)b(");
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Error().empty());
    EXPECT_TRUE(capture.Contains("Regex: invalid pattern \"(?<=a+)b(\"", eng::LogLevel::Error));
    EXPECT_FALSE(bad.IsMatch("ab"));
    EXPECT_TRUE(bad.Matches("ab").empty());
    EXPECT_EQ(bad.Replace("ab", "x"), "ab");
    EXPECT_EQ(bad.Split("ab"), std::vector<std::string>{"ab"});
    EXPECT_EQ(bad.GroupCount(), 0u);
}

TEST(Regex_Limits, RunawayBacktrackingGivesUp) {
    eng::LogCapture capture;
    // The nested quantifiers can divide a run of 40 letters among repetitions in 2^39 ways, and
    // the final "!" makes every one of them fail. The search has to stop at a limit instead of
    // trying them all.
    const eng::Regex runaway("^(\\w+\\s?)*$");
    const std::string text = std::string(40, 'a') + " " + std::string(40, 'a') + "!";
    EXPECT_FALSE(runaway.IsMatch(text));
    EXPECT_FALSE(runaway.IsMatch(text));
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u) << "reported once per Regex";
    EXPECT_TRUE(capture.Contains("treated as no match"));
}

// Each start position of this 4 KB text costs "(?:a|aa)*[bc]" many thousand steps, under the
// cap of one position, and none matches: one search must give up as a whole, keeping
// what it found before.
TEST(Regex_Limits, ARunawaySearchOverALongTextGivesUpAsAWholeWithWhatItFoundBefore) {
    constexpr size_t kRuns = 162;
    std::string runs;
    // No "b" or "c" follows a run, so each start inside one tries every way to split the rest into
    // "a" and "aa": 4 letters have 5 ways, and the number grows quickly with the length.
    for (size_t i = 0; i < kRuns; ++i) runs += std::string(24, 'a') + "-";
    // The two leading letters match the cheap "z" alternative before the costly part starts. They
    // are the earlier results that Matches, Replace and Split must keep.
    const std::string text = "zz" + runs;
    const char* pattern = "(?:a|aa)*[bc]|z";
    struct Case {
        const char* name;
        std::function<void(const eng::Regex&)> check;
    };
    // IsMatch gets the runs alone and Match starts at 2, past both "z", so these two have nothing
    // to find before giving up. In Split the empty pieces lie before and between the two "z", and
    // the unsearched rest comes back as one piece.
    const Case cases[] = {
        {"IsMatch", [&](const eng::Regex& r) { EXPECT_FALSE(r.IsMatch(runs)); }},
        {"Match", [&](const eng::Regex& r) { EXPECT_FALSE(r.Match(text, 2).has_value()); }},
        {"Matches", [&](const eng::Regex& r) { EXPECT_EQ(Values(r.Matches(text)), (std::vector<std::string>{"z", "z"})); }},
        {"Replace", [&](const eng::Regex& r) { EXPECT_EQ(r.Replace(text, "Z"), "ZZ" + runs); }},
        {"Split", [&](const eng::Regex& r) { EXPECT_EQ(r.Split(text), (std::vector<std::string>{"", "", runs})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture capture;
        // A new Regex for each case, because the warning is reported once per object.
        const eng::Regex runaway(pattern);
        c.check(runaway);
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u);
        EXPECT_TRUE(capture.Contains("gave up"));
    }
    // The same text with a pattern that costs little at each place is searched whole.
    eng::LogCapture capture;
    EXPECT_EQ(eng::Regex("a+-").Matches(text).size(), kRuns);
    // Each of the 162 runs ends in a dash that separates, and the last dash also ends the text, so
    // there is one more piece than runs, the final one empty.
    EXPECT_EQ(eng::Regex("(?<=a)-(?=a|$)").Split(text).size(), kRuns + 1);
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0u);
}

}  // namespace
