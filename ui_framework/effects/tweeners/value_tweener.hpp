#pragma once
// ValueTweener: the shared part of the tweeners that drive one value of type V read with
// `Value()` and written with `SetValue()` by the derived class `Self`: the start and end values
// and the copies between them and the target.

#include "engine/scene/node.hpp"
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

template <class Self, class V>
class ValueTweener : public UITweener {
public:
    V from;
    V to;

    /// Reads the target's value into `from`.
    void SetStartToCurrentValue() override { from = Me().Value(); }
    /// Reads the target's value into `to`.
    void SetEndToCurrentValue() override { to = Me().Value(); }
    /// Writes `from` to the target.
    void SetCurrentValueToStart() { Me().SetValue(from); }
    /// Writes `to` to the target.
    void SetCurrentValueToEnd() { Me().SetValue(to); }

protected:
    ValueTweener(V start, V end) : from(start), to(end) {}
    ValueTweener(const ValueTweener& other) = default;

    /// The derived Begin: Self's group-0 tweener on `go`, from its current value to `target`
    /// over `seconds` after `startDelay`; a duration of 0 or less lands at once.
    static Self* BeginFromCurrent(eng::Node* go, float seconds, const V& target, float startDelay = 0) {
        Self* comp = Begin<Self>(go, seconds, startDelay);
        if (!comp) return nullptr;
        comp->from = comp->Value();
        comp->to = target;
        comp->EndAtOnceWhenInstant(seconds);
        return comp;
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};
