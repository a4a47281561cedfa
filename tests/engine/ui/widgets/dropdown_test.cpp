// Drop-downs: options, value and caption, notification, and the list that opens on a click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/dropdown.hpp"
#include "engine/ui/widgets/toggle.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::Dropdown;
using eng::Node;
using eng::RectTransform;
using eng::Text;
using eng::Toggle;
using widgettest::kCentre;

// A 200 x 40 drop-down at the canvas centre with a caption, and below it an inactive template
// whose content (top-anchored, 40 high, top edge at screen y 880) holds one 40-high item.
class DropdownTest : public widgettest::WidgetTest {
protected:
    // Builds the tree the drop-down works from: a caption it writes to, and a template it copies
    // each time the list opens. The template is switched off after its content is in place, so it
    // is hidden before the first Show.
    void SetUp() override {
        WidgetTest::SetUp();
        dropdown = MakeWidget<Dropdown>("Dropdown");
        caption = MakeStretched(dropdown->GetNode(), "Label")->GetNode()->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        RectTransform* templ = MakeRect(dropdown->GetNode(), "Template", {200, 40}, {0, -100});
        RectTransform* content = MakeTopBand(templ->GetNode(), "Content");
        eng::Image* item = MakeImage(content->GetNode(), "Item", {0, 40});
        // MakeImage gives the item its own placement, so the band layout is applied afterwards to
        // pin it to the content's top edge.
        SetTopBand(RectTransform::Of(item->GetNode()));
        item->GetNode()->AddComponent<Toggle>();
        Text* itemLabel = MakeStretched(item->GetNode(), "Item Label")->GetNode()->AddComponent<Text>();
        templ->GetNode()->SetActive(false);
        dropdown->SetTemplate(templ);
        dropdown->SetItemText(itemLabel);
        // Records notifications in order, so a test can prove both which values were reported and
        // that silent changes added nothing.
        dropdown->onValueChanged.Add([this](int v) { values.push_back(v); });
    }
    // Pins a rectangle to its parent's top edge at full width. The anchors span the parent
    // horizontally, so a width delta of 0 means the parent's width, while they meet vertically, so
    // 40 is the real height. The pivot on the top edge makes Position().y the top edge, which the
    // item position checks rely on.
    static void SetTopBand(RectTransform* r) {
        r->SetAnchors({0, 1}, {1, 1});
        r->SetPivot({0.5f, 1});
        r->SetAnchoredPosition({0, 0});
        r->SetSizeDelta({0, 40});
    }
    static RectTransform* MakeTopBand(Node* parent, const std::string& name) {
        RectTransform* r = MakeRect(parent, name, {0, 40});
        SetTopBand(r);
        return r;
    }
    // The option items of the open list (the copies, not the hidden original).
    std::vector<Node*> Items() const {
        // The list must be open here, because its node is used without a null check.
        std::vector<Node*> out;
        Node* content = dropdown->ListNode()->Find("Content");
        for (Node* child : content->Children())
            if (child->ActiveSelf()) out.push_back(child);
        return out;
    }
    // Steps a frame after the press and another after the release, so the two are handled in
    // separate frames. Needs the event system a test creates with MakeEventSystem.
    void Tap(eng::Vec2 at) {
        eng::Input::PressTouch(0, at);
        Step();
        eng::Input::ReleaseTouch(0);
        Step();
    }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, OptionsValueAndCaption) {
    dropdown->AddOptions(std::vector<std::string>{"English", "French"});
    dropdown->AddOptions(std::vector<Dropdown::OptionData>{{"Vietnamese"}});
    EXPECT_EQ(dropdown->Options().size(), 3u);
    EXPECT_EQ(caption->GetText(), "English");
    dropdown->SetValue(2);
    EXPECT_EQ(caption->GetText(), "Vietnamese");
    // Choosing the current value again adds no second 2 to the record.
    dropdown->SetValue(2);
    dropdown->SetValue(7);  // clamped to the last option, which is already chosen
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "French");
    // Clamps to 0. The silent call above had moved the value to 1, so this is a real change and is
    // reported.
    dropdown->SetValue(-4);
    EXPECT_EQ(values, (std::vector<int>{2, 0}));

    // Starts from a value other than 0, so that the reset by ClearOptions can be seen.
    dropdown->SetValueWithoutNotify(2);
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->Value(), 0) << "no options: the value stays 0";
    EXPECT_EQ(values.size(), 2u) << "clearing does not notify";
}

TEST_F(DropdownTest, ReplacingTheOptionsWithFewerKeepsTheValueInsideThem) {
    dropdown->SetOptions({{"English"}, {"French"}, {"German"}});
    dropdown->SetValueWithoutNotify(2);
    // Index 2 no longer exists among two options, so the value drops to 1 and the caption becomes
    // French.
    dropdown->SetOptions({{"English"}, {"French"}});
    // Asserted rather than expected because the value is used as an index below.
    ASSERT_LT(dropdown->Value(), static_cast<int>(dropdown->Options().size()));
    EXPECT_EQ(dropdown->Value(), 1) << "the last option that is left";
    EXPECT_EQ(caption->GetText(), dropdown->Options()[static_cast<size_t>(dropdown->Value())].text);
    dropdown->SetOptions({});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_TRUE(values.empty()) << "replacing the options does not notify";
}

TEST_F(DropdownTest, RefillingKeepsOneHandlerAndSelectsWithoutNotifying) {
    // The settings popup refills its language list each time it is shown and selects the
    // current language silently, with its handler attached once per showing.
    int handled = 0;
    for (int shown = 0; shown < 3; ++shown) {
        const auto token = dropdown->onValueChanged.Add([&](int) { ++handled; });
        dropdown->ClearOptions();
        dropdown->AddOptions(std::vector<std::string>{"English", "French", "German"});
        dropdown->SetValueWithoutNotify(1);
        // The last round keeps its handler. Had the two earlier removals failed, the single
        // SetValue below would count 3 instead of 1.
        if (shown < 2) dropdown->onValueChanged.Remove(token);
    }
    dropdown->SetValue(2);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(caption->GetText(), "German");
}

TEST_F(DropdownTest, ShowFillsOneItemPerOptionTopDownWithTheChosenOneOn) {
    dropdown->AddOptions(std::vector<std::string>{"A", "B", "C"});
    dropdown->SetValueWithoutNotify(1);
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    const std::vector<Node*> items = Items();
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Find("Item Label")->GetComponent<Text>()->GetText(), std::string(1, char('A' + i)));
        EXPECT_EQ(items[i]->GetComponent<Toggle>()->IsOn(), i == 1);
        // Items are 40 high and follow one another downwards from 880, so the third has its top
        // edge at 800.
        EXPECT_FLOAT_EQ(items[i]->Position().y, 880.f - 40.f * static_cast<float>(i)) << "top edge";
    }
    // Three items of 40 each; the content grows from the template's 40 to hold them.
    EXPECT_FLOAT_EQ(RectTransform::Of(dropdown->ListNode()->Find("Content"))->Size().y, 120.f);
    EXPECT_FALSE(dropdown->Template()->GetNode()->ActiveSelf()) << "the template itself stays hidden";
    EXPECT_EQ(dropdown->ListNode()->GetComponent<eng::Canvas>()->SortingOrder(), 30000);

    auto click = Pointer(kCentre);
    // Calls the click handler directly, so this test needs no event system. Item 2 differs from
    // the chosen 1, which gives exactly one notification.
    items[2]->GetComponent<Toggle>()->OnPointerClick(click);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The list counts as closed at once, but its nodes are looked for only after a frame has
    // passed.
    Step();
    EXPECT_EQ(engine().FindNode("Dropdown List", true), nullptr) << "the closed list is destroyed";
    EXPECT_EQ(engine().FindNode("Blocker", true), nullptr);
}

TEST_F(DropdownTest, TapsOpenTheListChooseAnItemAndTapsOutsideCloseIt) {
    MakeEventSystem();
    dropdown->AddOptions(std::vector<std::string>{"A", "B", "C"});
    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The second item covers y 840 down to 800, so 820 is its middle.
    Tap({540, 820});  // the second item
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_FALSE(dropdown->IsExpanded());

    Tap(kCentre);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Well above both the drop-down (940 to 980) and the list (760 to 880). Closing this way
    // leaves the value at 1 and reports nothing.
    Tap({540, 1500});  // the blocker
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values, (std::vector<int>{1}));
}

TEST_F(DropdownTest, MissingTemplateIsLoggedAndNothingOpens) {
    eng::LogCapture log;
    dropdown->SetTemplate(nullptr);
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    // Asserted because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    // Turned off before the template is put back, so the missing template can no longer be what
    // keeps the list closed.
    dropdown->SetInteractable(false);
    // The template is inactive; passing true lets the search find it all the same.
    dropdown->SetTemplate(RectTransform::Of(engine().FindNode("Template", true)));
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded()) << "a drop-down that is not interactable does not open";
}

}  // namespace
