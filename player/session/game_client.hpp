#pragma once
// GameClient: the session object. One component, kept across scene changes, that owns the live
// player record (`UInfo`), the player's identity towards the game server (GID, session token,
// device and social ids), the offset between the local clock and the server's, the local save of
// the record and of the pending resource log, the broadcast that tells every data view that the
// record changed, the restart routine and the three popups the server can demand.
//
// Local save (preference store), by profile id (`SocialID` when set, else `DeviceID`):
//   "UserInfo_" + id        the record's JSON with `Gamer.Token` written empty; the token itself
//                           is kept in the credential store under the profile id
//   "UserInfoBackup_" + id  a saved record that could not be read, copied aside before the
//                           default record replaces it
//   "ULog_{gid}_{id}"       the pending resource log, a JSON array
//   "ThoiGianCheckAds{gid}", "ThoiGianCheckTheLucUnlimit_{gid}"
//                           64-bit UTC ticks: the start of the ad-free hour and of the
//                           unlimited-energy second now running (deleted once used up)
// The record is saved on pause and quit and at the save points of the features, never after
// every change; answers of the server are merged in memory only.
//
//     client->OnLoginFinished(&answer);        // or nullptr for an offline start
//     client->UpdateUserInfo(answer.UInfo, true, false);
//     client->SaveUserInfo();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/credentials/credential_store.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "player/model/record_parts.hpp"
#include "player/model/user_info.hpp"
#include "player/server/gid_request.hpp"
#include "player/server/responses.hpp"
#include "player/server/server_layer.hpp"

class GameClient : public eng::Component {
public:
    /// The session component, set when the first one wakes.
    static eng::Handle<GameClient> Instance;

    /// The game version that every request carries.
    static constexpr int32_t GameVersion = Zembra::Networks::Data::GIDRequest::GameVersion;

    /// The game-server request layer, found on the same object when not set.
    eng::Handle<ServerLayer> srvLayer;
    /// True once a login attempt has finished (with or without an answer).
    bool IsLogon = false;
    /// The configuration version that requests carry; never set, so it travels as null.
    std::optional<std::string> ConfigVersion;
    /// The platform name that requests carry ("android").
    std::string Platform = "android";
    /// The device's unique identifier.
    std::string DeviceID;
    /// The social account id; empty when none.
    std::string SocialID;
    /// Server clock minus the local UTC clock, in ticks, from the last record received.
    int64_t ServerTimeDiffTick = 0;
    /// The player's server id as the session knows it (0 until known).
    int64_t GID = 0;
    /// The session token sent with every request.
    std::string AccessToken;
    /// The live player record.
    std::shared_ptr<UserInfo> UInfo;
    /// Pending resource changes: saved, restored, sent with resource syncs, cleared at login.
    std::vector<UpdateResourceLog> UpdatesResourceLog;
    /// When the last record from the server was merged (UTC).
    eng::DateTime LastTimeUpdateInfo;
    /// The pending rewards to show: the same list object as `UInfo->Rewards` after every merge.
    std::shared_ptr<UserInfo::RewardList> listRewards = std::make_shared<UserInfo::RewardList>();

    // ---- Session timers, banner decision and end of level ----
    /// The two modes of `EndGame`.
    static constexpr int32_t kModeCampaign = 0;
    static constexpr int32_t kModeStory = 1;

    /// Seconds to the next ad-free check (30 s apart, unscaled frame time).
    float intervalUpdateNoAds = 0;
    /// Seconds to the next unlimited-energy check (1 s apart).
    float intervalUpdateTheLucUnlimit = 0;
    /// Seconds to the next banner decision (1 s apart).
    float timeCheckShowBanner = 0;
    /// Consumes the whole ad-free hours ("NoAds") that passed since the stored pivot
    /// "ThoiGianCheckAds" + GID, moving the pivot by as many hours; deletes the pivot once the
    /// hours are used up.
    void CheckUpdateNoAds();
    /// The same for the unlimited-energy seconds ("TheLucUnlimit") and the pivot
    /// `ConfigManager::GetKeyPrefUnlimitTime(GID)`.
    void CheckUpdateUnlimitedTheLuc();
    /// Ad-free seconds left: the "NoAds" hours x 3600 minus the whole seconds since the ad-free
    /// start kept in the counter "TimeNoAd" (ticks from the 2020 pivot); 0 without ad-free hours,
    /// negative once they are overdue.
    int64_t GetSecondRemainNoAds();
    /// Shows the banner for a logged-on player without ad-free time, at or past the interstitial
    /// level, once the no-ads bundle was offered; destroys it otherwise.
    void CheckShowBanner();
    /// When the no-ads bundle may be offered again: registration plus the larger of "DayShowNoAd"
    /// and the configured days for the offers made so far; now when that is 0 or unknown.
    eng::DateTime GetTimeCanShowNoAdBundle();
    /// True when that time is now or past.
    bool CheckShowNoAdBunle();
    /// Records one offer of the bundle and the day from which the next may come; saves.
    void OnShowNoAdBundle();
    /// Runs `action` exactly once, after the no-ads offer or the interstitial "EndLevel" when
    /// the player has no ad-free time, is at the interstitial level and an interstitial is ready.
    void OnAfterPopupEndGame(std::function<void()> action);
    /// Applies a finished level: progress, extra-life wins, win streak and treasure climb in the
    /// campaign; the chapter's progress (and its reward once complete) on a story win.
    void EndGame(bool win, int32_t mode);
    /// True when the open chapter has progress and has not finished the short story being played.
    bool ShouldClaimGoldStory();
    /// Marks the chapter bought (saves) and runs `refreshCallback`; nothing without progress.
    void UnlockStoryByGold(const std::string& storyName, const std::function<void()>& refreshCallback);
    /// True when the chapter has progress and was bought.
    bool IsStoryUnlocked(const std::string& storyName);
    /// Pays the treasure-climb prize once the top floor is reached (once per climb).
    void ClaimTreasureClimb();
    // ---- end of the timers' part ----

    /// Connects the records below the session to it: request headers take the session's
    /// identity (`GIDRequest::sessionHeader`) and a change of language restarts the game
    /// (`ConfigManager::restartGame`). Both act on the live session and do nothing without one.
    /// The app installs them at start-up.
    static void InstallRecordHooks();

    /// Uses `store` for the session token (the app's file store; tests use a memory one). Until
    /// one is set, the first use opens the file store in the data folder.
    static void SetCredentialStore(std::shared_ptr<eng::CredentialStore> store);
    /// The store that keeps the session token.
    static eng::CredentialStore& CredentialStore();

    /// `SocialID` when set, else `DeviceID`.
    std::string ProfileID() const;
    /// The server's clock: now (UTC) plus the offset.
    eng::DateTime ServerTime() const;
    /// `clientTime` plus the offset.
    eng::DateTime GetServerTime(const eng::DateTime& clientTime) const;
    /// True when the last server merge is at most 3 minutes old and no resource change is pending.
    bool IsUserInfoSync() const;
    /// The version shown to the player: "v1.0.4" + ".b" + the installed package's version code.
    static std::string GetDisplayVersionString();

    /// Stores the record (token blanked; the token goes to the credential store). Skipped without
    /// a record, its account part or a profile id.
    void SaveUserInfo();
    /// Stores the pending resource log under the session's GID (same conditions as SaveUserInfo).
    void SaveUpdateLogs();
    /// Makes the saved record of `profileID` the live one (the default record when there is none
    /// or it cannot be read; unreadable text is first copied to the backup key), with the token
    /// from the credential store, then merges it as a local record.
    void LoadUserInfoFromPref(const std::string& profileID);
    /// Appends the saved pending log of the session's GID; unreadable text is ignored.
    void LoadUpdateLogsFromPref();

    /// Ends a login attempt: `response` is the server's answer, or null for an offline start.
    void OnLoginFinished(const Zembra::Networks::Data::UserInfoResponse* response);
    /// Adopts the answer's token and GID (without merging) when it carries an account part.
    void OnUpdateFailedLogin(const Zembra::Networks::Data::UserInfoResponse* response);
    /// Merges `other` into the live record: the server-time offset (only from a known server
    /// clock), GID and token, the pending-reward list, then the broadcast.
    void UpdateUserInfo(const std::shared_ptr<UserInfo>& other, bool isNetworkInfo, bool needCheckReward);
    /// Runs the ad-free check, then the unlimited-energy check.
    void UpdateTimeMaterial();

    /// Tells every registered data view that the record changed (last registered first), then,
    /// on the home or play screen, shows the next pending reward when asked to.
    void OnUpdateUserInfo(bool needDisplayReward);
    /// Takes the last pending reward (showing it in the common reward popup when asked); false
    /// when none is pending.
    bool CheckRewardInfo(bool needShowPopupDisplay);

    /// The server demands a newer game: a notice whose button opens `url` (an https or store
    /// address; any other opens the game's store page).
    void ShowGameVersionUpdadePopup(const std::string& url);
    /// The server's configuration changed: a notice whose button restarts the game.
    void ShowConfigVersionUpdatePopup();
    /// A notice with `msg` whose button quits the app.
    void ShowPopupMessageAndQuit(const std::string& msg);

    /// Starts the restart routine: wait popup, then every popup and screen closed, the
    /// localisation reloaded and the loading screen opened again (ignored while one runs).
    void RestartGame();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// Runs the three countdowns on unscaled frame time.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// The steps of the restart.
    eng::Routine RestartRoutine();

    /// Campaign win: next level, one more extra-life win when joined; broadcast.
    void CompleteCampaign();
    /// A live climb goes one floor up (with fewer players) on a win and ends on a loss.
    void UpdateTreasureClimbData(bool win);
    /// Story win: the short story counts as finished; a completed chapter pays its reward once.
    void CompleteShortStory();

    eng::RoutineHandle restart_;
};
