/*
 * Lays out a row of hearts and spends them one at a time. SetData clears the old nodes, counts the
 * extra lives and fills uiLifes in row order; BreakHeart later takes the first entry that is still
 * Live, so SetData has to run first. Heal is the running count that decides when the popup opens,
 * while the Live flags decide which heart breaks next.
 */
#include "play/flow/ui_health_views.hpp"

#include "engine/scene/scene.hpp"
#include "engine/tween/node_tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

constexpr float kFlightSeconds = 0.6f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kBeatSeconds = 0.25f;
constexpr float kBeatScale = 1.1f;

void SetAlpha(eng::Image* image, float a) {
    if (!image) return;
    eng::Color c = image->GetColor();
    c.a = a;
    image->SetColor(c);
}

// Gives 0 without a client or a material record, and for a negative amount, so extra lives cannot
// shorten the row.
int64_t ExtraLivesHeld() {
    GameClient* client = GameClient::Instance.Get();
    const MaterialData* m = client ? UserInfoUtils::GetCurrentMaterial(client->UInfo.get(), "ExtraLife") : nullptr;
    return m && m->Num > 0 ? m->Num : 0;
}

}  // namespace

eng::Image* UILife::Mark() const { return (isExtraLife ? iconExtra : icon).Get(); }

void UILife::SetKind(bool extra) {
    isExtraLife = extra;
    if (eng::Image* other = (extra ? icon : iconExtra).Get()) other->GetNode()->SetActive(false);
    if (eng::Image* mark = Mark()) {
        mark->GetNode()->SetActive(true);
        // Starts invisible; BreakHeart fades it in once the heart is lost.
        SetAlpha(mark, 0);
    }
}

void UIHealthViews::SetData(int healDefault) {
    for (eng::Node* holder : {layerOnTop.Get(), grid.Get()})
        if (holder)
            for (eng::Node* child : holder->Children()) eng::Destroy(child);
    uiLifes.clear();
    extraLife = static_cast<int>(ExtraLivesHeld());
    Heal = healDefault + extraLife;
    // Two default hearts and one extra life give a width of 3 * 64 + 46 = 238.
    if (eng::RectTransform* row = rectTransform.Get())
        row->SetSizeDelta({static_cast<float>(Heal) * kHeartWidth + kRowPadding, row->SizeDelta().y});
    for (int i = 0; i < Heal; ++i) {
        eng::Node* made = lifeTemplate ? lifeTemplate->Instantiate(grid.Get()) : nullptr;
        UILife* life = made ? made->GetComponent<UILife>() : nullptr;
        if (!life) return;
        life->Live = true;
        // Extra lives take the last places, so they break after the default hearts.
        life->SetKind(i >= healDefault);
        uiLifes.emplace_back(life);
    }
}

void UIHealthViews::BreakHeart(Seat* seat) {
    --Heal;
    UILife* target = nullptr;
    for (const auto& handle : uiLifes)
        if (UILife* life = handle.GetLive(); life && life->Live) {
            target = life;
            break;
        }
    if (target) {
        // Cleared before the flight ends, so a second wrong drop within those 0.6 s picks the next
        // heart.
        target->Live = false;
        eng::Node* from = seat ? seat->EmojiGroup() : nullptr;
        eng::Node* copy = target->GetNode() && layerOnTop.Get() ? eng::Instantiate(*target->GetNode(), layerOnTop.Get()) : nullptr;
        eng::Handle<eng::Node> flight(copy);
        if (copy) {
            if (from) copy->SetPosition(from->Position());
            copy->SetActive(true);
            // The row's mark is still transparent when it is copied, so the copy's mark has to be
            // made visible.
            if (UILife* shown = copy->GetComponent<UILife>()) SetAlpha(shown->Mark(), 1);
            eng::Tweens::Move(copy, target->GetNode()->Position(), kFlightSeconds);
        }
        // Held by handle, like the copy, because either may be destroyed before the delayed
        // callback runs.
        eng::Handle<UILife> hit(target);
        Utils::DoAction(this, [flight, hit] {
            if (eng::Node* f = flight.Get()) f->SetActive(false);
            UILife* life = hit.GetLive();
            if (!life) return;
            if (eng::Image* mark = life->Mark()) eng::Tweens::Fade(mark, 1, kFadeSeconds);
            eng::Tweens::Scale(life->GetNode(), kBeatScale, kBeatSeconds);
            // Waits for the growth to end: the scale reaches 1.1 at 0.25 s and is back at 1 at 0.5
            // s.
            eng::Tweens::Scale(life->GetNode(), 1.0f, kBeatSeconds).SetDelay(kBeatSeconds);
        }, kFlightSeconds);
    }
    if (Heal <= 0) PopupOutOfLives::Create();
}
