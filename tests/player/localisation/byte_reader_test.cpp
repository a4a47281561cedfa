/*
 * Pins down how the reader splits text into lines, CSV rows and key-value pairs, odd cases
 * included, and how BetterList manages its buffer. ReadCSV hands out its rows as BetterList
 * objects, and the localisation tables pass through it, so a change in these results changes the
 * texts that get loaded.
 */
#include "player/localisation/byte_reader.hpp"

#include <gtest/gtest.h>

namespace {

// Reads until ReadCSV returns null. Each row is copied before the next call, so the result does
// not depend on how long the returned pointer stays valid.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    ByteReader reader(text);
    std::vector<std::vector<std::string>> rows;
    while (BetterList<std::string>* row = reader.ReadCSV()) rows.emplace_back(row->begin(), row->end());
    return rows;
}

using Cells = std::vector<std::string>;

// CR and LF each end a line. Between rows the extra empty line is skipped as blank, but inside
// quotes it stays, so one CR LF becomes two line feeds.
TEST(ByteReader_Csv, ReaderQuirks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Cells> rows;
    };
    const Case cases[] = {
        {"plain cells", "a,b,c\n", {{"a", "b", "c"}}},
        {"trailing comma gives an empty last cell", "k,one,\n", {{"k", "one", ""}}},
        {"doubled quotes and a comma inside quotes", "k,\"\"\"word\"\", \"\n", {{"k", "\"word\", "}}},
        {"quoted cell over two LF lines", "k,\"first\nsecond\",x\n", {{"k", "first\nsecond", "x"}}},
        {"quoted cell over two CR LF lines", "k,\"first\r\nsecond\",x\r\n", {{"k", "first\n\nsecond", "x"}}},
        {"tabs and blank lines between rows are skipped", "a,b\n\n\t\tc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"backslash n becomes a line feed", "k,line\\nbreak\n", {{"k", "line\nbreak"}}},
        {"CR alone ends a line", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"text before an opening quote is dropped", "k,ab\"cd\"\n", {{"k", "cd"}}},
        {"a quote opening the last cell at the end of the line", "k,\"\n", {{"k", ""}}},
        {"data ending inside a quoted cell loses the row", "a,b\nk,\"open\n", {{"a", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rows(c.text), c.rows);
    }
}

// Passing false returns empty lines instead of skipping them, which makes the one between CR and
// LF visible.
TEST(ByteReader_Lines, LineEndsAndSkipping) {
    ByteReader reader(std::string("one\r\ntwo"));
    EXPECT_EQ(reader.ReadLine(false), std::optional<std::string>("one"));
    EXPECT_EQ(reader.ReadLine(false), std::optional<std::string>(""));  // the LF of CR LF ends an empty line
    EXPECT_EQ(reader.ReadLine(false), std::optional<std::string>("two"));
    EXPECT_FALSE(reader.ReadLine(false));
    EXPECT_FALSE(reader.canRead());
}

// A line is split at its first equals sign and both sides are trimmed, so "Eq = a=b" keeps "a=b".
// Comments and lines without the sign are skipped, and a later key replaces an earlier one.
TEST(ByteReader_Dictionary, KeyValueLinesWithCommentsAndReplacement) {
    ByteReader reader(std::string("// comment\nTitle = Hello\\nWorld\nnoequals\nTitle=Again\nEq = a=b\n"));
    auto dict = reader.ReadDictionary();
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict["Title"], "Again");
    EXPECT_EQ(dict["Eq"], "a=b");
}

// `size` counts the elements and `buffer` is the capacity: the 33rd element overflows 32 slots and
// doubles them to 64.
TEST(BetterList_Growth, FirstAllocationIs32AndThenDoubles) {
    BetterList<int> list;
    list.Add(1);
    EXPECT_EQ(list.buffer.size(), 32u);
    for (int i = 0; i < 32; ++i) list.Add(i);
    EXPECT_EQ(list.buffer.size(), 64u);
    EXPECT_EQ(list.size, 33);
    // Removes the 1 added first, so index 0 then holds the loop's 0. The two calls after it are
    // out of range and change nothing.
    list.RemoveAt(0);
    list.RemoveAt(-1);
    list.RemoveAt(99);
    EXPECT_EQ(list.size, 32);
    EXPECT_EQ(list[0], 0);
    // Clearing keeps the buffer for reuse.
    list.Clear();
    EXPECT_EQ(list.size, 0);
    EXPECT_EQ(list.buffer.size(), 64u);
}

}  // namespace
