// The template of the tutorial manager: a full-layer node holding the two in-level overlays,
// each hidden until its tutorial begins. The overlays let every tap through to the play screen.

#include "engine/scene/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "play/play_widgets.hpp"
#include "play/tutorial/tutorial_manager.hpp"

namespace {

void FillLayer(eng::Node* node) { node->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

/// An overlay with its hand at `hand` (from the layer's centre), hidden.
TutorialBase* Overlay(eng::Node* root, const char* name, eng::Vec2 hand) {
    eng::Node* node = root->CreateChild(name);
    FillLayer(node);
    auto* overlay = node->AddComponent<TutorialBase>();
    eng::Image* image = play::widgets::Icon(node, "Hand", hand, {160, 160}, "UI/Tutorial/Hand");
    image->SetRaycastTarget(false);
    overlay->handObject = image->GetNode();
    node->SetActive(false);
    return overlay;
}

std::unique_ptr<eng::Node> BuildTutorialManager() {
    auto root = eng::Node::CreateDetached("TutorialManager");
    FillLayer(root.get());
    auto* manager = root->AddComponent<TutorialManager>();
    // Tutorial 1 points at the card strip, tutorial 2 at the clue list.
    manager->Tutorials.emplace_back(Overlay(root.get(), "Tutorial1", {0, -700}));
    manager->Tutorials.emplace_back(Overlay(root.get(), "Tutorial2", {0, 300}));
    return root;
}

}  // namespace

void TutorialManager::RegisterTemplate() {
    eng::Resources::RegisterTemplate("UI/Tutorial/TutorialManager", BuildTutorialManager);
}
