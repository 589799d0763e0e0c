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

// The draws of DecreasePieces, shared with the authoring tool that thins block-set data: `draws`
// times, while there is a removable entry, an index from 0 up to the last of `count` (excluded;
// with one entry, that entry) goes to `take`. Entries stay drawable after they are taken.
template <class Take>
void DrawRemovablePieces(std::size_t draws, std::size_t count, std::mt19937& random, Take take) {
    for (std::size_t i = 0; i < draws; ++i) {
        if (count == 0) {
            continue;
        }
        std::size_t index = 0;
        if (count > 1) {
            std::uniform_int_distribution<std::size_t> pick(0, count - 2);
            index = pick(random);
        }
        take(index);
    }
}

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
