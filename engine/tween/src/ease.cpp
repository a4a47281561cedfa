/*
 * Turns linear tween progress into eased progress. EaseValue clamps its input to 0..1, answers
 * both ends itself and hands the rest to Evaluate, which works in double and picks one formula per
 * ease. Results are not clamped: the back and elastic eases leave 0..1 on the way, and callers
 * have to accept that. Both switches list the eases by hand, so a new ease needs a case in each.
 */
#include "engine/tween/ease.hpp"

#include <cmath>

namespace eng {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Power eases of degree n.
double InPow(double t, int n) { return std::pow(t, n); }
// InPow turned about the centre of the unit square; n = 2 and t = 0.5 give 0.75.
double OutPow(double t, int n) { return 1 - std::pow(1 - t, n); }
double InOutPow(double t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5; with n = 2, t = 0.25 gives 0.125 and t =
    // 0.75 gives 0.875.
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1 - std::pow(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness, joined where they reach 1. As n is d squared, the first gets
// to 1 exactly at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375, so each bounce is
// shallower than the one before.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Moves the low point of this parabola to 1.5/d, midway between the joints at 1/d and 2/d.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Evaluate(Ease ease, double t) {
    // c3 is c1 + 1 so that InBack ends on c3 - c1 = 1.
    constexpr double c1 = kBackOvershoot, c2 = c1 * 1.525, c3 = c1 + 1;
    // Wave speeds of the elastic eases: e1 with t * 10 repeats every 0.3 of the progress, e2 with
    // t * 20 every 0.225.
    constexpr double e1 = 2 * kPi / 3, e2 = 2 * kPi / 4.5;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The power alone would start at 2^-10, about 0.001, instead of 0.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                           : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * e1);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * e1) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5 ? -(std::pow(2.0, 20 * t - 10) * std::sin((20 * t - 11.125) * e2)) / 2
                           : (std::pow(2.0, -20 * t + 10) * std::sin((20 * t - 11.125) * e2)) / 2 + 1;
        // OutBounce played backwards and upside down; InOutBounce squeezes both forms into half
        // the time and height, meeting at 0.5.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that names no ease, which then behaves as Linear.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) noexcept {
    if (!(t > 0)) t = 0;  // also catches NaN
    if (t > 1) t = 1;
    // The ends are exact for every ease, whatever rounding the formulas collect on the way.
    if (t == 0) return 0;
    if (t == 1) return 1;
    return static_cast<float>(Evaluate(ease, t));
}

const char* EaseName(Ease ease) noexcept {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
    }
    // For a value outside the enum, so the result is never null.
    return "?";
}

}  // namespace eng
