#include "publisher_sdk/core/vdata_pool.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/json/json_value.hpp"

namespace Vesmar::VesmarCore {

namespace {

std::vector<std::pair<std::string, std::optional<std::string>>> ReadEntries(const VFile& file) {
    std::vector<std::pair<std::string, std::optional<std::string>>> entries;
    const auto text = file.LoadText();
    if (!text) return entries;
    auto parsed = eng::TryParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        const bool kept = file.SetAside();
        eng::Log::Warning(std::string("SDK data file is not a JSON object; starting from an empty pool") +
                          (kept ? " (the old file was kept as Data.txt.unreadable)" : ""));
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
    if (skipped > 0)
        eng::Log::Warning("SDK data file: " + std::to_string(skipped) + " entries that are not texts were skipped");
    return entries;
}

}  // namespace

VDataPool::VDataPool() : file_(DataFile), cache_(ReadEntries(file_)) {}

bool VDataPool::SaveData() const {
    auto entries = cache_.Snapshot();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    eng::Json object = eng::Json::object();
    for (const auto& [key, text] : entries) object[key] = text ? eng::Json(*text) : eng::Json(nullptr);
    return file_.Save(eng::DumpJson(object));
}

void VDataPool::OnPostStop() { Instance().SaveData(); }

}  // namespace Vesmar::VesmarCore
