/*
 * Both readers give back an empty catalogue whatever they are passed, and RegisterAll registers
 * nothing and returns an empty list; TemplatePath alone computes its result, "Balls/" plus the
 * name.
 */
#include "game/entities/BallCatalogue.h"

namespace game {

BallCatalogue BallCatalogue::FromJson(const nlohmann::json&, const std::string&) {
    return {};
}
BallCatalogue BallCatalogue::Load(engine::Resources&) {
    return {};
}
std::string BallCatalogue::TemplatePath(const std::string& name) {
    return "Balls/" + name;
}
engine::ObjectTemplate BallCatalogue::MakeTemplate(const BallDefinition&, const Setting&) {
    return {};
}
std::vector<FallObjectData> BallCatalogue::RegisterAll(engine::Resources&, const Setting&) const {
    return {};
}

} // namespace game
