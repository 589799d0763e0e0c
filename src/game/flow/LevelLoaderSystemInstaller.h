#pragma once
// The level loader's installer on the game scene: declares LevelLoadedSignal (its route is made
// by GameSceneInstaller), binds LevelLoaderSystem, made at once so that its Initialize chooses the
// level, and gives it the table and the restart entry, both seen by the loader only.

#include <cstdint>
#include <string>

#include "engine/di/Installer.h"
#include "game/flow/LevelLoaderSystem.h"

namespace game {

class LevelLoaderSystemInstaller : public engine::ComponentInstaller {
public:
    using LevelPaths = LevelLoaderSystem::LevelPaths;

    void InstallBindings() override;

    // -- scene data
    // `tableName` names the table (its file) in the loader's error messages.
    void SetLevelTable(LevelPaths levelPathsByIndex, std::int32_t restartLevelIndex, std::string tableName);
    [[nodiscard]] const LevelPaths& GetLevelPathsByIndex() const { return _levelPathsByIndex; }
    [[nodiscard]] std::int32_t GetRestartLevelIndex() const { return _restartLevelIndex; }

private:
    std::int32_t _restartLevelIndex = 2;
    LevelPaths _levelPathsByIndex;
    std::string _tableName = "the level table";
};

} // namespace game
