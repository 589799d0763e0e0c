#pragma once
// The facade through which the shop and the boosters act on the economy, the ball catalogue and
// the progress record. It answers questions directly and turns every change into a game signal,
// so that the level flow alone applies and saves the change; a firing operation returns after
// the change is applied. It owns nothing.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/entities/ball/FallObjectData.h"
#include "game/save/AdWatchedLegendaryProductData.h"

namespace engine {
class SignalBus;
}

namespace game {

class CameraEntity;
class FallAndBreakableObjectSetter;
class FallObjectInitialState;
class FallObjectSkinController;
class IHyperCasualPreferencesManager;
class ShowroomEntity;

class GameManager : public engine::Component {
public:
    // -- scene data
    FallObjectSkinController* fallObjectSkinController = nullptr;
    FallAndBreakableObjectSetter* fallAndBreakableObjectSetter = nullptr;
    FallObjectInitialState* fallObjectInitialState = nullptr; // the component the scene binds
    ShowroomEntity* showroomEntity = nullptr;
    CameraEntity* cameraEntity = nullptr; // the main and shop cameras

    void Inject(engine::Injector& in) override;

    // The catalogue id of the ball in use.
    [[nodiscard]] std::int32_t GetUsedFallObjectSkinIndex() const;
    [[nodiscard]] std::vector<FallObjectData>& GetFallObjectDataList() const;
    // One more ball in the current level (the extra-ball booster).
    void IncreaseBallCount();
    // The next balls break as the heaviest does (the fever booster).
    void UseFeverMode();
    void ChangeUsedFallObject(std::int32_t productId);
    // True when the stored coins reach `price`.
    [[nodiscard]] bool CanBuy(std::int32_t price) const;
    void SpendMoney(std::int32_t price);
    void EnableProductOwnership(std::int32_t productId);
    // Puts the model of the catalogue ball with the id into the showroom; an id not in the
    // catalogue changes nothing.
    void ChangeShowroomFallObjectMesh(std::int32_t productId);
    // Announces the shop opening or closing (the level flow hides or shows the level panels),
    // then switches to the shop camera when open and back to the main camera when closed.
    void OnToggleShopPanel(bool isActive);
    void OnChangedNumberOfAdsWatched(std::int32_t selectedProductId, std::int32_t numberOfAdsWatched);
    // The record's own list, not a copy: later changes show through it.
    [[nodiscard]] std::vector<AdWatchedLegendaryProductData>& UpdateNumberOfWatchedAdData() const;

private:
    engine::SignalBus* _signalBus = nullptr;
    IHyperCasualPreferencesManager* _hyperCasualPreferencesManager = nullptr;
};

} // namespace game
