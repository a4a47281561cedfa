#pragma once
// The driver of every tween that moves one value from a start to an end through a getter and
// a setter: getter/setter tweens, node placement and the UI shortcuts.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "tween_core.hpp"

namespace eng::detail {

// How a value type is interpolated: in a vector type of its own (`Calc`).
template <class T>
struct ValueMath {
    using Calc = T;
    static Calc In(const T& v) { return v; }
    static T Out(const Calc& c) { return c; }
};
template <>
struct ValueMath<int> {
    using Calc = float;
    static Calc In(int v) { return static_cast<float>(v); }
    static int Out(float c) { return Mathf::RoundToInt(c); }
};
template <>
struct ValueMath<Color> {
    using Calc = Vec4;
    static Calc In(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Out(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// A From value as T; float and int convert into each other.
template <class T>
std::optional<T> ConvertFrom(const FromValue& v) {
    if (const T* same = std::get_if<T>(&v)) return *same;
    if constexpr (std::is_same_v<T, float>) {
        if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<T, int>) {
        if (const float* f = std::get_if<float>(&v)) return Mathf::RoundToInt(*f);
    }
    return std::nullopt;
}

template <class T>
class ValueDriver final : public TweenDriver {
public:
    using M = ValueMath<T>;
    using Calc = typename M::Calc;

    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, const T& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(M::In(end)) {}

    bool Startup(TweenCore&) override {
        if (!getter_ || !setter_) return false;
        start_ = M::In(getter_());
        end_ = relative_ ? start_ + given_ : given_;
        return true;
    }

    void Apply(TweenCore& core, float eased, int loop) override {
        const Calc change = end_ - start_;
        const float lap = core.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        // The ends are set exactly, not through the arithmetic.
        Calc v = eased == 0 ? start_ : (eased == 1 ? end_ : start_ + change * eased);
        if (lap != 0) v = v + change * lap;
        setter_(M::Out(v));
    }

    bool From(TweenCore&, bool relative) override {
        const Calc current = M::In(getter_());
        end_ = current;
        start_ = relative ? current + given_ : given_;
        setter_(M::Out(start_));
        return true;
    }

    bool FromValueGiven(TweenCore&, const FromValue& value) override {
        std::optional<T> start = ConvertFrom<T>(value);
        if (!start) return false;
        start_ = M::In(*start);
        end_ = relative_ ? start_ + given_ : given_;
        setter_(M::Out(start_));
        return true;
    }

    bool SetRelative(bool relative) override {
        relative_ = relative;
        return true;
    }

    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    Calc given_;
    Calc start_{};
    Calc end_{};
    bool relative_ = false;
};

/// A value tween of the current engine; `target` (and `guard`) bind it. A handle to none,
/// with a warning naming `what`, when the getter or setter is empty.
template <class T>
Tween MakeValueTween(const char* what, std::function<T()> getter, std::function<void(T)> setter, const T& end,
                     float duration, ObjectId target = {}, ObjectId guard = {}) {
    if (!getter || !setter) {
        Log::Warning(std::string(what) + ": an empty getter or setter; no tween was made");
        return Tween();
    }
    Tween t = MakeTween(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration);
    if (t.Core()) {
        t.Core()->target = target;
        t.Core()->guard = guard;
    }
    return t;
}

}  // namespace eng::detail
