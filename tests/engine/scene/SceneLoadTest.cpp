/*
 * Pins down the order of events when scenes load, unload and shut down, by letting components, a
 * container-bound service and the load events write into one shared log that is compared with an
 * expected list. LoadScene() and UnloadScene() just file a request; the work is done at the end of
 * the next RunFrame(), where the old scene goes first and the registered builder then fills the
 * new one. Later tests count injections and check that installers run before them. Logs and
 * services are declared before the engine, because its teardown still writes to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/Recorder.h"

using testing_support::Recorder;
using Log = std::vector<std::string>;

namespace {

// Asks for a scene load from inside its Update, then keeps logging.
class Reloader : public engine::Component {
public:
    Reloader(Log& log, std::string target) : _log(&log), _target(std::move(target)) {}
    bool ask = false;

protected:
    void Update() override {
        if (ask) {
            // Cleared first, so one request from a test leads to one load.
            ask = false;
            GetEngine().LoadScene(_target);
            _log->push_back("asked");
            // The load may only be pending here. Carried out at once, it would destroy this
            // component while its own Update is still running.
            EXPECT_TRUE(GetEngine().IsSceneLoadPending());
        }
    }

private:
    Log* _log;
    std::string _target;
};

class Initialisable : public engine::IInitializable, public engine::IDisposable {
public:
    // Has to be set before a scene is loaded, since the hooks below use it without a check.
    Log* log = nullptr;
    std::string name;
    void Initialize() override { log->push_back(name + ".Initialize"); }
    void Dispose() override { log->push_back(name + ".Dispose"); }
};

struct SceneFixture : ::testing::Test {
    // The log and the service outlive the engine, whose teardown still reports to them.
    Log log;
    Initialisable service;
    engine::Engine engine;
    Reloader* reloader = nullptr;

    SceneFixture() {
        service.log = &log;
        service.name = "service";
        // Runs again for each load. The handle in the recorder's name tells the loads apart in the
        // log, Game1 and then Game2, and reloader is pointed at the new component because the old
        // one is gone with its scene. The service is the same instance each time, owned by the
        // fixture.
        engine.RegisterScene("Game", [this](engine::Scene& scene, engine::Container& container) {
            auto& root = scene.CreateObject("root");
            root.AddComponent<Recorder>(log, scene.GetName() + std::to_string(scene.GetHandle()));
            reloader = &root.AddComponent<Reloader>(log, "Game");
            container.BindInterfacesTo<Initialisable>().FromInstance(service);
        });
        kept.Keep(engine.sceneLoaded.Subscribe([this](engine::Scene& s, engine::LoadSceneMode) {
            log.push_back("loaded " + s.GetName() + std::to_string(s.GetHandle()));
        }));
        kept.Keep(engine.sceneUnloaded.Subscribe([this](engine::Scene& s) {
            log.push_back("unloaded " + s.GetName() + std::to_string(s.GetHandle()));
        }));
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Hands over what was logged so far and leaves the log empty, so each check sees just the
    // frames since the last call.
    Log Take() { return std::exchange(log, {}); }

    // Declared after the engine, so it is destroyed first, while the events it subscribed to still
    // exist.
    testing_support::KeptSubscriptions kept;
};

} // namespace

TEST_F(SceneFixture, LoadHappensAtTheEndOfTheFrameAfterTheHandlerReturns) {
    engine.LoadScene("Game");
    Frame();
    Log first = Take();
    EXPECT_EQ(first, (Log{"Game1.Awake", "Game1.OnEnable", "loaded Game1", "service.Initialize"}));
    ASSERT_NE(engine.GetActiveScene(), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->GetContainer()->GetParent(), &engine.GetProjectContainer());

    // Gets Start and the first Update out of the way, so that the log checked below begins with a
    // plain Update.
    Frame();
    Take();
    reloader->ask = true;
    Frame();
    const Log l = Take();
    // The frame is finished first: LateUpdate still runs after the request. Then the old scene
    // goes, with its service disposed while the objects are still there, and the new one is built
    // only after the old one has been announced as unloaded.
    const Log expected{"Game1.Update",    "asked",           "Game1.LateUpdate",  "service.Dispose",
                       "Game1.OnDisable", "Game1.OnDestroy", "unloaded Game1",    "Game2.Awake",
                       "Game2.OnEnable",  "loaded Game2",    "service.Initialize"};
    EXPECT_EQ(l, expected);
    EXPECT_EQ(engine.GetActiveScene()->GetHandle(), 2);
    EXPECT_EQ(engine.GetActiveScene()->GetRootObjects().size(), 1u) << "nothing of the old scene survives";
}

TEST(SceneLoad, ContainerInitialisesAfterTheLoadedAnnouncementAndDisposesBeforeObjectsGo) {
    Log log;
    Initialisable service;
    engine::Engine engine;
    service.log = &log;
    service.name = "I";
    engine.RegisterScene("S", [&log, &service](engine::Scene& scene, engine::Container& container) {
        scene.CreateObject("o").AddComponent<Recorder>(log, "O");
        container.BindInterfacesTo<Initialisable>().FromInstance(service);
    });
    testing_support::KeptSubscriptions kept;
    kept.Keep(engine.sceneLoaded.Subscribe(
        [&log](engine::Scene&, engine::LoadSceneMode) { log.push_back("loaded"); }));
    engine.LoadScene("S");
    // A frame of zero length is enough, since loading depends on the frame ending and not on time
    // passing.
    engine.RunFrame(0);
    EXPECT_EQ(log, (Log{"O.Awake", "O.OnEnable", "loaded", "I.Initialize"}));
    log.clear();
    engine.LoadScene("S");
    engine.RunFrame(0);
    // No frame ran between the two loads, so Start is still due and comes first in the frame that
    // also unloads the scene.
    const Log expected{"O.Start",     "O.Update", "O.LateUpdate", "I.Dispose", "O.OnDisable",
                       "O.OnDestroy", "O.Awake",  "O.OnEnable",   "loaded",    "I.Initialize"};
    EXPECT_EQ(log, expected);
}

TEST_F(SceneFixture, ObjectsKeptAcrossLoadsSurvive) {
    engine.LoadScene("Game");
    Frame();
    auto& kept = engine.CreateObject("kept");
    kept.AddComponent<Recorder>(log, "K");
    engine::DontDestroyOnLoad(kept);
    engine.LoadScene("Game");
    Frame();
    EXPECT_EQ(engine.GetPersistentScene().Find("kept"), &kept);
    // Throws away what was logged during the load, so a K.Update found below must come from a
    // frame after it.
    Take();
    Frame();
    const Log l = Take();
    EXPECT_NE(std::find(l.begin(), l.end(), "K.Update"), l.end());
}

TEST(SceneLoad, UnknownSceneIsRefusedAtOnce) {
    engine::Engine engine;
    // Caught by hand instead of with EXPECT_THROW, because the message has to name the scene. No
    // frame is run: the refusal comes from LoadScene() itself.
    try {
        engine.LoadScene("Nowhere");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
}

TEST(SceneLoad, UnloadRunsOnDestroyForEverything) {
    Log log;
    {
        engine::Engine engine;
        engine.RegisterScene("S", [&log](engine::Scene& scene, engine::Container&) {
            auto& a = scene.CreateObject("a");
            a.AddComponent<Recorder>(log, "A");
            auto& b = scene.CreateObject("b", &a.GetTransform());
            b.AddComponent<Recorder>(log, "B");
            // B is added while its object is still active, so the expected log also depends on
            // Awake waiting until the builder has returned.
            b.SetActive(false);
        });
        engine.LoadScene("S");
        engine.RunFrame(0);
        log.clear();
    }
    // B never woke (its object was inactive), so it has no OnDestroy to run.
    EXPECT_EQ(log, (Log{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneFixture, UnloadWaitsForTheEndOfTheFrame) {
    engine.LoadScene("Game");
    Frame();
    Take();
    engine.UnloadScene(*engine.GetActiveScene());
    // The request alone changes nothing; the scene stays active until the frame has ended.
    EXPECT_NE(engine.GetActiveScene(), nullptr);
    Frame();
    const Log l = Take();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "unloaded Game1");
    EXPECT_EQ(engine.GetActiveScene(), nullptr);
    // The persistent scene cannot be unloaded, and the call says so at once instead of waiting for
    // a frame.
    EXPECT_THROW(engine.UnloadScene(engine.GetPersistentScene()), std::logic_error);
}

namespace {

// A piece that leaves debris behind when it goes, as breakable pieces do.
class Spawner : public engine::Component {
public:
    Spawner(Log& log, int debris) : _log(&log), _debris(debris) {}

protected:
    // Creates new objects while its own scene is being taken down, the moment when the list of
    // root objects is being walked.
    void OnDestroy() override {
        for (int i = 0; i < _debris; ++i) {
            GetEngine().CreateObject("debris").AddComponent<Recorder>(*_log, "D" + std::to_string(i));
        }
    }

private:
    Log* _log;
    int _debris;
};

long Count(const Log& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

} // namespace

TEST(SceneLoad, ObjectsCreatedWhileTheSceneUnloadsGoWithIt) {
    Log log;
    engine::Engine engine;
    engine.RegisterScene("S", [&log](engine::Scene& scene, engine::Container&) {
        // More debris than the root list has room for, so that it must grow during the unload.
        scene.CreateObject("piece").AddComponent<Spawner>(log, 40);
        scene.CreateObject("other").AddComponent<Recorder>(log, "O");
    });
    engine.LoadScene("S");
    engine.RunFrame(0);
    log.clear();
    engine.LoadScene("S");
    engine.RunFrame(0);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "D" + std::to_string(i);
        EXPECT_EQ(Count(log, name + ".Awake"), 1) << name;
        EXPECT_EQ(Count(log, name + ".OnDestroy"), 1) << name << " goes with the scene it was made in";
    }
    // The object after the spawner in the root list must be neither skipped nor destroyed twice
    // when the list grows. The count is 1 because the new scene's O is still alive here.
    EXPECT_EQ(Count(log, "O.OnDestroy"), 1);
    ASSERT_NE(engine.GetActiveScene(), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->GetRootObjects().size(), 2u) << "no debris in the new scene";
    EXPECT_EQ(engine.GetActiveScene()->Find("debris"), nullptr);
    EXPECT_EQ(engine.GetPersistentScene().Find("debris"), nullptr);
}

TEST(SceneLoad, ObjectsCreatedWhileTheEngineShutsDownAreDestroyedToo) {
    Log log;
    {
        engine::Engine engine;
        auto& kept = engine.CreateObject("kept");
        kept.AddComponent<Spawner>(log, 40);
        engine::DontDestroyOnLoad(kept);
        engine.RunFrame(0);
    }
    // The engine was destroyed at the closing brace above. The first debris shows that objects
    // made during shutdown still wake, and the last one that the teardown reaches the end of the
    // grown list.
    EXPECT_EQ(Count(log, "D0.Awake"), 1);
    EXPECT_EQ(Count(log, "D39.OnDestroy"), 1);
}

namespace {

// An Inject with a side effect: it counts how often it ran.
struct Counted : engine::Component {
    // The counter belongs to the test and not to the component, so it survives the unload and adds
    // up over several loads.
    explicit Counted(int& n) : injections(&n) {}
    int* injections;
    void Inject(engine::Injector&) override { ++*injections; }
};

// The same for a component the container makes itself (FromNewComponentOn adds it with no
// arguments).
struct Made : engine::Component {
    // Static because the container makes the component without arguments and so cannot pass a
    // counter in. It outlives a test, which is why the test resets it first.
    static inline int injections = 0;
    void Inject(engine::Injector&) override { ++injections; }
};

} // namespace

TEST(SceneLoad, EveryComponentIsInjectedOnce) {
    int fromTemplate = 0;
    int plain = 0;
    int viaProject = 0;
    Made::injections = 0;
    engine::Engine engine;
    engine.RegisterScene("S", [&](engine::Scene& scene, engine::Container& container) {
        scene.CreateObject("plain").AddComponent<Counted>(plain);
        // Made and injected by the container while the scene is built.
        container.Bind<Made>().FromNewComponentOn(scene.CreateObject("holder"));
        (void)container.Resolve<Made>();
        // Holds two counted components, on the root and on its child. Instantiated once with the
        // scene's container and once with the project's, it gives 2 x 2 = 4 injections. The
        // scene-wide injection at load must leave these out, or the count would be higher.
        const engine::ObjectTemplate block{"block", [&](engine::SceneObject& root) {
                                               root.AddComponent<Counted>(fromTemplate);
                                               scene.GetEngine()
                                                   .CreateObject("piece", &root.GetTransform())
                                                   .AddComponent<Counted>(fromTemplate);
                                           }};
        scene.GetEngine().Instantiate(block, nullptr, &container);
        scene.GetEngine().Instantiate(block, nullptr, &scene.GetEngine().GetProjectContainer());
        container.InstantiateTemplate(engine::ObjectTemplate{
            "other", [&](engine::SceneObject& root) { root.AddComponent<Counted>(viaProject); }});
    });
    engine.LoadScene("S");
    engine.RunFrame(0);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(fromTemplate, 4) << "two blocks of two components, each injected once";
    EXPECT_EQ(viaProject, 1);
    EXPECT_EQ(Made::injections, 1) << "a component the container made is not injected again";
    engine.LoadScene("S");
    engine.RunFrame(0);
    EXPECT_EQ(plain, 2) << "a reload injects the new scene once";
    // The reload builds two more blocks, so 4 more injections are added to the first 4.
    EXPECT_EQ(fromTemplate, 8);
}

namespace {

struct Greeting {
    std::string text;
};

// Installers on scene objects, one of them below another installer type.
struct GreetingInstaller : engine::ComponentInstaller {
    void InstallBindings() override { GetContainer().Bind<Greeting>().FromInstance(greeting); }
    Greeting greeting{"hello"};
};
// Replaces InstallBindings() without calling the base version, so it binds the volume and no
// Greeting, although it inherits the greeting member.
struct LoudGreetingInstaller : GreetingInstaller {
    void InstallBindings() override { GetContainer().Bind<int>().WithId("volume").FromInstance(volume); }
    int volume = 11;
};

struct Listener : engine::Component {
    // Needs both bindings, which come from different installers, so it shows whether the two have
    // run by the time of injection.
    void Inject(engine::Injector& in) override {
        greeting = &in.Resolve<Greeting>();
        volume = &in.Resolve<int>("volume");
    }
    Greeting* greeting = nullptr;
    int* volume = nullptr;
};

} // namespace

TEST(SceneLoad, InstallersOnSceneObjectsBindBeforeAnythingIsInjected) {
    engine::Engine engine;
    Listener* listener = nullptr;
    engine.RegisterScene("S", [&](engine::Scene& scene, engine::Container&) {
        // The listener comes first in the tree: installing must still come before injecting.
        listener = &scene.CreateObject("listener").AddComponent<Listener>();
        auto& setup = scene.CreateObject("setup");
        setup.AddComponent<Listener>(); // not an installer, on the same object as one
        scene.GetEngine().CreateObject("deeper", &setup.GetTransform()).AddComponent<GreetingInstaller>();
        // The two installers sit on different levels, and this one derives from ComponentInstaller
        // through another class. The search has to go down the tree and accept derived types; the
        // greeting can only come from the object below, and the volume only from here.
        setup.AddComponent<LoudGreetingInstaller>();
    });
    engine.LoadScene("S");
    engine.RunFrame(0);
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(listener->greeting, nullptr) << "bound by the installer below 'setup'";
    EXPECT_EQ(listener->greeting->text, "hello");
    ASSERT_NE(listener->volume, nullptr) << "bound by the installer derived from another";
    EXPECT_EQ(*listener->volume, 11);
}
