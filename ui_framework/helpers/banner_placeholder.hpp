#pragma once
// ZembraBannerPlaceholder stands where the banner ad is drawn (a background behind it): its
// being enabled is what tells the layout that a banner is shown. It lays itself out again in the
// frame after it is shown, hidden or moved: the banner rectangle at the bottom of the safe area
// with the banner's size in canvas units, its own rectangle as tall as the banner plus the space
// below the safe area. BannerRect places a rectangle at the bottom of the safe area with the
// banner's size, in canvas units too.

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

class ZembraBannerPlaceholder : public eng::Component {
public:
    /// The first placeholder that woke.
    static eng::Handle<ZembraBannerPlaceholder> instance;

    eng::Handle<eng::Image> imgBkg;
    /// The rectangle that takes the banner's size (its own rectangle when not set).
    eng::Handle<eng::RectTransform> bannerRectTran;
    bool isDirt = true;

    /// Lays the banner band out when something changed since the last time.
    void UpdateSize();
    eng::Image* GetImage() const { return imgBkg.Get(); }
    eng::RectTransform* GetRectTransform() const;

    /// Forgets `instance` (tests).
    static void ResetForTests() { instance = nullptr; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { isDirt = true; }
    void Update() override { UpdateSize(); }
};

class BannerRect : public eng::Component {
protected:
    void OnEnable() override;
};

namespace banner_layout {
/// The size delta of `node`'s root canvas rectangle; the screen's size without a canvas.
eng::Vec2 RootCanvasSize(const eng::Node* node);
/// Canvas units per screen pixel of `node`'s root canvas: min(Cw / Sw, Ch / Sh), with the
/// canvas size from RootCanvasSize.
float CanvasFactor(const eng::Node* node);
}  // namespace banner_layout
