#pragma once
/// Drop-down: a list of text options, one of which is chosen; the caption shows the chosen one.
///
/// The value is the index of the chosen option, kept within the options (0 while there are
/// none). `SetValue` raises `onValueChanged` with the index only when it changes;
/// `SetValueWithoutNotify` never does. `ClearOptions` empties the list and resets the value to
/// 0 without notifying; `SetOptions` with fewer options moves it, also silently, to the last
/// one left. Every change of options or value refreshes the caption.
///
/// Opening: a left click on an interactable drop-down (or `Show()`) copies the template (an
/// inactive child holding an item with a Toggle and the item text) next to it, fills one item
/// per option from top to bottom with the chosen one on, and draws the list above everything
/// else (sorting order 30000) with a click-catching blocker just below it (29999) over the
/// root canvas. Choosing an item sets the value (notifying) and closes the list; a click on the
/// blocker or a cancel closes it without a change. The list is destroyed when it closes.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/transient.hpp"
#include "engine/ui/widgets/selectable.hpp"

namespace eng {

class Node;
class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ICancelHandler {
public:
    /// One entry of the list.
    struct OptionData {
        std::string text;
    };

    Dropdown() = default;
    Dropdown(const Dropdown& other) = default;

    /// Raised with the new index when the value changes (not by SetValueWithoutNotify).
    Event<int> onValueChanged;

    /// The options in order.
    const std::vector<OptionData>& Options() const noexcept { return options_; }
    /// Replaces the options and refreshes the caption.
    void SetOptions(std::vector<OptionData> options);
    /// Removes every option; the value becomes 0 (without notifying).
    void ClearOptions();
    /// Appends one option per text.
    void AddOptions(const std::vector<std::string>& texts);
    /// Appends the options.
    void AddOptions(const std::vector<OptionData>& options);

    /// The index of the chosen option.
    int Value() const noexcept { return value_; }
    /// Chooses an option (clamped to the list) and raises `onValueChanged` when the index changed.
    void SetValue(int index) { Set(index, true); }
    /// Chooses an option without raising `onValueChanged`.
    void SetValueWithoutNotify(int index) { Set(index, false); }
    /// Shows the chosen option's text in the caption ("" when the value lies outside the list).
    void RefreshShownValue();

    /// The text that shows the chosen option, or null.
    Text* CaptionText() const;
    /// Sets the caption text and refreshes it.
    void SetCaptionText(Text* text);
    /// The inactive child copied to make the list, or null.
    RectTransform* Template() const;
    /// Sets the list template.
    void SetTemplate(RectTransform* rect);
    /// The text inside the template's item that shows each option's text, or null.
    Text* ItemText() const;
    /// Sets the item text.
    void SetItemText(Text* text);

    /// Opens the list (nothing when it is open, the drop-down is not interactable, or the
    /// template is missing or has no toggle, which is logged).
    void Show();
    /// Closes the list without changing the value.
    void Hide();
    /// True while the list is open.
    bool IsExpanded() const;
    /// The open list's root, or null.
    Node* ListNode() const;

    /// A left click opens the list.
    void OnPointerClick(PointerEventData& eventData) override;
    /// A cancel closes the list.
    void OnCancel(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void OnItemChosen(int index);
    void DestroyList();

    std::vector<OptionData> options_;
    Handle<Text> captionText_;
    Handle<RectTransform> template_;
    Handle<Text> itemText_;
    // The open list and its blocker; a copy starts closed.
    Transient<Handle<Node>> list_;
    Transient<Handle<Node>> blocker_;
    int value_ = 0;
};

}  // namespace eng
