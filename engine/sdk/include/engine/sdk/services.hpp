#pragma once
/// Which implementation of each outside SDK the app uses.
///
/// Every getter hands out the installed implementation, or the desktop one (made on first use)
/// when none was installed. Tests install fakes, most easily all at once with `FakeServices`,
/// and `Reset` afterwards. What is installed belongs to the service world, so a new engine
/// starts with the desktop defaults. Callers keep the returned pointer for as long as they use it, so an
/// implementation replaced meanwhile stays alive until they let go. Safe from any thread.

#include <memory>

#include "engine/sdk/ad_mediation.hpp"
#include "engine/sdk/analytics.hpp"
#include "engine/sdk/attribution.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/header_bidding.hpp"

namespace eng::sdk {

class FakeAdMediation;
class FakeHeaderBidding;
class FakeConsent;
class FakeAnalytics;
class FakeAttribution;

class Services {
public:
    /// The ad-mediation SDK.
    static std::shared_ptr<AdMediation> GetAdMediation();
    /// The header-bidding SDK.
    static std::shared_ptr<HeaderBidding> GetHeaderBidding();
    /// The consent SDK.
    static std::shared_ptr<Consent> GetConsent();
    /// The analytics SDK.
    static std::shared_ptr<Analytics> GetAnalytics();
    /// The attribution SDK.
    static std::shared_ptr<Attribution> GetAttribution();

    /// Installs an ad-mediation SDK; null goes back to the desktop default.
    static void SetAdMediation(std::shared_ptr<AdMediation> sdk);
    /// Installs a header-bidding SDK; null goes back to the desktop default.
    static void SetHeaderBidding(std::shared_ptr<HeaderBidding> sdk);
    /// Installs a consent SDK; null goes back to the desktop default.
    static void SetConsent(std::shared_ptr<Consent> sdk);
    /// Installs an analytics SDK; null goes back to the desktop default.
    static void SetAnalytics(std::shared_ptr<Analytics> sdk);
    /// Installs an attribution SDK; null goes back to the desktop default.
    static void SetAttribution(std::shared_ptr<Attribution> sdk);

    /// Every SDK back to a fresh desktop default.
    static void Reset();
};

/// Installs a fresh fake of every SDK for its lifetime, then resets the services.
struct FakeServices {
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    std::shared_ptr<FakeAdMediation> ads;
    std::shared_ptr<FakeHeaderBidding> headerBidding;
    std::shared_ptr<FakeConsent> consent;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakeAttribution> attribution;
};

}  // namespace eng::sdk
