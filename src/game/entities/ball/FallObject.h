#pragma once
// The ball the player drops. Made from a ball template for every drop, it hangs still (its body
// kinematic) until TriggerFalling, then falls straight down. Its child activator sphere gathers
// the held pieces it sweeps; when the ball's own collider reaches a block's trigger volume, the
// gathered pieces of that block are freed (pushed away from the contact when the tuning says so),
// what they held up falls with them, the blocks' damage is counted and a ContactSignal goes out.
// The ball stays in the scene until the scene is unloaded.
//
// The controller calls SetMass, then TriggerFalling, on every new ball.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "game/data/Setting.h"
#include "game/entities/ball/FallObjectData.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class SceneObject;
class SignalBus;
class Transform;
} // namespace engine

namespace game {

class BreakableObject;
class BreakableObjectPiecesActivator;
class BreakableObjectSupport;
class CameraShaker;
class DesignTool;
class IVibrationManager;
class ImpactFeedback;
class ProgressBar;

class FallObject : public engine::Component {
public:
    // -- designer fields (set by the ball template)
    engine::Rigidbody* rb = nullptr; // kinematic in the template
    const Setting* setting = nullptr;
    float size = 0.0f;                                 // the mass last given
    std::vector<engine::ParticleSystem*> rockParticle; // debris played at a contact
    engine::ParticleSystem* feverModeParticle = nullptr;
    engine::SceneObject* modelGO = nullptr;
    engine::SpriteRef sprite;
    FallObjectData::FallObjectTypes fallObjectType = FallObjectData::FallObjectTypes::Common;

    void SetBreakableObjectPiecesActivator(BreakableObjectPiecesActivator* activator) {
        _currentBreakableObjectPiecesActivator = activator;
    }
    [[nodiscard]] BreakableObjectPiecesActivator* GetBreakableObjectPiecesActivator() const {
        return _currentBreakableObjectPiecesActivator;
    }

    [[nodiscard]] engine::Rigidbody* GetRigidbody() const { return rb; }
    [[nodiscard]] bool GetFalling() const { return _falling; }
    [[nodiscard]] float GetSpeed() const { return _speed; }
    [[nodiscard]] float GetMaxSpeed() const { return _maxSpeed; }
    // Keeps speed and mass and sizes the activator: a mass of exactly 100 (fever, or a player
    // past the thresholds) as 7, any other mass of 0 or more as itself; a negative mass leaves
    // the sphere as it is.
    void SetMass(float mass, float speed);
    // Releases the ball: no longer kinematic, pushed down at min(speed, maxSpeed) whatever its
    // mass; in fever mode the fever trail shows.
    void TriggerFalling(bool useFeverMode);
    [[nodiscard]] engine::SceneObject* GetModel() const { return modelGO; }
    // The model's scale for `mass`: 1 + ballScalePerMass x (mass - 1), from 1 to ballScaleMax, and
    // at most what keeps a ball of `radius` (as its template makes it) within ballScaleSetShare of
    // a set `setWidth` wide (0: no set yet). 1 with the tuning switch off.
    [[nodiscard]] static float ScaleFor(const Setting& setting, float mass, float radius, float setWidth);
    [[nodiscard]] const engine::SpriteRef& GetSprite() const { return sprite; }
    [[nodiscard]] FallObjectData::FallObjectTypes GetFallObjectType() const { return fallObjectType; }

    // The game scene's signal bus, progress bar, camera shaker, design tool (the set the ball is
    // sized against), impact feedback and the run's haptics, all required. A ball made outside any
    // container (the demolition bench's) is never injected: it frees what it meets and reports
    // nothing, feels nothing and shakes nothing.
    void Inject(engine::Injector& in) override;
    // A block reached: haptics, the first contact's camera shake, the block's gathered pieces
    // freed, ContactSignal with the block's damage before this contact and the pieces freed, the
    // progress bar updated (and a heavy haptic when the set's collapse reaches 100).
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    // Frees the gathered pieces of the block met (and what they held up); returns them.
    std::vector<engine::Rigidbody*> Contact(engine::Transform& contactParent,
                                            BreakableObject& contactBreakableObject);
    // A heavier ball looks bigger (and meets the blocks as big as it looks), within the tuning's
    // cap and a share of the level's set.
    void ScaleWithMass(float mass);
    // How fast a freed piece leaves the contact: 0 with the push off.
    [[nodiscard]] float PushSpeed() const;
    // Away from the contact: outward, turned by `wayOut` (level), and up out of the hole the ball
    // makes (down where the tuning says so).
    [[nodiscard]] glm::vec3 PushDirection(const glm::vec3& contactPoint, const glm::vec3& piecePosition,
                                          const glm::vec3& wayOut) const;
    // Per piece, the level turn towards its way out of the set, so that a freed piece is not pushed
    // into what still stands (zeros with the tuning's switch off).
    [[nodiscard]] std::vector<glm::vec3> WaysOut(BreakableObjectSupport* support,
                                                 const std::vector<engine::Rigidbody*>& pieces) const;
    // Two seconds after a contact its freed pieces get a drag of 10, so that they settle.
    void AddDrag(std::vector<engine::Rigidbody*> dragList);

    BreakableObjectPiecesActivator* _currentBreakableObjectPiecesActivator = nullptr;
    float _maxSpeed = 10.0f;
    float _speed = 0.0f;
    bool _falling = false;
    bool _justOne = true;
    engine::SignalBus* _signalBus = nullptr;
    ProgressBar* _progressBar = nullptr;
    CameraShaker* _cameraShaker = nullptr;
    IVibrationManager* _vibrationManager = nullptr;
    DesignTool* _designTool = nullptr;
    ImpactFeedback* _impactFeedback = nullptr;
    bool _wired = false;         // injected: every pointer above is set
    glm::vec3 _modelScale{0.0f}; // the model's scale as the template made it
    float _radius = 0.0f;        // the ball's own sphere as the template made it
};

} // namespace game
