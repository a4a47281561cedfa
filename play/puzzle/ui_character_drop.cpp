#include "engine/core/log.hpp"
#include "play/puzzle/ui_character.hpp"

void UICharacter::HandleSeat() { NOT_YET_BUILT("UICharacter::HandleSeat"); }
