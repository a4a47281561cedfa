/*
 * Hands each trigger's own name to NOT_YET_BUILT and does nothing else.
 */
#include "play/puzzle/ava_anim_control.hpp"

#include "engine/core/log.hpp"

void AvaAnimControl::TriggerIdle2() { NOT_YET_BUILT("AvaAnimControl::TriggerIdle2"); }
void AvaAnimControl::TriggerVictory() { NOT_YET_BUILT("AvaAnimControl::TriggerVictory"); }
