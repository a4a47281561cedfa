/*
 * Lays out the banner band and the black space around it from the screen's safe area and the
 * banner's pixel size. Enabling or disabling the placeholder flips the shared hasBanner flag,
 * which CanvasHelper reads too, and marks the layout dirty; the next Update then does the work
 * once in UpdateSize. Pixel sizes become canvas units through the banner_layout functions, which
 * BannerRect uses as well.
 */
#include "ui_framework/helpers/banner_placeholder.hpp"

#include <algorithm>

#include "engine/platform/screen.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "ui_framework/helpers/safe_area.hpp"

namespace banner_layout {

eng::Vec2 RootCanvasSize(const eng::Node* node) {
    const eng::Canvas* canvas = node ? node->GetComponentInParent<eng::Canvas>(true) : nullptr;
    const eng::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    const eng::RectTransform* rt = root ? root->GetRectTransform() : nullptr;
    return rt ? rt->SizeDelta() : eng::Vec2{static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height())};
}

// A root canvas of 1080 x 2400 on a 540 x 1080 screen gives min(2, 2.22) = 2, so a banner 100
// pixels high takes 200 units.
float CanvasFactor(const eng::Node* node) {
    const eng::Vec2 canvas = RootCanvasSize(node);
    return std::min(canvas.x / static_cast<float>(eng::Screen::Width()), canvas.y / static_cast<float>(eng::Screen::Height()));
}

}  // namespace banner_layout

eng::Handle<ZembraBannerPlaceholder> ZembraBannerPlaceholder::instance;

void ZembraBannerPlaceholder::Awake() {
    // A later placeholder takes over when it wakes after the first one is gone.
    if (!instance.Live()) instance = this;
}

void ZembraBannerPlaceholder::OnEnable() {
    ZembraSafeAreaWithBannerHelper::hasBanner = true;
    isDirt = true;
}

void ZembraBannerPlaceholder::OnDisable() {
    ZembraSafeAreaWithBannerHelper::hasBanner = false;
    isDirt = true;
}

eng::RectTransform* ZembraBannerPlaceholder::GetRectTransform() const { return GetComponent<eng::RectTransform>(); }

void ZembraBannerPlaceholder::UpdateSize() {
    if (!isDirt) return;
    const eng::Rect safe = eng::Screen::SafeArea();
    // Without a banner the size is zero: the band collapses and the own rectangle shrinks to the
    // space below the safe area.
    const eng::Vec2 banner =
        ZembraSafeAreaWithBannerHelper::hasBanner ? ZembraSafeAreaWithBannerHelper::GetBannerSizeInPixel() : eng::Vec2{};
    const eng::Vec2 canvasSize = banner_layout::RootCanvasSize(GetNode());
    const auto screenHeight = static_cast<float>(eng::Screen::Height());
    const float s = banner_layout::CanvasFactor(GetNode());
    // Pixels below the safe area in canvas units: 60 pixels of a 2400-pixel screen on a canvas
    // 1920 high give 48.
    const float bottom = canvasSize.y * safe.y / screenHeight;
    if (!bannerRectTran) bannerRectTran = GetRectTransform();
    if (eng::RectTransform* band = bannerRectTran.Get()) {
        band->SetAnchors({0.5f, 0}, {0.5f, 0});
        band->SetPivot({0.5f, 0});
        band->SetAnchoredPosition({0, bottom});
        band->SetSizeWithCurrentAnchors(eng::Axis::Horizontal, banner.x * s);
        band->SetSizeWithCurrentAnchors(eng::Axis::Vertical, banner.y * s);
    }
    // This must follow the band's sizing: when the band is the own rectangle, this taller height
    // has to be the one that stays.
    if (eng::RectTransform* own = GetRectTransform())
        own->SetSizeWithCurrentAnchors(eng::Axis::Vertical, banner.y * s + bottom);
    isDirt = false;
}

void BannerRect::OnEnable() {
    eng::RectTransform* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    const float b = eng::Screen::SafeArea().y / static_cast<float>(eng::Screen::Height());
    // Both anchors share one height, so the rectangle's height comes wholly from the size set
    // below.
    rt->SetAnchors({0, b}, {1, b});
    // The banner's pixel size in canvas units, as the placeholder sizes it.
    const eng::Vec2 banner = ZembraSafeAreaWithBannerHelper::GetBannerSizeInPixel();
    const float s = banner_layout::CanvasFactor(GetNode());
    rt->SetSizeWithCurrentAnchors(eng::Axis::Horizontal, banner.x * s);
    rt->SetSizeWithCurrentAnchors(eng::Axis::Vertical, banner.y * s);
}
