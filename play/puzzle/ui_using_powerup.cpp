/*
 * Opens and closes the banner by playing one of two animations, with isUsing keeping the calls
 * paired. A second Using before UnUsing changes nothing, so switching to another power-up means
 * closing the banner first.
 */
#include "play/puzzle/ui_using_powerup.hpp"

#include <string>

#include "player/localisation/localization.hpp"

void UIUsingPowerup::Using(PowerUp kind) {
    if (isUsing) return;
    isUsing = true;
    if (eng::LegacyAnimation* a = anim.Get()) a->Play("PopupUsingPowerup");
    const size_t index = static_cast<size_t>(kind);
    // A kind without a sprite in the list leaves the icon's current image in place.
    if (eng::Image* i = icon.Get(); i && index < sprites.size()) i->SetSprite(sprites[index]);
    const std::string key = std::string("Use_") + (kind == PowerUp::Hint ? "Hint" : "Eraser");
    // Without a translation the key itself is shown, for example "Use_Hint".
    if (eng::Text* t = textDes.Get()) t->SetText(Localization::Exists(key) ? Localization::Get(key) : key);
}

void UIUsingPowerup::UnUsing() {
    if (!isUsing) return;
    isUsing = false;
    if (eng::LegacyAnimation* a = anim.Get()) a->Play("PopupUsingPowerupClose");
}
