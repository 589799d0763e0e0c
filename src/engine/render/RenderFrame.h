#pragma once
// What one frame draws, worked out on the CPU: the camera, the light, the sky and the batches of
// instances. The renderer builds it (headless too, for tests and benchmarks); a device draws it.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Gradient.h"

namespace engine {

class Mesh;
class Material;

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};
};

struct RenderSettings {
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f}; // behind everything when there is no sky
    glm::vec3 ambientColor{0.42f, 0.44f, 0.5f};
    bool fogEnabled = false; // distance fog on lit materials
    glm::vec4 fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
};

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f}; // multiplies the material colour (particles fade with it)
    float shade = 0.5f;    // 0..1, this instance's place in its material's shade variation; 0.5 is none
};

// Everything drawn with one mesh, one sub-mesh and one material: one instanced draw call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;
    bool transparent = false;
    std::vector<InstanceData> instances;
};

struct RenderFrame {
    CameraView camera;
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f}; // towards where the light goes, normalised
    glm::vec3 lightColor{1.0f};
    RenderSettings settings;
    std::optional<Gradient> sky;
    std::vector<const DrawBatch*> batches; // opaque ones first, then transparent ones; owned by the renderer
    std::size_t instanceCount = 0;
};

struct RenderStats {
    int sceneDrawCalls = 0; // sky and batches
    int uiDrawCalls = 0;
    int batches = 0;
    std::size_t instances = 0;
    [[nodiscard]] int DrawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

} // namespace engine
