/*
 * Reduces samples to one level, either the largest magnitude or the root mean square; with no
 * samples both give 0.
 */
#pragma once
// Loudness measures for the sound tests.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace testing_support {

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Squares are summed in double so that long clips lose little precision; a zero count skips the
// division.
inline float Rms(const float* samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return count > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
}

} // namespace testing_support
