#pragma once
// The showroom of the shop: a turntable in the 3D scene on which the chosen ball's model bobs and
// turns under the shop camera. The animation runs from the component's creation, shop open or
// not, and starts over from the bottom of the bob at rotation 0 whenever the model changes.

#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
struct ObjectTemplate;
} // namespace engine

namespace game {

class ShowroomEntity : public engine::Component {
public:
    static constexpr float BOB_HEIGHT = 0.25f; // local height at the top of the bob
    static constexpr float HALF_PERIOD = 2.0f; // seconds up (or half a turn)
    static constexpr float HALF_TURN = 180.0f; // degrees per half period

    // Scene data: the turntable; its local height 0 is the bottom of the bob.
    engine::Transform* fallObjectTransform = nullptr;
    // Optional: the label that names the ball shown.
    engine::Text* nameText = nullptr;

    // Replaces the model shown by a new copy of `model` on the turntable and starts the animation
    // over.
    void ChangeFallObjectMesh(const engine::ObjectTemplate& model);
    // The label reads `name` (when there is a label).
    void ShowName(const std::string& name);
    [[nodiscard]] engine::SceneObject* GetCurrentModel() const { return _currentModel; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::SceneObject* _currentModel = nullptr;
    engine::Sequence _fallObjectAnimation;
    float _turn = 0.0f; // degrees about the up axis, driven by the animation
};

} // namespace game
