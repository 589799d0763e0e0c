#pragma once
// Bursts of small debris: particles (quads or cubes) leave the object's position with a random
// direction and speed, fall with gravity, shrink and fade, and die after their lifetime. Play
// starts the emission (bursts at their times, a steady rate if set); Stop ends the emission and,
// unless asked to keep them, clears the living particles. Simulation runs in the per-frame hook
// with the frame time, so headless runs repeat exactly; the renderer draws the particles
// instanced, with the system's material and mesh (billboards face the camera). The particles live
// in one array that keeps its memory: after the first emission nothing is allocated.

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

struct ParticleBurst {
    float time = 0.0f; // seconds after Play
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;        // degrees
    float angularSpeed = 0.0f; // degrees per second
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
public:
    float duration = 1.0f; // one cycle of emission, in seconds
    bool looping = false;  // start the cycle again when it ends
    bool playOnAwake = false;
    float minLifetime = 0.6f;
    float maxLifetime = 1.2f;
    float minSpeed = 2.0f;
    float maxSpeed = 5.0f;
    float minSize = 0.08f;
    float maxSize = 0.2f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 1.0f; // times 9.81 m/s² downwards
    float spreadRadius = 0.2f;    // particles start within this sphere
    float coneAngle = 180.0f;     // directions within this angle of up (180: any direction)
    float emissionRate = 0.0f;    // particles per second during the cycle
    std::vector<ParticleBurst> bursts{ParticleBurst{}};
    int maxParticles = 1000;
    bool shrinkOverLifetime = true;
    float growOverLifetime = 0.0f; // the size grows by this many times itself over the life (spreading dust)
    bool fadeOverLifetime = true;
    float drag = 0.0f;      // per second: the share of its speed a particle loses (dust hangs in the air)
    bool billboard = false; // drawn facing the camera, the mesh's x-y plane turned to the view
    MaterialRef material;
    MeshRef mesh; // null draws small cubes

    void Play();
    // Ends the emission; the living particles go too unless `keepParticles`.
    void Stop(bool keepParticles = false);
    void Clear() { _particles.clear(); }
    // Adds `count` particles at once (within maxParticles), at the object's position.
    void Emit(int count);
    // Adds `count` particles at `position`, `color` (within maxParticles).
    void EmitAt(const glm::vec3& position, int count, const glm::vec4& color);
    [[nodiscard]] bool IsPlaying() const { return _playing; }
    // Playing, or particles still alive.
    [[nodiscard]] bool IsAlive() const { return _playing || !_particles.empty(); }
    [[nodiscard]] int GetParticleCount() const { return static_cast<int>(_particles.size()); }
    [[nodiscard]] const std::vector<Particle>& GetParticles() const { return _particles; }
    void SetSeed(std::uint32_t seed) { _random.seed(seed); }

    // Advances by `deltaTime` seconds (the per-frame hook calls it with the frame time).
    void Simulate(float deltaTime);

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Random(float min, float max);
    void Spawn(const glm::vec3& position, const glm::vec4& color);

    std::vector<Particle> _particles;
    std::mt19937 _random{12345u};
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    std::size_t _nextBurst = 0;
    bool _playing = false;
};

} // namespace engine
