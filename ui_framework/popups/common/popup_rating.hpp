#pragma once
// PopupRating: the rating prompt. Five star toggles choose a count from 1 to 5; the rate button
// stores the count in the int preference "UserRate" and opens the store page only for 5 stars.
// One instance is reused.

#include <functional>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/widgets/button.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupRating : public GamePopupBase {
public:
    using Action = std::function<void()>;

    /// The rating prompt, if any.
    static eng::Handle<PopupRating> Instance;

    /// The lit star objects, first star first.
    std::vector<eng::Handle<eng::Node>> ListStars;
    eng::Handle<eng::Button> btnRate;
    /// Kept for the caller; run by OnCleanUp.
    Action OnComplete;

    /// The chosen star count, 0 before any choice.
    int Star() const noexcept { return star_; }

    /// Shows the prompt, building it when there is none, and clears the choice.
    static void Create(Action _OnComplete = nullptr);
    /// Closes the prompt when there is one and forgets it.
    static void Dismiss();

    /// No star lit, no choice, the rate button not interactable.
    void Init();
    /// Star toggle `_index` (0-based) changed: chooses `_index` + 1 stars unless already chosen.
    void OnStarToggleChanged(int _index);
    /// Opens the store page for 5 stars, closes the prompt and stores the count as "UserRate".
    void OnRateClick();
    /// Runs `OnComplete` once and forgets it (the popup framework never calls this).
    void OnCleanUp();

private:
    int star_ = 0;
};

}  // namespace Zembra::GUI
