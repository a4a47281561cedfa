#pragma once
// NetworkDataSync: the base of every view that redraws when the player record changes.
//
// An enabled observer is listed once in the class-wide ListNetworkData, in the order in which
// observers were enabled; disabling it takes it off the list. After a record change the session
// broadcasts through SyncAll, which calls SyncNetworkData on every listed observer from the last
// enabled to the first. Derived classes that override the enable or disable hook call this
// base's hook too.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class NetworkDataSync : public eng::Component {
public:
    /// Every enabled observer, in the order it was enabled.
    static std::vector<eng::Handle<NetworkDataSync>> ListNetworkData;
    /// Empties the list.
    static void ResetForTests() { ListNetworkData.clear(); }

    /// Redraws from the player record; empty in the base.
    virtual void SyncNetworkData() {}

    /// The broadcast after a record change: works on a copy of the list taken now and calls
    /// SyncNetworkData on each entry whose object still exists, last listed first, so observers
    /// enabled, disabled or destroyed by another observer's redraw do not disturb it.
    static void SyncAll();

protected:
    NetworkDataSync() = default;
    /// Copies the component settings; the copy registers when it is enabled.
    NetworkDataSync(const NetworkDataSync& other) = default;

    /// Lists this observer unless it is already listed.
    void OnEnable() override;
    /// Takes this observer off the list.
    void OnDisable() override;
};
