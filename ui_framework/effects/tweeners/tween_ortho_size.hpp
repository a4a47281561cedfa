#pragma once
// TweenOrthoSize: tweens the orthographic size of the camera on its object (no effect, and 0
// read, without one).

#include "engine/board2d/camera.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenOrthoSize : public ValueTweener<TweenOrthoSize, float> {
public:
    /// A tweener with the default start and end values.
    TweenOrthoSize() : ValueTweener(1, 1) {}

    /// The camera on the object, or null.
    eng::Camera* cachedCamera() const { return GetNode()->GetComponent<eng::Camera>(); }
    /// The camera's orthographic size.
    float Value() const {
        eng::Camera* cam = cachedCamera();
        return cam ? cam->orthographicSize : 0.0f;
    }
    /// Sets the camera's orthographic size.
    void SetValue(float v) {
        if (eng::Camera* cam = cachedCamera()) cam->orthographicSize = v;
    }

    /// Tweens the camera on `go` from its current size to `size` over `seconds`.
    static TweenOrthoSize* Begin(eng::Node* go, float seconds, float size) { return BeginFromCurrent(go, seconds, size); }

protected:
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(from * (1 - factor) + to * factor); }
};
