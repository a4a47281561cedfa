/*
 * Turns scripted input into a state that stays fixed for a frame. The touch, button, position and
 * key setters queue Pending entries through Script, and a frame hook installed by Attach runs
 * State::Sample, which ages the previous frame's state and applies the queue in order. A change
 * that would hide a one-frame phase or flag goes back into the queue for the next frame. The
 * getters only read the sampled state, which lives in the current service world, and public calls
 * that use it first make sure that the current engine is attached.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"

namespace eng {
namespace {

// One scripted change, applied at the next input phase.
struct Pending {
    enum class Kind { Press, Move, Release, Cancel, Button, MousePosition, Key } kind;
    int id = 0;  // finger, button or key
    Vec2 position;
    bool down = false;
};

// Holds both the sampled values that the getters return and what is scripted for the next sample.
struct State {
    std::vector<Touch> touches;     // this frame, in the order the fingers went down
    std::vector<int> dropped;       // fingers held while multi-touch was off, not tracked
    std::vector<Pending> pending;
    // Mouse buttons, then keys (kMouseButtons + key code).
    static constexpr int kSwitches = Input::kMouseButtons + Input::kKeyCount;
    // down and up mark changes made in this frame and held is the lasting state. ApplySwitch never
    // leaves down and up both set for one switch.
    bool held[kSwitches] = {};
    bool down[kSwitches] = {};
    bool up[kSwitches] = {};
    Vec2 mouse;
    Vec2 scroll;
    Vec2 pendingScroll;
    bool multiTouch = true;
    Engine* engine = nullptr;      // the engine that samples this state
    std::weak_ptr<int> attached;   // alive while that engine's sampling hook is
    HookId hook = 0;

    Touch* Find(int finger) {
        for (auto& t : touches)
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
    bool IsDropped(int finger) const { return std::find(dropped.begin(), dropped.end(), finger) != dropped.end(); }
    // A finger that lifted in this frame no longer counts, so with multi-touch off another finger
    // can take over in the same frame.
    bool AnyHeld() const {
        return std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
    }
    void Sample();
    // Applies one change; false when it has to wait for the next frame.
    bool ApplyTouch(const Pending& p);
    bool ApplyMouse(const Pending& p);
    bool ApplySwitch(int index, bool press);
};

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// The input state of the current service world, which each engine opens afresh.
State& S() { return WorldState<State>::Get(); }

void EnsureAttached() {
    Engine* e = Engine::Current();
    // The address alone is not enough: a new engine may be created where an old one was, and then
    // only the expired token shows that the hook is gone.
    if (e && (e != S().engine || S().attached.expired())) Input::Attach(*e);
}

// True means the change is used up, even if it was ignored; false asks Sample to keep it for the
// next frame.
bool State::ApplyTouch(const Pending& p) {
    Touch* t = Find(p.id);
    switch (p.kind) {
        case Pending::Kind::Press:
            if (t && IsOver(t->phase)) return false;  // lifted this frame: the new press waits a frame
            // For a dropped finger the resulting move is swallowed below, so pressing it again
            // does not start tracking it.
            if (t || IsDropped(p.id)) {                // already down: a press moves it
                Pending move = p;
                move.kind = Pending::Kind::Move;
                return ApplyTouch(move);
            }
            if (!multiTouch && AnyHeld()) {
                dropped.push_back(p.id);
                return true;
            }
            // Added at the end, which keeps index 0 the oldest press.
            touches.push_back(Touch{p.id, p.position, Vec2{}, TouchPhase::Began});
            return true;
        case Pending::Kind::Move:
            if (IsDropped(p.id)) return true;
            if (!t || IsOver(t->phase)) {
                Log::Warning("Input: move of finger " + std::to_string(p.id) + ", which is not down, ignored");
                return true;
            }
            if (t->phase == TouchPhase::Began) {
                t->position = p.position;  // a touch keeps Began for its first frame
            } else if (!(t->position == p.position)) {
                // Deltas add up over a frame: moves from (100, 200) to (110, 200) and then (115,
                // 200) give (15, 0). Moving away and back gives Moved with a zero delta.
                t->deltaPosition += p.position - t->position;
                t->position = p.position;
                t->phase = TouchPhase::Moved;
            }
            return true;
        case Pending::Kind::Release:
        case Pending::Kind::Cancel:
            if (IsDropped(p.id)) {
                // Forgetting the finger when it lifts lets its next press be judged afresh.
                dropped.erase(std::find(dropped.begin(), dropped.end(), p.id));
                return true;
            }
            if (!t || IsOver(t->phase)) {
                Log::Warning("Input: release of finger " + std::to_string(p.id) + ", which is not down, ignored");
                return true;
            }
            if (t->phase == TouchPhase::Began) return false;  // Began lasts its whole frame
            t->phase = p.kind == Pending::Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

bool State::ApplyMouse(const Pending& p) {
    // A position never has to wait by itself, but Sample holds it back behind a waiting button, so
    // a click is seen where it was scripted.
    if (p.kind == Pending::Kind::MousePosition) {
        mouse = p.position;
        return true;
    }
    return ApplySwitch(p.id, p.down);
}

// `b` indexes the shared arrays: 0 to 4 are mouse buttons and 5 is Escape. Pressing a held switch
// or releasing one that is up changes nothing and is used up.
bool State::ApplySwitch(int b, bool press) {
    if (press) {
        if (up[b]) return false;  // released this frame: the new press waits a frame
        if (!held[b]) held[b] = down[b] = true;
    } else {
        if (down[b]) return false;  // pressed this frame: the release waits a frame
        if (held[b]) {
            held[b] = false;
            up[b] = true;
        }
    }
    return true;
}

// Example: press, release and press of finger 0 are all scripted before one frame. The first
// sample gives Began and keeps the other two, the second gives Ended and keeps the last press, and
// the third removes the old touch and gives Began again.
void State::Sample() {
    // Finished touches must go before the loop below, which overwrites the phase that marks them.
    touches.erase(std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return IsOver(t.phase); }),
                  touches.end());
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2{};
    }
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    // The wheel sum is taken whole in each frame, so scrolling is not held up by a waiting button.
    scroll = pendingScroll;
    pendingScroll = Vec2{};

    // Changes are applied in order. Once a finger's (or the mouse's) change has to wait, every
    // later change of that finger (or of the mouse) waits with it, so the order is kept.
    std::vector<Pending> waiting;
    std::vector<int> blockedFingers;
    bool mouseBlocked = false;
    bool keysBlocked = false;
    std::vector<Pending> work;
    // Swapping the queue out leaves `pending` empty, so an entry added during the loop cannot
    // disturb the iteration.
    work.swap(pending);
    for (const Pending& p : work) {
        if (p.kind == Pending::Kind::Key) {
            // Once one key change waits, the short circuit keeps later ones from being applied
            // ahead of it.
            if (keysBlocked || !ApplySwitch(Input::kMouseButtons + p.id, p.down)) {
                keysBlocked = true;
                waiting.push_back(p);
            }
            continue;
        }
        const bool isMouse = p.kind == Pending::Kind::Button || p.kind == Pending::Kind::MousePosition;
        if (isMouse) {
            if (mouseBlocked || !ApplyMouse(p)) {
                mouseBlocked = true;
                waiting.push_back(p);
            }
            continue;
        }
        // Blocking is per finger, so one finger's waiting release does not delay the others.
        const bool blocked = std::find(blockedFingers.begin(), blockedFingers.end(), p.id) != blockedFingers.end();
        if (blocked || !ApplyTouch(p)) {
            if (!blocked) blockedFingers.push_back(p.id);
            waiting.push_back(p);
        }
    }
    // Anything scripted while this ran (nothing should be) goes after what waits.
    waiting.insert(waiting.end(), pending.begin(), pending.end());
    pending.swap(waiting);
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// Gives the place in held, down and up, which is 5 for Escape, or -1 for an unknown key.
int KeyIndex(KeyCode key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < Input::kKeyCount ? Input::kMouseButtons + k : -1;
}

void Script(Pending p) {
    // Attach first: attaching to another engine can replace the whole state, and a change queued
    // before that would be lost.
    EnsureAttached();
    S().pending.push_back(p);
}

}  // namespace

void Input::Attach(Engine& engine) {
    State& s = S();
    if (&engine == s.engine && !s.attached.expired()) return;
    // The old engine is touched only while its hook's token is alive; otherwise the pointer may
    // refer to a destroyed engine.
    if (s.engine && !s.attached.expired()) {
        s.engine->RemoveFrameHook(s.hook);
        s = State{};  // attaching to another engine starts afresh
    }
    auto token = std::make_shared<int>(0);
    s.attached = token;
    s.engine = &engine;
    // The hook's capture keeps the token alive after this function returns, so `attached` expires
    // when the hook is destroyed.
    s.hook = engine.AddFrameHook(FramePhase::Input, [token] { S().Sample(); });
}

int Input::TouchCount() {
    EnsureAttached();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    EnsureAttached();
    auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (touch count " +
                   std::to_string(touches.size()) + ")");
        return Touch{};
    }
    return touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
    EnsureAttached();
    // The range test comes before the array access, so an unknown button reads as false.
    return ValidButton(button) && S().down[button];
}

bool Input::GetMouseButton(int button) {
    EnsureAttached();
    return ValidButton(button) && S().held[button];
}

bool Input::GetMouseButtonUp(int button) {
    EnsureAttached();
    return ValidButton(button) && S().up[button];
}

bool Input::GetKeyDown(KeyCode key) {
    EnsureAttached();
    const int i = KeyIndex(key);
    return i >= 0 && S().down[i];
}

bool Input::GetKey(KeyCode key) {
    EnsureAttached();
    const int i = KeyIndex(key);
    return i >= 0 && S().held[i];
}

bool Input::GetKeyUp(KeyCode key) {
    EnsureAttached();
    const int i = KeyIndex(key);
    return i >= 0 && S().up[i];
}

Vec2 Input::MousePosition() {
    EnsureAttached();
    return S().mouse;
}

Vec2 Input::MouseScrollDelta() {
    EnsureAttached();
    return S().scroll;
}

bool Input::MultiTouchEnabled() {
    EnsureAttached();
    return S().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    EnsureAttached();
    // Takes effect at once, not through the queue, but only presses look at it: fingers already
    // tracked stay tracked, and dropped ones stay dropped until they lift.
    S().multiTouch = enabled;
}

bool Input::IsMobilePlatform() { return Application::IsMobilePlatform(); }

void Input::PressTouch(int fingerId, Vec2 position) { Script({Pending::Kind::Press, fingerId, position, true}); }

void Input::MoveTouch(int fingerId, Vec2 position) { Script({Pending::Kind::Move, fingerId, position, false}); }

void Input::ReleaseTouch(int fingerId) { Script({Pending::Kind::Release, fingerId, Vec2{}, false}); }

void Input::CancelTouch(int fingerId) { Script({Pending::Kind::Cancel, fingerId, Vec2{}, false}); }

void Input::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) {
        Log::Warning("Input::SetMouseButton: button " + std::to_string(button) + " is out of range, ignored");
        return;
    }
    Script({Pending::Kind::Button, button, Vec2{}, down});
}

void Input::SetMousePosition(Vec2 position) { Script({Pending::Kind::MousePosition, 0, position, false}); }

void Input::SetKey(KeyCode key, bool down) {
    if (KeyIndex(key) < 0) {
        Log::Warning("Input::SetKey: key " + std::to_string(static_cast<int>(key)) + " is unknown, ignored");
        return;
    }
    // Stores the plain key code; Sample adds the offset of kMouseButtons.
    Script({Pending::Kind::Key, static_cast<int>(key), Vec2{}, down});
}

void Input::Scroll(Vec2 delta) {
    EnsureAttached();
    // Calls between two frames add up: (0, 1) and (0, 2) are read as (0, 3) in the next frame.
    S().pendingScroll += delta;
}

}  // namespace eng
