// The template "UI/Popups/PopupEndGame": a win group (the gold or the no-gold note, continue and
// the rewarded continue, three fireworks) and a lose group (retry, home).

#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "play/popups/popup_end_game.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

constexpr float kHideDelay = 0.3f;
constexpr int kFireworks = 3;

eng::Node* Box(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, std::string text = {}) {
    auto* label = Box(parent, std::move(name), position, {600, 80})->AddComponent<eng::Text>();
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

// A button that runs `handler` on the popup copy.
void Button(eng::Node* parent, std::string name, eng::Vec2 position, PopupEndGame* popup,
            void (PopupEndGame::*handler)()) {
    eng::Node* node = Box(parent, name, position, {320, 110});
    auto* image = node->AddComponent<eng::Image>();
    auto* button = node->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    Label(node, "Label", {0, 0}, std::move(name));
    button->onClick.Add([h = eng::Handle<PopupEndGame>(popup), handler] {
        if (PopupEndGame* p = h.Get()) (p->*handler)();
    });
}

void BuildWinGroup(eng::Node* root, PopupEndGame* popup) {
    eng::Node* win = Box(root, "winGroup", {0, 0}, {900, 1200});
    popup->winGroup = win;
    eng::Node* hasGold = Box(win, "hasGoldGroup", {0, 100}, {800, 300});
    popup->hasGoldGroup = hasGold;
    popup->rewardGoldClaim = Label(hasGold, "rewardGoldClaim", {0, 60});
    popup->rewardGoldClaimX3 = Label(hasGold, "rewardGoldClaimX3", {0, -60});
    popup->noGoldGroup = Box(win, "noGoldGroup", {0, 100}, {800, 300});
    Button(win, "continueBtn", {-180, -300}, popup, &PopupEndGame::OnContinueNormal);
    Button(win, "continueX5Btn", {180, -300}, popup, &PopupEndGame::OnContinueX3Reward);
    for (int i = 0; i < kFireworks; ++i) {
        eng::Node* firework = Box(win, "phaoBong" + std::to_string(i), {-300.0f + 300.0f * i, 450}, {200, 200});
        firework->SetActive(false);
        popup->phaoBongs.emplace_back(firework);
    }
}

void BuildLoseGroup(eng::Node* root, PopupEndGame* popup) {
    eng::Node* lose = Box(root, "loseGroup", {0, 0}, {900, 1200});
    popup->loseGroup = lose;
    Button(lose, "retryBtn", {-180, -300}, popup, &PopupEndGame::OnRetry);
    Button(lose, "homeBtn", {180, -300}, popup, &PopupEndGame::OnHome);
}

std::unique_ptr<eng::Node> BuildEndGame() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    auto t = MakePopupTemplate<PopupEndGame>("PopupEndGame", settings);
    BuildWinGroup(t.root.get(), t.popup);
    BuildLoseGroup(t.root.get(), t.popup);
    return std::move(t.root);
}

}  // namespace

void PopupEndGame::RegisterTemplate() { RegisterPopupTemplate("PopupEndGame", BuildEndGame); }
