/*
 * The first manager to wake registers itself, marks its node persistent and reads the device
 * identifier.
 */
#include "ui_framework/helpers/social_manager.hpp"

#include "engine/platform/device.hpp"
#include "engine/scene/node.hpp"

eng::Handle<SocialManager> SocialManager::Instance;

void SocialManager::Awake() {
    if (Instance) return;
    Instance = this;
    GetNode()->MarkPersistent();
    DeviceID = eng::Device::UniqueIdentifier();
}
