#pragma once
// A block set's pieces prepared for being seen through many views in a row (the start camera's
// search tries hundreds): grouped by place once, so that a group whose box shows inside what the
// other pieces already cover is passed over instead of projected piece by piece.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"
#include "engine/ui/Rect.h"

namespace game {

class SetOutline {
public:
    // Cubes of edge `pieceSize` at `centres`.
    SetOutline(const std::vector<glm::vec3>& centres, float pieceSize);

    // Exactly SetOnScreen::Bounds of the same pieces through the same view: a group is passed over
    // only when its box, all of it in front of the eye, shows well inside the rectangle so far.
    [[nodiscard]] engine::Rect Bounds(const glm::mat4& viewProjection, glm::vec2 screen) const;

private:
    struct Group {
        engine::Bounds box;    // of its pieces' boxes
        std::size_t begin = 0; // its pieces in _centres
        std::size_t end = 0;
    };

    std::vector<glm::vec3> _centres; // in group order
    std::vector<Group> _groups;
    float _pieceSize;
};

} // namespace game
