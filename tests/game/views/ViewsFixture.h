/*
 * Builds a small scene with the game's real views, so that view tests run without the full game
 * scene. StartViews starts the project, registers the scene's builder, loads the scene and runs
 * one frame; the builder fills the pointers that tests then use. Object, Press and TextOf look
 * things up by name in the active scene, so they work only after StartViews.
 */
#pragma once
// The project set up as the program does, and a scene "Views" holding the game's views as the
// game scene's builder makes them, with the settings popup in its popup-path table.

#include <string>

#include "core/BaseScene.h"
#include "core/BaseSceneInstaller.h"
#include "core/BaseSceneMediator.h"
#include "core/PopupController.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ProjectFixture.h"
#include "game/entities/play/SoundController.h"
#include "game/save/FallObjectInitialState.h"
#include "game/scenes/GameViewBuilder.h"
#include "game/views/popups/SettingsPopupView.h"

namespace viewstest {

class ViewsScene : public core::BaseScene {};
class ViewsMediator : public core::BaseSceneMediator {};
using ViewsInstaller = core::BaseSceneInstaller<ViewsScene, ViewsMediator>;

class ViewsFixture : public projecttest::ProjectFixture {
protected:
    void StartViews() {
        StartProject();
        game::RegisterSettingsPopup(engine);
        // The builder runs when the scene is loaded, not here, and writes into the fixture through
        // this. The state and the sound are bound before BuildGameViews receives the container, so
        // the views can resolve them.
        engine.RegisterScene("Views", [this](engine::Scene& scene, engine::Container& container) {
            auto& root = scene.CreateObject("ViewsScene");
            sceneRoot = &root.AddComponent<ViewsScene>();
            auto& installer = root.AddComponent<ViewsInstaller>();
            auto& state = scene.CreateObject("FallObjectInitialState");
            // The local reference hides the member of the same name, so the member needs this->
            // here and in the binding below.
            this->state = &state.AddComponent<game::FallObjectInitialState>();
            container.Bind<game::FallObjectInitialState>().FromInstance(*this->state);
            // The coin count ticks through the scene's sound; silent here, with no audio source.
            sound = &scene.CreateObject("SoundController").AddComponent<game::SoundController>();
            container.Bind<game::SoundController>().FromInstance(*sound);
            auto& sceneCanvas = scene.CreateObject("SceneCanvas");
            sceneCanvas.AddComponent<engine::Canvas>();
            views = game::BuildGameViews(container, sceneCanvas);
            auto& popupCanvas = scene.CreateObject("PopupCanvas");
            popupCanvas.AddComponent<engine::RectTransform>().SetStretched();
            popupCanvas.AddComponent<engine::Canvas>().sortingOrder = 10;
            popupCanvas.AddComponent<engine::Image>();
            installer.SetSceneCanvas(*sceneCanvas.GetComponent<engine::Canvas>());
            installer.SetPopupCanvas(*popupCanvas.GetComponent<engine::Canvas>());
            // Links the popup's name to its path, so the scene can find the settings popup that
            // was registered before the load.
            installer.SetPopupViewPrefabPaths(
                core::BaseScene::PopupPaths{{game::SettingsPopupView::NAME, game::SETTINGS_POPUP_PATH}});
        });
        engine.LoadScene("Views");
        Frames(1);
    }

    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        if (object == nullptr) {
            // Throws instead of returning null, so a misspelt name ends the test with that name in
            // the message.
            throw std::runtime_error("no object named " + name);
        }
        return *object;
    }
    // Clicks the button as a finger would, only when it is shown.
    void Press(const std::string& name) {
        auto& object = Object(name);
        // A failed assert returns from Press only: the click is skipped and the failure recorded,
        // but the calling test goes on.
        ASSERT_TRUE(object.IsActiveInHierarchy()) << name << " is not shown";
        object.GetComponent<engine::Button>()->Click();
    }
    // The reference points to the label's own text; copy it to keep an old value across a change.
    const std::string& TextOf(const std::string& name) {
        return Object(name).GetComponent<engine::Text>()->GetText();
    }

    // Null until the builder has run. The scene holds these objects, so the pointers must not be
    // used after it is gone.
    ViewsScene* sceneRoot = nullptr;
    game::FallObjectInitialState* state = nullptr;
    game::SoundController* sound = nullptr;
    game::GameViewObjects views;
};

} // namespace viewstest
