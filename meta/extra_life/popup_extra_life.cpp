/*
 * The popup's entry point is a single NOT_YET_BUILT call naming itself.
 */
#include "meta/extra_life/popup_extra_life.hpp"

#include "engine/core/log.hpp"

void PopupExtraLife::Create() { NOT_YET_BUILT("PopupExtraLife::Create"); }
