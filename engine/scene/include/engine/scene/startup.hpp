#pragma once
/// Start-up hooks: static functions that modules register for one of three phases, run by
/// the app in this order before the frame loop starts:
///
///   BeforeSplash     before anything of the scene exists
///   BeforeSceneLoad  after that, still before the scene's objects are made
///   (the app builds the scene; its objects wake)
///   AfterSceneLoad   once the scene's objects woke
///
/// Registration is explicit (each module has a function that registers its hooks, called by
/// the app), so nothing depends on static-initialisation order. The hooks and which of them ran
/// belong to the service world (see engine/core/service_world.hpp): each engine starts with none.

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class StartupPhase { BeforeSplash = 0, BeforeSceneLoad = 1, AfterSceneLoad = 2 };

class StartupHooks {
public:
    /// Adds a hook; hooks of a phase run in registration order. A name registered twice runs once.
    static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
    /// Runs the hooks of `phase` (each at most once per service world).
    static void Run(StartupPhase phase);
    /// Names of the hooks of `phase`, in order.
    static std::vector<std::string> Names(StartupPhase phase);
};

}  // namespace eng
