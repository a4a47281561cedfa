/*
 * Exercises the static sound helpers against a recording audio device, then the small components
 * around them: the click sound, the real-time clock and the timed audio source. An effect request
 * passes a repeat filter and a volume check, and is played on a source beside an active listener,
 * which is created on a camera if none is found. Tests that play the same clip twice step the
 * clock beyond the filter's window in between, unless the filter itself is what they check.
 */
#include "ui_framework/sound/sound_tools.hpp"

#include <gtest/gtest.h>

#include "engine/scene/time.hpp"
#include "engine/ui/event_data.hpp"
#include "sound_fixture.hpp"
#include "ui_framework/sound/audio_source_life_time.hpp"
#include "ui_framework/sound/real_time.hpp"
#include "ui_framework/sound/ui_selectable_sound.hpp"

namespace {

using soundtest::SoundTest;

// The pop at 0.05 s is refused, and the one at 0.11 s after the first is heard. The refused
// request must not restart the window: if it did, only 0.06 s would have passed and the last pop
// would be dropped too.
TEST_F(SoundTest, TheSameClipWithinATenthOfASecondOfRealTimeIsHeardOnce) {
    eng::Time::SetTimeScale(0);  // the filter counts real time
    Step();
    EXPECT_NE(SoundTools::PlaySound(click, 1), nullptr);
    EXPECT_NE(SoundTools::PlaySound(pop, 1), nullptr);  // another clip in the same frame
    Step(0.05);
    EXPECT_EQ(SoundTools::PlaySound(pop, 1), nullptr);
    Step(0.06);
    EXPECT_NE(SoundTools::PlaySound(pop, 1), nullptr);
    auto shots = audio->Of(eng::AudioEventKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].clip, click);
    EXPECT_EQ(shots[1].clip, pop);
    EXPECT_EQ(shots[2].clip, pop);
}

// The order inside the helper matters: the clip is noted first and the volume judged second. The
// silent request at 0.005 therefore blocks the full-volume one that follows in the same frame.
TEST_F(SoundTest, AnInaudibleRequestStillCountsForTheRepeatFilter) {
    Step();
    EXPECT_EQ(SoundTools::PlaySound(click, 0.005f), nullptr);
    EXPECT_EQ(SoundTools::PlaySound(click, 1), nullptr);  // recorded before the volume check
    EXPECT_EQ(SoundTools::PlaySound(nullptr, 1), nullptr);
    EXPECT_EQ(OneShots(), 0u);
}

TEST_F(SoundTest, EffectVolumeComesFromTheSoundPreferenceReadOnce) {
    // Has to be written before the first effect, since the value is kept after its first read; the
    // later change to 1 has no influence.
    eng::Prefs::SetFloat("Sound", 0.5f);
    Step();
    eng::AudioSource* source = SoundTools::PlaySound(click, 0.8f, 1.5f);
    ASSERT_NE(source, nullptr);
    eng::Prefs::SetFloat("Sound", 1);
    EXPECT_FLOAT_EQ(SoundTools::soundVolume(), 0.5f);
    auto shots = audio->Of(eng::AudioEventKind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    // The requested volume times the preference: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(shots[0].pitch, 1.5f);
    EXPECT_EQ(shots[0].priority, 50);
}

TEST_F(SoundTest, NoEffectPlaysWhenTheSoundPreferenceIsBelowTheAudibleVolume) {
    eng::Prefs::SetFloat("Sound", 0.005f);
    Step();
    // The request is at full volume, so it is the preference that pushes the result below the
    // audible limit.
    EXPECT_EQ(SoundTools::PlaySound(click, 1), nullptr);
    EXPECT_EQ(OneShots(), 0u);
}

TEST_F(SoundTest, EffectsPlayOnASourceAddedToTheListenersNodeAndKept) {
    Step();
    eng::AudioListener* listener = eng::AudioListener::FindFirstActive();
    ASSERT_NE(listener, nullptr);
    eng::AudioSource* first = SoundTools::PlaySound(click, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode(), listener->GetNode());
    // Leaves the repeat window, so the second call really plays and can show that the same source
    // is reused. A count of one rules out a new source per effect.
    Step(0.2);
    EXPECT_EQ(SoundTools::PlaySound(click, 1), first);
    EXPECT_EQ(listener->GetNode()->GetComponents<eng::AudioSource>().size(), 1u);
}

TEST_F(SoundTest, WithoutAnActiveListenerOneIsAddedToTheMainCameraOrElseAnyCamera) {
    eng::AudioListener* listener = eng::AudioListener::FindFirstActive();
    listener->SetEnabled(false);
    eng::Node* mainCamera = listener->GetNode();
    eng::Node* other = eng::Node::Create("Other Camera");
    other->AddComponent<eng::Camera>();
    Step();
    eng::AudioSource* source = SoundTools::PlaySound(click, 1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetNode(), mainCamera);
    // The disabled listener stays and an active one is added next to it, hence two.
    EXPECT_EQ(mainCamera->GetComponents<eng::AudioListener>().size(), 2u);

    // Deactivating the node takes out its camera and both listeners together, so the helper cannot
    // go on using the source it found before and must turn to the other camera.
    mainCamera->SetActive(false);  // no main camera and no active listener left
    Step(0.2);
    source = SoundTools::PlaySound(click, 1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetNode(), other);
    EXPECT_NE(other->GetComponent<eng::AudioListener>(), nullptr);
}

TEST_F(SoundTest, WithoutListenerOrCameraNothingPlays) {
    // Removes camera and listener in one go, which leaves nothing to attach a new listener to. The
    // helper then returns null instead of building a camera.
    eng::DestroyImmediate(eng::AudioListener::FindFirstActive()->GetNode());
    Step();
    EXPECT_EQ(SoundTools::PlaySound(click, 1), nullptr);
    EXPECT_EQ(OneShots(), 0u);
}

TEST_F(SoundTest, GetActiveNeedsAnEnabledComponentOnAnActiveNode) {
    eng::Node* node = eng::Node::Create("n");
    eng::AudioSource* source = node->AddComponent<eng::AudioSource>();
    EXPECT_TRUE(SoundTools::GetActive(source));
    EXPECT_TRUE(SoundTools::GetActive(node));
    source->SetEnabled(false);
    EXPECT_FALSE(SoundTools::GetActive(source));
    source->SetEnabled(true);
    node->SetActive(false);
    EXPECT_FALSE(SoundTools::GetActive(source));
    EXPECT_FALSE(SoundTools::GetActive(node));
    // A bare nullptr would fit both the component and the node overload, so the casts pick one
    // each.
    EXPECT_FALSE(SoundTools::GetActive(static_cast<eng::Component*>(nullptr)));
    EXPECT_FALSE(SoundTools::GetActive(static_cast<eng::Node*>(nullptr)));
}

TEST_F(SoundTest, ClickSoundPlaysThroughTheSoundManagerOnlyWhenThereIsOne) {
    GameSoundManager::instance = nullptr;
    eng::Node* button = eng::Node::Create("Button");
    auto* clickSound = button->AddComponent<UISelectableSound>();
    clickSound->sound = click;
    eng::PointerEventData data;
    Step();
    clickSound->OnPointerClick(data);
    EXPECT_EQ(OneShots(), 0u);

    Start();
    eng::Prefs::SetInt("SoundEnable", 0);
    // The preference changed after activation, so it has to be loaded again before the manager
    // refuses the click.
    manager->LoadSoundAndMusicSetting();
    clickSound->OnPointerClick(data);  // the manager's sound switch is off
    EXPECT_EQ(OneShots(), 0u);
    // Setting the field is enough for effects; no apply call is needed before the next click.
    manager->SoundEnable = true;
    clickSound->OnPointerClick(data);
    EXPECT_EQ(OneShots(), 1u);
}

TEST_F(SoundTest, RealTimeGoesOnWhileTheGameIsPaused) {
    eng::Time::SetTimeScale(0);
    Step(0.25);
    Step(0.25);
    // Two frames of 0.25 s add up to 0.5 s, while the scaled clock stays at zero.
    EXPECT_FLOAT_EQ(RealTime::time(), 0.5f);
    EXPECT_FLOAT_EQ(RealTime::deltaTime(), 0.25f);
    EXPECT_EQ(eng::Time::TimeSinceStart(), 0);
}

TEST_F(SoundTest, AudioSourceLifeTimeStaysBusyForItsLifeTimeOfScaledTime) {
    eng::Node* node = eng::Node::Create("Voice");
    auto* life = node->AddComponent<AudioSourceLifeTime>();
    life->audioSource = node->AddComponent<eng::AudioSource>();
    life->Play(click);
    EXPECT_TRUE(life->Playing);
    EXPECT_EQ(life->audioSource->Clip(), click);
    EXPECT_EQ(audio->Of(eng::AudioEventKind::Play).size(), 1u);

    eng::Time::SetTimeScale(0);
    // More frames than the whole life time needs at normal speed, so a countdown on real time
    // would have ended here.
    Steps(90);  // frozen while paused
    EXPECT_TRUE(life->Playing);
    eng::Time::SetTimeScale(1);
    // The clip lasts 0.2 s, yet the component is still busy after 55 running frames and free after
    // 65. Its state follows its own life time and not the length of the clip.
    Steps(55);
    EXPECT_TRUE(life->Playing);
    Steps(10);
    EXPECT_FALSE(life->Playing);
}

}  // namespace
