/*
 * Stamps a request header: the session hook runs first, when installed, so time, version and
 * language override whatever it wrote there.
 */
#include "player/server/gid_request.hpp"

#include "player/config/config_manager.hpp"
#include "ui_framework/helpers/time_utils.hpp"

namespace Zembra::Networks::Data {

std::function<void(GIDRequest&)> GIDRequest::sessionHeader;

void GIDRequest::UpdateGIDData() {
    if (sessionHeader) sessionHeader(*this);
    rqTime = TimeUtils::Now().Ticks();
    ver = GameVersion;
    lang = ConfigManager::language;
}

}  // namespace Zembra::Networks::Data
