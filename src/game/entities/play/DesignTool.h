#pragma once
// Builds the level's blocks from the level record's block-set template, hands their controller to
// the finish check and the camera shaker, and paints them with the level's material type.

#include "engine/scene/Component.h"
#include "game/flow/Level.h"

namespace engine {
class Container;
class SceneObject;
} // namespace engine

namespace game {

class BreakableObjectController;
class CameraShaker;
class FallAndBreakableObjectSetter;
class FinishController;

class DesignTool : public engine::Component {
public:
    void Inject(engine::Injector& in) override;

    // Creates the level's blocks under this object. Throws std::runtime_error naming the path when
    // no template is registered there, or when its root has no BreakableObjectController.
    void RunDesign(const Level& level);

    [[nodiscard]] BreakableObjectController* GetBreakableObjectController() const {
        return _breakableObjectController;
    }
    [[nodiscard]] engine::SceneObject* GetBlockSetObject() const { return _blockSet; }

private:
    Level _level;
    engine::Container* _container = nullptr;
    FinishController* _finishController = nullptr;
    FallAndBreakableObjectSetter* _fallAndBreakableObjectSetter = nullptr;
    CameraShaker* _cameraShaker = nullptr;
    BreakableObjectController* _breakableObjectController = nullptr;
    engine::SceneObject* _blockSet = nullptr;
};

} // namespace game
