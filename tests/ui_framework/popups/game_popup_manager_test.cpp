/*
 * Exercises popups end to end on a scene stepped frame by frame: opening them, the queue, closing
 * with and without a hide delay, and clearing the manager. A test registers a template, opens or
 * queues it through the fixture, steps some frames, and then reads the static lists `popups` and
 * `queuePopups`, the journal and its handles, which turn false once their object is destroyed. The
 * queue brings up its next popup in a frame step, and not while another popup is still listed as
 * open. Destroying is mostly deferred to the end of a frame, so a check made before a step can
 * differ from the same check after it.
 */
#include "ui_framework/popups/game_popup_manager.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/time.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/sound/sound_tools.hpp"
#include "popup_fixture.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"

namespace {

using popuptest::PopupTest;
using popuptest::RecordingPopup;
using Popup = eng::Handle<RecordingPopup>;

// ---- creating ----

TEST_F(PopupTest, CreateMakesTheTemplateUnderTheManagerAndListsItWithItsEnableHookAlreadyRun) {
    RegisterPopup("PopupA");
    Popup a = Open("PopupA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetNode()->Parent(), managerNode);
    EXPECT_TRUE(a->GetNode()->ActiveInHierarchy());
    // The whole journal is compared, which also shows that InitOnQueue did not run: that hook
    // belongs to popups shown by the queue.
    EXPECT_EQ(j, (testsupport::Journal{"PopupA:enable"}));
    ASSERT_EQ(GamePopupManager::Count(), 1);
    EXPECT_EQ(GamePopupManager::popups[0], a);
}

TEST_F(PopupTest, LaterPopupsAreLaterSiblingsSoTheyDrawOnTop) {
    RegisterPopup("PopupA");
    RegisterPopup("PopupB");
    Popup a = Open("PopupA");
    Popup b = Open("PopupB");
    EXPECT_LT(a->GetNode()->GetSiblingIndex(), b->GetNode()->GetSiblingIndex());
}

TEST_F(PopupTest, CreateGivesNullWithAnErrorWhenThePopupCannotBeMade) {
    eng::LogCapture log(true);
    EXPECT_EQ(Open("PopupNowhere"), nullptr);
    EXPECT_TRUE(log.Contains("UI/Popups/PopupNowhere", eng::LogLevel::Error));

    // A template whose root carries no popup of the asked type is not left in the scene.
    eng::Resources::RegisterTemplate("UI/Popups/PopupPlain", [] { return eng::Node::CreateDetached("PopupPlain"); });
    // The object can be built but holds no RecordingPopup, so Create has to discard it again. The
    // step lets a deferred destroy finish before the children are counted.
    EXPECT_EQ(Open("PopupPlain"), nullptr);
    Step();
    EXPECT_EQ(managerNode->ChildCount(), 0u);

    RegisterPopup("PopupA");
    // PopupA has a valid template, so the null results below come from the manager's node being
    // gone. Neither list may keep an entry for the failed calls.
    eng::DestroyImmediate(managerNode);
    EXPECT_EQ(Open("PopupA"), nullptr);
    EXPECT_EQ(Queue("PopupA"), nullptr);
    EXPECT_EQ(GamePopupManager::Count(), 0);
    EXPECT_TRUE(GamePopupManager::queuePopups.empty());
}

/// A popup that goes away inside its own enable hook, by its close or by destroying its object.
class PopupGoneOnOpen : public RecordingPopup {
public:
    bool destroyAtOnce = false;

protected:
    void OnEnable() override {
        // The base hook runs first, while the popup still exists. Nothing may follow the branch
        // below, because DestroyImmediate removes this object while its own hook is still running.
        RecordingPopup::OnEnable();
        if (destroyAtOnce) eng::DestroyImmediate(GetNode());
        else OnClose();
    }
};

TEST_F(PopupTest, APopupGoneInsideItsOwnEnableHookGivesNullAndTheLogSaysSo) {
    for (bool destroyAtOnce : {false, true}) {
        SCOPED_TRACE(destroyAtOnce ? "destroys its object at once" : "closes");
        RegisterPopupTemplate("PopupGone", [this, destroyAtOnce] {
            auto t = MakePopupTemplate<PopupGoneOnOpen>("PopupGone", NoParts(0));
            // Both fields are set on the template because the enable hook reads them before Open
            // returns, too early for the test to set them on the live popup.
            t.popup->journal = &j;
            t.popup->destroyAtOnce = destroyAtOnce;
            return std::move(t.root);
        });
        eng::LogCapture log(true);
        EXPECT_EQ(Open("PopupGone"), nullptr);
        // The null result has to be reported as a warning about the popup itself, not as one of
        // the errors for a missing template or a root of the wrong type.
        EXPECT_TRUE(log.Contains("PopupGone closed itself while opening", eng::LogLevel::Warning));
        EXPECT_FALSE(log.Contains("requested type"));
        EXPECT_FALSE(log.Contains("no popup template"));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
        Step();
        EXPECT_EQ(managerNode->ChildCount(), 0u);
        EXPECT_EQ(GamePopupManager::Count(), 0);
    }
}

TEST_F(PopupTest, TheRewardDisplayIsNeverListedAndNeverHoldsTheQueue) {
    RegisterPopupTemplate("PopupDisplayReward", [] {
        auto t = MakePopupTemplate<PopupDisplayReward>("PopupDisplayReward", {});
        return std::move(t.root);
    });
    RegisterPopup("PopupQueued");
    // Queued before the display opens, so a listed display would hold it back. After the step
    // Count() is 1 because of the queued popup alone, while the display is still alive.
    Popup queued = Queue("PopupQueued");
    eng::Handle<PopupDisplayReward> display = GamePopupManager::Create<PopupDisplayReward>("PopupDisplayReward");
    ASSERT_TRUE(display);
    EXPECT_EQ(GamePopupManager::Count(), 0);
    Step();
    EXPECT_TRUE(Shown(queued));
    EXPECT_TRUE(display);
    EXPECT_EQ(GamePopupManager::Count(), 1);
}

TEST_F(PopupTest, TheAppearClipPlaysOnceAtCreationThroughTheSoundManager) {
    // Recorder, listener, sound manager and clip all have to be in place before the popup opens,
    // since the clip plays during creation.
    auto audio = eng::Audio::Record();
    eng::Node* cameraNode = eng::Node::Create("Main Camera");
    cameraNode->AddComponent<eng::Camera>()->SetMain(true);
    cameraNode->AddComponent<eng::AudioListener>();
    eng::Node::Create("Sound")->AddComponent<GameSoundManager>();
    eng::AudioClips::Register("Sounds/PopupOpen", 0.3);

    PopupTemplateSettings parts = NoParts();
    parts.appearClip = "Sounds/PopupOpen";
    RegisterPopup("PopupLoud", parts);
    Popup p = Open("PopupLoud");
    ASSERT_TRUE(p->appearAudioClip);
    auto shots = audio->Of(eng::AudioEventKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, p->appearAudioClip);
    EXPECT_FLOAT_EQ(shots[0].volume, 1);
}

// ---- the queue ----

TEST_F(PopupTest, AQueuedPopupWaitsInactiveRunningItsBaseEnableHookAtCreationAndAgainWhenShown) {
    RegisterPopup("PopupQueued");
    Popup q = Queue("PopupQueued");
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->GetNode()->ActiveSelf());
    EXPECT_EQ(GamePopupManager::Count(), 0);
    EXPECT_EQ(GamePopupManager::queuePopups.size(), 1u);
    // Queueing creates the popup active and then deactivates it, so OnEnable has already run once
    // before anyone sees it. InitOnQueue follows the second enable, and so runs when the popup is
    // really shown.
    EXPECT_EQ(j, (testsupport::Journal{"PopupQueued:enable", "PopupQueued:disable"}));

    Step();
    EXPECT_TRUE(Shown(q));
    EXPECT_EQ(GamePopupManager::Count(), 1);
    EXPECT_TRUE(GamePopupManager::queuePopups.empty());
    EXPECT_EQ(j, (testsupport::Journal{"PopupQueued:enable", "PopupQueued:disable", "PopupQueued:enable",
                                       "PopupQueued:init"}));
}

TEST_F(PopupTest, TwoPopupsQueuedInOneFrameAppearOneAfterTheOther) {
    RegisterPopup("PopupFirst");
    RegisterPopup("PopupSecond");
    Popup first = Queue("PopupFirst");
    Popup second = Queue("PopupSecond");

    Step();
    EXPECT_TRUE(Shown(first));
    EXPECT_FALSE(Shown(second));
    Steps(5);
    EXPECT_FALSE(Shown(second)) << "the first one is still listed";

    // The close empties the list within the call, but the object lives until a frame passes. The
    // single step below both removes it and brings up the second popup.
    first->OnClose();
    EXPECT_EQ(GamePopupManager::Count(), 0) << "no hide delay: off the list at once";
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Shown(second));
}

TEST_F(PopupTest, APopupWithAHideDelayHoldsTheQueueForThatMuchRealTimeWhileTheGameIsPaused) {
    RegisterPopup("PopupToast", NoParts(0.4f));
    RegisterPopup("PopupReward");
    Popup toast = Open("PopupToast");
    Popup reward = Queue("PopupReward");
    // With a time scale of 0 scaled time stands still, so the hide can come due only if its delay
    // is counted in real time.
    eng::Time::SetTimeScale(0);

    toast->OnClose();
    EXPECT_EQ(GamePopupManager::Count(), 1);
    Steps(23, 1.0 / 60);  // 0.383 s
    EXPECT_TRUE(toast);
    EXPECT_FALSE(Shown(reward));
    // These steps reach 25/60 = 0.417 s. The checks stay clear of 24/60 = 0.4 s, where rounding
    // would decide the result.
    Steps(2, 1.0 / 60);  // past 0.4 s: the hide runs, the popup goes at the end of that frame
    EXPECT_FALSE(toast);
    Step();
    EXPECT_TRUE(Shown(reward));
}

TEST_F(PopupTest, AQueuedPopupDestroyedWhileWaitingIsDroppedAndTheNextWaitsForTheNextFrame) {
    RegisterPopup("PopupGone");
    RegisterPopup("PopupNext");
    Popup gone = Queue("PopupGone");
    Popup next = Queue("PopupNext");
    eng::Destroy(gone->GetNode());
    Step();
    EXPECT_FALSE(gone);
    // One queue step deals with one entry, even a dead one: this frame is spent on dropping
    // PopupGone, so PopupNext has to wait for the following step.
    EXPECT_FALSE(Shown(next));
    EXPECT_EQ(GamePopupManager::queuePopups.size(), 1u);
    Step();
    EXPECT_TRUE(Shown(next));
}

TEST_F(PopupTest, AReplacedPopupLeavesTheOpenListAtTheNextQueueStep) {
    RegisterPopup("PopupPass");
    RegisterPopup("PopupQueued");
    Popup queued = Queue("PopupQueued");
    Step();
    queued->OnClose();  // out of the way; the test is about the pass popups
    Popup old = Open("PopupPass");
    Popup queued2 = Queue("PopupQueued");

    // A feature's Create destroys its still-open popup without hiding it and opens a new one.
    eng::Destroy(old->GetNode());
    Popup replacement = Open("PopupPass");
    // The destroyed popup was never closed, so its entry stays next to the replacement's. The next
    // queue step removes dead entries; otherwise one would hold the queue for good. The
    // replacement is still listed, so the queued popup goes on waiting.
    EXPECT_EQ(GamePopupManager::Count(), 2);
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(GamePopupManager::Count(), 1);
    EXPECT_EQ(GamePopupManager::popups[0], replacement);
    EXPECT_FALSE(Shown(queued2));

    replacement->OnClose();
    Step();
    EXPECT_TRUE(Shown(queued2));
}

TEST_F(PopupTest, TheQueueShowsNothingWhileDisabled) {
    RegisterPopup("PopupQueued");
    Popup q = Queue("PopupQueued");
    manager->SetDisablePopupQueue(true);
    Steps(3);
    EXPECT_FALSE(Shown(q));
    manager->SetDisablePopupQueue(false);
    Step();
    EXPECT_TRUE(Shown(q));
}

// ---- closing ----

TEST_F(PopupTest, OnlyTheFirstCloseCountsAndTheLateHideToleratesAPopupAlreadyGone) {
    RegisterPopup("PopupSlow", NoParts(0.5f));
    Popup slow = Open("PopupSlow");
    slow->OnClose();
    slow->OnClose();
    EXPECT_TRUE(slow->IsClosing());
    // The hide runs as a routine of the manager, not of the popup, so it survives the popup's
    // object. A second close must not start another one.
    EXPECT_EQ(manager->RunningRoutineCount(), 1) << "one pending hide";

    eng::LogCapture log(true);
    eng::Destroy(slow->GetNode());  // gone before its hide comes due
    // Runs past the 0.5 s delay, so the routine wakes up, finds its popup gone and has to end
    // without an error.
    engine().RunFor(0.6);
    EXPECT_FALSE(slow);
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST_F(PopupTest, AClosingPopupCanBeReopenedSoItsPendingHideNeverRuns) {
    RegisterPopup("PopupToast", NoParts(0.3f));
    Popup toast = Open("PopupToast");
    toast->OnClose();
    toast->CancelClose();
    EXPECT_FALSE(toast->IsClosing());
    // 0.5 s is well past the 0.3 s delay, so a hide that was still pending would have removed the
    // toast by now.
    engine().RunFor(0.5);
    ASSERT_TRUE(toast);
    EXPECT_EQ(GamePopupManager::Count(), 1);

    // Closes are ignored while IsClosing() is true, so cancelling has to reset that state or the
    // popup could not be closed again.
    toast->OnClose();
    engine().RunFor(0.5);
    EXPECT_FALSE(toast);
}

TEST_F(PopupTest, ClosingPlaysTheCloseTriggerAndTheFadeBackwards) {
    PopupTemplateSettings parts;
    // The checks at 0.25 s after opening and after closing fall between these two values: the fade
    // has ended at 0.2 s, and the popup still exists until 0.3 s.
    parts.fadeSeconds = 0.2f;
    parts.timeDelayDestroy = 0.3f;
    RegisterPopup("PopupFancy", parts);
    Popup p = Open("PopupFancy");
    ASSERT_TRUE(p->appearAnimator);
    ASSERT_TRUE(p->appearTweenAlpha);
    EXPECT_TRUE(p->appearAnimator->IsTriggerSet("Open"));
    engine().RunFor(0.25);
    EXPECT_TRUE(p->appearAnimator->IsInState("Open"));
    EXPECT_FLOAT_EQ(p->appearTweenAlpha->Value(), 1);

    p->OnClose();
    EXPECT_TRUE(p->appearAnimator->IsTriggerSet("Close"));
    engine().RunFor(0.25);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->appearAnimator->IsInState("Close"));
    EXPECT_FLOAT_EQ(p->appearTweenAlpha->Value(), 0);
}

// One CloseAll scenario with the hide delays of three popups in opening order. With {0, 0.4, 0}
// the first and last leave the list at once and the middle one stays until its delay is over, so
// one is still listed.
struct CloseAllCase {
    const char* name;
    float delays[3];
    int listedAfter;  // popups still listed right after CloseAll
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const CloseAllCase& c, std::ostream* os) { *os << c.name; }

class CloseAllTest : public PopupTest, public ::testing::WithParamInterface<CloseAllCase> {};

TEST_P(CloseAllTest, ClosesEveryListedPopupExactlyOnceAndLeavesTheQueueAlone) {
    const CloseAllCase& c = GetParam();
    std::vector<Popup> open;
    for (int i = 0; i < 3; ++i) {
        std::string name = "Popup" + std::to_string(i);
        RegisterPopup(name, NoParts(c.delays[i]));
        open.push_back(Open(name));
    }
    RegisterPopup("PopupQueued");
    Popup queued = Queue("PopupQueued");

    // Popups without a delay leave the list while CloseAll is still working through it. The close
    // count per popup shows that none was skipped or closed twice by the shrinking list.
    GamePopupManager::CloseAll();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count("Popup" + std::to_string(i) + ":close"), 1u) << i;
    EXPECT_EQ(GamePopupManager::Count(), c.listedAfter);
    EXPECT_EQ(GamePopupManager::queuePopups.size(), 1u);

    // Longer than the largest delay, 0.4 s, so the last popup has gone and the empty list lets the
    // queued one appear.
    engine().RunFor(0.6);
    for (const Popup& p : open) EXPECT_FALSE(p);
    EXPECT_TRUE(Shown(queued));
}

INSTANTIATE_TEST_SUITE_P(Popups, CloseAllTest,
                         ::testing::Values(CloseAllCase{"NoHideDelay", {0, 0, 0}, 0},
                                           CloseAllCase{"OneWithAHideDelay", {0, 0.4f, 0}, 1}),
                         [](const ::testing::TestParamInfo<CloseAllCase>& param) { return std::string(param.param.name); });

TEST_F(PopupTest, ClearAllDestroysEveryPopupAtTheEndOfTheFrameAndKeepsTheQueue) {
    RegisterPopup("PopupA");
    Popup a = Open("PopupA");
    Popup q = Queue("PopupA");
    manager->ClearAll();
    EXPECT_EQ(GamePopupManager::Count(), 0);
    // The list is emptied within the call, while the objects are destroyed at the end of the
    // frame.
    EXPECT_TRUE(a);
    EXPECT_EQ(GamePopupManager::queuePopups.size(), 1u);
    Step();
    EXPECT_FALSE(a);
    // The waiting popup's object is destroyed together with the open one, although ClearAll itself
    // leaves its entry in the queue.
    EXPECT_FALSE(q);
}

TEST_F(PopupTest, AWakingManagerBecomesTheInstanceClearsItsChildrenAndStartsAnEmptyQueue) {
    RegisterPopup("PopupA");
    Queue("PopupA");
    eng::Node* second = eng::Node::Create("Popups2");
    // The node stays inactive while it is put together, so the new manager wakes at
    // SetActive(true), when the leftover child is already there to be cleared.
    second->SetActive(false);
    eng::Node::Create("Leftover", second);
    auto* other = second->AddComponent<GamePopupManager>();
    second->SetActive(true);
    EXPECT_EQ(GamePopupManager::Instance, other);
    EXPECT_TRUE(GamePopupManager::queuePopups.empty());
    Step();
    EXPECT_EQ(second->ChildCount(), 0u);
}

}  // namespace
