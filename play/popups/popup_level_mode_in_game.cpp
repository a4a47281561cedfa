/*
 * Builds and shows a short-lived badge with one coloured mark per level mode. The template builder
 * creates the marks in mode order, and Create relies on that order: it opens a popup from the
 * registered template, switches the marks by index and schedules the close. RegisterTemplate
 * therefore has to run before the first Create.
 */
#include "play/popups/popup_level_mode_in_game.hpp"

#include <memory>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_template.hpp"

eng::Handle<PopupLevelModeInGame> PopupLevelModeInGame::Instance;

namespace {

// The badge of one mode: its art and its name, centred.
eng::Node* ModeMark(eng::Node* parent, const std::string& name, const eng::Color& colour) {
    eng::Node* node = parent->CreateChild(name);
    auto* rect = node->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta({600, 200});
    auto* art = node->AddComponent<eng::Image>();
    art->SetColor(colour);
    // The badge lies over the play screen, so neither its art nor its text may catch touches meant
    // for what is beneath.
    art->SetRaycastTarget(false);
    eng::Node* label = node->CreateChild("Label");
    label->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<eng::Text>();
    text->SetText(name);
    text->SetFontSize(64);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return node;
}

// The position in modes is the mode number: Normal 0, Hard 1, VeryHard 2. A new mode has to be
// appended in the same order, or Create lights the wrong mark.
std::unique_ptr<eng::Node> BuildBadge() {
    auto t = MakePopupTemplate<PopupLevelModeInGame>("PopupLevelModeInGame");
    t.popup->modes.emplace_back(ModeMark(t.root.get(), "Normal", eng::Color::White()));
    // A braced list is evaluated left to right, so Hard is created and stored before VeryHard.
    for (eng::Node* mark : {ModeMark(t.root.get(), "Hard", eng::Color(1, 0.8f, 0.3f)),
                            ModeMark(t.root.get(), "VeryHard", eng::Color(1, 0.35f, 0.35f))}) {
        mark->SetActive(false);
        t.popup->modes.emplace_back(mark);
    }
    return std::move(t.root);
}

}  // namespace

void PopupLevelModeInGame::RegisterTemplate() { RegisterPopupTemplate("PopupLevelModeInGame", BuildBadge); }

PopupLevelModeInGame* PopupLevelModeInGame::Create(int levelMode) {
    PopupLevelModeInGame* popup = GamePopupManager::Create<PopupLevelModeInGame>("PopupLevelModeInGame");
    if (!popup) return nullptr;
    Instance = popup;
    // With levelMode 2, index 1 goes off and index 2 goes on. Mode 0, or a number past the end,
    // turns off the marks from index 1 up.
    for (size_t i = 1; i < popup->modes.size(); ++i)
        if (eng::Node* mark = popup->modes[i].Get()) mark->SetActive(static_cast<int>(i) == levelMode);
    // The delayed action holds a handle rather than the pointer, because the popup may be gone
    // before the time is up. It captures its own badge and not Instance, which a later Create
    // overwrites.
    eng::Handle<PopupLevelModeInGame> self(popup);
    Utils::DoAction(popup, [self] { if (PopupLevelModeInGame* p = self.GetLive()) p->OnClose(); }, kShowSeconds);
    return popup;
}
