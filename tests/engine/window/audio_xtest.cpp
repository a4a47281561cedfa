/*
 * Plays small generated WAV files through the SDL sound output and checks what its mixer holds.
 * The fixture installs the SDL device as the engine's audio device and sets a recording device
 * behind it, so one call on an AudioSource can be checked twice: as a voice in the mixer and as a
 * forwarded event. The files, the asset folder and the clip names are set up before any clip is
 * loaded. The decoder has a test of its own that needs no device.
 */
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/resources.hpp"
#include "engine/window/sdl_audio_device.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

/// A mono 16-bit WAV of `frames` samples of `value` at 22050 Hz.
void WriteWav(const std::filesystem::path& file, int16_t value, uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    // The integers go out in memory order, which matches the little-endian WAV format on a
    // little-endian machine.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of all that follows this field: 36 bytes of headers plus two per sample, so 2205
    // samples give 4446.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // The format block: 16 bytes long, PCM, one channel, 22050 samples and so 44100 bytes a
    // second, 2 bytes a frame, 16 bits a sample.
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) out.write(reinterpret_cast<const char*>(&value), 2);
}

class SdlAudio : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("zg-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Sounds");
        WriteWav(folder_ / "Sounds" / "Beep.wav", 16384, 2205);
        eng::Resources::SetAssetFolder(folder_);
        // The length matches the file: 2205 samples at 22050 Hz last 0.1 s. "Missing" is
        // registered in the same way but has no file.
        eng::AudioClips::Register("Sounds/Beep", 0.1);
        eng::AudioClips::Register("Sounds/Missing", 0.1);
        std::string error;
        device_ = eng::SdlAudioDevice::Open(error);
        ASSERT_TRUE(device_) << error;
        recording_ = std::make_shared<eng::RecordingAudioDevice>();
        // Set before the device is installed, so the recording misses no event.
        device_->SetForward(recording_);
        eng::Audio::SetDevice(device_);
        source_ = eng::Node::Create("Speaker")->AddComponent<eng::AudioSource>();
    }
    void TearDown() override {
        // The scene is taken down while the device still exists; the files go last, after the
        // device has been released.
        EngineTest::TearDown();
        device_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::shared_ptr<eng::SdlAudioDevice> device_;
    std::shared_ptr<eng::RecordingAudioDevice> recording_;
    eng::AudioSource* source_ = nullptr;
};

TEST(WavClip, DecodesToStereoAtTheMixersRate) {
    const auto file = std::filesystem::temp_directory_path() / ("zg-wav-" + std::to_string(::getpid()) + ".wav");
    WriteWav(file, 16384, 2205);
    std::string error;
    auto clip = eng::LoadWavClip(file.string(), error);
    std::filesystem::remove(file);
    ASSERT_TRUE(clip) << error;
    // 0.1 s at 44100 Hz is 4410 frames; the margin allows for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(clip->Frames()), 4410, 4);
    // 16384 of 32768 is 0.5. Samples are interleaved, so 100 and 101 are the left and right of
    // frame 50.
    EXPECT_NEAR(clip->samples[100], 0.5f, 0.01f);
    EXPECT_NEAR(clip->samples[101], 0.5f, 0.01f);
    EXPECT_FALSE(eng::LoadWavClip("/nonexistent.wav", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SdlAudio, SourcesPlayThroughTheMixerAndTheRecordingDeviceStillHearsThem) {
    eng::AudioListener::SetVolume(0.5f);
    source_->SetClip(eng::Resources::Load<eng::AudioClip>("Sounds/Beep"));
    source_->SetVolume(0.8f);
    source_->SetLoop(true);
    source_->SetPitch(1.5f);
    source_->SetPriority(10);
    source_->Play();
    source_->PlayOneShot(eng::Resources::Load<eng::AudioClip>("Sounds/Beep"), 0.5f);
    source_->PlayOneShot(eng::Resources::Load<eng::AudioClip>("Sounds/Missing"));  // silent, logged
    auto voices = device_->Voices();
    // At least one, not an exact count, because a 0.1 s one-shot may already have ended. The
    // looping source was started first and cannot run out, so it is the front voice.
    ASSERT_GE(voices.size(), 1u);
    const auto& music = voices.front();
    EXPECT_NEAR(music.gain, 0.8f, 1e-5);  // the source's part; the listener scales the mix
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.pitch, 1.5f);
    EXPECT_EQ(music.priority, 10);
    source_->SetVolume(0.2f);  // a fade step
    source_->Stop();
    voices = device_->Voices();
    // The looping voice must be gone; one-shots may play on after Stop(), or have ended.
    for (const auto& v : voices) EXPECT_TRUE(v.oneShot);
    EXPECT_EQ(recording_->Of(eng::AudioEventKind::Play).size(), 1u);
    // Both one-shots are forwarded, even the one without a file. The single Volume event is the
    // fade step: volumes set before Play() add none.
    EXPECT_EQ(recording_->Of(eng::AudioEventKind::PlayOneShot).size(), 2u);
    EXPECT_EQ(recording_->Of(eng::AudioEventKind::Volume).size(), 1u);
    EXPECT_EQ(recording_->Of(eng::AudioEventKind::Stop).size(), 1u);
}

// If a voice kept only the product of both volumes, it would hold 0 here and 0.6 could not be
// recovered when the listener comes back.
TEST_F(SdlAudio, AVolumeChangeMadeWhileTheListenerIsSilentKeepsTheSourcesPart) {
    eng::AudioListener::SetVolume(0);
    source_->SetClip(eng::Resources::Load<eng::AudioClip>("Sounds/Beep"));
    source_->SetLoop(true);
    source_->SetVolume(0.6f);
    source_->Play();
    eng::AudioListener::SetVolume(1);
    auto voices = device_->Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].gain, 0.6f, 1e-5);
}

}  // namespace
