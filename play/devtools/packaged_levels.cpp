/*
 * Lists the level files on disk and answers questions about names and numbers from that list.
 * Paths scans the folders anew on each call and the other two queries build on it, so nothing is
 * cached.
 */
#include "play/devtools/packaged_levels.hpp"

#if ZG_DEVELOPER_TOOLS

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/scene/resources.hpp"

namespace devtools {

namespace {

constexpr const char* kFolders[] = {"Level", "Stories"};

}  // namespace

std::vector<std::string> PackagedLevels::Paths() {
    std::vector<std::string> out;
    for (const char* folder : kFolders) {
        // Given an error code, the iterator of a folder that cannot be opened is simply at its
        // end: the folder adds no levels and nothing is thrown.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::AssetFolder() / folder, ec)) {
            std::error_code fileError;
            if (!entry.is_regular_file(fileError) || entry.path().extension() != ".json") continue;
            out.push_back(std::string(folder) + "/" + entry.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool PackagedLevels::Contains(std::string_view path) {
    const std::vector<std::string> paths = Paths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::vector<int> PackagedLevels::CampaignNumbers() {
    std::vector<int> out;
    for (const std::string& path : Paths()) {
        constexpr std::string_view prefix = "Level/L";
        if (!path.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(path).substr(prefix.size());
        // "L07" would parse as 7, but the path built back from 7 is "Level/L7", a different file.
        if (digits.empty() || digits.front() == '-' || digits.front() == '0') continue;
        if (const std::optional<int> n = ParseInt(digits); n && *n > 0) out.push_back(*n);
    }
    // Paths come in text order, where "L10" stands before "L2", so the numbers need their own
    // sort.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first foreign character: "12a" gives 12 with `at` short of `end`,
    // and is refused. Overflow arrives in `ec`.
    if (text.empty() || ec != std::errc{} || at != end) return std::nullopt;
    return value;
}

}  // namespace devtools

#endif
