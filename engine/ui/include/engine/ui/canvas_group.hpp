#pragma once
/// Canvas groups: alpha, interaction and raycast blocking for a whole subtree.
///
/// The effective value for a node comes from the active, enabled groups on it and above it, up
/// to and including the first group with `ignoreParentGroups`: alphas multiply, and
/// interactable / blocksRaycasts hold only when every such group allows them.

#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class CanvasGroup : public UIBehaviour {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    /// Opacity multiplier for the subtree, 0..1.
    float Alpha() const noexcept { return alpha_; }
    /// Sets the alpha (clamped to 0..1).
    void SetAlpha(float a);
    /// False blocks interaction with the selectables below.
    bool Interactable() const noexcept { return interactable_; }
    /// Sets the interactable flag.
    void SetInteractable(bool v) noexcept { interactable_ = v; }
    /// False lets pointer raycasts pass through the subtree.
    bool BlocksRaycasts() const noexcept { return blocksRaycasts_; }
    /// Sets the raycast flag.
    void SetBlocksRaycasts(bool v) noexcept { blocksRaycasts_ = v; }
    /// True stops the groups above from affecting this subtree.
    bool IgnoreParentGroups() const noexcept { return ignoreParentGroups_; }
    /// Sets the ignore-parents flag.
    void SetIgnoreParentGroups(bool v) noexcept { ignoreParentGroups_ = v; }

    /// Product of the group alphas that apply to `node` (1 without groups).
    static float EffectiveAlpha(const Node* node);
    /// Whether the groups that apply to `node` allow interaction.
    static bool AllowsInteraction(const Node* node);
    /// Whether the groups that apply to `node` let it receive raycasts.
    static bool AllowsRaycasts(const Node* node);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
