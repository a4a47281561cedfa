// The top-up popups: energy, hints and erasers for gold or a rewarded ad, their fills and their
// records.

#include <gtest/gtest.h>

#include "play/popups/play_popup_hooks.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "tests/play/popup_flow_fixture.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"

namespace {

using Events = std::vector<std::string>;

// Buys energy, hints and erasers through their popups, with gold or a rewarded ad, and checks the
// record, the events, the shop requests and whether the popup stays open. A round sets the held
// values, clears the recorded events, opens the popup, presses and compares, then closes what is
// left. The energy popup exists once and closes on any gold press, while the power-up popups open
// anew on each request and close just after a successful purchase or a watched ad.
class TopUpTest : public playtest::PopupFlowTest {
protected:
    PopupMoreEnergy* OpenEnergy() {
        PopupMoreEnergy::Create();
        return PopupMoreEnergy::isntance.GetLive();
    }
    static bool EnergyOpen() { return GamePopupBase::IsOpen(PopupMoreEnergy::isntance); }
};

TEST_F(TopUpTest, EnergyOpensOnceAndClosesOnEveryGoldPress) {
    struct Case {
        const char* name;
        int64_t gold;
        int32_t energy;  // -1: the record has no energy value
        int32_t price;
        int64_t goldAfter;
        int32_t energyAfter;
        int shopOpens;
        Events events;
    };
    // The price fills energy up to 5, whatever is missing: from 2 the grant is 3, and 200 gold
    // less 150 leaves 50. A full record and a price of 0 change nothing and open no shop.
    const Case cases[] = {
        {"below the maximum",
         200,
         2,
         150,
         50,
         5,
         0,
         {"spend MuaTheLucGold Gold 150", "earn TheLuc 3", "resource 0 Sink MuaTheLucGold TheLuc Gold 150",
          "resource 0 Source MuaTheLucGold TheLuc TheLuc 3"}},
        {"one gold short", 149, 2, 150, 149, 2, 1, {}},
        {"already full", 500, 5, 150, 500, 5, 0, {}},
        // No energy value: the grant of 0 makes a full one.
        {"no energy value",
         200,
         -1,
         150,
         50,
         5,
         0,
         {"spend MuaTheLucGold Gold 150", "earn TheLuc 0", "resource 0 Sink MuaTheLucGold TheLuc Gold 150",
          "resource 0 Source MuaTheLucGold TheLuc TheLuc 0"}},
        {"price 0", 200, 2, 0, 200, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold("Gold", c.gold);
        // Clearing the list removes the energy entry itself, which is a different case from an
        // entry of 0.
        c.energy < 0 ? Record()->ListGTTGs->clear() : SetEnergy(c.energy);
        ConfigManager::OtherConfig.GoldPriceRefillTheLuc = c.price;
        events_.clear();
        shopOpens_ = 0;
        ForgetSave();
        PopupMoreEnergy* popup = OpenEnergy();
        ASSERT_NE(popup, nullptr);
        // The second request is ignored while the popup is open, so the count stays at 1.
        PopupMoreEnergy::Create();
        EXPECT_EQ(GamePopupManager::Count(), 1);
        Press(popup, "btnRefill");
        Press(popup, "btnRefill");  // a second tap on the closing popup
        EXPECT_EQ(Held("Gold"), c.goldAfter);
        EXPECT_EQ(Energy(), c.energyAfter);
        EXPECT_EQ(shopOpens_, c.shopOpens);
        EXPECT_EQ(events_, c.events);
        // A save is expected exactly when a sale was recorded; a refused press leaves the record
        // unsaved.
        EXPECT_EQ(Saved(), !c.events.empty());
        // The popup closes even when nothing was sold. That is why one gold short opens the shop
        // once, although the button was pressed twice.
        EXPECT_FALSE(EnergyOpen());
        Steps(30);
    }
}

TEST_F(TopUpTest, EnergyByAdAddsOnlyAfterAWatchedAd) {
    struct Case {
        const char* name;
        int32_t energy;
        int result;
        int32_t energyAfter;
        bool closes;
        Events events;
    };
    // A watched ad adds 1, so 2 becomes 3. When energy is full or has no value, the popup still
    // closes but no earning is recorded. The gold purchase differs here: without a value it
    // records a grant of 0.
    const Case cases[] = {
        {"watched", 2, 0, 3, true, {"earn TheLuc 1", "resource 0 Source AdMuaTheLuc TheLuc TheLuc 1"}},
        {"skipped", 2, 1, 2, false, {}},
        {"watched too briefly", 2, 2, 2, false, {}},
        {"failed", 2, -1, 2, false, {}},
        {"watched while full", 5, 0, 5, true, {}},
        {"watched without an energy value", -1, 0, 5, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.energy < 0 ? Record()->ListGTTGs->clear() : SetEnergy(c.energy);
        events_.clear();
        PopupMoreEnergy* popup = OpenEnergy();
        ASSERT_NE(popup, nullptr);
        Press(popup, "btnGetOne");
        EXPECT_EQ(ads_.placements.back(), "ExtraTheLuc");
        EXPECT_TRUE(EnergyOpen());  // nothing happens before the ad ends
        Step();
        ads_.Deliver(c.result);
        EXPECT_EQ(Energy(), c.energyAfter);
        EXPECT_EQ(EnergyOpen(), !c.closes);
        EXPECT_EQ(events_, c.events);
        // Unwatched results leave the popup open, and an open one would make the next round's
        // Create do nothing.
        if (EnergyOpen()) popup->OnClose();
        Steps(30);
    }
}

TEST_F(TopUpTest, NoVideoReadyShowsTheToastAndKeepsThePopup) {
    ads_.ready = false;
    SetEnergy(2);
    PopupMoreEnergy* energy = OpenEnergy();
    Press(energy, "btnGetOne");
    PopupMoreHint::Create();
    Press(PopupMoreHint::Instance.Get(), "btnRefill");
    // Readiness is checked before the request, so neither popup asked for a video.
    EXPECT_TRUE(ads_.placements.empty());
    EXPECT_EQ(Toast(), Localization::Get("AdNotReady"));
    EXPECT_TRUE(EnergyOpen());
    EXPECT_TRUE(GamePopupBase::IsOpen(PopupMoreHint::Instance));
}

// One row holds what differs between hint and eraser, so the same tests run for both. The two
// functions are called in the loop, which makes the popup returned the one that exists at that
// moment.
struct PowerUpKind {
    const char* item;
    std::function<void()> create;
    std::function<PopupMorePowerUp*()> instance;
    // A pointer to a member of OtherConfig: it names which price field to set, and the test
    // applies it to the live configuration.
    int32_t OtherConfig::*price;
    const char* goldType;
    const char* adType;
};

const PowerUpKind kKinds[] = {
    {"Hint", &PopupMoreHint::Create, [] { return PopupMoreHint::Instance.GetLive(); },
     &OtherConfig::GoldPriceBuyHintMore, "HintMoreByGold", "HintMoreByAd"},
    {"Eraser", &PopupMoreEraser::Create, [] { return PopupMoreEraser::Instance.GetLive(); },
     &OtherConfig::GoldPriceBuyEraserMore, "EraserMoreByGold", "EraserMoreByAd"},
};

TEST_F(TopUpTest, PowerUpByGoldSellsAndClosesOrStaysOpenUnderTheShop) {
    for (const PowerUpKind& k : kKinds) {
        SCOPED_TRACE(k.item);
        const std::string item = k.item, type = k.goldType;
        struct Case {
            const char* name;
            int64_t gold;
            int32_t price;
            int64_t goldAfter;
            int64_t itemsAfter;
            bool closes;
            int shopOpens;
        };
        // The price buys three items at once: 1 becomes 4 and 120 gold becomes 0. A price of 0
        // sells nothing, opens no shop and leaves the popup open.
        for (const Case& c :
             {Case{"enough gold", 120, 120, 0, 4, true, 0},
              // Still open, so the second press asks again.
              Case{"one gold short", 119, 120, 119, 1, false, 2}, Case{"price 0", 500, 0, 500, 1, false, 0}}) {
            SCOPED_TRACE(c.name);
            Hold("Gold", c.gold);
            Hold(item, 1);
            ConfigManager::OtherConfig.*(k.price) = c.price;
            events_.clear();
            shopOpens_ = 0;
            k.create();
            k.create();  // a new popup on every request
            PopupMorePowerUp* popup = k.instance();
            ASSERT_NE(popup, nullptr);
            // Unlike energy, two requests give two popups. The presses go to the one Instance
            // points at; the other stays until CloseAll.
            EXPECT_EQ(GamePopupManager::Count(), 2);
            Press(popup, "btnBuy");
            Press(popup, "btnBuy");  // a sale closed the popup: this press does nothing
            EXPECT_EQ(Held("Gold"), c.goldAfter);
            EXPECT_EQ(Held(item), c.itemsAfter);
            EXPECT_EQ(shopOpens_, c.shopOpens);
            // The handle is made from this very popup, so the second one still open cannot affect
            // the answer.
            EXPECT_EQ(GamePopupBase::IsOpen(eng::Handle<PopupMorePowerUp>(popup)), !c.closes);
            if (c.closes)
                EXPECT_EQ(events_, (Events{"spend " + type + " Gold 120", "earn " + item + " 3",
                                           "resource 0 Sink " + type + " " + item + " Gold 120",
                                           "resource 0 Source " + type + " " + item + " " + item + " 3"}));
            else
                EXPECT_TRUE(events_.empty());
            GamePopupManager::CloseAll();
            Steps(30);
        }
    }
}

TEST_F(TopUpTest, PowerUpByAdGrantsOnlyAfterAWatchedAd) {
    for (const PowerUpKind& k : kKinds) {
        SCOPED_TRACE(k.item);
        const std::string item = k.item, type = k.adType;
        // 0 is a watched ad; the other results must leave the item count, the events and the popup
        // as they were.
        for (int result : {0, 1, 2, -1}) {
            SCOPED_TRACE(result);
            Hold(item, 1);
            events_.clear();
            k.create();
            PopupMorePowerUp* popup = k.instance();
            Press(popup, "btnRefill");
            EXPECT_EQ(ads_.placements.back(), type);
            Step();
            ads_.Deliver(result);
            const bool watched = result == 0;
            // An ad grants one item where gold buys three, so 1 becomes 2.
            EXPECT_EQ(Held(item), watched ? 2 : 1);
            EXPECT_EQ(GamePopupBase::IsOpen(eng::Handle<PopupMorePowerUp>(popup)), !watched);
            const Events expected =
                watched ? Events{"earn " + item + " 1", "resource 0 Source " + type + " " + item + " " + item + " 1"}
                        : Events{};
            EXPECT_EQ(events_, expected);
            GamePopupManager::CloseAll();
            Steps(30);
        }
    }
}

TEST_F(TopUpTest, FillsShowPriceColourRewardCellsAndTheBundleOnEveryChange) {
    std::vector<std::string> cells;
    // Notes the calls that fill the reward cells, so their order and amounts can be compared
    // without looking at the drawn icons.
    Zembra::GUI::PopupNhanThuongChung::showRewardItem = [&](eng::Node* cell, const std::string& code, int64_t amount) {
        cells.push_back(cell->Name() + " " + code + " " + std::to_string(amount));
    };
    std::vector<std::string> offers;
    PlayPopupHooks::showOffer = [&](const std::string& pack) { offers.push_back(pack); };
    // 119 gold lies between the two prices: too little for the hint at 120, enough for the energy
    // at 100. One amount therefore shows both colours.
    Hold("Gold", 119);
    ConfigManager::OtherConfig.GoldPriceBuyHintMore = 120;
    ConfigManager::OtherConfig.GoldPriceRefillTheLuc = 100;
    PopupMoreHint::Create();
    PopupMoreHint* hint = PopupMoreHint::Instance.Get();
    PopupMoreEnergy* energy = OpenEnergy();
    // The first cell shows the gold purchase of 3, the second the ad's 1. The energy popup is open
    // by now too and adds no cells.
    EXPECT_EQ(cells, (std::vector<std::string>{"phanThuong1 Hint 3", "phanThuong2 Hint 1"}));
    EXPECT_EQ(hint->priceLb->GetText(), "120");
    EXPECT_EQ(hint->priceLb->GetColor(), eng::Color(1, 0, 0));
    EXPECT_EQ(energy->refillGoldPrice->GetColor(), eng::Color::White());
    EXPECT_TRUE(Shown(hint->welcomeBundle.Get()));
    EXPECT_FALSE(Shown(hint->masterBundle.Get()));
    Press(hint, "welcomeBundle");
    // The welcome pack taken and gold added: every open top-up follows at the next change.
    TakeWelcomePack();
    Hold("Gold", 120);
    // Changing the record does not by itself update an open popup; this notification does. With
    // 120 gold the hint price is just affordable and turns white.
    client_->OnUpdateUserInfo(false);
    EXPECT_EQ(hint->priceLb->GetColor(), eng::Color::White());
    // The two popups have different types, so the list names their shared base; the compiler could
    // not deduce one element type from a plain brace list.
    for (const PopupBundleBase* popup : std::initializer_list<const PopupBundleBase*>{hint, energy}) {
        EXPECT_FALSE(Shown(popup->welcomeBundle.Get()));
        EXPECT_TRUE(Shown(popup->masterBundle.Get()));
    }
    Press(energy, "masterBundle");
    // The offer follows the bundle shown at the time: the welcome pack before it was taken, the
    // other pack after.
    EXPECT_EQ(offers, (std::vector<std::string>{"WelcomePack", "DetectivePack"}));
}

}  // namespace
