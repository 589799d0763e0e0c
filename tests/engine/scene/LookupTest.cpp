#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {
struct Marker : engine::Component {
    int id = 0;
    explicit Marker(int i) : id(i) {}
};
struct Other : engine::Component {};
} // namespace

TEST(Lookup, ChildrenAreSearchedDepthFirstAndInactiveOnlyWhenAsked) {
    engine::Engine engine;
    auto& root = engine.CreateObject("root");
    auto& a = engine.CreateObject("a", &root.GetTransform());
    auto& a1 = engine.CreateObject("a1", &a.GetTransform());
    auto& b = engine.CreateObject("b", &root.GetTransform());
    a1.AddComponent<Marker>(1);
    b.AddComponent<Marker>(2);
    a.AddComponent<Marker>(3);
    a.AddComponent<Marker>(4);

    std::vector<int> ids;
    for (auto* m : root.GetComponentsInChildren<Marker>()) {
        ids.push_back(m->id);
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 3);

    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 4u);
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), nullptr);
}

TEST(Lookup, AncestorsAreSearchedFromTheObjectUp) {
    engine::Engine engine;
    auto& root = engine.CreateObject("root");
    auto& mid = engine.CreateObject("mid", &root.GetTransform());
    auto& leaf = engine.CreateObject("leaf", &mid.GetTransform());
    root.AddComponent<Marker>(1);
    mid.AddComponent<Marker>(2);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(mid.GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(leaf.GetComponentsInParent<Marker>().size(), 2u);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), nullptr);
}

TEST(Lookup, LayersAreLimitedAndTagsCompare) {
    engine::Engine engine;
    auto& o = engine.CreateObject("o");
    o.SetLayer(8);
    EXPECT_EQ(o.GetLayer(), 8);
    EXPECT_THROW(o.SetLayer(32), std::out_of_range);
    EXPECT_THROW(o.SetLayer(-1), std::out_of_range);
    EXPECT_TRUE(o.CompareTag("Untagged"));
    o.SetTag("activator");
    EXPECT_TRUE(o.CompareTag("activator"));
    EXPECT_FALSE(o.CompareTag("Activator"));
}
