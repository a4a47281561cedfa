#pragma once
// Small records shaped like the game's player record, rewards and request records.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.hpp"

namespace json_test {

enum class MailStatus { Unread = 0, Read = 1, Received = 2 };

struct GamerData {
    int64_t GID = 0;
    std::string Token;
    std::string Name;
    eng::DateTime RegisterTime;
    std::vector<std::string> DisplayName;
    int32_t PurchaseCount = 0;
    ZG_JSON_FIELDS(GamerData, GID, Token, Name, RegisterTime, DisplayName, PurchaseCount)
};

struct Gttg {
    std::string Name;
    int32_t Val = 0;
    int32_t MaxVal = 0;
    ZG_JSON_FIELDS(Gttg, Name, Val, MaxVal)
};

// A reward map with a hook of its own: amounts as a flat object in insertion order, plus a
// name written only when set. Members named like its own fields fill them; every other
// integer member is an amount, and members of other kinds are skipped.
struct Reward {
    eng::OrderedMap<std::string, int64_t> amounts;
    std::string Name;
};

struct Record {
    static inline const std::vector<std::string> ALL_PROPS{"gamer", "gttg", "custom"};
    int64_t GID = 0;
    int64_t ServerTimeTick = 0;
    std::shared_ptr<GamerData> Gamer;
    std::shared_ptr<std::vector<Gttg>> ListGTTGs;
    eng::Json CustomData;
    std::vector<Reward> Rewards;
    ZG_JSON_FIELDS(Record, ALL_PROPS, GID, ServerTimeTick, Gamer, ListGTTGs, CustomData, Rewards)
};

struct Header {
    int64_t GID = 0;
    std::string token;
    int32_t ver = 0;
    std::optional<std::string> configVer;
    ZG_JSON_FIELDS(Header, GID, token, ver, configVer)
};

struct Login : Header {
    int32_t LoginType = 0;
    MailStatus status = MailStatus::Unread;
    std::unique_ptr<Record> UInfo;
    ZG_JSON_DERIVED_FIELDS(Login, Header, LoginType, status, UInfo)
};

}  // namespace json_test

template <>
struct eng::JsonTraits<json_test::Reward> {
    static void Write(Json& out, const json_test::Reward& value, JsonWriteContext& ctx) {
        JsonWriteValue(out, value.amounts, ctx);
        if (!value.Name.empty()) out["Name"] = value.Name;
    }
    static bool Read(const Json& in, json_test::Reward& value, JsonReadContext& ctx) {
        if (!in.is_object()) {
            ctx.Problem("expected a reward object");
            return false;
        }
        json_test::Reward read;
        for (const auto& [key, member] : in.items()) {
            if (key == "Name") {
                if (member.is_string()) read.Name = member.get<std::string>();
            } else if (member.is_number_integer()) {
                read.amounts[key] = ToLong(member);
            }
        }
        value = std::move(read);
        return true;
    }
};
