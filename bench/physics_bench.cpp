// Physics costs of a block of N pieces standing on a floor, one fixed step of 1/60 s at a time:
//   BM_PassiveStep/N       every piece held in place, nothing moving
//   BM_BlockBuild/N        building the block (floor, volume, N held pieces) and its first three
//                          steps, as a level load does
//   BM_BlockTeardown/N     removing every piece of a built block as a scene unload does (bulk
//                          removal, then each body with its collider) and the step after it
//   BM_Sweep/N             a gathering sphere of radius 3.16 falls through the block at 20 units/s;
//                          every held piece it meets adds itself to the sphere's list once
//   BM_Collapse/N          every piece freed at once as a ball's contact frees it (layer 7,
//                          velocities zeroed, constraints cleared), 4 s simulated, drag 10 from 2 s
//   BM_CollapseBaseline/N  the same collapse in a default Bullet world where every piece is an
//                          ordinary dynamic body from the start; its "ratio" counter is its mean
//                          step time over BM_Collapse's, measured in the same run
//   BM_CollapseKicked/N    the collapse with every piece thrown at up to 2 units/s, so that all of
//                          them move, collide and pile at once (a heavy ball's sphere frees
//                          thousands of pieces in one contact); it also runs the same throws once
//                          with clusters off, outside the timed loop, for the motion every piece
//                          makes as its own body (the *_separate counters)
//   BM_CollapseKickedThrows/N  the kicked collapse thrown six ways (clusters on): the share at
//                          rest after 4 s (resting_mean, _lowest, _highest), mean_travel, the
//                          steps' CPU times and sunk and overlapping pieces over all six
//   BM_CollapseKickedBaseline/N  the kicked collapse (the same throws) in the default Bullet world;
//                          "ratio" is its mean step time over BM_CollapseKicked's in the same run
//   BM_ManyBlockVolumes/N  N one-piece blocks, each a held piece inside its own trigger volume (a
//                          block set of N blocks), side by side, with one ball's sphere falling
//                          through them; the step time should grow with N, not with N squared
// Time is per step; the collapse cases add mean_ms and p99_ms over all their steps (the freeing step
// counts), mean_cpu_ms and p99_cpu_ms (the same in the thread's processor time, which a machine
// busy with other work does not inflate; the baselines' ratio_cpu is their ratio), resting_at_end (the share
// of pieces at rest after 4 s), sunk_into_floor (pieces whose centre ended below a quarter piece),
// overlapping (pairs of pieces whose centres ended closer than half a piece), mean_travel (how far a piece
// ended from where it stood), travel_spread (the standard deviation of where the pieces ended) and, for ours,
// bodies_moved (the bodies the solver moved in the freeing step: clusters count once).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Resources.h"
#include "engine/physics/PhysicsSimulation.h"

namespace {

using engine::BodyDesc;
using engine::BodyHandle;
using engine::ColliderDesc;
using engine::ColliderHandle;
using engine::PhysicsSimulation;
using engine::RigidbodyConstraints;

constexpr float STEP = 1.0f / 60.0f;
constexpr float PIECE_SIZE = 0.5f;
constexpr int PASSIVE_LAYER = 6;
constexpr int ACTIVE_LAYER = 7;
constexpr int BLOCK_LAYER = 8;
constexpr int BALL_LAYER = 3;
constexpr int ACTIVATOR_LAYER = 2;
constexpr float ACTIVATOR_RADIUS = 3.16f; // the sphere of a mass-7 ball
constexpr float SWEEP_SPEED = 20.0f;
constexpr int COLLAPSE_STEPS = 240; // 4 s
constexpr int DRAG_STEP = 120;      // from the 2nd second
constexpr float FREED_DRAG = 10.0f;

struct Grid {
    int x = 0;
    int y = 0; // height
    int z = 0;
};

Grid GridFor(int pieces) {
    switch (pieces) {
    case 1024:
        return {16, 4, 16};
    case 4096:
        return {16, 16, 16};
    default:
        return {32, 16, 32};
    }
}

glm::vec3 PieceCentre(const Grid& grid, int x, int y, int z) {
    return {(static_cast<float>(x) - static_cast<float>(grid.x) * 0.5f + 0.5f) * PIECE_SIZE,
            (static_cast<float>(y) + 0.5f) * PIECE_SIZE,
            (static_cast<float>(z) - static_cast<float>(grid.z) * 0.5f + 0.5f) * PIECE_SIZE};
}

// The game's own world settings and layer matrix.
std::unique_ptr<PhysicsSimulation> MakeSimulation() {
    engine::Resources resources(engine::Resources::DefaultAssetsDir());
    const auto settings =
        engine::PhysicsSettings::FromJson(resources.LoadJson("physics/world.json"), "world.json");
    auto matrix =
        engine::LayerCollisionMatrix::FromJson(resources.LoadJson("physics/layers.json"), "layers.json");
    return std::make_unique<PhysicsSimulation>(settings, std::move(matrix));
}

struct Block {
    std::unique_ptr<PhysicsSimulation> simulation;
    Grid grid;
    std::vector<BodyHandle> pieces;
};

// A floor, a block of held pieces, and the block's own trigger volume on layer 8.
Block BuildBlock(int count) {
    Block block;
    block.simulation = MakeSimulation();
    block.grid = GridFor(count);
    PhysicsSimulation& sim = *block.simulation;

    ColliderDesc floor;
    floor.halfExtents = {60.0f, 0.5f, 60.0f};
    floor.pose.position = {0.0f, -0.5f, 0.0f};
    (void)sim.CreateCollider(floor);

    const Grid& g = block.grid;
    ColliderDesc volume;
    volume.isTrigger = true;
    volume.layer = BLOCK_LAYER;
    volume.halfExtents = glm::vec3(g.x, g.y, g.z) * (PIECE_SIZE * 0.5f);
    volume.pose.position = {0.0f, volume.halfExtents.y, 0.0f};
    (void)sim.CreateCollider(volume);

    for (int y = 0; y < g.y; ++y) {
        for (int x = 0; x < g.x; ++x) {
            for (int z = 0; z < g.z; ++z) {
                BodyDesc body;
                body.pose.position = PieceCentre(g, x, y, z);
                body.constraints = RigidbodyConstraints::FreezeAll;
                body.layer = PASSIVE_LAYER;
                const BodyHandle handle = sim.CreateBody(body);
                ColliderDesc box;
                box.halfExtents = glm::vec3(PIECE_SIZE * 0.5f);
                box.layer = PASSIVE_LAYER;
                box.body = handle;
                (void)sim.CreateCollider(box);
                block.pieces.push_back(handle);
            }
        }
    }
    return block;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time this thread has used, in milliseconds: on a machine shared with other work
// it tells what a step costs on one core where the wall clock also counts the time others had.
double ThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct StepFigures {
    double mean = 0.0;
    double p99 = 0.0;
};

StepFigures Figures(std::vector<double> times) {
    StepFigures f;
    if (times.empty()) {
        return f;
    }
    for (double t : times) {
        f.mean += t;
    }
    f.mean /= static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    f.p99 =
        times[std::min(times.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(times.size())))];
    return f;
}

// =============================================================================================

void BM_PassiveStep(benchmark::State& state) {
    Block block = BuildBlock(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        block.simulation->Step(STEP); // let the broadphase settle the new pieces into its fixed tree
    }
    for (auto _ : state) {
        block.simulation->Step(STEP);
    }
    state.counters["pieces"] = static_cast<double>(block.pieces.size());
}

void BM_BlockBuild(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Block block = BuildBlock(count);
        for (int i = 0; i < 3; ++i) {
            block.simulation->Step(STEP);
        }
        state.PauseTiming(); // the simulation's own destruction is not a level's cost
        block.simulation.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = count;
}

void BM_BlockTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Block block = BuildBlock(count);
        for (int i = 0; i < 3; ++i) {
            block.simulation->Step(STEP);
        }
        state.ResumeTiming();
        PhysicsSimulation& sim = *block.simulation;
        sim.BeginBulkRemoval();
        for (BodyHandle piece : block.pieces) {
            sim.DestroyBodyAndColliders(piece);
        }
        sim.Step(STEP);
        state.PauseTiming();
        block.simulation.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = count;
}

void BM_Sweep(benchmark::State& state) {
    Block block = BuildBlock(static_cast<int>(state.range(0)));
    PhysicsSimulation& sim = *block.simulation;
    const float top = static_cast<float>(block.grid.y) * PIECE_SIZE + ACTIVATOR_RADIUS + 0.1f;
    BodyDesc ballDesc;
    ballDesc.pose.position = {0.3f, top, 0.2f};
    ballDesc.useGravity = false;
    ballDesc.layer = BALL_LAYER;
    const BodyHandle ball = sim.CreateBody(ballDesc);
    ColliderDesc sphere;
    sphere.shape = engine::ColliderShape::Sphere;
    sphere.radius = ACTIVATOR_RADIUS;
    sphere.isTrigger = true;
    sphere.layer = ACTIVATOR_LAYER;
    sphere.body = ball;
    const ColliderHandle activator = sim.CreateCollider(sphere);
    for (int i = 0; i < 120; ++i) {
        sim.Step(STEP);
    }
    sim.SetVelocity(ball, {0.0f, -SWEEP_SPEED, 0.0f});

    std::vector<BodyHandle> gathered; // the sphere's list, searched as the game searches it
    double passes = 0.0;
    double gatheredPerPass = 0.0;
    for (auto _ : state) {
        sim.Step(STEP);
        for (const engine::TriggerEvent& e : sim.GetTriggerEvents()) {
            if (!e.entered || !(e.trigger == activator) || sim.GetColliderLayer(e.other) != PASSIVE_LAYER) {
                continue;
            }
            const BodyHandle piece = sim.GetColliderBody(e.other);
            if (std::find(gathered.begin(), gathered.end(), piece) == gathered.end()) {
                gathered.push_back(piece);
            }
        }
        if (sim.GetBodyPose(ball).position.y < -ACTIVATOR_RADIUS) {
            passes += 1.0;
            gatheredPerPass += static_cast<double>(gathered.size());
            gathered.clear();
            sim.SetBodyPose(ball, {{0.3f, top, 0.2f}, {1.0f, 0.0f, 0.0f, 0.0f}});
            sim.SetVelocity(ball, {0.0f, -SWEEP_SPEED, 0.0f});
        }
    }
    state.counters["pieces"] = static_cast<double>(block.pieces.size());
    state.counters["gathered_per_pass"] = passes > 0.0 ? gatheredPerPass / passes : 0.0;
}

struct CollapseRun {
    std::vector<double> stepTimes;
    std::vector<double> stepCpuTimes;
    int resting = 0;
    int belowFloor = 0;
    int overlapping = 0;   // pieces whose centres ended closer than half a piece to another's
    int bodiesMoved = 0;   // bodies the solver moved in the step that freed the pieces
    double meanTravel = 0; // how far a piece ended from where it stood, on average
    double spread = 0;     // the standard deviation of where the pieces ended
};

// Pairs of pieces whose centres are closer than half a piece: one has sunk into the other.
int CountOverlapping(const std::vector<glm::vec3>& centres) {
    const float cell = PIECE_SIZE;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
    const auto key = [cell](const glm::vec3& p, int dx, int dy, int dz) {
        const auto ix = static_cast<std::int64_t>(std::floor(p.x / cell)) + dx;
        const auto iy = static_cast<std::int64_t>(std::floor(p.y / cell)) + dy;
        const auto iz = static_cast<std::int64_t>(std::floor(p.z / cell)) + dz;
        return (ix * 73856093) ^ (iy * 19349663) ^ (iz * 83492791);
    };
    for (std::size_t i = 0; i < centres.size(); ++i) {
        grid[key(centres[i], 0, 0, 0)].push_back(i);
    }
    int count = 0;
    const float limit = 0.5f * PIECE_SIZE;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = grid.find(key(centres[i], dx, dy, dz));
                    if (found == grid.end()) {
                        continue;
                    }
                    for (std::size_t j : found->second) {
                        count += j > i && glm::length(centres[i] - centres[j]) < limit ? 1 : 0;
                    }
                }
            }
        }
    }
    return count;
}

// A repeatable spread of throws, the same for every run; another `throwNumber` throws every piece
// another way.
glm::vec3 Kick(std::uint32_t index, float speed, std::uint32_t throwNumber = 0) {
    std::uint32_t h = (index + throwNumber * 7919u) * 2654435761u;
    const auto next = [&h] {
        h = h * 1664525u + 1013904223u;
        return static_cast<float>((h >> 8) & 0xFFFFu) / 65535.0f * 2.0f - 1.0f;
    };
    const float x = next() * speed;
    const float y = next() * speed + speed;
    const float z = next() * speed;
    return {x, y, z};
}

CollapseRun RunCollapse(int count, float kick = 0.0f, bool clusters = true, std::uint32_t throwNumber = 0) {
    Block block = BuildBlock(count);
    PhysicsSimulation& sim = *block.simulation;
    sim.SetClustersEnabled(clusters);
    for (int i = 0; i < 10; ++i) {
        sim.Step(STEP);
    }
    CollapseRun run;
    for (int step = 0; step < COLLAPSE_STEPS; ++step) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        if (step == 0) {
            for (std::size_t i = 0; i < block.pieces.size(); ++i) {
                const BodyHandle piece = block.pieces[i];
                sim.SetBodyLayer(piece, ACTIVE_LAYER);
                sim.SetVelocity(piece, glm::vec3(0.0f));
                sim.SetAngularVelocity(piece, glm::vec3(0.0f));
                sim.SetConstraints(piece, RigidbodyConstraints::None);
                if (kick > 0.0f) {
                    sim.SetVelocity(piece, Kick(static_cast<std::uint32_t>(i), kick, throwNumber));
                }
            }
        }
        if (step == DRAG_STEP) {
            for (BodyHandle piece : block.pieces) {
                sim.SetDrag(piece, FREED_DRAG);
            }
        }
        sim.Step(STEP);
        run.stepTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        run.stepCpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
        if (step == 0) {
            run.bodiesMoved = sim.GetStats().movingBodies;
        }
    }
    std::vector<glm::vec3> centres;
    for (std::size_t i = 0; i < block.pieces.size(); ++i) {
        const BodyHandle piece = block.pieces[i];
        const glm::vec3 at = sim.GetBodyPose(piece).position;
        run.resting += sim.IsResting(piece) ? 1 : 0;
        run.belowFloor += at.y < PIECE_SIZE * 0.25f ? 1 : 0;
        const Grid& g = block.grid;
        const int y = static_cast<int>(i) / (g.x * g.z);
        const int x = (static_cast<int>(i) / g.z) % g.x;
        const int z = static_cast<int>(i) % g.z;
        run.meanTravel += glm::length(at - PieceCentre(g, x, y, z));
        centres.push_back(at);
    }
    run.meanTravel /= static_cast<double>(block.pieces.size());
    run.spread = sim.GetDebrisFigures().spread;
    run.overlapping = CountOverlapping(centres);
    return run;
}

void CollapseCase(benchmark::State& state, float kick) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> all;
    std::vector<double> allCpu;
    CollapseRun last;
    for (auto _ : state) {
        last = RunCollapse(count, kick);
        double total = 0.0;
        for (double t : last.stepTimes) {
            total += t;
        }
        state.SetIterationTime(total / 1000.0 / COLLAPSE_STEPS);
        all.insert(all.end(), last.stepTimes.begin(), last.stepTimes.end());
        allCpu.insert(allCpu.end(), last.stepCpuTimes.begin(), last.stepCpuTimes.end());
    }
    const StepFigures f = Figures(all);
    const StepFigures fc = Figures(allCpu);
    state.counters["mean_cpu_ms"] = fc.mean;
    state.counters["p99_cpu_ms"] = fc.p99;
    state.counters["mean_ms"] = f.mean;
    state.counters["p99_ms"] = f.p99;
    state.counters["resting_at_end"] = static_cast<double>(last.resting) / count;
    state.counters["sunk_into_floor"] = last.belowFloor;
    state.counters["overlapping"] = last.overlapping;
    state.counters["bodies_moved"] = last.bodiesMoved;
    state.counters["mean_travel"] = last.meanTravel;
    state.counters["travel_spread"] = last.spread;
    if (kick > 0.0f) {
        // Outside the timed loop: every piece its own body, for the motion the clusters must keep.
        const CollapseRun separate = RunCollapse(count, kick, false);
        const StepFigures fs = Figures(separate.stepTimes);
        state.counters["mean_travel_separate"] = separate.meanTravel;
        state.counters["travel_spread_separate"] = separate.spread;
        const StepFigures fsc = Figures(separate.stepCpuTimes);
        state.counters["mean_ms_separate"] = fs.mean;
        state.counters["p99_ms_separate"] = fs.p99;
        state.counters["mean_cpu_ms_separate"] = fsc.mean;
        state.counters["p99_cpu_ms_separate"] = fsc.p99;
    }
}

void BM_Collapse(benchmark::State& state) {
    CollapseCase(state, 0.0f);
}
void BM_CollapseKicked(benchmark::State& state) {
    CollapseCase(state, 2.0f);
}

// =============================================================================================
// A straightforward port: every piece an ordinary dynamic body from the start, held by zero
// linear and angular factors, in a Bullet world with its default configuration.

struct BaselineWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(60.0f, 0.5f, 60.0f)};
    btBoxShape pieceShape{btVector3(PIECE_SIZE * 0.5f, PIECE_SIZE * 0.5f, PIECE_SIZE * 0.5f)};
    std::unique_ptr<btRigidBody> floor;
    std::vector<std::unique_ptr<btRigidBody>> pieces;
    std::vector<glm::vec3> startCentres;

    explicit BaselineWorld(int count) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        floor = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        world.addRigidBody(floor.get());
        const Grid g = GridFor(count);
        btVector3 inertia;
        pieceShape.calculateLocalInertia(1.0f, inertia);
        for (int y = 0; y < g.y; ++y) {
            for (int x = 0; x < g.x; ++x) {
                for (int z = 0; z < g.z; ++z) {
                    auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &pieceShape, inertia);
                    const glm::vec3 c = PieceCentre(g, x, y, z);
                    startCentres.push_back(c);
                    body->setWorldTransform(
                        btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
                    body->setLinearFactor(btVector3(0.0f, 0.0f, 0.0f));
                    body->setAngularFactor(btVector3(0.0f, 0.0f, 0.0f));
                    world.addRigidBody(body.get());
                    pieces.push_back(std::move(body));
                }
            }
        }
    }
    ~BaselineWorld() {
        for (auto& p : pieces) {
            world.removeRigidBody(p.get());
        }
        world.removeRigidBody(floor.get());
    }
    BaselineWorld(const BaselineWorld&) = delete;
    BaselineWorld& operator=(const BaselineWorld&) = delete;
};

struct BaselineRun {
    std::vector<double> stepTimes;
    std::vector<double> stepCpuTimes;
    int resting = 0;
    int belowFloor = 0;
    int overlapping = 0;
    double meanTravel = 0;
    double spread = 0;
};

BaselineRun RunBaselineCollapse(int count, float kick) {
    const float dragDamping = 1.0f - std::pow(1.0f - FREED_DRAG * STEP, 1.0f / STEP);
    auto baseline = std::make_unique<BaselineWorld>(count);
    for (int i = 0; i < 10; ++i) {
        baseline->world.stepSimulation(STEP);
    }
    BaselineRun run;
    for (int step = 0; step < COLLAPSE_STEPS; ++step) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        if (step == 0) {
            for (std::size_t i = 0; i < baseline->pieces.size(); ++i) {
                btRigidBody& p = *baseline->pieces[i];
                p.setLinearFactor(btVector3(1.0f, 1.0f, 1.0f));
                p.setAngularFactor(btVector3(1.0f, 1.0f, 1.0f));
                p.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
                p.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
                if (kick > 0.0f) {
                    const glm::vec3 v = Kick(static_cast<std::uint32_t>(i), kick);
                    p.setLinearVelocity(btVector3(v.x, v.y, v.z));
                }
                p.activate(true);
            }
        }
        if (step == DRAG_STEP) {
            for (auto& p : baseline->pieces) {
                p->setDamping(dragDamping, p->getAngularDamping());
            }
        }
        baseline->world.stepSimulation(STEP);
        run.stepTimes.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        run.stepCpuTimes.push_back(ThreadCpuMilliseconds() - cpuStart);
    }
    std::vector<glm::vec3> centres;
    for (std::size_t i = 0; i < baseline->pieces.size(); ++i) {
        const btVector3& at = baseline->pieces[i]->getWorldTransform().getOrigin();
        run.resting += baseline->pieces[i]->isActive() ? 0 : 1;
        run.belowFloor += at.y() < PIECE_SIZE * 0.25f ? 1 : 0;
        centres.emplace_back(at.x(), at.y(), at.z());
        run.meanTravel += glm::length(centres.back() - baseline->startCentres[i]);
    }
    run.meanTravel /= static_cast<double>(baseline->pieces.size());
    glm::dvec3 mean(0.0);
    for (const glm::vec3& c : centres) {
        mean += glm::dvec3(c);
    }
    mean /= static_cast<double>(centres.size());
    for (const glm::vec3& c : centres) {
        const glm::dvec3 d = glm::dvec3(c) - mean;
        run.spread += glm::dot(d, d);
    }
    run.spread = std::sqrt(run.spread / static_cast<double>(centres.size()));
    run.overlapping = CountOverlapping(centres);
    return run;
}

void BaselineCase(benchmark::State& state, float kick) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> all;
    std::vector<double> allCpu;
    BaselineRun last;
    for (auto _ : state) {
        last = RunBaselineCollapse(count, kick);
        double total = 0.0;
        for (double t : last.stepTimes) {
            total += t;
        }
        state.SetIterationTime(total / 1000.0 / COLLAPSE_STEPS);
        all.insert(all.end(), last.stepTimes.begin(), last.stepTimes.end());
        allCpu.insert(allCpu.end(), last.stepCpuTimes.begin(), last.stepCpuTimes.end());
    }
    const StepFigures f = Figures(all);
    const StepFigures fc = Figures(allCpu);
    state.counters["mean_cpu_ms"] = fc.mean;
    state.counters["p99_cpu_ms"] = fc.p99;
    state.counters["mean_ms"] = f.mean;
    state.counters["p99_ms"] = f.p99;
    state.counters["resting_at_end"] = static_cast<double>(last.resting) / count;
    state.counters["sunk_into_floor"] = last.belowFloor;
    state.counters["overlapping"] = last.overlapping;
    state.counters["mean_travel"] = last.meanTravel;
    state.counters["travel_spread"] = last.spread;
    // Outside the timed loop: the run this one is compared with.
    const CollapseRun oursRun = RunCollapse(count, kick);
    const StepFigures ours = Figures(oursRun.stepTimes);
    const StepFigures oursCpu = Figures(oursRun.stepCpuTimes);
    state.counters["ratio"] = ours.mean > 0.0 ? f.mean / ours.mean : 0.0;
    state.counters["ratio_cpu"] = oursCpu.mean > 0.0 ? fc.mean / oursCpu.mean : 0.0;
}

// The kicked collapse thrown several ways: the share at rest after 4 s swings by a few points with
// changes nobody could see, so one throw does not tell it.
void BM_CollapseKickedThrows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr std::uint32_t THROWS = 6;
    std::vector<double> resting;
    std::vector<double> travel;
    std::vector<double> cpu;
    int sunk = 0;
    int overlapping = 0;
    for (auto _ : state) {
        for (std::uint32_t t = 0; t < THROWS; ++t) {
            const CollapseRun run = RunCollapse(count, 2.0f, true, t);
            resting.push_back(static_cast<double>(run.resting) / count);
            travel.push_back(run.meanTravel);
            cpu.insert(cpu.end(), run.stepCpuTimes.begin(), run.stepCpuTimes.end());
            sunk += run.belowFloor;
            overlapping += run.overlapping;
        }
        state.SetIterationTime(1.0);
    }
    const auto [low, high] = std::minmax_element(resting.begin(), resting.end());
    double mean = 0.0;
    for (double r : resting) {
        mean += r / static_cast<double>(resting.size());
    }
    double travelMean = 0.0;
    for (double t : travel) {
        travelMean += t / static_cast<double>(travel.size());
    }
    const StepFigures fc = Figures(cpu);
    state.counters["throws"] = static_cast<double>(resting.size());
    state.counters["resting_mean"] = mean;
    state.counters["resting_lowest"] = *low;
    state.counters["resting_highest"] = *high;
    state.counters["mean_travel"] = travelMean;
    state.counters["mean_cpu_ms"] = fc.mean;
    state.counters["p99_cpu_ms"] = fc.p99;
    state.counters["sunk_into_floor"] = sunk;
    state.counters["overlapping"] = overlapping;
}

void BM_CollapseBaseline(benchmark::State& state) {
    BaselineCase(state, 0.0f);
}
void BM_CollapseKickedBaseline(benchmark::State& state) {
    BaselineCase(state, 2.0f);
}

} // namespace

BENCHMARK(BM_PassiveStep)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockBuild)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockTeardown)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Collapse)->Arg(1024)->Arg(4096)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseKicked)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseKickedThrows)->Arg(4096)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollapseBaseline)
    ->Arg(1024)
    ->Arg(4096)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CollapseKickedBaseline)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

namespace {

void BM_ManyBlockVolumes(benchmark::State& state) {
    const auto blocks = static_cast<int>(state.range(0));
    engine::PhysicsSimulation sim;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(blocks))));
    for (int i = 0; i < blocks; ++i) {
        const glm::vec3 at{static_cast<float>(i % side) * 0.6f, 0.25f, static_cast<float>(i / side) * 0.6f};
        BodyDesc held;
        held.pose.position = at;
        held.constraints = engine::RigidbodyConstraints::FreezeAll;
        const engine::BodyHandle piece = sim.CreateBody(held);
        ColliderDesc box;
        box.halfExtents = glm::vec3(0.25f);
        box.body = piece;
        (void)sim.CreateCollider(box);
        ColliderDesc volume;
        volume.halfExtents = glm::vec3(0.28f);
        volume.pose.position = at;
        volume.isTrigger = true;
        (void)sim.CreateCollider(volume);
    }
    BodyDesc ball;
    ball.useGravity = false;
    ball.pose.position = {0.0f, 30.0f, 0.0f};
    ball.velocity = {1.0f, -1.0f, 1.0f};
    const engine::BodyHandle body = sim.CreateBody(ball);
    ColliderDesc sphere;
    sphere.shape = engine::ColliderShape::Sphere;
    sphere.radius = 1.0f;
    sphere.isTrigger = true;
    sphere.body = body;
    (void)sim.CreateCollider(sphere);
    for (int i = 0; i < 3; ++i) {
        sim.Step(1.0f / 60.0f); // the build's first steps test every new trigger
    }
    for (auto _ : state) {
        sim.Step(1.0f / 60.0f);
    }
}

} // namespace

BENCHMARK(BM_ManyBlockVolumes)->Arg(2000)->Arg(8000)->Arg(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
