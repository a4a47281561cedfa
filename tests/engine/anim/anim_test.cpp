/*
 * Puts each kind of animation player on a fresh node, advances the engine by hand and compares the
 * live state with the event record the component keeps. Requests such as a trigger or a clip start
 * are made between frames, and the frame step then moves time and runs transitions, so nearly
 * every test alternates calls with Step or RunFor. RunFor takes a total and a frame length, both
 * in seconds. The global time scale is shared by the players, and tests set it to 0 to tell scaled
 * from real time. The skeleton tests add a completion listener whose names are checked alongside
 * the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/anim/legacy_animation.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::AnimEventKind;
using eng::Animator;
using eng::LegacyAnimation;
using eng::SkeletonAnimation;
using eng::WrapMode;
using Names = std::vector<std::string>;

class AnimTest : public testsupport::EngineTest {
protected:
    // Creates a node with the given name and returns the component added to it. The raw pointer is
    // borrowed: tests never delete it, and one that wants it gone early destroys the node instead.
    template <class T>
    T* Make(const char* name) {
        return eng::Node::Create(name)->AddComponent<T>();
    }
};

// ---- animator ----

TEST_F(AnimTest, TriggersByNameAndByHashAreTheSameAndAreRecorded) {
    auto* a = Make<Animator>("popup");
    const int open = Animator::StringToHash("Open");
    EXPECT_EQ(open, Animator::StringToHash("Open"));
    EXPECT_NE(open, Animator::StringToHash("Close"));
    a->SetTrigger(open);
    EXPECT_TRUE(a->IsTriggerSet("Open"));
    a->SetTrigger("Close");
    a->ResetTrigger("Close");
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Close")));
    EXPECT_EQ(a->Record().Names(AnimEventKind::SetTrigger), (Names{"Open", "Close"}))
        << "a trigger set by hash is logged with its name";
    EXPECT_EQ(a->Record().Names(AnimEventKind::ResetTrigger), (Names{"Close"}));
    // Entry 0 is the trigger set by hash, so an entry carries the hash as well as the name.
    EXPECT_EQ(a->Record().All()[0].hash, open);
}

TEST_F(AnimTest, TransitionsUseUpTheirTriggerInTheNextFrame) {
    auto* a = Make<Animator>("popup");
    // Setting the state directly is recorded as a StateChanged event too, which is why the list
    // checked at the end starts with "Hidden" before any transition has run.
    a->SetCurrentState("Hidden");
    a->AddTransition("Hidden", "Open", "Shown");
    // The any-state source lets "Close" fire from whatever state is current; here it fires from
    // "Shown".
    a->AddTransition(std::string(Animator::kAnyState), "Close", "Hidden");
    Step();
    a->SetTrigger("Open");
    a->SetTrigger("Unused");
    EXPECT_TRUE(a->IsInState("Hidden")) << "transitions run in the animator's frame step";
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Shown");
    EXPECT_FALSE(a->IsTriggerSet("Open"));
    EXPECT_TRUE(a->IsTriggerSet("Unused")) << "a trigger no transition uses stays set";
    a->SetTrigger("Close");
    Step();
    EXPECT_TRUE(a->IsInState("Hidden"));
    EXPECT_EQ(a->Record().Names(AnimEventKind::StateChanged), (Names{"Hidden", "Shown", "Hidden"}));
}

// ---- clip player ----

TEST_F(AnimTest, ClipPlaysAdvancesWithScaledTimeAndEnds) {
    auto* anim = Make<LegacyAnimation>("screen");
    anim->AddClip("ScreenPlay_In", 0.5f);
    anim->AddClip("ScreenPlay_Out", 0.5f);
    Step();
    EXPECT_TRUE(anim->Play("ScreenPlay_In"));
    EXPECT_TRUE(anim->IsPlaying("ScreenPlay_In"));
    EXPECT_FALSE(anim->IsPlaying("ScreenPlay_Out"));
    // Three frames of 0.1 bring the 0.5 second clip to 0.3.
    engine().RunFor(0.3, 0.1);
    EXPECT_NEAR(anim->GetState("ScreenPlay_In")->time, 0.3f, 1e-4f);

    // With the scale at 0, ten more frames add nothing, so the clip still stands at 0.3. The later
    // 0.3 would take it to 0.6, past its 0.5 length, and it ends.
    eng::Time::SetTimeScale(0);
    engine().RunFor(1.0, 0.1);
    EXPECT_TRUE(anim->IsPlaying()) << "scaled time is frozen";
    eng::Time::SetTimeScale(1);
    engine().RunFor(0.3, 0.1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->GetState("ScreenPlay_In")->time, 0) << "a finished clip is rewound";
    EXPECT_EQ(anim->Record().Names(AnimEventKind::Ended), (Names{"ScreenPlay_In"}));
}

TEST_F(AnimTest, PlayingAnotherClipStopsTheFirstAndDefaultClipPlaysWithoutAName) {
    auto* anim = Make<LegacyAnimation>("ava");
    // With no clip added there is no default to play, so this returns false. The first clip added
    // becomes the default, and adding "AvaIdle2" does not change that.
    EXPECT_FALSE(anim->Play());
    anim->AddClip("AvaIdle", 1, WrapMode::Loop);
    anim->AddClip("AvaIdle2", 1);
    EXPECT_EQ(anim->DefaultClip(), "AvaIdle");
    EXPECT_TRUE(anim->Play());
    // Starting the second clip records a Stop for the first. The explicit Stop below then adds
    // "AvaIdle2", giving two Stop entries for one call to Stop.
    EXPECT_TRUE(anim->Play("AvaIdle2"));
    EXPECT_FALSE(anim->IsPlaying("AvaIdle"));
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->Record().Names(AnimEventKind::Play), (Names{"AvaIdle", "AvaIdle2"}));
    EXPECT_EQ(anim->Record().Names(AnimEventKind::Stop), (Names{"AvaIdle", "AvaIdle2"}));

    eng::LogCapture log;
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(log.Contains("no clip named 'Missing'", eng::LogLevel::Warning));
}

// Each case runs a clip of length 1 for 1.2 seconds from its own start time and speed. Loop wraps
// to 1.2 - 1 = 0.2, ClampForever holds at 1.0, and PingPong keeps counting to 1.2 instead of
// folding back to 0.8. Once stops and rewinds to 0. Backwards from 1 it passes 0 and ends, while
// from 1.5 it has only reached 1.5 - 1.2 = 0.3 and is still playing.
TEST_F(AnimTest, WrapModesAtTheEndOfTheClip) {
    struct Case {
        WrapMode mode;
        float speed, start;
        bool playing;
        float time;
    } cases[] = {
        {WrapMode::Loop, 1, 0, true, 0.2f},
        {WrapMode::ClampForever, 1, 0, true, 1.0f},
        {WrapMode::PingPong, 1, 0, true, 1.2f},
        {WrapMode::Once, 1, 0, false, 0},
        {WrapMode::Once, -1, 1, false, 0},  // played backwards from the end
        {WrapMode::Once, -1, 1.5f, true, 0.3f},
    };
    for (const auto& c : cases) {
        auto* anim = Make<LegacyAnimation>("a");
        anim->AddClip("clip", 1, c.mode);
        Step();
        eng::AnimationState* s = anim->GetState("clip");
        s->speed = c.speed;
        // The start time is written before Play, so these cases also rely on Play keeping a time
        // that was set beforehand.
        s->time = c.start;
        anim->Play("clip");
        engine().RunFor(1.2, 0.1);
        EXPECT_EQ(anim->IsPlaying("clip"), c.playing) << static_cast<int>(c.mode) << " speed " << c.speed;
        EXPECT_NEAR(s->time, c.time, 1e-4f) << static_cast<int>(c.mode) << " speed " << c.speed;
        eng::DestroyImmediate(anim->GetNode());
    }
}

TEST_F(AnimTest, ClipPlayerOnRealTimeAndSample) {
    auto* anim = Make<LegacyAnimation>("a");
    // On unscaled time the clip runs although the scale is 0 below: 0.6 real seconds outlast its
    // 0.5 length.
    anim->useUnscaledTime = true;
    anim->AddClip("clip", 0.5f);
    Step();
    eng::Time::SetTimeScale(0);
    anim->Play("clip");
    // Sampling during play records the clip's name. The second call, after the clip has ended, is
    // still recorded but with an empty name.
    anim->Sample();
    engine().RunFor(0.6, 0.1);
    EXPECT_FALSE(anim->IsPlaying());
    anim->Sample();
    EXPECT_EQ(anim->Record().Names(AnimEventKind::Sample), (Names{"clip", ""}));
}

// ---- skeleton ----

class SkeletonTest : public AnimTest {
protected:
    // The base set-up comes first because Make needs a running engine. The listener is added
    // before anything plays, so `completed` holds every completion of a test in order.
    void SetUp() override {
        AnimTest::SetUp();
        sk = Make<SkeletonAnimation>("carpet");
        sk->AddAnimationData("tham_idle", 1.0f);
        sk->AddAnimationData("tham_levelup", 0.8f);
        sk->onComplete.Add([this](const eng::TrackEntry& e) { completed.push_back(e.animation); });
        Step();  // starts
    }
    // Gives an empty string for a track with no entry, so tests can compare names without checking
    // for null.
    std::string Current(int track = 0) {
        eng::TrackEntry* e = sk->GetCurrent(track);
        return e ? e->animation : "";
    }
    SkeletonAnimation* sk = nullptr;
    Names completed;
};

// The delay counts from the start of the previous clip, not from its end. "tham_levelup" lasts
// 0.8, so at 1.0 it is complete but still current, and at 2.05 the queued clip has taken over.
TEST_F(SkeletonTest, QueuedClipStartsItsDelayAfterThePreviousStarted) {
    sk->SetAnimation(0, "tham_levelup", false);
    sk->AddAnimation(0, "tham_idle", true, 2.0f);
    EXPECT_EQ(sk->QueuedCount(0), 1);
    engine().RunFor(1.0, 0.1);
    EXPECT_EQ(Current(), "tham_levelup") << "held on its last frame past its end";
    EXPECT_TRUE(sk->GetCurrent(0)->IsComplete());
    EXPECT_EQ(completed, (Names{"tham_levelup"}));
    engine().RunFor(1.05, 0.1);
    EXPECT_EQ(Current(), "tham_idle");
    EXPECT_TRUE(sk->GetCurrent(0)->loop);
    EXPECT_EQ(sk->QueuedCount(0), 0);
    EXPECT_EQ(sk->Record().Names(AnimEventKind::Start), (Names{"tham_levelup", "tham_idle"}));
    EXPECT_EQ(sk->Record().Names(AnimEventKind::End), (Names{"tham_levelup"}));

    // The loop began at 2.0 and its length is 1.0, so two more seconds carry it past the end of
    // two passes, which gives two completions.
    engine().RunFor(2.0, 0.1);
    EXPECT_EQ(completed, (Names{"tham_levelup", "tham_idle", "tham_idle"})) << "a loop completes every pass";
}

TEST_F(SkeletonTest, DelayOfZeroQueuesAfterThePreviousEnds) {
    sk->SetAnimation(0, "tham_levelup", false);
    sk->AddAnimation(0, "tham_idle", true, 0);
    // A delay of 0 is replaced by the length of the clip before it, and the record shows the
    // resulting 0.8. At 0.75 the first clip is still current; at 0.85 the next one is 0.05 in.
    EXPECT_FLOAT_EQ(sk->Record().All().back().delay, 0.8f);
    engine().RunFor(0.75, 0.05);
    EXPECT_EQ(Current(), "tham_levelup");
    engine().RunFor(0.1, 0.05);
    EXPECT_EQ(Current(), "tham_idle");
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 0.05f, 1e-4f) << "the rest of the frame plays the next clip";
}

TEST_F(SkeletonTest, QueuedOnAnEmptyTrackWaitsItsDelay) {
    // With nothing to wait behind, the entry becomes current at once but stays unstarted until its
    // delay is over. After 0.6 seconds with a delay of 0.5 it has played for 0.1.
    sk->AddAnimation(1, "tham_idle", true, 0.5f);
    ASSERT_NE(sk->GetCurrent(1), nullptr);
    EXPECT_FALSE(sk->GetCurrent(1)->started);
    engine().RunFor(0.6, 0.1);
    EXPECT_TRUE(sk->GetCurrent(1)->started);
    EXPECT_NEAR(sk->GetCurrent(1)->trackTime, 0.1f, 1e-4f);
}

TEST_F(SkeletonTest, SetAnimationReplacesAndDropsTheQueue) {
    sk->SetAnimation(0, "tham_levelup", false);
    sk->AddAnimation(0, "tham_idle", true, 2.0f);
    // Replacing ends the running clip and discards the queued one. The discarded entry never
    // started, so it leaves no End event.
    sk->SetAnimation(0, "tham_idle", true);
    EXPECT_EQ(sk->QueuedCount(0), 0);
    EXPECT_EQ(sk->Record().Names(AnimEventKind::End), (Names{"tham_levelup"}));
    EXPECT_EQ(sk->Record().Names(AnimEventKind::SetAnimation), (Names{"tham_levelup", "tham_idle"}));
    EXPECT_EQ(sk->Record().Names(AnimEventKind::AddAnimation), (Names{"tham_idle"}));
    sk->ClearTracks();
    EXPECT_EQ(sk->GetCurrent(0), nullptr);

    eng::LogCapture log;
    // An unknown clip and a negative track are each refused with null and one logged error, which
    // makes two.
    EXPECT_EQ(sk->SetAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(sk->AddAnimation(-1, "tham_idle", false, 0), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
}

// The listener calls SetAnimation from inside the completion callback, so the player has to cope
// with its current entry changing while it reports. By 0.9 the new clip has run for far less than
// its 1.0 length, so only one completion is listed.
TEST_F(SkeletonTest, CompleteListenerMayReplaceTheClip) {
    sk->onComplete.Add([this](const eng::TrackEntry& e) {
        if (e.animation == "tham_levelup") sk->SetAnimation(0, "tham_idle", true);
    });
    sk->SetAnimation(0, "tham_levelup", false);
    engine().RunFor(0.9, 0.1);
    EXPECT_EQ(Current(), "tham_idle");
    EXPECT_EQ(completed, (Names{"tham_levelup"}));
}

TEST_F(SkeletonTest, TintAndScaledTime) {
    sk->SetTint(eng::Color(1, 0, 0, 1));
    // Repeating the same tint adds no second event.
    sk->SetTint(eng::Color(1, 0, 0, 1));
    EXPECT_EQ(sk->Tint(), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(sk->Record().Names(AnimEventKind::Tint).size(), 1u);
    sk->SetAnimation(0, "tham_idle", false);
    eng::Time::SetTimeScale(0);
    engine().RunFor(1.0, 0.1);
    EXPECT_FLOAT_EQ(sk->GetCurrent(0)->trackTime, 0);
    sk->useUnscaledTime = true;
    engine().RunFor(0.5, 0.1);
    EXPECT_NEAR(sk->GetCurrent(0)->trackTime, 0.5f, 1e-4f);
}

}  // namespace
