#pragma once
// The SDK's host: one component on the scene object "Vesmar", kept across scenes, that carries
// every per-frame and lifecycle signal of the SDK.
//
// Per frame it raises OnUpdate (the action dispatcher and the main-thread pump hang there). A
// focus loss, a pause or the quit stops the game once (CheckGameStop: OnGameStop, then each
// terminal service's OnPostStop); a focus gain or a resume continues it once
// (CheckGameContinue: each pioneer service's OnPreContinue, then OnGameContinue). Exceptions
// from handlers and services are logged and dropped: a throwing OnUpdate handler makes the
// handlers after it miss that frame only. Everything here runs on the main thread; the events may be
// subscribed from any thread.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "publisher_sdk/core/lifecycle_services.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/core/vroutine.hpp"

namespace Vesmar::VesmarCore {

class VGameObj : public eng::Component {
public:
    /// Name of the host's scene object.
    static constexpr const char* kHostName = "Vesmar";

    /// Raised every frame.
    static inline VEvent OnUpdate;
    /// Raised when the game stops (focus lost, paused, quit), once until it continues.
    static inline VEvent OnGameStop;
    /// Raised when the game continues after a stop.
    static inline VEvent OnGameContinue;

    /// The host: the live one, else the "Vesmar" object's component (added when missing), else a
    /// new "Vesmar" object with one. Null (logged) without a current engine.
    static VGameObj* Instance();
    /// True from the host's wake until the app quits.
    static bool ApplicationRunning() noexcept { return applicationRunning_.load(); }

    /// The host object's component of type T, added when there is none.
    template <class T>
    T* AddIfNotExist() {
        if (T* existing = GetNode()->GetComponent<T>()) return existing;
        return GetNode()->AddComponent<T>();
    }
    /// The same for a component type given by value (registered with RegisterComponentType);
    /// null for a type that is not registered.
    eng::Component* AddIfNotExist(std::type_index type);
    /// Makes component type T known to the by-value AddIfNotExist.
    template <class T>
    static void RegisterComponentType() {
        RegisterComponentType(typeid(T), [](VGameObj& host) -> eng::Component* { return host.AddIfNotExist<T>(); });
    }

    /// Services told before each continue, found on first read and kept for the host's life.
    const std::vector<std::shared_ptr<IPioneerService>>& PioneerServices();
    /// Services told after each stop, found on first read and kept for the host's life.
    const std::vector<std::shared_ptr<ITerminalService>>& TerminalServices();

    /// Stops the game unless it is already stopped.
    void CheckGameStop();
    /// Continues the game unless it is running.
    void CheckGameContinue();
    /// True between a stop and the next continue.
    bool GameStopped() const noexcept { return gameStop_; }

    /// Runs `routine` on the host: its first step at once, then one step per frame. Its `Current`
    /// counts as "the next frame" unless it is a wait instruction, which is waited for.
    eng::RoutineHandle StartSdkRoutine(VRoutinePtr routine);

    /// Forgets the host, every event handler and the running flag (tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    using ComponentMaker = std::function<eng::Component*(VGameObj&)>;
    static void RegisterComponentType(std::type_index type, ComponentMaker maker);
    static eng::Routine Drive(VRoutinePtr routine);

    static inline std::mutex registryMutex_;
    static inline std::unordered_map<std::type_index, ComponentMaker> componentTypes_;
    static inline eng::Handle<VGameObj> instance_;
    static inline std::atomic<bool> applicationRunning_{false};

    bool gameStop_ = false;
    std::optional<std::vector<std::shared_ptr<IPioneerService>>> pioneerServices_;
    std::optional<std::vector<std::shared_ptr<ITerminalService>>> terminalServices_;
};

}  // namespace Vesmar::VesmarCore
