/*
 * Per-frame work of two components: one fits a background's height to its text, the other removes
 * its own node.
 */
#include "play/flow/play_layout_aids.hpp"

#include "engine/scene/node.hpp"
#include "engine/scene/scene.hpp"

void UIBgTextAutoSize::Update() {
    eng::RectTransform* target = rect.Get();
    const eng::RectTransform* text = textRect.Get();
    if (!target || !text) return;
    target->SetSizeWithCurrentAnchors(eng::Axis::Vertical, text->Size().y + OffsetSizeH);
}

void MaskKhungObj::Update() {
    // The check keeps a repeated Update from asking for the destruction twice.
    if (!GetNode()->IsBeingDestroyed()) eng::Destroy(GetNode());
}
