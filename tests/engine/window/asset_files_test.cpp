// Every sprite and clip named by the sprite and audio manifests, and by the code (resource
// loads of sprites and clips, popup appear clips, played paths), resolves to a file under
// assets/: a sprite to <texture>.png at least as large as its rectangle, a clip to the one
// WAV file of its name (the sound output finds clips by name). Every character that a shipped
// level or story seats, and every portrait a level source's cast lists, has a portrait sprite.
// Each failure names the sprite or clip that does not resolve.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZG_SOURCE_DIR;
const fs::path kAssets = kSource / "assets";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json Manifest(const char* path) {
    const std::string text = Read(kAssets / path);
    EXPECT_FALSE(text.empty()) << path << " is missing";
    return nlohmann::json::parse(text, nullptr, false);
}

/// Width and height from a PNG's header, or {0, 0}.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    const std::string data = Read(file);
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&data](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

/// The names the code loads: (kind, path) for every literal resource path given to a sprite or clip load.
std::set<std::pair<std::string, std::string>> NamesInCode() {
    const std::pair<const char*, const char*> markers[] = {
        {"Load<eng::Sprite>(\"", "sprite"},    {"LoadAsync<eng::Sprite>(\"", "sprite"},
        {"Load<eng::AudioClip>(\"", "clip"},   {"LoadAsync<eng::AudioClip>(\"", "clip"},
        {"appearClip = \"", "clip"},           {"PlaySound(\"", "clip"}};
    std::set<std::pair<std::string, std::string>> out;
    for (const char* folder : {"app", "ui_framework", "player", "play", "meta", "ads_analytics", "publisher_sdk"}) {
        if (!fs::exists(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            const std::string text = Read(entry.path());
            for (const auto& [marker, kind] : markers) {
                const std::string m = marker;
                for (size_t at = text.find(m); at != std::string::npos; at = text.find(m, at + 1)) {
                    const size_t begin = at + m.size(), end = text.find('"', begin);
                    if (end != std::string::npos) out.emplace(kind, text.substr(begin, end - begin));
                }
            }
        }
    }
    return out;
}

TEST(AssetFiles, EveryNamedSpriteAndClipResolvesToAFile) {
    const nlohmann::json sprites = Manifest("Sprites/manifest.json");
    const nlohmann::json clips = Manifest("Audio/manifest.json");
    ASSERT_TRUE(sprites.is_object() && sprites.contains("sprites"));
    ASSERT_TRUE(clips.is_object() && clips.contains("clips"));

    std::map<std::string, std::vector<fs::path>> wavs;  // clip name -> files
    for (const auto& entry : fs::recursive_directory_iterator(kAssets))
        if (entry.path().extension() == ".wav") wavs[entry.path().stem().string()].push_back(entry.path());

    std::vector<std::string> unresolved;
    for (const auto& [path, e] : sprites["sprites"].items()) {
        const std::string texture = e.value("texture", path);
        const auto [w, h] = PngSize(kAssets / (texture + ".png"));
        const double right = e.value("x", 0.0) + e.value("width", 0.0), top = e.value("y", 0.0) + e.value("height", 0.0);
        if (w == 0) unresolved.push_back("sprite " + path + ": no image " + texture + ".png");
        else if (right > w || top > h) unresolved.push_back("sprite " + path + ": larger than " + texture + ".png");
    }
    for (const auto& [path, e] : clips["clips"].items()) {
        const std::string name = fs::path(path).filename().string();
        auto it = wavs.find(name);
        if (it == wavs.end()) unresolved.push_back("clip " + path + ": no file " + name + ".wav");
        else if (it->second.size() > 1) unresolved.push_back("clip " + path + ": more than one " + name + ".wav");
    }
    for (const auto& [kind, path] : NamesInCode()) {
        const nlohmann::json& table = kind == "sprite" ? sprites["sprites"] : clips["clips"];
        if (!table.contains(path)) unresolved.push_back(kind + " " + path + ": named in the code, not in the manifest");
    }
    std::string list;
    for (const auto& u : unresolved) list += "\n  " + u;
    EXPECT_TRUE(unresolved.empty()) << "Sprites and clips that do not resolve to a file:" << list;
    EXPECT_FALSE(NamesInCode().empty());  // the scan finds the app's own clips
}

/// The portrait sprites the levels name: each level source's cast sprites, and for each seated
/// character of a shipped level or story the portrait folders the game looks in.
TEST(AssetFiles, EveryCharacterOfAShippedLevelHasAPortrait) {
    const nlohmann::json sprites = Manifest("Sprites/manifest.json");
    ASSERT_TRUE(sprites.is_object() && sprites.contains("sprites"));
    const nlohmann::json& table = sprites["sprites"];
    std::vector<std::string> missing;
    size_t seats = 0;
    for (const char* folder : {"Level", "Stories"}) {
        for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
            const nlohmann::json level = nlohmann::json::parse(Read(entry.path()), nullptr, false);
            if (!level.is_object()) continue;  // the level checker reports unreadable levels
            const nlohmann::json seatList = level.value("seats", nlohmann::json::array());
            for (const auto& seat : seatList) {
                const std::string who = seat.value("character", "");
                if (who.empty()) continue;  // a trap seat
                ++seats;
                bool found = false;
                for (const char* dir : {"Character/NorChar/", "Character/SpeChar/", "Character/StoryChar/"})
                    found = found || table.contains(dir + who);
                if (!found) missing.push_back(entry.path().filename().string() + ": " + who);
            }
        }
    }
    const fs::path sources = kSource / "tools" / "levels" / "src";
    if (fs::exists(sources))
        for (const auto& entry : fs::directory_iterator(sources)) {
            const nlohmann::json src = nlohmann::json::parse(Read(entry.path()), nullptr, false);
            if (!src.is_object()) continue;
            const nlohmann::json cast = src.value("cast", nlohmann::json::object());
            for (const auto& [who, e] : cast.items())
                if (!table.contains(e.value("sprite", "")))
                    missing.push_back(entry.path().filename().string() + ": " + who + " -> " + e.value("sprite", ""));
        }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "Characters without a portrait sprite:" << list;
    EXPECT_GT(seats, 0u);
}

}  // namespace
