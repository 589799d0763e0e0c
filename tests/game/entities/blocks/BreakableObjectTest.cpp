/*
 * Checks how freed pieces turn into damage, and how a ball's sphere gathers pieces from a block
 * set. The first group builds blocks by hand and steps their damage directly, then reads it back
 * through the block and the controller that averages over its blocks. The second group
 * instantiates a real block set with physics and lets a ball's trigger sphere sweep through it,
 * comparing what was gathered with an overlap computed in the test. Settings are wired before the
 * first frame or inside a template, because the components take values from them at that point.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectPiece.h"
#include "game/entities/blocks/BreakableObjectPiecesActivator.h"
#include "game/entities/blocks/BreakableObjectPiecesDecreaser.h"
#include "utils/LayerNames.h"
#include "utils/TagNames.h"

using namespace game;

namespace {

// These tests add no physics system: blocks are given a piece count and are damaged by direct
// calls, so the percentages come out exact.
struct BreakableTest : ::testing::Test {
    engine::Engine engine;
    Setting setting;

    // Makes a block without piece objects: the total is simply assigned and each Damage() call
    // counts one freed piece. The object belongs to the engine, so the returned reference can be
    // kept in a controller's list after the call.
    BreakableObject& Block(float totalPiece, int freed) {
        auto& block = engine.CreateObject("block").AddComponent<BreakableObject>();
        block.totalPiece = totalPiece;
        for (int i = 0; i < freed; ++i) {
            block.Damage();
        }
        return block;
    }
};

} // namespace

// Damage is the freed share in percent and robustness is what remains: 5 of 50 pieces give 10
// taken and 90 left. The damage reading has a floor of 1, which also holds for a block with
// nothing freed.
TEST_F(BreakableTest, DamageFollowsTheFreedPieces) {
    BreakableObject& block = Block(50.0f, 5);
    EXPECT_FLOAT_EQ(block.activePiece, 5.0f);
    EXPECT_FLOAT_EQ(block.GetCurrentRobustness(), 90.0f);
    EXPECT_EQ(block.GetDamageTaken(), 10);
    EXPECT_EQ(block.GetTotalPiece(), 50);
    EXPECT_EQ(Block(200.0f, 1).GetDamageTaken(), 1) << "0.5 % reads as 1";
    EXPECT_EQ(Block(200.0f, 0).GetDamageTaken(), 1) << "untouched reads as 1";
}

TEST_F(BreakableTest, CollapseRateIsTheAverageOfTheBlocks) {
    auto& controller = engine.CreateObject("set").AddComponent<BreakableObjectController>();
    // A new controller has an empty block list, so the average has to cope with a count of zero.
    EXPECT_EQ(controller.GetDamageTaken(), 0) << "no blocks";
    controller.currentBreakableObjects = {&Block(10.0f, 3), &Block(10.0f, 0)};
    // The half is dropped rather than rounded up: 15.5 reads as 15, not 16.
    EXPECT_EQ(controller.GetDamageTaken(), 15) << "(30 + 1) / 2 = 15.5";
    EXPECT_EQ(controller.GetTotalPiece(), 20);
}

TEST_F(BreakableTest, BrokenWhenTheDamageReachesTheTrigger) {
    auto& controller = engine.CreateObject("set").AddComponent<BreakableObjectController>();
    // Has to be wired before the frame below, or there would be no setting to copy the trigger
    // from.
    controller.setting = &setting;
    engine.RunFrame(1.0f / 60.0f);             // the controller copies the trigger on its first frame
    // 19 of 20 lands exactly on the trigger, which pins the comparison as inclusive.
    BreakableObject& exact = Block(20.0f, 19); // 95 %
    controller.currentBreakableObjects = {&exact};
    (void)controller.GetDamageTaken();
    EXPECT_TRUE(controller.CheckDamageTakenEnough());
    // 18 of 20 is 90 %, one piece short. The same controller has just answered true, so this also
    // shows that the answer follows the current blocks and is not latched.
    controller.currentBreakableObjects = {&Block(20.0f, 18)};
    (void)controller.GetDamageTaken();
    EXPECT_FALSE(controller.CheckDamageTakenEnough());
}

// The rate is read once at 90 % and then one more piece is freed. A win check that relied on the
// rate from that last reading would still see 90 and miss the win at 95.
TEST_F(BreakableTest, TheWinCheckReadsTheBlocksAsTheyAreWithoutARefresh) {
    auto& controller = engine.CreateObject("set").AddComponent<BreakableObjectController>();
    controller.setting = &setting;
    engine.RunFrame(1.0f / 60.0f);
    BreakableObject& block = Block(20.0f, 18); // 90 %
    controller.currentBreakableObjects = {&block};
    (void)controller.GetDamageTaken();
    EXPECT_FALSE(controller.CheckDamageTakenEnough());
    block.Damage(); // 95 %, and no one asks the set for its rate (no bar is wired)
    EXPECT_TRUE(controller.CheckDamageTakenEnough());
}

TEST_F(BreakableTest, BlockReadsItsTriggerFromTheSettingWhenCreated) {
    // The fields are filled inside the build function, so they are in place when Instantiate
    // returns. No frame is run here: unlike the controller, the block must have its trigger
    // without one.
    engine::ObjectTemplate t{"block", [this](engine::SceneObject& root) {
                                 auto& block = root.AddComponent<BreakableObject>();
                                 block.setting = &setting;
                                 block.totalPiece = 20.0f;
                             }};
    auto& block = *engine.Instantiate(t).GetComponent<BreakableObject>();
    // 18 steps of 5 % stop at 90, just under the trigger; the single step after the check brings
    // it to 95.
    for (int i = 0; i < 18; ++i) {
        block.Damage();
    }
    EXPECT_FALSE(block.CheckDamageTakenEnough());
    block.Damage();
    EXPECT_TRUE(block.CheckDamageTakenEnough()) << "95 % of 95";
}

// The radius is 0.15 + 0.43 * mass: mass 1 gives 0.58 and mass 7 gives 0.15 + 3.01 = 3.16. The
// sweep test further down repeats this formula, so the two must change together.
TEST_F(BreakableTest, ActivatorRadiusFollowsTheMass) {
    engine::ObjectTemplate t{"activator", [this](engine::SceneObject& root) {
                                 auto& activator = root.AddComponent<BreakableObjectPiecesActivator>();
                                 activator.setting = &setting;
                                 activator.sphereCollider = &root.AddComponent<engine::SphereCollider>();
                             }};
    engine::SceneObject& object = engine.Instantiate(t);
    auto& activator = *object.GetComponent<BreakableObjectPiecesActivator>();
    auto& sphere = *object.GetComponent<engine::SphereCollider>();
    activator.SetColliderSize(1.0f);
    EXPECT_NEAR(sphere.GetRadius(), 0.58f, 1e-6f);
    const float one = sphere.GetRadius();
    // Put straight into the formula, mass 0 would leave a radius of only 0.15; it is treated as
    // mass 1 and gives 0.58 instead.
    activator.SetColliderSize(0.0f);
    EXPECT_FLOAT_EQ(sphere.GetRadius(), one) << "0 sizes as 1";
    activator.SetColliderSize(7.0f);
    EXPECT_NEAR(sphere.GetRadius(), 3.16f, 1e-5f);
    EXPECT_FLOAT_EQ(activator.GetCollapseRate(), 0.0f);
}

TEST_F(BreakableTest, SettingMaterialsPaintsEverySlotOfEveryPiece) {
    auto& block = engine.CreateObject("block").AddComponent<BreakableObject>();
    auto stone = std::make_shared<engine::Material>("stone");
    auto gold = std::make_shared<engine::Material>("gold");
    block.breakableObjectMaterials = {stone, gold};
    // Two slots on this renderer and one on the next: painting must replace each slot and keep the
    // number of slots as it was.
    auto& a = engine.CreateObject("a").AddComponent<engine::MeshRenderer>(
        std::vector<engine::MaterialRef>{stone, stone});
    auto& b = engine.CreateObject("b").AddComponent<engine::MeshRenderer>(stone);
    block.pieceMeshRenderers = {&a, &b};
    auto& controller = engine.CreateObject("set").AddComponent<BreakableObjectController>();
    controller.currentBreakableObjects = {&block};
    // The index picks from each block's own material list, so 1 means gold here, and the
    // controller passes it on to its blocks.
    controller.SetMaterials(1);
    EXPECT_EQ(a.GetMaterials(), (std::vector<engine::MaterialRef>{gold, gold}));
    EXPECT_EQ(b.GetMaterials(), (std::vector<engine::MaterialRef>{gold}));
    // The list holds two materials, so 2 is the first index past its end and must throw instead of
    // reading beyond it.
    EXPECT_THROW(block.SetObjectMaterial(2), std::out_of_range);
}

TEST_F(BreakableTest, DecreaserOnNineRenderersDetachesUpToFourInnerObjects) {
    auto outer =
        std::make_shared<engine::Material>("outer", engine::MaterialShader::Lit, glm::vec4(1, 0, 0, 1));
    auto inner =
        std::make_shared<engine::Material>("inner", engine::MaterialShader::Lit, glm::vec4(0, 0, 1, 1));
    // A different material object with the same colour as the outer one. It shows that pieces are
    // told apart by colour, not by which material they point to.
    auto sameColour =
        std::make_shared<engine::Material>("red too", engine::MaterialShader::Lit, glm::vec4(1, 0, 0, 1));
    engine::SceneObject& block = engine.CreateObject("block");
    std::vector<engine::SceneObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject& piece = engine.CreateObject("piece", &block.GetTransform());
        // Pieces 0 and 1 are outer, 2 only shares the outer colour, and 3 to 7 are inner. That
        // leaves five removable pieces, and the block's own inner renderer makes six.
        piece.AddComponent<engine::MeshRenderer>(i < 2 ? outer : (i == 2 ? sameColour : inner));
        pieces.push_back(&piece);
    }
    block.AddComponent<engine::MeshRenderer>(inner); // the block's own renderer counts as well
    auto& decreaser = block.AddComponent<BreakableObjectPiecesDecreaser>();
    decreaser.cubeOuterMaterial = outer;
    std::ostringstream log;
    // The seed is fixed so that runs repeat, while the checks below accept a range and do not
    // depend on which objects are drawn.
    std::mt19937 random(7);
    decreaser.DecreasePieces(log, random);
    // The log says, in Turkish, that dropping pieces was tried, that the list is filling and that
    // the list is being destroyed. It is compared as a whole, so wording, order and line ends all
    // count.
    EXPECT_EQ(log.str(), "parça düşürmeyi denedim\nliste doluyor\nliste yok ediliyor\n");
    EXPECT_EQ(decreaser.piecesMeshRenderers.size(), 9u);
    EXPECT_EQ(decreaser.removableObjects.size(), 6u) << "five inner pieces and the block itself";
    int detached = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // A detached piece is recognised by having lost its parent. The block itself is removable
        // too but is not in `pieces`, so drawing it adds nothing to this count.
        if (pieces[i]->GetTransform().GetParent() == nullptr) {
            ++detached;
            EXPECT_GE(i, 3u) << "outer pieces stay";
        }
    }
    EXPECT_GE(detached, 1);
    EXPECT_LE(detached, 4);
}

// =============================================================================================
// Gathering, with the real block set template and physics.

namespace {

// Runs the gathering through real physics steps, so a test has to run frames before a moving
// sphere can have listed anything.
struct GatheringTest : ::testing::Test {
    engine::Engine engine;
    // Built from `engine`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    engine::PhysicsWorld& physics = engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
    Setting setting;

    // Builds one solid block of side * height * side cells, bottom layer first. With pieces of 0.5
    // the layer centres lie at 0.25, 0.75, 1.25 and so on, and the tests below rely on these
    // heights.
    BlockSetData Grid(int side, int height) {
        BlockSetData data;
        data.name = "Test";
        data.pieceSize = 0.5f;
        data.themeMaterials = {glm::vec4(1.0f), glm::vec4(0.5f)};
        BlockData block;
        block.name = "Block";
        block.gridSize = {side, height, side};
        for (int y = 0; y < height; ++y) {
            for (int z = 0; z < side; ++z) {
                for (int x = 0; x < side; ++x) {
                    block.cells.emplace_back(x, y, z);
                }
            }
        }
        block.materials = std::vector<glm::vec4>(6, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
        block.thresholds = {1, 2, 3, 4, 5};
        block.breakRateMultiplier = {0, 1, 2, 3, 4, 5};
        data.blocks.push_back(block);
        return data;
    }

    // A ball falling at a steady speed with its gathering sphere on a child object.
    BreakableObjectPiecesActivator& Ball(const glm::vec3& at, float mass, engine::Rigidbody*& body) {
        // The ball's body goes back through `body`, so that the caller can set it moving once a
        // first frame has run. The returned activator sits on a child and moves along with it.
        engine::SceneObject& ball = engine.CreateObject("ball");
        ball.SetLayer(utils::LayerNames::BALL_INT);
        ball.GetTransform().SetPosition(at);
        body = &ball.AddComponent<engine::Rigidbody>();
        // Without gravity the speed set by the test is not added to, which keeps the swept path
        // easy to predict.
        body->SetUseGravity(false);
        engine::ObjectTemplate t{"activator", [this, mass](engine::SceneObject& root) {
                                     root.SetLayer(utils::LayerNames::IGNORE_RAYCAST_INT);
                                     root.SetTag(utils::TagNames::ACTİVATOR);
                                     auto& sphere = root.AddComponent<engine::SphereCollider>();
                                     sphere.SetTrigger(true);
                                     auto& activator = root.AddComponent<BreakableObjectPiecesActivator>();
                                     activator.setting = &setting;
                                     activator.sphereCollider = &sphere;
                                     (void)mass;
                                 }};
        engine::SceneObject& child = engine.Instantiate(t, &ball.GetTransform());
        // Centred on the ball, so a test can take the ball's position as the centre of the sphere.
        child.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        auto& activator = *child.GetComponent<BreakableObjectPiecesActivator>();
        activator.SetColliderSize(mass);
        return activator;
    }

    // Clamping the centre to the cube gives the cube's nearest point, and its squared distance is
    // compared with the squared radius; touching counts. For a centre 1 above a cube of half size
    // 0.25 the gap is 0.75, so a radius of 1.01 overlaps. It holds only for cubes aligned with the
    // axes, as the held pieces are.
    static bool Overlaps(const glm::vec3& centre, float radius, const glm::vec3& box, float half) {
        const glm::vec3 d = centre - glm::clamp(centre, box - half, box + half);
        return glm::dot(d, d) <= radius * radius;
    }
};

} // namespace

TEST_F(GatheringTest, FallingSphereGathersExactlyThePiecesItOverlapsOnce) {
    const engine::ObjectTemplate t = BlockSet::MakeTemplate(Grid(8, 6), setting);
    engine::SceneObject& root = engine.Instantiate(t);
    auto& controller = *root.GetComponent<BreakableObjectController>();
    BreakableObject& block = *controller.currentBreakableObjects[0];
    std::vector<engine::Rigidbody*> pieces;
    for (engine::MeshRenderer* r : block.pieceMeshRenderers) {
        pieces.push_back(r->GetSceneObject().GetComponent<engine::Rigidbody>());
    }
    engine::Rigidbody* ballBody = nullptr;
    BreakableObjectPiecesActivator& activator = Ball({0.3f, 6.0f, -0.4f}, 2.0f, ballBody);
    // The radius that SetColliderSize gives for mass 2, worked out here on its own: 1.01.
    const float radius = 0.15f + 0.43f * 2.0f;
    // The ball starts at y = 6, so its sphere reaches down to 4.99, well above the block's top at
    // 3. Nothing can be gathered before the push.
    engine.RunFrame(1.0f / 60.0f);
    ballBody->SetVelocity({0.0f, -15.0f, 0.0f});

    std::set<engine::Rigidbody*> expected;
    // 50 frames at 15 units a second cover about 12.5 units, enough to carry the sphere in from
    // above and out below the block. The expected set is collected from the ball's position after
    // each frame.
    for (int frame = 0; frame < 50; ++frame) {
        engine.RunFrame(1.0f / 60.0f);
        const glm::vec3 at = ballBody->GetTransform().GetPosition();
        for (engine::Rigidbody* piece : pieces) {
            if (Overlaps(at, radius, piece->GetTransform().GetPosition(), 0.25f)) {
                expected.insert(piece);
            }
        }
    }
    const auto& gathered = activator.GetRigidbodies();
    ASSERT_FALSE(expected.empty());
    // Equality of the sets catches both a missed piece and one listed without an overlap;
    // comparing sizes next catches duplicates, which a set would hide.
    EXPECT_EQ(std::set<engine::Rigidbody*>(gathered.begin(), gathered.end()), expected);
    EXPECT_EQ(std::set<engine::Rigidbody*>(gathered.begin(), gathered.end()).size(), gathered.size())
        << "each once";
    for (engine::Rigidbody* piece : pieces) {
        EXPECT_TRUE(piece->IsSleeping()) << "held pieces never move";
    }

    // Free what was gathered, as a contact does; a second sweep leaves freed pieces alone.
    const std::vector<engine::Rigidbody*> freed = gathered;
    for (engine::Rigidbody* piece : freed) {
        // The layer marks the piece as freed, and lifting the constraints lets it move. Done by
        // hand here, this counts no damage on the block.
        piece->GetSceneObject().SetLayer(utils::LayerNames::ACTİVE_PİECES_INT);
        piece->SetVelocity(glm::vec3(0.0f));
        piece->SetAngularVelocity(glm::vec3(0.0f));
        piece->SetConstraints(engine::RigidbodyConstraints::None);
    }
    // A second ball takes the same path with the same size, so it passes where the freed pieces
    // were. Pieces that are still held may be listed; freed ones may not.
    engine::Rigidbody* second = nullptr;
    BreakableObjectPiecesActivator& again = Ball({0.3f, 6.0f, -0.4f}, 2.0f, second);
    engine.RunFrame(1.0f / 60.0f);
    second->SetVelocity({0.0f, -15.0f, 0.0f});
    for (int frame = 0; frame < 50; ++frame) {
        engine.RunFrame(1.0f / 60.0f);
    }
    for (engine::Rigidbody* piece : again.GetRigidbodies()) {
        EXPECT_EQ(std::find(freed.begin(), freed.end(), piece), freed.end());
    }
}

// Two balls' spheres may sweep the same piece in turn; each lists it once, whatever the order, and
// a sphere made after another has gone is not mistaken for it.
TEST_F(GatheringTest, EachSphereListsAPieceOnceWhenSpheresTakeTurns) {
    engine::Rigidbody* bodyA = nullptr;
    engine::Rigidbody* bodyB = nullptr;
    // The balls stand 5 apart with a radius of 0.58 each and no frame is run, so the lists hold
    // only what the direct Gather calls put there.
    BreakableObjectPiecesActivator& a = Ball({0.0f, 50.0f, 0.0f}, 1.0f, bodyA);
    BreakableObjectPiecesActivator& b = Ball({5.0f, 50.0f, 0.0f}, 1.0f, bodyB);
    engine::Rigidbody& piece = *bodyA; // any rigid body stands for a piece here
    engine::Rigidbody& other = *bodyB;
    // One mark goes with each piece and is handed to whichever sphere sweeps it, so a sphere may
    // find another's mark where its own was. A weak pointer expires with its owner, whereas a
    // plain address could be reused by a later sphere.
    std::weak_ptr<const int> pieceMark;
    std::weak_ptr<const int> otherMark;
    a.Gather(piece, pieceMark);
    a.Gather(piece, pieceMark);
    b.Gather(piece, pieceMark);
    a.Gather(piece, pieceMark); // back to the first sphere after the second listed it
    b.Gather(piece, pieceMark);
    a.Gather(other, otherMark);
    // Comparing with a vector checks the order of listing as well as the absence of duplicates.
    EXPECT_EQ(a.GetRigidbodies(), (std::vector<engine::Rigidbody*>{&piece, &other}));
    EXPECT_EQ(b.GetRigidbodies(), (std::vector<engine::Rigidbody*>{&piece}));

    // Only the child that carries the sphere is destroyed. Its ball stays, so `other` is still
    // valid for the list of `a`, but `b` must not be used from here on.
    engine::DestroyImmediate(b.GetSceneObject());
    a.Gather(piece, pieceMark);
    EXPECT_EQ(a.GetRigidbodies().size(), 2u) << "the mark of a sphere that is gone still tells";
    engine::Rigidbody* bodyC = nullptr;
    BreakableObjectPiecesActivator& c = Ball({9.0f, 50.0f, 0.0f}, 1.0f, bodyC);
    // A new sphere has listed nothing yet, so it must take the piece in spite of the mark left by
    // earlier spheres.
    c.Gather(piece, pieceMark);
    EXPECT_EQ(c.GetRigidbodies(), (std::vector<engine::Rigidbody*>{&piece}));
}

TEST_F(GatheringTest, FreedPiecesHeldUpStayAndThoseUnderneathHoldTheRest) {
    const engine::ObjectTemplate t = BlockSet::MakeTemplate(Grid(4, 4), setting);
    BreakableObject& block =
        *engine.Instantiate(t).GetComponent<BreakableObjectController>()->currentBreakableObjects[0];
    engine.RunFrame(1.0f / 60.0f);
    // Free the top layer: it rests on the held layer under it.
    std::vector<engine::Rigidbody*> top;
    for (engine::MeshRenderer* r : block.pieceMeshRenderers) {
        // The four layers have their centres at 0.25, 0.75, 1.25 and 1.75, so a limit of 1.5 picks
        // the top one alone: 4 * 4 = 16 pieces.
        if (r->GetTransform().GetPosition().y > 1.5f) {
            top.push_back(r->GetSceneObject().GetComponent<engine::Rigidbody>());
        }
    }
    ASSERT_EQ(top.size(), 16u);
    for (engine::Rigidbody* piece : top) {
        piece->GetSceneObject().SetLayer(utils::LayerNames::ACTİVE_PİECES_INT);
        piece->SetConstraints(engine::RigidbodyConstraints::None);
    }
    // One second is long enough to tell: a piece without support would fall several units in that
    // time, far beyond the tolerance below.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(1.0f / 60.0f);
    }
    for (engine::Rigidbody* piece : top) {
        // 1.75 is the centre of the fourth layer, 3.5 * 0.5, where the pieces were built. Staying
        // there shows both that they rest and that the held layer under them has not given way.
        EXPECT_NEAR(piece->GetTransform().GetPosition().y, 1.75f, 1e-3f);
    }
}
