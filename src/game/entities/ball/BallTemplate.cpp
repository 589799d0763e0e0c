// The ball templates of BallCatalogue: model, body, colliders, activator sphere and effects.

#include <memory>
#include <stdexcept>

#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/entities/ball/BallMeshes.h"
#include "game/entities/ball/ChainPart.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "game/views/GameIcons.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

namespace game {

namespace {

// Forty times a piece: heavy enough to plough through the pieces it frees instead of resting on
// them. The body's physics only; the game's mass is the activator's.
constexpr float BODY_MASS = 40.0f;
constexpr float FEVER_RATE = 60.0f;

// What every ball made from one template shares.
struct Shared {
    BallDefinition ball;
    // Not owned. Build hands this same pointer on to the activator and the FallObject, which keep
    // it after the build.
    const Setting* setting = nullptr;
    engine::MeshRef mesh;
    engine::MaterialRef material;
    engine::MaterialRef debris;
    engine::MaterialRef fever;
    engine::SpriteRef sprite;
};

// The ball's look alone: what the ball shows, and what the shop's showroom turns.
void BuildModel(engine::SceneObject& model, const Shared& shared) {
    const BallDefinition& ball = shared.ball;
    model.SetLayer(utils::LayerNames::BALL_INT);
    // The meshes are about one unit across, so the scale is the diameter: a radius of 0.25 gives
    // 0.5. FallObject::ScaleWithMass relies on this when it finds no collider and takes half the
    // model's scale as the radius.
    model.GetTransform().SetLocalScale(glm::vec3(ball.radius * 2.0f));
    model.AddComponent<engine::MeshFilter>(shared.mesh);
    model.AddComponent<engine::MeshRenderer>(shared.material);
    if (ball.mesh == BallMesh::ChainBall) {
        model.AddComponent<ChainPart>().chainPart = &model;
    }
}

// Makes the root and its children first and adds FallObject last, because it needs pointers to the
// parts. The shared data is only read, so one template can build many balls, which then use the
// same mesh, materials and sprite.
void Build(engine::SceneObject& root, const Shared& shared) {
    const BallDefinition& ball = shared.ball;
    engine::Scene& scene = root.GetScene();
    root.SetLayer(utils::LayerNames::BALL_INT);
    root.SetTag(utils::TagNames::BALL);
    root.GetTransform().SetPosition({0.0f, ball.height, 0.0f});

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(BODY_MASS);
    body.SetKinematic(true); // hangs still until released
    // ScaleWithMass finds this collider on the root, remembers its radius and grows it by the same
    // factor as the model, so it must stay on the root.
    root.AddComponent<engine::SphereCollider>().SetRadius(ball.radius);

    auto& model = scene.CreateObject("Model", &root.GetTransform());
    BuildModel(model, shared);

    // The gathering sphere meets only held pieces (its layer's collisions say so).
    auto& activatorObject = scene.CreateObject("Activator", &root.GetTransform());
    activatorObject.SetLayer(utils::LayerNames::IGNORE_RAYCAST_INT);
    activatorObject.SetTag(utils::TagNames::ACTİVATOR);
    auto& sphere = activatorObject.AddComponent<engine::SphereCollider>();
    sphere.SetTrigger(true);
    // Only the starting size: FallObject::SetMass passes the activator a new one for a mass of 0
    // or more.
    sphere.SetRadius(shared.setting->minRadius + shared.setting->radiusMultiplier);
    auto& activator = activatorObject.AddComponent<BreakableObjectPiecesActivator>();
    activator.sphereCollider = &sphere;
    activator.setting = shared.setting;

    // An object of its own, because FallObject::Contact moves it to the contact point and detaches
    // it from the ball. On the root it could not stay behind.
    auto& debrisObject = scene.CreateObject("Debris", &root.GetTransform());
    auto& debris = debrisObject.AddComponent<engine::ParticleSystem>();
    debris.bursts = {{0.0f, ball.debrisCount}};
    debris.startColor = ball.debrisColour;
    // Used until a contact frees pieces from a block with a material of its own; Contact then puts
    // that material here, and the start colour still tints it.
    debris.material = shared.debris;
    debris.minSize = ball.radius * 0.2f;
    debris.maxSize = ball.radius * 0.5f;
    debris.spreadRadius = ball.radius;

    // Separate from the root so that it can be off while the ball is active. TriggerFalling
    // switches it on before calling Play.
    auto& feverObject = scene.CreateObject("Fever", &root.GetTransform());
    auto& fever = feverObject.AddComponent<engine::ParticleSystem>();
    fever.looping = true;
    fever.bursts.clear();
    fever.emissionRate = FEVER_RATE;
    fever.startColor = ball.feverColour;
    fever.material = shared.fever;
    fever.gravityModifier = -0.2f; // a trail that rises behind the falling ball
    fever.minSpeed = 0.2f;
    fever.maxSpeed = 1.0f;
    fever.minSize = ball.radius * 0.3f;
    fever.maxSize = ball.radius * 0.7f;
    fever.spreadRadius = ball.radius;
    feverObject.SetActive(false); // shown only in fever mode

    // Awake copies the maximum speed from the setting and skips that when the pointer is null, so
    // the pointer has to be in place before Awake runs.
    auto& fallObject = root.AddComponent<FallObject>();
    fallObject.rb = &body;
    fallObject.setting = shared.setting;
    fallObject.rockParticle = {&debris};
    fallObject.feverModeParticle = &fever;
    fallObject.modelGO = &model;
    fallObject.sprite = shared.sprite;
    fallObject.fallObjectType = ball.type;
    // Without the activator SetMass stops before resizing anything, and Contact frees no pieces.
    fallObject.SetBreakableObjectPiecesActivator(&activator);
}

} // namespace

engine::MeshRef MakeBallMesh(BallMesh mesh) {
    switch (mesh) {
    case BallMesh::Sphere:
        return engine::meshes::MakeSphere();
    case BallMesh::SpikedBall:
        return MakeSpikedBall();
    case BallMesh::Die:
        return MakeDie();
    case BallMesh::Weight:
        return MakeWeight();
    case BallMesh::Bomb:
        return MakeBomb();
    case BallMesh::SpinningTop:
        return MakeSpinningTop();
    case BallMesh::ChainBall:
        return MakeChainBall();
    }
    // Reached only by a value outside the enum, since every case above returns.
    return engine::meshes::MakeSphere();
}

namespace {

// Does the costly work once per template instead of once per ball. MakeTemplate and
// MakeModelTemplate each call it, so a ball and its showroom model have separate meshes and
// materials, though they look the same.
std::shared_ptr<const Shared> MakeShared(const BallDefinition& ball, const Setting& setting) {
    auto shared = std::make_shared<Shared>();
    shared->ball = ball;
    shared->setting = &setting;
    shared->mesh = MakeBallMesh(ball.mesh);
    shared->material =
        std::make_shared<engine::Material>(ball.name, engine::MaterialShader::Lit, ball.colour);
    shared->debris = std::make_shared<engine::Material>(ball.name + " debris", engine::MaterialShader::Lit,
                                                        ball.debrisColour);
    shared->fever = std::make_shared<engine::Material>(ball.name + " fever", engine::MaterialShader::Unlit,
                                                       ball.feverColour);
    shared->sprite = ball.icon != nullptr ? ball.icon : icons::OfBall(ball.mesh, ball.name);
    return shared;
}

} // namespace

engine::ObjectTemplate BallCatalogue::MakeTemplate(const BallDefinition& ball, const Setting& setting) {
    std::shared_ptr<const Shared> shared = MakeShared(ball, setting);
    // The lambda holds the shared data by shared_ptr, so it lives as long as the template or a
    // copy of it, whatever becomes of the definition passed in.
    return {"Ball " + ball.name, [shared](engine::SceneObject& root) { Build(root, *shared); }};
}

engine::ObjectTemplate BallCatalogue::MakeModelTemplate(const BallDefinition& ball, const Setting& setting) {
    std::shared_ptr<const Shared> shared = MakeShared(ball, setting);
    return {"Model " + ball.name, [shared](engine::SceneObject& root) { BuildModel(root, *shared); }};
}

std::vector<FallObjectData> BallCatalogue::RegisterAll(engine::Resources& resources,
                                                       const Setting& setting) const {
    for (const BallDefinition& ball : balls) {
        engine::ObjectTemplate made = MakeTemplate(ball, setting);
        // MakeShared would draw an icon for the template, but a missing one is an error here,
        // because the template and the catalogue entry are to show the same sprite. The throw
        // comes before this ball is registered; those earlier in the list stay registered.
        if (ball.icon == nullptr) {
            throw std::logic_error("BallCatalogue: ball '" + ball.name +
                                   "' has no icon; read it with FromJson");
        }
        resources.RegisterTemplate(TemplatePath(ball.name), std::move(made));
        resources.RegisterTemplate(ModelTemplatePath(ball.name), MakeModelTemplate(ball, setting));
    }
    // Has to follow the loop: Entries looks the templates up by path and throws for a ball that is
    // not registered yet.
    return Entries(resources);
}

} // namespace game
