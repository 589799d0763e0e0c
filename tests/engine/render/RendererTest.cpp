/*
 * Checks what the renderer would draw, without a graphics device: tests fill a scene with objects,
 * call BuildFrame() and read back batches, instances, light, sky, camera and shadow data.
 * BuildFrame() collects from the scene as it stands at that moment, so changed transforms, flags
 * and components show up at the next call with no engine frame between. RunFrame() comes in where
 * deferred destruction, the camera's screen size or the headless path matters. The last test needs
 * no engine and covers the names and defaults of the quality levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/window/Screen.h"

namespace {

// Gives each test a new engine, so objects and quality settings of one test cannot reach the next.
// No camera or light is added here, and many tests rely on BuildFrame() working without them.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        // The systems must be added before the lookup below, which would otherwise find no
        // renderer to point at.
        engine::AddPlatformSystems(engine);
        renderer = engine.GetSystem<engine::Renderer>();
    }

    // Builds the smallest drawable object: a filter that names the mesh and a renderer that names
    // the material. A null parent puts it at the root. A null material is accepted, which
    // OnlyLiveRenderersAreDrawn uses for a piece that must not be drawn.
    engine::SceneObject& Piece(engine::Transform* parent, const engine::MeshRef& mesh,
                               engine::MaterialRef material) {
        auto& object = engine.CreateObject("piece", parent);
        object.AddComponent<engine::MeshFilter>(mesh);
        object.AddComponent<engine::MeshRenderer>(std::move(material));
        return object;
    }

    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
};

TEST_F(RendererTest, SixteenThousandPiecesTakeAHandfulOfDrawCalls) {
    // One shared mesh and two shared materials make the batching possible; a mesh made anew for
    // each piece would be a different pointer and could not join the same batch.
    auto cube = engine::meshes::MakeBox();
    auto stone = std::make_shared<engine::Material>("stone");
    auto gold = std::make_shared<engine::Material>("gold");
    auto& block = engine.CreateObject("block");
    for (int i = 0; i < 16000; ++i) {
        // Gold goes to i = 0, 3, 6 and so on, so equal materials are not simply neighbours.
        // Several pieces share a place, such as i = 0 and i = 40, and still have to be counted
        // separately.
        auto& piece = Piece(&block.GetTransform(), cube, i % 3 == 0 ? gold : stone);
        piece.GetTransform().SetLocalPosition(
            {static_cast<float>(i % 40), static_cast<float>(i / 1600), 0.0f});
    }
    Piece(nullptr, engine::meshes::MakePlane(), std::make_shared<engine::Material>("floor"));
    engine.CreateObject("sky").AddComponent<engine::GradientSky>();

    const engine::RenderFrame& frame = renderer->BuildFrame();
    EXPECT_EQ(frame.batches.size(), 3u);
    EXPECT_EQ(frame.instanceCount, 16001u);
    EXPECT_EQ(renderer->GetStats().sceneDrawCalls, 4) << "three batches and the sky";
    EXPECT_TRUE(frame.sky.has_value());

    // Instances carry their world placement.
    bool found = false;
    // Column 3 of a model matrix is its translation. The far corner (39, 9, 0) is first reached at
    // i = 14439: 14439 % 40 = 39 and 14439 / 1600 = 9.
    for (const auto* batch : frame.batches) {
        for (const auto& instance : batch->instances) {
            found = found || instance.model[3] == glm::vec4(39.0f, 9.0f, 0.0f, 1.0f);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(RendererTest, OnlyLiveRenderersAreDrawn) {
    auto cube = engine::meshes::MakeBox();
    auto material = std::make_shared<engine::Material>();
    auto& a = Piece(nullptr, cube, material);
    auto& b = Piece(nullptr, cube, material);
    auto& c = Piece(nullptr, cube, material);
    Piece(nullptr, cube, nullptr); // no material: nothing to draw with
    EXPECT_EQ(renderer->BuildFrame().instanceCount, 3u);
    // Two separate switches, the object's active flag and the component's enabled flag. Either one
    // is enough to drop a piece, which leaves c alone.
    a.SetActive(false);
    b.GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(renderer->BuildFrame().instanceCount, 1u);
    engine::DestroyImmediate(c);
    EXPECT_EQ(renderer->BuildFrame().instanceCount, 0u);
    EXPECT_TRUE(renderer->BuildFrame().batches.empty());
    a.SetActive(true);
    EXPECT_EQ(renderer->BuildFrame().instanceCount, 1u);
}

TEST_F(RendererTest, MaterialsShadeSubMeshesAndTransparentOnesComeLast) {
    auto floor = engine::meshes::MakePlane(10.0f, true);
    ASSERT_EQ(floor->GetSubMeshes().size(), 2u);
    auto clear =
        std::make_shared<engine::Material>("glass", engine::MaterialShader::Lit, glm::vec4(1, 1, 1, 0.5f));
    auto base = std::make_shared<engine::Material>("base");
    auto tint = std::make_shared<engine::Material>("tint");
    auto& object = engine.CreateObject("floor");
    object.AddComponent<engine::MeshFilter>(floor);
    // Materials pair with sub-meshes by index: clear gets 0, base gets 1, and tint, at index 2
    // with no sub-mesh left, falls back to the last one, 1. The transparent batch goes behind the
    // opaque ones, because blending needs what lies behind it to be drawn already. The frame order
    // is therefore base, tint, clear.
    object.AddComponent<engine::MeshRenderer>(std::vector<engine::MaterialRef>{clear, base, tint});

    const auto& frame = renderer->BuildFrame();
    ASSERT_EQ(frame.batches.size(), 3u);
    EXPECT_EQ(frame.batches[0]->material, base.get());
    EXPECT_EQ(frame.batches[0]->subMesh, 1u);
    EXPECT_EQ(frame.batches[1]->material, tint.get());
    EXPECT_EQ(frame.batches[1]->subMesh, 1u) << "materials past the last sub-mesh draw it again";
    EXPECT_EQ(frame.batches[2]->material, clear.get());
    EXPECT_TRUE(frame.batches[2]->transparent);
}

TEST_F(RendererTest, AMeshWithoutSubMeshesIsNotDrawn) {
    // A mesh whose contents were moved away is left with no sub-meshes at all.
    auto emptied = std::make_shared<engine::Mesh>(*engine::meshes::MakeBox());
    // The move takes the contents but leaves the object alive, so the filter below holds a valid
    // pointer to a mesh with nothing to draw.
    const engine::Mesh taken(std::move(*emptied));
    ASSERT_TRUE(emptied->GetSubMeshes().empty());
    auto material = std::make_shared<engine::Material>();
    auto& object = engine.CreateObject("emptied");
    object.AddComponent<engine::MeshFilter>(emptied);
    // Two materials, so that both cases meet a count of zero: index 0, and index 1, which would
    // normally fall back to the last sub-mesh. Here there is no last one, and counting back from
    // zero would give an invalid index.
    object.AddComponent<engine::MeshRenderer>(std::vector<engine::MaterialRef>{material, material});
    Piece(nullptr, engine::meshes::MakeBox(), material);

    const auto& frame = renderer->BuildFrame();
    ASSERT_EQ(frame.batches.size(), 1u) << "only the whole box";
    EXPECT_NE(frame.batches[0]->mesh, emptied.get());
    EXPECT_EQ(frame.instanceCount, 1u);
}

TEST_F(RendererTest, TheKeptMeshFilterFollowsFiltersComingAndGoing) {
    auto cube = engine::meshes::MakeBox();
    auto ball = engine::meshes::MakeSphere();
    auto material = std::make_shared<engine::Material>();
    auto& object = Piece(nullptr, cube, material);
    auto* renderer3d = object.GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(renderer->BuildFrame().batches.size(), 1u);
    EXPECT_EQ(renderer->BuildFrame().batches[0]->mesh, cube.get());

    // Destroyed: the renderer no longer holds it (the sanitizers would see a freed filter read).
    engine::Destroy(*object.GetComponent<engine::MeshFilter>());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(renderer3d->GetMeshFilter(), nullptr);
    EXPECT_TRUE(renderer->BuildFrame().batches.empty());

    // A filter added later is found, and a second one does not replace the first.
    auto& added = object.AddComponent<engine::MeshFilter>(ball);
    // With two filters on the object the earlier one stays in use, so the ball is drawn and the
    // cube is not.
    object.AddComponent<engine::MeshFilter>(cube);
    EXPECT_EQ(renderer3d->GetMeshFilter(), &added);
    ASSERT_EQ(renderer->BuildFrame().batches.size(), 1u);
    EXPECT_EQ(renderer->BuildFrame().batches[0]->mesh, ball.get());

    // The renderer may go first, with the filter staying behind, and the object after both.
    engine::Destroy(*renderer3d);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(renderer->BuildFrame().batches.empty());
    engine::DestroyImmediate(object);
}

TEST_F(RendererTest, KeptWorldMatricesFollowEveryKindOfMove) {
    auto cube = engine::meshes::MakeBox();
    auto material = std::make_shared<engine::Material>();
    auto& root = engine.CreateObject("root");
    auto& block = engine.CreateObject("block", &root.GetTransform());
    auto& piece = Piece(&block.GetTransform(), cube, material);
    piece.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& other = Piece(&block.GetTransform(), cube, material);
    other.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    // Builds a new frame at each call, so whatever moved since the last call has to show. Instance
    // 0 is piece and 1 is other, in the order they were created. at() throws on a missing batch
    // instead of reading past the end.
    const auto positionOf = [this](std::size_t instance) {
        const auto& frame = renderer->BuildFrame();
        return glm::vec3(frame.batches.at(0)->instances.at(instance).model[3]);
    };
    const auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_TRUE(near(positionOf(0), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(near(positionOf(0), {1.0f, 0.0f, 0.0f})) << "kept from the frame before";

    // The grandparent moves: nothing on the pieces themselves changed.
    root.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // The root at y = 5 lifts local (1, 0, 0) to (1, 5, 0). A kept matrix that watched the piece's
    // own transform alone would still be at y = 0.
    EXPECT_TRUE(near(positionOf(0), {1.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(near(positionOf(1), {-1.0f, 5.0f, 0.0f}));
    // The parent turns a quarter about y: +x goes to -z.
    block.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Local (1, 0, 0) turns into (0, 0, -1), and the root's 5 is added to y.
    EXPECT_TRUE(near(positionOf(0), {0.0f, 5.0f, -1.0f}));
    // The physics writes a pose back without announcing it as a move.
    piece.GetTransform().SetPoseFromPhysics({2.0f, 3.0f, 4.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The pose is in world space: the block is still turned and raised by 5, yet the piece lands
    // on (2, 3, 4). The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    EXPECT_TRUE(near(positionOf(0), {2.0f, 3.0f, 4.0f}));
    // A scale, and a move to another parent.
    piece.GetTransform().SetLocalScale(glm::vec3(2.0f));
    const glm::mat4& scaled = renderer->BuildFrame().batches.at(0)->instances.at(0).model;
    EXPECT_NEAR(glm::length(glm::vec3(scaled[0])), 2.0f, 1e-4f);
    // Detaching has to rewrite the local pose to keep the world one. Without a parent the two are
    // the same, so the local (7, 0, 0) set next is also the world position.
    piece.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(near(positionOf(0), {2.0f, 3.0f, 4.0f})) << "the world placement stays";
    piece.GetTransform().SetLocalPosition({7.0f, 0.0f, 0.0f});
    EXPECT_TRUE(near(positionOf(0), {7.0f, 0.0f, 0.0f}));
}

TEST_F(RendererTest, NeighbouringPiecesGetDifferentShadesThatStayWithThemAsTheyMove) {
    auto cube = engine::meshes::MakeBox(glm::vec3(0.25f));
    auto stone = std::make_shared<engine::Material>("stone");
    auto& block = engine.CreateObject("block");
    std::vector<engine::SceneObject*> pieces;
    for (int i = 0; i < 64; ++i) {
        auto& piece = Piece(&block.GetTransform(), cube, stone);
        // Lays out a 4 x 4 x 4 block at 0.25 spacing. For i = 37 the cell is (1, 1, 2), which
        // gives (0.25, 0.25, 0.5).
        piece.GetTransform().SetLocalPosition(glm::vec3(i % 4, (i / 4) % 4, i / 16) * 0.25f);
        pieces.push_back(&piece);
    }
    const auto shades = [this] {
        std::vector<float> found;
        for (const auto& instance : renderer->BuildFrame().batches.at(0)->instances) {
            found.push_back(instance.shade);
        }
        return found;
    };
    const std::vector<float> first = shades();
    ASSERT_EQ(first.size(), 64u);
    std::set<float> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 48u) << "pieces side by side differ";
    float low = 1.0f;
    float high = 0.0f;
    for (float shade : first) {
        low = std::min(low, shade);
        high = std::max(high, shade);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LT(high, 1.0f);
    EXPECT_GT(high - low, 0.5f) << "spread over the whole variation";

    // A falling piece keeps its shade: it does not flicker as it moves.
    pieces[5]->GetTransform().SetPoseFromPhysics({3.0f, -2.0f, 1.0f}, glm::quat(glm::vec3(0.3f, 0.2f, 0.1f)));
    // Piece 5 was moved on its own by the physics, while the others move through their parent.
    // Both ways must leave the shades exactly as they were, hence the comparison without
    // tolerance.
    block.GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
    EXPECT_EQ(shades(), first);
}

TEST_F(RendererTest, HeadlessDrawsNothingAndHasNoScreenshot) {
    Piece(nullptr, engine::meshes::MakeBox(), std::make_shared<engine::Material>());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(renderer->HasDevice());
    std::string error;
    // Failure is reported by the return value and by a message that names the reason, so a caller
    // can tell a missing device from a bad path.
    EXPECT_FALSE(renderer->SaveScreenshot("/tmp/never-written.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST_F(RendererTest, FirstEnabledLightAndSkyAreUsed) {
    auto& first = engine.CreateObject("first");
    first.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f}); // facing straight down
    first.AddComponent<engine::Light>().intensity = 2.0f;
    auto& second = engine.CreateObject("second");
    second.AddComponent<engine::Light>();
    const auto& frame = renderer->BuildFrame();
    // The light shines along its object's forward axis: unturned that is +z, as for the second
    // light below, and 90 degrees about x bring it to -y.
    EXPECT_NEAR(frame.lightDirection.y, -1.0f, 1e-5);
    EXPECT_FLOAT_EQ(frame.lightColor.r, 2.0f);
    first.SetActive(false);
    EXPECT_NEAR(renderer->BuildFrame().lightDirection.z, 1.0f, 1e-5);
    EXPECT_FALSE(renderer->BuildFrame().sky.has_value());
}

TEST_F(RendererTest, ParticlesBatchWithTheirMaterialAndFade) {
    auto& object = engine.CreateObject("debris");
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.bursts = {{0.0f, 30}};
    // The burst at time 0 has to be there right after Play(), since neither Simulate() nor an
    // engine frame runs before the frame is built.
    particles.Play();
    const auto& frame = renderer->BuildFrame();
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0]->instances.size(), 30u);
    EXPECT_TRUE(frame.batches[0]->transparent);
    EXPECT_FLOAT_EQ(frame.batches[0]->instances[0].color.a, 1.0f);
}

// Dust puffs are flat discs: turned to face the camera wherever it stands, grown as they age.
TEST_F(RendererTest, BillboardParticlesFaceTheCameraAndGrow) {
    // The camera stands off the axes, so a disc left unturned fails the check below: its +z normal
    // would give a dot product of about 0.81 instead of 1.
    auto& main = engine.CreateObject("main");
    main.SetTag("MainCamera");
    main.GetTransform().SetPosition({4.0f, 6.0f, -9.0f});
    main.GetTransform().LookAt({0.0f, 1.0f, 0.0f});
    main.AddComponent<engine::Camera>();
    auto& object = engine.CreateObject("dust");
    auto& dust = object.AddComponent<engine::ParticleSystem>();
    dust.mesh = engine::meshes::MakeSoftDisc();
    dust.billboard = true;
    dust.shrinkOverLifetime = false;
    dust.growOverLifetime = 2.0f;
    // Equal minimum and maximum take the randomness out. Zero speed and gravity keep the particles
    // at (0, 1, 0), from where the camera lies in the direction (4, 5, -9) expected below.
    dust.minLifetime = dust.maxLifetime = 1.0f;
    dust.minSize = dust.maxSize = 0.5f;
    dust.minSpeed = dust.maxSpeed = 0.0f;
    dust.gravityModifier = 0.0f;
    dust.EmitAt({0.0f, 1.0f, 0.0f}, 3, glm::vec4(1.0f));
    dust.Simulate(0.5f);
    const auto& frame = renderer->BuildFrame();
    ASSERT_EQ(frame.batches.size(), 1u);
    const glm::vec3 toCamera = glm::normalize(glm::vec3(4.0f, 5.0f, -9.0f));
    for (const auto& instance : frame.batches[0]->instances) {
        const glm::vec3 normal =
            glm::normalize(glm::vec3(instance.model * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)));
        // Either side of the disc may face the camera, so the sign of the dot product is dropped.
        EXPECT_NEAR(std::abs(glm::dot(normal, toCamera)), 1.0f, 1e-3f) << "the disc's plane faces the camera";
        // The length of the first column is the drawn size. At half of the one-second life, 0.5
        // has grown to 0.5 x (1 + 2 x 0.5) = 1.
        EXPECT_NEAR(glm::length(glm::vec3(instance.model[0])), 0.5f * (1.0f + 2.0f * 0.5f), 1e-4f)
            << "twice as big half way through its life";
    }
    // The disc is opaque in the middle and clear at its rim.
    const auto& vertices = dust.mesh->GetVertices();
    for (const auto& v : vertices) {
        const float r = glm::length(v.position);
        EXPECT_NEAR(v.position.z, 0.0f, 1e-6f);
        if (r < 1e-4f) {
            EXPECT_FLOAT_EQ(v.color.a, 1.0f);
        } else if (r > 0.49f) {
            EXPECT_FLOAT_EQ(v.color.a, 0.0f);
        }
    }
}

TEST_F(RendererTest, DrawsThroughTheSceneCameraAndKeepsItsScreenSize) {
    auto& other = engine.CreateObject("other");
    other.AddComponent<engine::Camera>();
    auto& main = engine.CreateObject("main");
    main.SetTag("MainCamera");
    main.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto& camera = main.AddComponent<engine::Camera>();
    engine.GetSystem<engine::Screen>()->SetSize(800, 600);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(camera.screenSize, glm::vec2(800.0f, 600.0f)) << "headless too, for ray casts";
    EXPECT_EQ(renderer->FindSceneCamera(), &camera) << "the one tagged MainCamera first";
    const auto& frame = renderer->BuildFrame();
    EXPECT_EQ(frame.camera.view, camera.GetViewMatrix());
    EXPECT_EQ(frame.camera.projection, camera.GetProjectionMatrix());
    EXPECT_EQ(frame.camera.position, glm::vec3(1.0f, 2.0f, 3.0f));
    main.SetActive(false);
    EXPECT_EQ(renderer->FindSceneCamera(), other.GetComponent<engine::Camera>());
}

} // namespace

namespace {

TEST_F(RendererTest, GridOcclusionRidesOnTheInstanceUntilThePieceMoves) {
    auto cube = engine::meshes::MakeBox();
    auto stone = std::make_shared<engine::Material>("stone");
    auto& block = engine.CreateObject("block");
    auto& piece = Piece(&block.GetTransform(), cube, stone);
    piece.GetTransform().SetLocalPosition({1.0f, 0.5f, 0.0f});
    // The two words have to arrive as given. The PRESENT bit is in the second one, so a second
    // word of 0 further down means that the piece has no occlusion left.
    const engine::PieceOcclusion::Packed occlusion{0x12345678u, engine::PieceOcclusion::PRESENT | 0x9u};
    piece.GetComponent<engine::MeshRenderer>()->SetOcclusion(occlusion);
    // Returns a copy of the instance from a newly built frame. Each call also lets the renderer
    // notice the latest move, so the order of moves and calls matters.
    const auto first = [this]() { return renderer->BuildFrame().batches.front()->instances.front(); };
    EXPECT_EQ(first().occlusion[0], occlusion[0]);
    EXPECT_EQ(first().occlusion[1], occlusion[1]);
    EXPECT_EQ(first().origin, glm::vec3(1.0f, 0.5f, 0.0f));
    block.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    // The piece moved in the world but not relative to its block, and the local placement is what
    // decides.
    EXPECT_EQ(first().occlusion[1], occlusion[1]) << "the whole block moving keeps its pieces' creases";
    piece.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(first().occlusion[1], 0u) << "a freed piece leaves its neighbours";
    piece.GetTransform().SetLocalPosition({1.0f, 0.5f, 0.0f});
    EXPECT_EQ(first().occlusion[1], 0u) << "and does not get them back";
    // The block stands at x = 5 by now, so the piece itself is at (6, 0.5, 0), while origin keeps
    // the (1, 0.5, 0) of its first frame.
    EXPECT_EQ(first().origin, glm::vec3(1.0f, 0.5f, 0.0f)) << "its pattern stays where it was first drawn";
}

TEST_F(RendererTest, TheShadowMapIsFittedAroundTheCastersDownToTheGround) {
    auto floorMaterial = std::make_shared<engine::Material>("floor", engine::MaterialShader::Lit,
                                                            glm::vec4(0.2f, 0.6f, 0.3f, 1.0f));
    auto& floor = engine.CreateObject("floor");
    floor.AddComponent<engine::MeshFilter>(engine::meshes::MakePlane(80.0f));
    floor.AddComponent<engine::MeshRenderer>(floorMaterial);
    floor.GetTransform().SetPosition({0.0f, -0.25f, 0.0f});
    auto cube = engine::meshes::MakeBox();
    auto stone = std::make_shared<engine::Material>("stone");
    const glm::vec3 places[] = {{-3.0f, 0.5f, 2.0f}, {4.0f, 6.0f, -1.0f}};
    for (const glm::vec3& at : places) {
        Piece(nullptr, cube, stone).GetTransform().SetPosition(at);
    }
    // The quality level decides about shadows: High gives a map of 1024, and Low at the end gives
    // none. No light is created here, and the map is expected all the same.
    renderer->SetQuality(engine::RenderQuality::High);
    const engine::RenderFrame& frame = renderer->BuildFrame();
    ASSERT_TRUE(frame.shadow.enabled);
    EXPECT_EQ(frame.shadowMapSize, 1024);
    EXPECT_EQ(glm::vec3(frame.groundColor), glm::vec3(0.2f, 0.6f, 0.3f)) << "the floor is the ground";
    EXPECT_FLOAT_EQ(frame.groundHeight, -0.25f);
    float widest = 0.0f;
    for (const glm::vec3& at : places) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick the signs for x, y and z. Corner 5 is (+0.5, -0.5,
            // +0.5), which for the second cube gives (4.5, 5.5, -0.5).
            const glm::vec3 p = at + glm::vec3(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                               corner & 4 ? 0.5f : -0.5f);
            const glm::vec4 q = frame.shadow.viewProjection * glm::vec4(p, 1.0f);
            // Inside the map means between -1 and 1 on the three axes. The missing division by w
            // is right for a parallel projection, where w stays 1.
            EXPECT_LE(glm::abs(q.x), 1.0f);
            EXPECT_LE(glm::abs(q.y), 1.0f);
            EXPECT_LE(glm::abs(q.z), 1.0f);
            widest = std::max(widest, glm::abs(q.x));
        }
    }
    // A volume sized for the big floor would leave the cubes near the middle with small x values,
    // wasting the map's resolution. One corner has to reach past half way to the edge.
    EXPECT_GT(widest, 0.5f) << "fitted, not a loose box around the whole floor";
    // The ground under the casters is inside the map's depth, so it receives their shadow.
    const glm::vec4 ground = frame.shadow.viewProjection * glm::vec4(4.0f, -0.25f, -1.0f, 1.0f);
    // The point lies straight below the second cube. The lowest cube corner is at y = 0, so a
    // volume ending there could cut off the ground at -0.25.
    EXPECT_LE(glm::abs(ground.z), 1.0f);

    renderer->SetQuality(engine::RenderQuality::Low);
    EXPECT_FALSE(renderer->BuildFrame().shadow.enabled);
}

TEST_F(RendererTest, AShadowMapIsDrawnAgainOnlyOnceSomethingMovesAndThenEverySecondFrame) {
    auto cube = engine::meshes::MakeBox();
    auto stone = std::make_shared<engine::Material>("stone");
    auto& piece = Piece(nullptr, cube, stone);
    renderer->SetQuality(engine::RenderQuality::Medium);
    EXPECT_FALSE(renderer->BuildFrame().shadow.unchanged) << "the first map";
    EXPECT_TRUE(renderer->BuildFrame().shadow.unchanged) << "nothing moved";
    std::vector<bool> redrawn;
    glm::mat4 drawnView(0.0f);
    for (int i = 0; i < 4; ++i) {
        // The height goes 3, 6, 9, 12, so the caster has moved before each of these frames, and a
        // reused map can only come from the half rate.
        piece.GetTransform().SetPosition({0.0f, 3.0f * static_cast<float>(i + 1), 0.0f});
        const engine::RenderFrame& frame = renderer->BuildFrame();
        redrawn.push_back(!frame.shadow.unchanged);
        // On a skipped frame the map still shows the piece one step back, at 3 while it already
        // stands at 6. The matrix has to match what is in the map and not the new placement, or
        // receivers would look up their shadow in the wrong place.
        if (frame.shadow.unchanged) {
            EXPECT_EQ(frame.shadow.viewProjection, drawnView) << "receivers look up the map as it was drawn";
        }
        drawnView = frame.shadow.viewProjection;
    }
    EXPECT_EQ(redrawn, (std::vector<bool>{true, false, true, false}))
        << "a moving scene's map follows at half rate";
}

TEST(RenderQuality, NamesReadBackAndWeakRenderersStartLower) {
    for (auto quality :
         {engine::RenderQuality::Low, engine::RenderQuality::Medium, engine::RenderQuality::High}) {
        EXPECT_EQ(engine::RenderQualityFromName(engine::RenderQualityName(quality)), quality);
    }
    EXPECT_FALSE(engine::RenderQualityFromName("ultra"));
    // Software rasterisers and a weak mobile chip start at Medium, a desktop card at High. The
    // strings carry versions and suffixes, so comparing them whole with a bare name would miss
    // them.
    const struct {
        const char* renderer;
        engine::RenderQuality expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.7, 256 bits)", engine::RenderQuality::Medium},
        {"Google SwiftShader", engine::RenderQuality::Medium},
        {"Mali-400 MP", engine::RenderQuality::Medium},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", engine::RenderQuality::High},
        {"", engine::RenderQuality::High},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::DefaultRenderQuality(c.renderer), c.expected) << c.renderer;
    }
}

} // namespace
