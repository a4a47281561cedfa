// The template "UI/Popups/PopupEndGame": a win group (the gold or the no-gold note, continue and
// the rewarded continue, three fireworks) and a lose group (retry, home).

#include <string>

#include "play/play_widgets.hpp"
#include "play/popups/popup_end_game.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

using play::widgets::Widget;

// Passed as the template's timeDelayDestroy setting, in seconds.
constexpr float kHideDelay = 0.3f;
constexpr int kFireworks = 3;
constexpr eng::Vec2 kLabelSize = {600, 80};

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position) {
    return play::widgets::Label(parent, std::move(name), position, kLabelSize);
}

/// A group drawn on the light panel art, so its labels read dark over the play screen.
eng::Node* PanelGroup(eng::Node* root, std::string name) {
    return template_parts::ArtImage(root, std::move(name), {0, 0}, {900, 1200}, template_parts::kPanelSprite)
        ->GetNode();
}

// Builds the win side and stores a handle to each part the popup drives later in its public
// fields, so the popup never looks nodes up by name. A part added here without filling its field
// stays out of the popup's reach.
void BuildWinGroup(eng::Node* root, PopupEndGame* popup) {
    eng::Node* win = PanelGroup(root, "winGroup");
    popup->winGroup = win;
    eng::Node* hasGold = Widget(win, "hasGoldGroup", {0, 100}, {800, 300});
    popup->hasGoldGroup = hasGold;
    popup->rewardGoldClaim = Label(hasGold, "rewardGoldClaim", {0, 60});
    popup->rewardGoldClaimX3 = Label(hasGold, "rewardGoldClaimX3", {0, -60});
    // Takes the same place and size as hasGoldGroup, and neither is hidden here, so the popup has
    // to pick one when it opens or the two overlap.
    popup->noGoldGroup = Widget(win, "noGoldGroup", {0, 100}, {800, 300});
    play::widgets::Button(win, "continueBtn", {-180, -300}, "Continue", popup, &PopupEndGame::OnContinueNormal);
    play::widgets::Button(win, "continueX5Btn", {180, -300}, "x5", popup, &PopupEndGame::OnContinueX3Reward);
    for (int i = 0; i < kFireworks; ++i) {
        // The x position steps by 300 from the left: i = 0, 1, 2 gives -300, 0, 300, a row centred
        // above the panel's middle.
        eng::Node* firework = Widget(win, "phaoBong" + std::to_string(i), {-300.0f + 300.0f * i, 450}, {200, 200});
        // Starts hidden, so a firework shows once something activates it through phaoBongs.
        firework->SetActive(false);
        popup->phaoBongs.emplace_back(firework);
    }
}

void BuildLoseGroup(eng::Node* root, PopupEndGame* popup) {
    eng::Node* lose = PanelGroup(root, "loseGroup");
    popup->loseGroup = lose;
    play::widgets::Button(lose, "retryBtn", {-180, -300}, "Retry", popup, &PopupEndGame::OnRetry);
    play::widgets::Button(lose, "homeBtn", {180, -300}, "Home", popup, &PopupEndGame::OnHome);
}

// Both groups are built at the same centre and left as they are; choosing between win and lose is
// up to the popup. t.popup is a plain pointer to the popup belonging to this template, used here
// just to fill fields and bind buttons.
std::unique_ptr<eng::Node> BuildEndGame() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    auto t = MakePopupTemplate<PopupEndGame>("PopupEndGame", settings);
    BuildWinGroup(t.root.get(), t.popup);
    BuildLoseGroup(t.root.get(), t.popup);
    // The move is required: root is a member of t, so the return would not move it by itself, and
    // a unique_ptr cannot be copied.
    return std::move(t.root);
}

}  // namespace

void PopupEndGame::RegisterTemplate() { RegisterPopupTemplate("PopupEndGame", BuildEndGame); }
