#pragma once
// Where a finger must be for the dragged card it holds to sit over a point: the card rides above
// the finger by UICharacter::offetMove + 0.8 max(finger y, 0), in world units.

#include "play/puzzle/ui_character.hpp"

namespace playtest {

/// The finger's world y that holds a dragged card at world y `targetY`.
inline float FingerWorldY(float targetY) {
    const float rise = UICharacter::offetMove;
    return targetY >= rise ? (targetY - rise) / 1.8f : targetY - rise;
}

}  // namespace playtest
