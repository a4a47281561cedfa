/*
 * Finds the size a rectangle asks for by polling the layout elements on its node, and lets a
 * LayoutElement supply such values by hand. LayoutUtility reads minimum, preferred and flexible
 * sizes through one shared search, and layout groups use the results to size their children. A
 * changed property on an active element marks the layout for rebuild, so the new value is picked
 * up in a later pass.
 */
#include "engine/ui/layout_element.hpp"

#include <limits>

#include "engine/scene/node.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_kinds.hpp"

namespace eng {

namespace {

// The value of the winning layout element (highest priority with a value >= 0, largest value
// among equal priorities), or `fallback` when none gives one.
template <class Get>
float LayoutProperty(const RectTransform* rect, Get get, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (auto& c : rect->GetNode()->Components()) {
        if (!ui_detail::Is(c.get(), ui_detail::kLayoutElement) || !c->IsActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        const float v = get(*e);
        // A negative value means the element has no say, and it is passed over before its priority
        // counts. If priority 2 gives -1 while two elements of priority 1 give 40 and 60, the
        // result is 60.
        if (v < 0) continue;
        const int p = e->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float pref = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                 : LayoutProperty(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // The preferred size is not allowed below the minimum: a minimum of 50 with a preference of 30
    // gives 50.
    return pref > min ? pref : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

// An inactive element is left out of the search, so its changes need no rebuild; enabling it marks
// the layout then.
void LayoutElement::SetDirty() {
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

template <class T>
void LayoutElement::SetProperty(T& field, T value) {
    // Setting an equal value returns early, so code that writes the same number each frame does
    // not cause rebuilds.
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) { SetProperty(ignoreLayout_, v); }
void LayoutElement::SetMinWidth(float v) { SetProperty(minWidth_, v); }
void LayoutElement::SetPreferredWidth(float v) { SetProperty(preferredWidth_, v); }
void LayoutElement::SetFlexibleWidth(float v) { SetProperty(flexibleWidth_, v); }
void LayoutElement::SetMinHeight(float v) { SetProperty(minHeight_, v); }
void LayoutElement::SetPreferredHeight(float v) { SetProperty(preferredHeight_, v); }
void LayoutElement::SetFlexibleHeight(float v) { SetProperty(flexibleHeight_, v); }
void LayoutElement::SetLayoutPriority(int v) { SetProperty(layoutPriority_, v); }

void LayoutElement::OnEnable() { SetDirty(); }
// Marks directly instead of through SetDirty, so that the rebuild does not depend on whether the
// element still counts as active while it is being disabled. The parent layout has to run again
// without this element's values.
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }
void LayoutElement::OnTransformParentChanged() { SetDirty(); }

}  // namespace eng
