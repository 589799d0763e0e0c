/*
 * Updating the slider has no effect, whatever value is passed.
 */
#include "game/entities/ProgressBar.h"

namespace game {

void ProgressBar::Inject(engine::Injector&) {}
void ProgressBar::UpdateSlider(float) {}

} // namespace game
