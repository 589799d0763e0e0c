#pragma once
// Object templates of block sets, built from BlockSetData. An instance is a root carrying the
// BreakableObjectController; each block is a child with its BreakableObject, its trigger collider
// on layer 8 (for taps and ball contacts) and its own mesh renderer; each piece is a direct child
// of its block on layer 6 with every movement frozen, a box collider, a rigid body, a mesh and a
// BreakableObjectPiece. Pieces with an exposed face carry the block's first material, hidden ones
// the inner material, so that the decreaser can tell them apart.

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/entities/BlockSetData.h"
#include "game/entities/Setting.h"

namespace engine {
class Resources;
}

namespace game {

struct BlockSet {
    BlockSet() = delete;

    // Where a block set's template is registered: "BlockSets/<name>".
    [[nodiscard]] static std::string TemplatePath(const std::string& name);
    // The colour of the pieces no face of which shows.
    [[nodiscard]] static glm::vec4 InnerColour();

    // `setting` must outlive every instance.
    [[nodiscard]] static engine::ObjectTemplate MakeTemplate(const BlockSetData& data,
                                                             const Setting& setting);
    // Registers every set listed in blocksets/blocksets.json ({"blockSets": ["cube.json", ...]}).
    // Throws std::runtime_error naming the file and field of broken data.
    static void RegisterAll(engine::Resources& resources, const Setting& setting);
};

} // namespace game
