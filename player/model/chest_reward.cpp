/*
 * Converts a chest to and from JSON, keeping "Name" and "Titles" out of the amounts even when they
 * hold a number.
 */
#include "player/model/chest_reward.hpp"

ChestReward::ChestReward(const eng::Json& json) {
    ReadAmounts(json, {"Name", "Titles"});
    if (const std::string* name = reward_json::TextMember(json, "Name")) Name = *name;
    reward_json::ReadTitles(json, Titles);
}

void ChestReward::ToJsonData(eng::Json& target) const {
    if (!target.is_object()) target = eng::Json::object();
    if (Name) {
        target["Name"] = *Name;
    } else {
        target["Name"] = nullptr;
    }
    WriteAmounts(target);
    reward_json::WriteTitles(target, Titles);
}
