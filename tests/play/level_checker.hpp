#pragma once
// The level checker: proves a shipped level fair. It reads the level description as the game
// ships it (its seats and the design copy of its facts), reads the level's clue entry from the
// clue table in every language, parses every clue with the game's own mark-up parser, and checks
// that
//   - every clue is what its fact renders to from the hand-written template of its kind and
//     language (tools/levels/clue_templates.json), a seat to fill named with <name=...>, a
//     prefilled one with <nameClue=...>, each inside a link on the name;
//   - every character a clue names sits in the level, and every seat to fill is named by a clue
//     (so its card is dealt);
//   - every fact holds of the seating the seats hold, and no other seating of the characters to
//     place on the empty seats (trap seats included) satisfies all facts.
// The facts speak of the board as drawn: rows are the seats at one height (top row first),
// columns the seats at one x; "side by side" is the next seat of the same row.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "engine/scene/scene.hpp"
#include "play/puzzle/level_asset.hpp"
#include "play/puzzle/ui_story_text.hpp"
#include "player/config/config_records.hpp"
#include "player/localisation/localization.hpp"

namespace levelcheck {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Fact = std::vector<std::string>;  // kind, then the characters it names

inline std::string Describe(const Fact& f) {
    std::string out = f.empty() ? "(empty)" : f[0] + "(";
    for (size_t i = 1; i < f.size(); ++i) out += (i > 1 ? ", " : "") + f[i];
    return out + ")";
}

/// The clue templates: arity per kind, one text per kind and language.
struct Templates {
    std::map<std::string, size_t> arity;
    std::map<std::string, std::map<std::string, std::string>> text;  // language → kind → template

    static std::optional<Templates> Load(const std::filesystem::path& path) {
        const auto json = eng::ParseJson(ReadFile(path));
        if (!json || !json->is_object() || !json->contains("kinds") || !json->contains("languages")) return std::nullopt;
        Templates t;
        for (const auto& [kind, n] : (*json)["kinds"].items()) t.arity[kind] = n.get<size_t>();
        for (const auto& [lang, kinds] : (*json)["languages"].items())
            for (const auto& [kind, text] : kinds.items()) t.text[lang][kind] = text.get<std::string>();
        return t;
    }
};

struct Seat {
    std::string name, character;
    float x = 0, y = 0;
    bool isEmpty = false;
    int row = 0, col = 0;
};

/// A level read back from its shipped description.
struct Level {
    std::string asset;
    std::vector<Seat> seats;
    std::vector<Fact> facts;
    int rows = 0;
    std::map<int, std::pair<int, int>> rowEnds;  // row → first and last column with a seat

    int SeatOf(const std::string& character) const {
        for (size_t i = 0; i < seats.size(); ++i)
            if (seats[i].character == character) return static_cast<int>(i);
        return -1;
    }
    bool Prefilled(const std::string& character) const {
        const int s = SeatOf(character);
        return s >= 0 && !seats[static_cast<size_t>(s)].isEmpty;
    }
};

inline std::string ParseLevel(const std::string& asset, const std::string& text, Level& out);

/// Reads `asset` ("Level/L5") from the asset folder as the game loads it; an error text when it cannot.
inline std::string ReadLevel(const std::string& asset, Level& out) {
    const std::string text = ReadFile(eng::Resources::AssetFolder() / (asset + ".json"));
    if (text.empty()) return asset + ": no level description";
    if (!LevelAsset::Build(asset, text)) return asset + ": the game does not load the description";
    return ParseLevel(asset, text, out);
}

/// Reads a level description's seats and facts (the board's rows and columns from the seats).
inline std::string ParseLevel(const std::string& asset, const std::string& text, Level& out) {
    const auto json = eng::ParseJson(text);
    if (!json || !json->contains("seats") || !json->contains("facts")) return asset + ": no seats or no facts";
    out.asset = asset;
    for (const auto& s : (*json)["seats"]) {
        Seat seat;
        seat.name = s.value("name", "");
        seat.character = s.value("character", "");
        seat.x = s.value("x", 0.0f);
        seat.y = s.value("y", 0.0f);
        seat.isEmpty = s.value("isEmpty", false);
        out.seats.push_back(seat);
    }
    for (const auto& f : (*json)["facts"]) out.facts.push_back(f.get<Fact>());
    // Rows by height (top first) and columns by x, as a player reads the board.
    std::vector<float> ys, xs;
    auto index = [](std::vector<float>& v, float value, bool descending) {
        std::sort(v.begin(), v.end(), [&](float a, float b) { return descending ? a > b : a < b; });
        for (size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i] - value) < 1e-3f) return static_cast<int>(i);
        return -1;
    };
    for (const Seat& s : out.seats) {
        if (std::none_of(ys.begin(), ys.end(), [&](float y) { return std::fabs(y - s.y) < 1e-3f; })) ys.push_back(s.y);
        if (std::none_of(xs.begin(), xs.end(), [&](float x) { return std::fabs(x - s.x) < 1e-3f; })) xs.push_back(s.x);
    }
    for (Seat& s : out.seats) {
        s.row = index(ys, s.y, true);
        s.col = index(xs, s.x, false);
        auto [it, fresh] = out.rowEnds.try_emplace(s.row, s.col, s.col);
        it->second.first = std::min(it->second.first, s.col);
        it->second.second = std::max(it->second.second, s.col);
    }
    out.rows = static_cast<int>(ys.size());
    std::set<std::string> cast;
    for (const Seat& s : out.seats)
        if (!s.character.empty() && !cast.insert(s.character).second) return asset + ": two seats of " + s.character;
    return "";
}

enum class Kind { LeftOf, RightOf, NextTo, NotNextTo, Between, RowEnd, TopRow, MiddleRow, BottomRow, SameRow, Above, Corner, Unknown };

inline Kind KindOf(const std::string& k) {
    static const std::map<std::string, Kind> kinds = {
        {"left_of", Kind::LeftOf},   {"right_of", Kind::RightOf},     {"next_to", Kind::NextTo},
        {"not_next_to", Kind::NotNextTo}, {"between", Kind::Between}, {"row_end", Kind::RowEnd},
        {"top_row", Kind::TopRow},   {"middle_row", Kind::MiddleRow}, {"bottom_row", Kind::BottomRow},
        {"same_row", Kind::SameRow}, {"above", Kind::Above},          {"corner", Kind::Corner}};
    const auto it = kinds.find(k);
    return it == kinds.end() ? Kind::Unknown : it->second;
}

/// Whether a fact of `kind` holds when the characters it names sit on the seats `at` (indices).
inline bool Holds(const Level& level, Kind kind, const int* at) {
    auto seat = [&](int i) -> const Seat& { return level.seats[static_cast<size_t>(at[i])]; };
    auto adjacent = [&](const Seat& a, const Seat& b) { return a.row == b.row && std::abs(a.col - b.col) == 1; };
    auto rowEnd = [&](const Seat& a) {
        const auto& e = level.rowEnds.at(a.row);
        return a.col == e.first || a.col == e.second;
    };
    switch (kind) {
    case Kind::LeftOf: return seat(0).row == seat(1).row && seat(0).col == seat(1).col - 1;
    case Kind::RightOf: return seat(0).row == seat(1).row && seat(0).col == seat(1).col + 1;
    case Kind::NextTo: return adjacent(seat(0), seat(1));
    case Kind::NotNextTo: return !adjacent(seat(0), seat(1));
    case Kind::Between: return adjacent(seat(0), seat(1)) && adjacent(seat(0), seat(2)) && at[1] != at[2];
    case Kind::RowEnd: return rowEnd(seat(0));
    case Kind::TopRow: return seat(0).row == 0;
    case Kind::MiddleRow: return level.rows == 3 && seat(0).row == 1;
    case Kind::BottomRow: return seat(0).row == level.rows - 1;
    case Kind::SameRow: return seat(0).row == seat(1).row;
    case Kind::Above: return seat(0).col == seat(1).col && seat(0).row == seat(1).row - 1;
    case Kind::Corner: return (seat(0).row == 0 || seat(0).row == level.rows - 1) && rowEnd(seat(0));
    case Kind::Unknown: break;
    }
    return false;
}

inline bool Holds(const Level& level, const Fact& f, const std::vector<int>& at) { return Holds(level, KindOf(f[0]), at.data()); }

/// Backtracking over the empty seats: every seating (up to `limit`) of the characters to place
/// on distinct empty seats, trap seats included, under which every fact holds. Characters are
/// placed in an order that keeps each next one tied by facts to those already placed, and each
/// fact is tested as soon as the last character it names sits.
class Solver {
public:
    explicit Solver(const Level& level) : level_(level) {
        std::map<std::string, int> fixed;
        std::vector<std::string> free;
        for (size_t i = 0; i < level.seats.size(); ++i) {
            const Seat& s = level.seats[i];
            if (!s.isEmpty) fixed[s.character] = static_cast<int>(i);
            if (!s.isEmpty) continue;
            empty_.push_back(static_cast<int>(i));
            if (!s.character.empty()) free.push_back(s.character);
        }
        OrderMovers(level, free, fixed);
        due_.resize(movers_.size());
        for (const Fact& f : level.facts) {
            Check c{KindOf(f[0]), {-1, -1, -1}, {0, 0, 0}};
            int last = -1;
            for (size_t i = 1; i < f.size() && i <= 3; ++i) {
                const auto m = std::find(movers_.begin(), movers_.end(), f[i]);
                if (m != movers_.end()) {
                    c.mover[i - 1] = static_cast<int>(m - movers_.begin());
                    last = std::max(last, c.mover[i - 1]);
                } else {
                    c.mover[i - 1] = -1;
                    c.seat[i - 1] = fixed.count(f[i]) ? fixed.at(f[i]) : 0;
                }
            }
            if (last >= 0) due_[static_cast<size_t>(last)].push_back(c);
        }
    }

    const std::vector<std::string>& Movers() const { return movers_; }

    /// Seatings found, each the seat index per mover (in `Movers()` order).
    std::vector<std::vector<int>> Solve(size_t limit) {
        found_.clear();
        used_.assign(level_.seats.size(), false);
        current_.assign(movers_.size(), -1);
        Step(0, limit);
        return found_;
    }

private:
    struct Check {
        Kind kind;
        int mover[3];  // mover index per named character, -1 for a prefilled one
        int seat[3];   // the seat of a prefilled one
    };

    // Greedy: the character named by most facts first, then always the one with most facts tying
    // it to characters already placed or prefilled.
    void OrderMovers(const Level& level, std::vector<std::string> free, const std::map<std::string, int>& fixed) {
        std::set<std::string> placed;
        for (const auto& [who, seat] : fixed) placed.insert(who);
        while (!free.empty()) {
            auto score = [&](const std::string& m) {
                int tied = 0, all = 0;
                for (const Fact& f : level.facts) {
                    if (std::find(f.begin() + 1, f.end(), m) == f.end()) continue;
                    ++all;
                    tied += std::any_of(f.begin() + 1, f.end(), [&](const std::string& w) { return placed.count(w) > 0; });
                }
                return tied * 100 + all;
            };
            auto best = std::max_element(free.begin(), free.end(),
                                         [&](const auto& a, const auto& b) { return score(a) < score(b); });
            movers_.push_back(*best);
            placed.insert(*best);
            free.erase(best);
        }
    }

    bool Passes(size_t i) const {
        for (const Check& c : due_[i]) {
            int at[3];
            for (int k = 0; k < 3; ++k) at[k] = c.mover[k] >= 0 ? current_[static_cast<size_t>(c.mover[k])] : c.seat[k];
            if (!Holds(level_, c.kind, at)) return false;
        }
        return true;
    }

    void Step(size_t i, size_t limit) {
        if (found_.size() >= limit) return;
        if (i == movers_.size()) {
            found_.push_back(current_);
            return;
        }
        for (int s : empty_) {
            if (used_[static_cast<size_t>(s)]) continue;
            current_[i] = s;
            if (Passes(i)) {
                used_[static_cast<size_t>(s)] = true;
                Step(i + 1, limit);
                used_[static_cast<size_t>(s)] = false;
            }
            current_[i] = -1;
        }
    }

    const Level& level_;
    std::vector<std::string> movers_;
    std::vector<int> empty_;
    std::vector<std::vector<Check>> due_;
    std::vector<std::vector<int>> found_;
    std::vector<bool> used_;
    std::vector<int> current_;
};

inline std::string Markup(const Level& level, const std::string& who) {
    const char* tag = level.Prefilled(who) ? "nameClue" : "name";
    return "<link=" + who + "><" + tag + "=" + who + "></link>";
}

inline std::string Render(const Templates& t, const std::string& language, const Level& level, const Fact& f) {
    std::string text = t.text.at(language).at(f[0]);
    for (size_t i = 1; i < f.size(); ++i) {
        const std::string slot = "{" + std::to_string(i - 1) + "}";
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at))
            text.replace(at, slot.size(), Markup(level, f[i]));
    }
    return text;
}

/// The facts against the board: each well formed, naming characters of the level, true of the
/// seating held, and together leaving no second seating.
inline std::string CheckFacts(const Level& level, const Templates& t) {
    const std::string& name = level.asset;
    if (level.facts.empty()) return name + ": no facts";
    for (size_t i = 0; i < level.facts.size(); ++i) {
        const Fact& f = level.facts[i];
        const std::string which = name + ": fact " + std::to_string(i + 1) + " " + Describe(f);
        if (f.empty() || !t.arity.count(f[0]) || f.size() != 1 + t.arity.at(f[0])) return which + " is malformed";
        for (size_t w = 1; w < f.size(); ++w)
            if (f[w].empty() || level.SeatOf(f[w]) < 0) return which + " names " + f[w] + ", who has no seat";
        std::vector<int> at;
        for (size_t w = 1; w < f.size(); ++w) at.push_back(level.SeatOf(f[w]));
        if (!Holds(level, f, at)) return which + " is false of the seating the seats hold";
    }
    Solver solver(level);
    const auto found = solver.Solve(2);
    std::vector<int> held;
    for (const std::string& m : solver.Movers()) held.push_back(level.SeatOf(m));
    for (const auto& seating : found) {
        if (seating == held) continue;
        std::string text = name + ": a second seating satisfies every fact:";
        for (size_t m = 0; m < seating.size(); ++m)
            text += " " + solver.Movers()[m] + "@" + level.seats[static_cast<size_t>(seating[m])].name;
        return text;
    }
    if (found.empty()) return name + ": no seating satisfies the facts";
    return "";
}

/// The clue entry `key` in every language of the tables, parsed by the game's mark-up parser
/// (`probe` is a UIStoryText used for the parse alone), against the facts.
inline std::string CheckClues(const Level& level, const Templates& t, const std::string& key, UIStoryText* probe) {
    const std::string& name = level.asset;
    const auto& languages = Localization::knownLanguages();
    if (!languages || languages->empty()) return "no clue table";
    std::set<std::string> dealt;
    for (const std::string& language : *languages) {
        if (!t.text.count(language)) return "no clue templates in " + language;
        Localization::SelectLanguage(language);
        if (!Localization::Exists(key)) return name + ": no clue row " + key;
        const auto config = eng::FromJsonText<ClueConfig>(Localization::Get(key));
        if (!config) return name + ": " + key + " in " + language + " is not a clue entry";
        if (config->Clues.size() != level.facts.size())
            return name + ": " + key + " in " + language + " has " + std::to_string(config->Clues.size()) +
                   " clues for " + std::to_string(level.facts.size()) + " facts";
        for (size_t i = 0; i < config->Clues.size(); ++i) {
            const Fact& f = level.facts[i];
            const std::string which = name + ": fact " + std::to_string(i + 1) + " " + Describe(f) + " in " + language;
            const std::string& clue = config->Clues[i];
            if (clue != Render(t, language, level, f)) return which + " reads \"" + clue + "\", not what the fact renders to";
            probe->characters.Clear();
            probe->characterClues.Clear();
            probe->Parse(clue);
            if (probe->stringBuilder.find("<name") != std::string::npos) return which + " shows a name tag";
            for (const NameSet* set : {&probe->characters, &probe->characterClues})
                for (const std::string& who : *set) {
                    if (level.SeatOf(who) < 0) return which + " names " + who + ", who has no seat";
                    if (std::find(f.begin() + 1, f.end(), who) == f.end()) return which + " names " + who + " beyond its fact";
                }
            for (const std::string& who : probe->characters) {
                if (level.Prefilled(who)) return which + " deals a card for " + who + ", whose seat is prefilled";
                dealt.insert(who);
            }
        }
    }
    Localization::SelectLanguage(languages->front());
    for (const Seat& s : level.seats)
        if (s.isEmpty && !s.character.empty() && !dealt.count(s.character))
            return name + ": no clue names " + s.character + ", whose seat is to fill";
    return "";
}

/// A level the shipped configuration lists: its asset and its clue row.
struct Listed {
    std::string asset, clueKey;
};

/// Every campaign level up to "LevelMax" ("Configs/OtherConfig") and every short story of the
/// playable chapters ("Configs/StoryConfigs", not "ComingSoon").
inline std::vector<Listed> ShippedLevels() {
    std::vector<Listed> out;
    const auto other = eng::ParseJson(ReadFile(eng::Resources::AssetFolder() / "Configs/OtherConfig.json"));
    const int max = other && other->contains("LevelMax") ? (*other)["LevelMax"].get<int>() : 0;
    for (int n = 1; n <= max; ++n) out.push_back({"Level/L" + std::to_string(n), "Clue_L" + std::to_string(n)});
    const auto stories = eng::ParseJson(ReadFile(eng::Resources::AssetFolder() / "Configs/StoryConfigs.json"));
    if (stories && stories->is_object())
        for (const auto& [key, story] : stories->items()) {
            if (story.value("ComingSoon", 0) != 0 || !story.contains("CheckList")) continue;
            for (const auto& shortStory : story["CheckList"])
                out.push_back({"Stories/" + shortStory.get<std::string>(), "Clue_" + shortStory.get<std::string>()});
        }
    return out;
}

/// The whole check of one listed level; empty when it passes.
inline std::string CheckShipped(const Listed& listed, const Templates& t, UIStoryText* probe) {
    Level level;
    std::string error = ReadLevel(listed.asset, level);
    if (error.empty()) error = CheckClues(level, t, listed.clueKey, probe);
    if (error.empty()) error = CheckFacts(level, t);
    return error;
}

}  // namespace levelcheck
