/*
 * Builds the object tree of the intro screen in one pass over the given scene and container. The
 * loading view sits under a scene canvas and holds a background, a title and a bar whose fill
 * starts empty and is handed to LoadingView. The popups get a canvas of their own, outside the
 * scene canvas. The installer on the root is created first but receives both canvases at the end,
 * once they exist, and the container is then bound to the LoadingView component already made here.
 */
#include "game/scenes/IntroSceneBuilder.h"

#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/project/IntroSceneInstaller.h"
#include "game/views/LoadingView.h"

namespace game {

namespace {

constexpr glm::vec4 BACKGROUND_COLOUR{0.11f, 0.13f, 0.18f, 1.0f};
constexpr glm::vec4 BAR_BACK_COLOUR{0.25f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec4 BAR_FILL_COLOUR{0.98f, 0.72f, 0.18f, 1.0f};
constexpr glm::vec2 BAR_SIZE{360.0f, 28.0f};
constexpr glm::vec2 BAR_POSITION{0.0f, -220.0f}; // from the centre of the screen

engine::SceneObject& Child(engine::Scene& scene, const char* name, engine::SceneObject& parent) {
    return scene.CreateObject(name, &parent.GetTransform());
}

// Returns the image so that the caller can go on to set what differs: the background turns
// raycasts off, the bar's fill sets its fill mode.
engine::Image& StretchedImage(engine::SceneObject& object, glm::vec4 colour) {
    object.AddComponent<engine::RectTransform>().SetStretched();
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(colour);
    return image;
}

} // namespace

void BuildIntroScene(engine::Scene& scene, engine::Container& container) {
    auto& root = scene.CreateObject("IntroScene");
    root.AddComponent<IntroScene>();
    auto& installer = root.AddComponent<IntroSceneInstaller>();

    auto& sceneCanvas = scene.CreateObject("SceneCanvas");
    sceneCanvas.AddComponent<engine::Canvas>();

    auto& loading = Child(scene, "LoadingView", sceneCanvas);
    loading.AddComponent<engine::RectTransform>().SetStretched();
    loading.AddComponent<engine::Canvas>();
    auto& loadingView = loading.AddComponent<LoadingView>();
    StretchedImage(Child(scene, "Background", loading), BACKGROUND_COLOUR).raycastTarget = false;

    auto& title = Child(scene, "Title", loading);
    title.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.5f}, {0.0f, 120.0f}, {480.0f, 120.0f});
    title.AddComponent<engine::Text>("RUBBLE DROP").fontSize = 64.0f;

    auto& barBack = Child(scene, "LoadingBar", loading);
    barBack.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.5f}, BAR_POSITION, BAR_SIZE);
    barBack.AddComponent<engine::Image>().SetColor(BAR_BACK_COLOUR);
    auto& fill = StretchedImage(Child(scene, "LoadingBarFill", barBack), BAR_FILL_COLOUR);
    // The fill's rectangle keeps the full size of the bar; the fill amount decides how much of it
    // is drawn. At 0.5 the left 180 of its 360 units show.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    fill.SetFillAmount(0.0f);
    loadingView.SetLoadingImage(fill);

    auto& popupCanvas = scene.CreateObject("PopupCanvas");
    popupCanvas.AddComponent<engine::RectTransform>().SetStretched();
    popupCanvas.AddComponent<engine::Canvas>().sortingOrder = 10;
    // With alpha 0 the image covers the screen without being seen.
    popupCanvas.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});

    installer.SetSceneCanvas(*sceneCanvas.GetComponent<engine::Canvas>());
    installer.SetPopupCanvas(*popupCanvas.GetComponent<engine::Canvas>());
    container.Bind<LoadingView>().FromComponentOn(loading).AsCached();
}

} // namespace game
