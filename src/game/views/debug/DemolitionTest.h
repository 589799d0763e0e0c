#pragma once
// A test bench for the breakable pieces: a sphere (a ball of the game) hangs over a cube of
// pieces; a tap drops it, the next tap hangs a fresh sphere over the next drop point. Freed pieces
// stay where they fell, so drop after drop the cube comes down; the label shows its remaining
// integrity.

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/util/Event.h"

namespace engine {
struct ObjectTemplate;
class Text;
} // namespace engine

namespace game {

class BreakableObject;
class FallObject;

class DemolitionTest : public engine::Component {
public:
    // -- scene data
    FallObject* sphere = nullptr; // the hanging (or falling) sphere
    BreakableObject* cube = nullptr;
    bool falling = false;
    const engine::ObjectTemplate* sphereTemplate = nullptr; // a reset sphere is made from it
    // Where the spheres hang, in turn (wrapping); a sphere dropped where one fell before would find
    // nothing left to gather there.
    std::vector<glm::vec3> dropPoints;
    float sphereMass = 2.0f;   // sizes the gathering sphere, as a ball's mass does
    float sphereSpeed = 10.0f; // metres per second downwards when dropped

    void SetLabel(engine::Text* label) { _label = label; }

    // Falling: stop and put a fresh sphere back at the start. Hanging: drop it.
    void TabScreen();

    // The robustness (percent of pieces in place) in the shortest form that reads back as the
    // same float, followed by "%": "100%", "87.5%".
    [[nodiscard]] static std::string IntegrityText(float robustness);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ResetSphere();

    engine::Text* _label = nullptr;
    engine::Subscription _tapSubscription;
    std::size_t _nextDropPoint = 0;
};

} // namespace game
