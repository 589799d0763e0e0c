/*
 * Adds the pieces a scene needs for ads and joins them through pointers. AddAdObjects takes the
 * running TimerManager or makes one, has BuildAdInfoView lay out a hidden message card, and then
 * creates the AdManager, which receives both. The binding comes last, so whoever resolves the
 * AdManager gets one with its timer service and panel already set.
 */
#include "game/scenes/AdObjectsBuilder.h"

#include <string>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/managers/AdManager.h"
#include "game/managers/TimerManager.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/AdInfoView.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 CARD{0.16f, 0.19f, 0.28f, 1.0f};
constexpr glm::vec4 CARD_TEXT{0.86f, 0.89f, 0.96f, 1.0f};
constexpr glm::vec4 OK_GREEN{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

AdInfoView& BuildAdInfoView(engine::Scene& scene, const engine::Localization& localization) {
    auto& canvasObject = scene.CreateObject("AdInfoCanvas");
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = AD_INFO_SORTING_ORDER;

    auto& panel = Stretched(canvasObject, "AdInfoView");
    panel.AddComponent<engine::Image>().SetColor(DIM); // takes every press while open
    auto& card = Pinned(panel, "AdInfoCard", CENTRE, {0.0f, 20.0f}, {440.0f, 280.0f});
    auto& cardImage = card.AddComponent<engine::Image>();
    cardImage.sprite = engine::Sprite::MakeRounded(0.12f);
    cardImage.SetColor(CARD);
    auto& message = Pinned(card, "AdInfoText", {0.5f, 1.0f}, {0.0f, -90.0f}, {390.0f, 130.0f});
    // The label starts empty; the view gets a pointer to it, so the message can be set later
    // without rebuilding the card.
    auto& infoText = Label(message, "", 26.0f, CARD_TEXT);
    auto& ok = Pinned(card, AD_INFO_OK_BUTTON_NAME, BOTTOM, {0.0f, 56.0f}, {200.0f, 68.0f});
    auto& okButton = RoundedButton(ok, OK_GREEN, 0.3f);
    Label(Stretched(ok, "AdInfoOkButtonText"), localization.Translate("ad_info_ok"), 28.0f, WHITE);

    auto& view = panel.AddComponent<AdInfoView>();
    view.infoText = &infoText;
    view.okButton = &okButton;
    // Only the panel is switched off, after its view is fully wired. The canvas object above it
    // stays active, so activating the panel is enough to show the message.
    panel.SetActive(false);
    return view;
}

} // namespace

AdManager& AddAdObjects(engine::Scene& scene, engine::Container& container) {
    TimerManager* timers = TimerManager::GetInstance(scene.GetEngine());
    // A second TimerManager is made only when the lookup finds none, so countdowns already running
    // stay with the one service.
    if (timers == nullptr) {
        timers = &scene.CreateObject("TimerManager").AddComponent<TimerManager>();
    }
    AdInfoView& adInfoView = BuildAdInfoView(scene, container.Resolve<engine::Localization>());
    auto& adManager = scene.CreateObject("AdManager").AddComponent<AdManager>();
    adManager.timerManager = timers;
    adManager.adInfoView = &adInfoView;
    container.Bind<AdManager>().FromInstance(adManager).AsCached();
    return adManager;
}

} // namespace game
