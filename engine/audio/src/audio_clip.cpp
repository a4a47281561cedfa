/*
 * Turns resource paths into clips built from a name and a length, taken from a JSON manifest or
 * from registrations made in code. A manifest lookup enters at FromManifest, which has
 * LoadManifest fill a cache held per service world and then builds a new clip from the cached
 * length. The cache remembers its asset folder, so a changed folder causes a fresh read, and
 * ReloadManifest empties it to force one.
 */
#include "engine/audio/audio_clip.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"

namespace eng {

// The comparison is false for NaN too, so a NaN or negative length becomes 0.
AudioClip::AudioClip(std::string name, double lengthSeconds) : length_(lengthSeconds > 0 ? lengthSeconds : 0) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

namespace {

std::string NameFromPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct Manifest {
    bool loaded = false;
    std::filesystem::path folder;
    std::map<std::string, double, std::less<>> lengths;
};

Manifest& M() { return WorldState<Manifest>::Get(); }

void LoadManifest() {
    Manifest& m = M();
    const std::filesystem::path folder = Resources::AssetFolder();
    if (m.loaded && m.folder == folder) return;
    // Marked as loaded before the file is opened, so a missing or malformed manifest counts as an
    // empty one and is not read and logged again at every lookup.
    m = Manifest{true, folder, {}};
    const std::filesystem::path file = folder / std::string(AudioClips::kManifestPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // no manifest: only registered clips
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, bad JSON gives a discarded value; that is not an object, so the check
    // below catches it.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto clips = doc.is_object() ? doc.find("clips") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || clips == doc.end() || !clips->is_object()) {
        Log::Error("AudioClips: " + file.string() + " is not a JSON object with a \"clips\" object; no clip is read");
        return;
    }
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const nlohmann::json& e = it.value();
        const auto len = e.is_object() ? e.find("length") : e.end();
        if (!Resources::IsValidPath(it.key()) || len == e.end() || !len->is_number() || len->get<double>() < 0) {
            Log::Warning("AudioClips: manifest entry '" + it.key() +
                         "' needs a valid resource name and a length of 0 or more seconds; skipped");
            continue;
        }
        m.lengths.emplace(it.key(), len->get<double>());
    }
}

std::shared_ptr<Asset> FromManifest(std::string_view path) {
    LoadManifest();
    auto it = M().lengths.find(path);
    return it == M().lengths.end() ? nullptr : AudioClip::Create(NameFromPath(path), it->second);
}

}  // namespace

void AudioClips::InstallProvider() { Resources::InstallProvider("audio clips", FromManifest); }

void AudioClips::Register(std::string path, double lengthSeconds) {
    if (!Resources::IsValidPath(path)) {
        Log::Warning("AudioClips::Register: '" + path + "' is not a valid resource name; ignored");
        return;
    }
    std::string name = NameFromPath(path);
    // The name is captured by value because `path` is moved away in the same call; each run of the
    // factory makes a new clip.
    Resources::RegisterAsset(std::move(path), [name, lengthSeconds]() -> std::shared_ptr<Asset> {
        return AudioClip::Create(name, lengthSeconds);
    });
}

void AudioClips::ReloadManifest() { M() = Manifest{}; }

}  // namespace eng
