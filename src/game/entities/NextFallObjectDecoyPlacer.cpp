/*
 * Places no decoy, whatever levels are passed, and reports a value-initialised vector as the first
 * position.
 */
#include "game/entities/NextFallObjectDecoyPlacer.h"

namespace game {

void NextFallObjectDecoyPlacer::Inject(engine::Injector&) {}
void NextFallObjectDecoyPlacer::PlaceDecoy(const std::vector<Level>&) {}
glm::vec3 NextFallObjectDecoyPlacer::GetFirstDecoyTransform() const {
    return {};
}

} // namespace game
