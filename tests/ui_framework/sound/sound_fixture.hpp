#pragma once
// A scene for the sound tests: a main camera with the listener, a sound manager with its music
// source and clips (made inactive, so that tests set preferences and the screen first), a
// recording audio device and clean preferences.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/prefs/prefs.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/sound/sound_tools.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace soundtest {

class SoundTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
        audio = eng::Audio::Record();
        mainClip = eng::AudioClip::Create("Main", 120);
        battleClip = eng::AudioClip::Create("Battle", 120);
        click = eng::AudioClip::Create("Click", 0.2);
        pop = eng::AudioClip::Create("Pop", 0.2);

        eng::Node* cameraNode = eng::Node::Create("Main Camera");
        cameraNode->AddComponent<eng::Camera>()->SetMain(true);
        cameraNode->AddComponent<eng::AudioListener>();

        managerNode = eng::Node::Create("Sound");
        managerNode->SetActive(false);
        music = managerNode->AddComponent<eng::AudioSource>();
        music->SetLoop(true);
        music->SetVolume(0);  // silent until a fade brings it in
        manager = managerNode->AddComponent<GameSoundManager>();
        manager->musicSource = music;
        manager->mainClip = mainClip;
        manager->battleClip = battleClip;
        manager->characterCorrectSound = click;
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetUiFrameworkState();
    }

    /// Enables the manager (it loads and applies the switches inside the call).
    void Start() { managerNode->SetActive(true); }
    /// The main track already playing at `volume`, as after a finished fade-in.
    void PlayMain(float volume = 0.85f) {
        music->SetClip(mainClip);
        music->SetVolume(volume);
        music->Play();
    }
    size_t OneShots() const { return audio->Of(eng::AudioEventKind::PlayOneShot).size(); }

    std::shared_ptr<eng::RecordingAudioDevice> audio;
    std::shared_ptr<eng::AudioClip> mainClip, battleClip, click, pop;
    eng::Node* managerNode = nullptr;
    eng::AudioSource* music = nullptr;
    GameSoundManager* manager = nullptr;
};

}  // namespace soundtest
