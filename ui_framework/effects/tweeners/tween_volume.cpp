/*
 * Sets the volume to a linear blend and switches the source by the result; the source is looked up
 * again on use for as long as none is found.
 */
#include "ui_framework/effects/tweeners/tween_volume.hpp"

#include "engine/core/log.hpp"

eng::AudioSource* TweenVolume::audioSource() {
    if (source_->IsAbsent()) {
        source_ = GetNode()->GetComponent<eng::AudioSource>();
        if (source_->IsAbsent()) {
            eng::Log::Error("TweenVolume needs an AudioSource to work with");
            SetEnabled(false);
        }
    }
    return source_->Get();
}

float TweenVolume::Value() {
    eng::AudioSource* source = audioSource();
    return source ? source->Volume() : 0.0f;
}

void TweenVolume::SetValue(float v) {
    if (eng::AudioSource* source = audioSource()) source->SetVolume(v);
}

void TweenVolume::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from * (1 - factor) + to * factor);
    // Reads the handle directly, so a missing source, already logged by SetValue, is not logged
    // twice in one step.
    if (eng::AudioSource* source = source_->Get()) source->SetEnabled(source->Volume() > 0.01f);
}
