// Input fields: focus and its events, typing, limits, and listeners added and removed by token.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/input_field.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::InputField;
using eng::Text;
using widgettest::kCentre;

// A field with a label and a placeholder; `events` records "<event>:<text>".
class InputFieldTest : public widgettest::WidgetTest {
protected:
    // The recorders are attached before a test adds listeners of its own, so they are the first
    // entry on each of the five events.
    void SetUp() override {
        WidgetTest::SetUp();
        field = MakeWidget<InputField>("Field");
        label = MakeStretched(field->GetNode(), "Text")->GetNode()->AddComponent<Text>();
        placeholder = MakeStretched(field->GetNode(), "Placeholder")->GetNode()->AddComponent<Text>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        Record(field->onValueChanged, "changed");
        Record(field->onEndEdit, "end");
        Record(field->onSubmit, "submit");
        Record(field->onSelect, "select");
        Record(field->onDeselect, "deselect");
    }
    // The name is captured by value because the lambda outlives this call.
    void Record(eng::Event<std::string>& e, std::string name) {
        e.Add([this, name](const std::string& text) { events.push_back(name + ":" + text); });
    }
    using Events = std::vector<std::string>;

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    // One shared list for all five events. Tests compare it whole, so a wrong order, an extra
    // event or a missing one fails.
    Events events;
};

TEST_F(InputFieldTest, SelectTypeAndSubmitRaiseTheEventsInOrder) {
    MakeEventSystem();
    // Set silently, so the expected events begin with the selection.
    field->SetTextWithoutNotify("Al");
    field->TypeText("x");
    EXPECT_EQ(field->GetText(), "Al") << "typing needs focus";
    field->Select();
    EXPECT_TRUE(field->IsFocused());
    // A typed string raises one change for the whole of it: Al plus ice gives a single
    // changed:Alice.
    field->TypeText("ice");
    field->Backspace();
    // Submitting also ends the edit and clears the selection, which is why end and deselect follow
    // submit with the same text.
    field->Submit();
    EXPECT_EQ(events, (Events{"select:Al", "changed:Alice", "changed:Alic", "submit:Alic", "end:Alic", "deselect:Alic"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(eng::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(label->GetText(), "Alic");
}

TEST_F(InputFieldTest, PressOnTheFieldFocusesItAndAPressElsewhereEndsTheEdit) {
    MakeEventSystem();
    // Centred 400 above the field, at y 1360, so the second press lands on its middle.
    MakeImage(canvas->GetNode(), "elsewhere", {200, 200}, {0, 400});
    eng::Input::PressTouch(0, kCentre);
    Step();
    eng::Input::ReleaseTouch(0);
    Step();
    EXPECT_TRUE(field->IsFocused());
    field->TypeText("Bo");
    // Never released in this test: the press alone must end the edit.
    eng::Input::PressTouch(0, {540, 1360});
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events, (Events{"select:", "changed:Bo", "end:Bo", "deselect:Bo"}));
}

TEST_F(InputFieldTest, DeactivateEndsTheEditButKeepsTheSelection) {
    field->Select();
    field->DeactivateInputField();
    // The field is still selected but no longer focused, so this is dropped and no change is
    // recorded.
    field->TypeText("z");
    EXPECT_EQ(events, (Events{"select:", "end:"}));
    EXPECT_TRUE(field->IsSelected());
}

TEST_F(InputFieldTest, LimitAndContentTypeFilterTypedAndSetText) {
    field->SetCharacterLimit(4);
    field->Select();
    field->TypeText("Nguyễn");  // four code points fit, multi-byte ones included
    EXPECT_EQ(field->GetText(), "Nguy");
    // The line break is removed before it can count: T, r, ầ and n are exactly four code points
    // although they take six bytes in UTF-8.
    field->SetText("Tr\nần");
    EXPECT_EQ(field->GetText(), "Trần") << "control characters are dropped";
    // A lower limit cuts the text already there, keeping its first two code points.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "Tr");
    // Zero lifts the limit; otherwise the four characters of -123 would not fit below.
    field->SetCharacterLimit(0);
    // Changing the type filters the existing text too, and Tr holds nothing an integer can keep.
    field->SetContentType(InputField::ContentType::IntegerNumber);
    EXPECT_EQ(field->GetText(), "");
    // A minus is accepted at the start only, so the letter and the second minus are dropped. The
    // field is still focused from the Select above.
    field->TypeText("-1a2-3");
    EXPECT_EQ(field->GetText(), "-123");
    field->Backspace();
    EXPECT_EQ(field->GetText(), "-12");
}

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
    EXPECT_TRUE(placeholder->Enabled());
    field->SetText("a");
    EXPECT_FALSE(placeholder->Enabled());
    // The silent setter skips the event but still updates the placeholder.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->Enabled());
    EXPECT_EQ(events, (Events{"changed:a"}));
}

TEST_F(InputFieldTest, NonInteractableFieldIsSelectedButNotEdited) {
    // The profile popup blocks a second rename on the same day from its select handler.
    field->onSelect.Add([this](const std::string&) { field->SetInteractable(false); });
    // The handler turns interaction off while the selection is being reported, before editing
    // would begin, so no end event follows.
    field->Select();
    EXPECT_FALSE(field->IsFocused());
    field->TypeText("x");
    EXPECT_EQ(field->GetText(), "");
    field->SetInteractable(true);
    // Focuses the field without reporting a selection again; a second select event would run the
    // handler and block the edit once more.
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    field->SetInteractable(false);
    EXPECT_FALSE(field->IsFocused()) << "turning interaction off ends the edit";
    EXPECT_EQ(events, (Events{"select:", "end:"}));
}

TEST_F(InputFieldTest, ListenersAddedOnShowAndRemovedOnHideLeaveTheOthersInPlace) {
    int checks = 0, renames = 0;
    for (int shown = 0; shown < 2; ++shown) {
        const auto onSelect = field->onSelect.Add([&](const std::string&) { ++checks; });
        const auto onSubmit = field->onSubmit.Add([&](const std::string&) { ++renames; });
        const auto onDeselect = field->onDeselect.Add([&](const std::string&) { ++renames; });
        field->Select();
        field->TypeText("N");
        // Raises submit and deselect, so renames grows by 2 a round, 4 in total. It also clears
        // the selection, which lets Select report again in the next round.
        field->Submit();
        // Remove returns true when the token was found. A listener left behind would run again in
        // the second round and push the totals past 2 and 4.
        EXPECT_TRUE(field->onSelect.Remove(onSelect));
        EXPECT_TRUE(field->onSubmit.Remove(onSubmit));
        EXPECT_TRUE(field->onDeselect.Remove(onDeselect));
    }
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(renames, 4);
    EXPECT_EQ(field->onSelect.Count(), 1u) << "the recorder added first is still there";
}

TEST_F(InputFieldTest, DisablingTheFieldEndsTheEdit) {
    field->Select();
    // Deactivating the node ends the edit with an end event but raises no deselect.
    field->GetNode()->SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events, (Events{"select:", "end:"}));
}

}  // namespace
