#pragma once
// Reads lines, CSV rows and "key = value" dictionaries from a byte buffer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "player/localisation/better_list.hpp"

class ByteReader {
public:
    explicit ByteReader(std::string bytes) : mBuffer(std::move(bytes)) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : mBuffer(bytes.begin(), bytes.end()) {}

    /// True while there are bytes left to read.
    bool canRead() const { return mOffset < static_cast<int32_t>(mBuffer.size()); }

    /// The next line (ended by LF or CR, each a line end by itself), or none at the end. With
    /// `skipEmptyLines`, control bytes before the line are skipped first.
    std::optional<std::string> ReadLine(bool skipEmptyLines = true);

    /// The cells of the next logical row (a quoted cell may span lines), or null at the end or
    /// when the data ends inside a quoted cell. The list is shared: valid until the next call.
    BetterList<std::string>* ReadCSV();

    /// Reads the whole rest as "key = value" lines; "//" starts a comment line.
    std::map<std::string, std::string> ReadDictionary();

private:
    std::string mBuffer;
    int32_t mOffset = 0;
    static BetterList<std::string> mTemp;
};
