#pragma once
// A scene for the session and record-helper tests: a fresh engine, a UTC clock the test sets, a
// preference store that notes every write, an in-memory credential store, a small configuration
// (energy "TheLuc" 5 at 5 per hour, start resources Gold 100 and Hint 3) and a session object
// whose device id is "device-1". Observers note each redraw in the test's journal, and the store
// notes "save" for each write of the player record, so tests can count and order both.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/wall_clock.hpp"
#include "engine/credentials/credential_store.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/user_info_utils.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/network_data_sync.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace sessiontest {

/// 2024-03-05 06:07:08.1234567 UTC: a tick count that a double cannot hold exactly.
constexpr int64_t kStartTicks = 638452156281234567;
constexpr int64_t kSecond = eng::TimeSpan::TicksPerSecond;
constexpr int64_t kHour = eng::TimeSpan::TicksPerHour;
constexpr const char* kProfile = "device-1";
constexpr const char* kRecordKey = "UserInfo_device-1";

/// Memory preferences that note "save" in a journal for every write of the player record, and
/// count the writes of every key.
class RecordingPrefs : public eng::MemoryPrefs {
public:
    explicit RecordingPrefs(testsupport::Journal& journal) : journal_(journal) {}
    void Set(std::string_view key, eng::PrefValue value) override {
        if (key == kRecordKey) journal_.push_back("save");
        MemoryPrefs::Set(key, std::move(value));
    }
    /// True when any stored text contains `fragment`.
    bool AnyTextContains(std::string_view fragment) const {
        return std::any_of(values_.begin(), values_.end(), [&](const auto& entry) {
            const auto* text = std::get_if<std::string>(&entry.second);
            return text && text->find(fragment) != std::string::npos;
        });
    }

private:
    testsupport::Journal& journal_;
};

/// A data view that notes "<name>:sync" on each redraw.
class RecordingObserver : public NetworkDataSync {
public:
    testsupport::Journal* journal = nullptr;
    void SyncNetworkData() override { journal->push_back(GetNode()->Name() + ":sync"); }
};

/// The small configuration the tests work with.
inline OtherConfig SmallConfig() {
    OtherConfig config;
    config.TimeBasedValues = {{"TheLuc", 5, 5}};
    config.StartResources = CardReward{{"Gold", 100}, {"Hint", 3}};
    config.TreasureLevel = 5;
    config.TreasureGold = 1000;
    config.TreasureMinPlayer = 10;
    config.TimeShowAdBundle = std::vector<int32_t>{1, 2};
    return config;
}

class SessionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
        ResetPlayerState();
        now = kStartTicks;
        eng::WallClock::SetSource([this] { return now; });
        auto store = std::make_unique<RecordingPrefs>(j);
        prefs = store.get();
        eng::Prefs::UseBackend(std::move(store));
        credentials = std::make_shared<eng::MemoryCredentialStore>();
        GameClient::SetCredentialStore(credentials);
        eng::Device::SetUniqueIdentifier(kProfile);
        GameClient::InstallRecordHooks();
        ConfigManager::OtherConfig = SmallConfig();
        ConfigManager::language = "English";
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetUiFrameworkState();
        ResetPlayerState();
    }

    /// The session object; it has woken and holds an empty record.
    GameClient* Session() {
        if (!session) session = eng::Node::Create("Session")->AddComponent<GameClient>();
        return session.Get();
    }
    /// The session's live record.
    UserInfo* Record() { return Session()->UInfo.get(); }
    /// The session holding the default record of "device-1", journal cleared.
    UserInfo* DefaultRecord() {
        Session()->UInfo = std::make_shared<UserInfo>(UserInfoUtils::GenerateDefaultUserInfo(kProfile));
        j.clear();
        return Record();
    }
    /// An enabled observer named `name`.
    RecordingObserver* Observer(const std::string& name) {
        auto* observer = eng::Node::Create(name)->AddComponent<RecordingObserver>();
        observer->journal = &j;
        return observer;
    }
    /// How often `entry` is in the journal.
    size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(j.begin(), j.end(), entry)); }
    /// The material `name` of the live record, -1 when absent.
    int64_t Material(const std::string& name) {
        const MaterialData* material = UserInfoUtils::GetCurrentMaterial(Record(), name);
        return material ? material->Num : -1;
    }
    /// The saved text of the player record.
    static std::string SavedText() { return eng::Prefs::GetString(kRecordKey); }

    int64_t now = kStartTicks;
    RecordingPrefs* prefs = nullptr;
    std::shared_ptr<eng::MemoryCredentialStore> credentials;
    eng::Handle<GameClient> session;
};

}  // namespace sessiontest
