/*
 * Holds the set triggers as a list of hashes and moves a state name along transitions that wait
 * for them. Setting a trigger stores and logs it at once, but the state moves only in a later
 * Update. Names are hashed on the way in, so the string and hash overloads share one path.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace eng {
namespace {

// Names seen by StringToHash, so that records of triggers set by hash still carry the name.
std::unordered_map<int, std::string>& Names() {
    static std::unordered_map<int, std::string> names;
    return names;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const int id = static_cast<int>(h);
    // The first name to give a hash keeps it, so a colliding name would be logged under the
    // earlier one.
    Names().try_emplace(id, name);
    return id;
}

void Animator::SetTrigger(std::string_view name) { Set(StringToHash(name), AnimEventKind::SetTrigger); }

void Animator::SetTrigger(int id) { Set(id, AnimEventKind::SetTrigger); }

void Animator::ResetTrigger(std::string_view name) { Set(StringToHash(name), AnimEventKind::ResetTrigger); }

void Animator::ResetTrigger(int id) { Set(id, AnimEventKind::ResetTrigger); }

void Animator::Set(int id, AnimEventKind kind) {
    auto it = std::find(triggers_.begin(), triggers_.end(), id);
    // Setting a trigger twice keeps one entry, so a single transition uses it up; both calls are
    // still logged.
    if (kind == AnimEventKind::SetTrigger && it == triggers_.end()) triggers_.push_back(id);
    if (kind == AnimEventKind::ResetTrigger && it != triggers_.end()) triggers_.erase(it);
    auto name = Names().find(id);
    AnimRecord r{kind, name != Names().end() ? name->second : std::string()};
    r.hash = id;
    log_.Add(std::move(r));
}

bool Animator::IsTriggerSet(int id) const { return std::find(triggers_.begin(), triggers_.end(), id) != triggers_.end(); }

void Animator::AddTransition(std::string from, std::string_view trigger, std::string to) {
    transitions_.push_back({std::move(from), StringToHash(trigger), std::move(to)});
}

void Animator::SetCurrentState(std::string name) {
    if (name == state_) return;
    state_ = std::move(name);
    log_.Add(AnimRecord{AnimEventKind::StateChanged, state_});
}

void Animator::Update() {
    for (const Transition& t : transitions_) {
        if ((t.from != kAnyState && t.from != state_) || !IsTriggerSet(t.trigger)) continue;
        triggers_.erase(std::find(triggers_.begin(), triggers_.end(), t.trigger));
        SetCurrentState(t.to);
        // One move per update: with triggers set for A to B and for B to C, reaching C takes two
        // frames.
        return;
    }
}

}  // namespace eng
