/*
 * Exercises the dependency container: how a binding is chosen by type, id, receiving type and
 * parent, how many objects it makes, and when it makes them. A typical test writes bindings,
 * resolves or instantiates something, and compares addresses to learn whether two requests gave
 * the same object. The helper types fetch their dependencies in Inject, which runs after
 * construction, and keep pointers that the tests inspect. The role tests share a bound list of
 * strings in which each lifecycle call leaves its name. The tests near the end use a whole engine,
 * since components need scene objects to live on.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/di/Container.h"

namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct IOther {
    virtual ~IOther() = default;
};

// The two interfaces are separate bases and sit at different addresses within one object. Tests
// must therefore cast to a common type before they compare pointers.
struct Service : IService, IOther {
    using Interfaces = engine::Interfaces<IService, IOther>;
    int value = 7;
    int Value() const override { return value; }
};

// Uses the throwing Resolve, so making one without an IService binding fails instead of leaving
// the pointer null.
struct Needy {
    IService* service = nullptr;
    void Inject(engine::Injector& in) { service = &in.Resolve<IService>(); }
};

struct Counted {
    static inline int made = 0; // counts constructions across the test binary
    Counted() { ++made; }
};

// The log pointer is null until Inject runs, so the container has to inject an object before it
// calls any role on it.
struct Roles : engine::IInitializable, engine::ITickable, engine::IDisposable {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Inject(engine::Injector& in) { log = &in.Resolve<std::vector<std::string>>(); }
    void Initialize() override { log->push_back(name + ".Initialize"); }
    void Tick() override { log->push_back(name + ".Tick"); }
    void Dispose() override { log->push_back(name + ".Dispose"); }
};
// Each name gets a type of its own because a single object is shared per concrete type; two
// bindings of one type would give one object and one name.
struct RolesA : Roles {
    RolesA() { name = "A"; }
};
struct RolesB : Roles {
    RolesB() { name = "B"; }
};
struct RolesC : Roles {
    RolesC() { name = "C"; }
};
struct RolesD : Roles {
    RolesD() { name = "D"; }
};

struct Canvas {
    std::string name;
};
struct SceneRoot {
    Canvas* canvas = nullptr;
    void Inject(engine::Injector& in) { canvas = &in.Resolve<Canvas>("SceneCanvas"); }
};
// Asks for the same canvas as SceneRoot but with TryResolve, so a binding it may not see shows up
// as null and not as an exception.
struct Stranger {
    Canvas* canvas = nullptr;
    void Inject(engine::Injector& in) { canvas = in.TryResolve<Canvas>("SceneCanvas"); }
};

} // namespace

TEST(Container, IdsSelectBindings) {
    engine::Container c;
    Canvas scene{"scene"};
    Canvas popup{"popup"};
    c.Bind<Canvas>().WithId("SceneCanvas").FromInstance(scene);
    c.Bind<Canvas>().WithId("PopupCanvas").FromInstance(popup);
    EXPECT_EQ(c.Resolve<Canvas>("SceneCanvas").name, "scene");
    EXPECT_EQ(c.Resolve<Canvas>("PopupCanvas").name, "popup");
    // A request without an id does not fall back to bindings that have one, even though two
    // canvases are bound.
    EXPECT_EQ(c.TryResolve<Canvas>(), nullptr);
}

// Single is decided by the concrete type, so two statements naming Service share one object.
// Cached is decided by the statement: each statement makes its own object and keeps returning it.
TEST(Container, SingleIsSharedAcrossStatementsAndCachedIsPerStatement) {
    engine::Container c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<Service>().AsSingle();
    // The cast turns the Service address into that of its IService part, so both sides are the
    // same kind of pointer.
    EXPECT_EQ(&c.Resolve<IService>(), static_cast<IService*>(&c.Resolve<Service>()));

    engine::Container d;
    d.Bind<IService>().To<Service>().AsCached();
    d.Bind<Service>().AsCached();
    EXPECT_NE(&d.Resolve<IService>(), static_cast<IService*>(&d.Resolve<Service>()));
    EXPECT_EQ(&d.Resolve<IService>(), &d.Resolve<IService>());

    engine::Container e;
    e.Bind<Service>().AsTransient();
    EXPECT_NE(&e.Resolve<Service>(), &e.Resolve<Service>());
}

TEST(Container, EagerBindingsAreMadeWhenInstallingEnds) {
    engine::Container c;
    // The counter is static and keeps its value between tests, so only the difference from this
    // starting point means anything.
    const int before = Counted::made;
    c.Bind<Counted>().AsSingle().NonLazy();
    // This statement stays unused to the end. The count rises by one and not two, which shows that
    // FinishInstall makes only what was marked NonLazy.
    c.Bind<Counted>().WithId("lazy").AsCached();
    EXPECT_EQ(Counted::made, before);
    c.FinishInstall();
    EXPECT_EQ(Counted::made, before + 1);
    (void)c.Resolve<Counted>();
    // The resolve returns the object already made at the end of installing, so the count stays
    // put.
    EXPECT_EQ(Counted::made, before + 1);
}

TEST(Container, WhenInjectedIntoLimitsVisibilityToOneType) {
    engine::Container c;
    Canvas canvas{"scene"};
    // FromInstance hands out the caller's own object, not a copy, as the address check on the root
    // shows. The local canvas must outlive its users.
    c.Bind<Canvas>().WithId("SceneCanvas").FromInstance(canvas).WhenInjectedInto<SceneRoot>();
    auto& root = c.Instantiate<SceneRoot>();
    auto& stranger = c.Instantiate<Stranger>();
    EXPECT_EQ(root.canvas, &canvas);
    EXPECT_EQ(stranger.canvas, nullptr);
    // A direct request has no receiving type, so the condition cannot hold and the binding stays
    // hidden here too.
    EXPECT_EQ(c.TryResolve<Canvas>("SceneCanvas"), nullptr);
}

TEST(Container, InterfacesWithAndWithoutSelf) {
    engine::Container c;
    c.BindInterfacesTo<Service>().AsSingle();
    EXPECT_EQ(c.Resolve<IService>().Value(), 7);
    EXPECT_NE(c.TryResolve<IOther>(), nullptr);
    EXPECT_EQ(c.TryResolve<Service>(), nullptr) << "bound to its interfaces only";
    // The two interface pointers point into different parts of the object. Casting both down to
    // Service gives addresses that can be compared, and they show that one object serves both
    // interfaces.
    EXPECT_EQ(dynamic_cast<Service*>(c.TryResolve<IOther>()), dynamic_cast<Service*>(&c.Resolve<IService>()));

    engine::Container d;
    d.BindInterfacesAndSelfTo<Service>().AsSingle();
    EXPECT_EQ(static_cast<IService*>(&d.Resolve<Service>()), &d.Resolve<IService>());
}

TEST(Container, ResolveAllFollowsBindingOrderAcrossParentAndChild) {
    engine::Container parent;
    struct A : IService {
        int Value() const override { return 1; }
    };
    struct B : IService {
        int Value() const override { return 2; }
    };
    struct C : IService {
        int Value() const override { return 3; }
    };
    parent.Bind<IService>().To<A>().AsCached();
    parent.Bind<IService>().To<B>().AsCached();
    auto child = parent.CreateChild();
    // The child's binding comes after the two inherited ones, giving 1, 2, 3. The parent does not
    // see it, so the parent's ambiguity below comes from its own two bindings.
    child->Bind<IService>().To<C>().AsCached();
    std::vector<int> values;
    for (auto* s : child->ResolveAll<IService>()) {
        values.push_back(s->Value());
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW((void)parent.Resolve<IService>(), std::runtime_error) << "two bindings: ambiguous";
}

TEST(Container, ChildSeesParentAndItsOwnComeFirst) {
    engine::Container parent;
    parent.Bind<IService>().To<Service>().AsSingle();
    auto child = parent.CreateChild();
    // The child has no IService binding yet, so the injection climbs to the parent and receives
    // the parent's shared object.
    auto& needy = child->Instantiate<Needy>();
    EXPECT_EQ(needy.service, &parent.Resolve<IService>());
    // Instantiate makes and injects an object but does not bind its type, so it cannot be resolved
    // afterwards.
    EXPECT_EQ(parent.TryResolve<Needy>(), nullptr);

    struct Local : IService {
        int Value() const override { return 99; }
    };
    // The nearest container wins: the child's own binding hides the parent's and the two do not
    // count as ambiguous.
    child->Bind<IService>().To<Local>().AsSingle();
    EXPECT_EQ(child->Resolve<IService>().Value(), 99);
}

// A mediator bound after its services uses them while it is disposed: disposal runs backwards.
TEST(Container, RolesRunInBindingOrderAndDisposeInReverse) {
    engine::Container c;
    std::vector<std::string> log;
    c.Bind<std::vector<std::string>>().FromInstance(log);
    // B is bound before A on purpose, so the expected log can only come from binding order and not
    // from the order of the names.
    c.BindInterfacesTo<RolesB>().AsSingle();
    c.BindInterfacesAndSelfTo<RolesA>().AsSingle();
    c.Tick();
    EXPECT_TRUE(log.empty()) << "no ticks before Initialize";
    c.Initialize();
    c.Tick();
    c.Tick();
    c.Dispose();
    // The second Dispose and the Tick after it must add nothing. The log therefore ends with A and
    // then B, each disposed once.
    c.Dispose();
    c.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"B.Initialize", "A.Initialize", "B.Tick", "A.Tick", "B.Tick",
                                             "A.Tick", "A.Dispose", "B.Dispose"}));
}

// Binding one role interface registers that role only; a role bound by interface used to be
// resolvable but was never called.
TEST(Container, BindingARoleInterfaceRegistersThatRole) {
    engine::Container c;
    std::vector<std::string> log;
    RolesD byInstance;
    // The log is set by hand, so this object's Tick has a list to write to without depending on
    // Inject.
    byInstance.log = &log;
    c.Bind<std::vector<std::string>>().FromInstance(log);
    c.Bind<engine::ITickable>().To<RolesA>().AsSingle();
    c.Bind<engine::IInitializable>().To<RolesB>(); // transient, still made once for its role
    c.Bind<engine::IDisposable>().To<RolesC>().AsCached().NonLazy(); // only what was made is disposed
    c.Bind<engine::ITickable>().FromInstance(byInstance);
    c.FinishInstall();
    c.Initialize();
    c.Tick();
    c.Dispose();
    // Every object here implements all three roles, yet each leaves one entry: A is ticked but
    // never initialized or disposed, because only its ITickable side was bound.
    EXPECT_EQ(log, (std::vector<std::string>{"B.Initialize", "A.Tick", "D.Tick", "C.Dispose"}));
    // The two are RolesA and the instance. B and C also implement ITickable, but were bound under
    // other interfaces.
    EXPECT_EQ(c.ResolveAll<engine::ITickable>().size(), 2u);
}

TEST(Container, MissingBindingNamesTypeAndId) {
    engine::Container c;
    try {
        (void)c.Resolve<Canvas>("PopupCanvas");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Canvas"), std::string::npos) << message;
        EXPECT_NE(message.find("PopupCanvas"), std::string::npos) << message;
    }
    // Here the missing type is needed by another object, so the message must name both the
    // dependency and the type that asked for it.
    try {
        (void)c.Instantiate<Needy>();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("IService"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Needy"), std::string::npos) << e.what();
    }
}

namespace {
// Copies the injected pointer at the moment of waking. If Awake ran before Inject, the copy would
// stay null even though the service arrived later.
struct Probe : engine::Component {
    IService* seenInAwake = nullptr;
    IService* service = nullptr;
    void Inject(engine::Injector& in) override { service = &in.Resolve<IService>(); }
    void Awake() override { seenInAwake = service; }
};
} // namespace

TEST(Container, TemplatesAreInjectedBeforeTheyWake) {
    engine::Engine engine;
    auto& c = engine.GetProjectContainer();
    c.Bind<IService>().To<Service>().AsSingle();
    // The template puts a probe on the root and another on a child object, so injection has to
    // reach the whole tree before anything wakes.
    engine::ObjectTemplate t{
        "probe", [](engine::SceneObject& root) {
            root.AddComponent<Probe>();
            root.GetEngine().CreateObject("child", &root.GetTransform()).AddComponent<Probe>();
        }};
    engine.GetResources().RegisterTemplate("Probes/Probe", t);
    auto& made = c.InstantiateTemplate("Probes/Probe");
    for (auto* p : made.GetComponentsInChildren<Probe>()) {
        EXPECT_NE(p->seenInAwake, nullptr);
    }
    // The count includes the root's own probe. It also guards the loop above, which would pass
    // without checking anything if no probe were found.
    EXPECT_EQ(made.GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_THROW(c.InstantiateTemplate("Probes/Missing"), std::runtime_error);
}

TEST(Container, ComponentSources) {
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene& scene, engine::Container& c) {
        auto& holder = scene.CreateObject("holder");
        c.Bind<Service>().AsSingle();
        // Probes ask for IService, which the plain Service binding above does not provide. Both
        // statements are single and share one Service.
        c.BindInterfacesTo<Service>().AsSingle();
        auto& deep = scene.CreateObject("deep", &holder.GetTransform());
        deep.AddComponent<Probe>();
        c.Bind<Probe>().FromComponentInHierarchy().AsCached().NonLazy(); // made before the one below exists
        c.Bind<Probe>().WithId("new").FromNewComponentOn(holder).AsSingle().NonLazy();
    });
    engine.LoadScene("S");
    engine.RunFrame(0);
    auto& c = *engine.GetActiveScene()->GetContainer();
    EXPECT_EQ(&c.Resolve<Probe>().GetSceneObject(), engine.GetActiveScene()->Find("deep"));
    auto& added = c.Resolve<Probe>("new");
    EXPECT_EQ(added.GetSceneObject().GetName(), "holder");
    EXPECT_NE(added.seenInAwake, nullptr);
}

namespace {
struct Added : engine::Component {};
} // namespace

// Each resolve of a transient FromNewComponentOn added another component; it is single unless
// the binding asks for transient, before or after naming the source.
TEST(Container, NewComponentOnIsSingleUnlessAskedOtherwise) {
    // The last field is the number of Added components expected on the holder after three
    // resolves: 1 when they share one, 3 when each resolve adds its own.
    struct Case {
        const char* name;
        std::function<void(engine::Container&, engine::SceneObject&)> bind;
        std::size_t components;
    };
    const std::vector<Case> cases = {
        {"default",
         [](engine::Container& c, engine::SceneObject& o) { c.Bind<Added>().FromNewComponentOn(o); }, 1},
        {"two statements share it",
         [](engine::Container& c, engine::SceneObject& o) {
             c.Bind<Added>().FromNewComponentOn(o);
             c.Bind<Added>().WithId("again").FromNewComponentOn(o);
         },
         1},
        {"transient after",
         [](engine::Container& c, engine::SceneObject& o) {
             c.Bind<Added>().FromNewComponentOn(o).AsTransient();
         },
         3},
        {"transient before",
         [](engine::Container& c, engine::SceneObject& o) {
             c.Bind<Added>().AsTransient().FromNewComponentOn(o);
         },
         3},
    };
    for (const auto& test : cases) {
        // A new engine for each row keeps components and bindings from carrying over into the next
        // count.
        engine::Engine engine;
        engine.RegisterScene("S", [&test](engine::Scene& scene, engine::Container& c) {
            test.bind(c, scene.CreateObject("holder"));
        });
        engine.LoadScene("S");
        engine.RunFrame(0);
        auto& c = *engine.GetActiveScene()->GetContainer();
        for (int i = 0; i < 3; ++i) {
            (void)c.Resolve<Added>();
        }
        // Only the row with two statements binds this id. Resolving it must return the component
        // already on the holder, so the count below stays at 1.
        if (c.HasBinding(typeid(Added), "again")) {
            EXPECT_EQ(&c.Resolve<Added>("again"), &c.Resolve<Added>()) << test.name;
        }
        auto* holder = engine.GetActiveScene()->Find("holder");
        EXPECT_EQ(holder->GetComponents<Added>().size(), test.components) << test.name;
    }
}
