#pragma once
// A headless engine with input and UI, and a scene "T" composed the way every game scene is: an
// installer and a scene root on one object, a scene canvas with views, a popup canvas with its
// background image, and popup templates registered under resource paths.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BaseGameSceneMediator.h"
#include "core/BasePopupView.h"
#include "core/BaseScene.h"
#include "core/BaseSceneInstaller.h"
#include "core/PopupController.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace coretest {

using Log = std::vector<std::string>;

class TestScene : public core::BaseScene {
public:
    void Initialize() override {
        log->push_back("scene.Initialize");
        BaseScene::Initialize();
    }
    Log* log = nullptr;
};

class TestMediator : public core::BaseGameSceneMediator {
public:
    void Inject(engine::Injector& in) {
        BaseGameSceneMediator::Inject(in);
        log = &in.Resolve<Log>();
    }
    void Initialize() override {
        log->push_back("mediator.Initialize");
        BaseGameSceneMediator::Initialize();
    }
    void TouchOnFingerDown(const engine::Finger&) override { log->push_back("finger.down"); }
    void TouchOnFingerUpdate(const engine::Finger&) override { log->push_back("finger.update"); }
    void TouchOnFingerUp(const engine::Finger&) override { log->push_back("finger.up"); }
    using BaseSceneMediator::GetEngine;
    Log* log = nullptr;
};

using TestInstaller = core::BaseSceneInstaller<TestScene, TestMediator>;

// Writes the view calls it receives to the log, under its object's name.
template <class Base> class Logged : public Base {
public:
    void Inject(engine::Injector& in) override {
        Base::Inject(in);
        log = &in.template Resolve<Log>();
    }
    void OnInit() override { Note("OnInit"); }
    void OnShow() override { Note("OnShow"); }
    void OnHide() override { Note("OnHide"); }
    void OnDispose() override {
        Note("OnDispose");
        Base::OnDispose();
    }
    void Note(const std::string& what) { log->push_back(this->GetSceneObject().GetName() + "." + what); }

    Log* log = nullptr;
};

// A logging view that counts frames.
class TestView : public Logged<core::BaseView> {
public:
    int counter = 0; // state that Show and Hide must keep

protected:
    void Update() override {
        BaseView::Update();
        ++frames;
    }

public:
    int frames = 0;
};

// A logging popup that can hold its hide animation until the test finishes it.
class TestPopup : public Logged<core::BasePopupView> {
public:
    void OnHidePopupAnimation(std::function<void()> onFinish) override {
        Note("OnHidePopupAnimation");
        if (holdHide) {
            pendingHide = std::move(onFinish);
        } else {
            onFinish();
        }
    }

    std::string data;
    bool holdHide = false;
    std::function<void()> pendingHide;
};

// Another popup type, to ask for a type a template does not have.
class OtherPopup : public core::BasePopupView {};

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        engine.AddSystem(std::make_unique<engine::Screen>());
        input = &engine.AddSystem(std::make_unique<engine::Input>(engine));
        engine.AddSystem(std::make_unique<engine::UiSystem>(engine));
        auto popupTemplate = [](const std::string& name) {
            return engine::ObjectTemplate{name, [](engine::SceneObject& root) {
                                              root.AddComponent<engine::Canvas>();
                                              root.AddComponent<TestPopup>();
                                          }};
        };
        engine.GetResources().RegisterTemplate("Popups/A", popupTemplate("A"));
        engine.GetResources().RegisterTemplate("Popups/B", popupTemplate("B"));
        engine.GetResources().RegisterTemplate("Popups/C", popupTemplate("C"));
        engine.GetResources().RegisterTemplate("Popups/Plain", {"Plain", [](engine::SceneObject& root) {
                                                                    root.AddComponent<engine::Canvas>();
                                                                }});
        engine.RegisterScene(
            "T", [this](engine::Scene& scene, engine::Container& container) { Build(scene, container); });
    }

    // Loads "T" and runs one frame so that it is up.
    void LoadScene() {
        engine.LoadScene("T");
        engine.RunFrame(1.0f / 60.0f);
        ASSERT_NE(sceneRoot, nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }

    engine::SceneObject& AddView(const std::string& name, engine::SceneObject& parent, bool active = true) {
        auto& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
        object.AddComponent<engine::Canvas>();
        object.AddComponent<TestView>();
        object.SetActive(active);
        return object;
    }

    TestView& View(const std::string& name) {
        return *engine.GetActiveScene()->Find(name)->GetComponent<TestView>();
    }

    core::PopupController& Popups() { return sceneRoot->GetPopupController(); }
    [[nodiscard]] float BackgroundAlpha() { return Popups().GetBackgroundImage().GetColor().a; }

    // Scene data; tests may change the hooks before loading.
    std::vector<std::pair<std::string, std::string>> popupPaths = {
        {"A", "Popups/A"}, {"B", "Popups/B"}, {"C", "Popups/C"}, {"Plain", "Popups/Plain"}};
    bool fillPopupPaths = true;
    std::function<void(engine::Scene&, engine::Container&)> extraObjects;

    Log log; // before the engine: unloading at its end still writes to it
    engine::Engine engine;
    engine::Input* input = nullptr;
    TestScene* sceneRoot = nullptr;

private:
    void Build(engine::Scene& scene, engine::Container& container) {
        container.Bind<Log>().FromInstance(log);
        auto& root = scene.CreateObject("SceneRoot");
        sceneRoot = &root.AddComponent<TestScene>();
        sceneRoot->log = &log;
        auto& installer = root.AddComponent<TestInstaller>();

        auto& sceneCanvas = scene.CreateObject("SceneCanvas");
        sceneCanvas.AddComponent<engine::Canvas>();
        sceneCanvas.AddComponent<TestView>(); // the canvas's own object counts too
        auto& first = AddView("First", sceneCanvas);
        AddView("FirstChild", first);
        AddView("Inactive", sceneCanvas, false);
        AddView("Second", sceneCanvas);

        auto& popupCanvas = scene.CreateObject("PopupCanvas");
        popupCanvas.AddComponent<engine::Canvas>().sortingOrder = 10;
        popupCanvas.AddComponent<engine::Image>();
        AddView("UnderPopupCanvas", popupCanvas);

        installer.SetSceneCanvas(*sceneCanvas.GetComponent<engine::Canvas>());
        installer.SetPopupCanvas(*popupCanvas.GetComponent<engine::Canvas>());
        if (fillPopupPaths) {
            std::vector<utils::Pair<std::string, std::string>> pairs;
            for (auto& [name, path] : popupPaths) {
                pairs.emplace_back(name, path);
            }
            installer.SetPopupViewPrefabPaths(TestInstaller::PopupPaths(std::move(pairs)));
        }
        if (extraObjects) {
            extraObjects(scene, container);
        }
    }
};

} // namespace coretest
