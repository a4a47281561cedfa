#include "publisher_sdk/update_popup/core_popup_force_update.hpp"

#include "engine/core/log.hpp"

namespace Vesmar::VesmarCore {

void CorePopupForceUpdate::Init() { NOT_YET_BUILT("CorePopupForceUpdate::Init"); }

}  // namespace Vesmar::VesmarCore
