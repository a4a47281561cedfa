/*
 * Downloads the configuration on a worker while the start-up routine waits for it, and builds the
 * A/B text from the stored reply. A successful download replaces the stored reply and drops what
 * was derived from the old one, all under Locker, and then queues the event for the main thread. A
 * failure changes the download state and writes a warning, and the earlier values stay in use.
 */
#include "publisher_sdk/remote_config/vesmar_config.hpp"

#include "engine/core/format.hpp"
#include "engine/core/utf8.hpp"
#include "publisher_sdk/core/main_thread_action.hpp"
#include "publisher_sdk/core/unit_action.hpp"
#include "publisher_sdk/remote_config/config_request.hpp"

namespace Vesmar::VesmarCore {

namespace {

// A configuration value as invariant text: texts as they are, True/False, plain numbers.
std::string InvariantText(const eng::Json& value) {
    // Texts are returned directly because dumping them as JSON would add quotes. Arrays and
    // objects fall through to the last line and appear as JSON text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_integer()) return eng::DumpJson(value);
    if (value.is_number_float()) return eng::FormatValue(eng::FormatArg(value.get<double>()));
    if (value.is_null()) return "";
    return eng::DumpJson(value);
}

VEnumerator WaitForDownload() {
    // UpdateFromWeb returns normally after a failed download too, so the wait below ends either
    // way.
    auto download = std::make_shared<UnitAction>(&VesmarConfig::VConfigInit::UpdateFromWeb);
    download->Schedule();
    while (!download->Done()) co_yield VYield{};
}

}  // namespace

VConcurrentDict<std::type_index, std::shared_ptr<VesmarConfig>>& VesmarConfig::Cache() {
    // Never destroyed, like the monitor below: the download may still use them while the process ends.
    static auto* cache = new VConcurrentDict<std::type_index, std::shared_ptr<VesmarConfig>>();
    return *cache;
}

std::recursive_mutex& VesmarConfig::Locker() {
    static auto* locker = new std::recursive_mutex();
    return *locker;
}

std::string VesmarConfig::AbTestingString() {
    std::lock_guard lock(Locker());
    if (!abTestString_) {
        std::string text;
        for (const auto& [key, value] : VConfigRepo::TestingConfigs()) text += key + ":" + InvariantText(value) + "_";
        // Each entry ends with a separator, so the last one is removed: "a:1_b:True_" becomes
        // "a:1_b:True". An empty text is cached as well and is not built again on the next call.
        if (!text.empty()) text.pop_back();
        abTestString_ = std::move(text);
    }
    return *abTestString_;
}

VRoutinePtr VesmarConfig::VConfigInit::Init() { return ToRoutine(WaitForDownload()); }

void VesmarConfig::VConfigInit::UpdateFromWeb() {
    try {
        const ConfigRequest request;
        {
            std::lock_guard lock(Locker());
            updateFromNet_.store(ExecState::Processing);
        }
        // The post runs without Locker, so callers of AbTestingString do not wait for the network.
        ConfigResponse reply = request.Connect();
        {
            std::lock_guard lock(Locker());
            abTestString_.reset();
            updateFromNet_.store(ExecState::Succeed);
            VConfigRepo::Save(std::move(reply));
            // The records are dropped after Save. Cleared earlier, the cache could be refilled
            // from the old reply before the new one is in place.
            Cache().Clear();
        }
        std::make_shared<MainThreadAction>([] { OnUpdateFromNet.Invoke(nullptr, VEventArgs::Empty()); })->Schedule();
    } catch (const std::exception& e) {
        updateFromNet_.store(ExecState::Failed);
        eng::Log::Warning("Remote configuration not updated (" + eng::Utf8Truncate(e.what(), 160) +
                          "); the stored one stays in use");
    } catch (...) {
        updateFromNet_.store(ExecState::Failed);
        eng::Log::Warning("Remote configuration not updated; the stored one stays in use");
    }
}

void VesmarConfig::ResetForTests() {
    Cache().Clear();
    std::lock_guard lock(Locker());
    abTestString_.reset();
    updateFromNet_.store(ExecState::NotStarted);
    OnUpdateFromNet.Clear();
}

}  // namespace Vesmar::VesmarCore
