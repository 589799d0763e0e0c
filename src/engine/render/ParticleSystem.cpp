/*
 * Spawns, moves and retires particles on the CPU, one Simulate call per frame. Play rewinds the
 * clock and sorts the bursts; Simulate then emits what has come due through Emit, EmitAt and
 * Spawn, moves the living particles and erases the expired. Emission depends on the playing flag
 * but movement does not, so particles outlive the end of emission. Enabling and disabling the
 * component registers it with the Renderer and takes it out again.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
} // namespace

// An empty or reversed range gives min and draws nothing from the generator, so making two limits
// equal shifts the random sequence for what follows.
float ParticleSystem::Random(float min, float max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(_random);
}

void ParticleSystem::Play() {
    _playing = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _nextBurst = 0;
    // Simulate walks the bursts with one index and stops at the first not yet due, so they must be
    // in time order. Bursts at equal times keep their list order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    Simulate(0.0f); // bursts at time 0 appear at once
}

void ParticleSystem::Stop(bool keepParticles) {
    _playing = false;
    if (!keepParticles) {
        _particles.clear();
    }
}

void ParticleSystem::Emit(int count) {
    EmitAt(GetTransform().GetPosition(), count, startColor);
}

void ParticleSystem::EmitAt(const glm::vec3& position, int count, const glm::vec4& color) {
    if (count <= 0) {
        return;
    }
    if (_particles.capacity() < static_cast<std::size_t>(std::max(maxParticles, 0))) {
        _particles.reserve(static_cast<std::size_t>(maxParticles)); // once: later bursts reuse it
    }
    // Particles over the limit are dropped, not queued: with 995 alive and a limit of 1000, a
    // count of 10 adds 5.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Spawn(position, color);
    }
}

void ParticleSystem::Spawn(const glm::vec3& position, const glm::vec4& color) {
    Particle p;
    // A direction within the cone around up, uniform over the cap's area.
    const float maxAngle = std::clamp(coneAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    const float cosMax = std::cos(maxAngle);
    // Equal slices of height on a sphere have equal area, so an even draw of z spreads directions
    // evenly. A cone of 180 degrees draws z from -1 to 1, one of 90 from 0 to 1.
    const float z = Random(cosMax, 1.0f);
    const float phi = Random(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 direction(r * std::cos(phi), z, r * std::sin(phi));
    const glm::vec3 offset(Random(-1.0f, 1.0f), Random(-1.0f, 1.0f), Random(-1.0f, 1.0f));
    p.position = position + offset * spreadRadius;
    p.velocity = direction * Random(minSpeed, maxSpeed);
    p.lifetime = std::max(Random(minLifetime, maxLifetime), 1e-3f);
    p.size = Random(minSize, maxSize);
    p.color = color;
    glm::vec3 axis(Random(-1.0f, 1.0f), Random(-1.0f, 1.0f), Random(-1.0f, 1.0f));
    // A vector this short has no dependable direction to normalise, so up is used.
    p.rotationAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
    p.angle = Random(0.0f, 360.0f);
    p.angularSpeed = Random(-360.0f, 360.0f);
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (_playing) {
        _time += deltaTime;
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= _time) {
            Emit(bursts[_nextBurst].count);
            ++_nextBurst;
        }
        if (emissionRate > 0.0f) {
            // The fraction is carried between frames, or low rates would never emit: 30 per second
            // at 0.016 s adds 0.48 a frame, so the third frame reaches 1.44, emits one and keeps
            // 0.44.
            _emitCarry += emissionRate * deltaTime;
            const int whole = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(whole);
            Emit(whole);
        }
        if (_time >= duration) {
            if (looping && duration > 0.0f) {
                _time = std::fmod(_time, duration);
                _nextBurst = 0;
                while (_nextBurst < bursts.size() && bursts[_nextBurst].time < _time) {
                    ++_nextBurst;
                }
            } else {
                // A looping system whose duration is not positive also ends here, as there is no
                // cycle to wrap around.
                _playing = false;
            }
        }
    }
    if (deltaTime <= 0.0f) {
        return;
    }
    const glm::vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
    // Held at zero so that a long frame stops a particle instead of reversing it: drag 2 keeps 0.8
    // of the speed over 0.1 s and nothing over 1 s.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    // Particles emitted earlier in this call are moved and aged by the full step too. Velocity
    // changes before position, so the new speed already counts in this step.
    for (auto& p : _particles) {
        p.age += deltaTime;
        p.velocity = p.velocity * keep + gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        p.angle += p.angularSpeed * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(GetEngine().GetTime().deltaTime);
}

void ParticleSystem::OnEnable() {
    // An engine may have no Renderer; the particles are then simulated without being registered
    // for drawing.
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Add(*this);
    }
}

void ParticleSystem::OnDisable() {
    if (auto* renderer = GetEngine().GetSystem<Renderer>()) {
        renderer->Remove(*this);
    }
}

} // namespace engine
