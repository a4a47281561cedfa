// The drop of a dragged card on the board.

#include "engine/tween/node_tweens.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/ui_character.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

constexpr float kMoveBackSeconds = 0.4f;
constexpr float kWrongDropPause = 1;
constexpr float kDimmedAlpha = 0.6f;

ScreenPlay* Screen() { return ScreenPlay::ScreenPlayInstance.GetLive(); }

}  // namespace

void UICharacter::MoveBack() {
    // Local zero is the slot's origin while the card is still the slot's child.
    eng::Tweens::LocalMove(GetNode(), eng::Vec3{0, 0, 0}, kMoveBackSeconds).SetEase(easeMoveBack);
}

void UICharacter::HandleSeat() {
    GameControl* control = GameControl::GameControlInstance.GetLive();
    Seat* seat = control ? control->SeatNearest() : nullptr;
    if (!seat) return MoveBack();
    Utils::UISelectableVibration2();
    // The null sprite keeps the picture already in the renderer.
    seat->ShowHolder(true, nullptr);
    seat->SetAlpha(1);
    // Read before CheckSeat, which clears isEmpty on a match.
    const bool wasEmpty = seat->isEmpty;
    if (seat->CheckSeat(Character)) {
        if (ScreenPlay* screen = Screen()) screen->SetSeatHolder(this);
        seat->ShowName(true);
        DoneSeat();
        return;
    }
    // A seat that needed no one costs no heart; the card just returns.
    if (!wasEmpty) return MoveBack();
    if (ScreenPlay* screen = Screen()) screen->BreakHeat(seat);
    GetNode()->SetActive(false);
    seat->ShowName(false);
    // The restore runs on the controller: a routine hosted on this hidden card would never resume.
    eng::Handle<UICharacter> self(this);
    // Both objects may be destroyed during the pause, so the routine holds handles and tests each
    // one separately.
    eng::Handle<Seat> target(seat);
    Utils::DoAction(control, [self, target] {
        UICharacter* card = self.GetLive();
        // If the seat was filled during the pause, its holder must stay visible and opaque.
        if (Seat* s = target.GetLive(); s && s->isEmpty) {
            s->ShowHolder(false, nullptr);
            s->SetAlpha(kDimmedAlpha);
        }
        if (!card) return;
        // The card is activated again before its return tween starts.
        card->GetNode()->SetActive(true);
        card->MoveBack();
    }, kWrongDropPause);
}
