/*
 * Builds the widget trees of six popups in code and registers one builder function for each. A
 * builder gets a root node and its popup component from MakePopupTemplate, hangs widgets below the
 * root, stores those the popup must reach later in the popup's fields, and passes ownership of the
 * root to its caller. Handlers connected here hold a handle to the popup and do nothing once it is
 * gone.
 */
#include "ui_framework/popups/common/common_popup_templates.hpp"

#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/toggle.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"
#include "ui_framework/popups/common/popup_rating.hpp"
#include "ui_framework/popups/common/popup_tos.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace {

using namespace Zembra::GUI;

// Close animations last this long before the hide; the closing mark keeps buttons from acting
// twice meanwhile, and a toast shown again in that time takes itself back.
constexpr float kHideDelay = 0.3f;

PopupTemplateSettings CommonSettings() {
    PopupTemplateSettings settings;
    settings.timeDelayDestroy = kHideDelay;
    return settings;
}

using template_parts::ArtImage;
using template_parts::Label;
using template_parts::Widget;

// Takes no sprite, unlike ArtImage, so the image keeps whatever the component starts with.
eng::Image* Panel(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    return Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
}

/// A button with an image and a label child named "Label"; `onClick` runs on the popup copy.
template <class T>
eng::Button* MakeButton(eng::Node* parent, std::string name, eng::Vec2 position, T* popup, void (T::*handler)()) {
    // The label is 20 units smaller than the image in both directions, which leaves a margin
    // around the text.
    eng::Image* image = ArtImage(parent, std::move(name), position, {300, 110}, template_parts::kButtonSprite);
    auto* button = image->GetNode()->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    Label(image->GetNode(), "Label", {0, 0}, {280, 90});
    // A null handler leaves the button without a listener, for popups that connect their buttons
    // themselves.
    if (handler)
        button->onClick.Add([h = eng::Handle<T>(popup), handler] {
            if (T* p = h.Get()) (p->*handler)();
        });
    return button;
}

std::unique_ptr<eng::Node> BuildMessage() {
    auto t = MakePopupTemplate<PopupMessage>("PopupMessage", CommonSettings());
    eng::Node* box = ArtImage(t.root.get(), "bg", {0, 0}, {900, 160}, template_parts::kPanelSprite)->GetNode();
    t.popup->lblMessage = Label(box, "lblMessage", {0, 0}, {860, 140});
    t.popup->showTime = 2;
    // The move must be spelled out: root is a member of a local, which a return statement does not
    // move implicitly, and a unique_ptr cannot be copied.
    return std::move(t.root);
}

std::unique_ptr<eng::Node> BuildConfirm() {
    auto t = MakePopupTemplate<PopupConfirm>("PopupConfirm", CommonSettings());
    eng::Node* box = ArtImage(t.root.get(), "bg", {0, 0}, {860, 620}, template_parts::kPanelSprite)->GetNode();
    t.popup->titleText = Label(box, "titleText", {0, 240}, {800, 80}, 44);
    t.popup->lblContent = Label(box, "lblContent", {0, 40}, {780, 300});
    eng::Node* group = Widget(box, "btnGrp", {0, -220}, {760, 120});
    // The group arranges the buttons, which is why both are created at {0, 0}. Two widths of 300
    // plus the spacing of 40 make 640, which fits the group's 760.
    auto* layout = group->AddComponent<eng::HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    // Kept on the popup because PopupConfirm::Init sets the arrangement order through it.
    t.popup->btnGrp = layout;
    // The dialog binds the two buttons to their roles in Init.
    t.popup->btnAccept = MakeButton<PopupConfirm>(group, "btnAccept", {0, 0}, t.popup, nullptr);
    // PopupConfirm is named explicitly for both buttons because T cannot be deduced from a nullptr
    // handler.
    t.popup->btnCancel = MakeButton<PopupConfirm>(group, "btnCancel", {0, 0}, t.popup, nullptr);
    return std::move(t.root);
}

std::unique_ptr<eng::Node> BuildNetworkLoading() {
    auto t = MakePopupTemplate<PopupNetworkLoading>("PopupNetworkLoading", CommonSettings());
    // There is no background panel in this popup; the image and the label hang directly from the
    // root.
    t.popup->spLoading = Panel(t.root.get(), "spLoading", {0, 60}, {140, 140});
    t.popup->lbLoading = Label(t.root.get(), "lbLoading", {0, -80}, {800, 80});
    return std::move(t.root);
}

std::unique_ptr<eng::Node> BuildAdLoading() {
    auto t = MakePopupTemplate<PopupAdLoading>("PopupAdLoading", CommonSettings());
    // The returned image is dropped because PopupAdLoading has no field for it.
    Panel(t.root.get(), "spLoading", {0, 0}, {140, 140});
    return std::move(t.root);
}

std::unique_ptr<eng::Node> BuildRating() {
    auto t = MakePopupTemplate<PopupRating>("PopupRating", CommonSettings());
    eng::Node* box = ArtImage(t.root.get(), "bg", {0, 0}, {860, 620}, template_parts::kPanelSprite)->GetNode();
    eng::Node* row = Widget(box, "stars", {0, 60}, {700, 130});
    for (int i = 0; i < 5; ++i) {
        // The slots sit 140 apart, at x = -280, -140, 0, 140 and 280. Each is 120 wide, so the
        // gaps are 20 and the row spans 680 of its parent's 700.
        eng::Image* slot = Panel(row, "Star" + std::to_string(i), {-280.0f + 140.0f * i, 0}, {120, 120});
        auto* toggle = slot->GetNode()->AddComponent<eng::Toggle>();
        toggle->SetTargetGraphic(slot);
        eng::Image* lit = Panel(slot->GetNode(), "On", {0, 0}, {120, 120});
        // Only the "On" child goes into the list, not the slot that carries the toggle. Entries
        // are added in loop order, so ListStars[i] belongs to the toggle that reports i; changing
        // the order would light the wrong star.
        t.popup->ListStars.emplace_back(lit->GetNode());
        // The new toggle state is ignored and only the index is passed on, so switching a star off
        // reports the same as switching it on. The index is captured by value, which gives each
        // star its own.
        toggle->onValueChanged.Add([h = eng::Handle<PopupRating>(t.popup), i](bool) {
            if (PopupRating* p = h.Get()) p->OnStarToggleChanged(i);
        });
    }
    t.popup->btnRate = MakeButton(box, "btnRate", {0, -200}, t.popup, &PopupRating::OnRateClick);
    return std::move(t.root);
}

std::unique_ptr<eng::Node> BuildToS() {
    auto t = MakePopupTemplate<PopupToS>("PopupToS", CommonSettings());
    eng::Node* box = ArtImage(t.root.get(), "bg", {0, 0}, {900, 1200}, template_parts::kPanelSprite)->GetNode();
    // Parented to the box rather than to a group, so it stays visible whichever of the two groups
    // below is active.
    MakeButton(box, "btnBack", {-330, 520}, t.popup, &PopupToS::OnBack);

    eng::Node* terms = Widget(box, "grpTos", {0, -40}, {860, 1040});
    Label(terms, "lblTerms", {0, 200}, {800, 500});
    MakeButton(terms, "btnDetail", {0, -200}, t.popup, &PopupToS::OnDetailClick);
    MakeButton(terms, "btnAccept", {0, -380}, t.popup, &PopupToS::OnClose);
    t.popup->grpTos = terms;

    // Has the same position and size as grpTos, so the two overlap and only one should be active
    // at a time; the template starts with the terms.
    eng::Node* detail = Widget(box, "grpDetail", {0, -40}, {860, 1040});
    Label(detail, "lblDetail", {0, 200}, {800, 500});
    MakeButton(detail, "btnTOS", {0, -200}, t.popup, &PopupToS::OnTOSClick);
    MakeButton(detail, "btnPolicy", {0, -380}, t.popup, &PopupToS::OnPolicyClick);
    detail->SetActive(false);
    t.popup->grpDetail = detail;
    return std::move(t.root);
}

}  // namespace

// Hands over the builder functions, not finished trees. The names must match those given to
// GamePopupManager::Create, as PopupConfirm and PopupAdLoading do with theirs.
void RegisterCommonPopupTemplates() {
    RegisterPopupTemplate("PopupMessage", BuildMessage);
    RegisterPopupTemplate("PopupConfirm", BuildConfirm);
    RegisterPopupTemplate("PopupNetworkLoading", BuildNetworkLoading);
    RegisterPopupTemplate("PopupAdLoading", BuildAdLoading);
    RegisterPopupTemplate("PopupRating", BuildRating);
    RegisterPopupTemplate("PopupToS", BuildToS);
}
