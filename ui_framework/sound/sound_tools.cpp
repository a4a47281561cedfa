/*
 * Plays one-shot effects through a single shared source on the active listener's node. A request
 * passes the repeat filter and the volume check, then UsableListener finds or creates the listener
 * and SourceOn the source. Both are cached in static handles and looked up again once they no
 * longer fit. A null result means nothing was played.
 */
#include "ui_framework/sound/sound_tools.hpp"

#include <vector>

#include "engine/board2d/camera.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/sound/real_time.hpp"

namespace {

constexpr float kRepeatWindow = 0.1f;      // seconds of real time in which a repeated clip is dropped
constexpr float kInaudibleVolume = 0.01f;  // effects at or below this volume are not played
constexpr int kEffectPriority = 50;

// With no camera at all this gives null, and the effect is dropped.
eng::Node* CameraNodeForListener() {
    if (eng::Camera* main = eng::Camera::Main()) return main->GetNode();
    std::vector<eng::Camera*> all = eng::Camera::All();
    return all.empty() ? nullptr : all.front()->GetNode();
}

}  // namespace

eng::Handle<eng::AudioListener> SoundTools::mListener;
eng::Handle<eng::AudioSource> SoundTools::audioSource;
bool SoundTools::mLoaded = false;
float SoundTools::mGlobalVolume = 1;
std::weak_ptr<eng::AudioClip> SoundTools::mLastClip;
float SoundTools::mLastTimestamp = 0;

eng::AudioSource* SoundTools::PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float volume) {
    return PlaySound(clip, volume, 1);
}

eng::AudioSource* SoundTools::PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float volume, float pitch) {
    const float now = RealTime::time();
    // Only the last clip is remembered, so A, B, A in quick succession all play. A dropped repeat
    // does not extend the window: after a play at 5.00 s, one at 5.06 is dropped and one at 5.12
    // plays.
    if (mLastClip.lock() == clip && mLastTimestamp + kRepeatWindow > now) return nullptr;
    // Recorded before the volume check, so a request too quiet to play still opens the window. The
    // weak pointer does not keep the clip loaded.
    mLastClip = clip;
    mLastTimestamp = now;

    volume *= soundVolume();
    if (!clip || volume <= kInaudibleVolume) return nullptr;

    eng::AudioListener* listener = UsableListener();
    // A listener just added to a camera on an inactive node is not usable, so the result is
    // checked again.
    if (!GetActive(listener)) return nullptr;
    eng::AudioSource* source = SourceOn(*listener);
    if (!source) return nullptr;
    source->SetPriority(kEffectPriority);
    // Set on every play because the source is shared; otherwise an earlier effect's pitch would
    // carry over.
    source->SetPitch(pitch);
    source->PlayOneShot(clip, volume);
    return source;
}

eng::AudioListener* SoundTools::UsableListener() {
    if (GetActive(mListener.Get())) return mListener.Get();
    eng::AudioListener* found = eng::AudioListener::FindFirstActive();
    if (!found) {
        eng::Node* host = CameraNodeForListener();
        if (host) found = host->AddComponent<eng::AudioListener>();
    }
    mListener = found;
    return found;
}

// When the listener has moved to another node, that node's own source is taken, or one is added.
eng::AudioSource* SoundTools::SourceOn(eng::AudioListener& listener) {
    eng::Node* node = listener.GetNode();
    // The kept source serves as long as it sits on the listener's node.
    if (eng::AudioSource* kept = audioSource.Get(); kept && kept->GetNode() == node) return kept;
    eng::AudioSource* source = node->GetComponent<eng::AudioSource>();
    if (!source) source = node->AddComponent<eng::AudioSource>();
    audioSource = source;
    return source;
}

// The "Sound" preference is read once, on first use; later changes to it are not picked up. It
// scales volume and is separate from the "SoundEnable" switch.
float SoundTools::soundVolume() {
    if (!mLoaded) {
        mLoaded = true;
        mGlobalVolume = eng::Prefs::GetFloat("Sound", 1);
    }
    return mGlobalVolume;
}

// An enabled component under an inactive parent still counts as inactive.
bool SoundTools::GetActive(const eng::Component* component) {
    return component && component->Enabled() && component->GetNode()->ActiveInHierarchy();
}

bool SoundTools::GetActive(const eng::Node* node) { return node && node->ActiveInHierarchy(); }

void SoundTools::ResetForTests() {
    mListener = nullptr;
    audioSource = nullptr;
    mLoaded = false;
    mGlobalVolume = 1;
    mLastClip.reset();
    mLastTimestamp = 0;
}
