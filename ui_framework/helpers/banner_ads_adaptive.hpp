#pragma once
// Room for the banner ad in full-screen UI.
//
// BannerAdsCustomSize gives the banner's fixed size: 320 x 50 density-independent units at a
// fixed 3 pixels per unit (960 x 150). UIBannerAdsAdaptive stretches its rectangle over its parent
// and, each time it is enabled, insets the side of the banner by the banner's height; one
// background strip ("UIPrefabs/AdBannerBg") is made under the UI manager's top layer on demand.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

class BannerAdsCustomSize {
public:
    static constexpr int Width = 320;
    static constexpr int Height = 50;
    static inline float offsetPercentHeightDP = 0;

    /// Width x 3 and Height x (1 + offsetPercentHeightDP) x 3, each truncated.
    static void GetBannerSizeInPixelByDeviceScreen(int& widthInPixel, int& heightInPixel);
};

enum class BannerPosition { TOP = 0, BOTTOM = 1 };

class UIBannerAdsAdaptive : public eng::Component {
public:
    static constexpr const char* kBannerBgPath = "UIPrefabs/AdBannerBg";

    BannerPosition position = BannerPosition::BOTTOM;
    eng::Handle<eng::RectTransform> rectTransform;

    /// Every component that woke and is not destroyed.
    static std::vector<eng::Handle<UIBannerAdsAdaptive>> uiAdaptives;
    /// The background strip, made once.
    static eng::Handle<eng::Node> bannerBg;

    /// Stretches the rectangle and insets the banner's side by the banner height.
    void SetUIAdaptive();
    /// Both offsets back to zero; the strip is destroyed.
    void SetUIRemoveAD();
    /// The strip, then every registered component inset.
    static void SetUIAdaptives();
    /// Makes the strip under the UI manager's top layer when there is none.
    static void ShowBgBanner();
    /// Every registered component back to full size.
    static void SetUIRemoveADs();

    /// Registers the strip's template (a stretched-width image strip at the bottom).
    static void RegisterTemplates();
    /// Forgets the registered components and the strip (tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override { SetUIAdaptive(); }
    void OnDestroy() override;
};
