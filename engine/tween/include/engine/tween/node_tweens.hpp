#pragma once
/// Node shortcuts: tweens of a node's placement, bound to the node.
///
/// Each returns a Tween bound to `node` (it dies with the node); a null node gives a handle to
/// no tween and a warning. Single-axis tweens change only their axis, so an X and a Y tween
/// on the same node run side by side with their own eases. "Local" tweens work in the
/// parent's space, the others in world space. Rotations turn the short way round.
///
/// Punch: the value swings out to `start + punch`, back past the start by `elasticity`
/// (0..1) of the swing, and settles, with `vibrato` back-and-forth swings whose size falls
/// off evenly; it ends exactly on the start value.
/// Shake: the value jumps between `vibrato` random offsets of size `strength` (per axis),
/// each turned from the opposite of the previous one by up to `randomness` degrees (0: a
/// straight back-and-forth), shrinking to nothing with `fadeOut`; it ends exactly on the
/// start value. Both read the start value when they start and run on Linear time unless an
/// ease is set.

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace eng {

class Node;

namespace Tweens {

/// Moves the world position to `end`.
Tween Move(Node* node, const Vec3& end, float duration);
/// Moves the world x to `end`.
Tween MoveX(Node* node, float end, float duration);
/// Moves the world y to `end`.
Tween MoveY(Node* node, float end, float duration);
/// Moves the world z to `end`.
Tween MoveZ(Node* node, float end, float duration);
/// Moves the local position to `end`.
Tween LocalMove(Node* node, const Vec3& end, float duration);
/// Moves the local x to `end`.
Tween LocalMoveX(Node* node, float end, float duration);
/// Moves the local y to `end`.
Tween LocalMoveY(Node* node, float end, float duration);
/// Moves the local z to `end`.
Tween LocalMoveZ(Node* node, float end, float duration);
/// Turns the local rotation to the Euler angles `endEuler` (degrees).
Tween LocalRotate(Node* node, const Vec3& endEuler, float duration);
/// Scales the local scale to `end` on every axis.
Tween Scale(Node* node, float end, float duration);
/// Scales the local scale to `end`.
Tween Scale(Node* node, const Vec3& end, float duration);

/// Punches the local position by `punch`.
Tween PunchPosition(Node* node, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
/// Punches the local scale by `punch`.
Tween PunchScale(Node* node, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
/// Punches the local rotation by the Euler angles `punch` (degrees).
Tween PunchRotation(Node* node, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
/// Shakes the local position.
Tween ShakePosition(Node* node, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// Shakes the local scale.
Tween ShakeScale(Node* node, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);
/// Shakes the local rotation by up to `strength` Euler degrees per axis.
Tween ShakeRotation(Node* node, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

}  // namespace Tweens
}  // namespace eng
