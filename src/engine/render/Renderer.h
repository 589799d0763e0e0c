#pragma once
// The renderer: keeps the enabled mesh renderers and particle systems, and every frame gathers
// them into batches by mesh, sub-mesh and material (RenderFrame) for the device to draw instanced.
// Headless there is no device: Render does nothing, while BuildFrame still works for tests and
// benchmarks. The camera is the active scene camera (see engine::Camera); the first enabled Light
// and GradientSky light the scene and fill the background.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/EngineSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Engine;
class MeshRenderer;
class Camera;
class ParticleSystem;
class Light;
class GradientSky;
class Mesh;
class Material;
class Transform;

class Renderer : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RenderSettings settings;

    // Windowed runs attach the GL device after the window opened. Unless a quality was chosen
    // (SetQuality), the device sets it: the engine's defaultRenderQuality, else one for its GPU.
    void AttachDevice(std::unique_ptr<RenderDevice> device);
    // The player's (or the command line's) choice; it holds over any default.
    void SetQuality(RenderQuality quality);
    [[nodiscard]] RenderQuality GetQuality() const { return settings.quality; }
    [[nodiscard]] bool HasDevice() const { return _device != nullptr; }
    // Waits for the GPU to finish the frames drawn so far (none headless).
    void FinishGpu();

    // Gathers this frame's batches (CPU only).
    const RenderFrame& BuildFrame();
    // What the last drawn (or built) frame cost.
    [[nodiscard]] const RenderStats& GetStats() const { return _stats; }

    // Writes the last drawn frame as a PNG; false with `error` set when there is none or the
    // file cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

    // Keeps the scene camera's screen size in step with the screen (headless too, for ray casts).
    void LateFrame() override;
    void Render() override;

    // The camera drawn through: the one on the virtual camera brain's object, else the first enabled
    // camera on a root object of the active scene (one tagged "MainCamera" first); null for none,
    // when a fixed view from above the origin is used.
    [[nodiscard]] Camera* FindSceneCamera() const;

    // Registration by the components themselves (OnEnable / OnDisable).
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(GradientSky& sky);
    void Remove(GradientSky& sky);
    [[nodiscard]] std::size_t GetRendererCount() const { return _renderers.size(); }

private:
    struct BatchKey {
        std::uint64_t mesh = 0;
        std::uint32_t subMesh = 0;
        const void* material = nullptr;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };

    // The renderer's world matrix, as its transform keeps it; fixes the renderer's shade where it
    // is first drawn.
    const glm::mat4& WorldMatrixOf(MeshRenderer& renderer);
    [[nodiscard]] CameraView FindCamera();
    void FindLightAndSky();
    DrawBatch& BatchFor(const Mesh& mesh, std::uint32_t subMesh, const Material& material);
    // The environment (sky, ground) and the sun's shadow view, from the gathered batches.
    void FindEnvironment();
    void FitShadow();

    Engine* _engine;
    std::unique_ptr<RenderDevice> _device;
    bool _qualityChosen = false;
    std::vector<MeshRenderer*> _renderers;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<Light*> _lights;
    std::vector<GradientSky*> _skies;
    std::shared_ptr<const Mesh> _particleMesh;
    std::shared_ptr<Material> _particleMaterial;
    std::size_t _batchesUsed = 0;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> _batchIndex;
    std::vector<DrawBatch> _batchPool; // kept across frames so instance arrays keep their memory
    RenderFrame _frame;
    RenderStats _stats;
    // The shadow map last asked for: its casters' digest and view, and whether the frame before
    // asked for a new one (while things move the map follows every second frame).
    std::uint64_t _shadowDigest = 0;
    ShadowView _shadowDrawn;
    bool _shadowRedrawnLastFrame = false;
};

} // namespace engine
