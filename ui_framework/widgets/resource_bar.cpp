#include "ui_framework/widgets/resource_bar.hpp"

#include "engine/core/log.hpp"

eng::Handle<ResourceBar> ResourceBar::instance;

void ResourceBar::ShowMask(ResourceType mask) {
    showingMask = mask;
    NOT_YET_BUILT("ResourceBar::ShowMask");
}

void ResourceBar::SyncNetworkData() { NOT_YET_BUILT("ResourceBar::SyncNetworkData"); }
