#pragma once
// Builds the upgrade market on the game view (portrait, laid out for 540 x 960): three
// round-cornered cards side by side above the bottom row, "UpgradeMassButton", "SpeedButton" and
// "IncomeButton", each with its icon, name, level ("MassLevelText", "SpeedLevelText",
// "IncomeLevelText") and a price strip with the coin icon ("MassPriceText", ...), or in its place
// the video offer ("MassAdArea", ...); a dimmed overlay per card ("MassDimmed", ...) and a badge
// once its video has paid. Above the cards the "TAP TO PLAY" hint. The market is the object
// "Market", a child of the game view, so it goes when the view closes at a level's end.

namespace engine {
class Container;
class SceneObject;
} // namespace engine

namespace game {

class MarketButtonController;

// Creates the market under `gameViewObject` and binds MarketButtonController in `container`.
// Texts come from the project's term tables when bound.
MarketButtonController& BuildMarket(engine::Container& container, engine::SceneObject& gameViewObject);

} // namespace game
