// Node shortcuts, punches and shakes, and tweens bound to their targets.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/tweening.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Ease;
using eng::Node;
using eng::Tween;
using eng::Vec3;
namespace Tweens = eng::Tweens;

// One eighth is exact in binary, so two steps add up to exactly 0.25 s and a tween lands on its
// end without rounding drift. This is what lets end values be compared with EXPECT_EQ.
constexpr double kStep = 0.125;

// Compares each component with an absolute tolerance. It serves values in flight, which come out
// of float arithmetic. Where a tween has ended, the tests mostly demand exact equality instead.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class NodeTweenTest : public testsupport::EngineTest {
protected:
    Node* node = nullptr;
    // The base set-up runs before the node is made. Each test gets a fresh fixture, so no tween or
    // transform carries over through this node.
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::Create("n");
    }
};

TEST_F(NodeTweenTest, SingleAxisMovesRunSideBySideWithTheirOwnEases) {
    node->SetLocalPosition({1, 2, 3});
    // Halfway through, linear x is 1 + 8 * 0.5 = 5 and InCubic y is 2 + 8 * 0.5^3 = 3. Neither
    // tween may write back a stale value for the other's axis, and z has to stay 3.
    Tweens::LocalMoveX(node, 9, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(node, 10, 1).SetEase(Ease::InCubic);
    Steps(4, kStep);
    ExpectVec(node->LocalPosition(), {5, 2 + 8 * 0.125f, 3});
    Steps(4, kStep);
    EXPECT_EQ(node->LocalPosition(), Vec3(9, 10, 3));
}

TEST_F(NodeTweenTest, WorldMovesWorkThroughTheParent) {
    Node* parent = Node::Create("parent");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    node->SetParent(parent, false);
    // The targets are world positions, so the local result undoes the parent's offset and scale:
    // (110 - 100) / 2 = 5, 20 / 2 = 10 and 4 / 2 = 2. Move aims z at 0 while MoveZ aims it at 4,
    // so the expected 4 also shows that MoveZ, made later, writes after Move in the same frame.
    Tweens::Move(node, {110, 20, 0}, 0.25f);
    Tweens::MoveZ(node, 4, 0.25f);
    Steps(2, kStep);
    ExpectVec(node->Position(), {110, 20, 4});
    ExpectVec(node->LocalPosition(), {5, 10, 2});
}

TEST_F(NodeTweenTest, ScaleAndRotation) {
    Tweens::Scale(node, 0.0f, 0.25f);
    // The turn from 350 to 10 degrees is 20 degrees the short way, so the first of two linear
    // steps adds 10 and reads as 0. The scale tween has no ease set, which is why it is only
    // checked at its end.
    node->SetLocalEulerAngles({0, 0, 350});
    Tweens::LocalRotate(node, {0, 0, 10}, 0.25f).SetEase(Ease::Linear);
    Step(kStep);
    EXPECT_NEAR(node->LocalEulerAngles().z, 0.0f, 1e-3f);  // through 0, the short way, not back through 180
    Step(kStep);
    EXPECT_EQ(node->LocalScale(), Vec3::Zero());
    EXPECT_NEAR(node->LocalEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(NodeTweenTest, RelativeLocalMoveUp) {
    node->SetLocalPosition({0, -40, 0});
    // With SetRelative the 200 is an offset from the start and not a destination: -40 + 200 = 160.
    // The ease does not affect that, since only the end is checked.
    Tweens::LocalMoveY(node, 200, 1).SetRelative().SetEase(Ease::OutCubic);
    engine().RunFor(1, kStep);
    EXPECT_EQ(node->LocalPosition().y, 160.0f);
}

// ---- punch and shake ----

TEST_F(NodeTweenTest, PunchSwingsOutByItsStrengthAndSettlesOnTheStart) {
    node->SetLocalScale({1, 1, 1});
    // Vibrato 2: four half-swings of 0.25 s; the first peaks at 0.125 s.
    Tweens::PunchScale(node, {0.3f, 0.3f, 0.3f}, 1, 2, 1);
    Step(kStep);
    ExpectVec(node->LocalScale(), {1.3f, 1.3f, 1.3f});
    // Three steps in all make 0.375 s, the middle of the second half-swing, which spans 0.25 to
    // 0.5 s. The swing is already damped there: 1 - 0.3 * 0.75 = 0.775.
    Steps(2, kStep);  // peak of the second half-swing: back past the start by 3/4 of the punch
    ExpectVec(node->LocalScale(), {1 - 0.225f, 1 - 0.225f, 1 - 0.225f});
    // The eighth step reaches the full second. The comparison is exact because a punch has to give
    // back the start value itself, or repeated punches would make the scale drift.
    Steps(5, kStep);
    EXPECT_EQ(node->LocalScale(), Vec3(1, 1, 1));
}

TEST_F(NodeTweenTest, PunchWithoutElasticityNeverCrossesTheStart) {
    node->SetLocalPosition({5, 0, 0});
    bool done = false;
    // With elasticity 0 the value swings only between the start and the full punch, so x stays in
    // 5 to 5 + 2 = 7. The lower bound has no tolerance: even a tiny dip below the start fails.
    Tweens::PunchPosition(node, {2, 0, 0}, 0.5f, 3, 0).OnComplete([&] { done = true; });
    // At 1/64 s a step, 0.5 s takes 32 steps. The limit of 40 ends the loop if the tween never
    // completes, and the check on done then reports it.
    for (int i = 0; i < 40 && !done; ++i) {
        Step(1.0 / 64);
        EXPECT_GE(node->LocalPosition().x, 5.0f);
        EXPECT_LE(node->LocalPosition().x, 7.0f + 1e-5f);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(node->LocalPosition(), Vec3(5, 0, 0));
}

TEST_F(NodeTweenTest, PunchRotationReturnsToTheStartRotation) {
    node->SetLocalEulerAngles({0, 30, 0});
    const eng::Quat start = node->LocalRotation();
    // Vibrato 2 over 0.5 s gives four half-swings of 0.125 s, so the first peak comes at 0.0625 s.
    Tweens::PunchRotation(node, {0, 0, 45}, 0.5f, 2, 1);
    Step(0.0625);  // the first peak
    // The angle is measured between rotations and not on one Euler axis, because the punch is
    // combined with a start that is already turned by 30 degrees about y.
    EXPECT_NEAR(eng::Quat::Angle(start, node->LocalRotation()), 45.0f, 1e-2f);
    Steps(7, 0.0625);
    EXPECT_EQ(node->LocalRotation(), start);
}

// Plays one shake of 1 s from the origin and returns the position after each of five frames. As
// the start is zero, each entry is the shake offset itself: four shake points, then the return to
// the start. The shake is over when the function returns, so calls can follow each other on the
// same node.
std::vector<Vec3> ShakePath(eng::Engine& engine, Node* node, uint32_t seed, float randomness) {
    // The seed is set right before the shake is made, so that both runs with the same seed draw
    // the same random directions, whatever was drawn earlier.
    Tweens::SetRandomSeed(seed);
    node->SetLocalPosition({0, 0, 0});
    Tweens::ShakePosition(node, 1, {2, 1, 0}, 4, randomness, false);
    std::vector<Vec3> path;
    for (int i = 0; i < 5; ++i) {
        engine.StepFrame(0.2);  // 5 equal slices: each step lands on one shake point
        path.push_back(node->LocalPosition());
    }
    return path;
}

TEST_F(NodeTweenTest, ShakeIsRepeatableForASeedAndEndsOnTheStart) {
    const auto a = ShakePath(engine(), node, 7, 90);
    const auto b = ShakePath(engine(), node, 7, 90);
    const auto c = ShakePath(engine(), node, 8, 90);
    for (int i = 0; i < 5; ++i) ExpectVec(a[i], b[i], 1e-4f);
    // The differences at two points are added up, so that another seed giving nearly the same
    // direction once does not fail the test.
    EXPECT_GT((a[0] - c[0]).Magnitude() + (a[1] - c[1]).Magnitude(), 1e-2f);
    EXPECT_EQ(a.back(), Vec3::Zero());
    for (int i = 0; i < 4; ++i) {
        // Every point lies on the ellipse of the strength (no fade-out), in the shaken plane.
        const Vec3& p = a[i];
        EXPECT_EQ(p.z, 0.0f);
        // Strength {2, 1, 0} puts each point on (x / 2)^2 + (y / 1)^2 = 1. The last entry is left
        // out because it is the start, at the centre.
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0f, 1e-4f) << i;
    }
}

TEST_F(NodeTweenTest, ShakeWithoutRandomnessGoesBackAndForthAlongOneLine) {
    const auto path = ShakePath(engine(), node, 3, 0);
    // With randomness 0 there is no angle deviation, so each point is the exact opposite of the
    // one before. The loop stops before index 4, which holds the start position.
    for (int i = 1; i < 4; ++i) ExpectVec(path[i], path[i - 1] * -1.0f, 1e-4f);
}

TEST_F(NodeTweenTest, ShakeScaleFadesOutAndRestoresTheScale) {
    // One shake point at the middle of 0.5 s, fading: the scale leaves 1 and comes back exactly.
    node->SetLocalScale({1, 1, 1});
    Tweens::SetRandomSeed(1);
    Tweens::ShakeScale(node, 0.5f, {0.1f, 0.1f, 0}, 1, 0, true);
    Steps(2, kStep);
    const Vec3 mid = node->LocalScale();
    // The direction depends on the seed, so only the length of the offset is checked. It is the
    // full 0.1: fading has not weakened this single point. Equal strengths in x and y make the
    // ellipse a circle, which is why a plain hypot is enough.
    EXPECT_NEAR(std::hypot(mid.x - 1, mid.y - 1), 0.1f, 1e-5f);
    EXPECT_EQ(mid.z, 1.0f);
    Steps(2, kStep);
    EXPECT_EQ(node->LocalScale(), Vec3(1, 1, 1));
}

// ---- targets ----

TEST_F(NodeTweenTest, KillByTargetWithAndWithoutCompleting) {
    Node* other = Node::Create("other");
    int completed = 0, killed = 0;
    Tweens::LocalMoveX(node, 10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Tweens::Scale(node, 3.0f, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Tween kept = Tweens::Scale(other, 2.0f, 1);
    Step(kStep);
    // Taken after one step, so that the later check can tell a tween that stopped where it was
    // from one that jumped to its end or went back.
    const float x = node->LocalPosition().x;

    // Kill returns how many tweens it ended. Without the second argument the values stay where
    // they are and only OnKill runs, so completed stays 0 while killed becomes 2.
    EXPECT_EQ(Tweens::Kill(node), 2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 2);
    Steps(2, kStep);
    EXPECT_EQ(node->LocalPosition().x, x);
    EXPECT_TRUE(kept.IsActive());

    // Passing true takes the tween to its end value first, so the scale becomes 2 after a single
    // step of a 1 s tween. The tween is gone afterwards, so the next Kill finds 0.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_EQ(other->LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(Tweens::Kill(other), 0);
}

TEST_F(NodeTweenTest, KillInsideOnDisableStopsTheTweensOnTheNode) {
    // A component that stops its node's tweens when it is disabled, as fly-away icons do.
    struct StopOnDisable : eng::Component {
        // -1 tells an OnDisable that never ran from one that ran and found nothing to kill.
        int stopped = -1;
        void OnDisable() override { stopped = Tweens::Kill(GetNode()); }
    };
    auto* c = node->AddComponent<StopOnDisable>();
    Tweens::LocalMoveY(node, 5, 1);
    Step(kStep);
    // OnDisable has to run inside this call, as the count is checked without another step.
    node->SetActive(false);
    EXPECT_EQ(c->stopped, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

struct DeathCase {
    const char* name;
    bool immediate;
};

TEST_F(NodeTweenTest, ATweenDiesWithItsTargetAndNeverTouchesItAgain) {
    for (DeathCase c : {DeathCase{"deferred", false}, DeathCase{"immediate", true}}) {
        SCOPED_TRACE(c.name);
        Node* doomed = Node::Create("doomed");
        int sets = 0, callbacks = 0;
        float value = 0;
        // The getter and setter touch only locals, so sets shows exactly whether the tween still
        // runs once its target is gone. They hold references to this iteration's variables, so the
        // tween must be dead before the iteration ends.
        Tween t = Tweens::To<float>([&] { return value; }, [&](float x) { value = x; ++sets; }, 1, 1)
                      .SetTarget(doomed)
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
        Tween move = Tweens::LocalMoveX(doomed, 3, 1);
        Step(kStep);
        ASSERT_EQ(sets, 1);
        if (c.immediate) eng::DestroyImmediate(doomed);
        else eng::Destroy(doomed);  // gone at the end of the frame; from the request on, untouched
        Steps(3, kStep);
        EXPECT_EQ(sets, 1);
        // Neither OnComplete nor OnKill runs when the target dies, unlike an explicit Kill, which
        // does call OnKill. Code that must hear about the end cannot rely on these callbacks here.
        EXPECT_EQ(callbacks, 0);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(move.IsActive());
        t.Complete();  // a dead handle does nothing
        EXPECT_EQ(sets, 1);
    }
}

TEST_F(NodeTweenTest, AComponentCanBeTheTarget) {
    struct Holder : eng::Component {
        float alpha = 1;
    };
    auto* h = node->AddComponent<Holder>();
    // The lambdas hold a raw pointer to the component. SetTarget(h) is what stops them from being
    // called after h is destroyed.
    Tween t = Tweens::To<float>([h] { return h->alpha; }, [h](float a) { h->alpha = a; }, 0, 1).SetTarget(h);
    Step(kStep);
    EXPECT_EQ(Tweens::Kill(node), 0);  // bound to the component, not its node
    eng::DestroyImmediate(h);
    Step(kStep);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(NodeTweenTest, NoNodeGivesNoTween) {
    eng::LogCapture log;
    // A null node yields an inactive handle and a warning that names the called function, so
    // callers can go on chaining without a check of their own.
    EXPECT_FALSE(Tweens::Scale(nullptr, 1.0f, 1).IsActive());
    EXPECT_FALSE(Tweens::PunchScale(nullptr, Vec3::One(), 1).IsActive());
    EXPECT_TRUE(log.Contains("Tweens::Scale: no node", eng::LogLevel::Warning));
}

}  // namespace
