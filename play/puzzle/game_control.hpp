#pragma once
// GameControl: the play controller. While a card is dragged it moves the card every frame and
// finds, in every fixed step, the seat under the card to preview the card on it; it keeps the
// board's dimming panels and fits the play and UI cameras to the safe area and the banner.

#include <array>

#include "engine/board2d/collider2d.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "play/puzzle/seat.hpp"

class GameControl : public eng::Component {
public:
    /// The controller that woke last.
    static eng::Handle<GameControl> GameControlInstance;

    static constexpr int kSeatBuffer = 20;
    static constexpr float kSeatRadius = 0.5f;

    /// The seats' physics layer mask (the settings' seat layer when left at 0).
    int seatLayer = 0;
    /// Dims the board while the eraser is active.
    eng::Handle<eng::Node> blackPanel;
    /// Dims the board behind the end poses.
    eng::Handle<eng::Node> blackPanelVictory;
    /// Camera shown together with `blackPanelVictory`.
    eng::Handle<eng::Node> cameraVictory;

    /// The seat under the dragged card, or none.
    Seat* SeatNearest() const { return seatNearest->Get(); }
    float NewCameraSize() const { return *newCameraSize; }
    eng::Vec3 NewCameraPos() const { return *newCameraPos; }

    /// Shows or hides `blackPanel`.
    void ShowBlackPanel(bool f);
    /// Shows or hides `blackPanelVictory` and `cameraVictory` together.
    void ShowBlackPanelVictory(bool f);
    /// Computes the play cameras' size and position for the safe area and the banner.
    void AdjustPlayCameraFitSafeAreaAndBannerAd();
    /// The banner's height in world units.
    float ConvertBannerHeightToWorldSpace(float bannerHeight) const;
    /// The unsafe band at the top of the screen plus `extraPadding` pixels, in world units.
    float ConvertSafeAreaToWorldSpace(float extraPadding) const;
    /// The nearest-seat test of one fixed step.
    void FindSeatNearest();

    static void ResetForTests() { GameControlInstance = nullptr; }

protected:
    void Awake() override { GameControlInstance = this; }
    void Start() override;
    void Update() override;
    void FixedUpdate() override { FindSeatNearest(); }
    void LateUpdate() override;

private:
    eng::Transient<std::array<eng::Collider2D*, kSeatBuffer>> seatCollisions;
    eng::Transient<eng::Handle<Seat>> seatNearest;
    eng::Transient<float> newCameraSize;
    eng::Transient<eng::Vec3> newCameraPos;

    void ClearNearest();
};
