#pragma once
// Building popup templates in code.
//
// A popup template is a detached tree registered with Resources under "UI/Popups/" + the popup's
// class name. MakePopupTemplate gives the parts every popup shares: a root rectangle that fills
// the popup layer, a canvas group faded by the appear tweener (0 to 1 on real time, played
// backwards on close), an animator whose triggers "Open" and "Close" lead to the states "Open"
// and "Close", the appear clip and the hide delay, all wired into the popup's base fields. The
// popup's own widgets are then added under `root`. Templates are saved active, so Create runs
// the popup's enable hook inside the call.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace eng {
class Image;
class Text;
}

/// The shared parts a popup template gets.
struct PopupTemplateSettings {
    /// Seconds of real time between the close and the hide.
    float timeDelayDestroy = 0;
    /// Adds the animator with the "Open" and "Close" states.
    bool withAnimator = true;
    /// Length of the appear fade in seconds; 0 or less leaves the fade out.
    float fadeSeconds = 0.25f;
    /// Resource path of the appear clip; empty for none (a missing clip is left out).
    std::string appearClip;
};

/// A popup template being built: its detached root and the popup component on it.
template <class T>
struct PopupTemplate {
    std::unique_ptr<eng::Node> root;
    T* popup = nullptr;
};

namespace popup_template_detail {
/// Adds the shared parts to `root` and wires them into `popup`.
void AddSharedParts(eng::Node& root, GamePopupBase& popup, const PopupTemplateSettings& settings);
/// The full-layer rectangle and the canvas group; must precede the popup component.
void AddLayerParts(eng::Node& root);
}  // namespace popup_template_detail

/// Starts the template of popup class T named `name` (its class name) with the shared parts.
template <class T>
PopupTemplate<T> MakePopupTemplate(std::string name, const PopupTemplateSettings& settings = {}) {
    static_assert(std::is_base_of_v<GamePopupBase, T>, "popups derive from GamePopupBase");
    PopupTemplate<T> out;
    out.root = eng::Node::CreateDetached(std::move(name));
    popup_template_detail::AddLayerParts(*out.root);
    out.popup = out.root->template AddComponent<T>();
    popup_template_detail::AddSharedParts(*out.root, *out.popup, settings);
    return out;
}

/// Small parts that template builders share.
namespace template_parts {
/// A child rectangle of `size` at `position` from the parent's centre.
eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size);
/// A centred label of `fontSize` that takes no pointer events; on a sliced art image (a panel, a
/// button) it reads dark, elsewhere light.
eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize = 36);
/// The sprite of the game's light panels.
inline constexpr const char* kPanelSprite = "UI/Common/Panel";
/// The sprite of the game's buttons.
inline constexpr const char* kButtonSprite = "UI/Common/Button";
/// A child image of `size` at `position` showing the sprite `sprite` sliced by its border.
eng::Image* ArtImage(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, const char* sprite);
}  // namespace template_parts

/// Registers `builder` as the template "UI/Popups/" + `className`.
void RegisterPopupTemplate(std::string_view className, eng::TemplateBuilder builder);
