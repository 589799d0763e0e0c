/*
 * Gathers the registered scene components into one RenderFrame and passes it to the device, if
 * there is one. BuildFrame sorts mesh renderers and particles into pooled batches, lists the
 * opaque ones before the transparent ones, then derives the environment and the shadow view from
 * that list. Render builds a frame, has it drawn and merges the device's counts into the
 * statistics. The batch pool, the frame and the shadow state live on between frames, so the
 * returned frame is overwritten by the next build.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stb/stb_image_write.h>

#include "engine/Engine.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// A renderer's place in its material's shade variation, from where it is first drawn: pieces side
// by side differ, and a piece keeps its shade as it falls.
float ShadeFor(const glm::vec3& position) {
    // Positions are hashed by cells a sixteenth of a unit wide, so 0.5 falls in cell 8 and tiny
    // differences within a cell give the same shade. Floor keeps the cells even across zero, where
    // a plain cast would merge two of them.
    const glm::ivec3 cell(glm::floor(position * 16.0f));
    std::uint32_t h = static_cast<std::uint32_t>(cell.x) * 73856093u ^
                      static_cast<std::uint32_t>(cell.y) * 19349663u ^
                      static_cast<std::uint32_t>(cell.z) * 83492791u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, and a float holds
    // 24 bits exactly.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Keeps registration order, as std::erase does on removal. FindLightAndSky relies on that order,
// since the first enabled entry wins. The search is linear, unlike the slot scheme used for mesh
// renderers.
template <class T> void AddUnique(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

} // namespace

std::size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.mesh);
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<std::uint32_t>()(k.subMesh) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

Renderer::Renderer(Engine& engine)
    : _engine(&engine), _particleMesh(meshes::MakeBox()),
      _particleMaterial(std::make_shared<Material>("Particle", MaterialShader::Unlit)) {}

Renderer::~Renderer() = default;

void Renderer::AttachDevice(std::unique_ptr<RenderDevice> device) {
    _device = std::move(device);
    // A quality set through SetQuality before the device arrives survives this; otherwise the
    // platform's default goes before the guess from the GPU's name.
    if (_device && !_qualityChosen) {
        const auto& platform = _engine->GetOptions().defaultRenderQuality;
        settings.quality = platform ? *platform : DefaultRenderQuality(_device->GetRendererName());
    }
}

void Renderer::FinishGpu() {
    if (_device) {
        _device->Finish();
    }
}

void Renderer::SetQuality(RenderQuality quality) {
    settings.quality = quality;
    _qualityChosen = true;
}

void Renderer::Add(MeshRenderer& renderer) {
    // The stored slot lets Remove work without a search. There is no check for duplicates: a
    // renderer must be added once only, since it can remember just one slot.
    renderer._slot = _renderers.size();
    _renderers.push_back(&renderer);
}

void Renderer::Remove(MeshRenderer& renderer) {
    // Swap with the last one: thousands of pieces come and go, and order does not matter here.
    const std::size_t slot = renderer._slot;
    // After a removal the old slot is past the end or holds another renderer, so removing twice
    // does nothing.
    if (slot >= _renderers.size() || _renderers[slot] != &renderer) {
        return;
    }
    _renderers[slot] = _renderers.back();
    // The moved renderer must learn its new slot, or its own removal would fail the check above.
    // When the removed one is already last, both assignments change nothing.
    _renderers[slot]->_slot = slot;
    _renderers.pop_back();
}

void Renderer::Add(ParticleSystem& system) {
    AddUnique(_particleSystems, system);
}
void Renderer::Remove(ParticleSystem& system) {
    std::erase(_particleSystems, &system);
}
void Renderer::Add(Light& light) {
    AddUnique(_lights, light);
}
void Renderer::Remove(Light& light) {
    std::erase(_lights, &light);
}
void Renderer::Add(GradientSky& sky) {
    AddUnique(_skies, sky);
}
void Renderer::Remove(GradientSky& sky) {
    std::erase(_skies, &sky);
}

// Finds this frame's batch for the key or takes the next one from the pool. The reference holds
// only until the next call, because growing the pool can move every batch.
DrawBatch& Renderer::BatchFor(const Mesh& mesh, std::uint32_t subMesh, const Material& material) {
    const BatchKey key{mesh.GetId(), subMesh, &material};
    auto it = _batchIndex.find(key);
    if (it != _batchIndex.end()) {
        return _batchPool[it->second];
    }
    if (_batchesUsed == _batchPool.size()) {
        _batchPool.emplace_back();
    }
    DrawBatch& batch = _batchPool[_batchesUsed];
    batch.mesh = &mesh;
    batch.subMesh = subMesh;
    batch.material = &material;
    // Set afresh for each frame, since BuildFrame may turn the flag on for fading particles and
    // pool entries are reused for other keys.
    batch.transparent = material.IsTransparent();
    // Clearing drops last frame's instances but keeps the array's capacity.
    batch.instances.clear();
    _batchIndex.emplace(key, _batchesUsed);
    ++_batchesUsed;
    return batch;
}

const glm::mat4& Renderer::WorldMatrixOf(MeshRenderer& renderer) {
    // The transform keeps its world matrix until it or an ancestor changes.
    const glm::mat4& world = renderer.GetTransform().GetLocalToWorldMatrix();
    // The first draw fixes shade, pattern origin and anchor together, so BuildFrame must call this
    // before it reads those fields. The anchor is the local position: moving a parent leaves the
    // occlusion alone, while a change of the piece's own local position clears it for good.
    if (!renderer._shaded) {
        renderer._shade = ShadeFor(glm::vec3(world[3]));
        renderer._origin = glm::vec3(world[3]);
        renderer._anchor = renderer.GetTransform().GetLocalPosition();
        renderer._shaded = true;
    } else if (renderer._occlusion[1] != 0u &&
               renderer.GetTransform().GetLocalPosition() != renderer._anchor) {
        renderer._occlusion = {0u, 0u}; // freed from its block: its neighbours no longer shade it
    }
    return world;
}

void Renderer::FindLightAndSky() {
    // These defaults stand when no light is enabled, so the shadow fit always has a direction to
    // work with.
    _frame.lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.45f));
    _frame.lightColor = glm::vec3(1.0f);
    for (const Light* light : _lights) {
        if (light->IsActiveAndEnabled()) {
            _frame.lightDirection = glm::normalize(light->GetTransform().Forward());
            _frame.lightColor = light->color * light->intensity;
            break;
        }
    }
    _frame.sky.reset();
    for (const GradientSky* sky : _skies) {
        if (sky->IsActiveAndEnabled()) {
            _frame.sky = sky->GetGradient();
            break;
        }
    }
}

// The order of steps matters: billboards need the camera, the environment needs the finished batch
// list, and the shadow fit needs both the light and the ground height.
const RenderFrame& Renderer::BuildFrame() {
    _frame.camera = FindCamera();
    _frame.settings = settings;
    FindLightAndSky();
    _batchIndex.clear();
    _batchesUsed = 0;

    for (MeshRenderer* renderer : _renderers) {
        const MeshFilter* filter = renderer->GetMeshFilter();
        const Mesh* mesh = filter != nullptr ? filter->GetMesh().get() : nullptr;
        const auto& materials = renderer->GetMaterials();
        const auto subCount = mesh != nullptr ? static_cast<std::uint32_t>(mesh->GetSubMeshes().size()) : 0u;
        if (subCount == 0 || materials.empty()) {
            continue; // nothing to draw (a mesh left without sub-meshes has no indices to draw)
        }
        const glm::mat4& model = WorldMatrixOf(*renderer);
        for (std::size_t i = 0; i < materials.size(); ++i) {
            if (!materials[i]) {
                continue;
            }
            // Surplus materials draw the last sub-mesh again: three materials on two sub-meshes
            // draw 0, 1, 1. With fewer materials than sub-meshes, the remaining sub-meshes are not
            // drawn.
            const std::uint32_t sub = std::min(static_cast<std::uint32_t>(i), subCount - 1);
            BatchFor(*mesh, sub, *materials[i])
                .instances.push_back({model,
                                      glm::vec4(1.0f),
                                      renderer->_shade,
                                      renderer->_origin,
                                      {renderer->_occlusion[0], renderer->_occlusion[1]}});
        }
    }

    // The camera's turn: billboards take it, so that their x-y plane faces the view.
    const glm::mat4 facing(glm::transpose(glm::mat3(_frame.camera.view)));
    for (const ParticleSystem* system : _particleSystems) {
        if (system->GetParticleCount() == 0) {
            continue;
        }
        const Mesh& mesh = system->mesh ? *system->mesh : *_particleMesh;
        const Material& material = system->material ? *system->material : *_particleMaterial;
        DrawBatch& batch = BatchFor(mesh, 0, material);
        // The flag covers the whole batch, so mesh renderers sharing this mesh, sub-mesh and
        // material move to the transparent pass too.
        batch.transparent = batch.transparent || system->fadeOverLifetime;
        for (const Particle& p : system->GetParticles()) {
            // A particle without a positive lifetime counts as fully aged, which also avoids
            // dividing by zero.
            const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            // Shrinking and growing multiply. With size 2, growOverLifetime 1 and life 0.5, growth
            // alone gives 3, and shrinking as well gives 1.5.
            const float size = p.size * (system->shrinkOverLifetime ? 1.0f - life : 1.0f) *
                               (1.0f + system->growOverLifetime * life);
            glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position);
            if (system->billboard) {
                model *= facing; // spun only within the view's plane
                model = glm::rotate(model, glm::radians(p.angle), glm::vec3(0.0f, 0.0f, 1.0f));
            } else {
                model = glm::rotate(model, glm::radians(p.angle), p.rotationAxis);
            }
            // Scale is multiplied in last and so acts on the vertices first: the mesh is sized and
            // turned about its own origin before it is moved into place.
            model = glm::scale(model, glm::vec3(size));
            glm::vec4 color = p.color;
            if (system->fadeOverLifetime) {
                color.a *= 1.0f - life;
            }
            // Shade 0.5 means no variation, and the omitted occlusion stays zero.
            batch.instances.push_back({model, color, 0.5f, p.position});
        }
    }

    // Pointers into the pool are collected only now, when it can no longer grow during this frame.
    // The next build may move or refill the batches behind them.
    _frame.batches.clear();
    _frame.instanceCount = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < _batchesUsed; ++i) {
            const DrawBatch& batch = _batchPool[i];
            if (batch.transparent == (pass == 1) && !batch.instances.empty()) {
                _frame.batches.push_back(&batch);
                _frame.instanceCount += batch.instances.size();
            }
        }
    }
    FindEnvironment();
    FitShadow();
    // Without a device these counts stand as they are, with shadow and UI calls at 0 and the GPU
    // time negative. Render replaces the draw calls with the device's own.
    _stats = {};
    _stats.batches = static_cast<int>(_frame.batches.size());
    _stats.instances = _frame.instanceCount;
    _stats.sceneDrawCalls = _stats.batches + (_frame.sky ? 1 : 0);
    return _frame;
}

void Renderer::FindEnvironment() {
    if (_frame.sky && !_frame.sky->GetKeys().empty()) {
        // The gradient's first key is taken as the horizon and its last as the zenith.
        _frame.skyHorizon = glm::vec3(_frame.sky->GetKeys().front().color);
        _frame.skyZenith = glm::vec3(_frame.sky->GetKeys().back().color);
    } else {
        _frame.skyHorizon = glm::vec3(_frame.camera.clearColor) * 1.2f;
        _frame.skyZenith = glm::vec3(_frame.camera.clearColor);
    }
    // The ground is the widest flat opaque lit surface: metals mirror its colour below the horizon.
    float widest = 0.0f;
    _frame.groundColor = glm::vec3(0.45f, 0.47f, 0.45f);
    _frame.groundHeight = 0.0f;
    for (const DrawBatch* batch : _frame.batches) {
        const Bounds& bounds = batch->mesh->GetBounds();
        const glm::vec3 size = bounds.Size();
        // Flat means a height of at most a thousandth of the longer side: a 50 by 50 mesh may be
        // 0.05 high. This is measured on the mesh's own bounds, before the instance's transform.
        if (batch->transparent || batch->mesh->IsClosed() ||
            batch->material->GetShader() != MaterialShader::Lit ||
            size.y > 1e-3f * std::max(size.x, size.z)) {
            continue;
        }
        for (const InstanceData& instance : batch->instances) {
            // The lengths of the first and third columns are the x and z scales, so a 10 by 10
            // mesh scaled by 2 and 3 counts as 600.
            const float area = size.x * size.z * glm::length(glm::vec3(instance.model[0])) *
                               glm::length(glm::vec3(instance.model[2]));
            // Being strictly greater keeps the first of equal surfaces, and a surface of zero area
            // never replaces the default ground.
            if (area > widest) {
                widest = area;
                _frame.groundColor = glm::vec3(batch->material->GetMainColor());
                _frame.groundHeight = (instance.model * glm::vec4(bounds.Center(), 1.0f)).y;
            }
        }
    }
}

// Fits an orthographic view around the casters, then decides whether the device must draw a new
// map or can keep the last one.
void Renderer::FitShadow() {
    static constexpr int MAP_SIZE[] = {0, 512, 1024};
    // The enum's value is the index: Low 0, Medium 512, High 1024. A new quality level needs its
    // own entry here.
    _frame.shadowMapSize = MAP_SIZE[static_cast<int>(settings.quality)];
    _frame.shadow = {};
    if (_frame.shadowMapSize == 0) {
        // Forgetting the last view makes the first frame after shadows return draw a new map,
        // since both ways of reusing one require it to be enabled.
        _shadowDrawn = {};
        return;
    }
    // The casters: every opaque closed mesh (pieces, balls, debris). Flat meshes only receive.
    glm::vec3 low(std::numeric_limits<float>::max());
    // The bounds start inside out, so the first caster sets them, and if there is none the
    // comparison after the loop fails.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    // A digest of everything the map shows, so that a set at rest draws its map once.
    std::uint64_t digest = 1469598103934665603ull;
    // The result depends on the order of the bytes, so casters that merely change places also
    // count as a change.
    const auto mix = [&digest](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) {
            digest = (digest ^ p[i]) * 1099511628211ull;
        }
    };
    mix(&_frame.lightDirection, sizeof(_frame.lightDirection));
    mix(&_frame.shadowMapSize, sizeof(_frame.shadowMapSize));
    for (const DrawBatch* batch : _frame.batches) {
        if (batch->transparent || !batch->mesh->IsClosed()) {
            continue;
        }
        const std::uint64_t mesh = batch->mesh->GetId();
        mix(&mesh, sizeof(mesh));
        const Bounds& bounds = batch->mesh->GetBounds();
        const glm::vec3 centre = bounds.Center();
        // Half the diagonal is the radius of a sphere around the mesh's box, which holds however
        // the instance is turned. A unit cube gives about 0.87, and about 1.73 when scaled by 2.
        const float radius = glm::length(bounds.Size()) * 0.5f;
        for (const InstanceData& instance : batch->instances) {
            const glm::vec3 at(instance.model * glm::vec4(centre, 1.0f));
            const float reach = radius * std::max({glm::length(glm::vec3(instance.model[0])),
                                                   glm::length(glm::vec3(instance.model[1])),
                                                   glm::length(glm::vec3(instance.model[2]))});
            low = glm::min(low, at - reach);
            high = glm::max(high, at + reach);
            mix(&instance.model, sizeof(instance.model));
        }
    }
    if (!glm::all(glm::lessThanEqual(low, high))) {
        return; // nothing casts
    }
    // Pieces thrown far away would spread the map's texels thin: it keeps to the pile around the
    // set, and what flies beyond casts no shadow.
    static constexpr float MAX_HALF_EXTENT = 40.0f;
    const glm::vec3 middle = (low + high) * 0.5f;
    // Casters from x = 0 to 200 have their middle at 100 and are cut to 60 to 140. The middle is
    // taken before either side is cut, so both are measured from the same point.
    low = glm::max(low, middle - MAX_HALF_EXTENT);
    high = glm::min(high, middle + MAX_HALF_EXTENT);
    // Lowered after the cut, so that the ground below the pile stays inside the view however far
    // down it is.
    low.y = std::min(low.y, _frame.groundHeight);

    const glm::vec3 direction = glm::normalize(_frame.lightDirection);
    // A light almost parallel to the y axis would leave lookAt without a usable sideways
    // direction, so z serves as up there.
    const glm::vec3 up =
        std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 centre = (low + high) * 0.5f;
    const float depth = glm::length(high - low);
    // The eye stands back by the box's full diagonal, while no corner is more than half of it from
    // the centre, so the whole box lies ahead.
    const glm::mat4 view = glm::lookAt(centre - direction * depth, centre, up);
    glm::vec3 lightLow(std::numeric_limits<float>::max());
    glm::vec3 lightHigh(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 q(view * glm::vec4(Bounds{low, high}.Corner(corner), 1.0f));
        lightLow = glm::min(lightLow, q);
        lightHigh = glm::max(lightHigh, q);
    }
    // Whole texels: the map's grid stays put while the set's bounds move a little, so shadow
    // edges do not crawl.
    const float span = std::max(lightHigh.x - lightLow.x, lightHigh.y - lightLow.y) + 0.5f;
    const float texel = span / static_cast<float>(_frame.shadowMapSize);
    // A span of 25.6 over 512 texels gives a texel of 0.05, and a middle of 1.23 then snaps down
    // to 1.20.
    const glm::vec2 mid = glm::floor(glm::vec2(lightLow + lightHigh) * 0.5f / texel) * texel;
    // The view looks along negative z, so the signs flip and the highest z gives the near plane: z
    // from -30 to -10 becomes 9.5 to 30.5 with the margins.
    const glm::mat4 projection = glm::ortho(mid.x - span * 0.5f, mid.x + span * 0.5f, mid.y - span * 0.5f,
                                            mid.y + span * 0.5f, -lightHigh.z - 0.5f, -lightLow.z + 0.5f);
    _frame.shadow.enabled = true;
    _frame.shadow.viewProjection = projection * view;
    _frame.shadow.texelWorldSize = texel;
    // Reusing a map means reusing its view too, so the view fitted above is dropped in both such
    // cases. In steady motion, frames alternate between drawing and keeping.
    if (digest == _shadowDigest && _shadowDrawn.enabled) {
        _frame.shadow = _shadowDrawn;
        _frame.shadow.unchanged = true;
        _shadowRedrawnLastFrame = false;
    } else if (_shadowRedrawnLastFrame && _shadowDrawn.enabled) {
        // Moving: keep last frame's map (and its view) for this one; the next one catches up.
        _frame.shadow = _shadowDrawn;
        _frame.shadow.unchanged = true;
        _shadowRedrawnLastFrame = false;
    } else {
        // The digest is stored only with the map it describes. A kept frame leaves it alone, so
        // casters that come to rest on such a frame still differ from it and get a new map on the
        // next.
        _shadowDigest = digest;
        _shadowDrawn = _frame.shadow;
        _shadowRedrawnLastFrame = true;
    }
}

void Renderer::Render() {
    if (!_device) {
        return; // headless: nothing to draw on, and no GL calls at all
    }
    BuildFrame();
    const auto* screen = _engine->GetSystem<Screen>();
    const int width = screen != nullptr ? screen->GetWidth() : Screen::DEFAULT_WIDTH;
    const int height = screen != nullptr ? screen->GetHeight() : Screen::DEFAULT_HEIGHT;
    const RenderStats drawn = _device->Draw(_frame, _engine->GetSystem<UiSystem>(), width, height);
    // Only what the device measured is copied; batch and instance counts stay as BuildFrame set
    // them.
    _stats.sceneDrawCalls = drawn.sceneDrawCalls;
    _stats.shadowDrawCalls = drawn.shadowDrawCalls;
    _stats.uiDrawCalls = drawn.uiDrawCalls;
    _stats.gpuMilliseconds = drawn.gpuMilliseconds;
}

// On failure `error` gives the reason; on success it is left untouched.
bool Renderer::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    if (!_device) {
        error = "no frame was drawn (headless runs draw nothing)";
        return false;
    }
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = _device->ReadPixels(width, height);
    if (pixels.empty() || width <= 0 || height <= 0) {
        error = "no frame was drawn yet";
        return false;
    }
    // Rows are tightly packed at four bytes per pixel, hence the stride of width * 4. ReadPixels
    // gives the top row first, as the PNG writer expects by default, and a result of 0 means the
    // write failed.
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace engine
