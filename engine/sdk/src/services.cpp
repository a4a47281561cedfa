#include "engine/sdk/services.hpp"

#include <mutex>
#include <utility>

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
        std::lock_guard lock(mutex_);
        if (!sdk_) sdk_ = std::make_shared<Desktop>();
        return sdk_;
    }
    void Set(std::shared_ptr<Interface> sdk) {
        std::shared_ptr<Interface> old;  // released outside the lock
        std::lock_guard lock(mutex_);
        old = std::exchange(sdk_, std::move(sdk));
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Interface> sdk_;
};

Slot<AdMediation, DesktopAdMediation> gAds;
Slot<HeaderBidding, DesktopHeaderBidding> gHeaderBidding;
Slot<Consent, DesktopConsent> gConsent;
Slot<Analytics, DesktopAnalytics> gAnalytics;
Slot<Attribution, DesktopAttribution> gAttribution;

}  // namespace

std::shared_ptr<AdMediation> Services::GetAdMediation() { return gAds.Get(); }
std::shared_ptr<HeaderBidding> Services::GetHeaderBidding() { return gHeaderBidding.Get(); }
std::shared_ptr<Consent> Services::GetConsent() { return gConsent.Get(); }
std::shared_ptr<Analytics> Services::GetAnalytics() { return gAnalytics.Get(); }
std::shared_ptr<Attribution> Services::GetAttribution() { return gAttribution.Get(); }

void Services::SetAdMediation(std::shared_ptr<AdMediation> sdk) { gAds.Set(std::move(sdk)); }
void Services::SetHeaderBidding(std::shared_ptr<HeaderBidding> sdk) { gHeaderBidding.Set(std::move(sdk)); }
void Services::SetConsent(std::shared_ptr<Consent> sdk) { gConsent.Set(std::move(sdk)); }
void Services::SetAnalytics(std::shared_ptr<Analytics> sdk) { gAnalytics.Set(std::move(sdk)); }
void Services::SetAttribution(std::shared_ptr<Attribution> sdk) { gAttribution.Set(std::move(sdk)); }

void Services::Reset() {
    SetAdMediation(nullptr);
    SetHeaderBidding(nullptr);
    SetConsent(nullptr);
    SetAnalytics(nullptr);
    SetAttribution(nullptr);
}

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

FakeServices::~FakeServices() { Services::Reset(); }

}  // namespace eng::sdk
