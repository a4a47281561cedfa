/*
 * Combines a reward's own amounts with a list of chests, for JSON, totals, flattening and
 * comparison. Copying the list clones its chests, while the constructor taking a chest pointer
 * shares that chest with the caller. Chest entries may be null, so each walk over the list checks
 * for that.
 */
#include "player/model/general_reward.hpp"

#include <utility>

GeneralReward::ChestList::ChestList(const ChestList& other) : vector() {
    reserve(other.size());
    // Null entries stay null, so positions match the source.
    for (const auto& chest : other) push_back(chest ? std::make_shared<ChestReward>(*chest) : nullptr);
}

GeneralReward::ChestList& GeneralReward::ChestList::operator=(const ChestList& other) {
    // The copy is finished before it is moved in, so a failed allocation leaves this list
    // unchanged.
    if (this != &other) *this = ChestList(other);
    return *this;
}

GeneralReward::GeneralReward(std::shared_ptr<ChestReward> chest) {
    if (chest) Chests.push_back(std::move(chest));
}

GeneralReward::GeneralReward(const eng::Json& json) {
    ReadAmounts(json, {"Chests", "Source", "Name", "Titles"});
    if (!json.is_object()) return;
    auto chests = json.find("Chests");
    if (chests != json.end() && chests->is_array()) {
        // Elements that are not objects are dropped, so a list of an object, null and an object
        // gives two chests.
        for (const eng::Json& element : *chests)
            if (element.is_object()) Chests.push_back(std::make_shared<ChestReward>(element));
    }
    if (const std::string* source = reward_json::TextMember(json, "Source")) Source = *source;
    if (const std::string* name = reward_json::TextMember(json, "Name")) Name = *name;
    reward_json::ReadTitles(json, Titles);
}

double GeneralReward::GetTotalCoin() const {
    // Each amount is converted before adding, so the sum cannot overflow 64 bits, but above 2^53
    // it may be rounded.
    double total = static_cast<double>(GetGem());
    for (const auto& chest : Chests)
        if (chest) total += static_cast<double>(chest->GetGem());
    return total;
}

double GeneralReward::GetTotalGold() const {
    double total = static_cast<double>(GetGold());
    for (const auto& chest : Chests)
        if (chest) total += static_cast<double>(chest->GetGold());
    return total;
}

CardReward GeneralReward::ShortenToCardReward() const {
    // Starts from the amounts alone: Gold 100 with a chest of Gold 50 and Gem 5 gives Gold 150,
    // Gem 5.
    CardReward result(static_cast<const CardReward&>(*this));
    for (const auto& chest : Chests)
        if (chest && !chest->empty()) result.MergeReward(*chest);
    return result;
}

void GeneralReward::ToJsonData(eng::Json& target) const {
    // Must come first, since it makes `target` an object before members are set by name.
    WriteAmounts(target);
    if (!Chests.empty()) {
        eng::Json& chests = target["Chests"] = eng::Json::array();
        for (const auto& chest : Chests) chests.push_back(chest ? chest->ToJsonData() : eng::Json(nullptr));
    }
    if (!Source.empty()) target["Source"] = Source;
    if (!Name.empty()) target["Name"] = Name;
    reward_json::WriteTitles(target, Titles);
}

bool GeneralReward::operator==(const GeneralReward& other) const {
    if (!CardReward::operator==(other) || Titles != other.Titles || Name != other.Name || Source != other.Source ||
        Chests.size() != other.Chests.size())
        return false;
    for (size_t i = 0; i < Chests.size(); ++i) {
        const auto& a = Chests[i];
        const auto& b = other.Chests[i];
        // Covers a shared chest and two nulls; past this point a single null means the rewards
        // differ.
        if (a == b) continue;
        if (!a || !b || !(*a == *b)) return false;
    }
    return true;
}
