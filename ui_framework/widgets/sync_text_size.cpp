/*
 * Evens out the font size of a group of best-fit texts. A delayed first measurement and an
 * optional repeating timer both lead to RecalculateSize, which takes the smallest chosen size and,
 * if it differs from curMinSize, writes it back as the texts' maximum.
 */
#include "ui_framework/widgets/sync_text_size.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.hpp"
#include "engine/ui/canvas.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"

namespace Zembra::UI {

namespace {
bool Shown(const eng::Text* t) { return t && t->IsActiveAndEnabled(); }
}  // namespace

void SyncTextSize::Start() {
    cycleCheck = cycleResizeOnUpdate;
    const eng::Handle<SyncTextSize> self(this);
    ZembraUtils::DoAction(
        this,
        [self] {
            if (SyncTextSize* s = self.Get()) s->RecalculateSize();
        },
        timeDelaySync, true);
}

void SyncTextSize::Update() {
    // Counts down in unscaled time and measures once it runs out; a cycle of 0 turns the
    // repetition off.
    if (cycleCheck > 0) {
        cycleCheck -= eng::Time::UnscaledDeltaTimeF();
    } else if (cycleResizeOnUpdate > 0) {
        cycleCheck = cycleResizeOnUpdate;
        RecalculateSize();
    }
}

int SyncTextSize::GetMinSize() const {
    if (texts.empty()) return curMinSize;
    const eng::Text* first = texts.front().Get();
    const eng::Canvas* canvas = first ? first->GetCanvas() : nullptr;
    if (!canvas) return curMinSize;
    const float scale = canvas->ScaleFactor();
    if (!(scale != 0) || !std::isfinite(scale)) return curMinSize;
    // The text measurer reports chosen sizes in canvas units, that is the size in pixels already
    // divided by the canvas scale.
    int m = 10000;
    // Hidden texts do not count. Chosen sizes of 30, 24 and 28 give 24; with no text shown the
    // result stays 10000.
    for (const auto& h : texts)
        if (const eng::Text* t = h.Get(); Shown(t)) m = std::min(m, t->ChosenFontSize());
    return m;
}

void SyncTextSize::RecalculateSize() {
    const int size = GetMinSize();
    if (size == curMinSize) return;
    curMinSize = size;
    ApplySize();
}

void SyncTextSize::ApplySize() {
    // The maximum is not allowed below a text's own minimum: a common size of 24 leaves a text
    // with minimum 30 at 30.
    for (const auto& h : texts)
        if (eng::Text* t = h.Get(); Shown(t)) t->SetResizeTextMaxSize(std::max(curMinSize, t->ResizeTextMinSize()));
}

}  // namespace Zembra::UI
