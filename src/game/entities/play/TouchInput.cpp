/*
 * Casts a ray from the camera through the pointer and, when it meets a block, asks the ball
 * controller to drop a ball there. Inject must run first, because TouchDown gives up with null if
 * either controller is absent.
 */
#include "game/entities/play/TouchInput.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/FallObjectController.h"
#include "utils/LayerNames.h"
#include "utils/RayHelper.h"

namespace game {

void TouchInput::Inject(engine::Injector& in) {
    // TryResolve leaves both controllers optional; TouchDown checks them before use.
    _fallObjectController = in.TryResolve<FallObjectController>();
    _fallObjectSkinController = in.TryResolve<FallObjectSkinController>();
}

FallObject* TouchInput::TouchDown() {
    auto* input = GetEngine().GetSystem<engine::Input>();
    auto* physics = GetEngine().GetSystem<engine::PhysicsWorld>();
    if (cam == nullptr || input == nullptr || physics == nullptr || _fallObjectController == nullptr ||
        _fallObjectSkinController == nullptr) {
        return nullptr;
    }
    _ray = cam->ScreenPointToRay(input->GetPointerPosition());
    // The mask limits the ray to the block layer, so objects on other layers neither count nor
    // stand in the way.
    const auto hit = physics->Raycast(_ray.origin, _ray.direction, std::numeric_limits<float>::max(),
                                      utils::RayHelper::LayerMaskOf(utils::LayerNames::BREAKABLE_OBJECT_INT));
    if (!hit) {
        // A tap beside the blocks drops nothing, in the tutorial and out of it.
        return nullptr;
    }
    _hit = *hit;
    // Only x and z of the hit are passed; the drop height is not decided here.
    return _fallObjectController->TriggerFalling(_hit.point.x, _hit.point.z,
                                                 _fallObjectSkinController->GetFallTemplate());
}

} // namespace game
