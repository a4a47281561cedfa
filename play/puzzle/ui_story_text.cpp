/*
 * Turns a clue's name mark-up into display text and two name sets, then passes the results on.
 * SetData runs Parse first, because both the label and the play screen read what Parse leaves
 * behind. Parse searches the untouched clue with the three expressions while it edits a separate
 * copy, so edits never shift the matches. For example, "<nameAn=Al,Bo><name=Cy> saw <nameClue=Di>"
 * shows "Cy saw Di", with Al, Bo and Cy to place and Di merely named.
 */
#include "play/puzzle/ui_story_text.hpp"

#include "engine/regex/regex.hpp"
#include "play/flow/screen_play.hpp"

namespace {

// Replaces every occurrence of `from` in `text` by `to`.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search string matches at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Every value of `pattern` in `code`, in text order: each tag's text becomes its value.
void Unwrap(const eng::Regex& pattern, const char* open, const std::string& code, std::string& builder, NameSet& into) {
    for (const eng::RegexMatch& m : pattern.Matches(code)) {
        // The match holds the bare value, so the tag is rebuilt around it. The first match of a
        // repeated tag replaces all its copies, and later ones find nothing left to change.
        ReplaceAll(builder, open + m.Value() + ">", m.Value());
        into.Add(m.Value());
    }
}

}  // namespace

const eng::Regex& UIStoryText::NameAnPattern() {
    // The lookarounds keep the tag's opening and its ">" out of the match, which is why callers
    // add them back before replacing. The static is built once, on the first call.
    static const eng::Regex r(R"((?<=\<nameAn=)(.*?)(?=\>))");
    return r;
}
const eng::Regex& UIStoryText::NamePattern() {
    static const eng::Regex r(R"((?<=\<name=)(.*?)(?=\>))");
    return r;
}
const eng::Regex& UIStoryText::NameCluePattern() {
    static const eng::Regex r(R"((?<=\<nameClue=)(.*?)(?=\>))");
    return r;
}

void UIStoryText::Parse(const std::string& clue) {
    clueCode = clue;
    stringBuilder = clue;
    if (std::optional<eng::RegexMatch> first = NameAnPattern().Match(clueCode)) {
        const std::string value = first->Value();
        ReplaceAll(stringBuilder, "<nameAn=" + value + ">", "");
        size_t from = 0;
        // The loop has no end condition because the piece after the last comma must still be
        // added: "Al,Bo" adds "Al" at the comma, then finds no further comma, adds "Bo" and
        // breaks.
        for (size_t comma = value.find(','); ; comma = value.find(',', from)) {
            characters.Add(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    Unwrap(NamePattern(), "<name=", clueCode, stringBuilder, characters);
    Unwrap(NameCluePattern(), "<nameClue=", clueCode, stringBuilder, characterClues);
}

void UIStoryText::SetData(const std::string& clue) {
    Parse(clue);
    if (eng::Text* label = text.Get()) label->SetText(stringBuilder);
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->AddCharacterName(characters);
}
