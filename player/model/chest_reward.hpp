#pragma once
// ChestReward: a named reward with an optional table of titles, the element of a GeneralReward's
// chests. JSON form: "Name" first (null when the chest has none), then the amounts, then "Titles"
// when it holds at least one entry.

#include <optional>
#include <string>

#include "player/model/card_reward.hpp"

class ChestReward : public CardReward {
public:
    /// The chest's name; none is written as null.
    std::optional<std::string> Name;
    /// Title texts by key; empty when the chest has none.
    TitleMap Titles;

    /// An empty chest without a name.
    ChestReward() = default;
    /// A copy of `other`'s amounts, name and titles.
    ChestReward(const ChestReward& other) = default;
    /// The integer members as amounts, "Name" from its text and "Titles" from its text members.
    explicit ChestReward(const eng::Json& json);
    ChestReward(ChestReward&&) = default;
    ChestReward& operator=(const ChestReward&) = default;
    ChestReward& operator=(ChestReward&&) = default;

    using CardReward::ToJsonData;
    /// Writes "Name", the amounts and the titles into the object `target`.
    void ToJsonData(eng::Json& target) const override;

    /// Same amounts in the same order, same name and titles.
    bool operator==(const ChestReward& other) const {
        return CardReward::operator==(other) && Name == other.Name && Titles == other.Titles;
    }
};

template <>
struct eng::JsonTraits<ChestReward> : reward_json::Traits<ChestReward> {};
