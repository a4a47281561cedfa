/*
 * Checks the pooling of scene nodes and, separately, of reusable lists. The node tests spawn
 * copies of one detached template, hand them back, and then look both at the copies and at the
 * manager's public lists of pools and timed returns. A copy moves between a caller's parent, while
 * active, and the manager's own node, while inactive, so parent and active flag together show who
 * holds it. Tests that depend on time or on deferred destruction advance the engine with Step or
 * Steps between the action and the check. The list tests need no engine and use only the static
 * claim and release calls.
 */
#include "ui_framework/pools/object_pool_manager.hpp"

#include <gtest/gtest.h>

#include "testsupport/engine_fixture.hpp"
#include "ui_framework/pools/list_pool.hpp"

namespace {

using Zembra::Util::ListPool;
using Zembra::Util::ObjectPoolManager;

// Fixture with a detached template node that the tests own and the pools copy. Each test starts
// without a pool, so the first template it spawns or registers gets pool index 0.
class Pools : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        icon_ = eng::Node::CreateDetached("Icon");
    }
    void TearDown() override {
        // The engine is torn down first, while the template still exists, because the pools keep a
        // reference to it; only then is the template freed.
        EngineTest::TearDown();
        icon_.reset();
    }
    // Dereferences the instance, so a test must first have called Spawn, New or Init.
    ObjectPoolManager& Manager() { return *ObjectPoolManager::instance; }
    std::unique_ptr<eng::Node> icon_;
};

TEST_F(Pools, FirstSpawnMakesAPoolOfTwoAndReusesTheLastReturnedCopy) {
    eng::Node* parent = eng::Node::Create("list");
    eng::Node* a = ObjectPoolManager::Spawn(icon_.get(), parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_TRUE(a->ActiveInHierarchy());
    auto& pool = Manager().poolList.at(0);
    // One copy is with the caller and one spare waits inactive under the manager's node, hence a
    // total of 2 with 1 inactive.
    EXPECT_EQ(pool.GetTotalObjectCount(), 2);
    ASSERT_EQ(pool.inactiveList.size(), 1u);
    EXPECT_EQ(pool.inactiveList[0]->Parent(), ObjectPoolManager::GetOPMTransform());
    EXPECT_FALSE(pool.inactiveList[0]->ActiveSelf());

    // Takes the spare, so the next spawn finds the inactive list empty and the total grows from 2
    // to 3.
    eng::Node* b = ObjectPoolManager::Spawn(icon_.get(), parent);
    eng::Node* c = ObjectPoolManager::Spawn(icon_.get(), parent);  // no inactive copy left: a new one
    EXPECT_EQ(pool.GetTotalObjectCount(), 3);
    ObjectPoolManager::Unspawn(b);
    ObjectPoolManager::Unspawn(b);  // a second return is not stored twice
    EXPECT_EQ(pool.inactiveList.size(), 1u);
    EXPECT_EQ(b->Parent(), ObjectPoolManager::GetOPMTransform());
    EXPECT_FALSE(b->ActiveSelf());
    ObjectPoolManager::Unspawn(c);
    // b went back before c, so the inactive list ends with c and the spawn takes it from that end.
    EXPECT_EQ(ObjectPoolManager::Spawn(icon_.get(), parent), c);  // last returned, first reused
}

TEST_F(Pools, SpawnWithPlacementIsLocalUnderAParentAndWorldWithout) {
    eng::Node* parent = eng::Node::Create("parent");
    // The offset tells the two spaces apart: a placement of (1, 1, 0) read as a world position
    // would give a local x of -9 under this parent.
    parent->SetLocalPosition({10, 0, 0});
    eng::Node* local = ObjectPoolManager::Spawn(icon_.get(), eng::Vec3{1, 1, 0}, eng::Quat::Identity(), parent);
    EXPECT_EQ(local->LocalPosition(), (eng::Vec3{1, 1, 0}));
    eng::Node* world = ObjectPoolManager::Spawn(icon_.get(), eng::Vec3{1, 1, 0}, eng::Quat::Identity(), nullptr);
    EXPECT_EQ(world->Parent(), nullptr);
    EXPECT_EQ(world->Position(), (eng::Vec3{1, 1, 0}));
}

TEST_F(Pools, ObjectsNoPoolMadeAreDestroyedAndMissingInputsYieldNone) {
    eng::LogCapture log;
    // No spawn in this test succeeds, so the manager is made up front for the Manager() call at
    // the end.
    ObjectPoolManager::Init();
    eng::Node* stranger = eng::Node::Create("stranger");
    eng::Handle<eng::Node> h(stranger);
    ObjectPoolManager::Unspawn(stranger);
    // A node that belongs to no pool is switched off at once, but its destruction is seen only
    // after the next step, when the handle reads empty.
    EXPECT_FALSE(stranger->ActiveSelf());
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(ObjectPoolManager::Spawn(static_cast<eng::Node*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Contains("NullReferenceException: obj unspecified", eng::LogLevel::Info));
    EXPECT_EQ(ObjectPoolManager::Spawn(std::string{}), nullptr);
    EXPECT_TRUE(log.Contains("Cant not spawn resource without path", eng::LogLevel::Info));
    EXPECT_EQ(ObjectPoolManager::Spawn(std::string("No/Such/Template")), nullptr);
    // A spawn that fails must not leave an empty pool behind.
    EXPECT_TRUE(Manager().poolList.empty());
}

TEST_F(Pools, PreWarmingIsCappedAndPathPoolsShareTheLoadedTemplate) {
    eng::Resources::RegisterTemplate("UI/Reward", [] { return eng::Node::CreateDetached("Reward"); });
    // A request for 1001 copies is over the limit and pre-warms none, yet the pool itself is
    // registered and its id is valid. It takes index 0, which is why the path pool below gets 1.
    int id = ObjectPoolManager::New(icon_.get(), 1001);
    EXPECT_EQ(Manager().poolList.at(static_cast<size_t>(id)).GetTotalObjectCount(), 0);
    EXPECT_NE(ObjectPoolManager::Spawn(std::string("UI/Reward")), nullptr);
    EXPECT_EQ(Manager().GetPoolID("UI/Reward"), 1);
    EXPECT_EQ(Manager().GetPool("UI/Reward")->GetTotalObjectCount(), 2);
    // Asking again for a template that already has a pool expands that pool by the count given: 2
    // + 3 = 5.
    Manager()._NewOrExpandPool(Manager().GetPool("UI/Reward")->template_.Get(), "UI/Reward", 3);
    EXPECT_EQ(Manager().GetPool("UI/Reward")->GetTotalObjectCount(), 5);
}

TEST_F(Pools, TimedReturnsCountScaledTimeAndAManualReturnDropsThem) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* timed = ObjectPoolManager::SpawnAutoUnSpawn(icon_.get(), 0.5f, parent);
    eng::Node* manual = ObjectPoolManager::SpawnAutoUnSpawn(icon_.get(), 0.5f, parent);
    // Both copies of the new pool are now out, each with its own pending return.
    EXPECT_EQ(Manager().autoUnSpawnObjects.size(), 2u);
    // An early return also removes the pending entry. If it stayed, it would fire after 0.5 s and
    // pull the copy away from whoever holds it by then.
    ObjectPoolManager::Unspawn(manual);
    EXPECT_EQ(Manager().autoUnSpawnObjects.size(), 1u);
    // The manual copy goes to a new caller; the dropped timed return must not take it away.
    eng::Node* reused = ObjectPoolManager::Spawn(icon_.get(), parent);
    EXPECT_EQ(reused, manual);

    eng::Time::SetTimeScale(0);
    // 60 steps of 0.05 s make 3 s of real time, far beyond the 0.5 s delay, but none of it counts
    // at time scale 0.
    Steps(60, 0.05);
    EXPECT_TRUE(timed->ActiveSelf());
    eng::Time::SetTimeScale(1);
    // 12 steps of 0.05 s give 0.6 s of scaled time, just past the delay.
    Steps(12, 0.05);
    EXPECT_FALSE(timed->ActiveSelf());
    EXPECT_TRUE(reused->ActiveSelf());
    EXPECT_TRUE(Manager().autoUnSpawnObjects.empty());
}

TEST_F(Pools, DestroyedCopiesAreSkippedAndTheirTimedReturnsForgotten) {
    eng::Node* parent = eng::Node::Create("parent");
    eng::Node* a = ObjectPoolManager::SpawnAutoUnSpawn(icon_.get(), 5.0f, parent);
    auto& pool = Manager().poolList.at(0);
    // The inactive list now holds a reference to a dead node, which the next spawn has to drop
    // instead of handing it out.
    eng::DestroyImmediate(pool.inactiveList.at(0).Get());  // the spare copy dies inactive
    eng::DestroyImmediate(a);
    // One step is enough to forget the entry of the destroyed copy, although its 5 s are far from
    // over.
    Step();
    EXPECT_TRUE(Manager().autoUnSpawnObjects.empty());
    eng::Node* fresh = ObjectPoolManager::Spawn(icon_.get(), parent);
    EXPECT_NE(fresh, nullptr);
    // The dead spare was taken off the list and the fresh copy was handed straight out, so nothing
    // is left in it.
    EXPECT_TRUE(pool.inactiveList.empty());
}

TEST_F(Pools, ZeroSecondTimedReturnHappensAtTheNextStep) {
    ObjectPoolManager::Init();
    Step();  // the manager starts
    // Even with a delay of 0 the copy is active when the call returns; the return waits for the
    // manager's next update.
    eng::Node* n = ObjectPoolManager::SpawnAutoUnSpawn(icon_.get(), 0.0f, nullptr);
    EXPECT_TRUE(n->ActiveSelf());
    Step();
    EXPECT_FALSE(n->ActiveSelf());
}

TEST_F(Pools, TearDownReturnsPendingCopiesAndClearsTheInstance) {
    eng::Node* n = ObjectPoolManager::SpawnAutoUnSpawn(icon_.get(), 10.0f, nullptr);
    // Destroying the manager's node ends the manager. Its pending copies are returned as part of
    // that, 10 s early, so they end up inactive.
    eng::DestroyImmediate(ObjectPoolManager::GetOPMTransform());
    EXPECT_FALSE(ObjectPoolManager::instance);
    EXPECT_FALSE(n->ActiveSelf());
    EXPECT_EQ(n->Parent(), nullptr);  // returns during teardown do not re-parent
}

TEST_F(Pools, ClearAllDestroysEveryCopy) {
    eng::Node* n = ObjectPoolManager::Spawn(icon_.get(), nullptr);
    eng::Handle<eng::Node> h(n);
    ObjectPoolManager::ClearAll();
    // The pool list is empty at once, while the copies, including those still with a caller, are
    // gone only after the next step.
    EXPECT_TRUE(Manager().poolList.empty());
    Step();
    EXPECT_FALSE(h);
}

TEST(ListPools, ReleaseTwiceThenClaimTwiceGivesTwoDifferentLists) {
    using P = ListPool<int>;
    auto list = P::Claim();
    list->assign({1, 2, 3});
    size_t capacity = list->capacity();
    P::Release(list);
    // The second release must be ignored. A list stored twice would be handed to two callers, who
    // would then write into the same storage.
    P::Release(list);
    auto first = P::Claim();
    auto second = P::Claim();
    EXPECT_EQ(first, list);
    EXPECT_NE(second, list);
    EXPECT_TRUE(first->empty());
    // Release empties the list but keeps its memory, which is what makes the reuse worthwhile.
    EXPECT_EQ(first->capacity(), capacity);
}

TEST(ListPools, SafeFromManyThreads) {
    using P = ListPool<std::string>;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                auto l = P::Claim();
                l->push_back("x");
                P::Release(l);
            }
        });
    for (auto& th : threads) th.join();
    // A thread holds at most one list at a time and a new one is made only when none is free, so 8
    // threads leave no more than 8 lists, however many of the 8000 rounds overlap.
    EXPECT_LE(P::FreeCount(), 8u);
}

}  // namespace
