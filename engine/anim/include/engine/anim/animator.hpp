#pragma once
/// Animators: state machines driven by named triggers, as a recording stand-in.
///
/// A trigger is set by name or by its hash (`StringToHash`); it stays set until a transition
/// uses it or `ResetTrigger` clears it. Transitions (`AddTransition`) move the current state
/// when their trigger is set: they are tried in the order they were added, once per frame in the
/// animator's per-frame step, the first one that matches wins and uses up its trigger. Tests may
/// also put the animator in a state directly (`SetCurrentState`). Everything is logged.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_log.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class Animator : public Component {
public:
    /// Transitions from this state name apply in any state.
    static constexpr std::string_view kAnyState = "*";

    /// A stable 32-bit hash of `name` (FNV-1a); the same name always gives the same id.
    static int StringToHash(std::string_view name);

    /// Sets the trigger `name`.
    void SetTrigger(std::string_view name);
    /// Sets the trigger with hash `id`.
    void SetTrigger(int id);
    /// Clears the trigger `name`.
    void ResetTrigger(std::string_view name);
    /// Clears the trigger with hash `id`.
    void ResetTrigger(int id);
    /// True while the trigger is set.
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    /// True while the trigger with hash `id` is set.
    bool IsTriggerSet(int id) const;

    /// Adds a transition from state `from` (or kAnyState) to state `to` on trigger `trigger`.
    void AddTransition(std::string from, std::string_view trigger, std::string to);
    /// The current state's name (empty until one is set).
    const std::string& CurrentStateName() const noexcept { return state_; }
    /// True when the current state is `name`.
    bool IsInState(std::string_view name) const noexcept { return state_ == name; }
    /// Puts the animator in state `name` (logged when it changes).
    void SetCurrentState(std::string name);

    /// The log of this animator.
    AnimationLog& Record() noexcept { return log_; }
    /// The log, read-only.
    const AnimationLog& Record() const noexcept { return log_; }

protected:
    void Update() override;

private:
    struct Transition {
        std::string from;
        int trigger;
        std::string to;
    };
    void Set(int id, AnimEventKind kind);

    std::vector<int> triggers_;  // set triggers, in the order they were set
    std::vector<Transition> transitions_;
    std::string state_;
    AnimationLog log_;
};

}  // namespace eng
