#pragma once
// Previews of the coming levels: a copy of each next level's preview block set at a marker.

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/flow/Level.h"

namespace engine {
class Container;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class NextFallObjectDecoyPlacer : public engine::Component {
public:
    std::vector<engine::Transform*> referenceDecoyTransforms; // one marker per preview

    void Inject(engine::Injector& in) override;

    // Preview i stands at marker i and is painted with level i's material type. Levels beyond the
    // markers get no preview. Throws std::runtime_error naming a path with no template.
    void PlaceDecoy(std::span<const Level> decoyLevel);
    // The first marker's position; throws std::logic_error when there is none.
    [[nodiscard]] glm::vec3 GetFirstDecoyTransform() const;
    [[nodiscard]] const std::vector<engine::SceneObject*>& GetDecoys() const { return _decoys; }

private:
    engine::Container* _container = nullptr;
    std::vector<engine::SceneObject*> _decoys;
};

} // namespace game
