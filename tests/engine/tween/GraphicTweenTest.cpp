// Tweens of UI elements and material colours, and tweens that keep playing on unscaled time while
// play is paused with the time scale.

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using engine::Ease;
using engine::Tween;

constexpr float FRAME = 1.0f / 60.0f;

struct GraphicTweens : ::testing::Test {
    engine::Engine eng; // headless: every frame is 1/60 s
    // Refers into eng, so it has to stay declared after it: members are initialised in declaration
    // order.
    engine::TweenManager& tweens = eng.GetTweens();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            eng.RunFrame(FRAME);
        }
    }
    template <class T> T& Make(const char* name) { return eng.CreateObject(name).AddComponent<T>(); }
};

TEST_F(GraphicTweens, FillAmountRunsDownAndDiesWithItsImage) {
    auto& timer = Make<engine::Image>("timer");
    auto& dying = Make<engine::Image>("dying");
    timer.SetFillAmount(1.0f);
    bool shown = false;
    tweens.FillAmount(timer, 0.0f, 5.0f).SetEase(Ease::Linear).OnComplete([&] { shown = true; });
    Tween gone = tweens.FillAmount(dying, 1.0f, 5.0f);
    // 150 frames are 2.5 s, half of the 5 s run, so the linear fill from 1 to 0 stands at 0.5.
    Frames(150);
    EXPECT_NEAR(timer.GetFillAmount(), 0.5f, 1e-4f);
    EXPECT_TRUE(tweens.IsTweening(&dying));
    engine::DestroyImmediate(dying.GetSceneObject());
    // The handle outlives its tween and can still be asked. Destroying the image ends the tween at
    // once, without waiting for another frame.
    EXPECT_FALSE(gone.IsActive());
    Frames(150);
    EXPECT_EQ(timer.GetFillAmount(), 0.0f);
    EXPECT_TRUE(shown);
}

TEST_F(GraphicTweens, SliderValueStepsThroughSetValue) {
    auto& slider = Make<engine::Slider>("collapse");
    slider.SetValue(0.2f);
    std::vector<float> changes;
    testing_support::KeptSubscriptions kept;
    // Subscribed after SetValue(0.2f), so the initial value is not in the log and the count below
    // is that of the tween's steps alone.
    kept.Keep(slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); }));
    tweens.SliderValue(slider, 0.5f, 0.3f).SetEase(Ease::Linear);
    // 0.3 s is 18 frames: after 9 the value is 0.2 + 0.3 * 0.5 = 0.35, and after 18 it must equal
    // the end value exactly.
    Frames(9);
    EXPECT_NEAR(slider.GetValue(), 0.35f, 1e-4f);
    Frames(9);
    EXPECT_EQ(slider.GetValue(), 0.5f);
    EXPECT_EQ(changes.size(), 18u) << "every step notifies";
    EXPECT_FALSE(tweens.IsTweening(&slider));
}

TEST_F(GraphicTweens, ColourOfImagesAndTexts) {
    auto& image = Make<engine::Image>("background");
    auto& text = Make<engine::Text>("label");
    image.SetColor({0, 0, 0, 0});
    text.SetColor({1, 1, 1, 1});
    tweens.Color(image, {0, 0, 0, 0.5f}, 0.25f).SetEase(Ease::Linear);
    tweens.Color(text, {1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
    // 0.25 s finishes the image's tween but is only half of the text's, so green has gone from 1
    // to 0.5 and one tween is left for KillByTarget to count.
    Frames(15);
    EXPECT_EQ(image.GetColor(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_NEAR(text.GetColor().g, 0.5f, 1e-4f);
    EXPECT_EQ(tweens.KillByTarget(&text), 1);
}

TEST_F(GraphicTweens, MaterialColoursByName) {
    auto floor =
        std::make_shared<engine::Material>("Floor", engine::MaterialShader::Lit, glm::vec4(0, 0, 0, 1));
    auto fog = std::make_shared<engine::Material>("Fog", engine::MaterialShader::FogPlane, glm::vec4(1));
    tweens.MaterialColor(floor, engine::Material::COLOR, {1, 0, 0, 1}, 2.0f).SetEase(Ease::Linear);
    tweens.MaterialColor(fog, engine::Material::FOG_COLOR, {0, 0, 1, 1}, 0.0f);
    // 1 s is half of the floor's 2 s, so red is at 0.5, while the fog tween of duration 0 has
    // already put its end colour in.
    Frames(60);
    EXPECT_NEAR(floor->GetColor().r, 0.5f, 1e-4f);
    EXPECT_EQ(fog->GetColor(engine::Material::FOG_COLOR), glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(tweens.IsTweening(floor.get()));

    EXPECT_THROW(tweens.MaterialColor(fog, "_Colour", glm::vec4(1), 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.MaterialColor(nullptr, engine::Material::COLOR, glm::vec4(1), 1.0f),
                 std::invalid_argument);
    // A material dropped mid-tween is written no more (the sanitizers would see a write).
    floor.reset();
    // 1.5 s is more than the second left on the floor tween. A count of 0 also shows that the
    // refused calls left no tween behind.
    Frames(90);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

// Popups keep animating while play stands still.
TEST_F(GraphicTweens, UnscaledTweensPlayWhilePlayIsPaused) {
    auto& popup = Make<engine::Image>("popup");
    auto& world = Make<engine::Image>("world");
    auto& strip = Make<engine::Image>("strip");
    popup.SetFillAmount(0.0f);
    world.SetFillAmount(0.0f);
    strip.SetFillAmount(0.0f);
    tweens.FillAmount(popup, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    tweens.FillAmount(world, 1.0f, 1.0f).SetEase(Ease::Linear);
    auto seq = tweens.CreateSequence();
    // The flag is set on the sequence, not on the tween inside it. The strip moving during the
    // pause shows that the sequence's clock drives its child.
    seq.Append(tweens.FillAmount(strip, 1.0f, 1.0f).SetEase(Ease::Linear)).SetIgnoreTimeScale();

    // Scale 0 stops deltaTime but not unscaledDeltaTime: 30 frames give the popup and the strip
    // 0.5 s and the world none.
    eng.GetTime().timeScale = 0.0f;
    Frames(30);
    EXPECT_EQ(eng.GetTime().deltaTime, 0.0f);
    EXPECT_EQ(eng.GetTime().unscaledDeltaTime, FRAME);
    EXPECT_NEAR(eng.GetTime().unscaledTime, 0.5, 1e-6);
    EXPECT_NEAR(popup.GetFillAmount(), 0.5f, 1e-4f);
    EXPECT_NEAR(strip.GetFillAmount(), 0.5f, 1e-4f);
    EXPECT_EQ(world.GetFillAmount(), 0.0f);

    eng.GetTime().timeScale = 0.5f;
    // Another 30 frames complete the popup's 1 s, while at half scale the world gets 0.5 * 0.5 =
    // 0.25 s. Game time reads the same 0.25, as the paused frames added nothing.
    Frames(30);
    EXPECT_EQ(popup.GetFillAmount(), 1.0f);
    EXPECT_NEAR(world.GetFillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(eng.GetTime().time, 0.25, 1e-6);
}

} // namespace
