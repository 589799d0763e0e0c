#include "game/scenes/GamePlayObjects.h"

namespace game {

GamePlayThemes GamePlayThemes::Default() {
    return {};
}

GamePlayObjects AddGamePlayObjects(engine::Scene&, const GamePlayWorld&, const Setting&,
                                   const GamePlayThemes&) {
    return {};
}

void BindGamePlayObjects(engine::Container&, const GamePlayObjects&) {}

} // namespace game
