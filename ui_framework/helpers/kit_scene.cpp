/*
 * Builds the kit's objects by code, in an order that keeps the banner placeholder asleep until it
 * is wired up and a banner is to be shown.
 */
#include "ui_framework/helpers/kit_scene.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_framework/helpers/banner_ads_adaptive.hpp"
#include "ui_framework/helpers/banner_placeholder.hpp"
#include "ui_framework/helpers/safe_area.hpp"
#include "ui_framework/sound/sound_manager.hpp"

void AddKitSceneObjects(eng::Node* persistent, eng::Node* canvas) {
    UIBannerAdsAdaptive::RegisterTemplates();
    if (persistent) persistent->AddComponent<Zembra::GUI::SoundManager>();
    // Each argument may be null on its own: without a canvas the template and the sound manager
    // are still set up.
    if (!canvas) return;
    canvas->AddComponent<CanvasHelper>();

    eng::Node* placeholder = canvas->CreateChild("BannerPlaceholder");
    // Deactivated before its component is added, because the placeholder's OnEnable would report a
    // banner as shown.
    placeholder->SetActive(false);
    auto* rt = placeholder->AddComponent<eng::RectTransform>();
    rt->SetLayout({0, 0}, {1, 0}, {0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0});
    auto* background = placeholder->AddComponent<eng::Image>();
    background->SetColor(eng::Color::Black());
    auto* component = placeholder->AddComponent<ZembraBannerPlaceholder>();
    component->imgBkg = background;
    eng::Node* band = placeholder->CreateChild("Banner");
    band->AddComponent<eng::RectTransform>();
    // With its own band, the child takes the banner's size while the parent, with the black
    // background, also covers the space below the safe area.
    component->bannerRectTran = eng::RectTransform::Of(band);
}
