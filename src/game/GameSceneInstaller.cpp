#include "game/GameSceneInstaller.h"

#include "engine/signals/SignalBinding.h"
#include "game/signals/ChangeUsedFallObjectSignal.h"
#include "game/signals/CloseTutorialSignal.h"
#include "game/signals/CompleteSkinPiecesSignal.h"
#include "game/signals/ContactSignal.h"
#include "game/signals/EarnFallObjectSkinSignal.h"
#include "game/signals/EnableProductOwnershipSignal.h"
#include "game/signals/IncomeSignal.h"
#include "game/signals/LevelFailedSignal.h"
#include "game/signals/LevelFinishedSignal.h"
#include "game/signals/LevelLoadedSignal.h"
#include "game/signals/LoseFallObjectSkinSignal.h"
#include "game/signals/NextLevelButtonPressedSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/OpenLastChanceToEarnExtraBallPanelSignal.h"
#include "game/signals/OpenLevelFinishedPopUpViewSignal.h"
#include "game/signals/OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal.h"
#include "game/signals/StartGameSignal.h"
#include "game/signals/ToggleShopSignal.h"
#include "game/signals/UpgradeMassSignal.h"
#include "game/signals/UpgradeSpeedSignal.h"
#include "game/signals/UseCoinSignal.h"

namespace game {

namespace {

using Mediator = GameSceneMediator;

// A route that calls `handler` on the scene's mediator as it is at the moment of firing.
template <class S>
void Route(engine::Container& container, std::function<void(Mediator&, const S&)> handler) {
    engine::Container* c = &container;
    engine::BindSignal<S>(container).ToMethod(
        std::function<void(const S&)>([c, handler](const S& s) { handler(c->Resolve<Mediator>(), s); }));
}

} // namespace

void GameSceneInstaller::InstallBindings() {
    engine::Container& container = GetContainer();
    BaseGameSceneInstaller::InstallBindings();
    engine::InstallSignalBus(container);
    auto& bus = container.Resolve<engine::SignalBus>();

    bus.DeclareSignal<LevelFinishedSignal>();
    bus.DeclareSignal<IncomeSignal>();
    bus.DeclareSignal<UpgradeSpeedSignal>();
    bus.DeclareSignal<UpgradeMassSignal>();
    bus.DeclareSignal<UseCoinSignal>();
    bus.DeclareSignal<StartGameSignal>();
    bus.DeclareSignal<ContactSignal>();
    bus.DeclareSignal<LevelFailedSignal>();
    bus.DeclareSignal<CloseTutorialSignal>();
    bus.DeclareSignal<OpenLevelFinishedPopUpViewSignal>();
    bus.DeclareSignal<CompleteSkinPiecesSignal>();
    bus.DeclareSignal<EarnFallObjectSkinSignal>();
    bus.DeclareSignal<LoseFallObjectSkinSignal>();
    bus.DeclareSignal<NextLevelButtonPressedSignal>();
    bus.DeclareSignal<OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal>();
    bus.DeclareSignal<OpenLastChanceToEarnExtraBallPanelSignal>();
    bus.DeclareSignal<EnableProductOwnershipSignal>();
    bus.DeclareSignal<ChangeUsedFallObjectSignal>();
    bus.DeclareSignal<ToggleShopSignal>();
    bus.DeclareSignal<NumberOfAdsWatchedChangedSignal>();
    // LevelLoadedSignal is declared by the level loader's installer; its route is made here,
    // which needs the declaration first.
    bus.DeclareSignal<LevelLoadedSignal>();

    Route<CompleteSkinPiecesSignal>(container, [](Mediator& m, const auto&) { m.CompleteSkinPieces(); });
    Route<OpenLastChanceToEarnExtraBallPanelSignal>(
        container, [](Mediator& m, const auto&) { m.OpenLastChanceToEarnExtraBallPanel(); });
    Route<NextLevelButtonPressedSignal>(
        container, [](Mediator& m, const auto& s) { m.NextLevelButtonPressed(s.EarnedCoin); });
    Route<EarnFallObjectSkinSignal>(container, [](Mediator& m, const auto&) { m.EarnFallObjectSkin(); });
    Route<LoseFallObjectSkinSignal>(container, [](Mediator& m, const auto&) { m.LoseFallObjectSkin(); });
    Route<LevelLoadedSignal>(container, [](Mediator& m, const auto&) { m.OnLevelLoaded(); });
    Route<OpenLevelFinishedPopUpViewSignal>(
        container, [](Mediator& m, const auto& s) { m.OpenLevelFinishedPopUpView(s.SkinProgress); });
    Route<OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal>(
        container, [](Mediator& m, const auto&) { m.OpenLevelFinishedPopUpView(); });
    Route<CloseTutorialSignal>(container, [](Mediator& m, const auto&) { m.CompleteTutorial(); });
    Route<LevelFinishedSignal>(
        container, [](Mediator& m, const auto& s) { m.OnLevelSucceed(s.GetPoint(), s.GetCollapseRate()); });
    Route<LevelFailedSignal>(
        container, [](Mediator& m, const auto& s) { m.OnLevelFail(s.GetPoint(), s.GetCollapseRate()); });
    Route<UseCoinSignal>(container, [](Mediator& m, const auto& s) { m.UseCoin(s.GetPoint()); });
    Route<UpgradeMassSignal>(
        container, [](Mediator& m, const auto& s) { m.UpgradeMass(s.GetFallObjectInitialState()); });
    Route<UpgradeSpeedSignal>(container, [](Mediator& m, const auto&) { m.UpgradeSpeed(); });
    Route<IncomeSignal>(container, [](Mediator& m, const auto&) { m.Income(); });
    Route<StartGameSignal>(container,
                           [](Mediator& m, const auto& s) { m.StartGame(s.GetFallObjectInitialState()); });
    Route<ContactSignal>(container, [](Mediator& m, const auto& s) { m.Contact(s.GetCollapseRate()); });
    Route<EnableProductOwnershipSignal>(container,
                                        [](Mediator& m, const auto& s) { m.EnableProductOwnership(s); });
    Route<ChangeUsedFallObjectSignal>(container, [](Mediator& m, const auto& s) { m.ChangeBallMaterial(s); });
    Route<ToggleShopSignal>(container, [](Mediator& m, const auto& s) { m.OnToggleShopPanel(s); });
    Route<NumberOfAdsWatchedChangedSignal>(
        container, [](Mediator& m, const auto& s) { m.OnChangedNumberOfAdsWatched(s); });
}

} // namespace game
