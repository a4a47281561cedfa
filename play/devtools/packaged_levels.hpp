#pragma once
// What the developer tools may load and how they read their fields. Only developer builds have
// the tools.
//
// The packaged levels are the level descriptions shipped in the asset folder: one
// "Level/<name>" or "Stories/<name>" for each file "<name>.json" directly in "Level/" or
// "Stories/". Names typed into the tools are looked up in this list; they never build a path.

#if ZG_DEVELOPER_TOOLS

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devtools {

class PackagedLevels {
public:
    /// Every packaged level's resource path, sorted.
    static std::vector<std::string> Paths();
    /// True when `path` ("Level/L3", "Stories/Garden") is a packaged level.
    static bool Contains(std::string_view path);
    /// The level numbers n of the packaged campaign levels "Level/L{n}", ascending.
    static std::vector<int> CampaignNumbers();
};

/// The whole of `text` as a decimal integer (an optional leading "-"); none for anything else.
std::optional<int> ParseInt(std::string_view text);

}  // namespace devtools

#endif
