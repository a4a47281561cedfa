#pragma once
// ScreenBase: the base component of every full-page screen. OnActive shows the screen and
// OnDeactive hides it; screens override them to refresh their content and call the base.
// A screen whose template sets `destroyWhenDeactive` is destroyed when it is left instead of
// being kept for reuse.

#include "engine/scene/component.hpp"

namespace Zembra::GUI {

class ScreenBase : public eng::Component {
public:
    /// Destroy the screen when it is left instead of keeping it (set on the template).
    bool destroyWhenDeactive = false;

    /// Reads `destroyWhenDeactive`.
    bool DestroyWhenDeactive() const noexcept { return destroyWhenDeactive; }
    /// Writes `destroyWhenDeactive`.
    void SetDestroyWhenDeactive(bool value) noexcept { destroyWhenDeactive = value; }

    /// Shows the screen (activates its object).
    virtual void OnActive();
    /// Hides the screen (deactivates its object).
    virtual void OnDeactive();
    /// The back button; false ("not handled") in the base.
    virtual bool OnBackBtnClick() { return false; }
    /// Whether the banner should show over this screen; false in the base.
    virtual bool IsShouldShowBanner() { return false; }
};

}  // namespace Zembra::GUI
