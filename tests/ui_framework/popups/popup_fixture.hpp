#pragma once
// A scene for the popup tests: a popup manager that has started, clean observer and popup lists,
// and popups that write what happens to them into the test's journal.

#include <algorithm>
#include <string>

#include "engine/scene/scene.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/ui_framework_state.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/network_data_sync.hpp"
#include "ui_framework/popups/popup_template.hpp"

namespace popuptest {

/// A popup that notes "<node>:enable", ":disable", ":init", ":sync" and ":close" (every OnClose
/// call, also the ignored ones).
class RecordingPopup : public GamePopupBase {
public:
    testsupport::Journal* journal = nullptr;

    using GamePopupBase::CancelClose;
    void SyncNetworkData() override { Note("sync"); }
    void InitOnQueue() override { Note("init"); }
    void OnClose() override {
        Note("close");
        GamePopupBase::OnClose();
    }

protected:
    void OnEnable() override {
        Note("enable");
        GamePopupBase::OnEnable();
    }
    void OnDisable() override {
        Note("disable");
        GamePopupBase::OnDisable();
    }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(GetNode()->Name() + ":" + what);
    }
};

class PopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
        managerNode = eng::Node::Create("Popups");
        manager = managerNode->AddComponent<GamePopupManager>();
        Step();  // the manager starts and runs its first queue step
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetUiFrameworkState();
    }

    /// A popup without animator, fade or clip that hides `delay` seconds after its close.
    static PopupTemplateSettings NoParts(float delay = 0) {
        PopupTemplateSettings s;
        s.timeDelayDestroy = delay;
        s.withAnimator = false;
        s.fadeSeconds = 0;
        return s;
    }
    /// Registers "UI/Popups/<name>" as a recording popup with the given shared parts.
    void RegisterPopup(const std::string& name, PopupTemplateSettings settings = NoParts(0)) {
        RegisterPopupTemplate(name, [this, name, settings] {
            auto t = MakePopupTemplate<RecordingPopup>(name, settings);
            t.popup->journal = &j;
            return std::move(t.root);
        });
    }
    RecordingPopup* Open(const std::string& name) { return GamePopupManager::Create<RecordingPopup>(name); }
    RecordingPopup* Queue(const std::string& name) { return GamePopupManager::CreateInQueue<RecordingPopup>(name); }
    /// True while the node of `popup` is active in the scene.
    static bool Shown(const eng::Handle<RecordingPopup>& popup) {
        return popup && popup->GetNode()->ActiveInHierarchy();
    }
    size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(j.begin(), j.end(), entry)); }

    eng::Node* managerNode = nullptr;
    GamePopupManager* manager = nullptr;
};

}  // namespace popuptest
