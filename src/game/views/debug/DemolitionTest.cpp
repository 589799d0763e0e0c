#include "game/views/debug/DemolitionTest.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/util/NumberText.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObject.h"

namespace game {

std::string DemolitionTest::IntegrityText(float robustness) {
    char digits[32];
    const auto result = engine::ToChars(digits, digits + sizeof(digits), robustness);
    return std::string(digits, result.ptr) + "%";
}

void DemolitionTest::Start() {
    // Made once the scene is awake, not with its objects: the sphere's mass sizes its gathering
    // sphere from the tuning its activator copies when it wakes.
    if (sphere == nullptr) {
        ResetSphere();
    }
}

void DemolitionTest::OnEnable() {
    if (auto* input = GetEngine().GetSystem<engine::Input>()) {
        _tapSubscription = input->fingerDown.Subscribe([this](const engine::Finger&) { TabScreen(); });
    }
}

void DemolitionTest::OnDisable() {
    _tapSubscription.Reset();
}

void DemolitionTest::Update() {
    if (_label != nullptr && cube != nullptr) {
        _label->SetText(IntegrityText(cube->GetCurrentRobustness()));
    }
}

void DemolitionTest::TabScreen() {
    if (falling) {
        falling = false;
        ResetSphere();
        return;
    }
    falling = true;
    if (sphere != nullptr) {
        sphere->TriggerFalling(false);
    }
}

void DemolitionTest::ResetSphere() {
    if (sphereTemplate == nullptr) {
        return;
    }
    // A used sphere has spent its gathering sphere on its first contact: a new one starts afresh.
    if (sphere != nullptr) {
        engine::Destroy(sphere->GetSceneObject());
    }
    engine::SceneObject& made = GetEngine().Instantiate(*sphereTemplate);
    if (!dropPoints.empty()) {
        made.GetTransform().SetPosition(dropPoints[_nextDropPoint % dropPoints.size()]);
        ++_nextDropPoint;
    }
    sphere = made.GetComponent<FallObject>();
    if (sphere != nullptr) {
        sphere->SetMass(sphereMass, sphereSpeed);
    }
}

} // namespace game
