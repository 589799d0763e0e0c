#pragma once
// The game scene's ad pieces: the run's countdown service (the live one, or a new one that keeps
// itself across loads from its first frame on), the AdInfoView message panel on a canvas of its
// own above the popups, and the AdManager, bound in the scene's container for those who take it.

namespace engine {
class Container;
class Scene;
} // namespace engine

namespace game {

class AdManager;

inline constexpr int AD_INFO_SORTING_ORDER = 20; // above the popup canvas
inline constexpr const char* AD_INFO_OK_BUTTON_NAME = "AdInfoOkButton";

AdManager& AddAdObjects(engine::Scene& scene, engine::Container& container);

} // namespace game
