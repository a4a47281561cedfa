/*
 * Covers overlap queries against circle and box colliders: which ones are found, in what order,
 * and how much of the caller's buffer is written. A helper places named circles on a layer, and
 * another runs a query and turns the hits back into names, so most checks compare name lists.
 * Results follow the order in which colliders were created, not distance or the time they woke.
 * Layer, enabled state, node activity and pending destruction each decide whether a collider takes
 * part at all.
 */
#include "engine/board2d/physics2d.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::Physics2D;
using eng::Vec2;

constexpr int kSeatLayer = 8;

class Physics2DTest : public testsupport::EngineTest {
protected:
    // The position is set through the node after parenting, and the radius after the collider is
    // added, so queries have to pick up values changed since creation.
    CircleCollider2D* Circle(const std::string& name, Vec2 at, float radius = 0.5f, int layer = kSeatLayer,
                             eng::Node* parent = nullptr) {
        eng::Node* n = eng::Node::Create(name, parent);
        n->SetLayer(layer);
        n->SetPosition({at.x, at.y, 0});
        auto* c = n->AddComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    // Names of what a query with a buffer of `capacity` finds, in the order it lists them.
    std::vector<std::string> Names(Vec2 center, float radius, int mask, int capacity = 20) {
        // The buffer is exactly as large as the capacity passed on, and only the first n entries
        // are read; those after them stay null.
        std::vector<Collider2D*> buffer(static_cast<size_t>(capacity), nullptr);
        int n = Physics2D::OverlapCircle(center, radius, mask, buffer.data(), capacity);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(buffer[static_cast<size_t>(i)]->GetNode()->Name());
        return out;
    }
    const int seats = Physics2D::LayerToMask(kSeatLayer);
};

TEST_F(Physics2DTest, ResultsComeInCreationOrderWhateverTheDistance) {
    // Even the farthest circle qualifies, since its distance 0.9 is below the sum of the radii,
    // 0.5 + 0.5. All three match, so only their order is being tested.
    Circle("far", {0.9f, 0});
    Circle("near", {0.1f, 0});
    Circle("middle", {0.5f, 0});
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"far", "near", "middle"}));
}

TEST_F(Physics2DTest, TiesKeepCreationOrderAndCopiesComeAfterTheirOriginal) {
    CircleCollider2D* left = Circle("left", {-0.6f, 0});
    Circle("right", {0.6f, 0});
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"left", "right"}));

    eng::Node* copy = eng::Instantiate(*left->GetNode());
    copy->SetName("copy");
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"left", "right", "copy"}));
}

TEST_F(Physics2DTest, ColliderCreatedInactiveKeepsItsCreationPlace) {
    eng::Node* hidden = eng::Node::Create("hidden");
    hidden->SetActive(false);
    // Under an inactive parent the collider does not wake yet, which separates its creation order
    // from its waking order.
    Circle("early", {0, 0}, 0.5f, kSeatLayer, hidden);
    Circle("late", {0, 0});
    hidden->SetActive(true);  // wakes after "late", but was created before it
    EXPECT_EQ(Names({0, 0}, 0.1f, seats), (std::vector<std::string>{"early", "late"}));
}

TEST_F(Physics2DTest, LayerMaskSelectsNodeLayers) {
    Circle("seat", {0, 0});
    Circle("decor", {0, 0}, 0.5f, 3);
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"seat"}));
    EXPECT_EQ(Names({0, 0}, 0.5f, Physics2D::LayerToMask(3)), (std::vector<std::string>{"decor"}));
    EXPECT_EQ(Names({0, 0}, 0.5f, seats | Physics2D::LayerToMask(3)), (std::vector<std::string>{"seat", "decor"}));
    EXPECT_EQ(Names({0, 0}, 0.5f, Physics2D::kAllLayers).size(), 2u);
    EXPECT_TRUE(Names({0, 0}, 0.5f, 0).empty());
    // An int mask has no bit for layer 32, so the result is an empty mask that matches nothing.
    EXPECT_EQ(Physics2D::LayerToMask(32), 0);
}

TEST_F(Physics2DTest, BufferCapacityBoundsTheCountAndLeavesTheRestAlone) {
    for (int i = 0; i < 7; ++i) Circle("c" + std::to_string(i), {0, 0});
    // Lies far outside every query here, so it can fill the buffer as a recognisable value that no
    // query would write.
    Collider2D* marker = Circle("outside", {100, 100});
    Collider2D* buffer[6] = {marker, marker, marker, marker, marker, marker};
    // Seven circles match but the capacity is 5, so c0 to c4 are written. The sixth slot exists
    // only to show that nothing goes beyond the stated capacity.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f, seats, buffer, 5), 5);
    EXPECT_EQ(buffer[4]->GetNode()->Name(), "c4");
    EXPECT_EQ(buffer[5], marker) << "entries past the count are untouched";
    EXPECT_EQ(Names({0, 0}, 0.5f, seats, 20).size(), 7u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f, seats, buffer, 0), 0);

    eng::LogCapture log;
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f, seats, nullptr, 5), 0);
    EXPECT_TRUE(log.Contains("no result buffer", eng::LogLevel::Error));
}

TEST_F(Physics2DTest, DisabledInactiveAndDyingCollidersAreSkipped) {
    CircleCollider2D* off = Circle("off", {0, 0});
    CircleCollider2D* hidden = Circle("hidden", {0, 0});
    CircleCollider2D* dying = Circle("dying", {0, 0});
    // A child of the dying node, so it has to drop out with its parent although it was never
    // destroyed itself.
    Circle("child", {0, 0}, 0.5f, kSeatLayer, dying->GetNode());
    Circle("alive", {0, 0});
    off->SetEnabled(false);
    hidden->GetNode()->SetActive(false);
    eng::Destroy(dying->GetNode());
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"alive"}))
        << "a subtree waiting for the end-of-frame flush is already out";
    Step();
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"alive"}));
    // Once enabled again it returns to its first place instead of the end, because the order
    // depends on creation.
    off->SetEnabled(true);
    EXPECT_EQ(Names({0, 0}, 0.5f, seats), (std::vector<std::string>{"off", "alive"}));
}

TEST_F(Physics2DTest, CircleEdgesOffsetAndScale) {
    CircleCollider2D* c = Circle("c", {2, 0}, 0.5f);
    // The circle's left edge is at 2 - 0.5 = 1.5 and the query reaches 1 + 0.5 = 1.5, an exact
    // touch. From 0.99 it reaches only 1.49 and misses.
    EXPECT_NE(Physics2D::OverlapCircle({1, 0}, 0.5f, seats), nullptr) << "touching counts";
    EXPECT_EQ(Physics2D::OverlapCircle({0.99f, 0}, 0.5f, seats), nullptr);

    c->offset = {1, 0};
    // Doubling x alone moves the centre to 2 + 1 x 2 = 4 and doubles the radius to 1, even though
    // y keeps its scale. The left edge is then at 3, between the two points tested below.
    c->GetNode()->SetLocalScale({2, 1, 1});  // offset and radius scale with the node
    EXPECT_EQ(c->WorldCenter(), (Vec2{4, 0}));
    EXPECT_FLOAT_EQ(c->WorldRadius(), 1);
    EXPECT_NE(Physics2D::OverlapPoint({3.1f, 0}, seats), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}, seats), nullptr);
}

TEST_F(Physics2DTest, BoxesHonourSizeAndRotation) {
    eng::Node* n = eng::Node::Create("box");
    n->SetLayer(kSeatLayer);
    auto* box = n->AddComponent<BoxCollider2D>();
    box->size = {4, 1};
    EXPECT_NE(Physics2D::OverlapPoint({1.9f, 0.4f}, seats), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.6f}, seats), nullptr);
    // The box's top is at 0.5 and the circle reaches down to 0.9 - 0.5 = 0.4, so they overlap. At
    // (2.4, 0.9) the nearest point is the corner (2, 0.5), 0.4 away on both axes or about 0.57 in
    // a straight line, more than the radius.
    EXPECT_NE(Physics2D::OverlapCircle({0, 0.9f}, 0.5f, seats), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({2.4f, 0.9f}, 0.5f, seats), nullptr) << "the corner is rounded off";

    n->SetRotation(eng::Quat::Euler(0, 0, 90));  // now 1 wide and 4 high
    EXPECT_NE(Physics2D::OverlapPoint({0, 1.9f}, seats), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0}, seats), nullptr);
    // The bounds are aligned to the world axes, so after the quarter turn width and height trade
    // places. The tolerance allows for rounding in the rotation.
    const eng::Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Size().x, 1, 1e-4f);
    EXPECT_NEAR(b.Size().y, 4, 1e-4f);
}

}  // namespace
