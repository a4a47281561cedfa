// The game's own scene in the window (software renderer, a virtual display), on a manual clock:
// it starts on the loading screen and reaches home, and the frame read back shows the loading
// slider's fill, the labels' text and a dialog over the home screen where the model puts them.
// Mouse events pushed into SDL press the home panel's play button and drag a card of level 1
// onto its seat through the window's own event handling; the seat is filled as in the headless
// drop tests.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "engine/window/window.hpp"
#include "game_setup.hpp"
#include "meta/meta_state.hpp"
#include "play/finger_rule.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/screen_loading.hpp"
#include "play/flow/screen_play.hpp"
#include "play/play_state.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/seat.hpp"
#include "play/puzzle/ui_character.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "player/session/player_state.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

/// A box of window pixels (engine screen space: y up).
struct Box {
    int x0, y0, x1, y1;
};

/// The pixels of `frame` in `box` that differ from `background` by more than `tolerance` in a channel.
int PixelsUnlike(const eng::FramePixels& frame, Box box, eng::Color32 background, int tolerance = 40) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const eng::Color32 c = frame.At(x, y);
            if (std::abs(c.r - background.r) > tolerance || std::abs(c.g - background.g) > tolerance ||
                std::abs(c.b - background.b) > tolerance)
                ++n;
        }
    return n;
}

bool Near(eng::Color32 c, eng::Color32 want, int tolerance = 30) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

// The art's palette (scripts/make-art.py): the screens' background, the slider's fill, the panel.
constexpr eng::Color32 kNavy{46, 58, 89, 255};
constexpr eng::Color32 kGreen{6, 214, 160, 255};
constexpr eng::Color32 kCream{255, 244, 224, 255};

class GameWindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAll();
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        eng::Sprites::InstallProvider();  // the art and clips from their files, as the game does
        eng::AudioClips::InstallProvider();
        eng::Prefs::SetString("SERVER_URL", "http://127.0.0.1:9");  // closed: the game starts offline
        eng::WindowOptions options;
        options.software = true;
        std::string error;
        window_ = eng::Window::Open(engine(), options, error);
        ASSERT_TRUE(window_) << error;
        app::InstallLayerHooks();
        app::BuildScene();
        Step();
    }
    void TearDown() override {
        window_.reset();
        EngineTest::TearDown();
        ResetAll();
    }
    static void ResetAll() {
        ResetMetaState();
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
    }
    static bool On(ScreenType type) { return GameScreenManager::CurrentScreenType == type && GameScreenManager::currentScreen.Live(); }

    /// The screen box of a UI rectangle, through the camera its canvas draws with.
    static Box BoxOf(const eng::Node* node) {
        Vec3 corners[4];
        node->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
        const Vec2 a = eng::RectTransformUtility::WorldToScreenPoint(eng::Camera::Main(), corners[0]);
        const Vec2 b = eng::RectTransformUtility::WorldToScreenPoint(eng::Camera::Main(), corners[2]);
        return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
    }
    static Vec2 CentreOf(const eng::Node* node) {
        const Box b = BoxOf(node);
        return {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
    }

    /// A left-button or motion event at screen point `p` (engine space, y up), into SDL's queue.
    static void PushMouse(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(p.x), y = eng::Screen::Height() - static_cast<int>(p.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Click(Vec2 p) {
        PushMouse(SDL_MOUSEBUTTONDOWN, p);
        Step();
        PushMouse(SDL_MOUSEBUTTONUP, p);
        Step();
    }
    /// Presses at `from`, lifts the card off the strip with two short moves, holds it with the
    /// finger at `to` for a few frames and lets go.
    void Drag(Vec2 from, Vec2 to) {
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        Step();
        PushMouse(SDL_MOUSEMOTION, from + Vec2{0, 6});
        Step();
        PushMouse(SDL_MOUSEMOTION, from + Vec2{0, 20});
        Step();
        PushMouse(SDL_MOUSEMOTION, to);
        Steps(6);
        PushMouse(SDL_MOUSEBUTTONUP, to);
        Step();
    }
    void ReachHome() {
        ASSERT_TRUE(StepUntil([] { return On(ScreenType::ScreenHome); }));
        Step();  // the panel fills at its screen's start
        ASSERT_NE(HomePanel::Instance.GetLive(), nullptr);
    }

    std::unique_ptr<eng::Window> window_;
};

TEST_F(GameWindowTest, TheLoadingScreenDrawsItsSliderFillAndLabel) {
    ASSERT_TRUE(On(ScreenType::ScreenLoading));
    auto* loading = GameScreenManager::currentScreen->GetNode()->GetComponent<Zembra::GUI::ScreenLoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(StepUntil([loading] { return loading->loadingSlider->Value() > 0.2f || !On(ScreenType::ScreenLoading); }));
    ASSERT_TRUE(On(ScreenType::ScreenLoading));
    eng::Slider* slider = loading->loadingSlider.Get();
    const eng::FramePixels frame = window_->ReadPixels();
    ASSERT_EQ(frame.width, eng::Screen::Width());

    // The fill covers the track's left part up to the value, and the track's far end is not filled.
    const Box track = BoxOf(slider->GetNode());
    const int midY = (track.y0 + track.y1) / 2;
    const int filledTo = track.x0 + static_cast<int>((track.x1 - track.x0) * slider->Value() / slider->MaxValue());
    EXPECT_TRUE(Near(frame.At((track.x0 + filledTo) / 2, midY), kGreen)) << "fill not drawn";
    EXPECT_FALSE(Near(frame.At(track.x1 - 6, midY), kGreen)) << "fill past the value";

    // The label: some pixels of its box are text, most are the background around the letters.
    const Box label = BoxOf(loading->lbLoading->GetNode());
    const int area = (label.x1 - label.x0) * (label.y1 - label.y0);
    const int ink = PixelsUnlike(frame, label, kNavy);
    EXPECT_GT(ink, area / 100) << "no text drawn in \"" << loading->lbLoading->GetText() << "\"";
    EXPECT_LT(ink, area / 2) << "the label's box is filled, not its letters";
}

TEST_F(GameWindowTest, HomeShowsItsLevelLabelAndADialogDrawsOverIt) {
    ReachHome();
    eng::Text* level = HomePanel::Instance->levelCurs.at(0).Get();
    ASSERT_EQ(level->GetText(), "Level 1");
    const Box label = BoxOf(level->GetNode());
    const Vec2 centre{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
    const eng::FramePixels before = window_->ReadPixels();
    EXPECT_GT(PixelsUnlike(before, label, kNavy), 20) << "no text drawn for the level label";
    const auto light = [](eng::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    EXPECT_FALSE(light(before.At(cx, cy)));

    ASSERT_NE(Zembra::GUI::PopupConfirm::Create("Over home", [] {}), nullptr);
    Steps(60);  // the dialog's opening
    const eng::FramePixels after = window_->ReadPixels();
    EXPECT_TRUE(light(after.At(cx, cy))) << "the dialog's panel is not drawn over the screen";
    EXPECT_GT(PixelsUnlike(after, label, kNavy), 20) << "the screen around the dialog is not drawn";
}

TEST_F(GameWindowTest, MouseEventsPlayAndDragACardOntoItsSeat) {
    ReachHome();
    eng::Node* play = nullptr;
    for (const auto& node : HomePanel::Instance->playBtn)
        if (node->ActiveInHierarchy()) play = node.Get();
    ASSERT_NE(play, nullptr);
    Click(CentreOf(play));
    ASSERT_TRUE(StepUntil([] { return LevelControl::LevelControlInstance.Live() && ScreenPlay::ScreenPlayInstance.Live(); }));
    Steps(30);  // the screen's opening; the strip lays out its cards

    Seat* seat = nullptr;
    for (eng::Node* child : LevelControl::LevelControlInstance->GetNode()->Children())
        if (auto* s = child->GetComponent<Seat>(); s && s->isEmpty && !s->Character.empty()) seat = s;
    ASSERT_NE(seat, nullptr);
    UICharacter* card = ScreenPlay::ScreenPlayInstance->characterViews->Card(seat->Character);
    ASSERT_NE(card, nullptr);
    // The card shows its character's portrait on the card's light panel.
    const Box avatar = BoxOf(card->Avatar->GetNode());
    const int avatarArea = (avatar.x1 - avatar.x0) * (avatar.y1 - avatar.y0);
    EXPECT_GT(PixelsUnlike(window_->ReadPixels(), avatar, kCream), avatarArea / 3) << "no portrait on the card";

    // A dragged card rides above the finger (the finger rule of the headless drop tests).
    const Vec3 seatAt = seat->GetNode()->Position();
    const Vec3 seatPixel = eng::Camera::Main()->WorldToScreenPoint(seatAt);
    const Box seatBox{static_cast<int>(seatPixel.x) - 10, static_cast<int>(seatPixel.y) - 10,
                      static_cast<int>(seatPixel.x) + 10, static_cast<int>(seatPixel.y) + 10};
    const eng::FramePixels emptySeat = window_->ReadPixels();
    EXPECT_GT(PixelsUnlike(emptySeat, seatBox, kNavy, 10), 300) << "the empty seat is not drawn";
    const Vec3 finger = eng::Camera::Main()->WorldToScreenPoint({seatAt.x, playtest::FingerWorldY(seatAt.y), 0});
    Drag(CentreOf(card->GetNode()), {finger.x, finger.y});
    Steps(30);
    EXPECT_FALSE(seat->isEmpty) << seat->Character << "'s seat is still empty";
    EXPECT_TRUE(card->isSited);
    // Where the seat's mark was, the character's portrait is drawn now.
    const eng::FramePixels filledSeat = window_->ReadPixels();
    int changed = 0;
    for (int y = seatBox.y0; y < seatBox.y1; ++y)
        for (int x = seatBox.x0; x < seatBox.x1; ++x)
            changed += PixelsUnlike(filledSeat, {x, y, x + 1, y + 1}, emptySeat.At(x, y), 20);
    EXPECT_GT(changed, 200) << "the filled seat does not show " << seat->Character;
}

}  // namespace
