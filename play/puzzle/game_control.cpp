/*
 * Runs the dragging of a card and the framing of the board. Update moves the selected card, while
 * the fixed step searches the seats around it and keeps seatNearest and its preview in step.
 * Separately, AdjustPlayCameraFitSafeAreaAndBannerAd computes a camera size and position, which
 * LateUpdate then applies to the main and UI cameras in every frame. Until that computation has
 * run, the stored values are zero and the cameras are left as they are.
 */
#include "play/puzzle/game_control.hpp"

#include "engine/board2d/camera.hpp"
#include "engine/board2d/physics2d.hpp"
#include "engine/core/format.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/play_settings.hpp"
#include "play/puzzle/seat_query.hpp"
#include "play/puzzle/ui_character.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"
#include "ui_framework/helpers/safe_area.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

eng::Handle<GameControl> GameControl::GameControlInstance;

namespace {

constexpr float kSafeAreaPadding = 150;
// Besides placing the camera, this keeps the computed position from being zero, which LateUpdate
// would take as not set.
constexpr float kCameraZ = -10;

}  // namespace

void GameControl::ShowBlackPanel(bool f) {
    if (eng::Node* panel = blackPanel.Get()) panel->SetActive(f);
}

void GameControl::ShowBlackPanelVictory(bool f) {
    if (eng::Node* panel = blackPanelVictory.Get()) panel->SetActive(f);
    if (eng::Node* camera = cameraVictory.Get()) camera->SetActive(f);
}

void GameControl::Start() {
    // A mask set beforehand is kept; 0 means that none was chosen.
    if (seatLayer == 0) seatLayer = eng::Physics2D::LayerToMask(PlaySettings::SeatLayer());
    seatCollisions->fill(nullptr);
}

void GameControl::Update() {
    if (UICharacter* card = UICharacter::CharacterSelection.GetLive()) card->OnDragger();
}

void GameControl::ClearNearest() {
    // The preview has to be hidden before the seat is forgotten, or it would stay on the board.
    if (Seat* old = seatNearest->Get()) old->ShowHolder(false, nullptr);
    *seatNearest = nullptr;
}

void GameControl::FindSeatNearest() {
    UICharacter* card = UICharacter::CharacterSelection.GetLive();
    if (card) {
        // NearestSeat receives the whole buffer and not the hit count, so colliders from the
        // previous step must be gone first.
        seatCollisions->fill(nullptr);
        const eng::Vec3 at = card->GetNode()->Position();
        const int found = eng::Physics2D::OverlapCircle(eng::Vec2{at.x, at.y}, kSeatRadius, seatLayer,
                                                        seatCollisions->data(), kSeatBuffer);
        if (found > 0) {
            Seat* best = NearestSeat(*seatCollisions, eng::Vec2{at.x, at.y});
            if (best != seatNearest->Get()) {
                ClearNearest();
                *seatNearest = best;
            }
            // An occupied seat still becomes the nearest one, but gets no preview.
            if (Seat* nearest = seatNearest->Get(); nearest && nearest->isEmpty) {
                const eng::Image* avatar = card->Avatar.Get();
                nearest->ShowHolder(true, avatar ? avatar->GetSprite() : nullptr);
            }
            return;
        }
    }
    // Reached when no card is selected or no seat is in range, so the last preview disappears when
    // the drag ends or leaves the seats.
    if (seatNearest->Get()) ClearNearest();
}

float GameControl::ConvertBannerHeightToWorldSpace(float bannerHeight) const {
    const float h = static_cast<float>(eng::Screen::Height());
    // The orthographic size is half the visible height, hence the factor 2. With size 10 on a 2000
    // pixel screen, a 100 pixel banner gives 2 x 100 x 10 / 2000 = 1 unit.
    return h > 0 ? 2 * bannerHeight * OrthographicCameraFitter::OrthographicSizeCache / h : 0;
}

float GameControl::ConvertSafeAreaToWorldSpace(float extraPadding) const {
    const float h = static_cast<float>(eng::Screen::Height());
    if (!(h > 0)) return 0;
    const eng::Rect safe = eng::Screen::SafeArea();
    // Without the factor 2, because the result is added to the orthographic size, itself a half
    // height. With size 10, height 2000, a safe area ending at 1900 and 150 of padding, it is 10 x
    // 250 / 2000 = 1.25.
    return OrthographicCameraFitter::OrthographicSizeCache * ((h - (safe.y + safe.height) + extraPadding) / h);
}

void GameControl::AdjustPlayCameraFitSafeAreaAndBannerAd() {
    const float s = OrthographicCameraFitter::OrthographicSizeCache;
    const bool banner = ZembraSafeAreaWithBannerHelper::hasBanner;
    const float bannerWorld =
        ConvertBannerHeightToWorldSpace(banner ? ZembraSafeAreaWithBannerHelper::GetBannerHeightInPixel() : 0);
    *newCameraPos = eng::Vec3{0, -bannerWorld, kCameraZ};
    const float offset = ConvertSafeAreaToWorldSpace(kSafeAreaPadding);
    *newCameraSize = banner ? s + offset : s;
    eng::Log::Info(eng::Format("OrthographicCameraFitter.OrthographicSizeCache {0}", s));
    eng::Log::Info(eng::Format("safeAreaOffset {0}", offset));
    eng::Log::Info(eng::Format("newCameraSize {0}", *newCameraSize));
}

void GameControl::LateUpdate() {
    eng::Camera* cameras[2] = {eng::Camera::Main(), nullptr};
    if (const UIManager* ui = UIManager::UIManagerInstance.GetLive()) cameras[1] = ui->UICamera.Get();
    // One camera may fill both roles; it is then handled once.
    if (cameras[1] == cameras[0]) cameras[1] = nullptr;
    const ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive();
    const float zoom = screen ? screen->Zoom : 0;
    for (eng::Camera* camera : cameras) {
        if (!camera) continue;
        // Zoom is taken from the stored size and not from the camera's current one, so it does not
        // add up over frames: 12 with zoom 2 stays 10.
        if (*newCameraSize != 0) camera->orthographicSize = *newCameraSize - zoom;
        if (newCameraPos->SqrMagnitude() >= 1e-10f) camera->GetNode()->SetPosition(*newCameraPos);
    }
}
