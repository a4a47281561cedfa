#include "publisher_sdk/core/json_util.hpp"

namespace Vesmar::VesmarCore {

eng::JsonTypeRegistry& JsonUtil::Types() {
    // Never destroyed, like the settings below: workers may still read them while the process ends.
    static eng::JsonTypeRegistry* types = new eng::JsonTypeRegistry();
    return *types;
}

const eng::JsonSettings& JsonUtil::Settings() {
    static const eng::JsonSettings* settings = new eng::JsonSettings(eng::JsonSettings::Sdk(Types()));
    return *settings;
}

}  // namespace Vesmar::VesmarCore
