/*
 * Builds sprites and supplies them to Resources, either from a JSON manifest in the asset folder
 * or from descriptions registered in code. A manifest lookup loads the file on first use, finds
 * the entry by its path and creates a new Sprite from it. The parsed manifest is shared state that
 * stays until the asset folder changes or ReloadManifest clears it. Bad entries are logged and
 * skipped, so one mistake does not lose the others.
 */
#include "engine/board2d/sprite.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"

namespace eng {

Sprite::Sprite(std::string name, Rect rect, Vec2 pivot, float pixelsPerUnit, std::string textureName)
    : rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit), textureName_(std::move(textureName)) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(pixelsPerUnit_ > 0)) {
        Log::Warning("Sprite '" + name + "': pixels per unit must be above 0; 100 is used");
        pixelsPerUnit_ = 100;
    }
    if (rect_.width < 0 || rect_.height < 0) {
        Log::Warning("Sprite '" + name + "': negative size; 0 is used");
        rect_.width = Mathf::Max(rect_.width, 0.0f);
        rect_.height = Mathf::Max(rect_.height, 0.0f);
    }
    // The name is still needed here and in the warnings above, so it is moved away only in the
    // last step.
    if (textureName_.empty()) textureName_ = name;
    SetName(std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string textureName) {
    return std::make_shared<Sprite>(std::move(name), rect, pivot, pixelsPerUnit, std::move(textureName));
}

Bounds Sprite::LocalBounds() const noexcept {
    const Vec2 size = Size();
    // The pivot is the local origin, so the centre is offset from it: pivot (0, 0) with size (2,
    // 1) puts the centre at (1, 0.5), and pivot (0.5, 0.5) puts it at the origin.
    return Bounds(Vec3{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0}, Vec3{size.x, size.y, 0});
}

void Sprite::SetBorder(Vec4 b) {
    b = {Mathf::Max(b.x, 0.0f), Mathf::Max(b.y, 0.0f), Mathf::Max(b.z, 0.0f), Mathf::Max(b.w, 0.0f)};
    // Sides that overlap would take pixels twice: they are scaled down to meet.
    if (b.x + b.z > rect_.width) {
        // Both sides shrink by the same factor and keep their ratio: with width 10, borders of 8
        // and 12 give k = 0.5 and become 4 and 6.
        const float k = b.x + b.z > 0 ? rect_.width / (b.x + b.z) : 0;
        b.x *= k, b.z *= k;
    }
    if (b.y + b.w > rect_.height) {
        const float k = b.y + b.w > 0 ? rect_.height / (b.y + b.w) : 0;
        b.y *= k, b.w *= k;
    }
    border_ = b;
}

namespace {

struct ManifestEntry {
    Rect rect;
    Vec4 border;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string texture;
};

struct Manifest {
    bool loaded = false;
    std::filesystem::path folder;
    std::map<std::string, ManifestEntry, std::less<>> entries;
};

Manifest& M() { return WorldState<Manifest>::Get(); }

// A value of the wrong type counts as missing, so a width written as text yields the fallback and
// not an exception.
float Number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Reads one entry; an error text when it is malformed.
std::string ReadEntry(const nlohmann::json& j, float defaultPpu, ManifestEntry& out) {
    if (!j.is_object()) return "is not an object";
    // The fallback of -1 makes a missing width or height fail the check below.
    const float w = Number(j, "width", -1), h = Number(j, "height", -1);
    if (!(w > 0) || !(h > 0)) return "needs a width and a height above 0";
    out.rect = Rect(Number(j, "x", 0), Number(j, "y", 0), w, h);
    // An entry's own value wins over the manifest-wide one. A default that is not above 0
    // therefore rejects just the entries that rely on it.
    out.pixelsPerUnit = Number(j, "pixelsPerUnit", defaultPpu);
    if (!(out.pixelsPerUnit > 0)) return "has pixelsPerUnit not above 0";
    if (auto p = j.find("pivot"); p != j.end()) {
        if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
            return "has a pivot that is not two numbers";
        out.pivot = Vec2{(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    if (auto b = j.find("border"); b != j.end()) {
        if (!b->is_array() || b->size() != 4 || !std::all_of(b->begin(), b->end(), [](auto& v) { return v.is_number(); }))
            return "has a border that is not four numbers";
        out.border = Vec4{(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
    }
    if (auto t = j.find("texture"); t != j.end()) {
        if (!t->is_string()) return "has a texture that is not text";
        out.texture = t->get<std::string>();
    }
    return {};
}

void LoadManifest() {
    Manifest& m = M();
    const std::filesystem::path folder = Resources::AssetFolder();
    // Makes repeated lookups cheap, while a changed asset folder still forces a new read.
    if (m.loaded && m.folder == folder) return;
    m = Manifest{};
    // Set before the file is read, so a missing or malformed manifest is not parsed and logged
    // again on every lookup.
    m.loaded = true;
    m.folder = folder;
    const std::filesystem::path file = folder / std::string(Sprites::kManifestPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;  // no manifest: only registered sprites
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Sprites: " + file.string() + " is not a JSON object; no sprite is read from it");
        return;
    }
    const float defaultPpu = Number(doc, "pixelsPerUnit", 100);
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) {
        Log::Error("Sprites: " + file.string() + " has no \"sprites\" object");
        return;
    }
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        // A fresh entry for each key, so no pivot, border or texture carries over from the
        // previous one.
        ManifestEntry e;
        if (!Resources::IsValidPath(it.key())) {
            Log::Warning("Sprites: manifest entry '" + it.key() + "' is not a valid resource name; skipped");
            continue;
        }
        if (std::string err = ReadEntry(it.value(), defaultPpu, e); !err.empty()) {
            Log::Warning("Sprites: manifest entry '" + it.key() + "' " + err + "; skipped");
            continue;
        }
        // Falls back to the full key, not the short name: entry "ui/star" uses texture "ui/star"
        // although its sprite is named "star".
        if (e.texture.empty()) e.texture = it.key();
        m.entries.emplace(it.key(), std::move(e));
    }
}

std::shared_ptr<Asset> FromManifest(std::string_view path) {
    LoadManifest();
    auto it = M().entries.find(path);
    // A null result tells the caller that the manifest has no such sprite.
    if (it == M().entries.end()) return nullptr;
    const ManifestEntry& e = it->second;
    auto sprite = Sprite::Create(Sprites::NameFromPath(path), e.rect, e.pivot, e.pixelsPerUnit, e.texture);
    // The border is set after creation because SetBorder limits it against the sprite's final
    // rect.
    sprite->SetBorder(e.border);
    return sprite;
}

}  // namespace

void Sprites::InstallProvider() { Resources::InstallProvider("sprites", FromManifest); }

void Sprites::Register(std::string path, SpriteDesc desc) {
    if (!Resources::IsValidPath(path)) {
        Log::Warning("Sprites::Register: '" + path + "' is not a valid resource name; ignored");
        return;
    }
    std::string name = NameFromPath(path);
    std::string texture = desc.texture.empty() ? path : desc.texture;
    // The loader captures copies, so it does not depend on this call's locals. Name and texture
    // are worked out earlier because the path is moved away here.
    Resources::RegisterAsset(std::move(path), [name, texture, desc]() -> std::shared_ptr<Asset> {
        return Sprite::Create(name, Rect(0, 0, desc.width, desc.height), desc.pivot, desc.pixelsPerUnit, texture);
    });
}

std::string Sprites::NameFromPath(std::string_view path) {
    // Keeps what follows the last slash: "ui/icons/star" gives "star", and a path without a slash
    // is returned whole.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only clears the state. The next manifest lookup finds it not loaded and reads the file again.
void Sprites::ReloadManifest() { M() = Manifest{}; }

}  // namespace eng
