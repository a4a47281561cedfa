/*
 * Holds a UTF-8 text and runs what is set or typed through one filter for allowed characters and
 * length. Typing and backspace work only while the field is focused, which starts on selection and
 * ends on submit, deselection, disabling or loss of interactability. Because listeners may destroy
 * the field, a Handle is checked before members are used again after such a call.
 */
#include "engine/ui/widgets/input_field.hpp"

#include "engine/core/utf8.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace eng {

bool InputField::Accepts(char32_t cp, const std::string& soFar) const {
    // Control characters, line breaks and tabs among them, are refused for every content type.
    if (cp < 0x20 || cp == 0x7F) return false;
    switch (contentType_) {
        // A minus counts as leading when nothing has been accepted before it: "a-5" drops the a
        // and gives "-5".
        case ContentType::IntegerNumber: return (cp >= U'0' && cp <= U'9') || (cp == U'-' && soFar.empty());
        case ContentType::Standard: break;
    }
    return true;
}

std::string InputField::Filter(std::string_view input) const {
    std::string out;
    size_t count = 0;
    size_t pos = 0;
    while (pos < input.size()) {
        // The limit counts accepted code points, not bytes, and 0 means none: with a limit of 3
        // the integer input "12a34" becomes "123".
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        const size_t start = pos;
        const char32_t cp = Utf8Decode(input, pos);
        // Decoding has already moved pos on, so skipping a refused code point cannot loop forever.
        if (!Accepts(cp, out)) continue;
        out.append(input.substr(start, pos - start));  // the original bytes of the code point
        ++count;
    }
    return out;
}

void InputField::Set(std::string text, bool notify) {
    std::string next = Filter(text);
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // The present text is filtered again under the new limit, and listeners hear of it only if
    // that changed it.
    Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Set(text_, true);
}

Text* InputField::TextComponent() const { return textComponent_.Get(); }

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

Graphic* InputField::Placeholder() const { return placeholder_.Get(); }

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that disables or deselects the field does not set
    // off a second end of edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ApplyTyped(std::string next) {
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_ || !IsInteractable()) return;
    std::string combined = text_;
    combined.append(typed);
    // The whole text is filtered, not just the typed part, so that the limit and the leading minus
    // take the existing text into account: "12" plus "-3" gives "123" for integers.
    ApplyTyped(Filter(combined));
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) return;
    // Code points vary in length, so the text is decoded from the start until last holds the first
    // byte of the final one: "aé" is three bytes, last ends at 1 and "a" remains.
    size_t pos = 0, last = 0;
    while (pos < text_.size()) {
        last = pos;
        Utf8Decode(text_, pos);
    }
    ApplyTyped(text_.substr(0, last));
}

void InputField::Submit() {
    if (!focused_ || !IsInteractable()) return;
    // Each listener may destroy the field (a popup that closes on submit).
    Handle<InputField> self(this);
    onSubmit.Invoke(text_);
    if (!self) return;
    DeactivateInputField();
    // Editing has already ended here, so a deselection that follows does not report it again.
    if (self) ReleaseSelection();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    Handle<InputField> self(this);
    onSelect.Invoke(text_);
    if (self) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Handle<InputField> self(this);
    DeactivateInputField();  // the end-of-edit listeners may destroy the field
    if (!self) return;
    Selectable::OnDeselect(eventData);
    onDeselect.Invoke(text_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::InteractableChanged() {
    if (!Interactable()) DeactivateInputField();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) label->SetText(text_);
    // The placeholder depends on the text alone, not on the focus, so it stays visible in a
    // focused but empty field.
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

}  // namespace eng
