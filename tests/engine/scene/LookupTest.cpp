/*
 * Checks how components are found from a scene object: down through its children, up through its
 * ancestors, and by concrete type, base class or interface. Each test builds a small tree, gives
 * its components distinguishing numbers and compares the numbers found, so both the set and the
 * order are checked. The last test repeats its searches over many types, because an answer that is
 * remembered must equal the one worked out first. Layer limits and tag comparison are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <vector>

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
    // The components are added in a different order from the tree's, so that a result sorted by
    // time of adding would not pass.
    a1.AddComponent<Marker>(1);
    b.AddComponent<Marker>(2);
    a.AddComponent<Marker>(3);
    a.AddComponent<Marker>(4);

    std::vector<int> ids;
    for (auto* m : root.GetComponentsInChildren<Marker>()) {
        ids.push_back(m->id);
    }
    // Object a comes first with 3 and 4 in the order they were added, then its child a1 with 1,
    // and only then its sibling b with 2.
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 3);

    // Deactivating a hides a1 below it too, which leaves only b's marker. Passing true brings the
    // other three back.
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
    // The search begins at the object itself: leaf has no marker and finds mid's, while mid finds
    // its own before root's.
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
    // The refused values are 32 and -1, one past each end of the range 0 to 31.
    EXPECT_THROW(o.SetLayer(32), std::out_of_range);
    EXPECT_THROW(o.SetLayer(-1), std::out_of_range);
    EXPECT_TRUE(o.CompareTag("Untagged"));
    o.SetTag("activator");
    EXPECT_TRUE(o.CompareTag("activator"));
    EXPECT_FALSE(o.CompareTag("Activator"));
}

namespace {
// An interface that is not the first base, so a component found as one sits at an offset.
struct IScored {
    virtual ~IScored() = default;
    [[nodiscard]] virtual int Score() const = 0;
};
template <int N> struct Scored : engine::Component, IScored {
    [[nodiscard]] int Score() const override { return N; }
};
template <int N> struct Plain : engine::Component {};
// Can be found as itself, as a Marker and as an IScored. Its id is 7, so its score is 107, which
// no Scored piece in the test gives.
struct Both : Marker, IScored {
    Both() : Marker(7) {}
    [[nodiscard]] int Score() const override { return 100 + id; }
};
} // namespace

TEST(Lookup, LookupsByTypeAnswerTheSameAcrossManyTypesAndRepeats) {
    // More kinds of component than the look-up remembers, asked for again and again, as a search
    // through a block of pieces does.
    engine::Engine engine;
    auto& root = engine.CreateObject("root");
    const auto fill = [&](engine::SceneObject& o) {
        o.AddComponent<Plain<1>>();
        o.AddComponent<Plain<2>>();
        o.AddComponent<Scored<3>>();
        o.AddComponent<Plain<4>>();
        o.AddComponent<Plain<5>>();
        o.AddComponent<Scored<6>>();
        o.AddComponent<Plain<7>>();
        o.AddComponent<Plain<8>>();
        o.AddComponent<Plain<9>>();
        o.AddComponent<Plain<10>>();
        o.AddComponent<Both>();
    };
    for (int i = 0; i < 3; ++i) {
        fill(engine.CreateObject("child", &root.GetTransform()));
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<int> scores;
        for (IScored* s : root.GetComponentsInChildren<IScored>()) {
            scores.push_back(s->Score());
        }
        // Each child gives 3, 6 and 107 in the order fill added them, and there are three
        // children. Later rounds must repeat this exactly, although searches for other types ran
        // in between.
        EXPECT_EQ(scores, (std::vector<int>{3, 6, 107, 3, 6, 107, 3, 6, 107}));
        std::vector<int> ids;
        for (Marker* m : root.GetComponentsInChildren<Marker>()) {
            ids.push_back(m->id);
        }
        EXPECT_EQ(ids, (std::vector<int>{7, 7, 7}));
        auto& first = root.GetTransform().GetChild(0).GetSceneObject();
        // Position 9 counts from zero, so it is the tenth component added, Plain<10>.
        EXPECT_EQ(first.GetComponent<Plain<10>>(), first.GetAllComponents()[9].get());
        EXPECT_EQ(first.GetComponent<Other>(), nullptr);
        EXPECT_EQ(first.GetComponent<Both>()->Score(), 107);
        // An IScored pointer does not point at the start of the component. The cast goes back
        // across to the Component base, so that both sides name the same object by the same
        // address.
        EXPECT_EQ(dynamic_cast<engine::Component*>(first.GetComponent<IScored>()),
                  first.GetAllComponents()[2].get());
    }
}
