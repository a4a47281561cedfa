#pragma once
// Level assets: campaign levels "Level/L{n}" and story chapters "Stories/<chapter>" are JSON
// level descriptions under the asset folder (Level/L1.json, ...), read into a template:
//
//     { "intervalTriggerRelax": 5, "ClueJSON": "<design copy of the clue entry>",
//       "emojiCorrect": ["Correct_Emoji_1", "Correct_Emoji_2", "Correct_Emoji_3"],
//       "emojiWrong": ["Wrong_Emoji_1", "Wrong_Emoji_2"],
//       "seats": [ { "name": "Seat_1", "x": -1.5, "y": 0, "character": "Anna", "isEmpty": true } ] }
//
// The root carries LevelControl; each seat is a node with Seat and a circle collider (radius
// 0.5 unless "radius" says otherwise) on the seat layer, with the children Holder (its own
// design picture and the avatar child "Ava"), nameGroup/nameLb, emojiGroup, hintGroup and
// avaAnim, and the decoration SeatMark (the seat's own art "UI/Board/SeatMark", drawn under
// the character). A seat's "character" names its avatar sprite (found under "Character/NorChar/",
// "SpeChar/" or "StoryChar/", else an image-less sprite of that name); "" makes a trap seat.
// Seat::Character is set from the data here, so the level's name-to-seat map is right
// whichever Start runs first. The emoji lists name the templates of the two selectors.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board2d/sprite.hpp"
#include "engine/json/json.hpp"
#include "engine/scene/resources.hpp"

struct LevelSeatDesc {
    std::string name;
    float x = 0;
    float y = 0;
    std::string character;
    bool isEmpty = false;
    float radius = 0.5f;
    ZG_JSON_FIELDS(LevelSeatDesc, name, x, y, character, isEmpty, radius)
};

struct LevelDesc {
    float intervalTriggerRelax = 5;
    std::string ClueJSON;
    std::vector<std::string> emojiCorrect;
    std::vector<std::string> emojiWrong;
    std::vector<LevelSeatDesc> seats;
    ZG_JSON_FIELDS(LevelDesc, intervalTriggerRelax, ClueJSON, emojiCorrect, emojiWrong, seats)
};

class LevelAsset {
public:
    /// Registers the provider of "Level/..." and "Stories/..." with Resources, for this service
    /// world and every later one. Safe to call again.
    static void InstallProvider();
    /// The template of a level description; none (with an error naming `name`) when it is malformed.
    static std::shared_ptr<eng::TemplateAsset> Build(const std::string& name, std::string_view json);
    /// The avatar sprite of `character` from the three character folders, else an image-less one.
    static std::shared_ptr<eng::Sprite> CharacterSprite(const std::string& character);
};
