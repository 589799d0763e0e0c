// Triggers meet other triggers as an exact test of every pair would find, however many there are
// and however many moved: the pairs of still triggers keep what they had, the moved ones are
// tested wherever they now reach (a few moved directly, many through a grid).

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsSimulation.h"

namespace {

using namespace engine;

constexpr float STEP = 1.0f / 60.0f;

struct Zone {
    BodyHandle body;
    ColliderHandle trigger;
    glm::vec3 centre;
    float radius;
};

class TriggerPairs : public ::testing::Test {
protected:
    void Make(int count) {
        for (int i = 0; i < count; ++i) {
            BodyDesc held;
            held.constraints = RigidbodyConstraints::FreezeAll; // still, as a block's volume is
            held.useGravity = false;
            held.pose.position = RandomPoint();
            Zone zone{sim.CreateBody(held), {}, held.pose.position, radius(random)};
            ColliderDesc sphere;
            sphere.shape = ColliderShape::Sphere;
            sphere.radius = zone.radius;
            sphere.isTrigger = true;
            sphere.body = zone.body;
            zone.trigger = sim.CreateCollider(sphere);
            zones.push_back(zone);
        }
    }

    glm::vec3 RandomPoint() { return {place(random), place(random), place(random)}; }

    void Move(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Zone& zone = zones[pick(random) % zones.size()];
            zone.centre = RandomPoint();
            PhysicsPose pose;
            pose.position = zone.centre;
            sim.SetBodyPose(zone.body, pose);
        }
    }

    // Steps and checks the overlaps the events add up to against every pair tested.
    void StepAndCompare() {
        sim.Step(STEP);
        for (const TriggerEvent& event : sim.GetTriggerEvents()) {
            const auto pair = std::make_pair(event.trigger.index, event.other.index);
            if (event.entered) {
                EXPECT_TRUE(met.insert(pair).second);
            } else {
                EXPECT_EQ(met.erase(pair), 1u);
            }
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            for (std::size_t j = i + 1; j < zones.size(); ++j) {
                const float reach = zones[i].radius + zones[j].radius;
                const glm::vec3 d = zones[i].centre - zones[j].centre;
                if (glm::dot(d, d) <= reach * reach * 0.999f) {
                    expected.emplace(zones[i].trigger.index, zones[j].trigger.index);
                }
            }
        }
        // The exact test may count a pair at the very edge; none further off.
        for (const auto& pair : expected) {
            EXPECT_TRUE(met.contains(pair)) << pair.first << " " << pair.second;
        }
        EXPECT_LE(met.size(), expected.size() + expected.size() / 50 + 2);
    }

    PhysicsSimulation sim;
    std::mt19937 random{1234};
    std::uniform_real_distribution<float> place{-12.0f, 12.0f};
    std::uniform_real_distribution<float> radius{0.3f, 1.6f};
    std::uniform_int_distribution<std::size_t> pick{0, 1u << 30};
    std::vector<Zone> zones;
    std::set<std::pair<std::uint32_t, std::uint32_t>> met;
};

TEST_F(TriggerPairs, ManyTriggersMeetAsEveryPairTestedWould) {
    Make(1500);
    StepAndCompare(); // every trigger new
    StepAndCompare(); // all still: nothing changes
    for (const std::size_t moved : {1u, 3u, 30u, 400u, 1500u}) {
        SCOPED_TRACE(moved);
        Move(moved);
        StepAndCompare();
    }
}

} // namespace
