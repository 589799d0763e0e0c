/*
 * Turns a layer number into a one-bit mask.
 */
#include "utils/RayHelper.h"

namespace utils {

std::uint32_t RayHelper::LayerMaskOf(int layer) {
    // C++ remainders can be negative, hence the second wrap: -1 gives 31, 33 gives 1.
    const int n = ((layer % 32) + 32) % 32;
    return 1u << n;
}

} // namespace utils
