#pragma once
// The notice a player sees while progress cannot be saved: a strip across the top of the screen,
// above every canvas, that stays from the first failed save until a save works again. Kept in the
// persistent scene, so it holds across level loads; built at a frame's end, never mid-scene.

#include "engine/EngineSystem.h"
#include "engine/storage/SettingsStore.h"

namespace engine {
class Engine;
class Localization;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class SaveProblemNotice : public engine::EngineSystem {
public:
    static constexpr const char* OBJECT_NAME = "SaveProblemNotice";
    static constexpr const char* TERM_DISK_FULL = "save_failed_disk_full";
    static constexpr const char* TERM_DISK_ERROR = "save_failed_disk_error";
    static constexpr int SORTING_ORDER = 1100; // above the ad panel too

    SaveProblemNotice(engine::Engine& engine, const engine::SettingsStore& store,
                      const engine::Localization& localization);

    void LateFrame() override;

    // The text shown now; empty while saving works.
    [[nodiscard]] std::string GetShownText() const;

private:
    void Build();

    engine::Engine* _engine;
    const engine::SettingsStore* _store;
    const engine::Localization* _localization;
    engine::SceneObject* _notice = nullptr;
    engine::Text* _text = nullptr;
    engine::SettingsStore::SaveProblem _shown = engine::SettingsStore::SaveProblem::None;
};

} // namespace game
