/*
 * Maps progress from 0 to 1 onto an eased value. EvaluateEase settles both ends itself and passes
 * only values strictly between them to the formulas in EvaluateOpen, some of which leave the 0 to
 * 1 range on the way. EaseName turns the same enum into text.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;             // overshoot of the Back eases (about 10 %)
constexpr float BACK_IN_OUT = BACK * 1.525f; // the same overshoot for each half of InOutBack
// Turns the tenfold time of the elastic formulas into a sine angle; their offset of 0.75 becomes a
// quarter turn, which puts the sine at its peak or trough at the end of the curve.
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;

// Four parabolas of the same steepness, each moved to the middle of its stretch and raised. As n
// is d squared, neighbours meet at exactly 1: at t = 2/d the second has an offset of 0.5/d, giving
// 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out form of a power curve: t^p on the first half, mirrored on the second.
float InOutPower(float t, float power) {
    // The factor makes the halves meet at 0.5: for power 3, 4 * 0.125. The second half gives 1 -
    // 1/2 there.
    if (t < 0.5f) {
        return std::pow(2.0f, power - 1.0f) * std::pow(t, power);
    }
    return 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

// Expects t between 0 and 1; outside that range the square roots of the Circ cases can go
// negative.
float EvaluateOpen(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2.0f);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return InOutPower(t, 3.0f);
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return InOutPower(t, 4.0f);
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return InOutPower(t, 5.0f);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        // At t = 0.5 both exponents are 0, so each branch gives 0.5.
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        // InBack turned around, 1 - InBack(1 - t), so it overshoots instead: t = 0.5 gives about
        // 1.088.
        const float u = t - 1.0f;
        return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (4.0f * t * t * ((BACK_IN_OUT + 1.0f) * 2.0f * t - BACK_IN_OUT)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) *
                               ((BACK_IN_OUT + 1.0f) * (t * 2.0f - 2.0f) + BACK_IN_OUT) +
                           2.0f) /
                              2.0f;
    case Ease::InElastic:
        // A sine wave whose height doubles with every tenth of t. Near t = 1 the angle nears minus
        // a quarter turn, and the leading minus makes the result 1.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_PERIOD);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_PERIOD) + 1.0f;
    case Ease::InOutElastic:
        // At t = 0.5 the power is 1 and the sine is -1, so both branches give 0.5.
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                            std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD)) /
                              2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) *
                           std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD)) /
                                  2.0f +
                              1.0f;
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no listed case; it then moves linearly.
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    // The formulas are only close to 0 and 1 at their ends (InExpo(0) is 2^-10); pin them exactly.
    if (!(t > 0.0f)) {
        // The negated test also sends NaN here, which `t <= 0` would let through.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return EvaluateOpen(ease, t);
}

std::string_view EaseName(Ease ease) {
    // Looked up by the enum's numeric value, so the names must stay in the order of those values.
    // The size comes from ALL_EASES: a surplus name fails to compile, but a missing one at the end
    // leaves an empty name.
    static constexpr std::array<std::string_view, ALL_EASES.size()> NAMES = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const auto index = static_cast<std::size_t>(ease);
    return index < NAMES.size() ? NAMES[index] : std::string_view{"Unknown"};
}

} // namespace engine
