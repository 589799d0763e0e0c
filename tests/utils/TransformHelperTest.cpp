/*
 * Runs the child and sibling helpers against a live engine and checks the hierarchy, names, poses
 * and destruction order they leave. The fixture gives each of its tests a fresh engine with one
 * displaced and turned parent, whose children add their names to a shared log as they are
 * destroyed, so the order reads back as a list. Lookups are checked by address: the same object
 * means found, another means created. The last test builds an engine of its own, as it needs
 * neither the parent nor the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "utils/SceneObjectHelper.h"
#include "utils/TransformHelper.h"

namespace {

using utils::SceneObjectHelper;
using utils::TransformHelper;

// Notes its object's name when destroyed, then runs an optional action.
class DestroyNote : public engine::Component {
public:
    // Only a pointer to the log is kept, so the caller's vector must outlive the component.
    DestroyNote(std::vector<std::string>& log, std::function<void()> then = {})
        : _log(&log), _then(std::move(then)) {}

protected:
    // The name goes in before the action runs, so an object destroyed by the action is logged
    // after this one.
    void OnDestroy() override {
        _log->push_back(GetSceneObject().GetName());
        // Calling an empty std::function throws, and empty is the default.
        if (_then) {
            _then();
        }
    }

private:
    std::vector<std::string>* _log;
    std::function<void()> _then;
};

class Marker : public engine::Component {};

bool IsAtOriginUnrotated(const engine::Transform& t) {
    // World positions worked out through a turned parent carry rounding errors, hence the
    // tolerance.
    const bool atOrigin = glm::all(glm::epsilonEqual(t.GetPosition(), glm::vec3(0.0f), 1e-5f));
    const glm::quat r = t.GetRotation();
    // A quaternion and its negation are the same rotation, so w may be 1 or -1. As w is the cosine
    // of half the angle, 1e-5 lets through turns of up to about half a degree.
    return atOrigin && std::abs(std::abs(r.w) - 1.0f) < 1e-5f;
}

struct TransformHelperTest : ::testing::Test {
    std::vector<std::string> log; // outlives the engine, whose teardown still logs
    engine::Engine engine;
    // Must stay below `engine`: members are initialised in order of declaration.
    engine::SceneObject& parent = engine.CreateObject("parent");

    TransformHelperTest() {
        // A placed and turned parent, so that "at the world origin" differs from "at local zero".
        parent.GetTransform().SetPosition({5.0f, 1.0f, -2.0f});
        // A child left at local zero would stand at (5, 1, -2) with w = cos 45° = 0.707, failing
        // both halves of IsAtOriginUnrotated.
        parent.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    }

    engine::SceneObject& AddChild(const std::string& name, std::function<void()> then = {}) {
        auto& child = engine.CreateObject(name, &parent.GetTransform());
        child.AddComponent<DestroyNote>(log, std::move(then));
        return child;
    }
};

TEST_F(TransformHelperTest, DestroyChildrenGoesFromLastToFirstAtTheEndOfTheFrame) {
    AddChild("a");
    AddChild("b");
    AddChild("c");
    // This only requests destruction: until the frame has run, the children stay attached and
    // countable, and nothing is logged.
    TransformHelper::DestroyChildrenSceneObjects(parent.GetTransform());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 3u);
    EXPECT_TRUE(parent.GetTransform().GetChild(0).GetSceneObject().IsDestroyRequested());
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 0u);
}

TEST_F(TransformHelperTest, DestroyImmediateChildrenGoesFromLastToFirstAtOnce) {
    AddChild("a");
    // Taking an earlier sibling along must neither skip nor repeat anyone.
    AddChild("b", [this] { engine::DestroyImmediate(parent.GetTransform().GetChild(0).GetSceneObject()); });
    AddChild("c");
    AddChild("d");
    // d and c go first; then b logs itself and its action destroys child 0, which is a. The helper
    // must cope with the list shrinking by two in that one step.
    TransformHelper::DestroyImmediateChildrenSceneObjects(parent.GetTransform());
    EXPECT_EQ(log, (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 0u);

    TransformHelper::DestroyImmediateChildrenSceneObjects(parent.GetTransform()); // no children: nothing
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TransformHelperTest, GetOrCreateChildFindsOrMakesOneAtTheWorldOrigin) {
    auto& existing = AddChild("pieces");
    existing.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(&TransformHelper::GetOrCreateChildrenTransform(parent.GetTransform(), "pieces"),
              &existing.GetTransform());

    // Names match by case: "Pieces" is not "pieces", so a second child is made.
    engine::Transform& made = TransformHelper::GetOrCreateChildrenTransform(parent.GetTransform(), "Pieces");
    EXPECT_EQ(made.GetParent(), &parent.GetTransform());
    EXPECT_EQ(made.GetSceneObject().GetName(), "Pieces");
    EXPECT_TRUE(IsAtOriginUnrotated(made));
    EXPECT_EQ(&TransformHelper::GetOrCreateChildrenTransform(parent.GetTransform(), "Pieces"), &made);
    // "pieces" and "Pieces"; the repeated lookup added nothing.
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 2u);

    engine::SceneObject& viaObject = SceneObjectHelper::GetOrCreateChildrenSceneObject(parent, "previews");
    EXPECT_TRUE(IsAtOriginUnrotated(viaObject.GetTransform()));
    EXPECT_EQ(&SceneObjectHelper::GetOrCreateChildrenSceneObject(parent, "previews"), &viaObject);
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 3u);
}

TEST_F(TransformHelperTest, CreateChildAlwaysMakesANewOne) {
    engine::Transform& first = TransformHelper::CreateChildrenTransform(parent.GetTransform(), "slot");
    engine::Transform& second = TransformHelper::CreateChildrenTransform(parent.GetTransform(), "slot");
    EXPECT_NE(&first, &second);
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 2u);
    EXPECT_TRUE(IsAtOriginUnrotated(second));
}

TEST_F(TransformHelperTest, SiblingsOfARootFailOrBecomeRoots) {
    try {
        (void)TransformHelper::GetOrCreateSiblingTransform(parent.GetTransform(), "x");
        // Reached only when the call did not throw. The failure is not fatal, so the rest of the
        // test still runs.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Transform has no parent.");
    }
    engine::Scene& scene = parent.GetScene();
    // Counted beforehand, so the check below holds however many roots the scene starts with.
    const std::size_t roots = scene.GetRootObjects().size();
    // Unlike the lookup above, creating accepts a root: the new object becomes another root of the
    // same scene.
    engine::Transform& root = TransformHelper::CreateSiblingTransform(parent.GetTransform(), "x");
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(&root.GetSceneObject().GetScene(), &scene);
    EXPECT_EQ(scene.GetRootObjects().size(), roots + 1);
    EXPECT_TRUE(IsAtOriginUnrotated(root));
}

TEST_F(TransformHelperTest, SiblingsOfAChildShareItsParent) {
    auto& ball = AddChild("ball");
    auto& shadow = AddChild("shadow");
    EXPECT_EQ(&TransformHelper::GetOrCreateSiblingTransform(ball.GetTransform(), "shadow"),
              &shadow.GetTransform());

    engine::Transform& trail = TransformHelper::GetOrCreateSiblingTransform(ball.GetTransform(), "trail");
    EXPECT_EQ(trail.GetParent(), &parent.GetTransform());
    EXPECT_TRUE(IsAtOriginUnrotated(trail));

    // An object is not its own sibling: asking for its own name gives another object.
    engine::Transform& twin = TransformHelper::GetOrCreateSiblingTransform(ball.GetTransform(), "ball");
    EXPECT_NE(&twin, &ball.GetTransform());
    EXPECT_EQ(twin.GetParent(), &parent.GetTransform());

    // "shadow" already exists, but this call never looks for it.
    engine::Transform& extra = TransformHelper::CreateSiblingTransform(ball.GetTransform(), "shadow");
    EXPECT_NE(&extra, &shadow.GetTransform());
    // ball, shadow and trail, plus the second ball and the second shadow.
    EXPECT_EQ(parent.GetTransform().GetChildCount(), 5u);
}

TEST(SceneObjectHelperTest, AddComponentIfNotExistAddsOnlyOnce) {
    engine::Engine engine;
    auto& object = engine.CreateObject("o");
    Marker& added = SceneObjectHelper::AddComponentIfNotExist<Marker>(object);
    EXPECT_EQ(&SceneObjectHelper::AddComponentIfNotExist<Marker>(object), &added);
    // The equal address alone would not show a duplicate added behind the first.
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

} // namespace
