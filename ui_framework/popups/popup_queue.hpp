#pragma once
// PopupQueue: an ordered list of feature-popup kinds, each with an optional text parameter.
// Kept for completeness; the game itself never calls it.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class PopupQueue : public eng::Component {
public:
    /// The feature popups the list can hold.
    enum class PopupTypeName { JoinRushRacing = 0, RushRacing = 1, DisplayHardMode = 2, MoreTime = 3 };

    /// The first queue that woke.
    static eng::Handle<PopupQueue> instance;

    /// The listed kinds, in the order they were added (or sorted by ClosePopupInQueue).
    std::vector<PopupTypeName> popups;
    /// The parameter of each kind that got one, by the kind's name.
    std::map<std::string, std::string> params;

    /// The name of `kind` ("JoinRushRacing", ...).
    static const char* Name(PopupTypeName kind);

    /// Appends `kind` unless it is listed; a non-empty `param` is stored for it (replacing an
    /// older one) either way.
    void AddPopup(PopupTypeName kind, const std::string& param = {});
    /// Sorts the list in ascending kind order and removes its first entry (nothing when empty).
    void ClosePopupInQueue(PopupTypeName kind);
    /// Does nothing.
    void ShowPopupInQueue(PopupTypeName kind);

protected:
    /// Becomes `instance` unless another queue already is.
    void Awake() override;
};
