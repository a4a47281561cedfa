#include "publisher_sdk/core/json_util.hpp"

namespace Vesmar::VesmarCore {

eng::JsonTypeRegistry& JsonUtil::Types() {
    static eng::JsonTypeRegistry types;
    return types;
}

const eng::JsonSettings& JsonUtil::Settings() {
    static const eng::JsonSettings settings = eng::JsonSettings::Sdk(Types());
    return settings;
}

}  // namespace Vesmar::VesmarCore
