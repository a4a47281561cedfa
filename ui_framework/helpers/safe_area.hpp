#pragma once
// Safe area and banner band.
//
// ZembraSafeAreaWithBannerHelper holds the class-wide banner facts: whether a banner is shown,
// its size (320 x 50 density-independent units, 728 x 90 on tablets) and the screen's safe area
// with the banner band cut from its bottom. CanvasHelper (one per canvas) fits registered
// rectangles to the safe area, and the first enabled helper watches the screen each frame, so a
// banner shown or hidden refits every rectangle within one frame. SafeAreaHelper registers its
// rectangle with the nearest CanvasHelper above it.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/rect.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

class ZembraSafeAreaWithBannerHelper {
public:
    /// A banner is being shown (the placeholder's enabled state).
    static bool hasBanner;
    static constexpr eng::Vec2 BannerSizeInDP{320, 50};
    static constexpr eng::Vec2 BannerSizeInDP_Tablet{728, 90};

    /// The tablet size on tablets, else the phone size.
    static eng::Vec2 GetBannerSizeInDP();
    /// Screen density / 160, or 2 when the density reads 0.
    static float DPToPixel();
    /// The banner in pixels: each side rounded (halves to even), then widened to the screen width
    /// with an unrounded height when narrower.
    static eng::Vec2 GetBannerSizeInPixel();
    static float GetBannerHeightInPixel() { return GetBannerSizeInPixel().y; }
    /// The safe area in pixels; while a banner shows, its bottom raised by the banner's height.
    static eng::Rect GetSafeAreaWithBanner();
};

class SafeAreaHelper;

class CanvasHelper : public eng::Component {
public:
    /// Extra insets in pixels: x left, y bottom, z right, w top.
    eng::Vec4 offsetAnchor{};
    eng::Handle<eng::Canvas> canvas;
    eng::Handle<eng::RectTransform> rectTransform;
    /// The rectangles to fit (one may be listed more than once).
    std::vector<eng::Handle<eng::RectTransform>> safeAreaTransform;

    /// Enabled helpers in enabling order; the first polls the screen.
    static std::vector<eng::Handle<CanvasHelper>> helpers;
    static bool isLandscape;
    static bool screenChangeVarsInitialized;
    static eng::ScreenOrientation lastOrientation;
    static eng::Vec2 lastResolution;
    static eng::Rect lastSafeArea;

    /// Appends the helper's rectangle (no duplicate check).
    void AddSafeAreaHelper(const SafeAreaHelper& helper);
    /// Removes the first occurrence of the helper's rectangle.
    void RemoveSafeAreaHelper(const SafeAreaHelper& helper);
    /// Fits `child`'s anchors to the safe area (with the banner band when `applyBannerOffset`);
    /// a fit that would give an anchor that is not a number is skipped.
    void ApplySafeArea(eng::RectTransform* child, bool applyBannerOffset);
    /// Fits every registered rectangle, last first, skipping destroyed ones.
    void ApplySafeArea();
    /// Centre of the safe area with banner minus the screen's centre, in pixels.
    eng::Vec2 GetSafeAreaPosition() const;
    /// Size of the safe area with banner, in pixels.
    eng::Vec2 GetSafeAreaSize() const;
    /// The helper's rectangle's size delta.
    eng::Vec2 GetCanvasSize() const;

    /// Back to no helper and no recorded screen facts (tests).
    static void ResetForTests();

protected:
    void OnEnable() override;
    void Start() override { ApplySafeArea(); }
    void OnDisable() override;
    void Update() override;

private:
    static void RecordScreen();
};

class SafeAreaHelper : public eng::Component {
public:
    eng::Handle<CanvasHelper> canvasHelper;
    eng::Handle<eng::RectTransform> rectTransform;
    /// Fit to the plain safe area even while a banner is shown.
    bool ignoreBannerOffset = false;

protected:
    void Awake() override;
    void OnTransformParentChanged() override { FindCanvasHelper(); }
    void OnDestroy() override;

private:
    void FindCanvasHelper();
};
