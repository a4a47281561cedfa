#include "ui_framework/sound/music_fades.hpp"

#include <algorithm>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/time.hpp"

namespace music_fades {

bool ReadSwitch(const char* key) { return eng::Prefs::GetInt(key, 1) == 1; }

namespace {
constexpr double kMinFadeFrameSeconds = 0.001;

/// The volume change per frame that covers `amount` in `t` seconds at this frame's real rate.
float FadeStep(float amount, float t) {
    if (t <= 0) return amount;
    const double dt = std::max(eng::Time::UnscaledDeltaTime(), kMinFadeFrameSeconds);
    return static_cast<float>(amount * dt / t);
}
}  // namespace

eng::Routine FadeIn(eng::Handle<eng::AudioSource> source, std::shared_ptr<eng::AudioClip> clip, float target, float t) {
    eng::AudioSource* music = source.Get();
    if (!music) co_return;
    music->SetClip(std::move(clip));
    const float step = FadeStep(target, t);
    if (!music->IsPlaying()) music->Play();
    // The fade starts from the current volume, which may overshoot before it snaps to the target.
    while ((music = source.Get()) && music->Volume() < target) {
        music->SetVolume(music->Volume() + step);
        co_await eng::NextFrame();
    }
    if (music) music->SetVolume(target);
}

eng::Routine FadeOut(eng::Handle<eng::AudioSource> source, float t) {
    eng::AudioSource* music = source.Get();
    if (!music) co_return;
    const float step = FadeStep(music->Volume(), t);
    while ((music = source.Get()) && music->Volume() > 0) {
        music->SetVolume(music->Volume() - step);
        co_await eng::NextFrame();
    }
    if (music) {
        music->Stop();
        music->SetVolume(0);
    }
}

}  // namespace music_fades
