// The ad service's overlay: the full-screen panel and the banner strip, on a canvas of their own
// above every other, kept across scene loads. Built on first use at the end of a frame, so it
// never joins a scene that is being built.

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr glm::vec4 SHADE{0.02f, 0.02f, 0.04f, 0.94f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GREY{0.70f, 0.72f, 0.78f, 1.0f};
constexpr glm::vec4 CLOSE{0.30f, 0.32f, 0.38f, 1.0f};
constexpr glm::vec4 BANNER{0.93f, 0.93f, 0.95f, 1.0f};
constexpr glm::vec4 BANNER_TEXT{0.25f, 0.27f, 0.32f, 1.0f};
// Short enough to leave the game's bottom corners readable above it.
constexpr float BANNER_HEIGHT = 36.0f;

SceneObject& Child(SceneObject& parent, const char* name) {
    return parent.GetScene().CreateObject(name, &parent.GetTransform());
}

Text& Label(SceneObject& object, std::string text, float size, glm::vec4 colour) {
    auto& label = object.AddComponent<Text>(std::move(text));
    label.fontSize = size;
    label.SetColor(colour);
    label.wordWrap = false;
    return label;
}

} // namespace

void AdService::BuildOverlay() {
    auto& overlay = _engine->GetPersistentScene().CreateObject("AdOverlay");
    overlay.AddComponent<Canvas>().sortingOrder = OVERLAY_SORTING_ORDER;
    _overlay = &overlay;

    // A banner strip along the bottom; presses pass through it to the game.
    auto& banner = Child(overlay, BANNER_NAME);
    banner.AddComponent<RectTransform>().SetPinned({0.5f, 0.0f}, {0.0f, BANNER_HEIGHT * 0.5f},
                                                   {0.0f, BANNER_HEIGHT});
    auto& rect = *banner.GetComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    auto& strip = banner.AddComponent<Image>();
    strip.SetColor(BANNER);
    strip.raycastTarget = false;
    auto& bannerText = Child(banner, "AdBannerText");
    bannerText.AddComponent<RectTransform>().SetStretched();
    Label(bannerText, "Ad", 20.0f, BANNER_TEXT);
    banner.SetActive(false);
    _banner = &banner;

    // Over the banner, the panel takes every press while it shows, so nothing reaches the game.
    auto& panel = Child(overlay, PANEL_NAME);
    panel.AddComponent<RectTransform>().SetStretched();
    panel.AddComponent<Image>().SetColor(SHADE);
    auto& title = Child(panel, "AdPanelTitle");
    title.AddComponent<RectTransform>().SetPinned({0.5f, 0.5f}, {0.0f, 90.0f}, {480.0f, 60.0f});
    _panelTitle = &Label(title, REWARDED_TITLE, 44.0f, WHITE);
    auto& countdown = Child(panel, "AdPanelCountdown");
    countdown.AddComponent<RectTransform>().SetPinned({0.5f, 0.5f}, {0.0f, -10.0f}, {200.0f, 110.0f});
    _panelCountdown = &Label(countdown, "", 96.0f, GREY);
    auto& close = Child(panel, CLOSE_BUTTON_NAME);
    close.AddComponent<RectTransform>().SetPinned({1.0f, 1.0f}, {-60.0f, -60.0f}, {72.0f, 72.0f});
    auto& closeImage = close.AddComponent<Image>();
    closeImage.sprite = Sprite::Make(SpriteShape::Circle);
    closeImage.SetColor(CLOSE);
    close.AddComponent<Button>().AddListener([this] { ClosePanel(); });
    auto& cross = Child(close, "AdCloseButtonText");
    cross.AddComponent<RectTransform>().SetStretched();
    Label(cross, "X", 36.0f, WHITE);
    panel.SetActive(false);
    _panel = &panel;
}

void AdService::RefreshOverlay() {
    const bool panelWanted = _showing != Showing::Nothing;
    const bool bannerWanted = _bannerShown && Fills(false);
    if (_overlay == nullptr) {
        if (!panelWanted && !bannerWanted) {
            return;
        }
        BuildOverlay();
    }
    if (panelWanted) {
        _panelTitle->SetText(_showing == Showing::Rewarded ? REWARDED_TITLE : INTERSTITIAL_TITLE);
        _panelCountdown->SetText(std::to_string(static_cast<int>(std::ceil(_panelLeft))));
    }
    if (_panel->IsActiveSelf() != panelWanted) {
        _panel->SetActive(panelWanted);
    }
    if (_banner->IsActiveSelf() != bannerWanted) {
        _banner->SetActive(bannerWanted);
    }
}

} // namespace engine
