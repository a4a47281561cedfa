/*
 * Drives a real sound manager through a test scene whose clock moves when a test steps it, then
 * reads the outcome from the music source, the listener volume and a recording audio device.
 * Preferences are written before the manager's node is activated, because activation loads and
 * applies them; after that the tests change the manager's fields directly. Several fade tests
 * check the volume a few frames before and after the expected end, which pins the duration without
 * relying on one exact frame.
 */
#include "ui_framework/sound/game_sound_manager.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/resources.hpp"
#include "engine/scene/time.hpp"
#include "sound_fixture.hpp"

namespace {

using soundtest::SoundTest;

struct SwitchCase {
    const char* name;
    // An empty optional leaves the key unwritten, so the manager's own default is what gets
    // tested.
    std::optional<int> musicPref, soundPref;
    bool music, sound;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct; without it a failing case prints as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SoundSwitches : public SoundTest, public ::testing::WithParamInterface<SwitchCase> {};

// The stored integer is compared with one, not tested for non-zero: in the last case 2 and -1 both
// come out as off. A missing key counts as on.
TEST_P(SoundSwitches, ComeFromPreferencesWhereOnlyOneMeansOn) {
    const SwitchCase& c = GetParam();
    if (c.musicPref) eng::Prefs::SetInt("MusicEnable", *c.musicPref);
    if (c.soundPref) eng::Prefs::SetInt("SoundEnable", *c.soundPref);
    Start();
    EXPECT_EQ(manager->MusicEnable, c.music);
    EXPECT_EQ(manager->SoundEnable, c.sound);
    EXPECT_EQ(GameSoundManager::instance.Get(), manager);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Preferences, SoundSwitches,
                         ::testing::Values(SwitchCase{"Missing", std::nullopt, std::nullopt, true, true},
                                           SwitchCase{"MusicOff", 0, 1, false, true},
                                           SwitchCase{"SoundOff", 1, 0, true, false},
                                           SwitchCase{"TwoIsNotOn", 2, -1, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundTest, SaveWritesBothSwitchesAsOneOrZero) {
    Start();
    manager->MusicEnable = false;
    manager->SoundEnable = true;
    manager->SaveSoundAndMusicSetting();
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(eng::Prefs::GetInt("MusicEnable", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("SoundEnable", -1), 1);
}

TEST_F(SoundTest, HomeScreenWithSilentMusicFadesTheMainTrackInOverAboutOneSecond) {
    Start();
    Step();  // a steady frame rate from here on
    GameScreenManager::CurrentScreenType = ScreenType::ScreenHome;
    manager->ApplySoundAndMusicSetting();
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), mainClip);
    // The fade must still be short of 0.85 after 55 frames and exactly there after 61. The routine
    // count of zero then shows that the fade ended instead of idling at its target.
    Steps(55);
    EXPECT_LT(music->Volume(), 0.85f);
    Steps(6);
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

struct NoMusicCase {
    const char* name;
    ScreenType screen;
    int musicPref;
};
void PrintTo(const NoMusicCase& c, std::ostream* os) { *os << c.name; }

class NoMusicStarts : public SoundTest, public ::testing::WithParamInterface<NoMusicCase> {};

TEST_P(NoMusicStarts, WhenApplied) {
    GameScreenManager::CurrentScreenType = GetParam().screen;
    eng::Prefs::SetInt("MusicEnable", GetParam().musicPref);
    Start();
    manager->ApplySoundAndMusicSetting();
    // A few frames give a wrongly started fade the chance to show itself. Home with the preference
    // at 0 stays silent here, although the same screen with music on starts the main track.
    Steps(3);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, NoMusicStarts,
                         ::testing::Values(NoMusicCase{"PlayScreen", ScreenType::ScreenPlay, 1},
                                           NoMusicCase{"LoadingScreen", ScreenType::ScreenLoading, 1},
                                           NoMusicCase{"HomeWithMusicOff", ScreenType::ScreenHome, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundTest, MusicOffStopsTheMusicAndSilencesItsSource) {
    Start();
    PlayMain();
    manager->MusicEnable = false;
    manager->ApplySoundAndMusicSetting();
    // No frame is stepped after the apply call, so both the stop and the zero volume must happen
    // inside it and not through a fade.
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Volume(), 0);
    manager->StartMainMusic();  // nothing while music is off
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundTest, SoundOffSilencesEffectsAndMusicWhileTheMusicSwitchStaysOn) {
    GameScreenManager::CurrentScreenType = ScreenType::ScreenHome;
    eng::Prefs::SetInt("SoundEnable", 0);
    Start();
    // Runs past the end of the fade-in, so the zero effective volume below comes from the muted
    // listener and not from a fade that has barely begun.
    Steps(70);
    EXPECT_TRUE(manager->MusicEnable);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(eng::AudioListener::Volume(), 0);
    EXPECT_EQ(music->EffectiveVolume(), 0);
    manager->PlayCharacterCorrectSound();
    // The recording device sees no one-shot at all: the effect is refused, not just played into a
    // muted listener.
    EXPECT_EQ(OneShots(), 0u);

    manager->SoundEnable = true;
    manager->ApplySoundAndMusicSetting();
    EXPECT_EQ(eng::AudioListener::Volume(), 1);
    manager->MuteAudio();
    EXPECT_EQ(eng::AudioListener::Volume(), 0);
    manager->UnmuteAudio();
    EXPECT_EQ(eng::AudioListener::Volume(), 1);
}

TEST_F(SoundTest, FadeOutFromTheMainVolumeReachesZeroInAboutHalfASecondAndStops) {
    Start();
    PlayMain();
    // Gives the fade a measurable frame time; without one it would move by its minimum step.
    Step();
    manager->StartFadeOutMusic();
    Steps(28);
    EXPECT_GT(music->Volume(), 0);
    EXPECT_TRUE(music->IsPlaying());
    Steps(4);
    EXPECT_EQ(music->Volume(), 0);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundTest, MainMusicDuringAFadeOutReplacesItAndFadesInFromTheCurrentVolume) {
    Start();
    PlayMain();
    Step();
    manager->StartFadeOutMusic();
    Steps(10);
    const float midway = music->Volume();
    // These bounds prove that the fade-out is still under way, otherwise the test would not cover
    // an interruption.
    ASSERT_GT(midway, 0.2f);
    ASSERT_LT(midway, 0.85f);

    manager->StartMainMusic();
    // One routine means the fade-out was cancelled. Two would pull the volume of the same source
    // in opposite directions.
    EXPECT_EQ(manager->RunningRoutineCount(), 1);
    EXPECT_GT(music->Volume(), midway);  // the first step ran inside the call, from where it was
    EXPECT_TRUE(music->IsPlaying());
    Steps(60);
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundTest, BattleMusicFadesToItsOwnTargetAndReplacesTheMainTrack) {
    Start();
    Step();
    manager->StartMainMusic();
    Steps(20);
    manager->StartBattleMusic();
    EXPECT_EQ(music->Clip(), battleClip);
    // The unfinished main fade, 20 frames in, must be gone, or it would keep pushing the volume
    // towards 0.85 instead of 0.75.
    EXPECT_EQ(manager->RunningRoutineCount(), 1);
    Steps(125);
    EXPECT_FLOAT_EQ(music->Volume(), 0.75f);

    manager->StartMainMusic();  // from 0.75 the fade climbs back to 0.85
    EXPECT_EQ(music->Clip(), mainClip);
    EXPECT_LT(music->Volume(), 0.85f);
    // From silence the climb to 0.85 takes about 60 frames; the remaining 0.10 is a small part of
    // that, so ten frames are enough.
    Steps(10);
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
}

TEST_F(SoundTest, AFadeInFromAboveItsTargetSnapsDownToIt) {
    Start();
    music->SetVolume(1);
    Step();
    manager->StartMainMusic();
    // Checked without stepping: the fade's first step runs inside the call and clamps 1 to 0.85
    // instead of easing down.
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SoundTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    Start();
    // Scaled frame time is now zero, so a fade driven by it would never move. Finishing in 61
    // frames shows that it uses unscaled time.
    eng::Time::SetTimeScale(0);
    Step();
    manager->StartMainMusic();
    Steps(61);
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);
}

TEST_F(SoundTest, FadeStartedWithoutAMeasurableFrameStillEnds) {
    Start();
    ASSERT_EQ(eng::Time::UnscaledDeltaTime(), 0);  // no frame has run yet
    manager->StartMainMusic();
    EXPECT_GT(music->Volume(), 0);  // the minimum step moved it
    // With a frame time of zero, progress depends on the minimum step alone. The limit turns a
    // fade that never ends into a failure.
    EXPECT_TRUE(engine().RunUntil([&] { return manager->RunningRoutineCount() == 0; }, 1100));
    EXPECT_FLOAT_EQ(music->Volume(), 0.85f);

    Step(0);  // the engine's shortest frame
    manager->StartFadeOutMusic();
    EXPECT_TRUE(engine().RunUntil([&] { return !music->IsPlaying(); }, 1100));
    EXPECT_EQ(music->Volume(), 0);
}

TEST_F(SoundTest, PlaySoundByPathPlaysOnlyClipsAndReturnsThem) {
    eng::Resources::RegisterAsset("Sounds/Pop", [this] { return pop; });
    eng::Resources::RegisterAsset("Sounds/Text", [] { return std::make_shared<eng::TextAsset>("not a clip"); });
    Start();
    EXPECT_EQ(manager->PlaySound("Sounds/Pop"), pop);
    // An asset of the wrong type gives the same null result as a missing path, and neither leaves
    // a one-shot in the recording.
    EXPECT_EQ(manager->PlaySound("Sounds/Text"), nullptr);
    EXPECT_EQ(manager->PlaySound("Sounds/Missing"), nullptr);
    auto shots = audio->Of(eng::AudioEventKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, pop);
    EXPECT_FLOAT_EQ(shots[0].volume, 1);
    EXPECT_EQ(shots[0].priority, 50);
}

}  // namespace
