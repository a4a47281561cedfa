/*
 * Turns the JSON text of a level or chapter into a node tree that can be instantiated like another
 * template. The path check in FromFile decides which requests are served; it reads the file and
 * passes the text to Build, which parses it, creates a detached root and adds one seat subtree per
 * description. All seats share the same two emoji selectors and the same layer, gathered once in
 * SeatParts. The tree stays detached until the finished TemplateAsset takes ownership of the root.
 */
#include "play/puzzle/level_asset.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/board2d/collider2d.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/text.hpp"
#include "play/puzzle/ava_anim_control.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/play_settings.hpp"
#include "play/puzzle/seat.hpp"
#include "ui_framework/helpers/template_selector.hpp"

namespace {

constexpr float kStandInPixels = 100;
constexpr const char* kSeatMark = "UI/Board/SeatMark";

// The templates are bare detached nodes that carry just a name, and they keep the order of the
// list, so index 0 is the first name given. An empty list gives a selector without templates
// rather than a null pointer.
std::shared_ptr<TemplateSelector> MakeSelector(const std::vector<std::string>& names) {
    auto selector = std::make_shared<TemplateSelector>();
    for (const std::string& name : names) {
        auto root = eng::Node::CreateDetached(name);
        selector->templates.push_back(std::make_shared<eng::TemplateAsset>(std::move(root)));
    }
    return selector;
}

struct SeatParts {
    std::shared_ptr<TemplateSelector> correct, wrong;
    int layer = 0;
};

eng::Node* Child(eng::Node* parent, const char* name) { return parent->CreateChild(name); }

void BuildSeat(eng::Node* root, const LevelSeatDesc& desc, size_t index, const SeatParts& parts) {
    // An unnamed seat is numbered from one, so index 0 becomes "Seat_1". The temporary string
    // behind c_str() lives until the end of this full expression, which covers the Child call;
    // keeping the pointer for a later line would leave it dangling.
    eng::Node* node = Child(root, desc.name.empty() ? ("Seat_" + std::to_string(index + 1)).c_str() : desc.name.c_str());
    node->SetLocalPosition(eng::Vec3{desc.x, desc.y, 0});
    node->SetLayer(parts.layer);
    auto* collider = node->AddComponent<eng::CircleCollider2D>();
    collider->radius = desc.radius;

    // The seat drawn on the board under its character (a decoration; empty seats show it alone).
    auto* mark = Child(node, "SeatMark")->AddComponent<eng::SpriteRenderer>();
    mark->sprite = eng::Resources::Load<eng::Sprite>(kSeatMark);
    mark->sortingOrder = -1;

    // Holder and Ava receive the same sprite. With an empty character it stays null, and
    // Seat::Start treats an avatar without a sprite as a trap.
    std::shared_ptr<eng::Sprite> sprite;
    if (!desc.character.empty()) sprite = LevelAsset::CharacterSprite(desc.character);
    eng::Node* holder = Child(node, "Holder");
    holder->AddComponent<eng::SpriteRenderer>()->sprite = sprite;  // the design picture
    auto* ava = Child(holder, "Ava")->AddComponent<eng::SpriteRenderer>();
    ava->sprite = sprite;
    eng::Node* nameGroup = Child(node, "nameGroup");
    auto* nameLb = Child(nameGroup, "nameLb")->AddComponent<eng::Text>();
    eng::Node* emojiGroup = Child(node, "emojiGroup");
    eng::Node* hintGroup = Child(node, "hintGroup");
    hintGroup->SetActive(false);
    auto* anim = Child(node, "avaAnim")->AddComponent<AvaAnimControl>();

    auto* seat = node->AddComponent<Seat>();
    seat->Character = desc.character;
    seat->isEmpty = desc.isEmpty;
    seat->Holder = holder;
    seat->AvaSpriteRenderer = ava;
    seat->nameLb = nameLb;
    seat->nameGroup = nameGroup;
    seat->emojiGroup = emojiGroup;
    seat->hintGroup = hintGroup;
    seat->avaAnim = anim;
    seat->emojiSelectorCorrect = parts.correct;
    seat->emojiSelectorWrong = parts.wrong;
}

std::shared_ptr<eng::Asset> FromFile(std::string_view path) {
    if (!path.starts_with("Level/") && !path.starts_with("Stories/")) return nullptr;
    const std::filesystem::path file = eng::Resources::AssetFolder() / (std::string(path) + ".json");
    // The error_code overload makes a missing or unreadable path count as "not a file" instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return LevelAsset::Build(std::string(path), text.str());
}

}  // namespace

void LevelAsset::InstallProvider() { eng::Resources::InstallProvider("levels", FromFile); }

// The folders are tried in the listed order and the first hit wins. The fallback sprite must carry
// the character's name, because Seat::Start later takes Character from the sprite's name; a
// nameless one would break the match between character and seat.
std::shared_ptr<eng::Sprite> LevelAsset::CharacterSprite(const std::string& character) {
    for (const char* folder : {"Character/NorChar/", "Character/SpeChar/", "Character/StoryChar/"})
        if (auto sprite = eng::Resources::Load<eng::Sprite>(folder + character)) return sprite;
    return eng::Sprite::Create(character, eng::Rect(0, 0, kStandInPixels, kStandInPixels));
}

std::shared_ptr<eng::TemplateAsset> LevelAsset::Build(const std::string& name, std::string_view json) {
    const std::optional<LevelDesc> desc = eng::FromJsonText<LevelDesc>(json);
    if (!desc) {
        eng::Log::Error("LevelAsset: \"" + name + "\" is not a level description");
        return nullptr;
    }
    // The root node is named by the last path segment while the asset keeps the full path:
    // "Level/L1" gives the node "L1" and the asset "Level/L1". A name without a slash is used
    // whole for both.
    const size_t slash = name.find_last_of('/');
    auto root = eng::Node::CreateDetached(slash == std::string::npos ? name : name.substr(slash + 1));
    auto* control = root->AddComponent<LevelControl>();
    control->intervalTriggerRelax = desc->intervalTriggerRelax;
    control->ClueJSON = desc->ClueJSON;
    const SeatParts parts{MakeSelector(desc->emojiCorrect), MakeSelector(desc->emojiWrong), PlaySettings::SeatLayer()};
    for (size_t i = 0; i < desc->seats.size(); ++i) BuildSeat(root.get(), desc->seats[i], i, parts);
    auto asset = std::make_shared<eng::TemplateAsset>(std::move(root));
    asset->SetName(name);
    return asset;
}
