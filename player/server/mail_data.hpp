#pragma once
// Mail records carried in the player record's mailbox (UserInfo::ListMails): a mail with its
// content, the reward attached to it and its read state.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"
#include "player/model/general_reward.hpp"

namespace Zembra::Networks::Data {

enum class MailStatus : int32_t { Unread = 0, Read = 1, Received = 2 };

class MailContent {
public:
    std::string text;
    /// The reward attached to the mail; absent when none.
    std::shared_ptr<GeneralReward> reward;
    std::string link;
    std::string battle;

    ZG_JSON_FIELDS(MailContent, text, reward, link, battle)
};

class MailData {
public:
    std::string ID;
    /// The receiver.
    int64_t GID = 0;
    std::string name;
    /// The sender.
    int64_t fromGID = 0;
    std::shared_ptr<MailContent> content;
    MailStatus status = MailStatus::Unread;
    /// When the mail was sent (UTC); a new record starts at the current time.
    eng::DateTime sendTime;
    int32_t clientVersion = 0;

    /// An unread, empty mail sent now.
    MailData();

    ZG_JSON_FIELDS(MailData, ID, GID, name, fromGID, content, status, sendTime, clientVersion)
};

}  // namespace Zembra::Networks::Data
