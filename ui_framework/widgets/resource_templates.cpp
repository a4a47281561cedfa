/*
 * Builds in code the node trees for the resource bar, the flying icons, their controller and two
 * reward popups. RegisterResourceTemplates binds each builder to the key that other code loads it
 * by. A builder creates a detached root, adds components, wires their handles to the child nodes
 * and hands over ownership of the root. Small helpers make the shared pieces: icons, buttons,
 * counters and sorting canvases. The controller loads the flying icons by key, so the constants
 * below serve both registration and lookup.
 */
#include "ui_framework/widgets/resource_templates.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "ui_framework/effects/fly_resource.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/popups/popup_template.hpp"
#include "ui_framework/widgets/resource_bar.hpp"
#include "ui_framework/widgets/resource_display.hpp"

namespace {

using Zembra::GUI::PopupNhanThuongChung;

// Each key is used twice, to register the template and to load it for the controller, so both uses
// must stay on the same constant.
constexpr const char* kFlyGold = "UI/Common/FlyGold";
constexpr const char* kFlyTheLuc = "UI/Common/FlyTheLuc";
constexpr const char* kFlyStoryTicket = "UI/Common/FlyStoryTicket";
// The icons and the bar draw over the screens, the flying icons over the popups too.
constexpr int kBarSortingOrder = 50;
constexpr int kFlightSortingOrder = 200;

using template_parts::Label;
using template_parts::Widget;

eng::Image* Icon(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, const std::string& sprite) {
    auto* image = Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
    image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    // Icons are decoration; as raycast targets they could take taps meant for a button beneath
    // them.
    image->SetRaycastTarget(false);
    return image;
}

/// A button with the art at `sprite`; `handler` runs on the copy of `owner`.
template <class T>
eng::Button* MakeButton(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size,
                        const std::string& sprite, T* owner, void (T::*handler)()) {
    // Unlike in Icon, the raycast target is not switched off here, because this image is the
    // surface that receives the press.
    auto* image = Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
    image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    auto* button = image->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    // Holding a handle instead of the raw owner pointer makes a click do nothing once the owner is
    // gone.
    button->onClick.Add([h = eng::Handle<T>(owner), handler] {
        if (T* p = h.Get()) (p->*handler)();
    });
    return button;
}

/// A sorting canvas over the whole parent.
void SortingCanvas(eng::Node& root, int order) {
    // Anchors from 0,0 to 1,1 with no offset or extra size stretch the root to its parent,
    // whatever the parent's dimensions.
    root.AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* canvas = root.AddComponent<eng::Canvas>();
    // Without the override the canvas would follow its parent's sorting and the order set next
    // would not place it among the other layers.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

/// A counter of the bar: icon, count label and plus button, inside `group`.
ResourceDisplay* MakeCounter(eng::Node* group, const std::string& resource, const std::string& sprite, bool isGTTG,
                             ResourceBar* bar, void (ResourceBar::*onPlus)()) {
    // The display gets a node of its own inside `group`, because ResourceBar hides that node while
    // unlimited energy runs and the rest of the group has to stay.
    eng::Node* node = Widget(group, resource + "Display", {0, 0}, {260, 90});
    auto* display = node->AddComponent<ResourceDisplay>();
    display->ResourceName = resource;
    display->isGTTG = isGTTG;
    display->icon = Icon(node, "icon", {-100, 0}, {80, 80}, sprite);
    display->lbCount = Label(node, "lbCount", {10, 0}, {140, 70});
    // The button hangs on `group`, not on the counter's node, so hiding the counter leaves it in
    // place. A null `onPlus` gives a counter without a button, as the story tickets use.
    if (onPlus) MakeButton(group, "btnAdd", {150, 0}, {60, 60}, "UI/Common/Button", bar, onPlus);
    return display;
}

// ResourceBar finds nothing by name, so every group, display and label it drives has to be
// assigned here; one left out is skipped silently at run time. The names passed to MakeCounter are
// also the record entries the displays look up, so they must match the session's data.
std::unique_ptr<eng::Node> BuildResourceBar() {
    auto root = eng::Node::CreateDetached("ResourceBar");
    SortingCanvas(*root, kBarSortingOrder);
    auto* bar = root->AddComponent<ResourceBar>();
    eng::Node* strip = Widget(root.get(), "strip", {0, 880}, {1040, 120});

    eng::Node* gold = Widget(strip, "grpGoldTicket", {-330, 0}, {340, 100});
    bar->grpGoldTicket = gold;
    bar->goldDisplay = MakeCounter(gold, "Gold", "UI/Icons/Gold", false, bar, &ResourceBar::OnBtnAddGold);

    eng::Node* energy = Widget(strip, "grpTheLuc", {30, 0}, {340, 100});
    bar->grpTheLuc = energy;
    // The `true` makes the display search the regenerating values instead of the materials, where
    // "TheLuc" would not be looked for among the former.
    bar->theLucDisplay = MakeCounter(energy, "TheLuc", "UI/Icons/TheLuc", true, bar, &ResourceBar::OnBtnAddTheLuc);
    bar->lbTheLucRemainTime = Label(energy, "lbTheLucRemainTime", {0, -60}, {240, 40}, 26);
    // Same position and size as the energy counter, with the icon at the same offset, so
    // ShowUnlimited can swap one for the other without a visible jump.
    eng::Node* unlimited = Widget(energy, "theLucUnlimited", {0, 0}, {260, 90});
    Icon(unlimited, "icon", {-100, 0}, {80, 80}, "UI/Icons/TheLuc");
    bar->lbTheLucUnlimitTime = Label(unlimited, "lbTheLucUnlimitTime", {30, 0}, {180, 70}, 30);
    // Starts hidden to match the visible counter; the first energy refresh with a usable session
    // decides which of the two stays.
    unlimited->SetActive(false);
    bar->theLucUnlimited = unlimited;

    // Sits 110 below the gold group, and with both 100 high that leaves a gap of 10.
    eng::Node* tickets = Widget(strip, "grpStoryTicket", {-330, -110}, {340, 100});
    bar->grpStoryTicket = tickets;
    bar->storyTicketDisplay = MakeCounter(tickets, "StoryTicket", "UI/Icons/StoryTicket", false, bar, nullptr);

    eng::Node* user = Widget(strip, "grpUser", {300, 0}, {110, 110});
    bar->grpUser = user;
    eng::Button* profile = MakeButton(user, "btnUser", {0, 0}, {100, 100}, "UI/Common/Panel", bar, &ResourceBar::OnUserClick);
    // The button's own node doubles as the profile widget, so the displayUserProfile hook receives
    // a node that carries an Image and a Button.
    bar->userDisplayItem = profile->GetNode();
    auto* gate = user->AddComponent<UIFeatureButton>();
    gate->featureType = FeatureType::Profile;
    gate->button = profile;
    // Being in this list is what gets the gate's CheckUnlock called whenever SyncNetworkData runs
    // with a usable session.
    bar->featureButtons.emplace_back(gate);

    eng::Node* setting = Widget(strip, "grpSettingBtn", {440, 0}, {110, 110});
    bar->grpSettingBtn = setting;
    MakeButton(setting, "btnSetting", {0, 0}, {100, 100}, "UI/Common/Button", bar, &ResourceBar::OnBtnSetting);
    return root;
}

/// A flying icon named after the material it carries; saved inactive so spare copies stay idle.
std::unique_ptr<eng::Node> MakeFlyIcon(const std::string& material, const std::string& sprite) {
    // The root's name is the material's name, so renaming it changes which material the icon
    // stands for.
    auto root = eng::Node::CreateDetached(material);
    root->AddComponent<eng::RectTransform>()->SetSizeDelta({72, 72});
    auto* image = root->AddComponent<eng::Image>();
    image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    // An icon in flight crosses buttons and must not catch their taps.
    image->SetRaycastTarget(false);
    auto* fly = root->AddComponent<FlyResource>();
    fly->randomPosRange = {160, 160};
    root->SetActive(false);
    return root;
}

// Gold reports its landed value to the controller, unlike the other icons, which ignore the value
// and only shake their target. The controller is looked up at landing time, so no reference to it
// is stored in the template, and without one the callback does nothing.
std::unique_ptr<eng::Node> BuildFlyGold() {
    auto root = MakeFlyIcon("Gold", "UI/Icons/Gold");
    root->GetComponent<FlyResource>()->onFlyingFinished.Add([](int64_t value) {
        if (SpawnResourceController* controller = SpawnResourceController::instance.Get()) controller->PlusGold(value);
    });
    return root;
}

/// An icon that bounces its counter when it lands.
std::unique_ptr<eng::Node> BuildBouncingIcon(const std::string& material, const std::string& sprite) {
    auto root = MakeFlyIcon(material, sprite);
    auto* fly = root->GetComponent<FlyResource>();
    // The handle is checked on landing because the listener may outlive the icon it was made for.
    fly->onFlyingFinished.Add([h = eng::Handle<FlyResource>(fly)](int64_t) {
        if (FlyResource* f = h.Get()) f->ShakeScaleTarget();
    });
    return root;
}

// Gold and energy have a field each, while story tickets go into the flyTools list. The three icon
// keys must be registered before this builder runs, or the loads have nothing to find.
std::unique_ptr<eng::Node> BuildSpawnResourceController() {
    auto root = eng::Node::CreateDetached("SpawnResourceController");
    SortingCanvas(*root, kFlightSortingOrder);
    auto* controller = root->AddComponent<SpawnResourceController>();
    controller->flyGold = eng::Resources::Load<eng::TemplateAsset>(kFlyGold);
    controller->flyTheLuc = eng::Resources::Load<eng::TemplateAsset>(kFlyTheLuc);
    // Added only when the load succeeds, so the list never receives a null template from here.
    if (auto tickets = eng::Resources::Load<eng::TemplateAsset>(kFlyStoryTicket)) controller->flyTools.push_back(tickets);
    controller->startScale = {0.6f, 1.0f};
    return root;
}

/// One reward entry: an icon and its label.
std::unique_ptr<eng::Node> BuildRewardCell() {
    auto root = eng::Node::CreateDetached("PhanThuongItem");
    root->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 240});
    root->AddComponent<eng::Image>()->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Common/Panel"));
    Label(root.get(), "lbAmount", {0, -80}, {190, 60}, 32);
    // The cell is a pattern to copy, so it is saved hidden and a copy has to be activated to be
    // seen.
    root->SetActive(false);
    return root;
}

// The popup is closed by a tap anywhere, so the button sits on the root and not on a child.
// Rewards are laid out in one centred row from copies of the cell built below.
std::unique_ptr<eng::Node> BuildNhanThuongChung() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = 0.3f;
    auto t = MakePopupTemplate<PopupNhanThuongChung>("PopupNhanThuongChung", settings);
    // The whole layer is the tap that the label asks for.
    auto* dim = t.root->AddComponent<eng::Image>();
    // The dim picture is also the button's target graphic, which gives the tap a surface as large
    // as the layer.
    dim->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Common/Dim"));
    auto* tap = t.root->AddComponent<eng::Button>();
    tap->SetTargetGraphic(dim);
    tap->onClick.Add([h = eng::Handle<PopupNhanThuongChung>(t.popup)] {
        if (PopupNhanThuongChung* p = h.Get()) p->OnClose();
    });
    // At their own width of 200 with a spacing of 24, four cells take 4 * 200 + 3 * 24 = 872 of
    // the 1000 available; five would need 1096 and reach past the container.
    eng::Node* container = Widget(t.root.get(), "container", {0, 60}, {1000, 260});
    auto* row = container->AddComponent<eng::HorizontalLayoutGroup>();
    row->SetSpacing(24);
    row->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    t.popup->container = container;
    // The cell is not registered under a key: this popup holds it through the shared pointer.
    t.popup->phanThuongItem = std::make_shared<eng::TemplateAsset>(BuildRewardCell());
    t.popup->tapToContinue = Label(t.root.get(), "tapToContinue", {0, -300}, {800, 70}, 34);
    // The root is a member of `t`, not a local variable, so a plain return would try to copy the
    // unique_ptr and fail to compile. The pointers wired above stay valid, since the move
    // transfers ownership without moving the node.
    return std::move(t.root);
}

// Built without the animator and without a close button. The root has to carry a CanvasGroup from
// MakePopupTemplate, because switching off its raycasts uses the component directly.
std::unique_ptr<eng::Node> BuildDisplayReward() {
    PopupTemplateSettings settings;
    settings.withAnimator = false;
    settings.timeDelayDestroy = 0.3f;
    auto t = MakePopupTemplate<PopupDisplayReward>("PopupDisplayReward", settings);
    // A display only: it never takes a tap from the screen below.
    t.root->GetComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);
    // The reward sound and the gold appearing share one clip, while claiming gold uses the click
    // sound.
    t.popup->sfxReward = eng::Resources::Load<eng::AudioClip>("Sounds/Reward");
    t.popup->goldAppear = eng::Resources::Load<eng::AudioClip>("Sounds/Reward");
    t.popup->goldClaim = eng::Resources::Load<eng::AudioClip>("Sounds/Click");
    t.popup->goldAppearInterval = 0.15f;
    t.popup->goldClaimInterval = 0.15f;
    return std::move(t.root);
}

}  // namespace

// Call this before anything loads these keys. The flying icons come first because the controller's
// builder loads them.
void RegisterResourceTemplates() {
    eng::Resources::RegisterTemplate(kFlyGold, BuildFlyGold);
    // The bouncing icons share one builder that takes arguments, so a lambda binds the material
    // and sprite to give a callable without parameters.
    eng::Resources::RegisterTemplate(kFlyTheLuc, [] { return BuildBouncingIcon("TheLuc", "UI/Icons/TheLuc"); });
    eng::Resources::RegisterTemplate(kFlyStoryTicket, [] { return BuildBouncingIcon("StoryTicket", "UI/Icons/StoryTicket"); });
    eng::Resources::RegisterTemplate("UI/Common/SpawnResourceController", BuildSpawnResourceController);
    eng::Resources::RegisterTemplate("UI/Common/ResourceBar", BuildResourceBar);
    // Popups are registered through their own function, under the same name their builder passes
    // to MakePopupTemplate.
    RegisterPopupTemplate("PopupNhanThuongChung", BuildNhanThuongChung);
    RegisterPopupTemplate("PopupDisplayReward", BuildDisplayReward);
}
