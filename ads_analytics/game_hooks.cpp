/*
 * Fills the static function slots of GameAds, PlayAnalytics and SessionHooks with lambdas that
 * forward to the ad facade, AnalyticsManager and the publisher bridge. The ad slots look the
 * facade up at each call, so they can be installed before it exists and still answer when it is
 * gone. The handlers of one ad request share an Ending, which lets a single one of them act. The
 * analytics slots keep no state and at most convert a type on the way. Calls made before
 * InstallGameHooks do not reach these targets.
 */
#include "ads_analytics/game_hooks.hpp"

#include <memory>
#include <utility>

#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "play/flow/play_analytics.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/session_hooks.hpp"

namespace ads_analytics {
namespace {

using Action = GameAds::Action;
using EndRequest = GameAds::EndRequest;

// The facade runs a request's finish handler only for an ad watched to the end, and its other
// handlers only for some of the other endings; every ending reports once to its end handler.
// One request of the port ends with exactly one of its handlers: `fallback` runs at the report
// when no handler has.
struct Ending {
    bool handled = false;
};

// Wraps a handler so that it acts only if no other handler with the same Ending has acted before.
// The shared pointer is captured by value, so the flag outlives the slot call that created it and
// lasts as long as one of the wrappers. An empty action still sets the flag, so that ending counts
// as handled and the fallback stays silent.
Action Marking(const std::shared_ptr<Ending>& ending, Action action) {
    return [ending, action = std::move(action)] {
        if (ending->handled) return;
        // Set before the action runs, so an action that leads to another handler of the same
        // request finds it already handled.
        ending->handled = true;
        if (action) action();
    };
}

// Builds the end handler. The fallback shares the request's flag: after an ad watched to the end,
// finish has set it, so the report skips the fallback and only calls onEnd. When no handler has
// run, the fallback does. onEnd is not wrapped and runs at the report in both cases.
EndRequest Reporting(const std::shared_ptr<Ending>& ending, Action fallback, EndRequest onEnd) {
    return [ending, fallback = Marking(ending, std::move(fallback)), onEnd = std::move(onEnd)](bool shown) {
        // Comes before onEnd, so the caller knows its outcome when the report arrives. It also
        // takes the flag, and a handler called after the report does nothing.
        fallback();
        if (onEnd) onEnd(shown);
    };
}

void InstallAds() {
    // Without a live facade the port behaves as with no hooks: nothing is ready.
    GameAds::showInterAds = [](Action finish, const std::string& placement, EndRequest onEnd) {
        if (ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive()) {
            // The interstitial's caller goes on whatever the ad's result: finish runs at every ending.
            auto ending = std::make_shared<Ending>();
            // finish is passed twice, as handler and as fallback, and the shared flag keeps it to
            // one run.
            ads->ShowInterAds(Marking(ending, finish), placement, Reporting(ending, finish, std::move(onEnd)));
            return;
        }
        // finish runs here as well, so a caller waiting to go on is not left hanging.
        if (finish) finish();
        if (onEnd) onEnd(false);
    };
    GameAds::showVideoAds = [](Action finish, Action skipped, Action failed, const std::string& placement,
                               EndRequest onEnd) {
        if (ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive()) {
            // Watched too briefly, not ready or refused: the caller hears that none paid.
            auto ending = std::make_shared<Ending>();
            // failed is copied and not moved because it is used twice, as handler and as fallback.
            // The empty fourth handler needs no wrapper: an ending that goes there is caught by
            // the fallback at the report.
            ads->ShowVideoAds(Marking(ending, std::move(finish)), Marking(ending, std::move(skipped)),
                              Marking(ending, failed), {}, placement, Reporting(ending, failed, std::move(onEnd)));
            return;
        }
        // Unlike the interstitial, a missing facade runs failed and not finish, since finish
        // stands for an ad watched to the end.
        if (failed) failed();
        if (onEnd) onEnd(false);
    };
    GameAds::isCanShowVideo = [](const std::string& placement) {
        ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive();
        return ads && ads->IsCanShowVideo(placement);
    };
    GameAds::isInterAdReady = [] {
        ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive();
        return ads && ads->IsInterAdReady();
    };
    GameAds::loadInterAd = [] {
        if (ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive()) ads->LoadInterAd();
    };
    GameAds::setBanner = [](bool show) {
        ZembraAdsManager* ads = ZembraAdsManager::instance.GetLive();
        if (!ads) return;
        // There is no plain hiding: false destroys the banner, and a later true has to show it
        // anew.
        if (show)
            ads->ShowBanner();
        else
            ads->DestroyBanner();
    };
}

// The lambdas capture nothing and call static functions, so no object has to exist when they are
// installed or outlive them.
void InstallPlayAnalytics() {
    PlayAnalytics::logLevelStart = [](int level, int64_t gold) {
        AnalyticsManager::LogLevelStart(level, static_cast<int32_t>(gold));
    };
    PlayAnalytics::logStoryStart = [](const std::string& story, const std::string& chapter) {
        AnalyticsManager::LogStoryStart(story, chapter);
    };
    PlayAnalytics::logLevelComplete = [](int level, int powerUps, int seconds, int hearts) {
        AnalyticsManager::LogLevelComplete(level, powerUps, seconds, hearts);
    };
    PlayAnalytics::logStoryComplete = [](const std::string& story, const std::string& chapter, int powerUps,
                                         int seconds, int hearts) {
        AnalyticsManager::LogStoryComplete(story, chapter, powerUps, seconds, hearts);
    };
    PlayAnalytics::levelLog = [](int level, int duration, int wave, const std::string& difficulty, bool pass) {
        using Status = VesmarSDKZembraInit::LevelStatus;
        // LevelLog reads the duration as seconds, so the caller must pass seconds here.
        VesmarSDKZembraInit::LevelLog(level, duration, wave, difficulty, pass ? Status::Pass : Status::Fail);
    };
    PlayAnalytics::logSpendVirtualCurrency = [](const std::string& item, const std::string& currency, int64_t value) {
        AnalyticsManager::LogSpendVirtualCurrency(item, currency, value);
    };
    PlayAnalytics::logEarnVirtualCurrency = [](const std::string& currency, int64_t value) {
        AnalyticsManager::LogEarnVirtualCurrency(currency, value);
    };
    PlayAnalytics::resourceLog = [](int passedLevel, PlayAnalytics::Flow flow, const std::string& itemType,
                                    const std::string& itemId, const std::string& currency, int64_t amount) {
        using FlowType = VesmarSDKZembraInit::FlowType;
        // The port's own enum is translated here, which keeps the publisher's type out of its
        // signature. A flow other than Sink is reported as Source.
        VesmarSDKZembraInit::ResourceLog(passedLevel,
                                         flow == PlayAnalytics::Flow::Sink ? FlowType::Sink : FlowType::Source,
                                         itemType, itemId, currency, amount);
    };
    PlayAnalytics::logLevelFail = [](int level, int totalChars, int completeChars, int powerUps, int seconds) {
        AnalyticsManager::LogLevelFail(level, totalChars, completeChars, powerUps, seconds);
    };
    // Ends in the same call as the PlayAnalytics slot of this name, so one earning must be raised
    // through one of the two, or it is logged twice.
    SessionHooks::logEarnVirtualCurrency = [](const std::string& currency, int64_t value) {
        AnalyticsManager::LogEarnVirtualCurrency(currency, value);
    };
    SessionHooks::resourceSourceLog = [](int32_t passedLevel, const std::string& itemType, const std::string& itemId,
                                         const std::string& currency, int64_t amount) {
        using FlowType = VesmarSDKZembraInit::FlowType;
        // This slot has no flow argument; what the session reports through it goes out as Source.
        VesmarSDKZembraInit::ResourceLog(passedLevel, FlowType::Source, itemType, itemId, currency, amount);
    };
    PlayAnalytics::logShopOpen = [](int levelsPassed) { AnalyticsManager::LogShopOpen(levelsPassed); };
    PlayAnalytics::logOpenJackpotStreak = [] { AnalyticsManager::LogOpenJackpot(); };
    PlayAnalytics::logTutStart = [](int id, const std::string& name) { AnalyticsManager::LogTutStart(id, name); };
    PlayAnalytics::logTutEnd = [](int id, const std::string& name) { AnalyticsManager::LogTutEnd(id, name); };
    PlayAnalytics::logStoryFail = [](const std::string& story, const std::string& chapter, int totalChars,
                                     int completeChars, int powerUps, int seconds) {
        AnalyticsManager::LogStoryFail(story, chapter, totalChars, completeChars, powerUps, seconds);
    };
}

}  // namespace

// The two calls fill different slots, so their order does not matter. The slots are assigned, not
// added to, so a second call leaves the same hooks in place.
void InstallGameHooks() {
    InstallAds();
    InstallPlayAnalytics();
}

}  // namespace ads_analytics
