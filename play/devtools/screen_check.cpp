/*
 * Loads packaged levels without starting them and checks that the names marked up in their clues
 * are seats. A button starts a run: BeginRun empties the level root and returns an inactive
 * holder, then CheckLevel puts each level under it and applies the three tag checks to each clue.
 * These checks read `ins` and `levelCur`, so both have to be set before them. A finding is logged
 * and passed up as false, which withholds the closing message.
 */
#include "play/devtools/screen_check.hpp"

#if ZG_DEVELOPER_TOOLS

#include <optional>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "play/devtools/packaged_levels.hpp"
#include "play/flow/game_manager.hpp"
#include "play/play_widgets.hpp"
#include "play/puzzle/ui_story_text.hpp"
#include "player/localisation/localization.hpp"

namespace {

std::string Text(const eng::Handle<eng::InputField>& field) {
    const eng::InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

std::unique_ptr<eng::Node> BuildScreenCheck() {
    namespace w = play::widgets;
    auto root = eng::Node::CreateDetached("ScreenCheck");
    root->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* screen = root->AddComponent<ScreenCheck>();
    screen->from = w::Field(root.get(), "from", {0, 400}, "from");
    screen->to = w::Field(root.get(), "to", {0, 280}, "to");
    w::Button(root.get(), "checkCampaignBtn", {0, 140}, "Check Campaign", screen, &ScreenCheck::OnCheckCampaign);
    screen->storyName = w::Field(root.get(), "storyName", {0, -60}, "story");
    w::Button(root.get(), "checkStoryBtn", {0, -200}, "Check Story", screen, &ScreenCheck::OnCheckStory);
    return root;
}

}  // namespace

void ScreenCheck::RegisterTemplate() { eng::Resources::RegisterTemplate("UI/Screens/ScreenCheck", BuildScreenCheck); }

eng::Node* ScreenCheck::BeginRun() {
    characters.Clear();
    characterClues.Clear();
    GameManager* manager = GameManager::GameManagerInstance.GetLive();
    eng::Node* root = manager ? manager->LevelRoot() : nullptr;
    if (!root) {
        eng::Log::Error("ScreenCheck: there is no level root to load the levels under");
        return nullptr;
    }
    // The old children go before the holder is created, so this loop cannot take the new holder
    // with them.
    for (eng::Node* child : root->Children()) eng::Destroy(child);
    eng::Log::Info("Start Checking...");
    // The checked levels sleep under an inactive node: none of them starts or takes the screen.
    eng::Node* holder = root->CreateChild("CheckedLevels");
    holder->SetActive(false);
    return holder;
}

void ScreenCheck::CheckCampaign() {
    // The run begins before the fields are read, so even a refused range has emptied the level
    // root and cleared the name sets.
    eng::Node* holder = BeginRun();
    if (!holder) return;
    const std::optional<int> first = devtools::ParseInt(Text(from));
    const std::optional<int> last = devtools::ParseInt(Text(to));
    // Equal bounds are accepted: from 5 to 5 checks level 5 alone.
    if (!first || !last || *last < *first) {
        eng::Log::Error("Đầu vào sai, from và to không được trống, from phải nhỏ hơn to");
        return;
    }
    bool sound = true;
    for (int i = *first; i <= *last; ++i) {
        levelCur = std::to_string(i);
        // CheckLevel stands left of the && so that it runs even after an earlier level had a
        // finding; the other way round, the first finding would skip the remaining levels.
        sound = CheckLevel(holder, "Level/L" + levelCur, "Clue_L" + levelCur) && sound;
    }
    if (sound) eng::Log::Info("Check Done!!!!!!");
}

void ScreenCheck::CheckStory() {
    eng::Node* holder = BeginRun();
    if (!holder) return;
    const std::string name = Text(storyName);
    if (name.empty()) {
        eng::Log::Error("Đầu vào sai");
        return;
    }
    levelCur = name;
    if (CheckLevel(holder, "Stories/" + name, "Clue_" + name)) eng::Log::Info("Check Done!!!!!!");
}

bool ScreenCheck::CheckLevel(eng::Node* holder, const std::string& path, const std::string& key) {
    // The lookup comes first, so a typed name that is not in the packaged list never reaches the
    // template loader.
    eng::Node* level = devtools::PackagedLevels::Contains(path) ? eng::Resources::InstantiateTemplate(path, holder) : nullptr;
    ins = level ? level->GetComponent<LevelControl>() : nullptr;
    // One test covers a path that is not packaged, a template that gave no node and a node without
    // a LevelControl.
    if (!ins.Get()) {
        eng::Log::Error("Level " + levelCur + " error level: -" + path + " is not a packaged level");
        return false;
    }
    // The level sleeps under the inactive holder and does not start by itself, so its seats are
    // requested here, before CheckSeatName looks names up in SeatDics.
    ins->GetSeats();
    const std::optional<ClueConfig> clues = LevelControl::ParseClues(key, Localization::Get(key));
    if (!clues) {
        eng::Log::Error("Level " + levelCur + " error clue: -" + key + " is missing or is not a clue list");
        return false;
    }
    bool sound = true;
    for (const std::string& clue : clues->Clues) {
        for (auto check : {&ScreenCheck::CheckNameAn, &ScreenCheck::CheckNamePuzzle, &ScreenCheck::CheckNameClue}) {
            // A fresh string for each check keeps one check's message from being logged again for
            // the next. A check that meets several unknown names leaves the last one in it.
            std::string error;
            (this->*check)(clue, error);
            if (error.empty()) continue;
            eng::Log::Error(error);
            sound = false;
        }
    }
    return sound;
}

void ScreenCheck::CheckSeatName(const std::string& clueCode, const std::string& name, const char* kind,
                                std::string& error) {
    const LevelControl* level = ins.Get();
    // A known seat leaves `error` untouched, so a valid name does not erase the finding of an
    // earlier one in the same clue.
    if (level && level->SeatDics().contains(name)) return;
    error = "Level " + levelCur + kind + clueCode + "--" + name + " not seat";
}

void ScreenCheck::CheckNameAn(const std::string& clueCode, std::string& error) {
    const std::optional<eng::RegexMatch> first = UIStoryText::NameAnPattern().Match(clueCode);
    if (!first) return;
    const std::string value = first->Value();
    size_t start = 0;
    // The loop has no condition because the last name has no comma after it: for "Ann,Bob" the
    // first pass takes "Ann" and sets start to 4, the second finds no comma, takes "Bob" and
    // breaks. Blanks around a comma stay part of the name.
    for (size_t comma = value.find(',');; comma = value.find(',', start)) {
        const std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        characters.Add(name);
        CheckSeatName(clueCode, name, " error name an: -", error);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void ScreenCheck::CheckNamePuzzle(const std::string& clueCode, std::string& error) {
    for (const eng::RegexMatch& m : UIStoryText::NamePattern().Matches(clueCode)) {
        characters.Add(m.Value());
        CheckSeatName(clueCode, m.Value(), " error name: -", error);
    }
}

void ScreenCheck::CheckNameClue(const std::string& clueCode, std::string& error) {
    for (const eng::RegexMatch& m : UIStoryText::NameCluePattern().Matches(clueCode)) {
        // These names go into a set of their own, apart from the names to place that the other two
        // checks collect.
        characterClues.Add(m.Value());
        CheckSeatName(clueCode, m.Value(), " error name clue: -", error);
    }
}

#endif
