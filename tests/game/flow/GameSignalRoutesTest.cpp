// Every game signal, fired once on the scene's bus, reaches exactly one handler of the mediator,
// with its payload unchanged.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/di/Container.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameSceneMediator.h"
#include "game/flow/GameSignalRoutes.h"
#include "game/save/FallObjectInitialState.h"

namespace {

// Records each handler call and its payload instead of acting; it needs nothing injected.
class RecordingMediator : public game::GameSceneMediator {
public:
    // The recorder has no dependencies to take, so the injector argument goes unused.
    void Inject(engine::Injector&) {}
    // Empty overrides keep the base mediator's start and end work out of the test, so a recorder
    // can live in a bare container without a scene.
    void Initialize() override {}
    void Dispose() override {}

    // Counts by handler name. The number of keys tells whether a second handler ran too, and the
    // count under a key tells whether the same handler ran twice; ExpectRoute checks both.
    std::map<std::string, int> calls;
    // Holds the text of the latest call, which is enough because ExpectRoute also demands that
    // there was a single call.
    std::string payload;

    // A name seen for the first time starts at zero in the map, so one call leaves a count of 1. A
    // handler without a payload writes the empty string, which is also what ExpectRoute expects by
    // default.
    void Note(const std::string& name, const std::string& value = {}) {
        calls[name] += 1;
        payload = value;
    }
    void CompleteSkinPieces() { Note("CompleteSkinPieces"); }
    void OpenLastChanceToEarnExtraBallPanel() { Note("OpenLastChanceToEarnExtraBallPanel"); }
    void NextLevelButtonPressed(std::int32_t coin) { Note("NextLevelButtonPressed", std::to_string(coin)); }
    void EarnFallObjectSkin() { Note("EarnFallObjectSkin"); }
    void LoseFallObjectSkin() { Note("LoseFallObjectSkin"); }
    void OnLevelLoaded() override { Note("OnLevelLoaded"); }
    // The two overloads are noted under different names, so a signal routed to the wrong one fails
    // on the handler's name.
    void OpenLevelFinishedPopUpView(float progress) {
        Note("OpenLevelFinishedPopUpView(progress)", std::to_string(progress));
    }
    void OpenLevelFinishedPopUpView() { Note("OpenLevelFinishedPopUpView()"); }
    void CompleteTutorial() { Note("CompleteTutorial"); }
    void OnLevelSucceed(std::int32_t point, std::int32_t rate) override {
        Note("OnLevelSucceed", std::to_string(point) + "," + std::to_string(rate));
    }
    void OnLevelFail(std::int32_t point, std::int32_t rate) override {
        Note("OnLevelFail", std::to_string(point) + "," + std::to_string(rate));
    }
    void UseCoin(std::int32_t coin) { Note("UseCoin", std::to_string(coin)); }
    // The state is noted by its address, so the check passes for the very object the signal was
    // made with and fails for an equal copy.
    void UpgradeMass(game::FallObjectInitialState& state) { Note("UpgradeMass", Address(state)); }
    void UpgradeSpeed() { Note("UpgradeSpeed"); }
    void Income() { Note("Income"); }
    void StartGame(game::FallObjectInitialState& state) { Note("StartGame", Address(state)); }
    // Packs the three parts of the contact into one text. The x coordinate is cut to an integer so
    // that 3.0 reads "3", and the pieces are counted without being dereferenced, so null entries
    // will do.
    void Contact(const game::ContactSignal& s) {
        Note("Contact", std::to_string(s.GetCollapseRate()) + "," +
                            std::to_string(static_cast<int>(s.GetPosition().x)) + "," +
                            std::to_string(s.GetFreedPieces().size()));
    }
    void EnableProductOwnership(const game::EnableProductOwnershipSignal& s) {
        Note("EnableProductOwnership", std::to_string(s.ProductId));
    }
    void ChangeBallMaterial(const game::ChangeUsedFallObjectSignal& s) {
        Note("ChangeBallMaterial", std::to_string(s.ProductId));
    }
    void OnToggleShopPanel(const game::ToggleShopSignal& s) {
        Note("OnToggleShopPanel", s.IsActive ? "open" : "closed");
    }
    void OnChangedNumberOfAdsWatched(const game::NumberOfAdsWatchedChangedSignal& s) {
        Note("OnChangedNumberOfAdsWatched",
             std::to_string(s.ProductId) + "," + std::to_string(s.NumberOfAdsWatched));
    }

    // Static, so that the test can build the expected text from its own state object in the same
    // way as the handler does.
    static std::string Address(const game::FallObjectInitialState& state) {
        return std::to_string(reinterpret_cast<std::uintptr_t>(&state));
    }
};

// GoogleTest builds a new fixture object for each test, so the container, the bus and the recorder
// are not shared between tests.
class GameSignalRoutesTest : public ::testing::Test {
protected:
    GameSignalRoutesTest() {
        engine::InstallSignalBus(container);
        container.Bind<engine::SettingsStore>().FromInstance(store); // each handling is a transaction
        // A single instance is essential: the recorder that the routes call must be the one
        // resolved below, or the calls would be counted on an object the test never looks at.
        container.BindInterfacesAndSelfTo<RecordingMediator>().AsSingle();
        // The routes are made for the recorder's own type. Many of its handlers are not marked as
        // overrides, so calls bound to the base type could pass them by.
        game::InstallGameSignals<RecordingMediator>(container);
        bus = &container.Resolve<engine::SignalBus>();
        mediator = &container.Resolve<RecordingMediator>();
    }

    // Fires `signal` and expects one call, of `handler` alone, with `payload`.
    template <class S>
    void ExpectRoute(const S& signal, const std::string& handler, const std::string& payload = {}) {
        // Every route is checked by the same lines, so the handler's name in the trace is what
        // tells one failure from another.
        SCOPED_TRACE(handler);
        // Starts from an empty record, so the counts below belong to this one signal.
        mediator->calls.clear();
        mediator->payload.clear();
        bus->Fire(signal);
        // This must be an ASSERT, since the next lines read the first map entry and an empty map
        // has none. It leaves this helper alone, so the signals after it are still tried.
        ASSERT_EQ(mediator->calls.size(), 1u);
        EXPECT_EQ(mediator->calls.begin()->first, handler);
        EXPECT_EQ(mediator->calls.begin()->second, 1);
        EXPECT_EQ(mediator->payload, payload);
    }

    // Declaration order matters here: the folder must exist before the store takes its path, and
    // destruction runs in reverse, so the container goes before the store bound into it and the
    // folder goes last.
    testing_support::TempFolder dir{"routes"};
    engine::SettingsStore store{engine::SettingsStore::PathIn(dir.Path())};
    engine::Container container;
    // Both pointers refer to objects resolved from the container and are not deleted here.
    engine::SignalBus* bus = nullptr;
    RecordingMediator* mediator = nullptr;
    game::FallObjectInitialState state;
};

TEST_F(GameSignalRoutesTest, EachSignalReachesItsOneHandlerWithItsPayload) {
    ExpectRoute(game::CompleteSkinPiecesSignal{}, "CompleteSkinPieces");
    ExpectRoute(game::OpenLastChanceToEarnExtraBallPanelSignal{}, "OpenLastChanceToEarnExtraBallPanel");
    ExpectRoute(game::NextLevelButtonPressedSignal(475), "NextLevelButtonPressed", "475");
    ExpectRoute(game::EarnFallObjectSkinSignal{}, "EarnFallObjectSkin");
    ExpectRoute(game::LoseFallObjectSkinSignal{}, "LoseFallObjectSkin");
    ExpectRoute(game::LevelLoadedSignal{}, "OnLevelLoaded");
    ExpectRoute(game::OpenLevelFinishedPopUpViewSignal(0.25f), "OpenLevelFinishedPopUpView(progress)",
                std::to_string(0.25f));
    ExpectRoute(game::OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal{},
                "OpenLevelFinishedPopUpView()");
    ExpectRoute(game::CloseTutorialSignal{}, "CompleteTutorial");
    ExpectRoute(game::LevelFinishedSignal(480, 96), "OnLevelSucceed", "480,96");
    // A negative point and two different numbers make a lost sign or swapped arguments visible in
    // the text.
    ExpectRoute(game::LevelFailedSignal(-3, 7), "OnLevelFail", "-3,7");
    ExpectRoute(game::UseCoinSignal(50), "UseCoin", "50");
    // The signal is built from the fixture's state, which outlives the call, so its address can be
    // compared.
    ExpectRoute(game::UpgradeMassSignal(state), "UpgradeMass", RecordingMediator::Address(state));
    ExpectRoute(game::UpgradeSpeedSignal{}, "UpgradeSpeed");
    ExpectRoute(game::IncomeSignal{}, "Income");
    ExpectRoute(game::StartGameSignal(state), "StartGame", RecordingMediator::Address(state));
    // Rate 42, x of 3 and two null pieces give "42,3,2".
    ExpectRoute(game::ContactSignal(42, {3.0f, 0.0f, 0.0f}, {nullptr, nullptr}), "Contact", "42,3,2");
    game::EnableProductOwnershipSignal own;
    own.ProductId = 4;
    ExpectRoute(own, "EnableProductOwnership", "4");
    game::ChangeUsedFallObjectSignal change;
    change.ProductId = 6;
    ExpectRoute(change, "ChangeBallMaterial", "6");
    game::ToggleShopSignal toggle;
    toggle.IsActive = true;
    ExpectRoute(toggle, "OnToggleShopPanel", "open");
    game::NumberOfAdsWatchedChangedSignal ads;
    ads.ProductId = 3;
    ads.NumberOfAdsWatched = 2;
    ExpectRoute(ads, "OnChangedNumberOfAdsWatched", "3,2");
}

TEST_F(GameSignalRoutesTest, ThePopupSignalWithoutAProgressCarriesZero) {
    // Looks at the default-built signal itself; nothing is fired.
    EXPECT_EQ(game::OpenLevelFinishedPopUpViewSignal().SkinProgress, 0.0f);
}

} // namespace
