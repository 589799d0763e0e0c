/*
 * Stores a material's properties in two maps keyed by name, one for colours and one for numbers.
 * Reading an absent name gives a fallback and adds nothing; setting one creates it.
 */
#include "engine/render/Material.h"

#include <utility>

namespace engine {

Material::Material(std::string name, MaterialShader shader, glm::vec4 color)
    : _name(std::move(name)), _shader(shader) {
    // The colour goes under the name that GetMainColor reads for this shader, so a new fog plane
    // has no "_Color" and GetColor() on it gives white.
    _colors[shader == MaterialShader::FogPlane ? FOG_COLOR : COLOR] = color;
    _floats[GLOSSINESS] = DEFAULT_GLOSSINESS;
    _floats[METALLIC] = 0.0f;
    _floats[SHADE_VARIATION] = DEFAULT_SHADE_VARIATION;
    _floats[EDGE_DARKENING] = DEFAULT_EDGE_DARKENING;
}

bool Material::HasFloat(std::string_view property) const {
    return _floats.find(property) != _floats.end();
}

float Material::GetFloat(std::string_view property) const {
    auto it = _floats.find(property);
    return it != _floats.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    // The maps compare with std::less<>, so looking up a string_view builds no std::string; only a
    // new name allocates its key.
    auto it = _floats.find(property);
    if (it != _floats.end()) {
        it->second = value;
    } else {
        _floats.emplace(std::string(property), value);
    }
}

bool Material::HasColor(std::string_view property) const {
    return _colors.find(property) != _colors.end();
}

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = _colors.find(property);
    return it != _colors.end() ? it->second : glm::vec4(1.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    auto it = _colors.find(property);
    if (it != _colors.end()) {
        it->second = color;
    } else {
        _colors.emplace(std::string(property), color);
    }
}

glm::vec4 Material::GetMainColor() const {
    return GetColor(_shader == MaterialShader::FogPlane ? FOG_COLOR : COLOR);
}

bool Material::IsTransparent() const {
    // The small margin keeps an alpha just short of 1, say 0.9995 after rounding, in the opaque
    // group.
    return _shader == MaterialShader::FogPlane || GetMainColor().a < 0.999f;
}

} // namespace engine
