/*
 * Runs the bookkeeping of an ad-mediation SDK that has no real ads behind it. SDK calls are
 * recorded and then handed to the subclass's Answer hooks, which choose the outcome; outcomes come
 * back through PostEvent, wait on the callback thread and reach the callbacks registered for their
 * format. Readiness follows delivery: a full-screen unit becomes ready when its Loaded event is
 * delivered, not when the load is requested, and showing it uses that up. Banners carry a
 * generation number instead, which keeps late events of a destroyed banner from reaching its
 * successor.
 */
#include "engine/sdk/ad_mediation_stand_in.hpp"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "arg_text.hpp"

namespace eng::sdk {

// Posted tasks hold a raw pointer to this object, so delivery must end before it is destroyed.
// That holds when the callback thread is a member of the derived class, as derived members are
// destroyed before the base that owns this.
struct AdMediationStandIn::Core {
    struct Event {
        AdEvent kind;
        AdFormat format;
        std::string unit;
        AdInfo info;
        AdError error;
        AdReward reward;
        // Stays 0 for full-screen events; live banners are numbered from 1.
        uint64_t bannerGeneration = 0;
    };
    using Key = std::pair<AdFormat, std::string>;

    // Guards the three maps and the generation counter. The initialised flag is atomic because it
    // is read and written without this lock.
    std::mutex mutex;
    std::map<AdFormat, AdCallbacks> callbacks;
    // A missing entry means the same as false. The format is part of the key, so one unit name
    // used under two formats is tracked separately.
    std::map<Key, bool> ready;
    std::map<std::string, uint64_t> banners;  // unit -> generation of the live banner
    uint64_t nextGeneration = 1;
    std::atomic<bool> initialised{false};
    CallLog calls;
    CallbackThread& thread;  // the concrete stand-in's, which stops it before this goes

    explicit Core(CallbackThread& delivery) : thread(delivery) {}

    bool IsReady(AdFormat format, const std::string& unit) {
        std::lock_guard lock(mutex);
        auto it = ready.find({format, unit});
        return it != ready.end() && it->second;
    }

    // Stamps a banner event with the generation live at posting time, for Deliver to compare. If a
    // unit is created as generation 1, has an event posted, and is destroyed and created again as
    // 2, the old event still carries 1 and is dropped.
    void Post(Event e, Ms delay) {
        if (e.format == AdFormat::Banner) {
            std::lock_guard lock(mutex);
            auto it = banners.find(e.unit);
            if (it == banners.end()) return;  // no such banner: nothing to report on
            e.bannerGeneration = it->second;
        }
        // The lock above has already been released here, which inline delivery needs: Deliver then
        // runs on this thread and takes the same non-recursive mutex.
        thread.Post([this, e = std::move(e)] { Deliver(e); }, delay);
    }

    void Deliver(const Event& e) {
        AdCallbacks cb;
        {
            std::lock_guard lock(mutex);
            if (e.format == AdFormat::Banner) {
                auto it = banners.find(e.unit);
                if (it == banners.end() || it->second != e.bannerGeneration) return;  // destroyed meanwhile
            } else if (e.kind == AdEvent::Loaded || e.kind == AdEvent::LoadFailed) {
                // Updated before the callback lookup, so readiness changes even with no callbacks
                // registered, and an onLoaded handler that asks IsAdReady already gets true.
                ready[{e.format, e.unit}] = e.kind == AdEvent::Loaded;
            }
            auto it = callbacks.find(e.format);
            if (it == callbacks.end()) return;
            // Copied so that handlers run without the lock; a handler may call back into the SDK,
            // for instance to load the next ad, and would deadlock if it were held.
            cb = it->second;
        }
        switch (e.kind) {
            case AdEvent::Loaded:
                if (cb.onLoaded) cb.onLoaded(e.unit, e.info);
                break;
            case AdEvent::LoadFailed:
                if (cb.onLoadFailed) cb.onLoadFailed(e.unit, e.error);
                break;
            case AdEvent::DisplayFailed:
                if (cb.onDisplayFailed) cb.onDisplayFailed(e.unit, e.error, e.info);
                break;
            case AdEvent::Displayed:
                if (cb.onDisplayed) cb.onDisplayed(e.unit, e.info);
                break;
            case AdEvent::Clicked:
                if (cb.onClicked) cb.onClicked(e.unit, e.info);
                break;
            case AdEvent::Hidden:
                if (cb.onHidden) cb.onHidden(e.unit, e.info);
                break;
            case AdEvent::RevenuePaid:
                if (cb.onRevenuePaid) cb.onRevenuePaid(e.unit, e.info);
                break;
            case AdEvent::RewardReceived:
                if (cb.onRewardReceived) cb.onRewardReceived(e.unit, e.reward, e.info);
                break;
        }
    }
};

AdMediationStandIn::AdMediationStandIn(CallbackThread& callbacks) : core_(std::make_unique<Core>(callbacks)) {}
AdMediationStandIn::~AdMediationStandIn() = default;

void AdMediationStandIn::Initialize(std::function<void()> onInitialised) {
    core_->calls.Record("Initialize");
    // The flag turns true only when the subclass runs this function, and before the app's
    // callback, so code started from that callback already sees the SDK as initialised.
    AnswerInitialize([core = core_.get(), onInitialised = std::move(onInitialised)] {
        core->initialised = true;
        if (onInitialised) onInitialised();
    });
}

void AdMediationStandIn::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
    core_->calls.Record("SetCallbacks", {AdFormatName(format)});
    std::lock_guard lock(core_->mutex);
    // Replaces the whole set for the format. Events already posted go to the new set, because the
    // lookup happens at delivery.
    core_->callbacks[format] = std::move(callbacks);
}

void AdMediationStandIn::LoadAd(FullScreenFormat format, const std::string& unit) {
    core_->calls.Record("LoadAd", {AdFormatName(format), unit});
    AnswerLoad(ToAdFormat(format), unit);
}

bool AdMediationStandIn::IsAdReady(FullScreenFormat format, const std::string& unit) {
    core_->calls.Record("IsAdReady", {AdFormatName(format), unit});
    return core_->IsReady(ToAdFormat(format), unit);
}

void AdMediationStandIn::ShowAd(FullScreenFormat format, const std::string& unit, const std::string& placement) {
    core_->calls.Record("ShowAd", {AdFormatName(format), unit, placement});
    const AdFormat f = ToAdFormat(format);
    AdInfo info = InfoFor(f, unit, placement);
    bool wasReady = false;
    {
        std::lock_guard lock(core_->mutex);
        auto it = core_->ready.find({f, unit});
        // Testing and clearing under one lock lets only one of two simultaneous shows use a loaded
        // ad; the other ends in DisplayFailed.
        if (it != core_->ready.end()) wasReady = std::exchange(it->second, false);  // a shown ad is used up
    }
    if (!wasReady)
        PostEvent(AdEvent::DisplayFailed, f, unit, info, {kAdErrorNotReady, "no ad loaded"}, {}, AnswerDelay());
    else
        AnswerShow(format, unit, info);
}

void AdMediationStandIn::CreateBanner(const std::string& unit, BannerPosition position) {
    core_->calls.Record("CreateBanner", {unit, BannerPositionName(position)});
    {
        std::lock_guard lock(core_->mutex);
        // Must come before AnswerLoad, since Post discards events of a unit with no entry.
        // Creating a unit that is still live gives it a new number, which silences its undelivered
        // events.
        core_->banners[unit] = core_->nextGeneration++;
    }
    AnswerLoad(AdFormat::Banner, unit);
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string& unit, Color color) {
    using detail::Text;
    core_->calls.Record("SetBannerBackgroundColor", {unit, Text(double{color.r}), Text(double{color.g}),
                                                     Text(double{color.b}), Text(double{color.a})});
}

void AdMediationStandIn::SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                                 const std::string& value) {
    core_->calls.Record("SetBannerExtraParameter", {unit, key, value});
}

void AdMediationStandIn::ShowBanner(const std::string& unit) { core_->calls.Record("ShowBanner", {unit}); }

void AdMediationStandIn::HideBanner(const std::string& unit) { core_->calls.Record("HideBanner", {unit}); }

void AdMediationStandIn::DestroyBanner(const std::string& unit) {
    core_->calls.Record("DestroyBanner", {unit});
    std::lock_guard lock(core_->mutex);
    // Events already posted stay queued and are discarded in Deliver.
    core_->banners.erase(unit);
}

bool AdMediationStandIn::IsTablet() {
    core_->calls.Record("IsTablet");
    return AnswerIsTablet();
}

void AdMediationStandIn::ShowConsentDialogForExistingUser(ConsentDialogDone onDone) {
    core_->calls.Record("ShowConsentDialogForExistingUser");
    // The answer is fixed now, not when the dialog completes, and is requested even if there is no
    // callback to receive it.
    auto error = AnswerConsentDialog();
    if (onDone) PostCallback([onDone = std::move(onDone), error] { onDone(error); }, AnswerDelay());
}

const CallLog& AdMediationStandIn::Calls() const { return core_->calls; }

bool AdMediationStandIn::IsInitialized() const { return core_->initialised; }

bool AdMediationStandIn::WaitIdle(std::chrono::milliseconds timeout) { return core_->thread.WaitIdle(timeout); }

std::thread::id AdMediationStandIn::CallbackThreadId() const { return core_->thread.WorkerId(); }

AdInfo AdMediationStandIn::InfoFor(AdFormat format, const std::string& unit, const std::string& placement) {
    AdInfo info = BaseInfo(format);
    // These three overwrite whatever BaseInfo put there, so a subclass need only supply the other
    // fields.
    info.adFormat = AdFormatName(format);
    info.adUnitId = unit;
    info.placement = placement;
    return info;
}

void AdMediationStandIn::PostEvent(AdEvent event, AdFormat format, const std::string& unit, const AdInfo& info,
                                   AdError error, AdReward reward, Ms delay) {
    core_->Post({event, format, unit, info, std::move(error), std::move(reward)}, delay);
}

// With a delay of 200 ms and a watch of 12000 ms, Displayed and RevenuePaid are due at 200 ms,
// RewardReceived and Hidden at 12200 ms. Without a reward, that one event is left out.
void AdMediationStandIn::PostPlayThrough(AdFormat format, const std::string& unit, const AdInfo& info,
                                         const std::optional<AdReward>& reward, Ms delay, Ms watch) {
    PostEvent(AdEvent::Displayed, format, unit, info, {}, {}, delay);
    PostEvent(AdEvent::RevenuePaid, format, unit, info, {}, {}, delay);
    if (reward) PostEvent(AdEvent::RewardReceived, format, unit, info, {}, *reward, delay + watch);
    PostEvent(AdEvent::Hidden, format, unit, info, {}, {}, delay + watch);
}

void AdMediationStandIn::PostCallback(std::function<void()> callback, Ms delay) {
    core_->thread.Post(std::move(callback), delay);
}

}  // namespace eng::sdk
