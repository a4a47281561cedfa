/*
 * Plain data holders with no logic of their own. Requests extend GIDRequest, answers extend
 * UserInfoResponse or ExDataBase, and the JSON macro that closes a record names the members that
 * take part in reading and writing. A member added to a record therefore has to be added to its
 * macro list as well.
 */
#pragma once
// Records of the server's vocabulary that the game neither sends nor reads; kept so the protocol
// is described in one place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"
#include "player/model/general_reward.hpp"
#include "player/server/gid_request.hpp"
#include "player/server/responses.hpp"

namespace Zembra::Networks::Data {

class DoiTenRequest : public GIDRequest {
public:
    std::string newName;

    ZG_JSON_DERIVED_FIELDS(DoiTenRequest, GIDRequest, newName)
};

class RewardResponse : public UserInfoResponse {
public:
    std::vector<std::string> newIDs;
    int64_t gold = 0;
    int64_t coin = 0;

    ZG_JSON_DERIVED_FIELDS(RewardResponse, UserInfoResponse, newIDs, gold, coin)
};

// Extends ExDataBase directly, so ServerLayer::ValidateResponse accepts it, but the GameClient
// login steps, which take a UserInfoResponse, do not.
class AssetBundleConfigResponse : public ExDataBase {
public:
    std::string data;
    int32_t version = 0;
    int32_t submitVer = 0;
    std::string blockchainNetworkType;

    ZG_JSON_DERIVED_FIELDS(AssetBundleConfigResponse, ExDataBase, data, version, submitVer, blockchainNetworkType)
};

class OpenCardPackRequest : public GIDRequest {
public:
    std::string PackName;

    ZG_JSON_DERIVED_FIELDS(OpenCardPackRequest, GIDRequest, PackName)
};

class OpenCardPackResponse : public UserInfoResponse {
public:
    std::vector<std::string> CardRewards;
    std::vector<int32_t> cardNew;
    std::vector<int32_t> cardDuplicate;
    // Null until an answer fills it, so test it before use; CardRewards beside it is a separate
    // list of strings.
    std::shared_ptr<CardReward> Rewards;

    ZG_JSON_DERIVED_FIELDS(OpenCardPackResponse, UserInfoResponse, CardRewards, cardNew, cardDuplicate, Rewards)
};

class ClaimCollectionRewardRequest : public GIDRequest {
public:
    std::string CollectionName;
    bool IsCollectionSpecial = false;

    ZG_JSON_DERIVED_FIELDS(ClaimCollectionRewardRequest, GIDRequest, CollectionName, IsCollectionSpecial)
};

class ClaimCollectionRewardResponse : public UserInfoResponse {
public:
    // Null by default, like the pointer in OpenCardPackResponse.
    std::shared_ptr<GeneralReward> Rewards;

    ZG_JSON_DERIVED_FIELDS(ClaimCollectionRewardResponse, UserInfoResponse, Rewards)
};

// Neither a request nor an answer: it has no base record, which is why it uses ZG_JSON_FIELDS and
// not the derived form.
class ChestConfig {
public:
    int32_t freeHour = 0;
    eng::OrderedMap<std::string, int32_t> unlockKey;
    int32_t NumPseudoRandom = 0;
    std::vector<std::string> dropNames;
    std::vector<int32_t> dropRates;

    ZG_JSON_FIELDS(ChestConfig, freeHour, unlockKey, NumPseudoRandom, dropNames, dropRates)
};

}  // namespace Zembra::Networks::Data
