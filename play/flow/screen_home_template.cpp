// The home screen's template: the three pages under `panelRoot`, the bottom toggles, and the
// home panel's widgets (level label, one play button per level mode, coming-soon marker, theme
// root, feature buttons, extra-life progress, treasure-climb gadget). Also the home buildings.

#include <array>
#include <functional>
#include <string>

#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "engine/ui/widgets/toggle.hpp"
#include "engine/ui/widgets/toggle_group.hpp"
#include "meta/battle_pass/battle_pass.hpp"
#include "meta/lobby/lobby_widgets.hpp"
#include "meta/shop/shop_panel.hpp"
#include "meta/story/story_panel.hpp"
#include "play/flow/flow_widgets.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/screen_home.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

namespace {

using flow_widgets::Art;
using flow_widgets::Label;
using flow_widgets::Place;

/// A button whose click runs `action` on the live panel.
void OnClick(eng::Button* button, HomePanel* panel, void (HomePanel::*action)()) {
    // The click holds a handle instead of the raw pointer, so a click that comes after the panel
    // is gone does nothing.
    button->onClick.Add([h = eng::Handle<HomePanel>(panel), action] {
        if (HomePanel* p = h.GetLive()) (p->*action)();
    });
}

/// A feature button gated by `feature` whose click runs `action`.
void FeatureButton(eng::Node* parent, HomePanel* panel, FeatureType feature, const std::string& text, eng::Vec2 pos,
                   void (HomePanel::*action)()) {
    // The node is named after the feature type. BuildHomePanel later finds "BattlePass",
    // "TreasureClimb" and "ExtraLife" by these names, so changing a name breaks those lookups.
    eng::Button* button = flow_widgets::Button(parent, std::string(FeatureTypeName(feature)), "UI/Common/ButtonYellow",
                                               text, {240, 110}, pos);
    OnClick(button, panel, action);
    auto* gate = button->GetNode()->AddComponent<UIFeatureButton>();
    gate->featureType = feature;
    gate->button = button;
    // Two sibling groups let the gate switch between the open and the locked look. The
    // required-level label hangs under the lock group, so it is hidden whenever that group is.
    gate->unlockGroup = button->GetNode()->CreateChild("unlockGroup");
    gate->lockGroup = button->GetNode()->CreateChild("lockGroup");
    // Starts empty; the text has to be filled in later, as the required level is not known here.
    gate->levelRequireLb = Label(gate->lockGroup.Get(), "levelRequireLb", "", 28, {220, 40}, {0, -70});
}

/// The staggered entrance of the buttons directly below `column`: each grows from nothing.
UIGadgetSideAnimate* SideAnimate(eng::Node* column) {
    // Takes the children present at the time of the call, so it must run after the column's
    // buttons are made. A button added later would get no entrance tween.
    auto* side = column->AddComponent<UIGadgetSideAnimate>();
    for (eng::Node* button : column->Children()) {
        auto* grow = button->AddComponent<TweenScale>();
        // The scale starts at zero and grows for 0.2 seconds. Widgets placed under a button scale
        // along with it.
        grow->from = eng::Vec3::Zero();
        grow->duration = 0.2f;
        grow->ignoreTimeScale = false;
        // The list follows the order of the children, so the order in which the buttons were made
        // is the order of the tweens.
        side->tweens.emplace_back(grow);
    }
    return side;
}

void BuildHomePanel(eng::Node* page, HomePanel* panel) {
    panel->levelCurs.emplace_back(Label(page, "levelCur", "", 72, {900, 110}, {0, 420}));
    const std::array<const char*, 3> faces = {"UI/Common/Button", "UI/Common/ButtonYellow", "UI/Common/ButtonRed"};
    // One button per mode, with the mode as its index in playBtn: 0 is the plain face, 1 the
    // yellow, 2 the red. All three share one spot and overlap unless the others are hidden.
    for (size_t mode = 0; mode < faces.size(); ++mode) {
        eng::Button* play = flow_widgets::Button(page, "playBtn" + std::to_string(mode), faces[mode], "Play",
                                                 {420, 150}, {0, -420});
        // Each mode's button runs the same OnPlay, which isn't told which of them was clicked.
        OnClick(play, panel, &HomePanel::OnPlay);
        panel->playBtn.emplace_back(play->GetNode());
    }
    // Sits at the play buttons' position, so it is meant to take their place, not to be shown
    // beside them.
    panel->comingSoon = Label(page, "comingSoon", "Coming soon", 64, {800, 120}, {0, -420})->GetNode();
    panel->themeRoot = Place(page, "themeRoot", {700, 600}, {0, 20})->GetNode();

    eng::Node* left = Place(page, "gadgetLeft", {260, 800}, {-400, 0})->GetNode();
    // Buttons are 110 high and stand 140 apart (300, 160, 20), which leaves a gap of 30 between
    // neighbours.
    FeatureButton(left, panel, FeatureType::DailyGift, "Gift", {0, 300}, &HomePanel::OnDailyGift);
    FeatureButton(left, panel, FeatureType::Winstreak, "Streak", {0, 160}, &HomePanel::OnWinStreak);
    FeatureButton(left, panel, FeatureType::BattlePass, "Pass", {0, 20}, &HomePanel::OnBattlePass);
    eng::Node* right = Place(page, "gadgetRight", {260, 800}, {400, 0})->GetNode();
    FeatureButton(right, panel, FeatureType::TreasureClimb, "Climb", {0, 300}, &HomePanel::OnTreasureClimb);
    FeatureButton(right, panel, FeatureType::ExtraLife, "Life", {0, 160}, &HomePanel::OnExtraLifeEvent);
    FeatureButton(right, panel, FeatureType::RemoveADS, "No ads", {0, 20}, &HomePanel::OnNoAds);

    // Called once both columns hold all their buttons, because SideAnimate reads the children only
    // once.
    panel->gadgetLeft = SideAnimate(left);
    panel->gadgetRight = SideAnimate(right);

    // The slider is a child of the feature's button, found by the name FeatureButton gave it, so
    // it moves and scales with that button.
    panel->battlePassSlider =
        Place(left->Find("BattlePass"), "battlePassSlider", {220, 30}, {0, -80})->GetNode()->AddComponent<UIBattlePassSlider>();

    eng::Node* climb = right->Find("TreasureClimb");
    // The start and time labels occupy the same place; showing both at once would print one text
    // over the other.
    panel->startJackpotStreakLb = Label(climb, "startJackpotStreakLb", "Start", 28, {220, 40}, {0, 70});
    panel->timeJackpotStreakLb = Label(climb, "timeJackpotStreakLb", "", 28, {220, 40}, {0, 70});
    // The count's label lies inside this node, so one SetActive on the node shows or hides both.
    panel->jackpotStreakCurrent = Place(climb, "jackpotStreakCurrent", {80, 80}, {100, 40})->GetNode();
    panel->jackpotStreakCurrentLb = Label(panel->jackpotStreakCurrent.Get(), "Label", "", 28, {80, 40}, {});
    panel->streakTag.emplace_back(Place(climb, "streakTag", {80, 40}, {-100, 40})->GetNode());
    // Reads streakTag[0], so the tag must be added to the list first.
    panel->streakLevelLb = Label(panel->streakTag[0].Get(), "streakLevelLb", "", 28, {80, 40}, {});

    eng::Node* life = right->Find("ExtraLife");
    // The range is 0 to 1, so progress has to be given as a fraction: 3 of 4 steps is 0.75. The
    // text label has the same position and size and is created after the slider.
    panel->extraLifeProgress = flow_widgets::Slider(life, "extraLifeProgress", {220, 30}, {0, -80}, 0, 1);
    panel->extraLifeProgressValue = Label(life, "extraLifeProgressValue", "", 24, {220, 30}, {0, -80});
    panel->extraLifeActiveEff = Place(life, "extraLifeActiveEff", {240, 110}, {})->GetNode();
#if ZG_DEVELOPER_TOOLS
    // Exists only in builds where ZG_DEVELOPER_TOOLS is on.
    OnClick(flow_widgets::Button(page, "cheatBtn", "UI/Common/ButtonRed", "Cheat", {200, 90}, {420, 560}), panel,
            &HomePanel::OnCheat);
#endif
}

/// A bottom toggle whose change runs `action` on the live screen.
void Tab(eng::Node* bar, ScreenHome* screen, eng::ToggleGroup* group, const std::string& name, float x,
         void (ScreenHome::*action)(bool)) {
    // `name` serves as node name and as caption, and BuildHome looks the "Shop" and "Stories" tabs
    // up by it.
    eng::Image* face = Art(bar, name, "UI/Common/Button", {300, 130}, {x, 0});
    auto* toggle = face->GetNode()->AddComponent<eng::Toggle>();
    toggle->SetTargetGraphic(face);
    toggle->SetGraphic(Art(face->GetNode(), "Checkmark", "UI/Common/StarOn", {60, 60}, {110, 40}));
    // Marks Home as the chosen tab without raising a change. The listener is added last, so
    // nothing done while the tab is wired up can reach the screen.
    toggle->SetIsOnWithoutNotify(name == "Home");
    toggle->SetGroup(group);
    Label(face->GetNode(), "Label", name, 44, {280, 100}, {}, eng::Color::White());
    toggle->onValueChanged.Add([h = eng::Handle<ScreenHome>(screen), action](bool on) {
        if (ScreenHome* s = h.GetLive()) (s->*action)(on);
    });
}

std::unique_ptr<eng::Node> BuildHome() {
    auto root = flow_widgets::ScreenRoot("ScreenHome");
    auto* screen = root->AddComponent<ScreenHome>();
    eng::Node* pages = flow_widgets::Fill(root.get(), "panelRoot")->GetNode();
    screen->panelRoot = pages;

    eng::Node* shop = flow_widgets::Fill(pages, "ShopPanel")->GetNode();
    screen->shopPanel = shop->AddComponent<ShopPanel>();
    Label(shop, "title", "Shop", 72, {900, 110}, {0, 600});
    // Shop and stories start hidden and home visible, which matches the page ScreenHome::Start
    // opens. Each title is a child of its page and hides with it.
    shop->SetActive(false);
    eng::Node* home = flow_widgets::Fill(pages, "HomePanel")->GetNode();
    screen->homePanel = home->AddComponent<HomePanel>();
    BuildHomePanel(home, screen->homePanel.Get());
    eng::Node* story = flow_widgets::Fill(pages, "StoryPanel")->GetNode();
    screen->storyPanel = story->AddComponent<StoryPanel>();
    Label(story, "title", "Stories", 72, {900, 110}, {0, 600});
    story->SetActive(false);

    eng::Node* bar = Place(root.get(), "bottomBar", {1080, 160}, {0, -860})->GetNode();
    auto* group = bar->AddComponent<eng::ToggleGroup>();
    Tab(bar, screen, group, "Shop", -340, &ScreenHome::OnShop);
    Tab(bar, screen, group, "Home", 0, &ScreenHome::OnHome);
    Tab(bar, screen, group, "Stories", 340, &ScreenHome::OnStory);
    // Only these two tabs are gated. Home has no UIFeatureButton and so is not in the list that
    // CheckAllFeatures walks.
    for (const char* feature : {"Shop", "Stories"}) {
        auto* gate = bar->Find(feature)->AddComponent<UIFeatureButton>();
        // The std::string makes this a comparison of text; two plain const char pointers would be
        // compared by address.
        gate->featureType = feature == std::string("Shop") ? FeatureType::Shop : FeatureType::Stories;
        screen->gadgetBottomFeatures.emplace_back(gate);
    }
    return root;
}

/// The shipped home buildings: a name and the colour of its block.
struct Building {
    // Both the end of the template path and the caption drawn on the building.
    const char* name;
    eng::Color colour;
};
// A new entry needs the array's size raised as well. The array must outlive start-up, since the
// registered builders refer to its elements.
constexpr std::array<Building, 10> kBuildings = {{
    {"Home01", {0.95f, 0.62f, 0.42f, 1}}, {"Home02", {0.55f, 0.75f, 0.95f, 1}}, {"Home03", {0.62f, 0.85f, 0.55f, 1}},
    {"Home04", {0.95f, 0.82f, 0.42f, 1}}, {"Home05", {0.80f, 0.60f, 0.90f, 1}}, {"Home06", {0.95f, 0.55f, 0.60f, 1}},
    {"Home07", {0.50f, 0.85f, 0.80f, 1}}, {"Home08", {0.85f, 0.75f, 0.60f, 1}}, {"Home09", {0.70f, 0.70f, 0.95f, 1}},
    {"Home10", {0.95f, 0.70f, 0.85f, 1}},
}};

std::unique_ptr<eng::Node> BuildBuilding(const Building& building) {
    auto root = eng::Node::CreateDetached(building.name);
    // Anchors from (0, 0) to (1, 1) with no offsets stretch the building over its parent, whatever
    // size that has.
    root->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Only the block takes the building's colour. The roof is 500 wide against the block's 440, so
    // it juts out by 30 on each side.
    Art(root.get(), "block", "UI/Common/Panel", {440, 400}, {0, -60})->SetColor(building.colour);
    Art(root.get(), "roof", "UI/Common/Panel", {500, 110}, {0, 190})->SetColor(flow_widgets::kNavy);
    Label(root.get(), "name", building.name, 40, {500, 60}, {0, -60}, flow_widgets::kNavy);
    return root;
}

}  // namespace

void ScreenHome::RegisterTemplates() {
    eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenHome), BuildHome);
    // `building` refers to an element of kBuildings, not to a loop-local copy, so the captured
    // reference stays valid after the loop. "Home03" is registered as "BuildingHome/Home03".
    for (const Building& building : kBuildings)
        eng::Resources::RegisterTemplate(std::string("BuildingHome/") + building.name,
                                         [&building] { return BuildBuilding(building); });
}
