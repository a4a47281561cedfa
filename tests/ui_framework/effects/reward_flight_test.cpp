// The reward flight: how gold is split into coins, how the gold counter is held and released as
// they land (also when they never land), tool icons, an icon without a target, the rising icon.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "../widgets/resource_fixture.hpp"
#include "engine/scene/time.hpp"

namespace {

// Fixture shared by the flight tests. It builds on the bar scene and looks at a flight from two
// sides: the icons under the controller and the gold counter they release.
class RewardFlightTest : public resourcetest::BarSceneTest {
protected:
    // The base set-up has to run first, because `bar` and its gold display come from it.
    void SetUp() override {
        BarSceneTest::SetUp();
        gold = bar->goldDisplay.Get();
    }
    // Hands out the component on the template itself, not on a flying coin, so a change made here
    // applies to flights spawned afterwards.
    FlyResource* CoinTemplate() { return controller->flyGold->Root()->GetComponent<FlyResource>(); }
    /// The icons in the air: active FlyResources under the controller.
    std::vector<FlyResource*> Icons() { return controller->GetNode()->GetComponentsInChildren<FlyResource>(); }
    // Keeps the order in which the icons are found, which lets the split cases check that the
    // remainder sits on the first coin.
    std::vector<int64_t> Values() {
        std::vector<int64_t> values;
        for (FlyResource* icon : Icons()) values.push_back(icon->Value);
        return values;
    }
    /// `seconds` of real time in steps of 0.05 s, the game paused.
    void RealSeconds(double seconds) {
        // The time scale stays at 0 after this returns. Adding 0.5 before the cast rounds to the
        // nearest step count, so a quotient such as 7.9999 from 0.4 / 0.05 still gives 8 steps.
        eng::Time::SetTimeScale(0);
        Steps(static_cast<int>(seconds / 0.05 + 0.5), 0.05);
    }

    ResourceDisplay* gold = nullptr;
};

// `most` is written to the template's FlyItemMaxCount; `values` lists the expected coins in spawn
// order, and its size doubles as the expected coin count.
struct SplitCase {
    const char* name;
    int64_t money;
    int32_t most;
    std::vector<int64_t> values;
};

class GoldSplit : public RewardFlightTest, public ::testing::WithParamInterface<SplitCase> {};

// The counter may be held only if at least one coin flies: with no coin there would be no landing
// to release it.
TEST_P(GoldSplit, SplitsTheGoldIntoAtMostTheTemplatesCoinsTheRemainderOnTheFirst) {
    const SplitCase& c = GetParam();
    CoinTemplate()->FlyItemMaxCount = c.most;
    controller->SpawnGold(c.money);
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(controller->flyGoldNum, static_cast<int32_t>(c.values.size()));
    EXPECT_EQ(gold->isDelaying, !c.values.empty());
}

// 1234 over 10 coins is 123 each with 4 left over, so the first carries 127. 11 over 10 gives 1
// each and the spare 1 makes the first 2. Amounts below the limit become coins of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoldSplit,
    ::testing::Values(SplitCase{"FewerThanTheMost", 7, 10, std::vector<int64_t>(7, 1)},
                      SplitCase{"ExactlyTheMost", 10, 10, std::vector<int64_t>(10, 1)},
                      SplitCase{"Split", 1234, 10, {127, 123, 123, 123, 123, 123, 123, 123, 123, 123}},
                      SplitCase{"OneOver", 11, 10, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                      SplitCase{"AMostOfZeroCountsAsOne", 40, 0, {40}},
                      SplitCase{"NothingHoldsNothing", 0, 10, {}},
                      SplitCase{"LessThanNothing", -5, 10, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// PlusGold is called directly in place of a real landing, so no frames run and the order is under
// the test's control.
TEST_F(RewardFlightTest, EachLandingAddsItsCoinAndTheLastShowsTheRecord) {
    UserInfoUtils::AddGold(Record(), 1234);  // 1334 in the record, 100 on the counter
    controller->SpawnGold(1234);
    std::vector<int64_t> values = Values();
    ASSERT_EQ(values.size(), 10u);
    // From here on the expected value is built from the landed coins alone: nine of them bring 100
    // to 1211, while the record already says 1334.
    int64_t shown = gold->CurVal;
    // The coins may land in any order; take the big one last but one.
    std::swap(values[0], values[8]);
    // Stops one short of the end, because the tenth landing is the one that releases the hold.
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        controller->PlusGold(values[i]);
        shown += values[i];
        EXPECT_EQ(gold->CurVal, shown);
        EXPECT_TRUE(gold->isDelaying);
    }
    // The last 123 takes 1211 to 1334, so the running sum and the record agree at the moment of
    // release.
    controller->PlusGold(values.back());
    EXPECT_FALSE(gold->isDelaying);
    EXPECT_EQ(gold->CurVal, 1334);
}

// Runs the whole flight on frames with the game paused, from spawn to pool.
TEST_F(RewardFlightTest, CoinsFlyToTheCounterOnRealTimeAndGoBackToThePool) {
    UserInfoUtils::AddGold(Record(), 50);
    NetworkDataSync::SyncAll();
    // Puts the counter back to 100 after the sync, so that the flight has 50 left to add to it.
    gold->UpdateValue(100, true);
    controller->SpawnGold(50);
    for (FlyResource* coin : Icons()) EXPECT_EQ(coin->FlyingTarget(), gold->icon->GetNode());
    NetworkDataSync::SyncAll();  // held: the record does not jump it
    EXPECT_EQ(gold->CurVal, 100);
    RealSeconds(2.5);
    EXPECT_FALSE(gold->isDelaying);
    EXPECT_EQ(gold->CurVal, 150);
    // The landing count is left standing at 10 after the flight; the next SpawnGold sets it back
    // to 0.
    EXPECT_EQ(controller->curFlyGold, 10);
    EXPECT_TRUE(Icons().empty());  // all returned, inactive
}

// `lose` gets the controller as well as the coins, because a flight can also end by losing its
// controller.
struct LostCoinCase {
    const char* name;
    std::function<void(SpawnResourceController*, const std::vector<FlyResource*>&)> lose;
};

class LostCoins : public RewardFlightTest, public ::testing::WithParamInterface<LostCoinCase> {};

// The counter must come out at the record, 130, whether none or some of the coins were counted
// before they vanished. A hold that waited for ten landings would stay forever.
TEST_P(LostCoins, CoinsThatNeverLandStillReleaseTheCounter) {
    UserInfoUtils::AddGold(Record(), 30);
    controller->SpawnGold(30);
    ASSERT_TRUE(gold->isDelaying);
    // Icons() returns its own vector, so the loops can deactivate or destroy coins without
    // changing the list they walk.
    GetParam().lose(controller, Icons());
    // A single step has to be enough for the release, far less than the flight itself would take.
    Step();
    EXPECT_FALSE(gold->isDelaying);
    EXPECT_EQ(gold->CurVal, 130);
    RealSeconds(2);  // nothing left to count twice
    EXPECT_EQ(gold->CurVal, 130);
}

// In the last case 30 gold is ten coins of 3, of which five land and bring the counter to 115. The
// release must then show 130 from the record and not add the full 30 on top. The counter belongs
// to the bar, so it can still be read once the controller is gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostCoins,
    ::testing::Values(LostCoinCase{"Deactivated",
                                   [](SpawnResourceController*, const std::vector<FlyResource*>& coins) {
                                       for (FlyResource* coin : coins) coin->GetNode()->SetActive(false);
                                   }},
                      LostCoinCase{"Destroyed",
                                   [](SpawnResourceController*, const std::vector<FlyResource*>& coins) {
                                       for (FlyResource* coin : coins) eng::Destroy(coin->GetNode());
                                   }},
                      LostCoinCase{"HalfLandedThenTheControllerGoes",
                                   [](SpawnResourceController* c, const std::vector<FlyResource*>& coins) {
                                       for (size_t i = 0; i < coins.size() / 2; ++i) c->PlusGold(coins[i]->Value);
                                       eng::Destroy(c->GetNode());
                                   }}),
    [](const auto& param) { return std::string(param.param.name); });

// The counts belong to the latest flight and are not added up: after 3 and then 2 coins the target
// is 2, not 5, and two landings release the counter.
TEST_F(RewardFlightTest, ASecondFlightRestartsTheCountAndItsLastLandingReleases) {
    controller->SpawnGold(3);
    controller->SpawnGold(2);
    EXPECT_EQ(controller->flyGoldNum, 2);
    EXPECT_EQ(controller->curFlyGold, 0);
    controller->PlusGold(1);
    EXPECT_TRUE(gold->isDelaying);
    controller->PlusGold(1);
    EXPECT_FALSE(gold->isDelaying);
}

TEST_F(RewardFlightTest, AnIconWithoutATargetArrivesRightAfterItsSpreadAndReturnsLater) {
    auto tpl = controller->flyTheLuc;
    // Equal ends leave a single possible spread time, which makes the arrival time predictable.
    tpl->Root()->GetComponent<FlyResource>()->firstScaleTimeRange = {0.2f, 0.2f};
    FlyResource* icon = controller->SpawnObject(tpl);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->FlyingTarget(), nullptr);
    // The value is set after the spawn and is still the one reported, so it is read on arrival.
    icon->Value = 9;
    std::vector<std::pair<double, int64_t>> arrivals;
    icon->onFlyingFinished.Add([&](int64_t v) { arrivals.emplace_back(eng::Time::UnscaledTime(), v); });
    // The handle is used to look at the node after the flight, when Icons() would no longer list
    // it.
    eng::Handle<eng::Node> node(icon->GetNode());
    const double start = eng::Time::UnscaledTime();
    RealSeconds(0.4);
    ASSERT_EQ(arrivals.size(), 1u);
    // The margin of 0.06 s is a little more than one step of 0.05 s, since an arrival can be
    // noticed only on a step.
    EXPECT_NEAR(arrivals[0].first - start, 0.2, 0.06);
    EXPECT_EQ(arrivals[0].second, 9);
    // At 0.4 s the icon has arrived but is still shown, as its return is due at about 0.5 s. The
    // next 0.2 s pass that point.
    EXPECT_TRUE(node->ActiveSelf());
    RealSeconds(0.2);
    EXPECT_FALSE(node->ActiveSelf());  // back in the pool 0.3 s after arriving
    EXPECT_EQ(arrivals.size(), 1u);
}

// The cases cover a count below the limit, one cut from 25 to 10, a count of zero, and a name that
// spawns nothing.
TEST_F(RewardFlightTest, ToolsFlyAtMostTheirTemplatesCountToTheirCounter) {
    struct Case {
        const char* name;
        int64_t number;
        size_t icons;
    };
    for (const Case& c : {Case{"StoryTicket", 3, 3}, Case{"StoryTicket", 25, 10}, Case{"StoryTicket", 0, 0},
                          Case{"Nothing", 3, 0}}) {
        controller->SpawnTools(c.name, c.number);
        std::vector<FlyResource*> icons = Icons();
        EXPECT_EQ(icons.size(), c.icons) << c.name << " " << c.number;
        for (FlyResource* icon : icons) {
            EXPECT_EQ(icon->FlyingTarget(), bar->storyTicketDisplay->icon->GetNode());
            // Switches the icon off so that the next case counts its own icons alone.
            icon->GetNode()->SetActive(false);
        }
    }
}

// Compares the two forms of the call: without a target the spawn offset and start scale apply,
// with a target the icon appears exactly on the spot at full scale.
TEST_F(RewardFlightTest, IconsSpawnedAtAPlaceStartThereAndOneWithATargetIsAimedAndShown) {
    controller->spawnRange = {10, -20};
    controller->startScale = {0.5f, 0.5f};
    eng::Node* spot = eng::Node::Create("spot");
    spot->SetPosition({300, 400, 0});
    // The controller's canvas sits over the screen; the spot's place in its space:
    const eng::Vec3 there = controller->GetNode()->InverseTransformPoint(spot->Position());
    // The offset is added after the conversion to the controller's space, so it is in canvas units
    // and not in world units.
    FlyResource* offset = controller->SpawnObjectAtPos(controller->flyTheLuc, spot);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->GetNode()->LocalPosition(), (there + eng::Vec3{10, -20, 0}));
    EXPECT_FLOAT_EQ(offset->GetNode()->LocalScale().x, 0.5f);

    eng::Node* aim = eng::Node::Create("aim");
    FlyResource* aimed = controller->SpawnObjectAtPos(controller->flyTheLuc, spot, aim);
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->GetNode()->LocalPosition(), there);  // no offset
    EXPECT_EQ(aimed->FlyingTarget(), aim);
    EXPECT_EQ(aimed->GetNode()->LocalScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_TRUE(aimed->GetNode()->ActiveInHierarchy());
}

TEST_F(RewardFlightTest, TheRisingIconRisesShrinksRunsItsActionAndGoesBack) {
    auto tpl = eng::Node::CreateDetached("Rise");
    // The spot is a child of the controller, so its local position can be compared directly with
    // that of the icon.
    eng::Node* spot = eng::Node::Create("spot", controller->GetNode());
    spot->SetLocalPosition({100, 50, 0});
    int done = 0;
    controller->SpawnPhanThuongBayLen(tpl.get(), spot, nullptr, 1, 0.5f, [&] { ++done; });
    eng::Node* icon = nullptr;
    // The call is not used for a result, so the icon is found by its template's name. The template
    // itself is detached and cannot be mistaken for it.
    for (eng::Node* child : controller->GetNode()->Children())
        if (child->Name() == "Rise") icon = child;
    ASSERT_NE(icon, nullptr);
    eng::Handle<eng::Node> h(icon);
    EXPECT_EQ(icon->LocalPosition(), (eng::Vec3{100, 50, 0}));
    // 63 steps make 1.05 s, just past the 1 s rise that takes y from 50 to 250.
    Steps(63, 1.0 / 60);  // a little over 1 s of scaled time
    EXPECT_NEAR(icon->LocalPosition().y, 250, 0.01);
    // Now at 96 steps, 1.6 s: the 0.5 s shrink is over and the action has run once.
    Steps(33, 1.0 / 60);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(icon->LocalScale().x, 0, 1e-4);
    Steps(12, 1.0 / 60);
    EXPECT_FALSE(h->ActiveSelf());  // returned 1.6 s after the spawn
    controller->SpawnPhanThuongBayLen(nullptr, spot);  // no template, nothing
}

}  // namespace
