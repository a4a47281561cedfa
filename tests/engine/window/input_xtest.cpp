/*
 * Feeds synthetic SDL events to the engine's window and checks what reaches input, the widgets and
 * the application. The first test plays a gesture twice, through Input's touch calls in a headless
 * Rig and through SDL's queue in a windowed one, and compares the two Outcomes. The WindowInput
 * tests push wheel, key, text, focus and quit events at a fixture scene. A pushed event only waits
 * in the queue until an engine frame handles it, so the tests step before they check. SDL counts y
 * from the top and the engine from the bottom, hence the 960 - y flips.
 */
#include <SDL.h>

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "window_fixture.hpp"

namespace {

using namespace wintest;

/// What a gesture left in the model: the button's clicks and the slider's value.
struct Outcome {
    int clicks = 0;
    float value = 0;
};

/// One gesture as screen points: press at the first, move through the rest, release at the last.
using Gesture = std::vector<eng::Vec2>;

// A single point means press and release in the same place: the move loops below start at index 1
// and do not run for it.
const Gesture kTap{{270, 380}};
const Gesture kDragSlider{{120, 780}, {200, 785}, {300, 790}, {420, 780}};

/// A fresh engine on a manual clock, the scene and, unless headless, a window over it.
struct Rig {
    // The screen size is set before the window opens and the scene is built, and its height must
    // stay 960 because the y flips in this file have that number written in. The closing frame
    // lets the scene run once before the first press arrives.
    explicit Rig(bool windowed) {
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        engine = std::make_unique<eng::Engine>(std::move(options));
        eng::Screen::SetSize(540, 960);
        if (windowed) {
            eng::WindowOptions w;
            w.software = true;
            std::string error;
            window = eng::Window::Open(*engine, w, error);
            EXPECT_TRUE(window) << error;
        }
        BuildScene(scene);
        engine->StepFrame();
    }
    // The window was opened on the engine, so it goes first. Both resets also run before `scene`,
    // the last member, which would otherwise be destroyed ahead of them.
    ~Rig() {
        window.reset();
        engine.reset();
    }
    Outcome Result() const { return {scene.clicks, scene.slider->Value()}; }

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Window> window;
    Scene scene;
};

/// The gesture scripted into Input as a finger.
Outcome AsFinger(const Gesture& g) {
    // Each point gets a frame of its own, so no move is merged with the press or with the next
    // move. The release takes no position: the finger lifts where the last move left it.
    Rig rig(false);
    eng::Input::PressTouch(0, g.front());
    rig.engine->StepFrame();
    for (size_t i = 1; i < g.size(); ++i) {
        eng::Input::MoveTouch(0, g[i]);
        rig.engine->StepFrame();
    }
    eng::Input::ReleaseTouch(0);
    rig.engine->RunFrames(2);
    return rig.Result();
}

void PushButtonAt(bool down, eng::Vec2 p) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(p.x);
    // Engine height to SDL row: the tap's y of 380 becomes 960 - 380 = 580.
    e.button.y = 960 - static_cast<int>(p.y);
    SDL_PushEvent(&e);
}

/// The gesture as SDL mouse events through the window's own event handling.
Outcome AsMouse(const Gesture& g) {
    Rig rig(true);
    // The Rig has already recorded the failure to open. The empty outcome keeps the code below off
    // a missing window, and its value of 0 fails the case as well, since the cases expect 0.5 and
    // 0.875.
    if (!rig.window) return {};
    PushButtonAt(true, g.front());
    rig.engine->StepFrame();
    // The same pacing as in AsFinger, one frame for each point and two after the release, so that
    // a difference in the outcomes comes from the event path and not from timing.
    for (size_t i = 1; i < g.size(); ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(g[i].x);
        e.motion.y = 960 - static_cast<int>(g[i].y);
        SDL_PushEvent(&e);
        rig.engine->StepFrame();
    }
    PushButtonAt(false, g.back());
    rig.engine->RunFrames(2);
    return rig.Result();
}

TEST(WindowMouse, GesturesHaveTheEffectsOfTheSameFingerGestures) {
    struct Case {
        const char* name;
        const Gesture* gesture;
        Outcome expected;
    } cases[] = {{"tap the button", &kTap, {1, 0.5f}}, {"drag the slider", &kDragSlider, {0, 0.875f}}};
    for (const Case& c : cases) {
        const Outcome finger = AsFinger(*c.gesture);
        const Outcome mouse = AsMouse(*c.gesture);
        // The first two checks pin the result to the table, so both paths failing alike cannot
        // pass; the slider gets a tolerance there because its expected value is written by hand.
        // The last two ask for the finger's own result.
        EXPECT_EQ(mouse.clicks, c.expected.clicks) << c.name;
        EXPECT_NEAR(mouse.value, c.expected.value, 0.01f) << c.name;
        EXPECT_EQ(mouse.clicks, finger.clicks) << c.name;
        EXPECT_FLOAT_EQ(mouse.value, finger.value) << c.name;
    }
}

class WindowInput : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the scene would be built on a half-made fixture.
        if (HasFatalFailure()) return;
        BuildScene(scene_);
        Step();
    }
    Scene scene_;
};

TEST_F(WindowInput, TheWheelScrollsAndEscapeIsTheBackKey) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    SDL_Event key{};
    // `key.repeat` stays 0 in each push, so the second key-down below differs from a new press
    // only in that no key-up came before it.
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    Step();
    EXPECT_FLOAT_EQ(eng::Input::MouseScrollDelta().y, 2);
    EXPECT_TRUE(eng::Input::GetKeyDown(eng::KeyCode::Escape)) << "game code reads the back key from input";
    EXPECT_TRUE(eng::Window::BackKeyDown());
    Push(key);  // the key's auto-repeat is no second press
    Step();
    EXPECT_FLOAT_EQ(eng::Input::MouseScrollDelta().y, 0);
    EXPECT_FALSE(eng::Window::BackKeyDown());
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Escape));
    key.type = SDL_KEYUP;
    Push(key);
    Step();
    EXPECT_TRUE(eng::Input::GetKeyUp(eng::KeyCode::Escape));
}

TEST_F(WindowInput, TypedTextReachesTheFocusedField) {
    eng::Image* face = Box(scene_.canvas->GetNode(), "Field", {300, 60}, {0, -300}, kGrey);
    auto* field = face->GetNode()->AddComponent<eng::InputField>();
    field->SetTextComponent(Rect(face->GetNode(), "Text", {280, 50})->GetNode()->AddComponent<eng::Text>());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "x", sizeof(typed.text.text));
    Push(typed);  // no field is focused yet: dropped
    Step();
    field->Select();
    Step();
    // In UTF-8 this is five bytes, two each for the first and last letters. Backspace has to take
    // the whole last letter and leave three bytes; removing a single byte would leave a broken
    // character. The text is queued ahead of the key, so both fit in one frame.
    SDL_strlcpy(typed.text.text, "Şeý", sizeof(typed.text.text));
    Push(typed);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    Push(key);
    Step();
    EXPECT_EQ(field->GetText(), "Şe");
}

TEST_F(WindowInput, LosingTheFocusCancelsTheFingerSoItIsNotLeftDown) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 270;
    down.button.y = 960 - 380;
    Push(down);
    Step();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(lost);
    Step();
    // The cancelled touch is still listed during this frame, which is how game code gets to see
    // the phase. The check is an ASSERT because GetTouch(0) needs an entry to read.
    ASSERT_EQ(eng::Input::TouchCount(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).phase, eng::TouchPhase::Canceled);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);  // arrives after the focus came back: no finger is down any more
    Steps(2);
    EXPECT_EQ(eng::Input::TouchCount(), 0);
    // Either no click or one is accepted here; what must not happen is a second click from the
    // late release.
    EXPECT_LE(scene_.clicks, 1);
}

TEST_F(WindowInput, WindowEventsRaiseTheApplicationEventsAndClosingQuits) {
    std::vector<std::pair<eng::AppEvent, bool>> seen;
    engine().AddApplicationListener([&seen](eng::AppEvent e, bool v) { seen.emplace_back(e, v); });
    for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = 0;
        Push(e);
    }
    Step();
    // All four events are handled in one step, so this also fixes their order: losing focus comes
    // before the pause, and the pause ends before focus returns.
    const std::vector<std::pair<eng::AppEvent, bool>> expected{{eng::AppEvent::Focus, false},
                                                               {eng::AppEvent::Pause, true},
                                                               {eng::AppEvent::Pause, false},
                                                               {eng::AppEvent::Focus, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(eng::Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    EXPECT_TRUE(eng::Application::QuitRequested());
}

}  // namespace
