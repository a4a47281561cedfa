/*
 * Checks the mixer without an audio device, by queuing voices and reading the samples it writes.
 * Clips hold one constant value, so an expected sample is just a sum of value times gain, whatever
 * the play position. A source id can have one clip voice and, beside it, one-shots, and several
 * tests rely on that difference. Each Mix call also moves the voices on, so the order and length
 * of the calls matter.
 */
#include "engine/window/mixer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Mixer;

// Two samples per frame, left and right interleaved, so `frames` of 4 makes 8 samples.
std::shared_ptr<const eng::MixClip> Constant(float value, size_t frames) {
    auto clip = std::make_shared<eng::MixClip>();
    clip->samples.assign(frames * 2, value);
    return clip;
}

Mixer::Voice VoiceOf(uint64_t source, std::shared_ptr<const eng::MixClip> clip, float gain = 1) {
    Mixer::Voice v;
    v.source = source;
    v.clip = std::move(clip);
    v.gain = gain;
    return v;
}

std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, SumsVoicesScaledByGainAndListenerAndClamps) {
    // Both voices play 0.4. In the second case (0.5 + 0.5) * 0.5 * 0.4 gives 0.2; in the third a
    // listener volume of 0 silences everything.
    struct Case {
        float gainA, gainB, listener, expected;
    } cases[] = {{0.5f, 0.25f, 1, 0.75f * 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f * 0.4f}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        Mixer mixer;
        mixer.SetListenerVolume(c.listener);
        mixer.Play(VoiceOf(1, Constant(0.4f, 100), c.gainA));
        Mixer::Voice shot = VoiceOf(1, Constant(0.4f, 100), c.gainB);
        shot.oneShot = true;
        mixer.Play(shot);
        EXPECT_NEAR(Mix(mixer, 10)[0], c.expected, 1e-6) << c.gainA << " " << c.gainB << " " << c.listener;
    }
    // Three voices of 0.9 add up to 2.7, which must be cut to 1. Each has its own source, since a
    // second clip voice on one source would replace the first. Index 1 is the right channel.
    Mixer loud;
    for (int i = 0; i < 3; ++i) loud.Play(VoiceOf(static_cast<uint64_t>(i + 1), Constant(0.9f, 10)));
    EXPECT_FLOAT_EQ(Mix(loud, 1)[1], 1.0f);
}

TEST(Mixer, OneShotsEndAndLoopsWrapAtThePitchsSpeed) {
    Mixer mixer;
    Mixer::Voice shot = VoiceOf(1, Constant(0.5f, 4));
    shot.oneShot = true;
    mixer.Play(shot);
    Mixer::Voice music = VoiceOf(2, Constant(0.25f, 4));
    music.loop = true;
    music.pitch = -2;  // the speed counts, not the sign
    mixer.Play(music);
    std::vector<float> out = Mix(mixer, 6);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    // Index 2 * 5 is the left sample of the sixth frame, two frames after the one-shot's last.
    EXPECT_FLOAT_EQ(out[2 * 5], 0.25f);  // the one-shot ended after 4 frames; the loop goes on
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_DOUBLE_EQ(mixer.Voices()[0].position, 4);  // 6 frames at speed 2: the end of the third loop
}

TEST(Mixer, StopPauseAndGainActOnTheClipVoiceOnly) {
    Mixer mixer;
    mixer.Play(VoiceOf(1, Constant(0.5f, 100)));
    Mixer::Voice shot = VoiceOf(1, Constant(0.25f, 100));
    shot.oneShot = true;
    mixer.Play(shot);
    // Only the clip voice is halved, 0.5 * 0.5 = 0.25; the one-shot of the same source keeps its
    // 0.25 here and through the pause, stop and replacement below.
    mixer.SetGain(1, 0.5f);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f + 0.25f);
    mixer.SetPaused(1, true);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f);
    mixer.SetPaused(1, false);
    mixer.Stop(1);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f);
    mixer.Play(VoiceOf(1, Constant(0.5f, 100)));
    mixer.Play(VoiceOf(1, Constant(0.125f, 100)));  // a new clip replaces the source's old one
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f + 0.125f);
    mixer.Play(VoiceOf(1, nullptr));  // a missing clip too: the old one stops
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f);
}

TEST(Mixer, AFullMixerDropsTheLeastImportantVoice) {
    Mixer mixer;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        Mixer::Voice v = VoiceOf(static_cast<uint64_t>(i + 1), Constant(0.01f, 100));
        // A larger number means less important. The voice with i of 3 has source 4, the id that
        // must be gone at the end.
        v.priority = i == 3 ? 200 : 100;
        mixer.Play(v);
    }
    Mixer::Voice minor = VoiceOf(100, Constant(0.01f, 100));
    minor.priority = 250;
    mixer.Play(minor);  // less important than every voice: dropped
    Mixer::Voice major = VoiceOf(101, Constant(0.01f, 100));
    major.priority = 0;
    mixer.Play(major);  // takes the place of the priority-200 voice
    ASSERT_EQ(mixer.Voices().size(), static_cast<size_t>(Mixer::kMaxVoices));
    bool hasMajor = false;
    for (const auto& v : mixer.Voices()) {
        EXPECT_NE(v.source, 4u);
        EXPECT_NE(v.source, 100u);
        hasMajor |= v.source == 101u;
    }
    EXPECT_TRUE(hasMajor);
}

}  // namespace
