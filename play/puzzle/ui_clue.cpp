/*
 * Builds the clue list and lets the eraser power-up complete a clue. UIClueViews creates a row per
 * clue and then asks the screen to build the character strip. Each row registers with the eraser
 * to show or hide its button, and OnFinishByPowerUp fills the seats of the characters its clue
 * names. SortClues moves finished rows below open ones.
 */
#include "play/puzzle/ui_clue.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/power_up_base.hpp"

namespace {

constexpr int kFinishedSortOffset = 100;

void SetActive(const eng::Handle<eng::Node>& node, bool f) {
    if (eng::Node* n = node.Get()) n->SetActive(f);
}

}  // namespace

int UIClue::SortPoint() const {
    // Finished row 2 scores 102 and lands after open row 9. This holds while indexes stay below
    // 100.
    const UIStoryText* clue = clueText.Get();
    return clue && clue->ClueFinish() ? Index + kFinishedSortOffset : Index;
}

void UIClue::SetData(const std::string& clue) {
    if (UIStoryText* text = clueText.Get()) text->SetData(clue);
    for (const auto& mark : completeClues) SetActive(mark, false);
}

void UIClue::SetClueFinish() {
    const UIStoryText* clue = clueText.Get();
    // Safe to call on an unfinished row: its marks stay hidden.
    if (!clue || !clue->ClueFinish()) return;
    for (const auto& mark : completeClues) SetActive(mark, true);
}

void UIClue::Start() {
    eng::Handle<UIClue> self(this);
    *eraserToken_ = PowerUpBase::Register(
        PowerUp::Eraser, [self] { if (UIClue* c = self.GetLive()) c->SetEraserUsing(); },
        [self] { if (UIClue* c = self.GetLive()) c->HideEraserUsing(); });
    HideEraserUsing();
}

void UIClue::OnDestroy() {
    // Zero means not registered; resetting the token prevents a second removal.
    if (*eraserToken_ != 0) PowerUpBase::UnRegister(PowerUp::Eraser, *eraserToken_);
    *eraserToken_ = 0;
}

void UIClue::SetEraserUsing() {
    const UIStoryText* clue = clueText.Get();
    // A finished clue offers nothing to erase, so its row keeps its normal look.
    if (clue && clue->ClueFinish()) return;
    SetActive(eraserButton, true);
    SetActive(iconEraser, true);
    // Parity comes from the current sibling position, not Index, so the stripes still alternate
    // after sorting.
    if (eng::Image* bg = bg1.Get()) bg->SetColor(GetNode()->GetSiblingIndex() % 2 == 1 ? color2 : color1);
}

void UIClue::HideEraserUsing() {
    SetActive(eraserButton, false);
    SetActive(iconEraser, false);
    if (eng::Image* bg = bg1.Get()) bg->SetColor(eng::Color::White());
}

void UIClue::OnFinishByPowerUp() {
    PowerUpBase::EndActionCurrent();
    const UIStoryText* clue = clueText.Get();
    if (!clue) return;
    const NameSet names = clue->Characters();  // the rows may be rebuilt by what follows
    std::string joined;
    for (const std::string& name : names) {
        const LevelControl* level = LevelControl::LevelControlInstance.GetLive();
        // A name without a seat skips this block, yet its card is still retired below.
        if (Seat* seat = level ? level->GetSeat(name) : nullptr) {
            seat->ShowHolder(true, nullptr);
            seat->SetAlpha(1);
            seat->ShowName(true);
            // Passing the seat its own character makes the check run as for a right drop.
            seat->CheckSeat(seat->Character);
        }
        if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->DoneSeatHideUI(name);
        joined += name;
    }
    eng::Log::Info("eraser: " + joined);
    // Reached only when the row has a clue text; the early return above spends nothing.
    PowerUpBase::ConsumeMaterial();
}

void UIClueViews::SetData(const ::ClueConfig& config) {
    uiClues.clear();
    if (eng::Node* grid = gird.Get())
        for (eng::Node* child : grid->Children()) eng::Destroy(child);
    for (size_t i = 0; i < config.Clues.size(); ++i) {
        eng::Node* made = clueTemplate ? clueTemplate->Instantiate(gird.Get()) : nullptr;
        UIClue* row = made ? made->GetComponent<UIClue>() : nullptr;
        if (!row) {
            eng::Log::Error("UIClueViews: the row template makes no UIClue; the clue list stays incomplete");
            // Leaves only the loop, so the scroll reset and the strip setup still run for the rows
            // made.
            break;
        }
        row->SetData(config.Clues[i]);
        // Keeps the place in the config, which later sorting does not change.
        row->Index = static_cast<int>(i);
        uiClues.emplace_back(row);
    }
    ScrollToHead();
    // Comes after the rows have their texts, as the strip holds the characters the clues name.
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->InitAllUICharacter();
}

void UIClueViews::ScrollToHead() {
    if (eng::ScrollRectBase* scroll = scrollRect.Get()) scroll->SetNormalizedPosition(eng::Vec2{0, 1});
}

void UIClueViews::SortClues() {
    // Dead rows must go first: the comparison and the loop below dereference handles unchecked.
    std::erase_if(uiClues, [](const eng::Handle<UIClue>& row) { return !row.Live(); });
    std::stable_sort(uiClues.begin(), uiClues.end(), [](const eng::Handle<UIClue>& a, const eng::Handle<UIClue>& b) {
        return a->SortPoint() < b->SortPoint();
    });
    // Sorting the vector alone moves nothing on screen; sibling indexes carry the order to the
    // nodes. With row 1 of four finished, the order is 0, 2, 3, 1.
    for (size_t i = 0; i < uiClues.size(); ++i) uiClues[i]->GetNode()->SetSiblingIndex(static_cast<int>(i));
}
