/*
 * Both popup entry points only call NOT_YET_BUILT with their name; createInQueue has no effect.
 */
#include "meta/treasure_climb/treasure_climb.hpp"

#include "engine/core/log.hpp"

void PopupTreasureClimb::Create() { NOT_YET_BUILT("PopupTreasureClimb::Create"); }

void PopupJoinTreasureClimb::Create(bool createInQueue) {
    (void)createInQueue;
    NOT_YET_BUILT("PopupJoinTreasureClimb::Create");
}
