// The resource bar: the energy countdown and where it credits regenerated energy, the unlimited
// group, the mask, the plus buttons, and the counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets/button.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "resource_fixture.hpp"
#include "testsupport/not_yet_built.hpp"

namespace {

using resourcetest::kSecond;

// Checks the resource bar against a record and a clock that each test sets by hand. A test usually
// writes energy, rate or materials into the record first and only then calls MakeBar, because the
// bar redraws as it is enabled and may credit due energy in that redraw. Expectations then read
// the labels and the record together, since one refresh can change both. The counter tests at the
// end skip the bar: they wire a lone ResourceDisplay from bare nodes and drive it through
// SyncNetworkData and UpdateValue.
class ResourceBarTest : public resourcetest::ResourceTest {
protected:
    // The shop hook belongs to UserInfoUtils and not to the bar, so it is put back separately from
    // the copy in savedShop. The base teardown runs last.
    void TearDown() override {
        ResourceBar::ResetForTests();
        UserInfoUtils::openGoldShop = savedShop;
        ResourceTest::TearDown();
    }
    std::string RemainLabel() { return TextOf(bar->lbTheLucRemainTime); }
    // Copied while the fixture object is constructed, which gtest does anew for each test before
    // SetUp and the body. It therefore holds the hook as it was before a test cleared or replaced
    // it. Without it, a lambda that captures a test's locals by reference would stay installed
    // after those locals are gone.
    std::function<void()> savedShop = UserInfoUtils::openGoldShop;
    // Null until a test stores the result of MakeBar. RemainLabel dereferences it, so it can be
    // called only after that.
    ResourceBar* bar = nullptr;
};

struct CountdownCase {
    const char* name;
    int32_t val;
    int32_t max;
    // Sets the cycle length, 3600 s divided by this rate: 2 gives 1800 s for a point and 1 gives
    // 3600 s.
    int32_t regenPerHour;
    int64_t secondsSinceCycleStart;
    const char* label;
};

class EnergyCountdown : public ResourceBarTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(EnergyCountdown, ShowsMinutesAndSecondsToTheNextPointOrTheFullText) {
    const CountdownCase& c = GetParam();
    SetRegen(c.regenPerHour);
    SetEnergy(c.val, c.max, c.secondsSinceCycleStart);
    // Saved before the bar exists, because its first redraw is where a credit would move
    // LastUpdate.
    const eng::DateTime cycleStart = Energy().LastUpdate;
    bar = MakeBar();
    EXPECT_EQ(RemainLabel(), c.label);
    EXPECT_EQ(bar->theLucDisplay->CurVal, c.val);
    // Only the cases that count down have a point due later; none was credited.
    EXPECT_EQ(Energy().Val, c.val);
    EXPECT_EQ(Energy().LastUpdate, cycleStart);
}

// At 2 per hour a cycle lasts 1800 s, so 600 s in leaves 1200 s, shown as 20:00. At 1 per hour, 30
// s in leaves 3570 s, or 59:30. With 0 s elapsed a whole hour is left, and since the label has
// only minutes and seconds it reads 00:00. The rows with 99999 s elapsed would earn many points if
// a full counter or an unusable rate were not caught first.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyCountdown,
    ::testing::Values(CountdownCase{"HalfHourCycleTenMinutesIn", 3, 5, 2, 600, "20:00"},
                      CountdownCase{"HourCycleThirtySecondsIn", 3, 5, 1, 30, "59:30"},
                      CountdownCase{"NoHoursAreShown", 0, 5, 1, 0, "00:00"},
                      CountdownCase{"FullInCapitals", 5, 5, 2, 99999, "FULL"},
                      CountdownCase{"AboveTheCeilingIsFull", 7, 5, 2, 99999, "FULL"},
                      // Without a usable rate nothing regenerates: the full text and no credit.
                      CountdownCase{"RateZero", 3, 5, 0, 99999, "FULL"},
                      CountdownCase{"RateNegative", 3, 5, -4, 99999, "FULL"},
                      CountdownCase{"RateAboveOnePerSecond", 3, 5, 3601, 99999, "FULL"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResourceBarTest, WithoutAnEnergyConfigurationNothingIsCredited) {
    // With the list empty there is no rate for "TheLuc", so ten elapsed hours earn nothing and the
    // label falls back to the full text although energy is only 1 of 5.
    ConfigManager::OtherConfig.TimeBasedValues.clear();
    SetEnergy(1, 5, 10 * 3600);
    bar = MakeBar();
    EXPECT_EQ(RemainLabel(), "FULL");
    EXPECT_EQ(Energy().Val, 1);
}

TEST_F(ResourceBarTest, ADuePointIsCreditedInTheSameRefreshThenTheNewCountdownShows) {
    SetRegen(2);                   // one point every 1800 s
    // Of the 1860 s since the cycle began, 1800 pay for one point and 60 carry over into the next
    // cycle. That leaves 1740 s, which is the 29:00 expected below; restarting the cycle at the
    // moment of the credit would show 30:00 instead.
    SetEnergy(3, 5, 1800 + 60);    // one point due a minute ago
    bar = MakeBar();
    EXPECT_EQ(Energy().Val, 4);
    EXPECT_EQ(RemainLabel(), "29:00");
    EXPECT_EQ(bar->theLucDisplay->CurVal, 4);
    EXPECT_EQ(TextOf(bar->theLucDisplay->lbCount), "4");

    // Three hours at 1800 s a point make six points, but 3 + 6 stops at the ceiling of 5.
    // UpdateTheLuc is called directly so that the result does not wait for the next tick.
    SetEnergy(3, 5, 3 * 3600);  // more than enough for the ceiling
    bar->UpdateTheLuc();
    EXPECT_EQ(Energy().Val, 5);
    EXPECT_EQ(RemainLabel(), "FULL");
}

TEST_F(ResourceBarTest, TheTickCreditsEnergyEveryHalfSecondOfRealTimeOnlyWhileEnabled) {
    SetRegen(3600);  // a point every second of the wall clock
    SetEnergy(0, 100, 0);
    bar = MakeBar();
    eng::Time::SetTimeScale(0);  // the tick runs on real time
    std::vector<int32_t> vals;
    // Moves the wall clock and the engine by the same eighth of a second, the clock first so that
    // a refresh in that frame already sees the new time. Entry i of vals is thus the energy at (i
    // + 1) / 8 s: the first point appears at index 9, which is 1.25 s.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            now += kSecond / 8;  // the wall clock moves with the frames
            Step(0.125);
            vals.push_back(Energy().Val);
        }
    };
    frames(20);
    // A refresh every 0.5 s (and the frame that runs it): at 0.625 s nothing is due yet, at
    // 1.25 s the first point, at 1.875 s nothing, at 2.5 s the second.
    const std::vector<int32_t> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_EQ(vals, expected);

    bar->SetEnabled(false);
    // These 30 frames add 3.75 s, which brings the total to 6.25 s. Two points were credited
    // before, so four whole seconds are due when the bar is enabled again.
    frames(30);
    EXPECT_EQ(Energy().Val, 2);
    bar->SetEnabled(true);  // enabling redraws at once: 4 whole seconds more have passed
    EXPECT_EQ(Energy().Val, 6);
}

TEST_F(ResourceBarTest, NothingHappensWithoutARecordWithItsAccount) {
    // The record itself stays and only its account is dropped. Energy is far overdue below, so a
    // value still at 1 after the first redraw and four seconds of ticks shows that crediting was
    // never reached.
    Record()->Gamer.reset();
    SetEnergy(1, 5, 99999);
    bar = MakeBar();
    Steps(40, 0.1);
    EXPECT_EQ(Energy().Val, 1);
    EXPECT_EQ(RemainLabel(), "");
    // The unset value differs from 0: a counter that had synced without finding its resource would
    // hold 0, so this shows that it was not synced at all.
    EXPECT_EQ(bar->goldDisplay->CurVal, ResourceDisplay::kUnsetValue);
}

TEST_F(ResourceBarTest, UnlimitedEnergyShowsItsTimeAndHidesTheCounterUntilItRunsOut) {
    // The amount of this material is a time in seconds, which is why the expected text further
    // down spans 90 seconds.
    UserInfoUtils::AddMaterial(Record(), "TheLucUnlimit", 90);
    bar = MakeBar();
    EXPECT_TRUE(Shown(bar->theLucUnlimited));
    EXPECT_FALSE(bar->theLucDisplay->GetNode()->ActiveSelf());
    const eng::DateTime serverNow = Session()->ServerTime();
    EXPECT_EQ(TextOf(bar->lbTheLucUnlimitTime), ConfigManager::GetTimeRemainStringNoDate(serverNow, serverNow.AddSeconds(90)));
    EXPECT_EQ(RemainLabel(), "FULL");  // the hidden counter's label stays current

    // The amount is changed without any sync call, so the bar's own tick has to notice it. The 4 s
    // of steps that follow are well over its half-second interval.
    UserInfoUtils::GetCurrentMaterial(Record(), "TheLucUnlimit")->Num = 0;
    Steps(40, 0.1);
    EXPECT_FALSE(Shown(bar->theLucUnlimited));
    EXPECT_TRUE(bar->theLucDisplay->GetNode()->ActiveSelf());
}

TEST_F(ResourceBarTest, TheMaskShowsExactlyTheGroupsItNamesAndIsAppliedOnEachEnable) {
    bar = MakeBar();
    bar->ShowMask(ResourceBar::GOLD | ResourceBar::SETTING);
    EXPECT_TRUE(Shown(bar->grpGoldTicket));
    EXPECT_TRUE(Shown(bar->grpSettingBtn));
    EXPECT_FALSE(Shown(bar->grpTheLuc));
    EXPECT_FALSE(Shown(bar->grpUser));
    EXPECT_FALSE(Shown(bar->grpStoryTicket));
    EXPECT_EQ(bar->showingMask, ResourceBar::GOLD | ResourceBar::SETTING);

    // Shows a masked-out group without telling the bar, then switches the bar's node off and on.
    // Only applying the stored mask again on enable can hide the group.
    bar->grpTheLuc->SetActive(true);
    bar->GetNode()->SetActive(false);
    bar->GetNode()->SetActive(true);
    EXPECT_FALSE(Shown(bar->grpTheLuc));
    EXPECT_EQ(ResourceBar::instance.Get(), bar);
}

// The toast and the top-up are separate expectations because a press may lead to neither of them.
struct PlusCase {
    const char* name;
    bool hasEnergy;
    int32_t val;
    int32_t max;
    bool toast;
    bool topUp;
};

class EnergyPlusButton : public ResourceBarTest, public ::testing::WithParamInterface<PlusCase> {};

TEST_P(EnergyPlusButton, ShowsTheFullToastFromFiveElseOpensTheTopUp) {
    const PlusCase& c = GetParam();
    if (c.hasEnergy) SetEnergy(c.val, c.max, 0);
    else Record()->ListGTTGs->clear();
    // A count and not a flag, so that opening the top-up twice on one press would fail as well.
    int topUps = 0;
    ResourceBar::openMoreEnergy = [&] { ++topUps; };
    bar = MakeBar();
    bar->OnBtnAddTheLuc();
    EXPECT_EQ(Zembra::GUI::PopupMessage::Instance.Live(), c.toast);
    if (c.toast) {
        EXPECT_EQ(TextOf(Zembra::GUI::PopupMessage::Instance->lblMessage), "Energy is full");
    }
    EXPECT_EQ(topUps, c.topUp ? 1 : 0);
}

// Six of ten gives the toast although the ceiling is not reached, so the limit is five points and
// not MaxVal. Four opens the top-up. A negative value or a missing entry does neither.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyPlusButton,
                         ::testing::Values(PlusCase{"SixOfTenIsFullEnough", true, 6, 10, true, false},
                                           PlusCase{"FiveOfFive", true, 5, 5, true, false},
                                           PlusCase{"FourOfFive", true, 4, 5, false, true},
                                           PlusCase{"Negative", true, -1, 5, false, false},
                                           PlusCase{"NoEnergy", false, 0, 0, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResourceBarTest, ButtonsWithoutTheirPopupInstalledOnlyLog) {
    UserInfoUtils::openGoldShop = nullptr;
    SetEnergy(0, 5, 0);
    eng::LogCapture log;
    bar = MakeBar();  // draws the profile widget, which the profile feature has not built
    testsupport::ExpectMarkedOnce(log, "UserDisplayItem (ResourceBar::displayUserProfile)");
    // Drops what making the bar logged, so that the counts below cover the button presses alone.
    log.Clear();
    // Two rounds tell the two kinds of logging apart: the top-up and the shop warn on every press,
    // 2 x 2 = 4, while the setting and profile marks appear once however often they are pressed.
    for (int i = 0; i < 2; ++i) {
        bar->OnBtnAddTheLuc();
        bar->OnBtnAddGold();
        bar->OnBtnSetting();
        bar->OnUserClick();
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4u) << "the energy top-up and the gold shop, twice";
    testsupport::ExpectMarkedOnce(log, "PopupSetting (ResourceBar::openSetting)");
    testsupport::ExpectMarkedOnce(log, "PopupProfile (ResourceBar::openProfile)");

    // The hooks are installed after the bar was made and pressed, so a press has to look its hook
    // up at that moment and must not remember that it was missing.
    std::vector<std::string> opened;
    UserInfoUtils::openGoldShop = [&] { opened.push_back("shop"); };
    ResourceBar::openSetting = [&] { opened.push_back("setting"); };
    ResourceBar::openProfile = [&] { opened.push_back("profile"); };
    bar->OnBtnAddGold();
    bar->OnBtnSetting();
    bar->OnUserClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"shop", "setting", "profile"}));
}

TEST_F(ResourceBarTest, ARedrawReachesTheCountersTheProfileAndTheFeatureButtons) {
    // Replaces the fixture's level of 1 before the bar is made, because the button already holds
    // its required level after the first redraw.
    ConfigManager::OtherConfig.FeatureLevelRequires["Profile"] = 3;
    std::vector<eng::Node*> profiles;
    ResourceBar::displayUserProfile = [&](eng::Node* item) { profiles.push_back(item); };
    bar = MakeBar();
    ASSERT_EQ(bar->featureButtons.size(), 1u);
    EXPECT_EQ(bar->featureButtons[0]->levelRequire, 3);
    EXPECT_EQ(bar->goldDisplay->CurVal, 100);
    EXPECT_EQ(bar->storyTicketDisplay->CurVal, 0);  // no such material yet
    EXPECT_EQ(profiles, (std::vector<eng::Node*>{bar->userDisplayItem.Get()}));

    UserInfoUtils::AddGold(Record(), 25);
    UserInfoUtils::AddMaterial(Record(), "StoryTicket", 2);
    Record()->Progress->CurLevel = 2;
    // The edits above change only the record. This call causes exactly one more redraw: gold
    // becomes 100 + 25, the tickets 0 + 2, and the profile hook is called a second time.
    NetworkDataSync::SyncAll();
    EXPECT_EQ(TextOf(bar->goldDisplay->lbCount), "125");
    EXPECT_EQ(TextOf(bar->storyTicketDisplay->lbCount), "2");
    EXPECT_TRUE(bar->featureButtons[0]->button->Interactable());
    EXPECT_EQ(profiles.size(), 2u);
}

// ---- the counters ----

class ResourceDisplayTest : public resourcetest::ResourceTest {
protected:
    // The fields are filled in after AddComponent returns, so a caller has to sync or update the
    // display before reading CurVal.
    ResourceDisplay* MakeDisplay(const std::string& resource, bool isGTTG) {
        eng::Node* node = eng::Node::Create("display");
        auto* d = node->AddComponent<ResourceDisplay>();
        d->ResourceName = resource;
        d->isGTTG = isGTTG;
        d->lbCount = node->CreateChild("count")->AddComponent<eng::Text>();
        d->icon = node->CreateChild("icon")->AddComponent<eng::Image>();
        d->infiniteGrp = node->CreateChild("infinite");
        return d;
    }
};

TEST_F(ResourceDisplayTest, ReadsMaterialsOrRegeneratingValuesByNameAndZeroWhenMissing) {
    struct Case {
        const char* resource;
        bool isGTTG;
        int64_t shown;
    };
    // Gold exists only among the materials and "TheLuc" only among the regenerating values, so the
    // crossed rows show that isGTTG selects the list and that a name absent from that list reads
    // as 0.
    for (const Case& c : {Case{"Gold", false, 100}, Case{"TheLuc", true, 5}, Case{"TheLuc", false, 0},
                          Case{"Gold", true, 0}, Case{"Nothing", false, 0}}) {
        ResourceDisplay* d = MakeDisplay(c.resource, c.isGTTG);
        d->SyncNetworkData();
        EXPECT_EQ(d->CurVal, c.shown) << c.resource << " " << c.isGTTG;
    }
    // A list that is missing altogether, unlike the missing name above, must also read as 0.
    Record()->ListMaterials.reset();
    ResourceDisplay* d = MakeDisplay("Gold", false);
    d->SyncNetworkData();
    EXPECT_EQ(d->CurVal, 0);
}

TEST_F(ResourceDisplayTest, TheInfiniteGroupShowsOnlyAboveOneBillionWhenAllowed) {
    ResourceDisplay* d = MakeDisplay("Gold", false);
    d->canInfinite = true;
    // One above the limit, then exactly the limit, which places the boundary strictly above
    // 1000000000. The last step uses twice that value, so only the cleared flag can keep the group
    // hidden.
    d->UpdateValue(1000000001);
    EXPECT_TRUE(d->infiniteGrp->ActiveSelf());
    d->UpdateValue(1000000000);
    EXPECT_FALSE(d->infiniteGrp->ActiveSelf());
    d->canInfinite = false;
    d->UpdateValue(2000000000);
    EXPECT_FALSE(d->infiniteGrp->ActiveSelf());
}

TEST_F(ResourceDisplayTest, AnUnchangedValueIsNotRedrawnAndAHeldCounterIgnoresTheRecord) {
    ResourceDisplay* d = MakeDisplay("Gold", false);
    d->SyncNetworkData();
    // No redraw would write this text, so finding it afterwards proves that neither call touched
    // the label. Both calls bring 100, the value already shown.
    d->lbCount->SetText("mark");
    d->SyncNetworkData();
    d->UpdateValue(100);
    EXPECT_EQ(d->lbCount->GetText(), "mark");

    // While held, the counter stays at 100 although the record has 150. The test syncs again after
    // the release to pick the change up.
    d->DelaySync(true);
    UserInfoUtils::AddGold(Record(), 50);
    d->SyncNetworkData();
    EXPECT_EQ(d->CurVal, 100);
    d->DelaySync(false);
    d->SyncNetworkData();
    EXPECT_EQ(d->CurVal, 150);
    EXPECT_EQ(d->lbCount->GetText(), "150");
}

TEST_F(ResourceDisplayTest, AChangeShakesTheIconWhoseScaleIsResetOnRealTime) {
    ResourceDisplay* d = MakeDisplay("Gold", false);
    eng::Node* icon = d->icon->GetNode();
    Step();
    d->UpdateValue(7);
    EXPECT_EQ(eng::Tweens::Kill(icon), 1);  // the shake, stopped to watch the reset alone
    d->UpdateValue(7);
    EXPECT_EQ(eng::Tweens::Kill(icon), 0);  // an unchanged value does not shake
    eng::Time::SetTimeScale(0);
    icon->SetLocalScale({1.3f, 1.3f, 1});
    // Three steps make 0.375 s, just short of the 0.4 s reset, and the fourth passes it. Steps of
    // 0.125 are exact in binary, so rounding cannot blur that boundary. The repeated
    // UpdateValue(7) did not start another shake.
    Steps(3, 0.125);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.3f);
    Step(0.125);  // 0.4 s of real time after the change
    EXPECT_EQ(icon->LocalScale(), (eng::Vec3{1, 1, 1}));
}

}  // namespace
