#pragma once
/// The audio listener: the ears of the scene, and the global volume that scales all output
/// (music and effects alike).
///
/// `FindFirstActive` finds the first enabled listener on an active node, depth-first over the
/// scene; `FindOrAdd` adds one to a given node (the caller passes the main camera's node, or any
/// camera's) when there is none.

#include "engine/scene/component.hpp"

namespace eng {

class Node;

class AudioListener : public Component {
public:
    /// The global volume 0..1 (default 1).
    static float Volume();
    /// Sets the global volume, clamped to 0..1.
    static void SetVolume(float volume);
    /// The first enabled listener on an active node, or null.
    static AudioListener* FindFirstActive();
    /// The first active listener; when there is none, a listener added to `host` (null when
    /// `host` is null or cannot take one).
    static AudioListener* FindOrAdd(Node* host);
};

}  // namespace eng
