#pragma once
// The top-up popups of the two power-ups: more hints, more erasers.

#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupMoreHint : public GamePopupBase {
public:
    static eng::Handle<PopupMoreHint> Instance;
    static void Create();
};

class PopupMoreEraser : public GamePopupBase {
public:
    static eng::Handle<PopupMoreEraser> Instance;
    static void Create();
};
