/*
 * Plays an overlay in two halves, "In" and "out", with the caller's action run between them while
 * the overlay is still up. Create makes the single instance and Open starts the timers, which
 * count from the opening. With autoOpen the timers also play "out" and close the popup; without it
 * the overlay stays until CloseManual is called.
 */
#include "play/popups/popup_transition.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_template.hpp"

eng::Handle<PopupTransition> PopupTransition::Instance;

namespace {

constexpr float kActionDelay = 1;
// Counted from the opening, not from the action: kActionDelay 1 plus kOutSeconds 1 gives 2. Change
// one of those and this must follow, or "out" is cut short or its end lingers.
constexpr float kAutoCloseDelay = 2;
constexpr float kManualCloseDelay = 1;
constexpr float kInSeconds = 1;
constexpr float kOutSeconds = 1;

std::unique_ptr<eng::Node> BuildTransition() {
    auto t = MakePopupTemplate<PopupTransition>("PopupTransition", PopupTemplateSettings{});
    auto* skeleton = t.root->CreateChild("Skeleton")->AddComponent<eng::SkeletonAnimation>();
    skeleton->AddAnimationData("In", kInSeconds);
    skeleton->AddAnimationData("out", kOutSeconds);
    t.popup->skeletonGraphic = skeleton;
    t.popup->Colors = {eng::Color::White(), eng::Color(1, 0.8f, 0.3f), eng::Color(1, 0.35f, 0.35f)};
    return std::move(t.root);
}

}  // namespace

void PopupTransition::RegisterTemplate() {
    eng::Resources::RegisterTemplate(GamePopupManager::TemplatePath("PopupTransition"), BuildTransition);
}

bool PopupTransition::Create(int levelMode, std::function<void()> closeDone, bool autoOpen) {
    // A refused request drops closeDone as well, so the caller has to check for false if its
    // action must happen.
    if (Instance.Live()) return false;
    PopupTransition* popup = GamePopupManager::Create<PopupTransition>("PopupTransition");
    if (!popup) return false;
    Instance = popup;
    popup->Open(levelMode, std::move(closeDone), autoOpen);
    return true;
}

void PopupTransition::Open(int levelMode, std::function<void()> closeDone, bool autoOpen) {
    if (eng::SkeletonAnimation* skeleton = skeletonGraphic.Get()) {
        // A mode outside the list keeps the current tint. With the three template colours, modes 0
        // to 2 are tinted, while -1 and 3 are not.
        if (levelMode >= 0 && levelMode < static_cast<int>(Colors.size()))
            skeleton->SetTint(Colors[static_cast<size_t>(levelMode)]);
        skeleton->SetAnimation(0, "In", false);
    }
    eng::Handle<PopupTransition> self(this);
    // The action does not depend on the skeleton, so it runs even when none is set. The popup is
    // looked up through the handle after closeDone, because the action may have destroyed it.
    Utils::DoAction(this, [self, closeDone = std::move(closeDone), autoOpen] {
        if (closeDone) eng::CallLogged("PopupTransition closeDone", closeDone);
        if (PopupTransition* p = self.GetLive(); p && autoOpen) p->PlayOut();
    }, kActionDelay);
    if (autoOpen)
        Utils::DoAction(this, [self] { if (PopupTransition* p = self.GetLive()) p->OnClose(); }, kAutoCloseDelay);
}

void PopupTransition::PlayOut() {
    if (eng::SkeletonAnimation* skeleton = skeletonGraphic.Get()) skeleton->SetAnimation(0, "out", false);
}

void PopupTransition::CloseManual() {
    PlayOut();
    eng::Handle<PopupTransition> self(this);
    Utils::DoAction(this, [self] { if (PopupTransition* p = self.GetLive()) p->OnClose(); }, kManualCloseDelay);
}
