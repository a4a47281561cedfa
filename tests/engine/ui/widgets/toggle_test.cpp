// Toggles and toggle groups: clicks, notification, exclusivity and the valid state at start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/toggle.hpp"
#include "engine/ui/widgets/toggle_group.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::Toggle;
using eng::ToggleGroup;
using widgettest::kCentre;

// Clicks and sets toggles, alone and in a group of three, and compares the resulting states with
// the change events they send. A toggle's change passes through its group, which may turn the
// others off first or refuse to let the last one go. MakeGroup wires the toggles and the shared
// changes log, and a test clears the log when it wants to see later events alone. The group's
// start-up rule takes effect once a frame is stepped.
class ToggleTest : public widgettest::WidgetTest {
protected:
    // Three toggles in one group; `changes` records "<name>=<0|1>" per event.
    void MakeGroup(bool allowSwitchOff, bool firstOn = true) {
        group = canvas->GetNode()->AddComponent<ToggleGroup>();
        group->SetAllowSwitchOff(allowSwitchOff);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "t" + std::to_string(i);
            Toggle* t = MakeWidget<Toggle>(name, {100, 40}, {0, 100.f * static_cast<float>(i)});
            // The state is set before joining the group and before the listener is added, so the
            // set-up leaves changes empty.
            t->SetIsOnWithoutNotify(firstOn && i == 0);
            t->SetGroup(group);
            // The name is captured by value because the loop's string is gone by the time the
            // event fires.
            t->onValueChanged.Add([this, name](bool on) { changes.push_back(name + "=" + (on ? "1" : "0")); });
            toggles.push_back(t);
        }
    }
    void Click(Toggle* t) {
        auto data = Pointer(kCentre);
        t->OnPointerClick(data);
    }

    ToggleGroup* group = nullptr;
    // In creation order, so toggles[i] is the one logged as "t<i>".
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ClickFlipsAndNotifiesWithTheNewStateWhileWithoutNotifyStaysSilent) {
    Toggle* t = MakeWidget<Toggle>("t");
    eng::Image* check = MakeImage(t->GetNode(), "check", {20, 20});
    t->SetGraphic(check);
    std::vector<bool> seen;
    t->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(check->Enabled());
    Click(t);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->Enabled()) << "the check mark shows while on";
    t->SetIsOn(true);  // no change, no event
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    Click(t);
    // Two on events and no off: the toggle was turned off silently in between, so the second click
    // turns it on again.
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    t->SetInteractable(false);
    Click(t);
    EXPECT_TRUE(t->IsOn()) << "a click on a non-interactable toggle changes nothing";
}

TEST_F(ToggleTest, GroupKeepsOneOnAndTheOnToggleCannotBeClickedOff) {
    MakeGroup(false);
    Click(toggles[1]);
    EXPECT_EQ(changes, (std::vector<std::string>{"t0=0", "t1=1"})) << "the others turn off before the new one reports";
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
    changes.clear();
    Click(toggles[1]);
    // The refusal covers code as well as clicks: the group still holds its one toggle on.
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(changes.empty());
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty()) << "turning one on without notifying turns the others off silently";
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
    EXPECT_FALSE(toggles[1]->IsOn());
}

TEST_F(ToggleTest, GroupThatAllowsSwitchingOffLetsTheLastOneGo) {
    MakeGroup(true);
    Click(toggles[0]);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"t0=0"}));
    // Being allowed to have none on does not relax exclusivity: t0 coming on still turns t2 off.
    Click(toggles[2]);
    Click(toggles[0]);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

// The false argument asks for no events. The call goes round the at-least-one-on rule without
// changing AllowSwitchOff().
TEST_F(ToggleTest, SetAllTogglesOffWorksEvenWhenSwitchingOffIsNotAllowed) {
    MakeGroup(false);
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(group->AllowSwitchOff());
}

TEST_F(ToggleTest, GroupTurnsTheFirstToggleOnAtStartWhenNoneIs) {
    MakeGroup(false, /*firstOn=*/false);
    // Before the group starts, having none on is accepted even though switching off is not
    // allowed.
    EXPECT_FALSE(group->AnyTogglesOn());
    Step();  // the group starts
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[0]}));
}

TEST_F(ToggleTest, JoiningAGroupWithAToggleOnTurnsTheOthersOff) {
    MakeGroup(false);
    Toggle* extra = MakeWidget<Toggle>("extra");
    // Turned on before joining, so the conflict with t0 arises inside SetGroup, and the newcomer
    // wins. Its own events are not logged, which leaves t0=0 as the single entry.
    extra->SetIsOn(true);
    extra->SetGroup(group);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{extra}));
    EXPECT_EQ(changes, (std::vector<std::string>{"t0=0"}));
}

TEST_F(ToggleTest, DisabledToggleLeavesTheGroupAndDoesNotCountAsOn) {
    MakeGroup(false);
    toggles[0]->GetNode()->SetActive(false);
    // The group does not turn another toggle on to replace the one that left.
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(group->Toggles().size(), 2u);
    // Reactivating is enough to register again; no second SetGroup call is needed.
    toggles[0]->GetNode()->SetActive(true);
    EXPECT_EQ(group->Toggles().size(), 3u);
    EXPECT_EQ(toggles[0]->Group(), group);
}

}  // namespace
