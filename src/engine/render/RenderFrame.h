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
#include "engine/render/RenderQuality.h"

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
    RenderQuality quality = RenderQuality::High;
    float exposure = 1.0f; // scales the linear light before tone mapping
};

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f}; // multiplies the material colour (particles fade with it)
    float shade = 0.5f;    // 0..1, this instance's place in its material's shade variation; 0.5 is none
    // Where the instance was first drawn: surface patterns (veins, grain) follow it from there, so
    // that held pieces continue each other's pattern and a falling piece keeps its own.
    glm::vec3 origin{0.0f};
    // The occlusion of each face corner worked out from a block's grid (see PieceOcclusion); 0 when
    // there is none (anything not held in a block).
    std::uint32_t occlusion[2] = {0, 0};
};

// Where the sun's shadow map looks from: an orthographic view along the light fitted around every
// shadow caster, down to the lowest of them.
struct ShadowView {
    bool enabled = false;
    glm::mat4 viewProjection{1.0f}; // world to the map's clip space
    float texelWorldSize = 0.0f;    // metres one texel of the map spans (for the depth bias)
    // The casters and the view are those of the map drawn last: a device that still has that map
    // need not draw it again.
    bool unchanged = false;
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
    ShadowView shadow;
    int shadowMapSize = 0; // texels along a side of the shadow map, 0 for no shadows
    // The environment metals reflect: the sky's colour at the zenith and at the horizon, and the
    // ground's (the widest flat lit surface drawn, else a grey).
    glm::vec3 skyZenith{0.22f, 0.42f, 0.85f};
    glm::vec3 skyHorizon{0.78f, 0.88f, 0.97f};
    glm::vec3 groundColor{0.45f, 0.47f, 0.45f};
    float groundHeight = 0.0f; // where pieces resting on the ground darken towards it
};

struct RenderStats {
    int sceneDrawCalls = 0;  // sky and batches
    int shadowDrawCalls = 0; // the casters' batches again, into the shadow map
    int uiDrawCalls = 0;
    int batches = 0;
    std::size_t instances = 0;
    // The GPU's time for the 3D part of a frame drawn a moment ago, from timer queries; negative
    // where the driver has none.
    double gpuMilliseconds = -1.0;
    [[nodiscard]] int DrawCalls() const { return sceneDrawCalls + shadowDrawCalls + uiDrawCalls; }
};

} // namespace engine
