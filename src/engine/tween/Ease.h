#pragma once
// Easing functions: each maps the share of a tween's time that has passed (0 to 1) to the share
// of the way its value has gone. Every ease gives exactly 0 at the start and exactly 1 at the end,
// so a tween always lands on its end value; Back and Elastic overshoot on the way.

#include <array>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Every ease, in declaration order (for tables and tests).
inline constexpr std::array<Ease, 31> ALL_EASES = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

// The eased share for `t`; t is clamped to 0..1, and 0 and 1 map exactly to 0 and 1.
[[nodiscard]] float EvaluateEase(Ease ease, float t);

// The ease's name as written in code ("OutQuad").
[[nodiscard]] std::string_view EaseName(Ease ease);

} // namespace engine
