#pragma once
// ScreenHome: the hub between levels, with three pages chosen by the bottom toggles: the shop,
// the home panel and the story chapters. Each activation refreshes the home panel (while it is
// the current page), restarts the main music, checks the bottom feature buttons, hides the
// tutorial overlays, prepares an interstitial and may offer the no-ads pack once a day.
//
// A freshly built screen is activated before it starts: `curPanel` still holds Shop then, so
// the home panel's Init runs once, from Start, which makes Home current.

#include <vector>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "ui_framework/screens/screen_base.hpp"

class HomePanel;
class StoryPanel;
class ShopPanel;

class ScreenHome : public Zembra::GUI::ScreenBase {
public:
    enum class Panel { Shop = 0, Home = 1, Story = 2 };

    /// The first home screen; a second one destroys itself when it wakes.
    static eng::Handle<ScreenHome> Instance;

    eng::Handle<eng::Node> panelRoot;
    eng::Handle<HomePanel> homePanel;
    eng::Handle<StoryPanel> storyPanel;
    eng::Handle<ShopPanel> shopPanel;
    std::vector<eng::Handle<UIFeatureButton>> gadgetBottomFeatures;
    Panel curPanel = Panel::Shop;

    void OnActive() override;
    /// The bottom toggles.
    void OnHome(bool on);
    void OnShop(bool on);
    void OnStory(bool on);
    /// Shows the story page without a toggle (the unlock-story popup's shortcut).
    void StoryShortcut();
    /// `CheckUnlock` on every bottom feature button.
    void CheckAllFeatures();

    /// Registers "UI/Screens/ScreenHome" and the home buildings "BuildingHome/" + each theme.
    static void RegisterTemplates();

    static void ResetForTests() { Instance = nullptr; }

protected:
    void Awake() override;
    void Start() override;

private:
    /// Shows the page of `panel` and hides the other two.
    void ShowPanel(Panel panel);
    /// After 0.5 s of real time, starts loading an interstitial unless one is ready or the
    /// player holds ad-free time by then.
    void PreloadInterstitial();
    /// The once-a-day no-ads offer: from the interstitial level, after the bundle's first
    /// offers, while the next timed bundle offer has not come and no no-ads popup is open.
    void CheckShowNoAdsOffer();
};
