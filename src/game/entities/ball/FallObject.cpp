#include "game/entities/ball/FallObject.h"

#include <algorithm>
#include <utility>

#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "game/entities/camera/CameraShaker.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/ImpactFeedback.h"
#include "game/entities/play/ProgressBar.h"
#include "game/project/IVibrationManager.h"
#include "game/signals/ContactSignal.h"
#include "utils/LayerNames.h"

namespace game {

namespace {

constexpr float FEVER_MASS = 100.0f;
constexpr float FEVER_ACTIVATOR_SIZE = 7.0f; // a fever ball's sphere is sized as a mass of 7
constexpr float DRAG_DELAY = 2.0f;
constexpr float SETTLED_DRAG = 10.0f;

} // namespace

void FallObject::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
    _progressBar = &in.Resolve<ProgressBar>();
    _cameraShaker = &in.Resolve<CameraShaker>();
    _vibrationManager = &in.Resolve<IVibrationManager>();
    _designTool = &in.Resolve<DesignTool>();
    _impactFeedback = &in.Resolve<ImpactFeedback>();
    _wired = true;
}

void FallObject::Awake() {
    if (setting != nullptr) {
        _maxSpeed = setting->maxSpeed;
    }
    if (rb == nullptr) {
        rb = GetComponent<engine::Rigidbody>();
    }
}

void FallObject::SetMass(float mass, float speed) {
    _speed = speed;
    size = mass;
    if (_currentBreakableObjectPiecesActivator == nullptr) {
        return;
    }
    if (mass == FEVER_MASS) {
        _currentBreakableObjectPiecesActivator->SetColliderSize(FEVER_ACTIVATOR_SIZE);
    } else if (mass >= 0.0f) {
        _currentBreakableObjectPiecesActivator->SetColliderSize(mass);
    }
    ScaleWithMass(mass);
}

float FallObject::ScaleFor(const Setting& setting, float mass, float radius, float setWidth) {
    if (!setting.scaleBallWithMass) {
        return 1.0f;
    }
    float scale = std::clamp(1.0f + setting.ballScalePerMass * (mass - 1.0f), 1.0f, setting.ballScaleMax);
    if (setWidth > 0.0f && radius > 0.0f) {
        // The cap shrinks no ball below the size its template gives it.
        scale = std::max(1.0f, std::min(scale, setting.ballScaleSetShare * setWidth / (2.0f * radius)));
    }
    return scale;
}

void FallObject::ScaleWithMass(float mass) {
    if (setting == nullptr || !setting->scaleBallWithMass || modelGO == nullptr) {
        return;
    }
    auto* own = GetComponent<engine::SphereCollider>();
    if (_radius <= 0.0f) {
        _modelScale = modelGO->GetTransform().GetLocalScale();
        _radius = own != nullptr ? own->GetRadius() : _modelScale.x * 0.5f;
    }
    BreakableObjectController* blocks = _wired ? _designTool->GetBreakableObjectController() : nullptr;
    auto* support = blocks != nullptr ? blocks->GetComponent<BreakableObjectSupport>() : nullptr;
    const float scale =
        ScaleFor(*setting, mass, _radius, support != nullptr ? support->GetBuiltWidth() : 0.0f);
    modelGO->GetTransform().SetLocalScale(_modelScale * scale);
    if (own != nullptr) {
        own->SetRadius(_radius * scale);
    }
}

void FallObject::TriggerFalling(bool useFeverMode) {
    if (useFeverMode && feverModeParticle != nullptr) {
        feverModeParticle->GetSceneObject().SetActive(true);
        feverModeParticle->Play();
    }
    if (rb != nullptr) {
        rb->SetKinematic(false);
        rb->AddForce({0.0f, -std::min(_speed, _maxSpeed), 0.0f}, engine::ForceMode::VelocityChange);
    }
    _falling = true;
}

void FallObject::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& otherObject = other.GetSceneObject();
    auto* block = otherObject.GetComponent<BreakableObject>();
    if (block == nullptr) {
        return; // a piece, the floor, another ball
    }
    if (_wired) {
        _vibrationManager->Haptic(engine::HapticPreset::SoftImpact);
        if (_justOne) {
            const float gathered =
                _currentBreakableObjectPiecesActivator != nullptr
                    ? static_cast<float>(_currentBreakableObjectPiecesActivator->GetRigidbodies().size())
                    : 0.0f;
            _cameraShaker->ShakeCamera(gathered);
        }
    }
    // The rate is the block's damage before this contact's pieces count; the signal goes out once
    // the contact has freed them, so that it can say which.
    const std::int32_t rateBefore = block->GetDamageTaken();
    const glm::vec3 contactPoint = GetTransform().GetPosition();
    auto* controller = otherObject.GetComponentInParent<BreakableObjectController>(true);
    const int collapseBefore = controller != nullptr ? controller->GetDamageTaken() : 0;
    std::vector<engine::Rigidbody*> freed = Contact(otherObject.GetTransform(), *block);
    if (_wired) {
        _signalBus->Fire(ContactSignal(rateBefore, contactPoint, std::move(freed)));
    }
    // The set computes its collapse at every contact; the bar only shows it.
    if (controller != nullptr) {
        const int collapse = controller->GetDamageTaken();
        if (!_wired) {
            return; // it breaks what it meets and tells no one
        }
        _progressBar->UpdateSlider(static_cast<float>(collapse) / 100.0f);
        // The contact that brings the whole set down is felt as well as heard.
        if (collapse >= 100 && collapseBefore < 100 && setting != nullptr && setting->heavyHaptics) {
            _vibrationManager->Haptic(engine::HapticPreset::HeavyImpact);
        }
    }
}

std::vector<engine::Rigidbody*> FallObject::Contact(engine::Transform& contactParent,
                                                    BreakableObject& contactBreakableObject) {
    BreakableObjectPiecesActivator* activator = _currentBreakableObjectPiecesActivator;
    if (activator == nullptr || activator->IsDestroyed()) {
        return {};
    }
    // No more gathering: later contacts free only what was gathered before this one.
    activator->GetSceneObject().SetActive(false);
    _justOne = false;

    // One pass: the freed pieces go to this contact's drag list, the others stay gathered.
    const glm::vec3 contactPoint = GetTransform().GetPosition();
    const float push = PushSpeed();
    std::vector<engine::Rigidbody*> dragList;
    std::vector<engine::Rigidbody*> kept;
    auto& gathered = activator->GetRigidbodies();
    for (engine::Rigidbody* piece : gathered) {
        engine::SceneObject& pieceObject = piece->GetSceneObject();
        if (piece->GetTransform().GetParent() != &contactParent ||
            pieceObject.GetLayer() != utils::LayerNames::PASSİVE_PİECES_INT) {
            kept.push_back(piece); // another block's piece waits for a contact with its own block
            continue;
        }
        contactBreakableObject.FreePiece(*piece);
        dragList.push_back(piece);
    }
    gathered.swap(kept);
    const bool freedAny = !dragList.empty();
    const std::size_t freedByContact = dragList.size();
    auto* support = contactParent.GetSceneObject().GetComponentInParent<BreakableObjectSupport>(true);
    // What the freed pieces held up falls with them.
    if (freedAny && support != nullptr && setting != nullptr && setting->dropUnsupportedPieces) {
        support->FreeUnsupported(dragList);
    }
    // Pushed once all are free, so that each goes where nothing holds it back. What fell unsupported
    // gets a nudge, so that a stack left standing on loose pieces topples.
    const float nudge = setting != nullptr ? push * setting->unsupportedPiecePushShare : 0.0f;
    const std::vector<glm::vec3> ways = WaysOut(support, dragList);
    for (std::size_t i = 0; push > 0.0f && i < dragList.size(); ++i) {
        engine::Rigidbody& piece = *dragList[i];
        piece.SetVelocity((i < freedByContact ? push : nudge) *
                          PushDirection(contactPoint, piece.GetTransform().GetPosition(), ways[i]));
    }

    auto* blockRenderer = contactBreakableObject.GetComponent<engine::MeshRenderer>();
    if (blockRenderer != nullptr) {
        blockRenderer->SetEnabled(false);
    }
    if (freedAny) {
        const glm::vec3 here = GetTransform().GetPosition();
        for (engine::ParticleSystem* debris : rockParticle) {
            if (debris == nullptr) {
                continue;
            }
            if (blockRenderer != nullptr && blockRenderer->GetMaterial() != nullptr) {
                debris->material = blockRenderer->GetMaterial();
            }
            debris->GetTransform().SetPosition(here);
            // The debris stays where the contact was while the ball rolls on.
            debris->GetTransform().SetParent(nullptr);
            debris->Play();
        }
        if (_wired) {
            const engine::Material* look =
                blockRenderer != nullptr ? blockRenderer->GetMaterial().get() : nullptr;
            const float pieceSize =
                support != nullptr ? support->pieceSize * support->GetTransform().GetLossyScale().x : 0.0f;
            _impactFeedback->Impact(here, static_cast<int>(dragList.size()),
                                    look != nullptr ? look->GetMainColor() : glm::vec4(1.0f), pieceSize);
        }
    }
    AddDrag(dragList);
    return dragList;
}

float FallObject::PushSpeed() const {
    if (setting == nullptr || !setting->pushFreedPieces) {
        return 0.0f;
    }
    const float speed = rb != nullptr ? glm::length(rb->GetVelocity()) : 0.0f;
    return std::min(setting->freedPiecePushMax, setting->freedPiecePush +
                                                    setting->freedPiecePushPerMass * size +
                                                    setting->freedPiecePushPerSpeed * speed);
}

std::vector<glm::vec3> FallObject::WaysOut(BreakableObjectSupport* support,
                                           const std::vector<engine::Rigidbody*>& pieces) const {
    if (support == nullptr || setting == nullptr || !setting->pushFreedPiecesClear || pieces.empty()) {
        return std::vector<glm::vec3>(pieces.size(), glm::vec3(0.0f));
    }
    std::vector<glm::vec3> ways = support->WaysOut(pieces);
    for (glm::vec3& way : ways) {
        way *= setting->freedPiecePushClear;
    }
    return ways;
}

glm::vec3 FallObject::PushDirection(const glm::vec3& contactPoint, const glm::vec3& piecePosition,
                                    const glm::vec3& wayOut) const {
    glm::vec3 outward = piecePosition - contactPoint;
    outward.y = 0.0f;
    const float reach = glm::length(outward);
    // A piece straight under the contact only goes up (or down).
    outward = reach > 1e-4f ? outward / reach : glm::vec3(0.0f);
    outward += wayOut;
    const float level = glm::length(outward);
    outward = level > 1e-4f ? outward / level : glm::vec3(0.0f);
    // A piece with a way out to the side needs less lift to leave.
    const float up = glm::length(wayOut) > 1e-4f ? setting->freedPiecePushClearUp : setting->freedPiecePushUp;
    const glm::vec3 direction = outward + glm::vec3(0.0f, up, 0.0f);
    const float length = glm::length(direction);
    return length > 1e-4f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void FallObject::AddDrag(std::vector<engine::Rigidbody*> dragList) {
    Invoke(DRAG_DELAY, [dragList = std::move(dragList)] {
        for (engine::Rigidbody* piece : dragList) {
            piece->SetDrag(SETTLED_DRAG); // pieces live as long as the ball: both go with the scene
        }
    });
}

} // namespace game
