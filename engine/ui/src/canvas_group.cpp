/*
 * Answers how canvas groups affect a node: its alpha, interaction and raycasts. The three queries
 * share one walk up the parent chain, which visits the enabled groups of a node before moving to
 * its parent. Alpha multiplies along the walk, while the two yes/no queries end at the first group
 * that refuses.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/scene/node.hpp"
#include "ui_kinds.hpp"

namespace eng {

namespace {

// Calls fn(group) for each group that applies to `node`, nearest first; fn returns false to stop.
template <class F>
void ForEachGroup(const Node* node, F&& fn) {
    for (const Node* n = node; n; n = n->Parent()) {
        bool stop = false;
        for (auto& c : n->Components()) {
            if (!ui_detail::Is(c.get(), ui_detail::kCanvasGroup) || !c->IsActiveAndEnabled()) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (!fn(*g)) return;
            // Takes effect after the whole node, so other groups beside this one still count.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

float CanvasGroup::EffectiveAlpha(const Node* node) {
    float alpha = 1;
    // Two groups of 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(node, [&](const CanvasGroup& g) {
        alpha *= g.alpha_;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Node* node) {
    bool allowed = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        allowed = g.interactable_;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Node* node) {
    bool allowed = true;
    ForEachGroup(node, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts_;
        return allowed;
    });
    return allowed;
}

}  // namespace eng
