/*
 * Keeps named hooks per start-up phase and runs each of them at most once, in the order they were
 * registered. Running a phase again picks up only hooks added since.
 */
#include "engine/scene/startup.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"

namespace eng {
namespace {
struct Entry {
    StartupPhase phase;
    std::string name;
    std::function<void()> hook;
    bool ran = false;
};
std::vector<Entry>& Entries() { return WorldState<std::vector<Entry>>::Get(); }
}  // namespace

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
    auto& e = Entries();
    // The first registration of a name in a phase wins, and the same name may appear in another
    // phase.
    if (std::any_of(e.begin(), e.end(), [&](const Entry& x) { return x.phase == phase && x.name == name; })) return;
    e.push_back({phase, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupPhase phase) {
    // Index loop: a hook may register further hooks.
    for (size_t i = 0; i < Entries().size(); ++i) {
        if (Entries()[i].phase != phase || Entries()[i].ran) continue;
        // Set before the call, so a hook that runs its own phase again isn't entered twice.
        Entries()[i].ran = true;
        // Copied because a hook that registers another may make the vector move its entries.
        auto hook = Entries()[i].hook;
        std::string name = Entries()[i].name;
        if (hook) CallLogged("Start-up hook '" + name + "'", hook);
    }
}

std::vector<std::string> StartupHooks::Names(StartupPhase phase) {
    std::vector<std::string> out;
    for (auto& e : Entries())
        if (e.phase == phase) out.push_back(e.name);
    return out;
}


}  // namespace eng
