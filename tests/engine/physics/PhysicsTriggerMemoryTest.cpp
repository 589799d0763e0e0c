// The simulation lives as long as the program, across every level: what a trigger held must go
// with the trigger, or each ball dropped leaves a little behind for the rest of the run.

#include <algorithm>
#include <cstddef>

#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' allocator keeps its own count (their header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "engine/physics/PhysicsSimulation.h"

using namespace engine;

namespace {

// Bytes the program holds on the heap now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    return static_cast<std::size_t>(mallinfo().uordblks); // the browser's C library has no mallinfo2
#else
    return mallinfo2().uordblks;
#endif
}

// A ball's gathering sphere over a block of held pieces, made and thrown away again and again as
// a level's balls are; each time a piece takes the freed trigger's place in the records.
TEST(PhysicsTriggerMemory, ATriggerThatIsGoneLeavesNothingBehind) {
    PhysicsSimulation sim;
    constexpr int SIDE = 9; // 729 pieces
    for (int x = 0; x < SIDE; ++x) {
        for (int y = 0; y < SIDE; ++y) {
            for (int z = 0; z < SIDE; ++z) {
                BodyDesc body;
                body.pose.position = {x * 0.5f, y * 0.5f, z * 0.5f};
                body.constraints = RigidbodyConstraints::FreezeAll;
                ColliderDesc box;
                box.halfExtents = glm::vec3(0.25f);
                box.body = sim.CreateBody(body);
                (void)sim.CreateCollider(box);
            }
        }
    }
    const auto dropBall = [&](int i) {
        ColliderDesc sphere;
        sphere.shape = ColliderShape::Sphere;
        sphere.radius = 10.0f;
        sphere.isTrigger = true;
        sphere.pose.position = {2.0f, 2.0f, 2.0f};
        const ColliderHandle trigger = sim.CreateCollider(sphere);
        sim.Step(1.0f / 60.0f);
        EXPECT_GE(sim.GetTriggerEvents().size(), static_cast<std::size_t>(SIDE * SIDE * SIDE)) << i;
        sim.DestroyCollider(trigger);
        ColliderDesc far;
        far.pose.position = {100.0f + static_cast<float>(i), 0.0f, 0.0f};
        (void)sim.CreateCollider(far);
        sim.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 20; ++i) {
        dropBall(i);
    }
    const std::size_t before = HeapInUse();
    constexpr int BALLS = 200;
    for (int i = 20; i < 20 + BALLS; ++i) {
        dropBall(i);
    }
    const std::size_t after = HeapInUse();
    // The 200 colliders that stay cost a few hundred bytes each; a kept list of 729 overlaps is
    // over 11 KiB.
    EXPECT_LT(after - std::min(after, before), std::size_t{BALLS} * 2048u) << before << " -> " << after;
}

} // namespace
