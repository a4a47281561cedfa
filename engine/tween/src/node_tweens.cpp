/*
 * Builds the tweens that move, turn, scale, punch and shake a node. Plain moves and scales go
 * through MakeValueTween with a getter and a setter, while rotations, punches and shakes have
 * their own drivers: Startup records the node's start state, then Apply writes the value for each
 * eased progress. Lambdas and drivers hold the node as a raw pointer, so each tween also gets the
 * node's id as its target, which ties its life to the node. A null node gives a warning and an
 * empty handle.
 */
#include "engine/tween/node_tweens.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "tween_core.hpp"
#include "value_driver.hpp"

namespace eng::Tweens {
namespace {

using detail::TweenCore;
using detail::TweenDriver;

// Has to pass before anything dereferences the node, node->Id() included.
bool Check(const Node* node, const char* what) {
    if (node) return true;
    Log::Warning(std::string("Tweens::") + what + ": no node; no tween was made");
    return false;
}

// A float tween of one axis of a vector read and written through `get` and `set`.
template <class Get, class Set>
Tween Axis(const char* what, Node* node, int axis, float end, float duration, Get get, Set set) {
    if (!Check(node, what)) return Tween();
    auto component = [axis](const Vec3& v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    return detail::MakeValueTween<float>(
        what, [node, get, component] { return component(get(node)); },
        [node, get, set, axis](float v) {
            // Reads the whole vector again at each step and replaces one component, so tweens of
            // the other axes, such as MoveX beside MoveY, can run together without undoing each
            // other.
            Vec3 p = get(node);
            (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
            set(node, p);
        },
        end, duration, node->Id());
}

Vec3 WorldPos(const Node* n) { return n->Position(); }
void SetWorldPos(Node* n, const Vec3& p) { n->SetPosition(p); }
Vec3 LocalPos(const Node* n) { return n->LocalPosition(); }
void SetLocalPos(Node* n, const Vec3& p) { n->SetLocalPosition(p); }

// Local rotation along the shorter arc between the start and the end rotation.
class RotationDriver final : public TweenDriver {
public:
    RotationDriver(Node* node, const Vec3& endEuler) : node_(node), given_(endEuler) {}
    bool Startup(TweenCore&) override {
        // Read here and not in the constructor, so the turn begins from wherever the node is when
        // the tween starts.
        start_ = node_->LocalRotation();
        // The relative offset is multiplied on the right, so it turns about the node's own axes as
        // they stand at the start.
        end_ = relative_ ? start_ * Quat::Euler(given_) : Quat::Euler(given_);
        return true;
    }
    void Apply(TweenCore&, float eased, int) override {
        // The ends are written directly, so the node lands on the exact rotation without slerp
        // rounding; the unclamped slerp lets overshooting eases swing past the end.
        node_->SetLocalRotation(eased == 0 ? start_ : (eased == 1 ? end_ : Quat::SlerpUnclamped(start_, end_, eased)));
    }
    bool SetRelative(bool relative) override {
        // Only stores the flag; end_ is worked out in Startup, so a later change has no effect on
        // a turn already started.
        relative_ = relative;
        return true;
    }

private:
    Node* node_;
    Vec3 given_;
    // Filled by Startup, which has to run before Apply.
    Quat start_, end_;
    bool relative_ = false;
};

enum class Channel { Position, Scale, Rotation };

// Adds an offset that starts and ends at zero to the local position, scale or rotation.
class OffsetDriver : public TweenDriver {
public:
    OffsetDriver(Node* node, Channel channel) : node_(node), channel_(channel) {}
    bool Startup(TweenCore& core) override {
        // The rotation channel also lands on the scale here, but Apply then uses only startRot_.
        startVec_ = channel_ == Channel::Position ? node_->LocalPosition() : node_->LocalScale();
        startRot_ = node_->LocalRotation();
        Prepare(core);
        return true;
    }
    void Apply(TweenCore&, float eased, int) override {
        // Progress at or beyond either end counts as rest and writes the recorded start itself, so
        // the node returns exactly. With an overshooting ease it also rests while the eased value
        // is outside 0..1.
        const bool atRest = eased <= 0 || eased >= 1;
        const Vec3 off = atRest ? Vec3::Zero() : Offset(eased);
        // Each step writes start plus offset rather than adding to the current value, so nothing
        // accumulates; it also means that other changes to the same property are overwritten while
        // the tween runs.
        switch (channel_) {
            case Channel::Position: node_->SetLocalPosition(atRest ? startVec_ : startVec_ + off); break;
            case Channel::Scale: node_->SetLocalScale(atRest ? startVec_ : startVec_ + off); break;
            case Channel::Rotation: node_->SetLocalRotation(atRest ? startRot_ : startRot_ * Quat::Euler(off)); break;
        }
    }

protected:
    // Hook for drivers that need set-up; Startup calls it after reading the start state and before
    // any Offset.
    virtual void Prepare(TweenCore& core) { (void)core; }
    /// The offset at progress p in (0, 1).
    virtual Vec3 Offset(float p) const = 0;

private:
    Node* node_;
    Channel channel_;
    Vec3 startVec_;
    Quat startRot_;
};

// Swings of falling size: out by the full punch, back by `elasticity` of the next swing, ...
class PunchDriver final : public OffsetDriver {
public:
    // Each vibrato is one swing out and one back, hence twice as many half swings. A vibrato below
    // 1 counts as 1, which also keeps the divisions in Offset away from zero.
    PunchDriver(Node* node, Channel channel, const Vec3& punch, int vibrato, float elasticity)
        : OffsetDriver(node, channel),
          punch_(punch),
          halfSwings_(2 * (vibrato > 1 ? vibrato : 1)),
          elasticity_(Mathf::Clamp01(elasticity)) {}

protected:
    // Splits the progress into equal half swings, each a half sine wave that is zero at both ends,
    // so they join without a jump. With vibrato 2, elasticity 0.5 and a punch of 10 on one axis
    // there are four, with sizes 1, 0.75, 0.5 and 0.25, and peaks of 10, -3.75, 5 and -1.25.
    Vec3 Offset(float p) const override {
        const float x = p * static_cast<float>(halfSwings_);
        const int k = std::min(static_cast<int>(x), halfSwings_ - 1);
        const float size = static_cast<float>(halfSwings_ - k) / static_cast<float>(halfSwings_);
        float swing = std::sin(Mathf::PI * (x - static_cast<float>(k)));
        // Odd half swings go the opposite way; with elasticity 0 the node waits at its start
        // during them.
        if (k % 2 == 1) swing *= -elasticity_;
        return punch_ * (size * swing);
    }

private:
    Vec3 punch_;
    int halfSwings_;
    float elasticity_;
};

// A path 0 -> P0 -> P1 -> ... -> P(n-1) -> 0 through random offsets, in equal time slices.
class ShakeDriver final : public OffsetDriver {
public:
    ShakeDriver(Node* node, Channel channel, const Vec3& strength, int vibrato, float randomness, bool fadeOut)
        : OffsetDriver(node, channel),
          strength_(strength),
          count_(vibrato > 1 ? vibrato : 1),
          randomness_(Mathf::Clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut) {}

protected:
    // Draws the whole path once per Startup, so Offset stays a pure lookup and gives the same
    // result for the same progress. It needs core.world to be set, as the random source comes from
    // there.
    void Prepare(TweenCore& core) override {
        Rng& rng = core.world->Random();
        auto uniform = [&rng](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.NextDouble()); };
        // Marks the axes with a non-zero strength, negative ones included; the others are never
        // moved.
        const Vec3 mask(strength_.x != 0 ? 1.0f : 0.0f, strength_.y != 0 ? 1.0f : 0.0f, strength_.z != 0 ? 1.0f : 0.0f);
        const int axes = static_cast<int>(mask.x + mask.y + mask.z);
        // Drops the unshaken axes and rescales to length 1. A vector that nearly vanishes has no
        // usable direction, so the fallback is taken instead.
        auto project = [&mask](const Vec3& v, const Vec3& fallback) {
            const Vec3 p = Vec3::Scale(v, mask);
            return p.Magnitude() > 1e-5f ? p.Normalized() : fallback;
        };
        // First direction: a random one among the shaken axes.
        const float z = uniform(-1, 1), phi = uniform(0, 2 * Mathf::PI), r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir = project(Vec3(r * std::cos(phi), r * std::sin(phi), z), mask.Normalized());
        points_.clear();
        for (int i = 0; i < count_; ++i) {
            if (i > 0) {
                dir = -dir;  // back the other way, turned by up to `randomness`
                // With one shaken axis there is nothing to turn towards, so the path simply
                // alternates between its two sides.
                if (randomness_ > 0 && axes > 1) {
                    const float a = uniform(-randomness_, randomness_);
                    Quat turn;
                    if (axes == 2)  // about the one axis that is not shaken, staying in the plane
                        turn = Quat::AngleAxis(a, Vec3(1 - mask.x, 1 - mask.y, 1 - mask.z));
                    else
                        turn = Quat::Euler(a, uniform(-randomness_, randomness_), uniform(-randomness_, randomness_));
                    dir = project(turn * dir, dir);
                }
            }
            // Fading with a count of 4 gives sizes 1, 0.75, 0.5 and 0.25; the last point is still
            // off centre, and the closing slice brings the node home.
            const float size = fadeOut_ ? static_cast<float>(count_ - i) / static_cast<float>(count_) : 1.0f;
            points_.push_back(Vec3::Scale(strength_, dir) * size);
        }
    }

    // With a count of 3 there are 4 slices: p = 0.375 gives x = 1.5 and k = 1, halfway from
    // points_[0] to points_[1].
    Vec3 Offset(float p) const override {
        const int slices = count_ + 1;
        const float x = p * static_cast<float>(slices);
        // The cap keeps k at count_ or below, which the index k - 1 relies on.
        const int k = std::min(static_cast<int>(x), slices - 1);
        const Vec3 from = k == 0 ? Vec3::Zero() : points_[k - 1];
        const Vec3 to = k == count_ ? Vec3::Zero() : points_[k];
        return Vec3::LerpUnclamped(from, to, x - static_cast<float>(k));
    }

private:
    Vec3 strength_;
    int count_;
    float randomness_;
    bool fadeOut_;
    // Holds count_ offsets once Prepare has run; the zero at each end of the path is not stored.
    std::vector<Vec3> points_;
};

// The driver is built before the node is checked, which works because the driver constructors only
// store the pointer; a null node discards the driver here. Linear ease keeps the swings evenly
// spaced in time.
Tween Offset(const char* what, Node* node, std::unique_ptr<TweenDriver> driver, float duration) {
    if (!Check(node, what)) return Tween();
    Tween t = detail::MakeTween(std::move(driver), duration, Ease::Linear);
    // The handle can be empty when no tween could be made, so the core is tested before the target
    // is set.
    if (t.Core()) t.Core()->target = node->Id();
    return t;
}

}  // namespace

Tween Move(Node* node, const Vec3& end, float duration) {
    if (!Check(node, "Move")) return Tween();
    return detail::MakeValueTween<Vec3>(
        "Tweens::Move", [node] { return node->Position(); }, [node](Vec3 v) { node->SetPosition(v); }, end, duration,
        node->Id());
}
Tween MoveX(Node* node, float end, float duration) { return Axis("MoveX", node, 0, end, duration, WorldPos, SetWorldPos); }
Tween MoveY(Node* node, float end, float duration) { return Axis("MoveY", node, 1, end, duration, WorldPos, SetWorldPos); }
Tween MoveZ(Node* node, float end, float duration) { return Axis("MoveZ", node, 2, end, duration, WorldPos, SetWorldPos); }

Tween LocalMove(Node* node, const Vec3& end, float duration) {
    if (!Check(node, "LocalMove")) return Tween();
    return detail::MakeValueTween<Vec3>(
        "Tweens::LocalMove", [node] { return node->LocalPosition(); }, [node](Vec3 v) { node->SetLocalPosition(v); },
        end, duration, node->Id());
}
Tween LocalMoveX(Node* node, float end, float duration) {
    return Axis("LocalMoveX", node, 0, end, duration, LocalPos, SetLocalPos);
}
Tween LocalMoveY(Node* node, float end, float duration) {
    return Axis("LocalMoveY", node, 1, end, duration, LocalPos, SetLocalPos);
}
Tween LocalMoveZ(Node* node, float end, float duration) {
    return Axis("LocalMoveZ", node, 2, end, duration, LocalPos, SetLocalPos);
}

Tween LocalRotate(Node* node, const Vec3& endEuler, float duration) {
    if (!Check(node, "LocalRotate")) return Tween();
    Tween t = detail::MakeTween(std::make_unique<RotationDriver>(node, endEuler), duration);
    if (t.Core()) t.Core()->target = node->Id();
    return t;
}

// Leaves the null check to the Vec3 overload.
Tween Scale(Node* node, float end, float duration) { return Scale(node, Vec3(end, end, end), duration); }

Tween Scale(Node* node, const Vec3& end, float duration) {
    if (!Check(node, "Scale")) return Tween();
    return detail::MakeValueTween<Vec3>(
        "Tweens::Scale", [node] { return node->LocalScale(); }, [node](Vec3 v) { node->SetLocalScale(v); }, end,
        duration, node->Id());
}

Tween PunchPosition(Node* node, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Offset("PunchPosition", node, std::make_unique<PunchDriver>(node, Channel::Position, punch, vibrato, elasticity),
                  duration);
}
// The punch is added to the scale, not multiplied: a scale of 1 with a punch of 0.2 peaks at 1.2.
Tween PunchScale(Node* node, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Offset("PunchScale", node, std::make_unique<PunchDriver>(node, Channel::Scale, punch, vibrato, elasticity),
                  duration);
}
// The punch is a set of Euler angles, scaled by the swing and then applied about the node's own
// axes at the start.
Tween PunchRotation(Node* node, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Offset("PunchRotation", node, std::make_unique<PunchDriver>(node, Channel::Rotation, punch, vibrato, elasticity),
                  duration);
}

Tween ShakePosition(Node* node, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Offset("ShakePosition", node,
                  std::make_unique<ShakeDriver>(node, Channel::Position, strength, vibrato, randomness, fadeOut), duration);
}
Tween ShakeScale(Node* node, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Offset("ShakeScale", node,
                  std::make_unique<ShakeDriver>(node, Channel::Scale, strength, vibrato, randomness, fadeOut), duration);
}
// Points of the path are Euler angles; they are blended as plain vectors and turned into a
// rotation at each step.
Tween ShakeRotation(Node* node, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return Offset("ShakeRotation", node,
                  std::make_unique<ShakeDriver>(node, Channel::Rotation, strength, vibrato, randomness, fadeOut), duration);
}

}  // namespace eng::Tweens
