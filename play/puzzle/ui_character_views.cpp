/*
 * Builds the card strip and keeps its arrows in step with scrolling. Names are gathered by
 * AddCharacter, then InitAllUICharacter turns them into slots and fills the name-to-slot map that
 * card lookups rely on. The arrow component copies its slots from that map, so its SetData must
 * run after the strip is built, and again after a rebuild.
 */
#include "play/puzzle/ui_character_views.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

constexpr float kFirstArrowCheck = 0.2f;

// Falls back to 0 without a client or progress, which leaves the names unshuffled.
int CurrentLevelIndex() {
    const GameClient* client = GameClient::Instance.Get();
    return client && client->UInfo && client->UInfo->Progress ? client->UInfo->Progress->CurLevel : 0;
}

void DestroyChildren(const eng::Handle<eng::Node>& node) {
    if (eng::Node* n = node.Get())
        for (eng::Node* child : n->Children()) eng::Destroy(child);
}

}  // namespace

void UICharacterViews::Clear() {
    uiCharacters.clear();
    CharacterNames.clear();
    DestroyChildren(grid);
    // Seated cards have left their slots, so clearing the grid alone would leave them behind.
    DestroyChildren(seatHolders);
}

void UICharacterViews::AddCharacter(const std::string& codeName) {
    // A linear search keeps a plain vector, whose order becomes the strip's order.
    if (std::find(CharacterNames.begin(), CharacterNames.end(), codeName) == CharacterNames.end())
        CharacterNames.push_back(codeName);
}

void UICharacterViews::InitAllUICharacter() {
    if (CurrentLevelIndex() > 0) Utils::Shuffle(CharacterNames);
    for (const std::string& name : CharacterNames) {
        eng::Node* made = characterSlotTemplate ? characterSlotTemplate->Instantiate(grid.Get()) : nullptr;
        UICharacterSlot* slot = made ? made->GetComponent<UICharacterSlot>() : nullptr;
        if (!slot) {
            eng::Log::Error("UICharacterViews: the slot template makes no UICharacterSlot; the strip stays incomplete");
            // Stops at the first failure, since the same template serves the remaining names;
            // slots made so far stay usable.
            return;
        }
        slot->SetData(name);
        uiCharacters[name] = slot;
    }
}

void UICharacterViews::SetScrollViewVisibleItems() {
    if (auto* arrows = uiCharacterScrollViewVisibleItems.Get()) arrows->SetData();
}

void UICharacterViews::SetScrollLeftSide() {
    if (eng::ScrollRect* scroll = scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(0);
}

// Null covers an unknown name, a slot that is gone and a slot without a card.
UICharacter* UICharacterViews::Card(const std::string& name) const {
    auto it = uiCharacters.find(name);
    if (it == uiCharacters.end()) return nullptr;
    const UICharacterSlot* slot = it->second.Get();
    return slot ? slot->UICharacter.Get() : nullptr;
}

void UICharacterViews::SelectCharacterByNameText(const std::string& name) {
    UICharacter* card = Card(name);
    if (!card) return;
    // Card returned non-null, so the entry and its slot are known to exist and need no second
    // check.
    const UICharacterSlot* slot = uiCharacters.find(name)->second.Get();
    eng::RectTransform* slotRect = eng::RectTransform::Of(slot->GetNode());
    eng::ScrollRect* scroll = scrollRect.Get();
    // A slot already in full view is not scrolled, so the strip does not jump; the pulse plays
    // either way.
    if (scroll && slotRect && !UICharacterScrollViewVisibleItems::FullyVisible(scroll, slotRect))
        Utils::ScrollHorizontalInViewport(scroll, slotRect);
    card->Tween();
}

void UICharacterViews::SetSeatHolder(UICharacter* c) {
    if (c && seatHolders.Get()) c->GetNode()->SetParent(seatHolders.Get());
}

void UICharacterViews::DoneSeatHideUI(const std::string& character) {
    UICharacter* card = Card(character);
    if (!card) return;
    // The card leaves its slot first; DoneSeat can still hide that slot through the parent stored
    // at start.
    SetSeatHolder(card);
    card->DoneSeat();
}

bool UICharacterScrollViewVisibleItems::FullyVisible(eng::ScrollRect* scroll, eng::RectTransform* slot) {
    // Without a viewport of its own, the scroll rect's whole area counts as the visible window.
    eng::RectTransform* viewport = !scroll ? nullptr : scroll->Viewport() ? scroll->Viewport() : scroll->GetRectTransform();
    if (!viewport || !slot) return false;
    eng::Vec3 v[4], s[4];
    viewport->GetWorldCorners(v);
    slot->GetWorldCorners(s);
    // Touching edges count as visible: in a viewport from 0 to 10, a slot from 7 to 10 passes and
    // one from 8 to 11 fails.
    return s[0].x >= v[0].x && s[2].x <= v[2].x;
}

void UICharacterScrollViewVisibleItems::SetData() {
    eng::ScrollRect* scroll = scrollRect.Get();
    // Keeps repeated calls from stacking listeners, but also drops those that others added to this
    // scroll rect.
    if (scroll) scroll->onValueChanged.RemoveAll();
    items.clear();
    if (const UICharacterViews* views = uiCharacterViews.Get())
        for (const auto& [name, slot] : views->uiCharacters)
            if (const UICharacterSlot* s = slot.Get()) items.emplace_back(eng::RectTransform::Of(s->GetNode()));
    if (eng::Node* left = arrowLeft.Get()) left->SetActive(false);
    if (eng::Node* right = arrowRight.Get()) right->SetActive(false);
    // The delayed check and the scroll listener can outlive this component, so they hold a handle.
    eng::Handle<UICharacterScrollViewVisibleItems> self(this);
    Utils::DoAction(this, [self] { if (auto* a = self.GetLive()) a->Check(); }, kFirstArrowCheck);
    if (scroll) scroll->onValueChanged.Add([self](eng::Vec2) { if (auto* a = self.GetLive()) a->Check(); });
}

// Compares sibling indexes, which follow the slots' order in the strip. With 1 to 3 visible and 0
// and 4 hidden, both arrows show; with only 4 hidden, just the right one does.
void UICharacterScrollViewVisibleItems::Check() {
    if (items.empty()) return;
    eng::ScrollRect* scroll = scrollRect.Get();
    std::vector<int> visible, hidden;
    for (const auto& item : items) {
        eng::RectTransform* rect = item.Get();
        if (!rect) continue;
        (FullyVisible(scroll, rect) ? visible : hidden).push_back(rect->GetNode()->GetSiblingIndex());
    }
    eng::Node* left = arrowLeft.Get();
    eng::Node* right = arrowRight.Get();
    // With nothing fully visible there is no range to compare against, so neither arrow shows.
    if (visible.empty()) {
        if (left) left->SetActive(false);
        if (right) right->SetActive(false);
        return;
    }
    const int lo = *std::min_element(visible.begin(), visible.end());
    const int hi = *std::max_element(visible.begin(), visible.end());
    if (left) left->SetActive(std::any_of(hidden.begin(), hidden.end(), [lo](int i) { return i < lo; }));
    if (right) right->SetActive(std::any_of(hidden.begin(), hidden.end(), [hi](int i) { return i > hi; }));
}
