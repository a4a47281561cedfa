#pragma once
// UIUsingPowerup: the banner of the play screen that says which power-up is in use.

#include <memory>
#include <vector>

#include "engine/anim/legacy_animation.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "play/play_enums.hpp"

class UIUsingPowerup : public eng::Component {
public:
    eng::Handle<eng::LegacyAnimation> anim;
    eng::Handle<eng::Text> textDes;
    eng::Handle<eng::Image> icon;
    /// One sprite per power-up, indexed by its value.
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    bool isUsing = false;

    /// Opens the banner for `kind`; nothing while it is open.
    void Using(PowerUp kind);
    /// Closes the banner when it is open.
    void UnUsing();
};
