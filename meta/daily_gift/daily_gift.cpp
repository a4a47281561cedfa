/*
 * Both entry points consist solely of a NOT_YET_BUILT call that names them.
 */
#include "meta/daily_gift/daily_gift.hpp"

#include "engine/core/log.hpp"

void GameTimer::OnStart() { NOT_YET_BUILT("GameTimer::OnStart"); }

void PopupDailyGift::Create() { NOT_YET_BUILT("PopupDailyGift::Create"); }
