/*
 * Runs particle systems inside an engine at a fixed 60 frames a second and counts or measures the
 * living particles. Particles come from timed bursts or a steady rate after Play, or directly from
 * EmitAt, and frames then age, move and remove them. Most tests fix the settings that would
 * otherwise vary, so counts at a given frame can be worked out beforehand.
 */
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace {

class Particles : public ::testing::Test {
protected:
    // Setting both lifetime limits to 1 takes chance out of the lifetime, so a burst dies as a
    // whole after 60 frames. Settings have to be changed before Play or EmitAt to affect the first
    // particles.
    engine::ParticleSystem& Make() {
        auto& object = engine.CreateObject("debris");
        object.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        auto& system = object.AddComponent<engine::ParticleSystem>();
        system.minLifetime = system.maxLifetime = 1.0f;
        return system;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    engine::Engine engine;
};

TEST_F(Particles, BurstFallsAndDiesAfterItsLifetime) {
    auto& system = Make();
    system.bursts = {{0.0f, 25}, {0.5f, 5}};
    EXPECT_EQ(system.GetParticleCount(), 0) << "nothing before Play";
    system.Play();
    // The burst at time 0 comes out within Play itself, before any frame has run.
    EXPECT_EQ(system.GetParticleCount(), 25);
    float startY = 0.0f;
    for (const auto& p : system.GetParticles()) {
        startY += p.position.y;
    }
    // 31 frames are about 0.52 seconds, just past the second burst at 0.5, so 25 + 5 particles are
    // alive.
    Run(31);
    EXPECT_EQ(system.GetParticleCount(), 30);
    float y = 0.0f;
    // The first burst is expected to keep the first 25 places, with later particles behind it.
    for (int i = 0; i < 25; ++i) {
        y += system.GetParticles()[static_cast<std::size_t>(i)].position.y;
    }
    // The bound lies 2.5 above the mean starting height, so particles thrown upwards may still be
    // higher than where they began.
    EXPECT_LT(y / 25.0f, startY / 25.0f + 5.0f * 0.5f) << "gravity pulls them down";
    Run(32);
    // After 63 frames, 1.05 seconds, the second burst is only about 0.55 seconds old. The system
    // has stopped playing by now but stays alive until these five die as well.
    EXPECT_EQ(system.GetParticleCount(), 5) << "the first burst is gone after one second";
    EXPECT_FALSE(system.IsPlaying());
    Run(40);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Particles, StopClearsUnlessAskedToKeep) {
    auto& system = Make();
    system.Play();
    ASSERT_GT(system.GetParticleCount(), 0);
    system.Stop(true);
    EXPECT_GT(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    system.Stop();
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(Particles, LoopingRateRespectsTheCap) {
    auto& system = Make();
    system.bursts.clear();
    system.looping = true;
    system.emissionRate = 600.0f;
    system.maxParticles = 50;
    system.minLifetime = system.maxLifetime = 10.0f;
    system.Play();
    // Two seconds at 600 a second would make 1200 particles, and with a lifetime of 10 seconds
    // none dies in that time, so only the cap can hold the count at 50.
    Run(120);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.GetParticleCount(), 50);
}

TEST_F(Particles, SameSeedSameRun) {
    auto& a = Make();
    auto& b = Make();
    a.SetSeed(7);
    b.SetSeed(7);
    a.Play();
    b.Play();
    Run(10);
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    EXPECT_EQ(a.GetParticles()[3].position, b.GetParticles()[3].position);
}

TEST_F(Particles, BurstsAtAPointReuseOneArrayAndDragSlowsThem) {
    auto& system = Make();
    system.maxParticles = 40;
    system.gravityModifier = 0.0f;
    // With no spread each particle starts exactly at the given point, which the equality check
    // below relies on.
    system.spreadRadius = 0.0f;
    system.minSpeed = system.maxSpeed = 2.0f;
    system.EmitAt({3.0f, 1.0f, -2.0f}, 12, {0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_EQ(system.GetParticleCount(), 12);
    for (const auto& p : system.GetParticles()) {
        EXPECT_EQ(p.position, glm::vec3(3.0f, 1.0f, -2.0f)) << "at the point asked, not the object's";
        EXPECT_EQ(p.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    }
    // Contact after contact, for longer than a particle lives: never a new array.
    const engine::Particle* memory = system.GetParticles().data();
    for (int burst = 0; burst < 20; ++burst) {
        system.EmitAt({0.0f, 0.0f, 0.0f}, 30, glm::vec4(1.0f));
        Run(9);
        EXPECT_LE(system.GetParticleCount(), 40) << "within maxParticles";
        EXPECT_EQ(system.GetParticles().data(), memory) << "burst " << burst;
    }
    // A count of zero or below must be accepted without trouble.
    system.EmitAt({0.0f, 0.0f, 0.0f}, 0, glm::vec4(1.0f));
    system.EmitAt({0.0f, 0.0f, 0.0f}, -3, glm::vec4(1.0f));

    system.Clear();
    system.drag = 3.0f;
    system.EmitAt({0.0f, 0.0f, 0.0f}, 1, glm::vec4(1.0f));
    // Half a second is less than the lifetime, so the particle is still there. Gravity is off,
    // which leaves drag alone to change the speed: 2 x 0.95^30 is about 0.43.
    Run(30);
    ASSERT_EQ(system.GetParticleCount(), 1);
    // (1 - 3/60)^30 of the speed is left after half a second.
    EXPECT_NEAR(glm::length(system.GetParticles()[0].velocity), 2.0f * std::pow(1.0f - 3.0f / 60.0f, 30.0f),
                1e-3f);
}

} // namespace
