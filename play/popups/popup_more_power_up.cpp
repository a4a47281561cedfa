#include "play/popups/popup_more_power_up.hpp"

#include "engine/core/log.hpp"

eng::Handle<PopupMoreHint> PopupMoreHint::Instance;
eng::Handle<PopupMoreEraser> PopupMoreEraser::Instance;

void PopupMoreHint::Create() { NOT_YET_BUILT("PopupMoreHint::Create"); }
void PopupMoreEraser::Create() { NOT_YET_BUILT("PopupMoreEraser::Create"); }
