/*
 * Holds the SDK implementations that callers obtain through Services, one slot per kind of SDK in
 * the current ServiceWorld. A getter makes the desktop implementation if its slot is empty, and a
 * setter replaces the content, where null empties the slot again. FakeServices fills all slots
 * with fakes on construction and empties them on destruction.
 */
#include "engine/sdk/services.hpp"

#include <mutex>
#include <utility>

#include "engine/core/service_world.hpp"
#include "engine/sdk/desktop_ad_mediation.hpp"
#include "engine/sdk/desktop_analytics.hpp"
#include "engine/sdk/desktop_attribution.hpp"
#include "engine/sdk/desktop_consent.hpp"
#include "engine/sdk/desktop_header_bidding.hpp"
#include "engine/sdk/fake_ad_mediation.hpp"
#include "engine/sdk/fake_analytics.hpp"
#include "engine/sdk/fake_attribution.hpp"
#include "engine/sdk/fake_consent.hpp"
#include "engine/sdk/fake_header_bidding.hpp"

namespace eng::sdk {
namespace {

/// One installed SDK; the desktop implementation `Desktop` is made when first asked for.
template <class Interface, class Desktop>
class Slot {
public:
    std::shared_ptr<Interface> Get() {
        // Makes simultaneous first calls share one instance. The constructor of Desktop runs under
        // this lock, so it must not ask for the same slot.
        std::lock_guard lock(mutex_);
        if (!sdk_) sdk_ = std::make_shared<Desktop>();
        return sdk_;
    }
    void Set(std::shared_ptr<Interface> sdk) {
        // Declared before the guard because locals are destroyed in reverse order: the mutex is
        // unlocked first, and only then can the old SDK's destructor run, which may use this slot
        // again.
        std::shared_ptr<Interface> old;  // released outside the lock
        std::lock_guard lock(mutex_);
        old = std::exchange(sdk_, std::move(sdk));
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Interface> sdk_;
};

// The installed SDKs of one service world.
struct Installed {
    Slot<AdMediation, DesktopAdMediation> ads;
    Slot<HeaderBidding, DesktopHeaderBidding> headerBidding;
    Slot<Consent, DesktopConsent> consent;
    Slot<Analytics, DesktopAnalytics> analytics;
    Slot<Attribution, DesktopAttribution> attribution;
};

// The slot `member` of the current service world, kept alive for the call `f` makes on it.
template <class S, class F>
auto With(S Installed::*member, F f) {
    // The pin must outlive `f`. The plain `auto` return type yields a value, so no reference into
    // the world leaves this function.
    const auto world = ServiceWorld::Pin();
    return f(world->Get<Installed>().*member);
}

template <class I, class D>
std::shared_ptr<I> Get(Slot<I, D> Installed::*member) {
    return With(member, [](Slot<I, D>& slot) { return slot.Get(); });
}

// `I` is deduced from both arguments, so an SDK can't be put in a slot of another kind. A bare
// nullptr can't be deduced, which is why Reset goes through the typed setters.
template <class I, class D>
void Set(Slot<I, D> Installed::*member, std::shared_ptr<I> sdk) {
    With(member, [&](Slot<I, D>& slot) { slot.Set(std::move(sdk)); });
}

}  // namespace

std::shared_ptr<AdMediation> Services::GetAdMediation() { return Get(&Installed::ads); }
std::shared_ptr<HeaderBidding> Services::GetHeaderBidding() { return Get(&Installed::headerBidding); }
std::shared_ptr<Consent> Services::GetConsent() { return Get(&Installed::consent); }
std::shared_ptr<Analytics> Services::GetAnalytics() { return Get(&Installed::analytics); }
std::shared_ptr<Attribution> Services::GetAttribution() { return Get(&Installed::attribution); }

void Services::SetAdMediation(std::shared_ptr<AdMediation> sdk) { Set(&Installed::ads, std::move(sdk)); }
void Services::SetHeaderBidding(std::shared_ptr<HeaderBidding> sdk) { Set(&Installed::headerBidding, std::move(sdk)); }
void Services::SetConsent(std::shared_ptr<Consent> sdk) { Set(&Installed::consent, std::move(sdk)); }
void Services::SetAnalytics(std::shared_ptr<Analytics> sdk) { Set(&Installed::analytics, std::move(sdk)); }
void Services::SetAttribution(std::shared_ptr<Attribution> sdk) { Set(&Installed::attribution, std::move(sdk)); }

// Creates nothing itself; the next getter does. SDKs already handed out live on as long as their
// holders keep them.
void Services::Reset() {
    SetAdMediation(nullptr);
    SetHeaderBidding(nullptr);
    SetConsent(nullptr);
    SetAnalytics(nullptr);
    SetAttribution(nullptr);
}

// The members keep their own references, so a test can go on scripting the fakes after they are
// installed.
FakeServices::FakeServices()
    : ads(std::make_shared<FakeAdMediation>()),
      headerBidding(std::make_shared<FakeHeaderBidding>()),
      consent(std::make_shared<FakeConsent>()),
      analytics(std::make_shared<FakeAnalytics>()),
      attribution(std::make_shared<FakeAttribution>()) {
    Services::SetAdMediation(ads);
    Services::SetHeaderBidding(headerBidding);
    Services::SetConsent(consent);
    Services::SetAnalytics(analytics);
    Services::SetAttribution(attribution);
}

// Empties the slots rather than restoring what was installed before.
FakeServices::~FakeServices() { Services::Reset(); }

}  // namespace eng::sdk
