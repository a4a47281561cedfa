#pragma once
// The play screen's parts on an overlay canvas of a 1080 x 1920 screen: the event system, a UI
// camera of size 10 at the origin (so world (x, y) is pixel (540 + 96 x, 960 + 96 y)), the card
// strip (600 x 200 at pixels 240..840 across, 160..360 up, slots 200 wide) with its arrows, the
// clue list and the play controller.

#include <memory>
#include <string>
#include <vector>

#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/ui.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "tests/play/finger_rule.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

namespace playtest {

using eng::Vec2;

constexpr float kSlot = 200;  // slot width, pixels; the strip's viewport is 600 wide

inline const eng::Color kStripe1{0.9f, 0.8f, 0.7f, 1};
inline const eng::Color kStripe2{0.2f, 0.3f, 0.4f, 1};

// The row template: text, one complete mark, the eraser button and icon, a background.
inline std::shared_ptr<eng::TemplateAsset> RowTemplate() {
    auto root = eng::Node::CreateDetached("ClueRow");
    auto* text = root->CreateChild("Text")->AddComponent<eng::Text>();
    auto* story = root->AddComponent<UIStoryText>();
    story->text = text;
    auto* row = root->AddComponent<UIClue>();
    row->clueText = story;
    row->completeClues.emplace_back(root->CreateChild("Done"));
    row->eraserButton = root->CreateChild("EraserButton");
    row->iconEraser = root->CreateChild("IconEraser");
    row->bg1 = root->CreateChild("Bg")->AddComponent<eng::Image>();
    row->color1 = kStripe1;
    row->color2 = kStripe2;
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

// The heart template: a heart with its two marks.
inline std::shared_ptr<eng::TemplateAsset> LifeTemplate() {
    auto root = eng::Node::CreateDetached("Life");
    root->AddComponent<eng::RectTransform>()->SetSizeDelta({64, 64});
    auto* life = root->AddComponent<UILife>();
    life->icon = root->CreateChild("Icon")->AddComponent<eng::Image>();
    life->iconExtra = root->CreateChild("IconExtra")->AddComponent<eng::Image>();
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

// The slot template: a slot rectangle holding the card (image, canvas, dragger, avatar, name).
inline std::shared_ptr<eng::TemplateAsset> SlotTemplate() {
    auto root = eng::Node::CreateDetached("Slot");
    auto* rt = root->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetSizeDelta({kSlot, 150});
    auto* slot = root->AddComponent<UICharacterSlot>();
    eng::Node* cardNode = root->CreateChild("Card");
    cardNode->AddComponent<eng::RectTransform>()->SetSizeDelta({kSlot, 150});
    cardNode->AddComponent<eng::Image>();
    auto* canvas = cardNode->AddComponent<eng::Canvas>();
    canvas->SetOverrideSorting(true);
    auto* card = cardNode->AddComponent<UICharacter>();
    auto* dragger = cardNode->AddComponent<UICharacterDragger>();
    eng::Node* avatar = cardNode->CreateChild("Avatar");
    avatar->AddComponent<eng::RectTransform>();
    card->Avatar = avatar->AddComponent<eng::Image>();
    eng::Node* name = cardNode->CreateChild("Name");
    name->AddComponent<eng::RectTransform>();
    card->nameTxt = name->AddComponent<eng::Text>();
    card->cavas = canvas;
    slot->UICharacter = card;
    eng::Handle<UICharacter> h(card);
    dragger->OnBeginDragEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnBeginDrag(); });
    dragger->OnDragEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnDrag(); });
    dragger->OnPointerUpEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnPointerUp(); });
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

class PlayScreenTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        eng::Screen::SetSize(1080, 1920);
        scene_->CreateChild("EventSystem")->AddComponent<eng::EventSystem>();
        eng::Node* camera = eng::Node::Create("UICamera");
        camera->SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<eng::Camera>();
        cam->orthographicSize = 10;
        auto* ui = scene_->CreateChild("UIManager")->AddComponent<UIManager>();
        ui->UICamera = cam;

        eng::Node* canvas = eng::Node::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        screen_ = canvas->AddComponent<ScreenPlay>();
        // The strip: 600 x 200 at pixels 240..840 across, 160..360 up.
        eng::Node* stripNode = canvas->CreateChild("Strip");
        auto* stripRect = stripNode->AddComponent<eng::RectTransform>();
        stripRect->SetSizeDelta({600, 200});
        stripRect->SetAnchoredPosition({0, -700});
        stripNode->AddComponent<eng::Image>();
        scroll_ = stripNode->AddComponent<eng::ScrollRect>();
        scroll_->vertical = false;
        scroll_->inertia = false;
        scroll_->movementType = eng::ScrollRect::MovementType::Clamped;
        eng::Node* grid = stripNode->CreateChild("Grid");
        auto* gridRect = grid->AddComponent<eng::RectTransform>();
        gridRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        gridRect->SetPivot({0, 0.5f});
        scroll_->SetContent(gridRect);
        views_ = stripNode->AddComponent<UICharacterViews>();
        views_->grid = grid;
        views_->seatHolders = canvas->CreateChild("SeatHolders");
        views_->characterSlotTemplate = SlotTemplate();
        views_->scrollRect = scroll_;
        auto* arrows = stripNode->AddComponent<UICharacterScrollViewVisibleItems>();
        arrows->scrollRect = scroll_;
        arrows->uiCharacterViews = views_;
        arrows->arrowLeft = canvas->CreateChild("ArrowLeft");
        arrows->arrowRight = canvas->CreateChild("ArrowRight");
        views_->uiCharacterScrollViewVisibleItems = arrows;
        screen_->characterViews = views_;
        clues_ = screen_->GetNode()->CreateChild("Clues")->AddComponent<UIClueViews>();
        clues_->gird = clues_->GetNode()->CreateChild("Rows");
        clues_->clueTemplate = RowTemplate();
        screen_->clueViews = clues_;
        control_ = scene_->CreateChild("GameControl")->AddComponent<GameControl>();
        eng::Node* heartsNode = canvas->CreateChild("Hearts");
        hearts_ = heartsNode->AddComponent<UIHealthViews>();
        hearts_->rectTransform = heartsNode->AddComponent<eng::RectTransform>();
        hearts_->grid = heartsNode->CreateChild("Grid");
        hearts_->layerOnTop = canvas->CreateChild("LayerOnTop");
        hearts_->lifeTemplate = LifeTemplate();
        screen_->healthViews = hearts_;
    }

    // Builds the strip from `names` (in that order) and lays the slots out side by side.
    void Build(const std::vector<std::string>& names) {
        views_->Clear();
        Step();  // the old slots go at the end of the frame
        for (const std::string& n : names) views_->AddCharacter(n);
        views_->InitAllUICharacter();
        eng::RectTransform* grid = eng::RectTransform::Of(views_->grid.Get());
        grid->SetSizeDelta({kSlot * static_cast<float>(names.size()), 200});
        int i = 0;
        for (eng::Node* slot : views_->grid->Children())
            eng::RectTransform::Of(slot)->SetAnchoredPosition({kSlot / 2 + kSlot * static_cast<float>(i++), 0});
        views_->SetScrollViewVisibleItems();
        views_->SetScrollLeftSide();
        Step();
    }
    std::vector<std::string> StripOrder() const {
        std::vector<std::string> out;
        for (eng::Node* slot : views_->grid->Children())
            out.push_back(slot->GetComponent<UICharacterSlot>()->UICharacter->Character);
        return out;
    }
    UICharacter* Card(const std::string& name) const { return views_->Card(name); }
    // The screen point of world (x, y) through the UI camera.
    static Vec2 ScreenOf(float x, float y) { return {540 + 96 * x, 960 + 96 * y}; }
    // The finger point that holds a dragged card over world (x, y).
    static Vec2 FingerFor(float x, float y) { return ScreenOf(x, FingerWorldY(y)); }
    // Drags the card in strip slot `slot` onto world (x, y) through the event system and releases it.
    void DragOnto(int slot, float x, float y) {
        const Vec2 press{240 + kSlot / 2 + kSlot * static_cast<float>(slot), 260};
        eng::Input::PressTouch(0, press);
        Step();
        eng::Input::MoveTouch(0, press + Vec2{0, 6});
        Step();
        eng::Input::MoveTouch(0, press + Vec2{0, 20});
        Step();
        eng::Input::MoveTouch(0, FingerFor(x, y));
        Steps(6);
        eng::Input::ReleaseTouch(0);
        Step();
    }
    // The screen point of the first slot's centre.
    static Vec2 FirstSlot() { return {240 + kSlot / 2, 260}; }

    ScreenPlay* screen_ = nullptr;
    eng::ScrollRect* scroll_ = nullptr;
    UICharacterViews* views_ = nullptr;
    UIClueViews* clues_ = nullptr;
    GameControl* control_ = nullptr;
    UIHealthViews* hearts_ = nullptr;
};

}  // namespace playtest
