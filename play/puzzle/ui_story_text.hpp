#pragma once
// UIStoryText: the text of one clue. It parses the name mark-up into the characters the player
// has to place, the characters the clue merely names, and the text shown:
//
//   <nameAn=A,B,...>  the first such tag only: removed from the text; its value split at ","
//                     (nothing trimmed, empty pieces kept) gives characters to place;
//   <name=X>          every tag: becomes X; X is a character to place;
//   <nameClue=X>      every tag: becomes X; X is named only (no card, no part in completion).
//
// A tag's value runs from "=" to the first ">" on the same line. Matching runs on the clue as
// written, replacement on the text being built; everything else (link tags, say) is kept.

#include <string>

#include "engine/regex/regex.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/puzzle/name_set.hpp"

class UIStoryText : public eng::Component {
public:
    eng::Handle<eng::Text> text;
    NameSet characters;
    NameSet characterClues;
    std::string clueCode;
    std::string stringBuilder;
    NameSet characterDones;

    const NameSet& Characters() const { return characters; }
    int characterDoneCount() const { return characterDones.Count(); }

    /// Parses and shows one clue, and reports its characters to place to the play screen.
    void SetData(const std::string& clue);
    /// True when every character to place is placed (at once for a clue with none).
    bool ClueFinish() const { return characterDones.Count() >= characters.Count(); }
    /// Records `name` as placed unless it is already.
    void SetCharacterDone(const std::string& name) { characterDones.Add(name); }

    /// The parse alone: fills `characters`, `characterClues`, `clueCode` and `stringBuilder`.
    void Parse(const std::string& clue);

    /// The tag expressions: each match's value is a nameAn, name or nameClue tag's value.
    static const eng::Regex& NameAnPattern();
    static const eng::Regex& NamePattern();
    static const eng::Regex& NameCluePattern();
};
