#pragma once
// The in-game view: the coin balance, the level number, the ball's mass label and the panels the
// level flow hides and shows. Coins live in the preferences record; the view only shows them, and
// SaveCoins changes the record without touching the label (UpdateCoins refreshes it). A rise of
// the balance counts up on the label, ticking, from what it showed last (in this level or, through
// the run's CoinsShown, the one before): the record has it in full already.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/BaseView.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

class IHyperCasualPreferencesManager;
struct CoinsShown;
struct Setting;
class SoundController;
class MassText;
class RateUsView;
class ShopController;

class GameView : public core::BaseView {
public:
    // Scene data, set by the scene builder before the scene initialises.
    game::MassText* MassText = nullptr;
    engine::SceneObject* levelPanel = nullptr;
    engine::SceneObject* levelStates = nullptr;
    engine::SceneObject* boosterPanel = nullptr;
    RateUsView* rateUs = nullptr;
    // Hidden by DisableShop while a level is played (and during the first tutorials), with the
    // way into it.
    ShopController* shopController = nullptr;
    // The failed level's notice: a sibling of the view, so it stays up after CloseGameView. Its
    // format holds "{reached}" and "{needed}" (a term of the translation tables).
    engine::SceneObject* failNotice = nullptr;
    engine::Text* failNoticeText = nullptr;
    std::string failNoticeFormat = "{reached}% of {needed}%";

    void SetCoinsText(engine::Text& text) { _coinsText = &text; }
    void SetLevelText(engine::Text& text) { _levelText = &text; }
    [[nodiscard]] engine::Text* GetCoinsText() const { return _coinsText; }
    [[nodiscard]] engine::Text* GetLevelText() const { return _levelText; }

    // Takes the scene as the base does, the preferences record, the run's CoinsShown, the scene's
    // SoundController and the tuning.
    void Inject(engine::Injector& in) override;

    // Called by the scene: shows the stored coins and level number.
    void OnInit() override;
    // The coin label shows the stored balance: a rise over what it shows counts up over the tuning's
    // coinCountUpTime, ticking as the number moves; a fall, the first showing of the run or the
    // count switched off show it at once.
    void UpdateCoins();
    [[nodiscard]] bool IsCountingCoins() const { return _countTween.IsActive(); }
    // The level label shows the stored level number.
    void InitializeLevelIndex();
    // Adds `coins` to the stored balance (negative spends); the label is left as it is.
    void SaveCoins(int coins);
    [[nodiscard]] int GetCoin() const;
    // Deactivates the view's own object.
    void CloseGameView();

    void DisableLevelPanel();
    void EnableLevelPanel();
    void DisableLevelStatesPanel();
    void EnableLevelStatesPanel();
    void DisableBoosterPanel();
    void EnableBoosterPanel();
    void DisableShop();
    void EnableShop();
    // Shows the failed level's notice: the collapse `reached` and the collapse `needed`, in percent.
    void ShowFailedCollapse(int reached, int needed);
    // Opens the rate-us panel; `action` runs when the player accepts.
    void ShowRateUs(std::function<void()> action);

private:
    engine::Text* _coinsText = nullptr;
    engine::Text* _levelText = nullptr;
    void ShowCoins(std::int64_t coins);
    void StepCount(float progress);

    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    CoinsShown* _coinsShown = nullptr; // the run's
    SoundController* _sound = nullptr; // the ticks
    const Setting* _setting = nullptr;
    std::optional<std::int64_t> _shown; // what the label shows
    std::int64_t _countFrom = 0;
    std::int64_t _countTo = 0;
    float _countProgress = 0.0f;
    engine::Tween _countTween;
};

} // namespace game
