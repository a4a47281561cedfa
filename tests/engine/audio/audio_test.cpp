/*
 * Checks sound without hearing it, from the events a recording device logs and from the positions
 * sources report. The first fixture starts recording before it creates its source, then drives
 * that source and the listener with clips built in memory. What the device logs is the effective
 * volume, already combined from source and listener. Clip positions move with real time, so tests
 * advance the engine's clock and leave the time scale without effect. The second fixture gives
 * each test a temporary asset folder, writes a manifest there and loads clips through the resource
 * system.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Audio;
using eng::AudioClip;
using eng::AudioEventKind;
using eng::AudioListener;
using eng::AudioSource;

class AudioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder = Audio::Record();
        source = eng::Node::Create("Music")->AddComponent<AudioSource>();
    }
    // Shared ownership keeps the recorder readable after its engine is gone, which the test with a
    // second engine depends on.
    std::shared_ptr<eng::RecordingAudioDevice> recorder;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> song = AudioClip::Create("Main", 2.0);
    std::shared_ptr<AudioClip> click = AudioClip::Create("Click", 0.1);
};

// The source volume is clamped before it is multiplied: 2 counts as 1, while 0.5 x 0.8 x 1 gives
// 0.4. Mute brings the result to 0, yet the shot is still recorded.
TEST_F(AudioTest, OneShotVolumeIsSourceTimesScaleTimesListener) {
    struct Case {
        float sourceVolume, scale, listener;
        bool mute;
        float heard;
    } cases[] = {
        {1, 1, 1, false, 1},
        {0.5f, 0.8f, 1, false, 0.4f},
        {1, 0.5f, 0.5f, false, 0.25f},
        {1, 1, 0, false, 0},       // sound switched off silences everything
        {0.9f, 1, 1, true, 0},     // muted source
        {2, 1, 1, false, 1},       // volume clamped to 1
        {1, 1, -3, false, 0},      // listener volume clamped to 0
    };
    for (const auto& c : cases) {
        // Without clearing, the shots of earlier cases would add up and the count of one would
        // fail from the second case on. Volume and mute persist as well, so each case sets all of
        // them again.
        recorder->Clear();
        source->SetVolume(c.sourceVolume);
        source->SetMute(c.mute);
        AudioListener::SetVolume(c.listener);
        source->PlayOneShot(click, c.scale);
        auto shots = recorder->Of(AudioEventKind::PlayOneShot);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_FLOAT_EQ(shots[0].volume, c.heard) << c.sourceVolume << " x " << c.scale << " x " << c.listener;
        EXPECT_EQ(shots[0].clip, click);
    }
    EXPECT_FALSE(source->IsPlaying()) << "one-shots do not make the source play";
}

TEST_F(AudioTest, PlayingEndsAfterTheClipLengthInRealTimeUnlessLooping) {
    source->SetClip(song);
    eng::Time::SetTimeScale(0);  // real time goes on
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The clip lasts 2.0 seconds, so it still plays at 1.9 and has ended at 2.1.
    engine().RunFor(1.9, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1.9, 1e-6);
    engine().RunFor(0.2, 0.1);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // Five seconds of a looping 2 second clip are two full passes and 1.0 into the third.
    engine().RunFor(5.0, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 1.0, 1e-6) << "the position wraps";
}

// At pitch 2 the clip runs twice as fast: 0.9 seconds take it to 1.8 of 2.0. The pause lets 10
// seconds go by without moving it, and another 0.2 seconds would bring it to 2.2, so it ends.
TEST_F(AudioTest, PitchAndPauseChangeHowFastTheClipRunsOut) {
    source->SetClip(song);
    source->SetPitch(2);
    source->Play();
    engine().RunFor(0.9, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    engine().RunFor(10, 0.5);
    source->UnPause();
    EXPECT_NEAR(source->Time(), 1.8, 1e-6) << "paused time does not count";
    engine().RunFor(0.2, 0.1);
    EXPECT_FALSE(source->IsPlaying());
    // The comma operator makes the call run first and then yields the pitch read back, which is
    // limited to 3.
    EXPECT_FLOAT_EQ((source->SetPitch(9), source->Pitch()), 3);
}

// Settings changed on an idle source are not logged, so the first event is the listener's volume.
// Volumes are logged as heard: 0.85 x 0.5 = 0.425 at Play, then 0.5 x 0.5 = 0.25 for the change
// made during play. The second Stop finds nothing playing and adds no event, which leaves four.
TEST_F(AudioTest, RecorderKeepsPlaysStopsAndVolumeChangesWithTheirDetails) {
    source->SetClip(song);
    source->SetPriority(50);
    source->SetPitch(1.5f);
    source->SetVolume(0.85f);
    AudioListener::SetVolume(0.5f);
    Step(0.25);
    source->Play();
    source->SetVolume(0.5f);
    source->Stop();
    source->Stop();  // nothing left to stop

    const auto& ev = recorder->Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, AudioEventKind::ListenerVolume);
    EXPECT_FLOAT_EQ(ev[0].volume, 0.5f);
    EXPECT_EQ(ev[1].kind, AudioEventKind::Play);
    EXPECT_EQ(ev[1].clipName, "Main");
    EXPECT_FLOAT_EQ(ev[1].volume, 0.425f);
    EXPECT_FLOAT_EQ(ev[1].pitch, 1.5f);
    EXPECT_EQ(ev[1].priority, 50);
    EXPECT_DOUBLE_EQ(ev[1].realTime, 0.25);
    EXPECT_EQ(ev[1].sourceNode, "Music");
    EXPECT_EQ(ev[1].source, source->Id());
    EXPECT_EQ(ev[2].kind, AudioEventKind::Volume);
    EXPECT_FLOAT_EQ(ev[2].volume, 0.25f);
    EXPECT_EQ(ev[3].kind, AudioEventKind::Stop);
    EXPECT_EQ(source->Priority(), 50);
    // A negative priority is raised to 0.
    source->SetPriority(-4);
    EXPECT_EQ(source->Priority(), 0);
}

TEST_F(AudioTest, ChangingTheClipOrDisablingTheSourceStopsIt) {
    source->SetClip(song);
    source->Play();
    source->SetClip(song);  // the same clip changes nothing
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(click);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(recorder->Of(AudioEventKind::Stop).size(), 1u);

    source->Play();
    // Deactivating the node stops the source just as a new clip does, and each of the two adds one
    // Stop event.
    source->GetNode()->SetActive(false);
    EXPECT_EQ(recorder->Of(AudioEventKind::Stop).size(), 2u);
    EXPECT_FALSE(source->IsPlaying());
}

// Four calls are refused, each with one warning and no event: Play without a clip, Play while
// disabled and both one-shots. SetClip on the idle source logs nothing.
TEST_F(AudioTest, PlayWithoutClipOrWhileDisabledIsRefused) {
    eng::LogCapture log;
    source->Play();
    source->SetClip(song);
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(click);
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(recorder->Events().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4u);
}

TEST_F(AudioTest, ListenerIsFoundOrAddedToTheGivenNode) {
    eng::Node* cam = eng::Node::Create("Main Camera");
    EXPECT_EQ(AudioListener::FindFirstActive(), nullptr);
    // With no active listener and no node to put one on, the result is null.
    EXPECT_EQ(AudioListener::FindOrAdd(nullptr), nullptr);
    AudioListener* added = AudioListener::FindOrAdd(cam);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetNode(), cam);
    EXPECT_EQ(AudioListener::FindOrAdd(eng::Node::Create("other")), added) << "an active one is reused";

    // A disabled listener is passed over although it was created first.
    added->SetEnabled(false);
    AudioListener* second = eng::Node::Create("second")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::FindFirstActive(), second);
}

// The old engine is destroyed before its replacement is built, so two never exist at once. The new
// one starts with listener volume 1 and its own device, so the click does not reach the old
// recorder. The clip itself is held by the fixture and outlives the engine.
TEST_F(AudioTest, ListenerVolumeAndDeviceStartAfreshWithANewEngine) {
    AudioListener::SetVolume(0);
    engine_.reset();
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(options));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    auto* s = eng::Node::Create("s")->AddComponent<AudioSource>();
    s->PlayOneShot(click);
    EXPECT_EQ(recorder->Events().size(), 1u) << "the old recorder only saw the listener change";
}

class AudioClipTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The running test's name goes into the path, so tests with different names do not share a
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("h6_audio_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The subfolder has to exist before Manifest runs, because an output stream does not
        // create directories.
        std::filesystem::create_directories(folder_ / "Audio");
        eng::Resources::SetAssetFolder(folder_);
        eng::AudioClips::InstallProvider();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        EngineTest::TearDown();
    }
    void Manifest(const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reload below. A named stream could still be holding the text back.
        std::ofstream(folder_ / "Audio" / "manifest.json") << text;
        eng::AudioClips::ReloadManifest();
    }
    std::filesystem::path folder_;
};

TEST_F(AudioClipTest, ClipsComeFromTheManifestOrRegistration) {
    Manifest(R"({ "clips": { "Sounds/Click": { "length": 0.25 }, "Sounds/Bad": { "length": -1 },
                             "Sounds/NoLength": {} } })");
    eng::AudioClips::Register("Music/Main", 95.5);
    // Capture starts after the manifest is in place, so the two warnings come from the loads that
    // follow. Three of them return null, but an entry that simply does not exist is not worth a
    // warning: only the two unusable lengths account for them.
    eng::LogCapture log;
    auto click = eng::Resources::Load<AudioClip>("Sounds/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Name(), "Click");
    EXPECT_DOUBLE_EQ(click->Length(), 0.25);
    EXPECT_EQ(eng::Resources::Load<AudioClip>("Sounds/Click"), click) << "clips are shared, so identity compares";
    EXPECT_EQ(eng::Resources::Load<AudioClip>("Sounds/Bad"), nullptr);
    EXPECT_EQ(eng::Resources::Load<AudioClip>("Sounds/NoLength"), nullptr);
    EXPECT_EQ(eng::Resources::Load<AudioClip>("Sounds/Missing"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
    auto main = eng::Resources::Load<AudioClip>("Music/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
}

TEST_F(AudioClipTest, MalformedManifestIsLoggedAndYieldsNoClips) {
    // Capture has to begin before Manifest here, so that the error is caught whether it is logged
    // on the reload or on the first load.
    eng::LogCapture log;
    Manifest("[1, 2");
    EXPECT_EQ(eng::Resources::Load<AudioClip>("Sounds/Click"), nullptr);
    EXPECT_TRUE(log.Contains("no clip is read", eng::LogLevel::Error));
}

}  // namespace
