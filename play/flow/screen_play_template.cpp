// The template "UI/Screens/ScreenPlay": the screen of a running level on a 1080 x 1920 canvas.
// From the top: the resource bar's place, the level labels and the hearts row, the settings,
// no-ads and (in developer builds) cheat buttons, the clue list,
// the in-use banner, the board (the play area the pan limits measure), the zoom slider, the hint
// and eraser buttons, and the card strip at the bottom. Only widgets that take touches carry a
// raycast target, so a tap on the board reaches the seats.

#include <memory>
#include <string>

#include "engine/anim/legacy_animation.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "play/flow/level_area_safe.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/link_handle_for_tmp_text.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

namespace {

using eng::Node;
using eng::RectTransform;
using eng::Vec2;

// The offsets in this file are pixels of this size, so a change here moves the edges apart but
// does not scale the parts.
constexpr Vec2 kDesignSize{1080, 1920};
constexpr Vec2 kSlotSize{200, 150};
constexpr Vec2 kRowSize{1000, 90};
constexpr float kHeartSize = 64;
constexpr float kScreenClipSeconds = 0.3f;
constexpr float kBannerClipSeconds = 0.3f;
constexpr float kPowerUpClipSeconds = 0.6f;
// At the full 5, OnZoom takes 5 x 0.4 = 2 world units off the cameras' size.
constexpr float kZoomMax = 5;

const eng::Color kStripe1{0.96f, 0.92f, 0.84f, 1};
const eng::Color kStripe2{0.88f, 0.82f, 0.72f, 1};
// Bytes scaled to 0..1, so 46 becomes about 0.18. The f matters: 46 / 255 in integers would be 0.
const eng::Color kInk{46 / 255.f, 58 / 255.f, 89 / 255.f, 1};  // text on the light art
const eng::Color kShade{0, 0, 0, 0.25f};                      // the views' backing over the board
const eng::Color kClear{0, 0, 0, 0};

// A rectangle under `parent` anchored at `anchor` (pivot there too), at `position` from it.
RectTransform* Rect(Node* node, Vec2 anchor, Vec2 position, Vec2 size) {
    // Because anchor and pivot are the same point, `position` is the gap between a corner or edge
    // of the node and the same one of its parent. Anchor {1, 1} with {-30, -130} puts the top
    // right corner 30 left of the parent's right edge and 130 below its top.
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// Fills the parent and follows its size. Callers that need a margin move single edges afterwards
// with the offsets.
RectTransform* Stretch(Node* node) {
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    return rect;
}

// An image that does not take touches (art only).
eng::Image* Art(Node* node) {
    auto* image = node->AddComponent<eng::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// Takes no touches, so the name on a card or the count on a power-up does not catch a press meant
// for what lies beneath.
eng::Text* Label(Node* node, int fontSize, const std::string& text = {}) {
    auto* label = node->AddComponent<eng::Text>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

// Puts the sprite `path` of the art (scripts/make-art.py) on `image`.
eng::Image* Paint(eng::Image* image, const char* path) {
    // Hands the image back so that calls can be chained. It leaves the touch target alone, so the
    // caller picks Art or a plain image first.
    image->SetSprite(eng::Resources::Load<eng::Sprite>(path));
    return image;
}

// Returns the node, not the image, since most callers switch or store the node; the others fetch
// the image from it.
eng::Node* ArtChild(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    Node* node = parent->CreateChild(name);
    Rect(node, anchor, position, size);
    Art(node);
    return node;
}

// A clue row: the text with its name links, the complete mark, the stripe, the eraser button.
std::shared_ptr<eng::TemplateAsset> ClueRowTemplate() {
    auto root = Node::CreateDetached("UIClue");
    Rect(root.get(), {0.5f, 1}, {0, 0}, kRowSize);
    auto* row = root->AddComponent<UIClue>();
    row->bg1 = Art(root->CreateChild("Bg"));
    Stretch(row->bg1->GetNode());
    Node* textNode = root->CreateChild("Text");
    RectTransform* textRect = Stretch(textNode);
    // On a row 1000 wide the text runs from 20 to 880. The complete mark begins right there: it is
    // 60 wide and its right edge stands at 940.
    textRect->SetOffsetMin({20, 0});
    textRect->SetOffsetMax({-120, 0});
    // Not made with Label, which would turn the touch target off: taps on the names in the text
    // have to reach the link handler on this node.
    auto* text = textNode->AddComponent<eng::Text>();
    text->SetFontSize(36);
    text->SetColor(kInk);
    textNode->AddComponent<LinkHandleForTMPText>();
    auto* story = root->AddComponent<UIStoryText>();
    story->text = text;
    row->clueText = story;
    // The row holds a list of complete marks; this template fills it with one.
    row->completeClues.emplace_back(ArtChild(root.get(), "Complete", {1, 0.5f}, {-60, 0}, {60, 60}));
    Paint(row->completeClues.back()->GetComponent<eng::Image>(), "UI/Common/StarOn");
    // Created after the complete mark at the same right inset, so the button lies over the mark
    // where both are shown.
    Node* eraser = root->CreateChild("EraserButton");
    Rect(eraser, {1, 0.5f}, {-60, 0}, {90, 90});
    // A plain image instead of Art, because the button needs a touch target. The icon on it is
    // art, so presses on the icon still count for the button.
    Paint(eraser->AddComponent<eng::Image>(), "UI/Common/ButtonYellow");
    eng::Handle<UIClue> h(row);
    eraser->AddComponent<eng::Button>()->onClick.Add([h] { if (UIClue* r = h.GetLive()) r->OnFinishByPowerUp(); });
    row->eraserButton = eraser;
    row->iconEraser = ArtChild(eraser, "IconEraser", {0.5f, 0.5f}, {0, 0}, {60, 60});
    row->iconEraser->GetComponent<eng::Image>()->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Icons/Eraser"));
    // Each row carries both stripe colours and the background image, so the row itself can pick
    // its stripe.
    row->color1 = kStripe1;
    row->color2 = kStripe2;
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

// A strip slot holding its card: a canvas of its own, the gesture filter, avatar and name.
std::shared_ptr<eng::TemplateAsset> CardSlotTemplate() {
    auto root = Node::CreateDetached("UICharacterSlot");
    Rect(root.get(), {0, 0.5f}, {0, 0}, kSlotSize);
    // The slot is the item the strip lays out and the card is its child, so the card can be moved
    // to the holder of seated cards without taking the slot along.
    auto* slot = root->AddComponent<UICharacterSlot>();
    Node* cardNode = root->CreateChild("UICharacter");
    Rect(cardNode, {0.5f, 0.5f}, {0, 0}, kSlotSize);
    // Sliced keeps the panel's corners undistorted when it is stretched to the card's 200 x 150.
    Paint(cardNode->AddComponent<eng::Image>(), "UI/Common/Panel")->SetType(eng::Image::Type::Sliced);
    auto* canvas = cardNode->AddComponent<eng::Canvas>();
    // Lets the card's canvas take a sorting order of its own instead of its parent's.
    canvas->SetOverrideSorting(true);
    auto* card = cardNode->AddComponent<UICharacter>();
    card->cavas = canvas;
    // Avatar and name take no touches, so a drag that begins on them belongs to the card's own
    // image.
    card->Avatar = Art(cardNode->CreateChild("Avatar"));
    Rect(card->Avatar->GetNode(), {0.5f, 0.5f}, {0, 15}, {110, 110});
    Node* name = cardNode->CreateChild("Name");
    Rect(name, {0.5f, 0}, {0, 5}, {190, 36});
    card->nameTxt = Label(name, 28);
    card->nameTxt->SetColor(kInk);
    card->nameTxt->SetAlignment(eng::TextAnchor::MiddleCenter);
    auto* dragger = cardNode->AddComponent<UICharacterDragger>();
    eng::Handle<UICharacter> h(card);
    // The card learns of a drag through these three events of the dragger. Each goes through the
    // handle, so an event after the card is gone does nothing.
    dragger->OnBeginDragEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnBeginDrag(); });
    dragger->OnDragEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnDrag(); });
    dragger->OnPointerUpEvent.Add([h] { if (UICharacter* c = h.GetLive()) c->OnPointerUp(); });
    slot->UICharacter = card;
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

// One heart with the mark of each kind.
std::shared_ptr<eng::TemplateAsset> HeartTemplate() {
    auto root = Node::CreateDetached("UILife");
    Rect(root.get(), {0, 0.5f}, {0, 0}, {kHeartSize, kHeartSize});
    Art(root.get())->SetSprite(eng::Resources::Load<eng::Sprite>("UI/Icons/TheLuc"));
    auto* life = root->AddComponent<UILife>();
    // Both marks have the same sprite, size and place; what tells them apart is the field that
    // holds them.
    life->icon = Paint(ArtChild(root.get(), "Icon", {0.5f, 0.5f}, {0, 0}, {48, 48})->GetComponent<eng::Image>(),
                       "UI/Icons/HeartBroken");
    life->iconExtra = Paint(ArtChild(root.get(), "IconExtra", {0.5f, 0.5f}, {0, 0}, {48, 48})->GetComponent<eng::Image>(),
                            "UI/Icons/HeartBroken");
    return std::make_shared<eng::TemplateAsset>(std::move(root));
}

// A vertical (or horizontal) scroll view under `node`: viewport with a mask, content `name`.
eng::ScrollRect* ScrollView(Node* node, bool vertical, const std::string& name) {
    Art(node)->SetRaycastTarget(true);  // drags on the gaps between items reach the view
    node->GetComponent<eng::Image>()->SetColor(kShade);
    auto* scroll = node->AddComponent<eng::ScrollRect>();
    // Exactly one axis scrolls: the clue list passes true, the card strip false.
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    scroll->inertia = false;
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    // Three levels are needed: the node takes the drags, the viewport clips, and the content moves
    // inside it. The items go under the content.
    Node* viewport = node->CreateChild("Viewport");
    auto* viewportRect = Stretch(viewport);
    viewport->AddComponent<eng::RectMask2D>();
    Node* content = viewport->CreateChild(name);
    auto* contentRect = content->AddComponent<RectTransform>();
    auto* fitter = content->AddComponent<eng::ContentSizeFitter>();
    eng::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (vertical) {
        // Anchor and pivot at the top centre make the list grow downward as rows are added, with
        // the first row staying in place.
        contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
        contentRect->SetPivot({0.5f, 1});
        // The width is fixed to a row's. The height of 0 is only a start, which the fitter
        // replaces with the height of the rows.
        contentRect->SetSizeDelta({kRowSize.x, 0});
        group = content->AddComponent<eng::VerticalLayoutGroup>();
        fitter->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    } else {
        // The same turned on its side: the content is held at the left edge, grows to the right
        // and keeps a slot's height.
        contentRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, kSlotSize.y});
        group = content->AddComponent<eng::HorizontalLayoutGroup>();
        fitter->SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    }
    // With control and expansion off, the items keep the sizes of their templates, 1000 x 90 for a
    // row and 200 x 150 for a slot; the group only places them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(vertical ? eng::TextAnchor::UpperCenter : eng::TextAnchor::MiddleLeft);
    scroll->SetViewport(viewportRect);
    scroll->SetContent(contentRect);
    return scroll;
}

void AddClueList(Node* root, ScreenPlay* screen) {
    Node* node = root->CreateChild("ClueViews");
    // Covers 230 to 650 below the top. At 90 a row, four rows fit whole and part of a fifth shows,
    // if the rows have no spacing.
    Rect(node, {0.5f, 1}, {0, -230}, {kRowSize.x, 420});
    eng::ScrollRect* scroll = ScrollView(node, true, "Grid");
    auto* views = node->AddComponent<UIClueViews>();
    // The rows' parent is the scrolled content, not the view's own node; rows placed elsewhere
    // would neither scroll nor be clipped.
    views->gird = scroll->Content()->GetNode();
    views->clueTemplate = ClueRowTemplate();
    views->scrollRect = scroll;
    screen->clueViews = views;
}

// The strip: 600 x 200 centred 260 pixels above the bottom, its arrows, the seated cards' holder.
void AddCardStrip(Node* root, ScreenPlay* screen) {
    Node* node = root->CreateChild("CharacterViews");
    // At 200 a slot, three cards fit in the 600 pixels side by side, if the slots have no spacing.
    Rect(node, {0.5f, 0}, {0, 160}, {600, 200});
    eng::ScrollRect* scroll = ScrollView(node, false, "Grid");
    auto* views = node->AddComponent<UICharacterViews>();
    views->grid = scroll->Content()->GetNode();
    views->scrollRect = scroll;
    views->characterSlotTemplate = CardSlotTemplate();
    // Sits under the screen's root, outside the strip's viewport, so the strip's mask does not cut
    // the cards moved here.
    Node* seated = root->CreateChild("SeatHolders");
    Stretch(seated);
    views->seatHolders = seated;
    auto* arrows = node->AddComponent<UICharacterScrollViewVisibleItems>();
    arrows->scrollRect = scroll;
    arrows->uiCharacterViews = views;
    arrows->arrowLeft = ArtChild(node, "ArrowLeft", {0, 0.5f}, {-50, 0}, {40, 80});
    arrows->arrowRight = ArtChild(node, "ArrowRight", {1, 0.5f}, {10, 0}, {40, 80});
    // ArtChild made them without a touch target, so the arrows are signs and not buttons.
    for (Node* arrow : {arrows->arrowLeft.Get(), arrows->arrowRight.Get()})
        Paint(arrow->GetComponent<eng::Image>(), "UI/Common/ButtonYellow");
    views->uiCharacterScrollViewVisibleItems = arrows;
    screen->characterViews = views;
}

void AddHearts(Node* root, ScreenPlay* screen) {
    Node* node = root->CreateChild("HealthViews");
    auto* hearts = node->AddComponent<UIHealthViews>();
    // Wide enough for two hearts, 2 x 64 = 128, plus the row's padding; two is also
    // ScreenPlay::kDefaultHearts.
    hearts->rectTransform = Rect(node, {0, 1}, {30, -130}, {2 * kHeartSize + UIHealthViews::kRowPadding, 80});
    // Fully transparent: the row has an image but shows no backing behind the hearts.
    Art(node)->SetColor(kClear);
    Node* grid = node->CreateChild("Grid");
    Stretch(grid);
    auto* row = grid->AddComponent<eng::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    hearts->grid = grid;
    hearts->lifeTemplate = HeartTemplate();
    screen->healthViews = hearts;
}

// One label per level mode (Normal, Hard, VeryHard), in the mode's colour.
void AddLevelLabels(Node* root, ScreenPlay* screen) {
    Node* group = root->CreateChild("LevelLabels");
    Rect(group, {0.5f, 1}, {0, -130}, {360, 80});
    // The place in this array becomes the index in levelLb, which ShowLabels compares with the
    // level's mode. Reordering the colours would give a mode the wrong one.
    const eng::Color colours[] = {eng::Color::White(), eng::Color(1, 0.8f, 0.3f), eng::Color(1, 0.35f, 0.35f)};
    int mode = 0;
    for (const eng::Color& colour : colours) {
        Node* node = group->CreateChild("LevelLb_" + std::to_string(mode++));
        // The labels all fill the same rectangle and would overlap if shown together; ShowLabels
        // leaves at most one visible.
        Stretch(node);
        // The text stands only until LoadNewGame sets the real one.
        eng::Text* label = Label(node, 48, "Lv.1");
        label->SetColor(colour);
        label->SetAlignment(eng::TextAnchor::MiddleCenter);
        screen->levelLb.emplace_back(label);
    }
}

void AddBanner(Node* root, ScreenPlay* screen) {
    Node* node = root->CreateChild("UIUsingPowerup");
    // Covers 670 to 770 below the top, between the clue list, which ends at 650, and the play
    // area, which starts at 780.
    Rect(node, {0.5f, 1}, {0, -670}, {800, 100});
    Art(node)->SetColor(kShade);
    auto* banner = node->AddComponent<UIUsingPowerup>();
    auto* clips = node->AddComponent<eng::LegacyAnimation>();
    clips->AddClip("PopupUsingPowerup", kBannerClipSeconds);
    clips->AddClip("PopupUsingPowerupClose", kBannerClipSeconds);
    banner->anim = clips;
    banner->icon = ArtChild(node, "Icon", {0, 0.5f}, {20, 0}, {80, 80})->GetComponent<eng::Image>();
    Paint(banner->icon.Get(), "UI/Icons/Hint");  // until a power-up in use sets its own
    Node* text = node->CreateChild("TextDes");
    // The icon takes 20 to 100 from the left, so the text starts 20 pixels after it.
    Stretch(text)->SetOffsetMin({120, 0});
    banner->textDes = Label(text, 36);
    banner->textDes->SetAlignment(eng::TextAnchor::MiddleLeft);
    for (const char* icon : {"UI/Icons/Hint", "UI/Icons/Eraser"})  // indexed by PowerUp
        banner->sprites.push_back(eng::Resources::Load<eng::Sprite>(icon));
    screen->usingPowerup = banner;
}

// A power-up button: count, add and close marks, the active clip, the feature gate.
template <class T>
void AddPowerUpButton(Node* root, const std::string& name, PowerUp kind, FeatureType feature, Vec2 position) {
    // T has to derive from PowerUpBase and have the fields set below. The node's name also names
    // the clip, so renaming the node renames the clip.
    Node* node = root->CreateChild(name);
    Rect(node, {1, 0}, position, {140, 140});
    Paint(node->AddComponent<eng::Image>(), "UI/Common/ButtonYellow");
    auto* button = node->AddComponent<eng::Button>();
    auto* powerUp = node->AddComponent<T>();
    powerUp->codeName = kind;
    // A handle to the base class lets the same press code serve every T.
    eng::Handle<PowerUpBase> h(powerUp);
    button->onClick.Add([h] { if (PowerUpBase* p = h.GetLive()) p->OnThisClick(); });
    auto* clips = node->AddComponent<eng::LegacyAnimation>();
    // For the node "HintPowerUp" this is "HintPowerUp_Active". It loops, so it runs on until
    // something stops it.
    clips->AddClip(name + "_Active", kPowerUpClipSeconds, eng::WrapMode::Loop);
    powerUp->anim = clips;
    // Icon, count and marks hang under one node, so the gate can switch all of them against the
    // lock with a single group.
    Node* unlock = node->CreateChild("Unlock");
    Stretch(unlock);
    Node* icon = ArtChild(unlock, "Icon", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A kind other than Hint gets the eraser's icon, so a third kind needs its own case here.
    icon->GetComponent<eng::Image>()->SetSprite(
        eng::Resources::Load<eng::Sprite>(std::string("UI/Icons/") + (kind == PowerUp::Hint ? "Hint" : "Eraser")));
    powerUp->icon = icon;
    Node* num = unlock->CreateChild("Num");
    Rect(num, {1, 1}, {0, 0}, {56, 56});
    powerUp->numLb = Label(num, 32);
    powerUp->numLb->SetColor(kInk);
    powerUp->numLb->SetAlignment(eng::TextAnchor::MiddleCenter);
    // Count, add mark and close mark share the same 56 x 56 corner and cover each other when shown
    // together. The close mark starts hidden.
    Node* add = ArtChild(unlock, "Add", {1, 1}, {0, 0}, {56, 56});
    Paint(add->GetComponent<eng::Image>(), "UI/Common/Button");
    powerUp->addBtn = add;
    Node* close = ArtChild(unlock, "Close", {1, 1}, {0, 0}, {56, 56});
    Paint(close->GetComponent<eng::Image>(), "UI/Common/Close");
    powerUp->closeBtn = close;
    powerUp->closeBtn->SetActive(false);
    Node* lock = node->CreateChild("Lock");
    Stretch(lock);
    // The button starts out unlocked; its lock is checked when the screen becomes active and runs
    // CheckAllFeatures.
    lock->SetActive(false);
    Node* levelLabel = lock->CreateChild("FunctionLevelRequiredLb");
    Stretch(levelLabel);
    // CheckAllFeatures finds this gate by searching the screen's children, so the button needs no
    // entry on the screen.
    auto* gate = node->AddComponent<UIFeatureButton>();
    gate->featureType = feature;
    gate->unlockGroup = unlock;
    gate->lockGroup = lock;
    gate->levelRequireLb = Label(levelLabel, 30);
    gate->levelRequireLb->SetColor(kInk);
    gate->levelRequireLb->SetAlignment(eng::TextAnchor::MiddleCenter);
    gate->button = button;
}

void AddZoomGadget(Node* root, ScreenPlay* screen) {
    Node* gadget = root->CreateChild("ZoomGadget");
    // The gadget is a node around the slider, and OnActive shows or hides it as a whole. It ends
    // 480 above the bottom, below the play area's edge at 560.
    Rect(gadget, {0, 0}, {40, 420}, {320, 60});
    Node* node = gadget->CreateChild("ZoomSlider");
    Stretch(node);
    // This image catches the touches for the slider; fill and handle are art and let them through.
    Paint(node->AddComponent<eng::Image>(), "UI/Loading/SliderBg");
    auto* slider = node->AddComponent<eng::Slider>();
    slider->SetMaxValue(kZoomMax);
    Node* fill = node->CreateChild("Fill");
    slider->SetFillRect(Stretch(fill));
    Paint(Art(fill), "UI/Loading/SliderFill");
    Node* handle = node->CreateChild("Handle");
    slider->SetHandleRect(Rect(handle, {0, 0.5f}, {0, 0}, {50, 60}));
    Paint(Art(handle), "UI/Common/Button");
    eng::Handle<ScreenPlay> s(screen);
    eng::Handle<eng::Slider> h(slider);
    // The float is ignored because OnZoom reads the value from the slider itself. It also accepts
    // a null slider, so the result of Get is passed on unchecked.
    slider->onValueChanged.Add([s, h](float) { if (ScreenPlay* p = s.GetLive()) p->OnZoom(h.Get()); });
    screen->zoomSlider = slider;
    screen->zoomGadget = gadget;
}

// A button of the screen's corner that runs `press` on the screen.
void AddScreenButton(Node* root, ScreenPlay* screen, const std::string& name, Vec2 anchor, Vec2 position,
                     void (ScreenPlay::*press)()) {
    // The member pointer is fixed when the button is built and called on the screen found at the
    // press, so one function serves every corner button.
    Node* node = root->CreateChild(name);
    Rect(node, anchor, position, {80, 80});
    Paint(node->AddComponent<eng::Image>(), "UI/Common/Button");
    eng::Handle<ScreenPlay> s(screen);
    node->AddComponent<eng::Button>()->onClick.Add([s, press] { if (ScreenPlay* p = s.GetLive()) (p->*press)(); });
}

// The play area between the clue list and the buttons, whose corners the pan limits measure.
void AddPlayArea(Node* root) {
    Node* node = root->CreateChild("LevelAreaSafe");
    Stretch(node);
    auto* area = node->AddComponent<play::LevelAreaSafe>();
    // The two markers have no size; only their positions count. They leave the full width and, on
    // the 1920 design height, 1920 - 560 - 780 = 580 pixels for the board.
    area->rect1 = Rect(node->CreateChild("BottomLeft"), {0, 0}, {0, 560}, {0, 0});
    area->rect2 = Rect(node->CreateChild("TopRight"), {1, 1}, {0, -780}, {0, 0});
}

std::unique_ptr<Node> BuildScreenPlay() {
    auto root = Node::CreateDetached("ScreenPlay");
    // The design size, centred on its parent: the canvas scales 1080 x 1920 to the window, and
    // the layout holds also under a screens layer whose own rectangle does not fill the canvas.
    Rect(root.get(), {0.5f, 0.5f}, {0, 0}, kDesignSize);
    // Added before the parts, because the Add functions store their views and labels on it.
    auto* screen = root->AddComponent<ScreenPlay>();
    auto* clips = root->AddComponent<eng::LegacyAnimation>();
    // The clip names have to match the ones MoveIn and MoveOut play.
    clips->AddClip("ScreenPlay_In", kScreenClipSeconds);
    clips->AddClip("ScreenPlay_Out", kScreenClipSeconds);
    screen->anim = clips;
    // Children are added from back to front: a later one is drawn over an earlier one, so the
    // order of these calls decides what covers what.
    AddPlayArea(root.get());
    Node* bar = root->CreateChild("ResourceBarHolder");  // the scene's one resource bar sits here
    // Takes the top 120 pixels; the labels, hearts and corner buttons start at 130.
    Rect(bar, {0.5f, 1}, {0, 0}, {1080, 120});
    AddLevelLabels(root.get(), screen);
    AddHearts(root.get(), screen);
    AddClueList(root.get(), screen);
    AddBanner(root.get(), screen);
    AddZoomGadget(root.get(), screen);
    // The two buttons are 80 wide and inset 30 and 130 from the right, which leaves 20 pixels
    // between them.
    AddScreenButton(root.get(), screen, "SettingButton", {1, 1}, {-30, -130}, &ScreenPlay::OnSetting);
    AddScreenButton(root.get(), screen, "RemoveAdButton", {1, 1}, {-130, -130}, &ScreenPlay::OnRemoveAd);
#if ZG_DEVELOPER_TOOLS
    // Stands 20 pixels above the zoom gadget, which ends at 480.
    AddScreenButton(root.get(), screen, "CheatButton", {0, 0}, {40, 500}, &ScreenPlay::OnCheat);
#endif
    // The two power-ups are 140 wide and inset 30 and 190, again 20 apart. They reach 540 above
    // the bottom, just under the play area at 560.
    AddPowerUpButton<HintPowerUp>(root.get(), "HintPowerUp", PowerUp::Hint, FeatureType::Hint, {-30, 400});
    AddPowerUpButton<EraserPowerUp>(root.get(), "EraserPowerUp", PowerUp::Eraser, FeatureType::Eraser, {-190, 400});
    AddCardStrip(root.get(), screen);
    // Has to stay the last child, or whatever is added after it would cover the flying hearts.
    Node* onTop = root->CreateChild("LayerOnTop");  // hearts in flight, above everything
    Stretch(onTop);
    // Relies on AddHearts having run: healthViews is used here without a test.
    screen->healthViews->layerOnTop = onTop;
    return root;
}

}  // namespace

void ScreenPlay::RegisterTemplate() {
    // Hands over the builder function; no node is made at this point.
    eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenPlay), BuildScreenPlay);
}
