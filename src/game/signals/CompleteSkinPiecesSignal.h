#pragma once

namespace game {

// The skin being collected is complete.
struct CompleteSkinPiecesSignal {};

} // namespace game
