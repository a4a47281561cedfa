#pragma once
// ResourceBar: the bar at the top of the home and play screens: gold, energy with its
// regeneration countdown, story tickets, the profile and settings buttons. It is the only place
// that credits regenerated energy, every 0.5 s of real time while it is enabled.

#include <cstdint>

#include "engine/scene/object.hpp"
#include "ui_framework/popups/network_data_sync.hpp"

class ResourceBar : public NetworkDataSync {
public:
    /// Which groups of the bar are shown; bit flags.
    enum ResourceType : int32_t { GOLD = 1, THELUC = 2, STORYTICKET = 4, USER = 8, SETTING = 16, ALL = -1 };

    /// The bar that was enabled last.
    static eng::Handle<ResourceBar> instance;

    ResourceType showingMask = ALL;

    /// Shows each group exactly when its bit is in `mask`.
    void ShowMask(ResourceType mask);
    void SyncNetworkData() override;

    static void ResetForTests() { instance = nullptr; }
};
