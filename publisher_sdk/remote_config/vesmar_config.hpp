#pragma once
// Remote configuration: typed records filled from the stored reply, the A/B-testing text, and
// the start-up step that downloads a new reply.
//
// A typed record derives from VesmarConfig and lists its public fields in a JSON field table;
// each field takes the configuration value of the same name (exact, else ignoring case),
// converted by the SDK dialect (an integer from an integral number or integral text; a bool only
// from true or false; a text only from a JSON string). One value that does not convert gives the
// whole record its initial values, with an error in the log.
//
//     struct AdTimings : VesmarConfig {
//         int32_t InterAdsBreakTime = 30;
//         ZG_JSON_FIELDS(AdTimings, InterAdsBreakTime)
//     };
//     int32_t breakTime = VesmarConfig::Instance<AdTimings>()->InterAdsBreakTime;
//
// Instance<T> caches one record per type until the next successful download; a caller that
// keeps a record keeps its values. The download (VConfigInit, the SDK's only start-up step)
// runs on a worker; under Locker it resets the A/B text, marks the download done, stores the
// reply and drops the cached records, and then raises OnUpdateFromNet on the main thread. A
// failed download (no gateway, no network, time-out, error status, unreadable reply) leaves the
// previous reply in use and the start-up still succeeds.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "publisher_sdk/core/exec_state.hpp"
#include "publisher_sdk/core/ivinit.hpp"
#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/vconcurrent_dict.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/remote_config/vconfig_repo.hpp"

namespace Vesmar::VesmarCore {

class VesmarConfig {
public:
    virtual ~VesmarConfig() = default;

    /// Raised on the main thread after a successful download.
    static inline VEvent OnUpdateFromNet;

    /// One cached record per type.
    static VConcurrentDict<std::type_index, std::shared_ptr<VesmarConfig>>& Cache();
    /// The monitor guarding the download state and the A/B-testing text.
    static std::recursive_mutex& Locker();
    /// The state of this process's download.
    static ExecState UpdateFromNet() noexcept { return updateFromNet_.load(); }

    /// The cached record of type T, made from the stored values on its first request after each
    /// new reply; concurrent first requests get the same record.
    template <class T>
    static std::shared_ptr<T> Instance() {
        CheckRecord<T>();
        auto record = Cache().Compute(typeid(T), [](bool present, const std::shared_ptr<VesmarConfig>& cached) {
            return present && cached ? cached : std::shared_ptr<VesmarConfig>(CreateInstance<T>());
        });
        return std::static_pointer_cast<T>(record);
    }

    /// A new record of type T filled from the stored values (its initial values, with an error
    /// logged, when a value does not convert).
    template <class T>
    static std::shared_ptr<T> CreateInstance() {
        CheckRecord<T>();
        const eng::Json values = eng::ToJson(VConfigRepo::Configs(), JsonUtil::Settings());
        auto record = std::make_shared<T>();
        if (eng::ReadJson(values, *record, JsonUtil::Settings())) return record;
        eng::Log::Error("Remote configuration values do not fit " + std::string(T::JsonTypeName()) +
                        "; its initial values are used");
        return std::make_shared<T>();
    }

    /// The running A/B test of the stored reply, or none.
    static std::optional<std::string> RunningAbTesting() { return VConfigRepo::RunningAbTesting(); }
    /// The test values as "key:value_key:value" (texts as they are, numbers in invariant form,
    /// booleans as True/False); "" without a running test. Cached until the next download.
    static std::string AbTestingString();

    /// The start-up step: downloads the configuration and waits, frame by frame, until it ended.
    class VConfigInit : public IVInit {
    public:
        /// Schedules UpdateFromWeb and yields one frame at a time until it is done.
        VRoutinePtr Init() override;
        /// One download (on a worker); catches every error itself.
        static void UpdateFromWeb();
    };

    /// Forgets the cache, the A/B text, the download state and the event's handlers (tests).
    static void ResetForTests();

private:
    template <class T>
    static constexpr void CheckRecord() {
        static_assert(std::is_base_of_v<VesmarConfig, T>, "T must derive from VesmarConfig");
        static_assert(eng::JsonRecord<T>, "T must list its fields with ZG_JSON_FIELDS");
    }
    static inline std::atomic<ExecState> updateFromNet_{ExecState::NotStarted};
    static inline std::optional<std::string> abTestString_;  // guarded by Locker
};

}  // namespace Vesmar::VesmarCore
