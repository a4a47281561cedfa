// The templates of the out-of-lives and quit-level popups, which share the give-up group.

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/resources.hpp"
#include "play/play_widgets.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_quit_level.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

using play::widgets::Label;
using play::widgets::Panel;
using play::widgets::Widget;

constexpr float kHideDelay = 0.3f;
constexpr int kLifeIcons = 3;
/// The icon of the lives (energy) the resource bar shows too.
constexpr const char* kEnergyIcon = "UI/Icons/TheLuc";

// Shared by both builders, so the two popups get the same destroy delay.
PopupTemplateSettings Settings() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    return settings;
}

/// The give-up group: its text and the three warnings, hidden until revealed.
QuitLevelGroup* AddQuitGroup(eng::Node* parent, const std::string& name) {
    eng::Node* node = Widget(parent, name, {0, 0}, {800, 700});
    auto* group = node->AddComponent<QuitLevelGroup>();
    group->warningLb = Label(node, "warningLb", {0, 280}, {760, 100});
    group->warningLb->SetText("If you give up now, you lose:");
    // The three rows sit at y 140, 10 and -120: 130 apart with a height of 110, which leaves gaps
    // of 20.
    eng::Node* climb = Panel(node, "jackpotStreak", {0, 140}, {700, 110})->GetNode();
    // A child of the streak row, so it is shown and hidden together with it.
    group->streakLevelLb = Label(climb, "streakLevelLb", {250, 0}, {160, 90});
    group->jackpotStreak = climb;
    group->extraLife = Panel(node, "extraLife", {0, 10}, {700, 110})->GetNode();
    group->energy = Panel(node, "energy", {0, -120}, {700, 110})->GetNode();
    for (eng::Node* warning : {group->jackpotStreak.Get(), group->extraLife.Get(), group->energy.Get()})
        warning->SetActive(false);
    return group;
}

// Builds two views of equal size at the same spot, outOfLife and quitLevel, and leaves quitLevel
// inactive so that they do not cover each other at first. The parts are stored in the popup
// component as they are made.
std::unique_ptr<eng::Node> BuildOutOfLives() {
    auto t = MakePopupTemplate<PopupOutOfLives>("PopupOutOfLives", Settings());
    t.popup->sound = eng::Resources::Load<eng::AudioClip>("Sounds/Lose");
    eng::Node* box = Panel(t.root.get(), "bg", {0, 0}, {900, 1200})->GetNode();
    eng::Node* lives = Widget(box, "lifeIcons", {0, 420}, {600, 140});
    // Centres the icons on their parent: for i = 0, 1 and 2 the x positions are -180, 0 and 180. A
    // different kLifeIcons needs a different start offset.
    for (int i = 0; i < kLifeIcons; ++i)
        t.popup->lifeIcons.emplace_back(
            play::widgets::Icon(lives, "Life" + std::to_string(i), {-180.0f + 180.0f * i, 0}, {120, 120}, kEnergyIcon)
                ->GetNode());
    eng::Node* playOn = Widget(box, "outOfLife", {0, 0}, {800, 700});
    eng::Button* gold =
        play::widgets::Button(playOn, "btnPlayOnNormal", {-180, 100}, "", t.popup, &PopupOutOfLives::OnPlayOnNormal);
    t.popup->priceGoldPlayOn = Label(gold->GetNode(), "priceGoldPlayOn", {30, 0}, {200, 80});
    play::widgets::Button(playOn, "btnPlayOnAds", {180, 100}, "", t.popup, &PopupOutOfLives::OnPlayOnAds);
    // The handler belongs to PopupBundleBase while the owner is a PopupOutOfLives; Button takes
    // the two types separately, so inherited members can be bound.
    t.popup->welcomeBundle =
        play::widgets::Button(playOn, "welcomeBundle", {0, -150}, "", t.popup, &PopupBundleBase::OnWelcomeBundle)
            ->GetNode();
    // Occupies the same place as welcomeBundle, so it starts inactive and only one of the two
    // shows.
    t.popup->masterBundle =
        play::widgets::Button(playOn, "masterBundle", {0, -150}, "", t.popup, &PopupBundleBase::OnMasterBundle)
            ->GetNode();
    t.popup->masterBundle->SetActive(false);
    t.popup->outOfLife = playOn;
    QuitLevelGroup* group = AddQuitGroup(box, "quitLevel");
    group->GetNode()->SetActive(false);
    t.popup->quitLevel = group;
    // Attached to the box rather than to either view, so switching the views does not hide it.
    play::widgets::Button(box, "btnLetMeFail", {0, -480}, "", t.popup, &PopupOutOfLives::OnLetMeFail);
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(t.root);
}

// The give-up group is this popup's main content, so here it stays active from the start.
std::unique_ptr<eng::Node> BuildQuitLevel() {
    auto t = MakePopupTemplate<PopupQuitLevel>("PopupQuitLevel", Settings());
    eng::Node* box = Panel(t.root.get(), "bg", {0, 0}, {900, 1100})->GetNode();
    t.popup->quitLevelGroup = AddQuitGroup(box, "quitLevelGroup");
    play::widgets::Button(box, "btnQuit", {-180, -440}, "", t.popup, &PopupQuitLevel::OnQuit);
    play::widgets::Button(box, "btnClose", {180, -440}, "", t.popup, &GamePopupBase::OnClose);
    return std::move(t.root);
}

}  // namespace

// Hands over the builder function itself, not a finished node tree.
void PopupOutOfLives::RegisterTemplate() { RegisterPopupTemplate("PopupOutOfLives", BuildOutOfLives); }

void PopupQuitLevel::RegisterTemplate() { RegisterPopupTemplate("PopupQuitLevel", BuildQuitLevel); }
