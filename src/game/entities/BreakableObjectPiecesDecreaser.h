#pragma once
// Authoring command: thins out a block's hidden inner pieces before its template is saved. A piece
// is an outer piece when one of its materials has the colour of cubeOuterMaterial; about half as
// many draws as there are pieces take an inner piece out of the block. Never used during play.

#include <ostream>
#include <random>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

namespace game {

class BreakableObjectPiecesDecreaser : public engine::Component {
public:
    std::vector<engine::MeshRenderer*> piecesMeshRenderers;
    engine::MaterialRef cubeOuterMaterial;
    std::vector<engine::SceneObject*> removableObjects;

    // Writes its three log lines to `log`; draws with `random`. A drawn object is detached from its
    // parent; the list keeps it, so it may be drawn again.
    void DecreasePieces(std::ostream& log, std::mt19937& random);
};

} // namespace game
