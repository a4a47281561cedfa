#pragma once
// The answer records of the game server: the error code and message of every answer, and the
// player record and extras that the answers carry. An answer without "ErrorCode" reads as OK.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/general_reward.hpp"
#include "player/model/user_info.hpp"

namespace Zembra::Networks::Data {

/// The error code of an answer (an integer on the wire; other values may arrive).
enum class ERROR_CODE : int32_t {
    OK = 0,
    UNKNOW_ERROR = 1,
    INVALIDATE_ACCESS_TOKEN = 2,
    DISPLAY_MESSAGE = 3,
    DISPLAY_MESSAGE_AND_QUIT = 4,
    CONFIG_VERSION_INVALID = 5,
    GAME_VERSION_INVALID = 6,
    INVALID_REQUEST = 9,
    NOT_FINISHED_BATTLE = 10,
    INVALID_INSTALL = 11,
    LOGIN_NEED_SIGN = 12,
    INVALID_SIGNATURE = 13,
};

class ExDataBase {
public:
    std::string ErrorMessage;
    ERROR_CODE ErrorCode = ERROR_CODE::OK;

    ZG_JSON_FIELDS(ExDataBase, ErrorMessage, ErrorCode)
};

class UserInfoResponse : public ExDataBase {
public:
    /// The server's view of the player record; null when the answer has none.
    std::shared_ptr<UserInfo> UInfo;

    ZG_JSON_DERIVED_FIELDS(UserInfoResponse, ExDataBase, UInfo)
};

class LoginResponse : public UserInfoResponse {
public:
    /// Not read: the session token comes from UInfo.Gamer.Token.
    std::string Token;
    std::string BattleID;

    ZG_JSON_DERIVED_FIELDS(LoginResponse, UserInfoResponse, Token, BattleID)
};

class UpdateResourceResponse : public UserInfoResponse {
public:
    /// Ids of the logs the server applied (not read).
    std::vector<std::string> updatedLogs;

    ZG_JSON_DERIVED_FIELDS(UpdateResourceResponse, UserInfoResponse, updatedLogs)
};

class BattlePassResponse : public UserInfoResponse {
public:
    /// What the claim or the season end pays; null when nothing.
    std::shared_ptr<GeneralReward> Rewards;

    ZG_JSON_DERIVED_FIELDS(BattlePassResponse, UserInfoResponse, Rewards)
};

class SpinLuckyWheelResponse : public UserInfoResponse {
public:
    /// Not read.
    int32_t rewardIdx = 0;

    ZG_JSON_DERIVED_FIELDS(SpinLuckyWheelResponse, UserInfoResponse, rewardIdx)
};

}  // namespace Zembra::Networks::Data
