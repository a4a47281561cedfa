#pragma once
// The level's popups on the play screen fixture: a started popup manager with the game's popup
// templates, a rewarded-ad stand-in under the game's ads port, every analytics event of the
// popups written to a journal, the shipped configuration, and a saved player record with gold,
// energy and extra lives to taste.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/credentials/credential_store.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/widgets/button.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/play_templates.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/user_info_utils.hpp"
#include "tests/play/play_screen_fixture.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace playtest {

/// The ads port's rewarded video, scripted: readiness, then per request a result the facade
/// reports (0 watched, 1 skipped, 2 watched too briefly, -1 failed), delivered when the test says
/// (after the request returned, as the facade does through its main-thread queue).
class FakeRewardedAds {
public:
    bool ready = true;
    std::vector<std::string> placements;

    void Install() {
        GameAds::isCanShowVideo = [this](const std::string&) { return ready; };
        GameAds::showVideoAds = [this](GameAds::Action finish, GameAds::Action skipped, GameAds::Action failed,
                                       const std::string& placement, GameAds::EndRequest onEnd) {
            placements.push_back(placement);
            pending_.push_back({std::move(finish), std::move(skipped), std::move(failed), std::move(onEnd)});
        };
    }
    bool Pending() const { return !pending_.empty(); }
    /// Ends the oldest request with `result`.
    void Deliver(int result) {
        if (pending_.empty()) return;
        Request r = std::move(pending_.front());
        pending_.erase(pending_.begin());
        const GameAds::Action& handler = result == 0 ? r.finish : result == 1 ? r.skipped : r.failed;
        if (handler) handler();
        if (r.onEnd) r.onEnd(result == 0);
    }

private:
    struct Request {
        GameAds::Action finish, skipped, failed;
        GameAds::EndRequest onEnd;
    };
    std::vector<Request> pending_;
};

class PopupFlowTest : public PlayScreenTest {
protected:
    static constexpr const char* kDevice = "device-1";

    void SetUp() override {
        PlayScreenTest::SetUp();
        ConfigManager::ReadConfigs();
        GameClient::SetCredentialStore(std::make_shared<eng::MemoryCredentialStore>());
        client_->DeviceID = kDevice;
        client_->UInfo->Gamer = std::make_shared<GamerData>();
        client_->UInfo->ListMaterials = std::make_shared<UserInfo::MaterialList>();
        client_->UInfo->ListGTTGs = std::make_shared<UserInfo::GTTGList>();
        screen_->ScreenPlayInstance = screen_;
        popups_ = eng::Node::Create("Popups")->AddComponent<GamePopupManager>();
        RegisterPlayTemplates();
        RegisterCommonPopupTemplates();
        ads_.Install();
        RecordAnalytics();
        UserInfoUtils::openGoldShop = [this] { ++shopOpens_; };
        Step();
    }
    void TearDown() override {
        UserInfoUtils::openGoldShop = nullptr;
        PlayScreenTest::TearDown();
    }

    UserInfo* Record() const { return client_->UInfo.get(); }
    void SetEnergy(int32_t val, int32_t max = 5) {
        Record()->ListGTTGs->clear();
        Record()->ListGTTGs->push_back(GTTG{"TheLuc", 0, val, max, TimeUtils::Now()});
    }
    /// The energy value, or -1 when the record has none.
    int32_t Energy() const {
        for (const GTTG& g : *Record()->ListGTTGs)
            if (g.Name == "TheLuc") return g.Val;
        return -1;
    }
    void TakeWelcomePack() {
        Zembra::Networks::Data::OfferStoreData offer;
        offer.PackageName = "WelcomePack";
        offer.BuyCount = 1;
        Record()->ListOffers = std::make_shared<UserInfo::OfferList>(UserInfo::OfferList{offer});
    }
    /// True once the record was stored (the test clears the store before the action it checks).
    static bool Saved() { return eng::Prefs::HasKey(std::string("UserInfo_") + kDevice); }
    static void ForgetSave() { eng::Prefs::DeleteAll(); }

    /// The first node named `name` below `root`, depth first.
    static eng::Node* FindDeep(eng::Node* root, const std::string& name) {
        for (eng::Node* child : root->Children()) {
            if (child->Name() == name) return child;
            if (eng::Node* found = FindDeep(child, name)) return found;
        }
        return nullptr;
    }
    /// Presses the button `name` under `popup` through its click event.
    static void Press(eng::Component* popup, const std::string& name) {
        eng::Node* node = FindDeep(popup->GetNode(), name);
        ASSERT_NE(node, nullptr) << name;
        node->GetComponent<eng::Button>()->Press();
    }
    static bool Shown(const eng::Node* node) { return node && node->ActiveInHierarchy(); }
    static bool Open(const eng::Handle<GamePopupBase>& popup) { return GamePopupBase::IsOpen(popup); }
    size_t Count(const std::string& event) const {
        return static_cast<size_t>(std::count(events_.begin(), events_.end(), event));
    }
    /// The toast's text, "" without a toast.
    static std::string Toast() {
        const auto* toast = Zembra::GUI::PopupMessage::Instance.GetLive();
        return toast && toast->lblMessage ? toast->lblMessage->GetText() : "";
    }

    FakeRewardedAds ads_;
    GamePopupManager* popups_ = nullptr;
    /// The analytics events, one text each: "spend <item> <currency> <n>", "earn <name> <n>",
    /// "resource <level> Sink|Source <type> <id> <currency> <n>", "level_fail <level> <total>
    /// <done> <power-ups>", "story_level_fail <story> <chapter> <total> <done> <power-ups>",
    /// "level_log <level> <difficulty> Pass|Fail".
    std::vector<std::string> events_;
    int shopOpens_ = 0;

private:
    void RecordAnalytics() {
        auto n = [](int64_t v) { return std::to_string(v); };
        PlayAnalytics::logSpendVirtualCurrency = [this, n](const std::string& item, const std::string& currency,
                                                           int64_t v) {
            events_.push_back("spend " + item + " " + currency + " " + n(v));
        };
        PlayAnalytics::logEarnVirtualCurrency = [this, n](const std::string& currency, int64_t v) {
            events_.push_back("earn " + currency + " " + n(v));
        };
        PlayAnalytics::resourceLog = [this, n](int level, PlayAnalytics::Flow flow, const std::string& type,
                                               const std::string& id, const std::string& currency, int64_t v) {
            events_.push_back("resource " + n(level) + (flow == PlayAnalytics::Flow::Sink ? " Sink " : " Source ") +
                              type + " " + id + " " + currency + " " + n(v));
        };
        PlayAnalytics::logLevelFail = [this, n](int level, int total, int done, int powerUps, int) {
            events_.push_back("level_fail " + n(level) + " " + n(total) + " " + n(done) + " " + n(powerUps));
        };
        PlayAnalytics::logStoryFail = [this, n](const std::string& story, const std::string& chapter, int total,
                                                int done, int powerUps, int) {
            events_.push_back("story_level_fail " + story + " " + chapter + " " + n(total) + " " + n(done) + " " +
                              n(powerUps));
        };
        PlayAnalytics::levelLog = [this, n](int level, int, int, const std::string& difficulty, bool pass) {
            events_.push_back("level_log " + n(level) + " " + difficulty + (pass ? " Pass" : " Fail"));
        };
    }
};

}  // namespace playtest
