#pragma once
// A material: how a sub-mesh is shaded, and its named colour properties. "_Color" is the main
// colour of lit and unlit materials; fog planes read "_FogColor"; the game may set any other name.
// Renderers share materials: changing one recolours everything that uses it. Copy one
// (std::make_shared<Material>(*shared)) to change a single renderer.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

enum class MaterialShader {
    Lit,     // the directional light, ambient light and distance fog
    Unlit,   // flat colour
    FogPlane // flat "_FogColor" faded by the mesh's vertex alpha; drawn blended, after opaque ones
};

class Material {
public:
    static constexpr const char* COLOR = "_Color";
    static constexpr const char* FOG_COLOR = "_FogColor";

    explicit Material(std::string name = "Material", MaterialShader shader = MaterialShader::Lit,
                      glm::vec4 color = glm::vec4(1.0f));

    [[nodiscard]] const std::string& GetName() const { return _name; }
    [[nodiscard]] MaterialShader GetShader() const { return _shader; }

    [[nodiscard]] bool HasColor(std::string_view property) const;
    // The named colour; white when the material has no such property.
    [[nodiscard]] glm::vec4 GetColor(std::string_view property = COLOR) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    void SetColor(const glm::vec4& color) { SetColor(COLOR, color); }

    // The colour the shader draws with: "_FogColor" for fog planes, "_Color" otherwise.
    [[nodiscard]] glm::vec4 GetMainColor() const;
    // Blended (drawn after opaque materials): fog planes, and any main colour with alpha below 1.
    [[nodiscard]] bool IsTransparent() const;

private:
    std::string _name;
    MaterialShader _shader = MaterialShader::Lit;
    std::map<std::string, glm::vec4, std::less<>> _colors;
};

using MaterialRef = std::shared_ptr<Material>;

} // namespace engine
