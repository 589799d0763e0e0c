#pragma once
// The game's camera switcher: the start camera while a level is played, the finish camera when
// the player leaves a won level. Each camera is a scene object holding a virtual camera;
// switching activates one and deactivates the others.

#include <vector>

#include "engine/scene/Component.h"
#include "utils/EnumHolder.h"
#include "utils/Pair.h"
#include "utils/SerializableDictionary.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class SwapCameras : public engine::Component {
public:
    utils::SerializableDictionary<utils::EnumHolder::CameraType, engine::SceneObject*> cameras;

    // Deactivates every camera object, then activates the one of `cameraType` (none when it is
    // missing from the dictionary).
    void Swap(utils::EnumHolder::CameraType cameraType);
    // Every active camera object's virtual camera follows and looks at `target`.
    void SetCamera(engine::Transform* target);
    void CloseAllCameras();
};

} // namespace game
