#pragma once
// A material: how a sub-mesh is shaded, and its named colour and number properties. "_Color" is the
// main colour of lit and unlit materials; fog planes read "_FogColor"; the game may set any other
// name. Lit materials also read four numbers, each from 0 to 1 (every material starts with them):
//   "_Glossiness"      how smooth the surface is: a small, sharp highlight near 1, none near 0
//   "_Metallic"        1 for metals: no diffuse colour, the highlight and the surroundings'
//                      reflection tinted by "_Color"; 0 for stone, plastic and wood
//   "_ShadeVariation"  how much each drawn instance's shade differs from its neighbours' (a
//                      fixed value per renderer, so a moving piece keeps its shade)
//   "_EdgeDarkening"   how dark the edges of a box mesh get (Mesh::IsBox), so that the pieces of
//                      a block read as pieces
// and a surface pattern drawn over the colour from noise (0 when not set):
//   "_Pattern"         0 none, 1 stone grain, 2 marble veins
//   "_PatternStrength" 0 to 1, how strongly the pattern marks the colour
//   "_PatternScale"    metres, the size of the pattern's features
// Metals want "_Metallic" 1 and "_Glossiness" about 0.4 (iron) to 0.8 (polished gold); stone
// about 0.1, polished stone 0.6 with "_Metallic" 0.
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
    static constexpr const char* GLOSSINESS = "_Glossiness";
    static constexpr const char* METALLIC = "_Metallic";
    static constexpr const char* SHADE_VARIATION = "_ShadeVariation";
    static constexpr const char* EDGE_DARKENING = "_EdgeDarkening";
    static constexpr const char* PATTERN = "_Pattern";
    static constexpr const char* PATTERN_STRENGTH = "_PatternStrength";
    static constexpr const char* PATTERN_SCALE = "_PatternScale";
    static constexpr float PATTERN_NONE = 0.0f;
    static constexpr float PATTERN_GRAIN = 1.0f;
    static constexpr float PATTERN_VEINS = 2.0f;
    static constexpr float DEFAULT_GLOSSINESS = 0.2f;
    static constexpr float DEFAULT_SHADE_VARIATION = 0.07f;
    static constexpr float DEFAULT_EDGE_DARKENING = 0.3f;

    explicit Material(std::string name = "Material", MaterialShader shader = MaterialShader::Lit,
                      glm::vec4 color = glm::vec4(1.0f));

    [[nodiscard]] const std::string& GetName() const { return _name; }
    [[nodiscard]] MaterialShader GetShader() const { return _shader; }

    [[nodiscard]] bool HasColor(std::string_view property) const;
    // The named colour; white when the material has no such property.
    [[nodiscard]] glm::vec4 GetColor(std::string_view property = COLOR) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    void SetColor(const glm::vec4& color) { SetColor(COLOR, color); }

    [[nodiscard]] bool HasFloat(std::string_view property) const;
    // The named number; 0 when the material has no such property.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    // The colour the shader draws with: "_FogColor" for fog planes, "_Color" otherwise.
    [[nodiscard]] glm::vec4 GetMainColor() const;
    // Blended (drawn after opaque materials): fog planes, and any main colour with alpha below 1.
    [[nodiscard]] bool IsTransparent() const;

private:
    std::string _name;
    MaterialShader _shader = MaterialShader::Lit;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
};

using MaterialRef = std::shared_ptr<Material>;

} // namespace engine
