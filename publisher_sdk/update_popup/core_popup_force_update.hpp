#pragma once
// The update check: once the SDK's start-up has succeeded, the installed version is compared
// with the minimum and target versions of the remote configuration (both before deciding; the
// minimum wins), and the popup is shown forced, optional, or not at all. Once per process.

#include <cstdint>
#include <string_view>

#include "engine/scene/component.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/core/vroutine.hpp"

namespace Vesmar::VesmarCore {

class CorePopupForceUpdate : public eng::Component {
public:
    /// Start-up hook after the first scene loads: subscribes to the SDK's init-complete event.
    static void Init();
    /// Adds the check to the SDK host; a new one starts LoadResources as it wakes.
    static void OnInitComplete(const void* sender, const VEventArgs& arguments);
    /// 1 when `first` is the higher version, 0 when equal (extra parts ignored), -1 when lower
    /// or when a compared part is not a 32-bit decimal integer (or either text is null).
    static int32_t CompareVersion(const char* first, const char* second);
    /// The same for texts (never null).
    static int32_t CompareVersion(std::string_view first, std::string_view second);

    /// Forgets the check of this process and the subscription (tests).
    static void ResetForTests();

protected:
    void Awake() override;

private:
    static VEnumerator LoadResources();
};

}  // namespace Vesmar::VesmarCore
