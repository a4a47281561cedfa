#include "ui_framework/popups/network_data_sync.hpp"

#include <algorithm>

std::vector<eng::Handle<NetworkDataSync>> NetworkDataSync::ListNetworkData;

void NetworkDataSync::OnEnable() {
    // Entries of observers that are gone (for instance from an earlier run of the scene) are
    // dropped here so that the list does not grow with dead handles.
    std::erase_if(ListNetworkData, [](const eng::Handle<NetworkDataSync>& h) { return h.IsAbsent(); });
    eng::Handle<NetworkDataSync> self(this);
    if (std::find(ListNetworkData.begin(), ListNetworkData.end(), self) == ListNetworkData.end())
        ListNetworkData.push_back(self);
}

void NetworkDataSync::OnDisable() {
    eng::Handle<NetworkDataSync> self(this);
    std::erase(ListNetworkData, self);
}

void NetworkDataSync::SyncAll() {
    const std::vector<eng::Handle<NetworkDataSync>> observers = ListNetworkData;
    for (auto it = observers.rbegin(); it != observers.rend(); ++it) {
        if (NetworkDataSync* observer = it->GetLive()) observer->SyncNetworkData();
    }
}
