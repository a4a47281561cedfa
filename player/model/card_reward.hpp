#pragma once
// CardReward: every reward, price list, start kit and milestone of the game. A map from resource
// key to a 64-bit amount that keeps the order in which keys were added (that order is written to
// JSON and is the order in which a grant pays), serialised as a flat JSON object of numbers.
//
//     CardReward r;
//     r.AddGold(100);
//     r.AddReward("Hint", 2);
//     r.ToJson();                    // {"Gold":100,"Hint":2}
//
// Inside records the JSON mapper reads and writes rewards through the traits at the end of this
// header; ChestReward and GeneralReward (their own headers) add names, titles and chests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/json/json.hpp"

class CardReward : public eng::OrderedMap<std::string, int64_t> {
public:
    using Amounts = eng::OrderedMap<std::string, int64_t>;
    /// Title texts by key, in insertion order (chests and general rewards).
    using TitleMap = eng::OrderedMap<std::string, std::string>;

    static constexpr const char* GEM_CARD = "Gem";
    static constexpr const char* GOLD_CARD = "Gold";
    static constexpr const char* ADS_CARD = "Ads";

    /// An empty reward.
    CardReward() = default;
    /// A copy of `other`'s amounts.
    CardReward(const CardReward& other) = default;
    /// The amounts in the given order (later duplicates dropped).
    CardReward(std::initializer_list<value_type> amounts) : Amounts(amounts) {}
    /// Every member of `json` holding a JSON integer becomes an amount, in member order; members
    /// of any other kind are skipped (nothing for a value that is not an object).
    explicit CardReward(const eng::Json& json);
    CardReward(CardReward&&) = default;
    CardReward& operator=(const CardReward&) = default;
    CardReward& operator=(CardReward&&) = default;
    virtual ~CardReward() = default;

    /// Adds `quantity` to the amount under `key`, creating it when absent (plain 64-bit sum).
    void AddReward(const std::string& key, int64_t quantity);
    /// Adds every amount of `other` to this reward, creating missing keys in `other`'s order.
    void MergeReward(const CardReward& other);
    /// AddReward("Gem", n).
    void AddGem(int64_t n) { AddReward(GEM_CARD, n); }
    /// AddReward("Gold", n).
    void AddGold(int64_t n) { AddReward(GOLD_CARD, n); }
    /// The "Gem" amount, 0 when absent.
    int64_t GetGem() const { return Amount(GEM_CARD); }
    /// The "Gold" amount, 0 when absent.
    int64_t GetGold() const { return Amount(GOLD_CARD); }
    /// The amount under `key`, 0 when absent.
    int64_t Amount(std::string_view key) const;

    /// "Gem" or "Gold" above 0.
    bool IsHaveRes() const;
    /// "Ads" above 0.
    bool IsHaveAds() const;
    /// Some key names a material (starts with "M_").
    bool IsHaveMaterial() const;
    /// True for "Gem" and "Gold".
    static bool IsResourceOrMaterial(std::string_view key);
    /// True for names of random equipment (starting with "RE_").
    static bool IsRandomEquipment(std::string_view name);

    /// Whether `key` has an amount.
    bool Contains(std::string_view key) const { return contains(key); }
    /// Removes the amount under `key`; true when there was one.
    bool Remove(std::string_view key) { return erase(key) == 1; }

    /// A new JSON object holding this reward in its JSON form.
    eng::Json ToJsonData() const;
    /// Writes this reward's JSON form into the object `target`.
    virtual void ToJsonData(eng::Json& target) const;
    /// The compact JSON text of this reward.
    std::string ToJson() const;

    /// Same amounts in the same order.
    bool operator==(const CardReward& other) const { return static_cast<const Amounts&>(*this) == other; }

protected:
    /// Appends each JSON-integer member of `json` as an amount, except the members named in
    /// `fields` (the reward's own fields) and integers beyond the 64-bit signed range.
    void ReadAmounts(const eng::Json& json, std::initializer_list<std::string_view> fields = {});
    /// Writes the amounts into `target`, in order.
    void WriteAmounts(eng::Json& target) const;
};

namespace reward_json {

/// A text member of `json`, when it holds text.
const std::string* TextMember(const eng::Json& json, std::string_view name);
/// Reads a titles object (text members only) into `titles`; false when `json` holds none.
bool ReadTitles(const eng::Json& json, CardReward::TitleMap& titles);
/// Writes non-empty `titles` as the object member "Titles" of `target`.
void WriteTitles(eng::Json& target, const CardReward::TitleMap& titles);

/// Shared JSON hooks of the reward types: written in their JSON form, read from an object by
/// their JSON constructor (a value that is not an object leaves the reward unchanged).
template <class Reward>
struct Traits {
    /// Writes `value` in its JSON form.
    static void Write(eng::Json& out, const Reward& value, eng::JsonWriteContext&) { out = value.ToJsonData(); }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const eng::Json& in, Reward& value, eng::JsonReadContext& ctx) {
        if (!in.is_object()) {
            eng::json_detail::KindProblem(ctx, "a reward object", in);
            return false;
        }
        value = Reward(in);
        return true;
    }
};

}  // namespace reward_json

template <>
struct eng::JsonTraits<CardReward> : reward_json::Traits<CardReward> {};
