#pragma once
// The update popup's remote configuration: store addresses and the minimum and target app
// versions per platform, each empty unless configured. This build reads the Android fields.

#include <string>

#include "publisher_sdk/remote_config/vesmar_config.hpp"

namespace Vesmar::VesmarCore {

struct ForceUpdateConfig : VesmarConfig {
    std::string v_core_popupUpdate_url_store_android;
    std::string v_core_popupUpdate_url_store_ios;
    std::string v_core_popupUpdate_minVersion_android;
    std::string v_core_popupUpdate_minVersion_ios;
    std::string v_core_popupUpdate_targetVersion_android;
    std::string v_core_popupUpdate_targetVersion_ios;

    ZG_JSON_FIELDS(ForceUpdateConfig, v_core_popupUpdate_url_store_android, v_core_popupUpdate_url_store_ios,
                   v_core_popupUpdate_minVersion_android, v_core_popupUpdate_minVersion_ios,
                   v_core_popupUpdate_targetVersion_android, v_core_popupUpdate_targetVersion_ios)
};

}  // namespace Vesmar::VesmarCore
