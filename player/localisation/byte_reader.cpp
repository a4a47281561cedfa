/*
 * Splits text held in memory into lines, CSV rows or key = value pairs. ReadCSV and ReadDictionary
 * both take their lines from ReadLine, which only moves mOffset forward, so a reader gives its
 * content once. Rows are gathered in the one static list mTemp, shared by all readers: a caller
 * has to copy the cells it needs before any reader reads another row.
 */
#include "player/localisation/byte_reader.hpp"

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t pos = 0;
    // The search goes on after the inserted text, so a replacement is not replaced again: four
    // quotes in a row become two. `from` must not be empty, or the loop would not end.
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

std::string NewLines(const std::string& line) { return ReplaceAll(line, "\\n", "\n"); }

std::string Unquote(const std::string& cell) { return ReplaceAll(cell, "\"\"", "\""); }

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

BetterList<std::string> ByteReader::mTemp;

std::optional<std::string> ByteReader::ReadLine(bool skipEmptyLines) {
    const int32_t length = static_cast<int32_t>(mBuffer.size());
    // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and be
    // skipped as control bytes.
    if (skipEmptyLines)
        while (mOffset < length && static_cast<unsigned char>(mBuffer[static_cast<size_t>(mOffset)]) < 0x20) ++mOffset;
    if (mOffset >= length) return std::nullopt;
    int32_t end = mOffset;
    while (end < length && mBuffer[static_cast<size_t>(end)] != '\n' && mBuffer[static_cast<size_t>(end)] != '\r') ++end;
    std::string line = mBuffer.substr(static_cast<size_t>(mOffset), static_cast<size_t>(end - mOffset));
    mOffset = end < length ? end + 1 : length;
    return line;
}

BetterList<std::string>* ByteReader::ReadCSV() {
    mTemp.Clear();
    std::string line;
    bool inside = false;
    size_t start = 0;
    while (canRead()) {
        size_t scanFrom = 0;
        if (!inside) {
            auto next = ReadLine(true);
            if (!next) return nullptr;
            line = NewLines(*next);
            start = 0;
        } else {
            auto next = ReadLine(false);
            if (!next) return nullptr;
            line += "\n" + NewLines(*next);
            // Rescans the open cell from its first character. Its doubled quotes are still there,
            // as Unquote runs only when a cell is added, so they are stepped over again in pairs.
            scanFrom = start;
        }
        for (size_t i = scanFrom; i < line.size(); ++i) {
            char ch = line[i];
            if (ch == ',') {
                if (!inside) {
                    mTemp.Add(line.substr(start, i - start));
                    start = i + 1;
                }
            } else if (ch == '"') {
                if (!inside) {
                    start = i + 1;  // text of the cell before the quote is dropped
                    inside = true;
                } else if (i + 1 == line.size()) {
                    mTemp.Add(Unquote(line.substr(start, i - start)));
                    return &mTemp;
                } else if (line[i + 1] == '"') {
                    ++i;  // a doubled quote stays in the text until the cell is added
                } else {
                    mTemp.Add(Unquote(line.substr(start, i - start)));
                    inside = false;
                    if (line[i + 1] == ',') {
                        ++i;
                        start = i + 1;
                    }
                }
            }
        }
        if (start < line.size()) {
            if (inside) continue;  // the quoted cell goes on on the next line
            mTemp.Add(line.substr(start));
            return &mTemp;
        }
        // A row that ends with a comma gets its last, empty cell: "a,b," gives three cells.
        mTemp.Add(std::string{});
        return &mTemp;
    }
    return nullptr;
}

std::map<std::string, std::string> ByteReader::ReadDictionary() {
    std::map<std::string, std::string> dict;
    while (canRead()) {
        auto line = ReadLine(true);
        if (!line) break;
        if (line->rfind("//", 0) == 0) continue;
        // Splits at the first '=', so the value may contain more of them.
        size_t eq = line->find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line->substr(0, eq));
        // Trims before the escapes become line breaks, so a value can begin or end with an escaped
        // line break.
        std::string value = NewLines(Trim(line->substr(eq + 1)));
        // A repeated key keeps its last value.
        dict[key] = value;
    }
    return dict;
}
