/*
 * Keeps one shared analytics configuration record for the process behind a mutex. The first read
 * builds it and, once AssignEvent has run, each network update swaps in a new one. Callers get
 * their own shared_ptr, so a record in use outlives its replacement.
 */
#include "publisher_sdk/analytics/analytic_configs.hpp"

#include <mutex>

namespace Vesmar::VesmarAnalytics {

namespace {

struct Holder {
    std::mutex mutex;
    std::shared_ptr<AnalyticConfig> instance;
    VesmarCore::VSubscription onUpdate;
};

Holder& H() {
    static Holder* holder = new Holder();  // never destroyed: session posts read it while the process ends
    return *holder;
}

}  // namespace

std::shared_ptr<AnalyticConfig> AnalyticConfigs::Instance() {
    auto& h = H();
    {
        std::lock_guard lock(h.mutex);
        if (h.instance) return h.instance;
    }
    // Built with the lock released, so two first callers may both get here; the second check below
    // keeps whichever record was stored first, including one an update put there meanwhile.
    auto made = VesmarCore::VesmarConfig::Instance<AnalyticConfig>();
    std::lock_guard lock(h.mutex);
    if (!h.instance) h.instance = std::move(made);
    return h.instance;
}

void AnalyticConfigs::AssignEvent() {
    H().onUpdate.Attach(VesmarCore::VesmarConfig::OnUpdateFromNet, [](const void*, const VesmarCore::VEventArgs&) {
        auto fresh = VesmarCore::VesmarConfig::Instance<AnalyticConfig>();
        auto& h = H();
        std::lock_guard lock(h.mutex);
        h.instance = std::move(fresh);
    });
}

void AnalyticConfigs::ResetForTests() {
    auto& h = H();
    h.onUpdate.Detach();
    std::lock_guard lock(h.mutex);
    h.instance.reset();
}

}  // namespace Vesmar::VesmarAnalytics
