#include "publisher_sdk/core/vdata_pool.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/json/json_value.hpp"

namespace Vesmar::VesmarCore {

namespace {

// Moves the unreadable file at `path` aside to "<path>.unreadable", or to the first free
// "<path>.unreadable.<n>" when an earlier copy is there: a copy set aside is never overwritten.
std::optional<std::string> SetAside(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return std::nullopt;
    std::error_code error;
    for (int n = 1; n <= 100; ++n) {
        const std::string target = path + ".unreadable" + (n == 1 ? "" : "." + std::to_string(n));
        if (fs::exists(target, error)) continue;
        fs::rename(path, target, error);
        if (error) return std::nullopt;
        return fs::path(target).filename().string();
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::optional<std::string>>> ReadEntries(const VFile& file) {
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    const auto text = file.LoadText();
    if (!text) return entries;
    auto parsed = eng::TryParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        const auto kept = SetAside(file.GetFilePath());
        eng::Log::Warning(std::string("SDK data file is not a JSON object; starting from an empty pool") +
                          (kept ? " (the old file was kept as " + *kept + ")" : ""));
        return entries;
    }
    size_t skipped = 0;
    for (auto& [key, value] : parsed->items()) {
        if (value.is_null()) continue;
        if (!value.is_string()) {
            ++skipped;
            continue;
        }
        entries.emplace_back(key, value.get<std::string>());
    }
    if (skipped > 0) {
        // The next stop writes only what was readable: keep the whole file for a later look.
        const auto kept = SetAside(file.GetFilePath());
        eng::Log::Warning("SDK data file: " + std::to_string(skipped) + " entries that are not texts were skipped" +
                          (kept ? " (the file was kept as " + *kept + ")" : ""));
    }
    return entries;
}

}  // namespace

VDataPool::VDataPool() : file_(DataFile), cache_(ReadEntries(file_)) {}

bool VDataPool::SaveData() const {
    auto entries = cache_.Snapshot();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Written member by member: an ordered JSON object finds each new key by a linear search,
    // which made a large pool quadratic to build.
    std::string out = "{";
    for (const auto& [key, text] : entries) {
        if (out.size() > 1) out += ',';
        out += eng::DumpJson(eng::Json(key));
        out += ':';
        out += text ? eng::DumpJson(eng::Json(*text)) : std::string("null");
    }
    out += '}';
    return file_.Save(out);
}

void VDataPool::OnPostStop() { Instance().SaveData(); }

}  // namespace Vesmar::VesmarCore
