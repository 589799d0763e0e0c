/*
 * Checks at four portrait sizes that the title and card of three popups overlap no shown HUD
 * element and stay inside the screen. Each round calls Load, opens a popup and hands its
 * rectangles to ExpectClearOfTheHud, which measures the HUD at that moment. Opening comes before
 * measuring, because TextRect and ScreenRect read the live scene and keep nothing between calls.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PopupController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"
#include "game/GameSceneFixture.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/views/GameView.h"
#include "game/views/popups/DailyRewardPopupView.h"

namespace projecttest {
namespace {

struct Size {
    int width;
    int height;
};

// What the HUD shows at the top of the screen while a level is played.
constexpr const char* HUD[] = {"LevelPanel", "ProgressBar", "ProgressText",
                               "CoinsPanel", "ShopButton",  "SettingsButton"};

class PopupLayoutTest : public GameSceneFixture {
protected:
    // The project is started here but the game scene is not loaded; Load does that once per size,
    // after the play count has been set.
    void SetUp() override {
        StartGameProject();
        Preferences().SetPlayCount(2); // past the tutorials
    }
    // Looks in the scene that is active at the time of the call, because the loops load the game
    // again for each size. Gives null for a name that is not there, which the tests use to ask
    // whether a popup is open.
    engine::SceneObject* Find(const std::string& name) { return engine.GetActiveScene()->Find(name); }
    // A missing object records a failure and gives a default rectangle, so the test goes on. An
    // object that exists must have a RectTransform, as that is not checked.
    engine::Rect ScreenRect(const std::string& name) {
        engine::SceneObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->GetScreenRect()
                                 : engine::Rect{};
    }
    // Where the label's text is drawn: its measured width, centred in its box, one line high.
    engine::Rect TextRect(const std::string& name) {
        engine::SceneObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) {
            return {};
        }
        const auto* label = object->GetComponent<engine::Text>();
        const engine::Rect box = ScreenRect(name);
        // Ratio of the box's width on screen to its width in its own units, used to bring font
        // measures to screen units. A box 400 wide that covers 300 on screen gives 0.75, so a text
        // measured as 200 is 150 wide and half.x is 75.
        const float scale = box.Width() / object->GetComponent<engine::RectTransform>()->GetSize().x;
        const auto& font = engine.GetSystem<engine::UiSystem>()->GetFont();
        const glm::vec2 half(0.5f * font.MeasureWidth(label->GetText(), label->fontSize) * scale,
                             0.5f * font.LineHeight(label->fontSize) * scale);
        return {box.Center() - half, box.Center() + half};
    }
    // Every pair of an element of the open popup and a shown HUD element that meet.
    void ExpectClearOfTheHud(const std::vector<std::pair<std::string, engine::Rect>>& popup, Size size) {
        int shown = 0;
        for (const char* name : HUD) {
            engine::SceneObject* hud = Find(name);
            // A fatal failure leaves this helper but not the test that called it, and the
            // screen-edge checks below are then skipped.
            ASSERT_NE(hud, nullptr) << name;
            if (!hud->IsActiveInHierarchy()) {
                continue;
            }
            ++shown;
            for (const auto& [element, rect] : popup) {
                EXPECT_FALSE(rect.Overlaps(ScreenRect(name)))
                    << element << " over " << name << " at " << size.width << "x" << size.height;
            }
        }
        // With every HUD element hidden the loop above would compare nothing and still pass, so at
        // least four of the six names must be active.
        EXPECT_GE(shown, 4) << "the HUD is up while it opens";
        const glm::vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
        for (const auto& [element, rect] : popup) {
            // Touching the edge is allowed: at 540x960 a rectangle from x 0 to 540 passes.
            EXPECT_GE(rect.min.x, 0.0f) << element << " at " << size.width << "x" << size.height;
            EXPECT_LE(rect.max.x, screen.x) << element << " at " << size.width << "x" << size.height;
            EXPECT_GE(rect.min.y, 0.0f) << element;
            EXPECT_LE(rect.max.y, screen.y) << element;
        }
    }
    // Size and level are set before LoadGame so that the scene loads under them, and two frames
    // run before a test looks for objects.
    void Load(Size size) {
        engine.GetSystem<engine::Screen>()->SetSize(size.width, size.height);
        Preferences().SetLevelIndex(12);
        LoadGame();
        Frames(2);
    }
};

// 540x960 and 720x1280 have the same 9:16 shape at two scales; 390x844 and 360x800 are narrower,
// about 0.46 and 0.45 wide per unit of height.
constexpr Size SIZES[] = {{540, 960}, {390, 844}, {720, 1280}, {360, 800}};

// The daily reward opens at a level's start, over the HUD.
TEST_F(PopupLayoutTest, TheDailyRewardsTitleAndCardStayClearOfTheHudAtEveryPortraitSize) {
    for (const Size size : SIZES) {
        Load(size);
        if (Find("DailyRewardHeader") == nullptr) { // the run's first start offers it by itself
            Scene().GetPopupController().ShowPopupView<game::DailyRewardPopupView>(
                game::GamePopupPaths::DAILY_REWARD, [](game::DailyRewardPopupView& popup) {
                    popup.InitWithOffer({1, 1, 50}, 7);
                });
        }
        Seconds(1.0);
        ExpectClearOfTheHud(
            {{"the title", TextRect("DailyRewardHeader")}, {"the card", ScreenRect("PopupCard")}}, size);
    }
}

// The settings popup opens from the gear during play, the rate-us panel at a level's start.
TEST_F(PopupLayoutTest, TheSettingsAndRateUsCardsStayClearOfTheHudAtEveryPortraitSize) {
    for (const Size size : SIZES) {
        Load(size);
        // The daily reward may have opened by itself on loading. It is collected first so that it
        // is gone before the settings popup is measured.
        engine::SceneObject* daily = Find("CollectButton");
        if (daily != nullptr && daily->IsActiveInHierarchy()) {
            daily->GetComponent<engine::Button>()->Click();
            Seconds(1.0);
        }
        Find("SettingsButton")->GetComponent<engine::Button>()->Click();
        Seconds(1.0);
        ExpectClearOfTheHud({{"the settings card", ScreenRect("SettingsCard")},
                             {"the settings title", TextRect("SettingsTitle")}},
                            size);
        // The settings popup is closed and given a second to go before the next one is shown, so
        // the two are measured apart.
        Find("SettingsCloseButton")->GetComponent<engine::Button>()->Click();
        Seconds(1.0);
        Scene().GetGameView().ShowRateUs([] {});
        ExpectClearOfTheHud(
            {{"the rate-us card", ScreenRect("RateUsCard")}, {"the rate-us title", TextRect("RateUsTitle")}},
            size);
    }
}

} // namespace
} // namespace projecttest
