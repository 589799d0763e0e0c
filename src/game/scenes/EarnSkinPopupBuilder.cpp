/*
 * Builds the skin offer and fills in the widget pointers of its EarnSkinPopup component, which can
 * then run the offer without looking anything up by name. The backdrop is created before the
 * offer, so it lies behind the card. Both are switched off at the end of their setup, and the
 * caller gets the wired component back.
 */
#include "game/scenes/EarnSkinPopupBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/popups/EarnSkinPopup.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 CARD{0.16f, 0.19f, 0.28f, 1.0f};
constexpr glm::vec4 TITLE_GOLD{1.0f, 0.84f, 0.30f, 1.0f};
constexpr glm::vec4 RING{1.0f, 0.84f, 0.30f, 1.0f};
constexpr glm::vec4 RING_BACK{1.0f, 1.0f, 1.0f, 0.12f};
constexpr glm::vec4 CLAIM_GREEN{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec4 NO_THANKS{1.0f, 1.0f, 1.0f, 0.7f};

constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

} // namespace

EarnSkinPopup& BuildEarnSkinPopup(engine::SceneObject& parent,
                                  const std::function<std::string(const char*)>& translate) {
    auto& backdrop = Stretched(parent, "EarnSkinBackdrop");
    backdrop.AddComponent<engine::Image>().SetColor(DIM); // takes every press behind the offer
    backdrop.SetActive(false);

    auto& offer = Stretched(parent, "EarnSkinPopup");
    auto& popup = offer.AddComponent<EarnSkinPopup>();
    // The backdrop is a sibling of the offer, not its child, so the popup needs this pointer to
    // show and hide it along with itself.
    popup.bg = &backdrop;
    auto& card = Pinned(offer, "EarnSkinCard", CENTRE, {0.0f, 20.0f}, {450.0f, 560.0f});
    Decor(card, engine::Sprite::MakeRounded(0.1f), CARD);
    LineLabel(Pinned(card, "EarnSkinTitle", TOP, {0.0f, -54.0f}, {410.0f, 60.0f}),
              translate("earn_skin_title"), 42.0f, TITLE_GOLD);

    // The countdown ring empties clockwise from 12 o'clock around the skin's picture.
    auto& ringBack = Pinned(card, "EarnSkinTimerBack", TOP, {0.0f, -250.0f}, {260.0f, 260.0f});
    FittedDecor(ringBack, engine::Sprite::Make(engine::SpriteShape::Ring), RING_BACK);
    // Same place and size as the faint ring made just before it, so that one shows through
    // wherever the gold has run out.
    auto& ring = Pinned(card, "EarnSkinTimer", TOP, {0.0f, -250.0f}, {260.0f, 260.0f});
    auto& timer = FittedDecor(ring, engine::Sprite::Make(engine::SpriteShape::Ring), RING);
    timer.type = engine::ImageType::Filled;
    timer.fillMethod = engine::FillMethod::Radial360;
    timer.fillOrigin = engine::FillOrigin::Top;
    popup.timer = &timer;
    auto& picture = Pinned(card, "EarnSkinImage", TOP, {0.0f, -250.0f}, {180.0f, 180.0f});
    // The picture starts as the ball icon and the name below as empty text; the popup holds
    // pointers to both and can set them for the skin on offer.
    popup.skinImage = &FittedDecor(picture, icons::Ball(), WHITE);
    popup.skinName =
        &LineLabel(Pinned(card, "EarnSkinName", TOP, {0.0f, -102.0f}, {410.0f, 32.0f}), "", 28.0f, WHITE);

    auto& claim = Pinned(card, "EarnSkinClaimButton", BOTTOM, {0.0f, 120.0f}, {300.0f, 84.0f});
    popup.button = &RoundedButton(claim, CLAIM_GREEN, 0.3f);
    FittedDecor(Pinned(claim, "EarnSkinClaimVideo", {0.0f, 0.5f}, {46.0f, 0.0f}, {46.0f, 46.0f}),
                engine::Sprite::Make(engine::SpriteShape::PlayVideo), WHITE);
    // Shifted 24 to the right to make room for the video sign. On the 300 wide button the text box
    // is centred at 150 + 24 = 174 and spans 69 to 279, while the sign spans 23 to 69.
    LineLabel(Pinned(claim, "EarnSkinClaimButtonText", CENTRE, {24.0f, 0.0f}, {210.0f, 60.0f}),
              translate("earn_skin_claim"), 34.0f);

    auto& noThanks = Pinned(card, "EarnSkinNoThanksButton", BOTTOM, {0.0f, 40.0f}, {220.0f, 50.0f});
    noThanks.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f}); // the press area
    popup.noThanksButton = &noThanks.AddComponent<engine::Button>();
    LineLabel(Stretched(noThanks, "EarnSkinNoThanksButtonText"), translate("earn_skin_no_thanks"), 26.0f,
              NO_THANKS);
    // Has its own switch, so activating the offer alone leaves this button hidden.
    noThanks.SetActive(false);

    offer.SetActive(false);
    return popup;
}

} // namespace game
