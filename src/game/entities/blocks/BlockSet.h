#pragma once
// Object templates of block sets, built from BlockSetData. An instance is a root carrying the
// BreakableObjectController and the BreakableObjectSupport; each block is a child with its
// BreakableObject, its trigger collider on layer 8 (for taps and ball contacts) and its own mesh
// renderer; each piece is a direct child of its block on layer 6 with every movement frozen, a box
// collider, a rigid body, a mesh and a BreakableObjectPiece. Pieces with an exposed face carry the block's
// first material, hidden ones the inner material, so that the decreaser can tell them apart.
//
// A set's preview ("decoy") is inert: per block one mesh of its outer faces, a renderer and a
// DecoyMaterialChanger holding the block's material per material type; no collider, no body, so
// taps and balls never meet it. Materials carry the set's gloss and metallic values per material
// type as the renderer's "_Glossiness" and "_Metallic" values.

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSetData.h"

namespace engine {
class Resources;
}

namespace game {

struct BlockSet {
    BlockSet() = delete;

    // Where a block set's template is registered: "BlockSets/<name>".
    [[nodiscard]] static std::string TemplatePath(const std::string& name);
    // Where its preview is registered: "BlockSets/<name>Decoy".
    [[nodiscard]] static std::string DecoyTemplatePath(const std::string& name);
    // The colour of the pieces no face of which shows.
    [[nodiscard]] static glm::vec4 InnerColour();
    // Gives `material` the look of material type `type`: gloss and metallic from the set's data.
    static void ApplyShine(engine::Material& material, const BlockSetData& data, std::size_t type);

    // `setting` must outlive every instance.
    [[nodiscard]] static engine::ObjectTemplate MakeTemplate(const BlockSetData& data,
                                                             const Setting& setting);
    [[nodiscard]] static engine::ObjectTemplate MakeDecoyTemplate(const BlockSetData& data);
    // Registers every set listed in blocksets/blocksets.json, and its preview:
    //   {"blockSets": ["cube.json", ...], "materialGloss": [6 numbers 0..1], "materialMetallic": [...]}
    // (the two lists optional). Throws std::runtime_error naming the file and field of broken data.
    static void RegisterAll(engine::Resources& resources, const Setting& setting);
};

} // namespace game
