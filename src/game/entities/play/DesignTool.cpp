/*
 * Instantiates a level's block set and passes its controller to whichever collaborators were
 * resolved. Inject comes first, since without it RunDesign has no collaborators to pass the
 * controller to. RunDesign then checks the template and its root before it stores or hands out
 * anything but the level record.
 */
#include "game/entities/play/DesignTool.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/FinishController.h"

namespace game {

void DesignTool::Inject(engine::Injector& in) {
    _container = &in.GetContainer();
    _finishController = in.TryResolve<FinishController>();
    _fallAndBreakableObjectSetter = in.TryResolve<FallAndBreakableObjectSetter>();
    _cameraShaker = in.TryResolve<CameraShaker>();
}

void DesignTool::RunDesign(const Level& level) {
    _level = level;
    const engine::ObjectTemplate* blockSet = GetEngine().GetResources().FindTemplate(level.breakableObjects);
    if (blockSet == nullptr) {
        throw std::runtime_error("DesignTool: the level's block set '" + level.breakableObjects +
                                 "' is not a registered template");
    }
    // The set is parented to this object either way; the engine creates it directly when no
    // container was injected.
    engine::SceneObject& root = _container != nullptr
                                    ? _container->InstantiateTemplate(*blockSet, &GetTransform())
                                    : GetEngine().Instantiate(*blockSet, &GetTransform());
    auto* controller = root.GetComponent<BreakableObjectController>();
    if (controller == nullptr) {
        // The instance already exists at this point, so it is removed before the throw; otherwise
        // a set without a controller would stay in the scene. The stored set and controller keep
        // their earlier values.
        engine::DestroyImmediate(root);
        throw std::runtime_error("DesignTool: the block set '" + level.breakableObjects +
                                 "' has no BreakableObjectController on its root");
    }
    _blockSet = &root;
    _breakableObjectController = controller;
    if (_finishController != nullptr) {
        _finishController->SetBreakableObjectController(controller);
    }
    if (_cameraShaker != nullptr) {
        _cameraShaker->SetBreakableObjectController(controller);
    }
    if (_fallAndBreakableObjectSetter != nullptr) {
        _fallAndBreakableObjectSetter->CreateBreakableObject(*controller, controller->currentBreakableObjects,
                                                             level.materialType);
    }
}

} // namespace game
