/*
 * Binds the level loader together with the table, restart entry and table name it works from,
 * which SetLevelTable supplies as scene data.
 */
#include "game/flow/LevelLoaderSystemInstaller.h"

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/signals/LevelLoadedSignal.h"

namespace game {

void LevelLoaderSystemInstaller::InstallBindings() {
    auto& container = GetContainer();
    container.Resolve<engine::SignalBus>().DeclareSignal<LevelLoadedSignal>();
    container.BindInterfacesAndSelfTo<LevelLoaderSystem>().AsSingle().NonLazy();
    container.Bind<LevelPaths>()
        .FromInstance(_levelPathsByIndex)
        .AsSingle()
        .WhenInjectedInto<LevelLoaderSystem>();
    // Plain integers and strings could be asked for by other classes too, so the condition keeps
    // these values from answering them.
    container.Bind<std::int32_t>()
        .FromInstance(_restartLevelIndex)
        .AsSingle()
        .WhenInjectedInto<LevelLoaderSystem>();
    container.Bind<std::string>()
        .WithId(LevelLoaderSystem::TABLE_NAME_ID)
        .FromInstance(_tableName)
        .AsSingle()
        .WhenInjectedInto<LevelLoaderSystem>();
}

// Replaces all three values together. Without this call the table stays empty, and the loader's
// Initialize throws.
void LevelLoaderSystemInstaller::SetLevelTable(LevelPaths levelPathsByIndex, std::int32_t restartLevelIndex,
                                               std::string tableName) {
    _levelPathsByIndex = std::move(levelPathsByIndex);
    _restartLevelIndex = restartLevelIndex;
    _tableName = std::move(tableName);
}

} // namespace game
