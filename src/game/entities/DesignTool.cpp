/*
 * Neither injection nor running a design for a level does anything.
 */
#include "game/entities/DesignTool.h"

namespace game {

void DesignTool::Inject(engine::Injector&) {}
void DesignTool::RunDesign(const Level&) {}

} // namespace game
