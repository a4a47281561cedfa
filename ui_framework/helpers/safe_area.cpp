/*
 * Works out the screen area left free by notches and the banner, and anchors registered rectangles
 * to it. Each SafeAreaHelper hands its rectangle to the CanvasHelper above it, which fits it at
 * once and again whenever the area changes. The banner flag feeds into that area, so flipping it
 * is enough to trigger a refit. The recorded screen state is shared by all canvas helpers, and the
 * first in the list compares and updates it on behalf of the others.
 */
#include "ui_framework/helpers/safe_area.hpp"

#include <cmath>

#include "engine/platform/device.hpp"
#include "engine/scene/node.hpp"

// --- banner facts ---

bool ZembraSafeAreaWithBannerHelper::hasBanner = false;

eng::Vec2 ZembraSafeAreaWithBannerHelper::GetBannerSizeInDP() {
    return eng::Device::IsTablet() ? BannerSizeInDP_Tablet : BannerSizeInDP;
}

float ZembraSafeAreaWithBannerHelper::DPToPixel() {
    const float dpi = eng::Screen::Dpi();
    // A 420 dpi screen gives 2.625 pixels per unit.
    return dpi == 0 ? 2.0f : dpi / 160.0f;
}

eng::Vec2 ZembraSafeAreaWithBannerHelper::GetBannerSizeInPixel() {
    const eng::Vec2 dp = GetBannerSizeInDP();
    const float k = DPToPixel();
    // Halves round to the even neighbour (the default rounding mode).
    eng::Vec2 px{std::nearbyint(dp.x * k), std::nearbyint(dp.y * k)};
    const auto screenWidth = static_cast<float>(eng::Screen::Width());
    // At 2.625 pixels per unit the phone banner is 840 x 131. On a 1080-pixel screen it is widened
    // to 1080 x 168.75, keeping the 320:50 shape; on an 800-pixel screen it stays 840 x 131.
    if (px.x < screenWidth) px = {screenWidth, dp.y * screenWidth / dp.x};
    return px;
}

eng::Rect ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner() {
    eng::Rect safe = eng::Screen::SafeArea();
    if (hasBanner) {
        const float h = GetBannerHeightInPixel();
        // Raising the bottom and cutting the height by the same amount keeps the top edge: y 60
        // and height 2280 with a banner of 168.75 become 228.75 and 2111.25, both ending at 2340.
        safe.y += h;
        safe.height -= h;
    }
    return safe;
}

// --- canvas helper ---

std::vector<eng::Handle<CanvasHelper>> CanvasHelper::helpers;
bool CanvasHelper::isLandscape = false;
bool CanvasHelper::screenChangeVarsInitialized = false;
eng::ScreenOrientation CanvasHelper::lastOrientation = eng::ScreenOrientation::Portrait;
eng::Vec2 CanvasHelper::lastResolution{};
eng::Rect CanvasHelper::lastSafeArea{};

void CanvasHelper::ResetForTests() {
    helpers.clear();
    isLandscape = false;
    screenChangeVarsInitialized = false;
    lastOrientation = eng::ScreenOrientation::Portrait;
    lastResolution = {};
    lastSafeArea = {};
}

namespace {
eng::Vec2 ScreenSize() { return {static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height())}; }

bool Landscape(eng::ScreenOrientation o) {
    return o == eng::ScreenOrientation::LandscapeLeft || o == eng::ScreenOrientation::LandscapeRight;
}
}  // namespace

void CanvasHelper::RecordScreen() {
    lastOrientation = eng::Screen::Orientation();
    lastResolution = ScreenSize();
    lastSafeArea = ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner();
}

void CanvasHelper::OnEnable() {
    bool listed = false;
    for (const auto& h : helpers) listed = listed || h.Get() == this;
    if (!listed) helpers.emplace_back(this);
    canvas = GetComponentInParent<eng::Canvas>();
    rectTransform = GetComponent<eng::RectTransform>();
    // Children may already have registered themselves through FindCanvasHelper; a rectangle listed
    // twice just gets the same anchors twice.
    for (SafeAreaHelper* helper : GetComponentsInChildren<SafeAreaHelper>()) AddSafeAreaHelper(*helper);
    // The first helper records the baseline for all of them, so Update reacts to later changes;
    // the first fit comes from Start.
    if (!screenChangeVarsInitialized) {
        RecordScreen();
        screenChangeVarsInitialized = true;
    }
}

void CanvasHelper::OnDisable() {
    // Leaving the list hands the polling to the next helper in it.
    std::erase_if(helpers, [this](const eng::Handle<CanvasHelper>& h) { return h.Get() == this || !h; });
}

void CanvasHelper::Update() {
    std::erase_if(helpers, [](const eng::Handle<CanvasHelper>& h) { return !h; });
    // The last values are shared, so one helper has to do the comparing: the first to store a
    // change hides it from the rest.
    if (helpers.empty() || helpers.front().Get() != this) return;
    if (eng::Screen::Orientation() != lastOrientation) {
        lastOrientation = eng::Screen::Orientation();
        // Storing the size here too keeps the size check below from replacing the orientation's
        // answer in the same frame.
        lastResolution = ScreenSize();
        isLandscape = Landscape(lastOrientation);
    }
    const eng::Rect safe = ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner();
    if (safe.x != lastSafeArea.x || safe.y != lastSafeArea.y || safe.width != lastSafeArea.width ||
        safe.height != lastSafeArea.height) {
        lastSafeArea = safe;
        // The loop runs over a copy, so it stays valid if a fit leads to helpers being added or
        // removed.
        const std::vector<eng::Handle<CanvasHelper>> all = helpers;
        for (const auto& h : all)
            if (CanvasHelper* helper = h.Get()) helper->ApplySafeArea();
    }
    const eng::Vec2 size = ScreenSize();
    if (size.x != lastResolution.x || size.y != lastResolution.y) {
        lastResolution = size;
        isLandscape = size.x > size.y;
    }
}

void CanvasHelper::AddSafeAreaHelper(const SafeAreaHelper& helper) { safeAreaTransform.push_back(helper.rectTransform); }

void CanvasHelper::RemoveSafeAreaHelper(const SafeAreaHelper& helper) {
    for (auto it = safeAreaTransform.begin(); it != safeAreaTransform.end(); ++it)
        if (*it == helper.rectTransform) {
            safeAreaTransform.erase(it);
            return;
        }
}

void CanvasHelper::ApplySafeArea(eng::RectTransform* child, bool applyBannerOffset) {
    if (!child) return;
    const eng::Rect safe =
        applyBannerOffset ? ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner() : eng::Screen::SafeArea();
    const eng::Canvas* c = canvas.Get();
    const eng::Rect pixels = c ? c->PixelRect() : eng::Rect{};
    // Without a canvas, or while its pixel rectangle is empty, the screen's size is the divisor.
    const float w = pixels.width > 0 ? pixels.width : static_cast<float>(eng::Screen::Width());
    const float h = pixels.height > 0 ? pixels.height : static_cast<float>(eng::Screen::Height());
    // Anchors are fractions of the canvas: a safe area from y 60 to 2340 on 2400 pixels gives
    // 0.025 and 0.975.
    const eng::Vec2 anchorMin{(safe.x + offsetAnchor.x) / w, (safe.y + offsetAnchor.y) / h};
    const eng::Vec2 anchorMax{(safe.x + safe.width - offsetAnchor.z) / w, (safe.y + safe.height - offsetAnchor.w) / h};
    // A screen without size can give 0 / 0, and such an anchor would spoil the layout, so the old
    // anchors stay.
    if (std::isnan(anchorMin.x) || std::isnan(anchorMin.y) || std::isnan(anchorMax.x) || std::isnan(anchorMax.y)) return;
    child->SetAnchors(anchorMin, anchorMax);
}

void CanvasHelper::ApplySafeArea() {
    const std::vector<eng::Handle<eng::RectTransform>> rects = safeAreaTransform;
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        eng::RectTransform* rt = it->GetLive();
        if (!rt) continue;
        const SafeAreaHelper* helper = rt->GetNode()->GetComponent<SafeAreaHelper>();
        // The helper is looked up at each fit, so a changed ignoreBannerOffset counts from the
        // next one. A rectangle without a helper keeps clear of the banner.
        ApplySafeArea(rt, helper ? !helper->ignoreBannerOffset : true);
    }
}

eng::Vec2 CanvasHelper::GetSafeAreaPosition() const {
    const eng::Rect safe = ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner();
    const eng::Vec2 screen = ScreenSize();
    // A safe area from 60 to 2340 on a 2400-pixel screen is centred and gives y 0; a banner of
    // 168.75 shifts the centre up by half of that, 84.375.
    return {safe.x + safe.width / 2 - screen.x / 2, safe.y + safe.height / 2 - screen.y / 2};
}

eng::Vec2 CanvasHelper::GetSafeAreaSize() const {
    const eng::Rect safe = ZembraSafeAreaWithBannerHelper::GetSafeAreaWithBanner();
    return {safe.width, safe.height};
}

eng::Vec2 CanvasHelper::GetCanvasSize() const {
    const eng::RectTransform* rt = rectTransform.Get();
    return rt ? rt->SizeDelta() : eng::Vec2{};
}

// --- safe-area helper ---

void SafeAreaHelper::Awake() {
    rectTransform = GetComponent<eng::RectTransform>();
    FindCanvasHelper();
}

void SafeAreaHelper::FindCanvasHelper() {
    CanvasHelper* found = GetComponentInParent<CanvasHelper>();
    CanvasHelper* previous = canvasHelper.Get();
    // The old canvas must drop the rectangle before canvasHelper is overwritten, or it would go on
    // fitting a rectangle that now belongs elsewhere.
    if (previous && previous != found) previous->RemoveSafeAreaHelper(*this);
    canvasHelper = found;
    if (!found) return;
    found->AddSafeAreaHelper(*this);
    // Fitted right away, since Update refits when the screen area changes and not when a rectangle
    // is added.
    found->ApplySafeArea(rectTransform.Get(), !ignoreBannerOffset);
}

void SafeAreaHelper::OnDestroy() {
    // The canvas helper may be gone before this one, hence the check.
    if (CanvasHelper* helper = canvasHelper.Get()) helper->RemoveSafeAreaHelper(*this);
}
