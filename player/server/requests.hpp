#pragma once
// The request records of the game server, each the common header followed by its own fields.
// The player record in a body is shared with whoever built it (a copy, the live record itself,
// or null for none).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/record_parts.hpp"
#include "player/model/user_info.hpp"
#include "player/server/gid_request.hpp"

namespace Zembra::Networks::Data {

class LoginRequest : public GIDRequest {
public:
    /// 0 by device id, 1 by social id.
    int32_t LoginType = 0;
    std::string DeviceID;
    std::string SocialID;
    /// The social display name for a social login.
    std::vector<std::string> Datas;
    std::shared_ptr<UserInfo> UInfo;

    ZG_JSON_DERIVED_FIELDS(LoginRequest, GIDRequest, LoginType, DeviceID, SocialID, Datas, UInfo)
};

class UpdateResourceRequest : public GIDRequest {
public:
    std::string DeviceID;
    std::string SocialID;
    /// The pending resource logs.
    std::vector<UpdateResourceLog> Updates;
    std::shared_ptr<UserInfo> UInfo;

    ZG_JSON_DERIVED_FIELDS(UpdateResourceRequest, GIDRequest, DeviceID, SocialID, Updates, UInfo)
};

class BattlePassRequest : public UpdateResourceRequest {
public:
    /// The tier index.
    int32_t itemIdx = 0;
    /// The premium track.
    bool isPremium = false;

    ZG_JSON_DERIVED_FIELDS(BattlePassRequest, UpdateResourceRequest, itemIdx, isPremium)
};

class ClaimWinstreak2Request : public UpdateResourceRequest {
public:
    /// The milestone level (the game sends 0).
    int32_t claimLvl = 0;

    ZG_JSON_DERIVED_FIELDS(ClaimWinstreak2Request, UpdateResourceRequest, claimLvl)
};

class GetUserInfoRequest : public GIDRequest {
public:
    std::vector<std::string> Props;

    ZG_JSON_DERIVED_FIELDS(GetUserInfoRequest, GIDRequest, Props)
};

}  // namespace Zembra::Networks::Data
