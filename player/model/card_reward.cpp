/*
 * Keeps a reward as an ordered map of 64-bit amounts and converts it to and from flat JSON.
 * Reading JSON and merging both go through AddReward, so amounts under an existing key add up and
 * a new key takes its place in arrival order. Derived rewards reuse ReadAmounts and WriteAmounts
 * for the amounts and the reward_json helpers for their text and title members.
 */
#include "player/model/card_reward.hpp"

#include <algorithm>
#include <limits>

CardReward::CardReward(const eng::Json& json) { ReadAmounts(json); }

void CardReward::AddReward(const std::string& key, int64_t quantity) {
    int64_t& amount = (*this)[key];
    // Plain sum that wraps like the 64-bit amounts of the server instead of overflowing.
    amount = static_cast<int64_t>(static_cast<uint64_t>(amount) + static_cast<uint64_t>(quantity));
}

void CardReward::MergeReward(const CardReward& other) {
    // Merging a reward into itself adds to existing keys only, so the loop never appends to the
    // list it walks.
    for (const auto& [key, amount] : other) AddReward(key, amount);
}

int64_t CardReward::Amount(std::string_view key) const {
    auto it = find(key);
    return it == end() ? 0 : it->second;
}

bool CardReward::IsHaveRes() const { return GetGem() > 0 || GetGold() > 0; }

bool CardReward::IsHaveAds() const { return Amount(ADS_CARD) > 0; }

bool CardReward::IsHaveMaterial() const {
    // Only the key counts here, so an "M_" entry with amount 0 still makes this true.
    return std::any_of(begin(), end(), [](const value_type& e) { return e.first.starts_with("M_"); });
}

bool CardReward::IsResourceOrMaterial(std::string_view key) { return key == GEM_CARD || key == GOLD_CARD; }

bool CardReward::IsRandomEquipment(std::string_view name) { return name.starts_with("RE_"); }

eng::Json CardReward::ToJsonData() const {
    eng::Json target = eng::Json::object();
    // This call is virtual, so ToJson and the JSON traits get the full form of a derived reward
    // through this one function.
    ToJsonData(target);
    return target;
}

void CardReward::ToJsonData(eng::Json& target) const { WriteAmounts(target); }

std::string CardReward::ToJson() const { return eng::DumpJson(ToJsonData()); }

void CardReward::ReadAmounts(const eng::Json& json, std::initializer_list<std::string_view> fields) {
    if (!json.is_object()) return;
    for (const auto& [name, value] : json.items()) {
        if (std::find(fields.begin(), fields.end(), name) != fields.end()) continue;
        // Unsigned is tested first because is_number_integer also holds for unsigned values.
        // Without the bound, 9223372036854775808 would become a negative amount.
        if (value.is_number_unsigned()) {
            const uint64_t u = value.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) AddReward(name, static_cast<int64_t>(u));
        } else if (value.is_number_integer()) {
            AddReward(name, value.get<int64_t>());
        }
    }
}

void CardReward::WriteAmounts(eng::Json& target) const {
    // A target of another kind is replaced, but an existing object keeps its members, such as the
    // "Name" a chest writes beforehand.
    if (!target.is_object()) target = eng::Json::object();
    for (const auto& [key, amount] : *this) target[key] = amount;
}

namespace reward_json {

const std::string* TextMember(const eng::Json& json, std::string_view name) {
    if (!json.is_object()) return nullptr;
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return nullptr;
    // Points into `json`, so it must not be used after that value changes or is destroyed.
    return &it->get_ref<const std::string&>();
}

bool ReadTitles(const eng::Json& json, CardReward::TitleMap& titles) {
    if (!json.is_object()) return false;
    auto it = json.find("Titles");
    if (it == json.end() || !it->is_object()) return false;
    // Cleared only once a titles object is found, so a missing one leaves the map as it was.
    titles.clear();
    for (const auto& [name, value] : it->items())
        if (value.is_string()) titles.insert_or_assign(name, value.get<std::string>());
    return true;
}

void WriteTitles(eng::Json& target, const CardReward::TitleMap& titles) {
    if (titles.empty()) return;
    eng::Json& out = target["Titles"] = eng::Json::object();
    for (const auto& [key, text] : titles) out[key] = text;
}

}  // namespace reward_json
