#pragma once
// The game signals of the scene's bus and their routes: every signal declared, then each routed to
// its one handler on the scene's mediator, in this order. A route resolves the mediator when the
// signal is fired and calls the handler with the payload unpacked (the shop's signals pass the
// signal itself). GameSceneInstaller uses it with GameSceneMediator; M is a parameter so that a
// test can route to a mediator that records the calls.

#include <functional>

#include "engine/di/Container.h"
#include "engine/signals/SignalBinding.h"
#include "engine/storage/SettingsStore.h"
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

namespace detail {

// A route that calls `handler` on the scene's mediator as it is at the moment of firing. Each
// handling is one transaction of the settings store: whatever records it changes reach the file in
// one commit, and a handler left by an exception changes none.
template <class M, class S>
void Route(engine::Container& container, std::function<void(M&, const S&)> handler) {
    engine::Container* c = &container;
    engine::BindSignal<S>(container).ToMethod(std::function<void(const S&)>([c, handler](const S& s) {
        engine::SettingsStore::Transaction transaction(c->Resolve<engine::SettingsStore>());
        handler(c->Resolve<M>(), s);
    }));
}

} // namespace detail

// Declares the game signals on the bus bound in `c` and routes them to M. LevelLoadedSignal is
// the level loader's to declare; declaring it here as well lets its route be made first.
template <class M> void InstallGameSignals(engine::Container& c) {
    auto& bus = c.Resolve<engine::SignalBus>();
    using detail::Route;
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

    Route<M, CompleteSkinPiecesSignal>(c, [](M& m, const auto&) { m.CompleteSkinPieces(); });
    Route<M, OpenLastChanceToEarnExtraBallPanelSignal>(
        c, [](M& m, const auto&) { m.OpenLastChanceToEarnExtraBallPanel(); });
    Route<M, NextLevelButtonPressedSignal>(
        c, [](M& m, const auto& s) { m.NextLevelButtonPressed(s.EarnedCoin); });
    Route<M, EarnFallObjectSkinSignal>(c, [](M& m, const auto&) { m.EarnFallObjectSkin(); });
    Route<M, LoseFallObjectSkinSignal>(c, [](M& m, const auto&) { m.LoseFallObjectSkin(); });
    Route<M, LevelLoadedSignal>(c, [](M& m, const auto&) { m.OnLevelLoaded(); });
    Route<M, OpenLevelFinishedPopUpViewSignal>(
        c, [](M& m, const auto& s) { m.OpenLevelFinishedPopUpView(s.SkinProgress); });
    Route<M, OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal>(
        c, [](M& m, const auto&) { m.OpenLevelFinishedPopUpView(); });
    Route<M, CloseTutorialSignal>(c, [](M& m, const auto&) { m.CompleteTutorial(); });
    Route<M, LevelFinishedSignal>(
        c, [](M& m, const auto& s) { m.OnLevelSucceed(s.GetPoint(), s.GetCollapseRate()); });
    Route<M, LevelFailedSignal>(
        c, [](M& m, const auto& s) { m.OnLevelFail(s.GetPoint(), s.GetCollapseRate()); });
    Route<M, UseCoinSignal>(c, [](M& m, const auto& s) { m.UseCoin(s.GetPoint()); });
    Route<M, UpgradeMassSignal>(c, [](M& m, const auto& s) { m.UpgradeMass(s.GetFallObjectInitialState()); });
    Route<M, UpgradeSpeedSignal>(c, [](M& m, const auto&) { m.UpgradeSpeed(); });
    Route<M, IncomeSignal>(c, [](M& m, const auto&) { m.Income(); });
    Route<M, StartGameSignal>(c, [](M& m, const auto& s) { m.StartGame(s.GetFallObjectInitialState()); });
    Route<M, ContactSignal>(c, [](M& m, const auto& s) { m.Contact(s); });
    Route<M, EnableProductOwnershipSignal>(c, [](M& m, const auto& s) { m.EnableProductOwnership(s); });
    Route<M, ChangeUsedFallObjectSignal>(c, [](M& m, const auto& s) { m.ChangeBallMaterial(s); });
    Route<M, ToggleShopSignal>(c, [](M& m, const auto& s) { m.OnToggleShopPanel(s); });
    Route<M, NumberOfAdsWatchedChangedSignal>(c,
                                              [](M& m, const auto& s) { m.OnChangedNumberOfAdsWatched(s); });
}

} // namespace game
