#include "play/popups/popup_out_of_lives.hpp"

#include "engine/core/log.hpp"

eng::Handle<PopupOutOfLives> PopupOutOfLives::Instance;

void PopupOutOfLives::Create() { NOT_YET_BUILT("PopupOutOfLives::Create"); }
