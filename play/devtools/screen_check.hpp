#pragma once
// ScreenCheck: the level designers' clue checker (developer builds only). It loads packaged
// levels, reads the clue rows the game reads for them (the clue table's "Clue_L{n}" or
// "Clue_" + chapter) and checks that every name of their mark-up is a seat of that level,
// logging one error per finding:
//
//   "Level " + label + " error name an: -" + clue + "--" + name + " not seat"   (<nameAn=...>)
//   "Level " + label + " error name: -" ...                                     (<name=...>)
//   "Level " + label + " error name clue: -" ...                                (<nameClue=...>)
//
// A level that is not packaged, or whose row is missing or not a clue list, is a finding too.
// "Check Done!!!!!!" is logged after a run without findings. The checked levels stay, asleep,
// under the level root until the next check or level load empties it.

#if ZG_DEVELOPER_TOOLS

#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/name_set.hpp"
#include "ui_framework/screens/screen_base.hpp"

class ScreenCheck : public Zembra::GUI::ScreenBase {
public:
    /// Names to place found by the last run (nameAn and name tags).
    NameSet characters;
    /// Names found in nameClue tags by the last run.
    NameSet characterClues;
    /// The first and last campaign level number to check.
    eng::Handle<eng::InputField> from;
    eng::Handle<eng::InputField> to;
    /// The story chapter to check.
    eng::Handle<eng::InputField> storyName;
    /// The level being checked.
    eng::Handle<LevelControl> ins;
    /// The level's label in the messages: its number or its chapter name.
    std::string levelCur;

    void OnCheckCampaign() { CheckCampaign(); }
    void OnCheckStory() { CheckStory(); }
    /// Checks the campaign levels `from` to `to`.
    void CheckCampaign();
    /// Checks the chapter `storyName`.
    void CheckStory();

    /// The first nameAn tag of `clueCode`: each of its names that is no seat sets `error`.
    void CheckNameAn(const std::string& clueCode, std::string& error);
    /// Every name tag of `clueCode`.
    void CheckNamePuzzle(const std::string& clueCode, std::string& error);
    /// Every nameClue tag of `clueCode`.
    void CheckNameClue(const std::string& clueCode, std::string& error);

    /// Registers the template "UI/Screens/ScreenCheck".
    static void RegisterTemplate();

private:
    /// Empties the level root, clears the name sets and logs the start; null without a level root.
    eng::Node* BeginRun();
    /// Checks the level `path` against the clue row `key`; false when there was a finding.
    bool CheckLevel(eng::Node* holder, const std::string& path, const std::string& key);
    /// Sets `error` for `name` when it is no seat of `ins`.
    void CheckSeatName(const std::string& clueCode, const std::string& name, const char* kind, std::string& error);
};

#endif
