#pragma once
/// Easing functions: map a tween's linear progress t in [0, 1] to the eased progress.
///
/// Every ease gives 0 at t = 0 and 1 at t = 1; the Back and Elastic families overshoot in
/// between (Back by the classic 1.70158), the others stay inside [0, 1]. The In form starts
/// slowly, the Out form ends slowly, the InOut form does both and passes 0.5 at t = 0.5.
///
/// The library default ease is OutQuad (`kDefaultEase`): every tween made without `SetEase`
/// uses it, except punches and shakes, which run on Linear time because their motion is
/// already shaped.

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The ease of a tween that was given none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The overshoot of the Back eases.
inline constexpr float kBackOvershoot = 1.70158f;

/// Eased progress of `ease` at `t`; `t` is clamped to [0, 1] first.
float EaseValue(Ease ease, float t) noexcept;

/// The ease's name as written in this header ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease) noexcept;

}  // namespace eng
