#pragma once
// The cameras the shop switches between: the main camera (the one the level is played under)
// and the shop camera, which looks at the showroom. Switching activates the chosen camera's
// object and deactivates the others, so the virtual-camera system blends the real camera over.

#include "engine/scene/Component.h"
#include "utils/SerializableDictionary.h"

namespace engine {
class Transform;
class VirtualCamera;
} // namespace engine

namespace game {

class CameraEntity : public engine::Component {
public:
    enum class CameraType { Nan = 0, MainCamera = 1, ShopCamera = 2 };

    // Scene data.
    utils::SerializableDictionary<CameraType, engine::VirtualCamera*> cameras;

    [[nodiscard]] const utils::SerializableDictionary<CameraType, engine::VirtualCamera*>&
    GetCameras() const {
        return cameras;
    }
    // Every camera follows and looks at `player`.
    void AssignPlayerToCameras(engine::Transform* player);
    // With `referencePosition`, the camera of `cameraType` follows and looks at it first; then, in
    // dictionary order, each camera's object is activated when its key is `cameraType` and
    // deactivated otherwise.
    void Swap(CameraType cameraType, engine::Transform* referencePosition = nullptr);
};

} // namespace game
