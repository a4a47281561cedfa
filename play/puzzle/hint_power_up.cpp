// The hint: a tap on an empty seat seats that seat's own character there.

#include "engine/board2d/camera.hpp"
#include "engine/board2d/physics2d.hpp"
#include "engine/input/input.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/play_settings.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/puzzle/seat.hpp"
#include "play/puzzle/seat_query.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

constexpr float kSeatRadius = 0.5f;

// The screen point of a press that began this frame.
std::optional<eng::Vec2> PressBegan() {
    // The first touch takes precedence and the mouse is the fallback. Only the frame in which a
    // press begins counts, so holding does not repeat it.
    if (eng::Input::TouchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began)
        return eng::Input::GetTouch(0).position;
    if (eng::Input::GetMouseButtonDown(0)) return eng::Input::MousePosition();
    return std::nullopt;
}

}  // namespace

void HintPowerUp::Start() {
    if (seatLayer == 0) seatLayer = eng::Physics2D::LayerToMask(PlaySettings::SeatLayer());
}

// Handles at most one press per call. A press on the UI, without a main camera or away from the
// seats ends the hint through EndActionCurrent; a press on a usable seat completes it.
void HintPowerUp::DoAction() {
    if (!Active) return;
    const std::optional<eng::Vec2> press = PressBegan();
    if (!press) return;
    if (Utils::IsPointerOverUI()) return EndActionCurrent();
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return EndActionCurrent();
    const eng::Vec3 world = camera->ScreenToWorldPoint({press->x, press->y, 0});
    seatCollisions->fill(nullptr);
    const int found = eng::Physics2D::OverlapCircle(eng::Vec2{world.x, world.y}, kSeatRadius, seatLayer,
                                                    seatCollisions->data(), kSeatBuffer);
    if (found <= 0) return EndActionCurrent();
    Seat* best = NearestSeat(*seatCollisions, eng::Vec2{world.x, world.y});
    // An occupied or trap seat leaves the hint active, so the player can tap another seat.
    if (!best || !best->isEmpty || best->isTrap) return;
    // Cleared before the seat is filled, so a further call returns at the top and one hint cannot
    // fill two seats.
    Active = false;
    EndAction();
    best->ShowHolder(true, nullptr);
    best->SetAlpha(1);
    best->ShowName(true);
    // Copied so that the check and the later UI step use the same name, even if seating changes
    // the seat's field.
    const std::string character = best->Character;
    best->CheckSeat(character);
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->DoneSeatHideUI(character);
    // Placed last, so the exits above never reach it and the charge follows a seat that was
    // filled.
    ConsumeMaterial();
}
