/*
 * Checks that a game scene's root receives its main camera, that others cannot resolve it, and
 * that leaving it out is an error. The fixture registers a scene "G" with root, installer and
 * canvases; a test sets withCamera, loads the scene and runs one frame, in which the installation
 * takes place.
 */
#include "core/BaseGameScene.h"
#include "core/BaseGameSceneInstaller.h"
#include "core/CoreFixture.h"
#include "engine/camera/Camera.h"

namespace coretest {
namespace {

// Adds nothing, so the tests exercise the base class alone.
class TestGameScene : public core::BaseGameScene {};
using TestGameInstaller = core::BaseGameSceneInstaller<TestGameScene, TestMediator>;

class BaseGameSceneTest : public CoreFixture {
protected:
    BaseGameSceneTest() {
        engine.RegisterScene("G", [this](engine::Scene& scene, engine::Container& container) {
            container.Bind<Log>().FromInstance(log);
            auto& root = scene.CreateObject("GameScene");
            gameScene = &root.AddComponent<TestGameScene>();
            auto& installer = root.AddComponent<TestGameInstaller>();
            auto& sceneCanvas = scene.CreateObject("SceneCanvas");
            sceneCanvas.AddComponent<engine::Canvas>();
            auto& popupCanvas = scene.CreateObject("PopupCanvas");
            popupCanvas.AddComponent<engine::Canvas>();
            popupCanvas.AddComponent<engine::Image>();
            installer.SetSceneCanvas(*sceneCanvas.GetComponent<engine::Canvas>());
            installer.SetPopupCanvas(*popupCanvas.GetComponent<engine::Canvas>());
            // Without this branch the installer is never given a camera and the pointer stays
            // null.
            if (withCamera) {
                camera = &scene.CreateObject("MainCamera").AddComponent<engine::Camera>();
                installer.SetMainCamera(*camera);
            }
        });
    }

    // Read when the scene is built, so it must be set before LoadScene.
    bool withCamera = true;
    TestGameScene* gameScene = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(BaseGameSceneTest, TheMainCameraReachesTheSceneRootOnly) {
    engine.LoadScene("G");
    Frames(1);
    EXPECT_EQ(&gameScene->GetMainCamera(), camera);
    EXPECT_EQ(gameScene->GetContainer().TryResolve<engine::Camera>("MainCamera"), nullptr);
    // An injector made for a type resolves on that type's behalf; here the mediator asks for the
    // camera and gets null.
    engine::Injector asMediator(gameScene->GetContainer(), typeid(TestMediator));
    EXPECT_EQ(asMediator.TryResolve<engine::Camera>("MainCamera"), nullptr);
    // The common bindings are there too, the mediator initialised after the root.
    EXPECT_EQ(log.back(), "mediator.Initialize");
    // The cast matters: an interface base can lie at another address than the object itself.
    EXPECT_EQ(&gameScene->GetContainer().Resolve<core::IScene>(), static_cast<core::IScene*>(gameScene));
}

TEST_F(BaseGameSceneTest, AGameSceneWithoutACameraFailsNamingIt) {
    withCamera = false;
    engine.LoadScene("G");
    // The missing camera shows up in the first frame, not in LoadScene, which is why that call
    // stands outside. An exception of another type escapes and fails the test.
    try {
        Frames(1);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("main camera"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace coretest
