#pragma once
// The small parts of the player record: the account, a countable resource, campaign progress,
// the public profile and one pending resource change. Plain data mapped to JSON field by field,
// in declaration order (engine/json); all date-times are UTC.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"

/// The account part of the record.
struct GamerData {
    int64_t GID = 0;
    /// Session token; the local save writes it empty and keeps it in the credential store.
    std::string Token;
    std::string Name;
    /// Language name, such as "English".
    std::string Lang;
    std::string Platform;
    eng::DateTime RegisterTime;
    eng::DateTime LastLoginTime;
    eng::DateTime BanTime;
    std::string BanMsg;
    std::vector<std::string> DisplayName;
    int32_t PurchaseCount = 0;
    int64_t PurchaseValue = 0;

    ZG_JSON_FIELDS(GamerData, GID, Token, Name, Lang, Platform, RegisterTime, LastLoginTime, BanTime, BanMsg,
                   DisplayName, PurchaseCount, PurchaseValue)
};

/// One countable resource: "Gold", "NoAds" hours, "TheLucUnlimit" seconds, "AVA_" + avatar, a
/// frame code, and the like.
struct MaterialData {
    int64_t GID = 0;
    std::string Name;
    int64_t Num = 0;

    ZG_JSON_FIELDS(MaterialData, GID, Name, Num)
};

/// Campaign progress.
struct ProgressData {
    int64_t GID = 0;
    /// Campaign levels passed: the 0-based index of the next level.
    int32_t CurLevel = 0;

    ZG_JSON_FIELDS(ProgressData, GID, CurLevel)
};

/// The profile as other players see it.
struct UserDisplay {
    int64_t GID = 0;
    std::string Name;
    /// Two-letter region.
    std::string NA;
    /// Avatar name.
    std::string Ava;
    /// Frame code.
    std::string Fra;
    std::string Med;
    int32_t Vip = 0;
    int32_t Progress = 0;

    ZG_JSON_FIELDS(UserDisplay, GID, Name, NA, Ava, Fra, Med, Vip, Progress)
};

/// One pending resource change, kept by the session and sent with resource syncs.
struct UpdateResourceLog {
    std::string ID;
    std::string Name;
    int64_t GID = 0;
    eng::DateTime Time;
    int64_t Num = 0;
    std::string Desc;

    ZG_JSON_FIELDS(UpdateResourceLog, ID, Name, GID, Time, Num, Desc)
};
