#pragma once
// GeneralReward: the reward that the server and every feature hand around: amounts plus chests,
// titles, a name and a source. JSON form: the amounts, then "Chests" (when there is a chest),
// "Source", "Name" and "Titles" (each only when non-empty), so a reward with nothing but amounts
// reads exactly like a plain CardReward.

#include <memory>
#include <string>
#include <vector>

#include "player/model/card_reward.hpp"
#include "player/model/chest_reward.hpp"

class GeneralReward : public CardReward {
public:
    /// Chests held through shared pointers; a copy of the list copies every chest, so a copied
    /// reward never shares a chest with its source.
    class ChestList : public std::vector<std::shared_ptr<ChestReward>> {
    public:
        using vector::vector;
        ChestList() = default;
        ChestList(const ChestList& other);
        ChestList& operator=(const ChestList& other);
        ChestList(ChestList&&) noexcept = default;
        ChestList& operator=(ChestList&&) noexcept = default;
        ~ChestList() = default;
    };

    /// The chests; empty when the reward has none. Chests are shared (see the constructors).
    ChestList Chests;
    /// Title texts by key; empty when the reward has none.
    TitleMap Titles;
    std::string Name;
    std::string Source;

    /// An empty reward.
    GeneralReward() = default;
    /// A copy of a plain reward's amounts.
    explicit GeneralReward(const CardReward& reward) : CardReward(reward) {}
    /// No amounts and one chest: `chest` itself, not a copy (none for a null chest).
    explicit GeneralReward(std::shared_ptr<ChestReward> chest);
    /// A copy of `other`: amounts, name, source, titles and a deep copy of every chest.
    GeneralReward(const GeneralReward& other) = default;
    /// The integer members as amounts, "Chests" (one chest per element, in order), "Source",
    /// "Name" and "Titles".
    explicit GeneralReward(const eng::Json& json);
    GeneralReward(GeneralReward&&) = default;
    /// Deep copy, as the copy constructor.
    GeneralReward& operator=(const GeneralReward& other) = default;
    GeneralReward& operator=(GeneralReward&&) = default;

    /// "Gem" of this reward plus "Gem" of every chest.
    double GetTotalCoin() const;
    /// "Gold" of this reward plus "Gold" of every chest.
    double GetTotalGold() const;
    /// A new plain reward: these amounts merged with the amounts of every non-empty chest.
    CardReward ShortenToCardReward() const;

    using CardReward::ToJsonData;
    /// Writes the amounts, chests, source, name and titles into the object `target`.
    void ToJsonData(eng::Json& target) const override;

    /// Same amounts, chest contents (compared by value), titles, name and source.
    bool operator==(const GeneralReward& other) const;
};

template <>
struct eng::JsonTraits<GeneralReward> : reward_json::Traits<GeneralReward> {};
