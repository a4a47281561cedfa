/*
 * Lets session code reach popups, story screens and logging through replaceable static functions,
 * without depending on them directly. Questions go through Ask, which returns a fallback when no
 * hook is set, while actions without a hook are skipped. Opening the no-ads popup is the
 * exception: its close callback is still answered, because the end-of-level flow waits for it.
 * Hook calls run inside eng::CallLogged under the hook's name.
 */
#include "player/session/session_hooks.hpp"

#include <utility>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

std::function<std::string()> SessionHooks::storyChapterName;
std::function<std::string()> SessionHooks::shortStoryName;
std::function<bool()> SessionHooks::isNoAdsPopupOpen;
std::function<void(std::function<void(bool)>)> SessionHooks::openNoAdsPopup;
std::function<void()> SessionHooks::openTreasureClimb;
std::function<void(const CardReward&)> SessionHooks::queueNewAvatar;
std::function<void(const std::string&, int64_t)> SessionHooks::logEarnVirtualCurrency;
std::function<void(int32_t, const std::string&, const std::string&, const std::string&, int64_t)>
    SessionHooks::resourceSourceLog;

namespace {

template <class R>
R Ask(const char* what, const std::function<R()>& hook, R fallback) {
    if (!hook) return fallback;
    // The result starts as the fallback, so that value is returned whenever CallLogged comes back
    // without the hook having assigned one.
    R out = fallback;
    eng::CallLogged(what, [&] { out = hook(); });
    return out;
}

}  // namespace

std::string SessionHooks::StoryChapterName() {
    return Ask<std::string>("SessionHooks::storyChapterName", storyChapterName, {});
}

std::string SessionHooks::ShortStoryName() { return Ask<std::string>("SessionHooks::shortStoryName", shortStoryName, {}); }

bool SessionHooks::IsNoAdsPopupOpen() {
    if (!isNoAdsPopupOpen) NOT_YET_BUILT("PopupNoAds (SessionHooks::isNoAdsPopupOpen)");
    return Ask<bool>("SessionHooks::isNoAdsPopupOpen", isNoAdsPopupOpen, false);
}

void SessionHooks::OpenNoAdsPopup(std::function<void(bool)> onClose) {
    if (openNoAdsPopup) {
        eng::CallLogged("SessionHooks::openNoAdsPopup", [&] { openNoAdsPopup(std::move(onClose)); });
        return;
    }
    NOT_YET_BUILT("PopupNoAds (SessionHooks::openNoAdsPopup)");
    // With no popup to open, the close callback gets false at once. OnAfterPopupEndGame then runs
    // its action without an ad; dropping the callback would leave the player stuck after the
    // level.
    if (onClose) eng::CallLogged("SessionHooks no-ads close", [&] { onClose(false); });
}

void SessionHooks::OpenTreasureClimb() {
    if (!openTreasureClimb) return void(NOT_YET_BUILT("PopupTreasureClimb (SessionHooks::openTreasureClimb)"));
    eng::CallLogged("SessionHooks::openTreasureClimb", openTreasureClimb);
}

void SessionHooks::QueueNewAvatar(const CardReward& reward) {
    if (!queueNewAvatar) return void(NOT_YET_BUILT("PopupClaimNewAvatar (SessionHooks::queueNewAvatar)"));
    eng::CallLogged("SessionHooks::queueNewAvatar", [&] { queueNewAvatar(reward); });
}

void SessionHooks::LogEarned(int32_t passedLevel, const std::string& itemType, const std::string& currency,
                             int64_t amount) {
    // The two logs are independent: either may be set without the other, and both receive the same
    // amount when both are set.
    if (logEarnVirtualCurrency)
        eng::CallLogged("SessionHooks::logEarnVirtualCurrency", [&] { logEarnVirtualCurrency(currency, amount); });
    if (resourceSourceLog)
        eng::CallLogged("SessionHooks::resourceSourceLog",
                        [&] { resourceSourceLog(passedLevel, itemType, currency, currency, amount); });
}

// A hook added to this class must be cleared here too, or a function set by one test stays active
// in the next.
void SessionHooks::ResetForTests() {
    storyChapterName = nullptr;
    shortStoryName = nullptr;
    isNoAdsPopupOpen = nullptr;
    openNoAdsPopup = nullptr;
    openTreasureClimb = nullptr;
    queueNewAvatar = nullptr;
    logEarnVirtualCurrency = nullptr;
    resourceSourceLog = nullptr;
}
