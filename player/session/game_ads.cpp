/*
 * Forwards ad requests to hooks held in static std::functions. Calling an empty std::function
 * throws, so each method tests its hook first and otherwise gives the answer for "no ad".
 */
#include "player/session/game_ads.hpp"

#include <utility>

#include "engine/core/call_logged.hpp"

std::function<void(GameAds::Action, const std::string&, GameAds::EndRequest)> GameAds::showInterAds;
std::function<void(GameAds::Action, GameAds::Action, GameAds::Action, const std::string&, GameAds::EndRequest)>
    GameAds::showVideoAds;
std::function<bool(const std::string&)> GameAds::isCanShowVideo;
std::function<bool()> GameAds::isInterAdReady;
std::function<void()> GameAds::loadInterAd;
std::function<void(bool)> GameAds::setBanner;

void GameAds::ShowInterAds(Action finishEvent, const std::string& placement, EndRequest onEnd) {
    // Once installed, the hook receives both callbacks by move and alone is responsible for
    // running them; the lines below serve only the case without a hook.
    if (showInterAds) {
        showInterAds(std::move(finishEvent), placement, std::move(onEnd));
        return;
    }
    if (finishEvent) eng::CallLogged("GameAds interstitial finish", finishEvent);
    if (onEnd) eng::CallLogged("GameAds interstitial end", [&] { onEnd(false); });
}

void GameAds::ShowVideoAds(Action finishEvent, Action skippedEvent, Action failedEvent, const std::string& placement,
                           EndRequest onEnd) {
    if (showVideoAds) {
        showVideoAds(std::move(finishEvent), std::move(skippedEvent), std::move(failedEvent), placement,
                     std::move(onEnd));
        return;
    }
    // Without a hook only the failure handler runs, then onEnd(false). Running finishEvent here
    // would count as a watched video.
    if (failedEvent) eng::CallLogged("GameAds rewarded failed", failedEvent);
    if (onEnd) eng::CallLogged("GameAds rewarded end", [&] { onEnd(false); });
}

bool GameAds::IsCanShowVideo(const std::string& placement) { return isCanShowVideo && isCanShowVideo(placement); }

bool GameAds::IsInterAdReady() {
    // Stays false unless the hook runs and assigns its answer.
    bool ready = false;
    if (isInterAdReady) eng::CallLogged("GameAds::isInterAdReady", [&] { ready = isInterAdReady(); });
    return ready;
}

void GameAds::LoadInterAd() {
    if (loadInterAd) eng::CallLogged("GameAds::loadInterAd", loadInterAd);
}

void GameAds::SetBanner(bool show) {
    if (setBanner) setBanner(show);
}

void GameAds::ResetForTests() {
    // Assigning nullptr empties a std::function, so the no-ad answers apply again; the statics
    // would otherwise carry over into the next test.
    showInterAds = nullptr;
    showVideoAds = nullptr;
    isCanShowVideo = nullptr;
    isInterAdReady = nullptr;
    loadInterAd = nullptr;
    setBanner = nullptr;
}
