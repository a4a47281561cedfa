/*
 * Keeps the live player record and moves it between preferences, server answers and the rest of
 * the game. Login stores the pending resource logs under the old GID, merges the answered record
 * or falls back to a local one, then loads the logs of the new GID. Merges pass through
 * UpdateUserInfo, which also settles clock offset, GID, token and pending rewards before it
 * broadcasts the change. Pausing and quitting write the record and logs under keys built from the
 * profile, while the session token goes to the credential store.
 */
#include "player/session/game_client.hpp"

#include <exception>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/credentials/file_credential_store.hpp"
#include "engine/input/input.hpp"
#include "engine/json/json.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/helpers/zembra_game_version.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/network_data_sync.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

eng::Handle<GameClient> GameClient::Instance;

namespace {

using Zembra::Networks::Data::UserInfoResponse;

constexpr const char* kRecordKey = "UserInfo_";
constexpr const char* kRecordBackupKey = "UserInfoBackup_";
// Three minutes; IsUserInfoSync counts a record as fresh up to and including this age.
constexpr int64_t kSyncWindowTicks = 3 * eng::TimeSpan::TicksPerMinute;

std::shared_ptr<eng::CredentialStore>& CredentialSlot() {
    static std::shared_ptr<eng::CredentialStore> store;
    return store;
}

// "ULog_{gid}_{profile}" and its backup key.
std::string LogKey(int64_t gid, const std::string& profile) {
    // The GID is part of the key, so logs collected before and after login stay apart: with
    // profile "p", GID 0 gives "ULog_0_p" and GID 42 gives "ULog_42_p".
    return "ULog_" + std::to_string(gid) + "_" + profile;
}
std::string LogBackupKey(int64_t gid, const std::string& profile) {
    return "ULogBackup_" + std::to_string(gid) + "_" + profile;
}

// Reads a saved record. `complete` turns false when some member could not be read and kept its
// default (the record is still used, but its text is worth keeping).
std::optional<UserInfo> ReadSavedRecord(const std::string& text, bool& complete) {
    // Set before the early returns, so text that cannot be parsed also counts as incomplete and
    // LoadUserInfoFromPref backs it up.
    complete = false;
    const auto json = eng::TryParseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    try {
        UserInfo record;
        eng::JsonReadContext ctx(eng::JsonSettings::Default());
        if (!eng::JsonReadValue(*json, record, ctx)) return std::nullopt;
        complete = ctx.ProblemCount() == 0;
        if (!complete) {
            eng::Log::Warning("GameClient: part of the saved player record could not be read: " + ctx.FirstProblem());
        }
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- Life cycle ----

void GameClient::Awake() {
    // A second client removes its whole node and leaves before it touches Instance, so the first
    // one keeps its state.
    if (GameClient* existing = Instance.Get(); existing && existing != this) {
        eng::Destroy(GetNode());
        return;
    }
    Instance = this;
    if (!srvLayer) srvLayer = GetComponent<ServerLayer>();
    GID = 0;
    Platform = "android";
    DeviceID = eng::Device::UniqueIdentifier();
    eng::Input::SetMultiTouchEnabled(false);
    GetNode()->MarkPersistent();
}

void GameClient::OnEnable() { UInfo = std::make_shared<UserInfo>(); }

void GameClient::Start() {
    eng::Application::SetTargetFrameRate(60);
    eng::Application::SetVSyncCount(0);
}

void GameClient::OnApplicationPause(bool paused) {
    // Android may end a paused app without a quit callback, so this can be the last chance to
    // save.
    if (!paused) return;
    SaveUserInfo();
    SaveUpdateLogs();
}

void GameClient::OnApplicationQuit() {
    SaveUserInfo();
    SaveUpdateLogs();
}

// ---- Identity and time ----

void GameClient::SetCredentialStore(std::shared_ptr<eng::CredentialStore> store) {
    // Passing null empties the slot, and the next CredentialStore() call opens the file store
    // again.
    CredentialSlot() = std::move(store);
}

eng::CredentialStore& GameClient::CredentialStore() {
    std::shared_ptr<eng::CredentialStore>& store = CredentialSlot();
    if (!store) {
        store = eng::FileCredentialStore::Open(eng::Application::DataPath());
        if (!store) {
            eng::Log::Warning(
                "GameClient: the credential store could not be opened; the session token is kept for this run only");
            // The memory store stays in the slot, so the file store is not tried again until
            // SetCredentialStore changes the slot.
            store = std::make_shared<eng::MemoryCredentialStore>();
        }
    }
    return *store;
}

// This id is part of the preference keys and is the key in the credential store, so a change of
// SocialID switches to another set of saved data.
std::string GameClient::ProfileID() const { return SocialID.empty() ? DeviceID : SocialID; }

eng::DateTime GameClient::ServerTime() const { return GetServerTime(TimeUtils::Now()); }

eng::DateTime GameClient::GetServerTime(const eng::DateTime& clientTime) const {
    // The offset is server minus client: with the server at 10:05 and the device at 10:00 it is +5
    // minutes, and a client time of 10:02 becomes 10:07.
    return clientTime.AddTicks(ServerTimeDiffTick);
}

bool GameClient::IsUserInfoSync() const {
    // Both conditions matter: a record merged a minute ago is still out of sync while resource
    // logs wait to be sent.
    return (TimeUtils::Now() - LastTimeUpdateInfo).ticks <= kSyncWindowTicks && UpdatesResourceLog.empty();
}

std::string GameClient::GetDisplayVersionString() {
    return ZembraGameVersion::GetGameVersionString() + ".b" + std::to_string(eng::Application::VersionCode());
}

// ---- Saving and loading ----

void GameClient::SaveUserInfo() {
    const std::string profile = ProfileID();
    // Without an account part or a profile nothing is written, so an empty record cannot replace a
    // good save.
    if (!UInfo || !UInfo->Gamer || profile.empty()) return;
    // The token is blanked in the stored text only; the live record keeps it.
    eng::Json json = eng::ToJson(*UInfo);
    if (!json.is_object()) return;  // could not be written (logged): keep the last good save
    if (auto gamer = json.find("Gamer"); gamer != json.end() && gamer->is_object()) (*gamer)["Token"] = "";
    eng::Prefs::SetString(kRecordKey + profile, eng::DumpJson(json));

    eng::CredentialStore& store = CredentialStore();
    const std::string& token = UInfo->Gamer->Token;
    if (token.empty()) {
        // The store is read before it is changed, so saving an unchanged token writes nothing. An
        // empty token removes the stored one, which keeps an old session from coming back at the
        // next load.
        if (store.Get(profile)) store.Erase(profile);
    } else if (store.Get(profile) != token) {
        store.Put(profile, token);
    }
}

void GameClient::SaveUpdateLogs() {
    const std::string profile = ProfileID();
    if (!UInfo || !UInfo->Gamer || profile.empty()) return;
    // An empty list is written too; it replaces the earlier text, so logs already dealt with are
    // not loaded again.
    eng::Prefs::SetString(LogKey(GID, profile), eng::ToJsonText(UpdatesResourceLog));
}

void GameClient::LoadUserInfoFromPref(const std::string& profileID) {
    const std::string text = eng::Prefs::GetString(kRecordKey + profileID);
    std::shared_ptr<UserInfo> record;
    if (!text.empty()) {
        bool complete = false;
        if (auto saved = ReadSavedRecord(text, complete)) {
            record = std::make_shared<UserInfo>(std::move(*saved));
            // SaveUserInfo blanks the token in the text, so it is fetched from the credential
            // store; with none stored it stays empty.
            if (record->Gamer) record->Gamer->Token = CredentialStore().Get(profileID).value_or("");
        }
        // Also reached when the record was read in part: it is used, but the next save would drop
        // the members that could not be read.
        if (!complete) {
            // Keep the text before the next save overwrites it: an offline player's progress
            // would otherwise be gone.
            eng::Prefs::SetString(kRecordBackupKey + profileID, text);
            eng::Log::Warning(record ? "GameClient: the saved player record was read in part; its text is kept "
                                       "under the backup key"
                                     : "GameClient: the saved player record could not be read; its text is kept "
                                       "under the backup key and a new record is used");
        }
    }
    if (!record) record = std::make_shared<UserInfo>(UserInfoUtils::GenerateDefaultUserInfo(profileID));
    UInfo = record;
    const eng::DateTime now = TimeUtils::Now();
    // A local record has no current server clock. Stamping it with the device time makes
    // UpdateUserInfo compute an offset of about zero, in place of one based on an old saved tick.
    UInfo->ServerTimeTick = now.Ticks();
    LastTimeUpdateInfo = now;
    // The live record is passed as its own source, so UserInfo::Update has to cope with both being
    // the same object. The call is made for the steps around the merge: GID, token, rewards and
    // broadcast.
    UpdateUserInfo(UInfo, false, true);
}

void GameClient::LoadUpdateLogsFromPref() {
    const std::string profile = ProfileID();
    const std::string text = eng::Prefs::GetString(LogKey(GID, profile));
    if (text.empty()) return;
    if (auto logs = eng::FromJsonText<std::vector<UpdateResourceLog>>(text)) {
        // Appends to what is already pending, so a second call without clearing the list would
        // double the entries. OnLoginFinished clears it first.
        UpdatesResourceLog.insert(UpdatesResourceLog.end(), logs->begin(), logs->end());
        return;
    }
    eng::Prefs::SetString(LogBackupKey(GID, profile), text);
    eng::Log::Warning("GameClient: the saved resource log could not be read; its text is kept under the backup key");
}

// ---- Login and merge ----

void GameClient::OnLoginFinished(const UserInfoResponse* response) {
    IsLogon = true;
    SaveUpdateLogs();  // under the GID known so far
    UpdatesResourceLog.clear();
    const std::shared_ptr<UserInfo> record = response ? response->UInfo : nullptr;
    if (record) {
        if (record->Gamer) AccessToken = record->Gamer->Token;
        GID = record->GID;
        UpdateUserInfo(record, true, true);
    } else {
        // With no record in the answer the game goes on with the live one if it has an account
        // part, else with the saved or a default one. IsLogon is true in this case too.
        if (!UInfo || !UInfo->Gamer) LoadUserInfoFromPref(ProfileID());
        GID = UInfo->GID;
        if (UInfo->Gamer) AccessToken = UInfo->Gamer->Token;
    }
    LoadUpdateLogsFromPref();  // under the GID now known
    CheckUpdateNoAds();
    CheckUpdateUnlimitedTheLuc();
}

// Takes over only the token and GID of the answer; the live record is neither merged nor
// broadcast.
void GameClient::OnUpdateFailedLogin(const UserInfoResponse* response) {
    if (!response || !response->UInfo || !response->UInfo->Gamer) return;
    AccessToken = response->UInfo->Gamer->Token;
    GID = response->UInfo->GID;
}

// A null `other` leaves the clock offset and the update time alone, but the reward list is still
// refreshed and the change broadcast.
void GameClient::UpdateUserInfo(const std::shared_ptr<UserInfo>& other, bool isNetworkInfo, bool needCheckReward) {
    if (other) {
        const eng::DateTime now = TimeUtils::Now();
        // A record without the producer's clock says nothing about the offset.
        if (other->ServerTimeTick > 0) ServerTimeDiffTick = other->ServerTimeTick - now.Ticks();
        if (isNetworkInfo) LastTimeUpdateInfo = now;
    }
    if (!UInfo) UInfo = std::make_shared<UserInfo>();
    UInfo->Update(other.get());
    // Only a server record with a real GID (1 or more) may change the GID of the live record; a
    // local one cannot.
    if (isNetworkInfo && other && other->GID >= 1 && other->GID != UInfo->GID) UInfo->GID = other->GID;
    if (UInfo->GID > 0) GID = UInfo->GID;
    // The token is taken only from a record that brought an account part.
    if (GID > 0 && GID == UInfo->GID && other && other->Gamer && UInfo->Gamer && UInfo->Gamer->Token != AccessToken) {
        AccessToken = UInfo->Gamer->Token;
    }
    // Has to precede the broadcast, since OnUpdateUserInfo takes the next reward from this list.
    listRewards = UInfo->Rewards;
    OnUpdateUserInfo(needCheckReward);
}

void GameClient::UpdateTimeMaterial() {
    CheckUpdateNoAds();
    CheckUpdateUnlimitedTheLuc();
}

// ---- Broadcast and pending rewards ----

void GameClient::OnUpdateUserInfo(bool needDisplayReward) {
    NetworkDataSync::SyncAll();
    // On other screens the rewards stay in the list, so no popup opens over, for example, the
    // loading screen.
    const ScreenType screen = GameScreenManager::CurrentScreenType;
    if (screen == ScreenType::ScreenHome || screen == ScreenType::ScreenPlay) CheckRewardInfo(needDisplayReward);
}

// Handles one reward per call, from the end: of [A, B], B comes first. With the flag false the
// reward is still removed and true returned, only no popup opens.
bool GameClient::CheckRewardInfo(bool needShowPopupDisplay) {
    if (!listRewards || listRewards->empty()) return false;
    // Taken off the list before the popup opens, so a change the popup causes shows the next one.
    GeneralReward reward = std::move(listRewards->back());
    listRewards->pop_back();
    if (needShowPopupDisplay) Zembra::GUI::PopupNhanThuongChung::Create(std::move(reward));
    return true;
}

// ---- Server-demanded popups ----

void GameClient::ShowGameVersionUpdadePopup(const std::string& url) {
    // The address comes from the server: only a secure or store address is opened as given.
    const bool trusted = url.rfind("https://", 0) == 0 || url.rfind("market://", 0) == 0;
    const std::string target = trusted ? url : ConfigManager::GetStoreURL();
    Zembra::GUI::PopupConfirm::Create(Localization::Get("client_upgrade_notify_desc"),
                                      [target] { eng::Application::OpenURL(target); }, false, "",
                                      Localization::Get("client_upgrade_notify_title"));
}

void GameClient::ShowConfigVersionUpdatePopup() {
    // The popup may outlive this client, so its callback holds a handle and checks it, where a raw
    // `this` could dangle.
    eng::Handle<GameClient> self(this);
    Zembra::GUI::PopupConfirm::Create(Localization::Get("config_upgrade_notify_desc"),
                                      [self] {
                                          if (GameClient* client = self.Get()) client->RestartGame();
                                      },
                                      false, "", Localization::Get("config_upgrade_notify_title"));
}

void GameClient::ShowPopupMessageAndQuit(const std::string& msg) {
    Zembra::GUI::PopupConfirm::Create(msg, [] { eng::Application::Quit(); }, false, "", "");
}

// ---- Restart ----

void GameClient::RestartGame() {
    // A repeated request during a restart is dropped; two routines would each close and reopen the
    // screens.
    if (restart_.IsRunning()) return;
    restart_ = StartRoutine(RestartRoutine());
}

eng::Routine GameClient::RestartRoutine() {
    // Shown before the wait, so the player sees a response during the second that passes before
    // the screens close.
    Zembra::GUI::PopupNetworkLoading::Create(Localization::Get("RestartGame"), 20);
    // Real time: a restart asked for while the game is paused (time scale 0) must still happen.
    co_await eng::WaitForSecondsRealtime(1);
    GamePopupManager::CloseAll();
    GameScreenManager::CloseAll();
    // Marks the texts for reset before the loading screen opens; they are loaded again further
    // down, and InitLanguage runs after that load.
    Localization::ShouldReset();
    GameScreenManager::OpenScreen(ScreenType::ScreenLoading);
    Zembra::GUI::PopupNetworkLoading::Dismiss();
    ConfigManager::ResouceLoadLocalize();
    ConfigManager::InitLanguage();
    // Keeps the routine running one frame longer, so a RestartGame call within that frame is still
    // ignored.
    co_await eng::NextFrame();
}
