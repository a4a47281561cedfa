// The update popup's template: a full-screen, top-most canvas that blocks input, a title, and
// the two button groups.
#include <limits>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "publisher_sdk/update_popup/vesmar_popup_force_update.hpp"

namespace Vesmar::VesmarCore {

namespace {

using Popup = VesmarPopupForceUpdate;

// Anchors at the parent's middle make `position` an offset from the parent's centre.
eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, std::string text) {
    auto* label = Widget(parent, std::move(name), position, size)->AddComponent<eng::Text>();
    label->SetFontSize(40);
    label->SetAlignment(eng::TextAnchor::MiddleCenter);
    // The label lies over its button, so it must not take the touches meant for the button.
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

// A button with its label; a click runs `handler` on the popup copy.
eng::Text* Button(eng::Node* parent, std::string name, eng::Vec2 position, Popup* popup, void (Popup::*handler)(),
                  std::string text) {
    eng::Node* node = Widget(parent, std::move(name), position, {320, 110});
    auto* image = node->AddComponent<eng::Image>();
    auto* button = node->AddComponent<eng::Button>();
    button->SetTargetGraphic(image);
    // The handler keeps a handle, not the raw pointer, and looks the popup up at each click; when
    // there is none, the click does nothing.
    button->onClick.Add([h = eng::Handle<Popup>(popup), handler] {
        if (Popup* p = h.Get()) (p->*handler)();
    });
    return Label(node, "Label", {0, 0}, {300, 90}, std::move(text));
}

// Builds the whole tree detached from any scene and hands its ownership to the caller.
std::unique_ptr<eng::Node> Build() {
    auto root = eng::Node::CreateDetached(Popup::kTemplate);
    // Anchors at opposite corners with zero size stretch the root over its whole parent.
    root->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(std::numeric_limits<int16_t>::max());  // above every game canvas
    root->AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(true);
    root->AddComponent<eng::Image>();  // the full-screen shade that takes every touch
    // Added before the buttons, because their click handlers and the fields filled below need this
    // component.
    auto* popup = root->AddComponent<Popup>();

    eng::Node* box = Widget(root.get(), "bg", {0, 0}, {860, 560});
    box->AddComponent<eng::Image>();
    popup->textTitle = Label(box, "textTitle", {0, 160}, {800, 160}, "A new version is available");
    // Both groups have the same place and size in the box. LoadResources picks between them on the
    // copy through ShowOkOnly or ShowOkCancel.
    eng::Node* okCancel = Widget(box, "groupOkCancel", {0, -170}, {760, 120});
    popup->groupOkCancel = okCancel;
    // Centres at -190 and 190 are 380 apart, which leaves a gap of 60 between two buttons 320
    // wide.
    popup->textUpdate = Button(okCancel, "btnUpdate", {-190, 0}, popup, &Popup::ButtonUpdate, "Update");
    popup->textCancel = Button(okCancel, "btnCancel", {190, 0}, popup, &Popup::ButtonCancel, "Later");
    eng::Node* ok = Widget(box, "groupOk", {0, -170}, {760, 120});
    popup->groupOk = ok;
    // This button shares the name "btnUpdate" with the one in the other group, so a search by name
    // alone would not tell them apart.
    popup->textUpdate1 = Button(ok, "btnUpdate", {0, 0}, popup, &Popup::ButtonUpdate, "Update");
    return root;
}

}  // namespace

// Hands over the function, not a finished tree. CorePopupForceUpdate::Init calls this before
// LoadResources asks for the template under the same key.
void VesmarPopupForceUpdate::RegisterTemplate() { eng::Resources::RegisterTemplate(kTemplate, Build); }

}  // namespace Vesmar::VesmarCore
