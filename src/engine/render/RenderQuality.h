#pragma once
// How much the GPU does per frame, and the default where the player chose none.
//   Low     no shadows, no occlusion, no smoothing: the cost of a plain lit shader
//   Medium  a soft sun shadow map, occlusion of piece faces, no smoothing
//   High    a finer shadow map with wider filtering, occlusion, multisampled edges

#include <optional>
#include <string_view>

namespace engine {

enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

// "low", "medium" or "high"; nullopt for anything else.
[[nodiscard]] std::optional<RenderQuality> RenderQualityFromName(std::string_view name);
[[nodiscard]] const char* RenderQualityName(RenderQuality quality);

// High, or Medium for a GPU whose name (GL_RENDERER) marks a software or weak renderer.
[[nodiscard]] RenderQuality DefaultRenderQuality(std::string_view rendererName);

} // namespace engine
