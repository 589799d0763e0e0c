#pragma once
// Which physics layers meet. Every pair collides unless the matrix says otherwise; the matrix filters
// contacts and trigger overlaps (ray casts take their own layer mask).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { _collides.fill(true); }

    // Symmetric; throws std::out_of_range for a layer outside 0..31.
    void Set(int layerA, int layerB, bool collide);
    [[nodiscard]] bool Collides(int layerA, int layerB) const;
    // Bit b set when `layer` meets layer b.
    [[nodiscard]] std::uint32_t LayersMeeting(int layer) const {
        std::uint32_t mask = 0;
        for (int b = 0; b < LAYER_COUNT; ++b) {
            mask |= Collides(layer, b) ? 1u << b : 0u;
        }
        return mask;
    }

    // Layer names by number, as the designer data gave them (may be shorter than 32).
    [[nodiscard]] const std::vector<std::string>& GetLayerNames() const { return _layerNames; }
    // The number of a named layer, or -1.
    [[nodiscard]] int LayerFromName(std::string_view name) const;

    // Reads {"layers": [name, ...], "ignore": [[a, b], ...]} where a and b are layer names or
    // numbers. Throws std::runtime_error naming `fileName` and the field.
    [[nodiscard]] static LayerCollisionMatrix FromJson(const nlohmann::json& json,
                                                       const std::string& fileName);

private:
    std::array<bool, LAYER_COUNT * LAYER_COUNT> _collides{};
    std::vector<std::string> _layerNames;
};

} // namespace engine
