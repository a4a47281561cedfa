#pragma once
// UICharacterViews: the strip of character cards, one slot per character to place, in the order
// the clues named them on the first level and shuffled on every later one.
// UICharacterScrollViewVisibleItems: the arrows at the strip's ends that show hidden cards.

#include <memory>
#include <string>
#include <vector>

#include "engine/json/ordered_map.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "play/puzzle/ui_character.hpp"

class UICharacterViews;

class UICharacterScrollViewVisibleItems : public eng::Component {
public:
    eng::Handle<eng::ScrollRect> scrollRect;
    std::vector<eng::Handle<eng::RectTransform>> items;
    eng::Handle<UICharacterViews> uiCharacterViews;
    eng::Handle<eng::Node> arrowLeft;
    eng::Handle<eng::Node> arrowRight;

    /// Collects the slots, hides both arrows and checks them after 0.2 s and on every scroll.
    void SetData();
    /// Shows each arrow when a hidden slot lies beyond the visible ones on its side.
    void Check();
    /// True when the slot lies wholly inside the viewport (left and right edges, world corners).
    static bool FullyVisible(eng::ScrollRect* scroll, eng::RectTransform* slot);
};

class UICharacterViews : public eng::Component {
public:
    eng::OrderedMap<std::string, eng::Handle<UICharacterSlot>> uiCharacters;
    std::vector<std::string> CharacterNames;
    std::shared_ptr<eng::TemplateAsset> characterSlotTemplate;
    eng::Handle<eng::Node> grid;
    /// Takes the cards of seated characters.
    eng::Handle<eng::Node> seatHolders;
    eng::Handle<UICharacterScrollViewVisibleItems> uiCharacterScrollViewVisibleItems;
    eng::Handle<eng::ScrollRect> scrollRect;

    /// Empties the strip.
    void Clear();
    /// Appends `codeName` unless the strip holds it already.
    void AddCharacter(const std::string& codeName);
    /// Builds a card per name (shuffled past the first level).
    void InitAllUICharacter();
    void SetScrollViewVisibleItems();
    /// The strip's left end.
    void SetScrollLeftSide();
    /// Scrolls the card of `name` into view and pulses it; nothing without such a card.
    void SelectCharacterByNameText(const std::string& name);
    /// Moves the card under `seatHolders`.
    void SetSeatHolder(UICharacter* c);
    /// A power-up filled the seat of `character`: its card is seated.
    void DoneSeatHideUI(const std::string& character);
    /// The card of `name`, or null.
    UICharacter* Card(const std::string& name) const;
};
