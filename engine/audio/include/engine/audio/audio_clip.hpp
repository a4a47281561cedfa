#pragma once
/// Audio clips: named sounds with a length, loaded by resource name.
///
/// There is no decoder yet: a clip carries what the game needs (its name and length). A clip
/// is an asset (`Resources::Load<AudioClip>("Sounds/Click")`) named after the last segment of
/// its path ("Click"); clips are compared by identity. They come from, in this order:
///   1. clips the game registers in code (`AudioClips::Register`);
///   2. the manifest `Audio/manifest.json` under the asset folder, through the provider that
///      `AudioClips::InstallProvider` registers with Resources:
///
///          { "clips": { "Sounds/Click": { "length": 0.25 },
///                       "Music/Main": { "length": 95.5 } } }
///
///      "length" (seconds, >= 0) is required. A malformed manifest or entry is logged and
///      skipped; a name missing from both loads as none.
/// Main thread only, like Resources.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/resources.hpp"

namespace eng {

class AudioClip : public Asset {
public:
    /// A clip named `name` lasting `lengthSeconds` (negative values become 0).
    AudioClip(std::string name, double lengthSeconds);
    /// Shared-pointer form of the constructor.
    static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds);

    /// Length in seconds at pitch 1.
    double Length() const noexcept { return length_; }

private:
    double length_;
};

class AudioClips {
public:
    /// The manifest's resource path under the asset folder.
    static constexpr std::string_view kManifestPath = "Audio/manifest.json";

    /// Registers the manifest provider with Resources, in this service world and in every one
    /// opened later (the app does it at start-up). Safe to call again.
    static void InstallProvider();
    /// Registers a clip under the resource path `path` (replacing an earlier one).
    static void Register(std::string path, double lengthSeconds);
    /// Forgets the cached manifest so that the next load reads it again.
    static void ReloadManifest();
};

}  // namespace eng
