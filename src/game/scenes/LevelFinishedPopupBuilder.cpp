/*
 * Registers the templates of three popups: level finished, level failed and daily reward.
 * Registration prepares a translator and the ball pictures, and the template callbacks keep copies
 * of them. When a callback runs on a root object, it adds the rectangle, the canvas and the
 * popup's view, then builds the card, texts and buttons with shared helpers and hands the view the
 * parts it works with. DefaultPointerAreas supplies the multiplier ranges from which the coloured
 * row is drawn and which the multiplier controller holds.
 */
#include "game/scenes/LevelFinishedPopupBuilder.h"

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/entities/ball/BallCatalogue.h"
#include "game/scenes/EarnSkinPopupBuilder.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/popups/DailyRewardPopupView.h"
#include "game/views/popups/LevelFailedPopupView.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace game {

using namespace ui_building;

namespace {

// -- palette
constexpr glm::vec4 CARD{0.16f, 0.19f, 0.28f, 0.96f};
constexpr glm::vec4 CAPTION{0.78f, 0.82f, 0.92f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 HEADER_WIN{1.0f, 0.84f, 0.26f, 1.0f};
constexpr glm::vec4 HEADER_TRY{1.0f, 0.52f, 0.34f, 1.0f};
constexpr glm::vec4 BAR_BACK{0.05f, 0.07f, 0.12f, 0.65f};
constexpr glm::vec4 BAR_FILL{0.99f, 0.74f, 0.16f, 1.0f};
constexpr glm::vec4 SKIN_BACKDROP{0.86f, 0.89f, 0.96f, 1.0f};
constexpr glm::vec4 SILHOUETTE{0.0f, 0.0f, 0.0f, 0.22f};
constexpr glm::vec4 GO_GREEN{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec4 VIDEO_GREEN{0.13f, 0.45f, 0.20f, 1.0f};
constexpr glm::vec4 NO_THANKS{0.86f, 0.89f, 0.96f, 0.75f};
constexpr glm::vec4 AREA_LOW{0.26f, 0.56f, 0.93f, 1.0f};
constexpr glm::vec4 AREA_MID{0.32f, 0.76f, 0.42f, 1.0f};
constexpr glm::vec4 AREA_TOP{0.98f, 0.62f, 0.16f, 1.0f};

// Anchors as fractions of the parent, with y running from 0 at the bottom to 1 at the top. Offsets
// from TOP are therefore negative to go down.
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr glm::vec2 LEFT{0.0f, 0.5f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

constexpr float ROW_WIDTH = 440.0f; // the multiplier row; the areas share it
constexpr float SKIN_ICON = 112.0f;
// Both users subtract a further 160 to get their centre, 760 below the top. The multiplier block
// is 320 high, so its upper edge lies at 600.
constexpr float BLOCK_TOP = 600.0f; // from the screen's top: the multiplier block and the next-level button
constexpr float HEADER_Y =
    -120.0f; // the headline of the end-of-level popups, which open once the HUD has closed
constexpr float HEADER_WIDTH = 440.0f;
// The daily reward opens over the HUD: it keeps below the coins, the level number, the bar and the
// shop button (the top 200 canvas units).
constexpr float DAILY_HEADER_Y = -262.0f;
// Centre of a card 300 high, so its upper edge is at 330. The headline above it, 90 high around
// 262, ends at 307 and leaves a gap of 23.
constexpr float DAILY_CARD_Y = -480.0f;

// The unique balls' icons, in catalogue order: skin index i is the i-th unique ball.
struct SkinPictures {
    // The four lists run in parallel: entry i of each belongs to the same ball, so they must be
    // filled together and in the same order.
    std::vector<engine::SpriteRef> frames;
    std::vector<engine::SpriteRef> fillers;
    std::vector<glm::vec4> colours;
    std::vector<std::string> names;
};

// Other ball types are skipped without leaving a gap, so a skin index is not a catalogue index. In
// a catalogue of ordinary, unique, ordinary, unique, the last ball has skin index 1.
SkinPictures ReadSkinPictures(engine::Resources& resources) {
    SkinPictures pictures;
    for (const BallDefinition& ball : BallCatalogue::Load(resources).balls) {
        if (ball.type != FallObjectData::FallObjectTypes::Unique) {
            continue;
        }
        // Silhouette and filler use the same icon, so that their outlines match where one lies
        // over the other; the filler's colour is kept in its own list.
        pictures.frames.push_back(ball.icon);
        pictures.fillers.push_back(ball.icon);
        pictures.colours.push_back(ball.iconColour);
        pictures.names.push_back(ball.name);
    }
    return pictures;
}

// The position is the card's centre, measured from the top middle of the root. The content is then
// pinned to the card's own top, so moving the card moves its content along.
engine::SceneObject& Card(engine::SceneObject& root, glm::vec2 position, glm::vec2 size) {
    auto& card = Pinned(root, "PopupCard", TOP, position, size);
    Decor(card, engine::Sprite::MakeRounded(0.08f), CARD);
    return card;
}

// A flat bar that fills from the left; the percentage under it.
engine::Slider& CollapseBar(engine::SceneObject& card, float y, const Translate& translate,
                            engine::Text*& rate) {
    // The y given is the caption's centre; the bar follows 44 below it and the percentage 92
    // below. With y = -40 they land at -84 and -132. The percentage label goes back to the caller
    // through the rate reference, since the return value is the slider.
    LineLabel(Pinned(card, "CollapseCaption", TOP, {0.0f, y}, {380.0f, 30.0f}), translate("collapse_caption"),
              22.0f, CAPTION);
    auto& bar = Pinned(card, "CollapseSlider", TOP, {0.0f, y - 44.0f}, {380.0f, 30.0f});
    Decor(bar, engine::Sprite::MakeRounded(0.5f), BAR_BACK);
    // The area is inset by 4 units on each side, so that a rim of the dark bar stays visible
    // around the fill.
    auto& fillArea = Stretched(bar, "CollapseFillArea", {4.0f, 4.0f}, {-4.0f, -4.0f});
    auto& fill = Stretched(fillArea, "CollapseFill");
    Decor(fill, engine::Sprite::MakeRounded(0.5f), BAR_FILL);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    // The slider is used as a display: the player cannot drag it, and the starting value is set
    // without telling listeners.
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0.0f);
    rate = &LineLabel(Pinned(card, "CollapseRateText", TOP, {0.0f, y - 92.0f}, {200.0f, 44.0f}), "%0", 38.0f);
    return slider;
}

// The coins the level paid: the coin and "+N".
engine::Text& Coins(engine::SceneObject& card, float y) {
    auto& row = Pinned(card, "CoinsRow", TOP, {0.0f, y}, {300.0f, 64.0f});
    Decor(Pinned(row, "CoinIcon", LEFT, {40.0f, 0.0f}, {56.0f, 56.0f}), icons::Coin(), GOLD).preserveAspect =
        true;
    // The icon is 56 wide around x = 40 and so ends at 68; the text starts at 84, which leaves 16
    // units between them. Left alignment keeps that gap whatever the number of digits.
    auto& text = LineLabel(Stretched(row, "CoinsText", {84.0f, 0.0f}, {0.0f, 0.0f}), "+0", 48.0f, GOLD);
    text.alignment = engine::TextAlign::Left;
    return text;
}

// A headline on one line, as big as 54 units but no wider than its box: the narrowest portrait
// screens are about 480 canvas units wide, and some translations are long.
engine::SceneObject& Header(engine::SceneObject& root, const char* name, std::string text, glm::vec4 colour,
                            float y = HEADER_Y) {
    auto& header = Pinned(root, name, TOP, {0.0f, y}, {HEADER_WIDTH, 90.0f});
    auto& label = LineLabel(header, std::move(text), 54.0f, colour);
    // Measuring needs the UI system's font. Without that system the label stays at 54 units,
    // however long the text is.
    if (const auto* ui = root.GetEngine().GetSystem<engine::UiSystem>()) {
        const float width = ui->GetFont().MeasureWidth(label.GetText(), label.fontSize);
        if (width > HEADER_WIDTH) {
            // Text width grows in proportion to font size, so one scaling is enough. A text 550
            // wide at size 54 becomes 54 * 440 / 550 = 43.2. Shorter texts are not enlarged.
            label.fontSize *= HEADER_WIDTH / width;
        }
    }
    return header;
}

// The skin bar: the ball's silhouette, and over it the ball in its colours, shown from the bottom
// up to the progress (the fill area masks it).
void SkinBar(engine::SceneObject& card, float y, const Translate& translate, LevelFinishedPopupView& view) {
    auto& bar = Pinned(card, "SkinSlider", TOP, {-100.0f, y}, {SKIN_ICON, SKIN_ICON});
    // A pale disc behind the ball, so that dark balls read on the card.
    Decor(Pinned(bar, "SkinBackdrop", CENTRE, {0.0f, 0.0f}, {SKIN_ICON + 28.0f, SKIN_ICON + 28.0f}),
          engine::Sprite::Make(engine::SpriteShape::Circle), SKIN_BACKDROP)
        .preserveAspect = true;
    // The silhouette is added after the backdrop and before the fill area, so that it lies over
    // the disc and under the coloured ball.
    view.skinSliderFrame = &Decor(Stretched(bar, "SkinFrame"), icons::Ball(), SILHOUETTE);
    view.skinSliderFrame->preserveAspect = true;
    auto& fillArea = Stretched(bar, "SkinFillArea");
    fillArea.AddComponent<engine::Image>().raycastTarget = false; // the mask's area
    fillArea.AddComponent<engine::Mask>();
    // The filler has a fixed size instead of stretching with the area, so the ball is cut off and
    // not squashed. At half progress the area is 56 high and shows the lower half of the 112 unit
    // icon.
    auto& filler = Pinned(fillArea, "SkinFiller", BOTTOM, {0.0f, 0.0f}, {SKIN_ICON, SKIN_ICON});
    // With the pivot on its lower edge, the filler stands on the bottom of the area at position
    // zero. A centred pivot would put half of the ball below it.
    filler.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    view.skinSliderFiller = &Decor(filler, icons::Ball(), WHITE);
    view.skinSliderFiller->preserveAspect = true;
    auto& slider = bar.AddComponent<engine::Slider>();
    // The slider resizes the masked area and not the ball itself; together with the bottom-to-top
    // direction this uncovers the ball upwards.
    slider.fillRect = fillArea.GetComponent<engine::RectTransform>();
    slider.direction = engine::SliderDirection::BottomToTop;
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0.0f);
    view.skinSlider = &slider;

    // The text boxes are 200 wide around x = 112 + 134 = 246, so they start at 146. The backdrop
    // reaches 14 units past the bar, to 126, which leaves 20 units between disc and text.
    auto& caption = LineLabel(Pinned(bar, "SkinCaption", LEFT, {SKIN_ICON + 134.0f, 22.0f}, {200.0f, 30.0f}),
                              translate("new_ball_caption"), 22.0f, CAPTION);
    caption.alignment = engine::TextAlign::Left;
    // Which ball the bar fills: its name over the caption.
    view.skinNameText = &LineLabel(
        Pinned(bar, "SkinNameText", LEFT, {SKIN_ICON + 134.0f, 54.0f}, {200.0f, 30.0f}), "", 26.0f, WHITE);
    view.skinNameText->alignment = engine::TextAlign::Left;
    auto& progress = LineLabel(
        Pinned(bar, "SkinProgressText", LEFT, {SKIN_ICON + 134.0f, -20.0f}, {200.0f, 50.0f}), "%0", 44.0f);
    progress.alignment = engine::TextAlign::Left;
    view.SetSkinProgressText(progress);
}

// Multipliers up to 2 get the low colour, 3 and 4 the middle one, and 5 or more the top one.
glm::vec4 AreaColour(std::int32_t multiplier) {
    if (multiplier >= 5) {
        return AREA_TOP;
    }
    return multiplier >= 3 ? AREA_MID : AREA_LOW;
}

// The row of areas with their multipliers, the pointer over it, the claim and no-thanks buttons.
MultiplierCoinController& MultiplierBlock(engine::SceneObject& root, const Translate& translate) {
    auto& block =
        Pinned(root, "MultiplierCoinController", TOP, {0.0f, -BLOCK_TOP - 160.0f}, {500.0f, 320.0f});
    auto& controller = block.AddComponent<MultiplierCoinController>();
    // The cells below are laid out from this same list, so that the picture matches the ranges the
    // controller holds. Change the list before the row is built, not after.
    controller.pointerAreas = DefaultPointerAreas();

    auto& row = Pinned(block, "MultiplierBar", TOP, {0.0f, -62.0f}, {ROW_WIDTH, 58.0f});
    Decor(row, engine::Sprite::MakeRounded(0.5f), BAR_BACK);
    for (const PointerArea& area : controller.pointerAreas) {
        const float width = area.max - area.min;
        // The name comes from the multiplier, so it is not unique: the default areas give two
        // cells named MultiplierArea2 and two named MultiplierArea3.
        const std::string name = "MultiplierArea" + std::to_string(area.multiplier);
        auto& cell =
            Pinned(row, name.c_str(), CENTRE, {(area.min + area.max) * 0.5f, 0.0f}, {width - 6.0f, 48.0f});
        // An area's bounds are offsets from the row's centre, so their midpoint is the cell's
        // position. The area from -220 to -132 gives a cell at -176, 82 wide, since 6 of its 88
        // units go to the gap between neighbours.
        Decor(cell, engine::Sprite::MakeRounded(0.4f), AreaColour(area.multiplier));
        LineLabel(Stretched(cell, "MultiplierAreaText"), "x" + std::to_string(area.multiplier), 28.0f);
    }
    // The pointer: an arrow above the row pointing down at it; only its local x moves.
    auto& pointer = Pinned(row, "MultiplierPointer", CENTRE, {controller.pointerAreas.front().min, 46.0f},
                           {44.0f, 44.0f});
    // A quarter turn clockwise makes the arrow point down. The turn is about the arrow's own z
    // axis, so its position is still given along the row. It starts at the lower bound of the
    // first area, which needs a list that is not empty.
    pointer.GetTransform().SetEulerAngles({0.0f, 0.0f, -90.0f});
    Decor(pointer, engine::Sprite::Make(engine::SpriteShape::Arrow), WHITE).preserveAspect = true;
    controller.pointer = pointer.GetComponent<engine::RectTransform>();

    auto& claim = Pinned(block, "ClaimButton", TOP, {0.0f, -160.0f}, {360.0f, 96.0f});
    // The controller gets the button itself; no listener is attached here, unlike in
    // NextLevelButton.
    controller.button = &RoundedButton(claim, GO_GREEN, 0.35f);
    // The video sign: a dark green screen with its white play triangle.
    Decor(Pinned(claim, "ClaimVideoIcon", LEFT, {50.0f, 0.0f}, {58.0f, 58.0f}),
          engine::Sprite::Make(engine::SpriteShape::PlayVideo), VIDEO_GREEN)
        .preserveAspect = true;
    controller.multiplierText = &LineLabel(
        Pinned(claim, "MultiplierText", CENTRE, {30.0f, 14.0f}, {260.0f, 44.0f}), "CLAIM 2X", 36.0f);
    controller.coinText = &LineLabel(
        Pinned(claim, "MultipliedCoinText", CENTRE, {30.0f, -24.0f}, {260.0f, 30.0f}), "+0", 26.0f, GOLD);

    auto& noThanks = Pinned(block, "NoThanksButton", TOP, {0.0f, -262.0f}, {240.0f, 56.0f});
    auto& press = noThanks.AddComponent<engine::Image>(); // the press area, clear
    press.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    controller.noThanksButton = &noThanks.AddComponent<engine::Button>();
    LineLabel(Stretched(noThanks, "NoThanksButtonText"), translate("no_thanks"), 28.0f, NO_THANKS);
    // The button starts hidden and shares its spot, 262 below the top of the block, with the timer
    // built next.
    noThanks.SetActive(false);

    // The countdown to the no-thanks button; it counts unseen.
    auto& timer = Pinned(block, "MultiplierTimer", TOP, {0.0f, -262.0f}, {40.0f, 40.0f});
    controller.timer = &Decor(timer, engine::Sprite::Make(engine::SpriteShape::Circle), NO_THANKS);
    // The circle is drawn as a sector that starts at the top, so the image's fill amount can hold
    // the state of the countdown.
    controller.timer->type = engine::ImageType::Filled;
    controller.timer->fillMethod = engine::FillMethod::Radial360;
    controller.timer->fillOrigin = engine::FillOrigin::Top;
    timer.SetActive(false);
    return controller;
}

// Used by all three popups for their closing button. The object's name also gives the name of its
// text child, with "Text" added.
engine::SceneObject& NextLevelButton(engine::SceneObject& root, const char* name, std::string caption,
                                     const std::function<void()>& onClick) {
    auto& next = Pinned(root, name, TOP, {0.0f, -BLOCK_TOP - 160.0f}, {320.0f, 96.0f});
    RoundedButton(next, GO_GREEN, 0.35f).AddListener(onClick);
    LineLabel(Stretched(next, (std::string(name) + "Text").c_str()), std::move(caption), 40.0f);
    return next;
}

// The builders call this before they add a view or children, so that the root already has its
// stretched rectangle and canvas when the content is laid out inside it.
void PopupRoot(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>().SetStretched();
    root.AddComponent<engine::Canvas>();
}

void BuildLevelFinishedPopup(engine::SceneObject& root, const Translate& translate,
                             const SkinPictures& pictures) {
    PopupRoot(root);
    auto& view = root.AddComponent<LevelFinishedPopupView>();
    view.skinSliderFrames = pictures.frames;
    view.skinSliderFillers = pictures.fillers;
    view.skinSliderFillerColours = pictures.colours;
    view.skinNames = pictures.names;
    // The card is 420 high around 390 and so spans 180 to 600 below the top: it begins under the
    // headline, which ends at 165, and stops where the multiplier block starts. A taller card
    // would run into one of them.
    auto& card = Card(root, {0.0f, -390.0f}, {470.0f, 420.0f});
    engine::Text* rate = nullptr;
    view.collapseSlider = &CollapseBar(card, -40.0f, translate, rate);
    // CollapseBar has set the pointer by now, so this line must stay after that call.
    view.SetCollapseRateText(*rate);
    SkinBar(card, -250.0f, translate, view);
    view.SetCoinsText(Coins(card, -370.0f));
    // Both headlines take the same spot, so they would be unreadable if shown together. The view
    // holds a pointer to each in order to switch them.
    view.successfulHeader = &Header(root, "SuccessfulHeader", translate("level_completed"), HEADER_WIN);
    view.keepTryingHeader = &Header(root, "KeepTryingHeader", translate("keep_trying"), HEADER_TRY);
    // Over the card, where the success form shows the skin bar, the keep-trying form says what to
    // do next; a child of its headline, so that it comes and goes with it.
    auto& hint = Pinned(*view.keepTryingHeader, "KeepTryingHint", CENTRE, {0.0f, -310.0f}, {400.0f, 90.0f});
    // The hint's centre is 120 + 310 = 430 below the top of the screen. The skin bar's is the
    // same: the card's upper edge at 180 plus 250. If the headline, the card or the bar moves, the
    // hint's offset has to change too.
    Label(hint, translate("keep_trying_hint"), 30.0f, CAPTION);

    view.multiplierCoinController = &MultiplierBlock(root, translate);
    // The button has the same centre as the multiplier block and would lie over it, which is why
    // it is switched off right after it is built. The click handler keeps a reference to the view,
    // which sits on the root above the button, so the button must not outlive that root.
    view.nextLevelButton = &NextLevelButton(root, "NextLevelButton", translate("next_level"),
                                            [&view] { view.OnNextLevelButtonClicked(); });
    view.nextLevelButton->SetActive(false);
    // Last, so that the claim offer of a completed skin covers the rest of the popup.
    view.earnSkinPopup = &BuildEarnSkinPopup(root, translate);
}

void BuildLevelFailedPopup(engine::SceneObject& root, const Translate& translate) {
    PopupRoot(root);
    auto& view = root.AddComponent<LevelFailedPopupView>();
    Header(root, "LevelFailedHeader", translate("level_failed"), HEADER_TRY);
    // Without a skin bar the card needs 300 units instead of 420. It is centred at 330, so its
    // upper edge stays at 180 as in the finished popup, and the coins move up to 220 below it.
    auto& card = Card(root, {0.0f, -330.0f}, {470.0f, 300.0f});
    engine::Text* rate = nullptr;
    view.collapseSlider = &CollapseBar(card, -40.0f, translate, rate);
    view.SetCollapseRateText(*rate);
    view.SetCoinsText(Coins(card, -220.0f));
    // This button stays active from the start, since no multiplier block competes for its place.
    NextLevelButton(root, "PlayAgainButton", translate("play_again"),
                    [&view] { view.OnPlayAgainButtonClicked(); });
}

void BuildDailyRewardPopup(engine::SceneObject& root, const Translate& translate) {
    PopupRoot(root);
    auto& view = root.AddComponent<DailyRewardPopupView>();
    Header(root, "DailyRewardHeader", translate("daily_reward_title"), HEADER_TRY, DAILY_HEADER_Y);
    auto& card = Card(root, {0.0f, DAILY_CARD_Y}, {470.0f, 300.0f});
    // The label is built empty, and the view receives it to fill in the day.
    view.SetDayText(
        LineLabel(Pinned(card, "DailyRewardDay", TOP, {0.0f, -70.0f}, {420.0f, 60.0f}), "", 40.0f));
    view.SetCoinsText(Coins(card, -200.0f));
    NextLevelButton(root, "CollectButton", translate("daily_reward_collect"),
                    [&view] { view.OnCollectButtonClicked(); });
}

} // namespace

// Splits the row into five equal areas from left to right, each 440 / 5 = 88 wide. The bounds are
// -220, -132, -44, 44, 132 and 220, so the 5 lies in the middle, from -44 to 44. Neighbours share
// a bound: the max of one is the min of the next.
std::vector<PointerArea> DefaultPointerAreas() {
    constexpr std::int32_t multipliers[] = {2, 3, 5, 3, 2};
    // The divisor must equal the number of multipliers above; otherwise the areas would not fill
    // the row exactly.
    constexpr float width = ROW_WIDTH / 5.0f;
    std::vector<PointerArea> areas;
    float left = -ROW_WIDTH * 0.5f;
    for (std::int32_t multiplier : multipliers) {
        areas.push_back({left, left + width, multiplier});
        left += width;
    }
    return areas;
}

void RegisterLevelFinishedPopups(engine::Engine& engine) {
    const Translate translate = TranslatorOf(engine.GetProjectContainer().Resolve<engine::Localization>());
    // The catalogue is read once, at registration. Popups built later use this copy, so a
    // catalogue changed afterwards needs a new registration.
    const SkinPictures pictures = ReadSkinPictures(engine.GetResources());
    // The callbacks capture by value because they run after this function has returned, when
    // references to its locals would dangle. The terms are looked up inside the callback, so a
    // popup gets its texts when it is built and not at registration.
    engine.GetResources().RegisterTemplate(
        LEVEL_FINISHED_POPUP_PATH,
        {LevelFinishedPopupView::NAME, [translate, pictures](engine::SceneObject& root) {
             BuildLevelFinishedPopup(root, translate, pictures);
         }});
    engine.GetResources().RegisterTemplate(
        DAILY_REWARD_POPUP_PATH, {DailyRewardPopupView::NAME, [translate](engine::SceneObject& root) {
                                      BuildDailyRewardPopup(root, translate);
                                  }});
    engine.GetResources().RegisterTemplate(
        LEVEL_FAILED_POPUP_PATH, {LevelFailedPopupView::NAME, [translate](engine::SceneObject& root) {
                                      BuildLevelFailedPopup(root, translate);
                                  }});
}

} // namespace game
