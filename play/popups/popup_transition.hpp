#pragma once
// PopupTransition: the overlay played over a level change. While one is open a new request is
// ignored, its action too. The action runs 1 s after it opens; with autoOpen the overlay plays
// "out" then and closes 2 s after it opened, otherwise the caller ends it with CloseManual.

#include <functional>
#include <vector>

#include "engine/anim/skeleton_animation.hpp"
#include "engine/core/color.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupTransition : public GamePopupBase {
public:
    /// The open transition.
    static eng::Handle<PopupTransition> Instance;

    eng::Handle<eng::SkeletonAnimation> skeletonGraphic;
    /// One tint per level mode.
    std::vector<eng::Color> Colors;

    /// Opens the transition unless one is open; false when the request was ignored.
    static bool Create(int levelMode, std::function<void()> closeDone, bool autoOpen);
    /// Plays "out" and closes 1 s later.
    void CloseManual();

    /// Registers the template "UI/Popups/PopupTransition".
    static void RegisterTemplate();
    static void ResetForTests() { Instance = nullptr; }

private:
    void Open(int levelMode, std::function<void()> closeDone, bool autoOpen);
    void PlayOut();
};
