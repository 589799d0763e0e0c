#pragma once
// Paints a preview of a coming level with one material per material type.

#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class DecoyMaterialChanger : public engine::Component {
public:
    std::vector<engine::MaterialRef> decoyBreakableObjectMaterials = std::vector<engine::MaterialRef>(4);
    std::vector<engine::MeshRenderer*> pieceMeshRenderers;

    // Every slot of every piece renderer gets decoyBreakableObjectMaterials[materialIndex]. Throws
    // std::out_of_range for an index past the list.
    void SetDecoyMaterial(int materialIndex);
};

} // namespace game
