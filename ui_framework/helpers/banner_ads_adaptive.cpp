/*
 * Makes room for a banner ad by moving the edges of the registered UI rectangles and placing one
 * shared black strip. Each component adds itself to a static list in Awake and leaves it in
 * OnDestroy, and the two group methods walk that list. The strip is built from a template, so
 * RegisterTemplates has to run before ShowBgBanner. Strip and rectangles use the same computed
 * height.
 */
#include "ui_framework/helpers/banner_ads_adaptive.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/image.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

void BannerAdsCustomSize::GetBannerSizeInPixelByDeviceScreen(int& widthInPixel, int& heightInPixel) {
    // Pixels per density-independent unit, fixed whatever the device's density.
    constexpr float kFactor = 3;
    widthInPixel = static_cast<int>(static_cast<float>(Width) * kFactor);
    // The cast drops any fraction; a Height of 50 with an offset of 0.5 gives 50 * 1.5 * 3 = 225.
    heightInPixel = static_cast<int>(static_cast<float>(Height) * (1 + offsetPercentHeightDP) * kFactor);
}

std::vector<eng::Handle<UIBannerAdsAdaptive>> UIBannerAdsAdaptive::uiAdaptives;
eng::Handle<eng::Node> UIBannerAdsAdaptive::bannerBg;

namespace {
float BannerHeight() {
    int w = 0, h = 0;
    BannerAdsCustomSize::GetBannerSizeInPixelByDeviceScreen(w, h);
    return static_cast<float>(h);
}
}  // namespace

void UIBannerAdsAdaptive::ResetForTests() {
    uiAdaptives.clear();
    bannerBg = nullptr;
}

void UIBannerAdsAdaptive::RegisterTemplates() {
    if (eng::Resources::HasTemplate(kBannerBgPath)) return;
    eng::Resources::RegisterTemplate(kBannerBgPath, [] {
        auto root = eng::Node::CreateDetached("AdBannerBg");
        auto* rt = root->AddComponent<eng::RectTransform>();
        rt->SetLayout({0, 0}, {1, 0}, {0, 0}, {0, 0});
        // With the pivot on the bottom edge, the height set in ShowBgBanner grows the strip
        // upwards.
        rt->SetPivot({0.5f, 0});
        root->AddComponent<eng::Image>()->SetColor(eng::Color::Black());
        return root;
    });
}

void UIBannerAdsAdaptive::Awake() {
    uiAdaptives.emplace_back(this);
    rectTransform = GetComponent<eng::RectTransform>();
}

void UIBannerAdsAdaptive::OnDestroy() {
    // Handles that have gone empty are dropped in the same pass.
    std::erase_if(uiAdaptives, [this](const eng::Handle<UIBannerAdsAdaptive>& h) { return h.Get() == this || !h; });
}

void UIBannerAdsAdaptive::SetUIAdaptive() {
    eng::RectTransform* rt = rectTransform.Get();
    if (!rt) return;
    // Full stretch makes the offsets count from the parent's edges, which the code below relies
    // on.
    rt->SetAnchors({0, 0}, {1, 1});
    const float h = BannerHeight();
    if (position == BannerPosition::BOTTOM) {
        rt->SetOffsetMin({rt->OffsetMin().x, h});
    } else {
        rt->SetOffsetMax({rt->OffsetMax().x, h});
    }
}

void UIBannerAdsAdaptive::SetUIRemoveAD() {
    if (eng::RectTransform* rt = rectTransform.Get()) {
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
    // The strip is shared, so removing the ad from one component takes it away for the others too.
    if (eng::Node* strip = bannerBg.GetLive()) eng::Destroy(strip);
}

void UIBannerAdsAdaptive::ShowBgBanner() {
    if (bannerBg.Live()) return;
    const UIManager* ui = UIManager::UIManagerInstance.GetLive();
    eng::Node* strip = eng::Resources::InstantiateTemplate(kBannerBgPath, ui ? ui->UILayerTop.Get() : nullptr);
    if (!strip) return;
    bannerBg = strip;
    if (eng::RectTransform* rt = eng::RectTransform::Of(strip))
        rt->SetSizeWithCurrentAnchors(eng::Axis::Vertical, BannerHeight());
}

void UIBannerAdsAdaptive::SetUIAdaptives() {
    ShowBgBanner();
    // A copy is walked, so a component that joins or leaves the list along the way cannot disturb
    // the loop.
    const auto all = uiAdaptives;
    for (const auto& h : all)
        if (UIBannerAdsAdaptive* a = h.Get()) a->SetUIAdaptive();
}

void UIBannerAdsAdaptive::SetUIRemoveADs() {
    const auto all = uiAdaptives;
    for (const auto& h : all)
        if (UIBannerAdsAdaptive* a = h.Get()) a->SetUIRemoveAD();
}
