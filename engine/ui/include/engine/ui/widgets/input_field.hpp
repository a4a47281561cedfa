#pragma once
/// Input field: a single line of editable text.
///
/// Focus: the field is edited while it is focused. Selecting it (a left press, or `Select()`)
/// raises `onSelect` with the text and then focuses it when it is active and interactable.
/// Editing ends (`onEndEdit`) when the field is deactivated, submitted, deselected, disabled
/// or made not interactable. Losing the selection (a press elsewhere, another selection, or a
/// submit) raises `onDeselect` after that. A submit raises `onSubmit`, then ends editing and
/// gives up the selection: onSubmit, onEndEdit, onDeselect, in this order.
///
/// Typing: `TypeText` and `Backspace` are the keyboard (the desktop window and tests call
/// them); they act only while the field is focused and interactable. Characters below U+0020
/// are dropped, IntegerNumber accepts digits and one leading minus sign, and the text never
/// exceeds `characterLimit` code points (0: no limit). Every change of the text, typed or set
/// with `SetText`, raises `onValueChanged` once; `SetTextWithoutNotify` does not.
///
/// The text component shows the text; the placeholder is enabled while the text is empty.

#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/core/transient.hpp"
#include "engine/ui/widgets/selectable.hpp"

namespace eng {

class Graphic;
class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1 };

    InputField() = default;
    InputField(const InputField& other) = default;

    /// Raised with the text after each change.
    Event<std::string> onValueChanged;
    /// Raised with the text when editing ends.
    Event<std::string> onEndEdit;
    /// Raised with the text when the field is submitted.
    Event<std::string> onSubmit;
    /// Raised with the text when the field becomes selected.
    Event<std::string> onSelect;
    /// Raised with the text when the field stops being selected.
    Event<std::string> onDeselect;

    /// The text.
    const std::string& GetText() const noexcept { return text_; }
    /// Sets the text (filtered and cut to the limit) and raises `onValueChanged` when it changed.
    void SetText(std::string text) { Set(std::move(text), true); }
    /// Sets the text without raising `onValueChanged`.
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    /// Largest number of code points; 0 for no limit (default).
    int CharacterLimit() const noexcept { return characterLimit_; }
    /// Sets the limit (negative counts as 0) and cuts the text to it.
    void SetCharacterLimit(int limit);
    /// Which characters are accepted (default Standard).
    ContentType GetContentType() const noexcept { return contentType_; }
    /// Sets the content type and filters the text again.
    void SetContentType(ContentType type);

    /// The text component that shows the text, or null.
    Text* TextComponent() const;
    /// Sets the text component and shows the text in it.
    void SetTextComponent(Text* text);
    /// The graphic shown while the text is empty, or null.
    Graphic* Placeholder() const;
    /// Sets the placeholder.
    void SetPlaceholder(Graphic* g);

    /// True while the field is being edited.
    bool IsFocused() const noexcept { return focused_; }
    /// Starts editing (when active and interactable); the selection is not changed.
    void ActivateInputField();
    /// Ends editing (raises `onEndEdit` when it was focused); the selection is not changed.
    void DeactivateInputField();

    /// Types `typed` at the end of the text (UTF-8).
    void TypeText(std::string_view typed);
    /// Removes the last code point.
    void Backspace();
    /// The return key: raises `onSubmit`, ends editing and gives up the selection.
    void Submit();

    /// Raises `onSelect`, then starts editing when active and interactable.
    void OnSelect(BaseEventData& eventData) override;
    /// Ends editing, then raises `onDeselect`.
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void InteractableChanged() override;

private:
    bool Accepts(char32_t cp, const std::string& soFar) const;
    /// `input` with the characters the field refuses dropped, cut to the limit.
    std::string Filter(std::string_view input) const;
    void Set(std::string text, bool notify);
    void ApplyTyped(std::string next);
    void UpdateLabel();

    std::string text_;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Transient<bool> focused_;  // a copy starts unfocused
};

}  // namespace eng
