/*
 * The popup's entry point is a single NOT_YET_BUILT call naming itself.
 */
#include "meta/win_streak/popup_winstreak.hpp"

#include "engine/core/log.hpp"

void PopupWinstreak::Create() { NOT_YET_BUILT("PopupWinstreak::Create"); }
