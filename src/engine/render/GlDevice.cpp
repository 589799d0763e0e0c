#include "engine/render/GlDevice.h"

// ---------------------------------------------------------------------------------------------
// Index: shaders; GPU meshes; the 3D pass; the UI pass (ImGui draw data with stencil masks);
// picture textures; reading pixels back.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <stb/stb_image.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Shaders (the bodies stay GLSL ES 3.0 compatible)

// WebGL 2 takes GLSL ES 3.0 only, which has no default float precision in fragment shaders.
#if defined(__EMSCRIPTEN__)
constexpr const char* HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* HEADER = "#version 330 core\nprecision highp float;\n";
#endif

constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aInstanceColor;
layout(location = 8) in float aInstanceShade;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec3 vLocal;
out float vShade;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vShade = aInstanceShade;
    vNormal = mat3(model) * aNormal;
    vColor = aColor * aInstanceColor;
    gl_Position = uViewProjection * world;
}
)";

// Lit shading: diffuse and ambient light, a highlight whose size and strength follow the
// glossiness, and for metals a tinted reflection of the surroundings (a sky-to-ground gradient of
// the ambient light) instead of diffuse colour. Each instance's shade is moved a little off the
// material's, and box meshes darken towards their edges, so that the pieces of a block stand apart.
constexpr const char* MESH_FRAGMENT = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec3 vLocal;
in float vShade;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform float uGlossiness;
uniform float uMetallic;
uniform float uShadeVariation;
uniform float uEdgeDarkening;
uniform vec3 uBoxCenter;
uniform vec3 uBoxHalfSize;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uLit == 0) {
        fragColor = base;
        return;
    }
    base.rgb *= 1.0 + (vShade - 0.5) * 2.0 * uShadeVariation;
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPosition - vWorld;
    if (dot(n, toCamera) < 0.0) {
        n = -n; // light both sides, whatever the winding
    }
    vec3 v = normalize(toCamera);
    vec3 l = -uLightDirection;
    float diffuse = max(dot(n, l), 0.0);
    float gloss = clamp(uGlossiness, 0.0, 1.0);
    float metal = clamp(uMetallic, 0.0, 1.0);
    // A sharp lobe and a broad one: flat box faces catch the broad sheen even where the sharp
    // highlight misses them.
    float power = exp2(1.0 + 7.0 * gloss);
    vec3 halfway = normalize(l + v);
    vec3 reflectance = mix(vec3(0.04), base.rgb, metal);
    float facing = max(dot(n, halfway), 0.0);
    float highlight = (pow(facing, power) * (power + 8.0) / 25.0 + 0.3 * pow(facing, power * 0.1 + 1.0)) *
                      diffuse * gloss;
    // Metals show little diffuse colour of their own: they mirror their surroundings, tinted (a
    // bright sky, a glow at the horizon, a ground darkening away from it), sharper the glossier they
    // are, so that a flat face shows a sweep of light across it.
    vec3 r = reflect(-v, n);
    float sky = r.y > 0.0 ? mix(1.7, 2.3, r.y) : mix(1.7, 0.55, smoothstep(0.0, 0.8, -r.y));
    vec3 surroundings = uAmbient * mix(1.2, sky, gloss);
    vec3 dielectric = base.rgb * (uAmbient + uLightColor * diffuse);
    vec3 metallic = base.rgb * (surroundings + uLightColor * diffuse * 0.5);
    vec3 color = mix(dielectric, metallic, metal) + reflectance * uLightColor * highlight;
    if (uEdgeDarkening > 0.0) {
        // On a box's face one coordinate is at its half size; the next largest tells how near the
        // face's edge the point is.
        vec3 q = abs(vLocal - uBoxCenter) / max(uBoxHalfSize, vec3(1e-6));
        float nearest = max(max(min(q.x, q.y), min(q.y, q.z)), min(q.x, q.z));
        color *= 1.0 - uEdgeDarkening * smoothstep(0.8, 1.0, nearest);
    }
    if (uFog != 0) {
        float f = clamp((length(toCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor.rgb, f);
    }
    fragColor = vec4(color, base.a);
}
)";

constexpr const char* SKY_VERTEX = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr const char* SKY_FRAGMENT = R"(
uniform float uHeight;
uniform int uKeyCount;
uniform float uKeyPosition[8];
uniform vec4 uKeyColor[8];
out vec4 fragColor;
void main() {
    float t = gl_FragCoord.y / uHeight;
    vec4 color = uKeyColor[0];
    for (int i = 1; i < 8; ++i) {
        if (i < uKeyCount && t > uKeyPosition[i - 1]) {
            float span = max(uKeyPosition[i] - uKeyPosition[i - 1], 0.0001);
            color = mix(uKeyColor[i - 1], uKeyColor[i], clamp((t - uKeyPosition[i - 1]) / span, 0.0, 1.0));
        }
    }
    fragColor = color;
}
)";

constexpr const char* UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* UI_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

GLuint Compile(GLenum type, const char* body) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {HEADER, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("render: shader does not compile: ") + log);
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("render: shaders do not link: ") + log);
    }
    return program;
}

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    long lastUsed = 0;
};

constexpr long EVICT_AFTER_FRAMES = 600;

// Points the bound UI vertex array at the vertex buffer from vertex `first` on. WebGL 2 has no
// glDrawElementsBaseVertex, so a draw command's vertex offset moves the attributes instead.
void PointUiVertices(unsigned first) {
    const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

} // namespace

struct GlDevice::State {
    std::filesystem::path assetsDir;
    GLuint meshProgram = 0;
    GLuint skyProgram = 0;
    GLuint uiProgram = 0;
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint uiVao = 0;
    GLuint uiVertices = 0;
    GLuint uiIndices = 0;
    GLuint fontTexture = 0;
    const void* fontAtlas = nullptr;
    ImGuiContext* imgui = nullptr;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::string, GLuint> pictures; // 0: could not be loaded
    long frame = 0;
    int width = 0;
    int height = 0;
    bool drewFrame = false;

    void Uniform(GLuint program, const char* name, const glm::vec4& v) const {
        glUniform4fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
    }
    void Uniform(GLuint program, const char* name, const glm::vec3& v) const {
        glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
    }

    GpuMesh& MeshFor(const Mesh& mesh);
    void EvictUnused();
    int DrawScene(const RenderFrame& frame);
    int DrawUi(const UiSystem& ui);
    void EnsureImGui(const UiSystem& ui);
    void* PictureTexture(const Sprite& sprite);
};

GlDevice::GlDevice(std::filesystem::path assetsDir) : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.assetsDir = std::move(assetsDir);
    s.meshProgram = Link(MESH_VERTEX, MESH_FRAGMENT);
    s.skyProgram = Link(SKY_VERTEX, SKY_FRAGMENT);
    s.uiProgram = Link(UI_VERTEX, UI_FRAGMENT);
    glGenVertexArrays(1, &s.emptyVao);
    glGenBuffers(1, &s.instanceBuffer);
    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVertices);
    glGenBuffers(1, &s.uiIndices);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    PointUiVertices(0);
    glBindVertexArray(0);
}

GlDevice::~GlDevice() {
    State& s = *_state;
    for (auto& [id, mesh] : s.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    for (auto& [path, texture] : s.pictures) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
    if (s.fontTexture != 0) {
        glDeleteTextures(1, &s.fontTexture);
    }
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteBuffers(1, &s.uiVertices);
    glDeleteBuffers(1, &s.uiIndices);
    glDeleteVertexArrays(1, &s.uiVao);
    glDeleteVertexArrays(1, &s.emptyVao);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.skyProgram);
    glDeleteProgram(s.uiProgram);
    if (s.imgui != nullptr) {
        ImGui::DestroyContext(s.imgui);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] GPU meshes

GpuMesh& GlDevice::State::MeshFor(const Mesh& mesh) {
    auto it = meshes.find(mesh.GetId());
    if (it != meshes.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    GpuMesh gpu;
    gpu.lastUsed = frame;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.GetVertices().size() * sizeof(MeshVertex)),
                 mesh.GetVertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.GetIndices().size() * sizeof(std::uint32_t)),
                 mesh.GetIndices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Per-instance model matrix (four columns) and colour, from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int column = 0; column < 4; ++column) {
        const auto location = static_cast<GLuint>(3 + column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(glm::vec4) * column));
        glVertexAttribDivisor(location, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offsetof(InstanceData, shade)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
    return meshes.emplace(mesh.GetId(), gpu).first->second;
}

void GlDevice::State::EvictUnused() {
    // Meshes made for one level go with it; their buffers follow once unused for a while.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The 3D pass

int GlDevice::State::DrawScene(const RenderFrame& frame) {
    int calls = 0;
    if (frame.sky) {
        const auto& keys = frame.sky->GetKeys();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram);
        float positions[8] = {};
        glm::vec4 colors[8] = {};
        const int count = std::min<int>(static_cast<int>(keys.size()), 8);
        for (int i = 0; i < count; ++i) {
            positions[i] = keys[static_cast<std::size_t>(i)].position;
            colors[i] = keys[static_cast<std::size_t>(i)].color;
        }
        if (count == 0) {
            colors[0] = glm::vec4(1.0f);
        }
        glUniform1f(glGetUniformLocation(skyProgram, "uHeight"), static_cast<float>(height));
        glUniform1i(glGetUniformLocation(skyProgram, "uKeyCount"), std::max(count, 1));
        glUniform1fv(glGetUniformLocation(skyProgram, "uKeyPosition"), 8, positions);
        glUniform4fv(glGetUniformLocation(skyProgram, "uKeyColor"), 8, glm::value_ptr(colors[0]));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(meshProgram);
    const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    Uniform(meshProgram, "uLightDirection", frame.lightDirection);
    Uniform(meshProgram, "uLightColor", frame.lightColor);
    Uniform(meshProgram, "uAmbient", frame.settings.ambientColor);
    Uniform(meshProgram, "uCameraPosition", frame.camera.position);
    glUniform1i(glGetUniformLocation(meshProgram, "uFog"), frame.settings.fogEnabled ? 1 : 0);
    Uniform(meshProgram, "uFogColor", frame.settings.fogColor);
    glUniform2f(glGetUniformLocation(meshProgram, "uFogRange"), frame.settings.fogStart,
                frame.settings.fogEnd);
    const GLint colorLocation = glGetUniformLocation(meshProgram, "uColor");
    const GLint litLocation = glGetUniformLocation(meshProgram, "uLit");
    const GLint glossLocation = glGetUniformLocation(meshProgram, "uGlossiness");
    const GLint metalLocation = glGetUniformLocation(meshProgram, "uMetallic");
    const GLint variationLocation = glGetUniformLocation(meshProgram, "uShadeVariation");
    const GLint edgeLocation = glGetUniformLocation(meshProgram, "uEdgeDarkening");
    const GLint boxCenterLocation = glGetUniformLocation(meshProgram, "uBoxCenter");
    const GLint boxHalfLocation = glGetUniformLocation(meshProgram, "uBoxHalfSize");

    bool blending = false;
    for (const DrawBatch* batch : frame.batches) {
        if (batch->transparent && !blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        } else if (!batch->transparent) {
            glDepthMask(GL_TRUE);
        }
        const Mesh& mesh = *batch->mesh;
        const SubMesh& sub = mesh.GetSubMeshes()[batch->subMesh];
        // The camera's view mirrors z (the scene is left-handed), so outside faces wind clockwise
        // on screen.
        if (mesh.IsClosed()) {
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        GpuMesh& gpu = MeshFor(mesh);
        glUniform4fv(colorLocation, 1, glm::value_ptr(batch->material->GetMainColor()));
        const Material& material = *batch->material;
        glUniform1i(litLocation, material.GetShader() == MaterialShader::Lit ? 1 : 0);
        glUniform1f(glossLocation, material.GetFloat(Material::GLOSSINESS));
        glUniform1f(metalLocation, material.GetFloat(Material::METALLIC));
        glUniform1f(variationLocation, material.GetFloat(Material::SHADE_VARIATION));
        glUniform1f(edgeLocation, mesh.IsBox() ? material.GetFloat(Material::EDGE_DARKENING) : 0.0f);
        const glm::vec3 boxCenter = mesh.GetBounds().Center();
        const glm::vec3 boxHalf = mesh.GetBounds().Size() * 0.5f;
        glUniform3fv(boxCenterLocation, 1, glm::value_ptr(boxCenter));
        glUniform3fv(boxHalfLocation, 1, glm::value_ptr(boxHalf));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch->instances.size() * sizeof(InstanceData)),
                     batch->instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * sizeof(std::uint32_t)),
            static_cast<GLsizei>(batch->instances.size()));
        ++calls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return calls;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The UI pass

void GlDevice::State::EnsureImGui(const UiSystem& ui) {
    auto* atlas = static_cast<ImFontAtlas*>(ui.GetFont().GetAtlasHandle());
    if (imgui != nullptr && fontAtlas == atlas) {
        return;
    }
    if (imgui != nullptr) {
        ImGui::DestroyContext(imgui);
    }
    imgui = ImGui::CreateContext(atlas);
    fontAtlas = atlas;
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (fontTexture == 0) {
        glGenTextures(1, &fontTexture);
    }
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture)));
}

void* GlDevice::State::PictureTexture(const Sprite& sprite) {
    std::filesystem::path path = sprite.picturePath;
    if (path.is_relative()) {
        path = assetsDir / path;
    }
    const std::string key = path.string();
    auto it = pictures.find(key);
    if (it == pictures.end()) {
        GLuint texture = 0;
        int w = 0;
        int h = 0;
        int channels = 0;
        unsigned char* data = stbi_load(key.c_str(), &w, &h, &channels, 4);
        if (data == nullptr) {
            std::fprintf(stderr, "ui: picture %s cannot be read (%s); drawing a grey box\n", key.c_str(),
                         stbi_failure_reason());
        } else {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
            stbi_image_free(data);
        }
        it = pictures.emplace(key, texture).first;
    }
    return it->second != 0 ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(it->second)) : nullptr;
}

int GlDevice::State::DrawUi(const UiSystem& ui) {
    EnsureImGui(ui);
    ImGui::SetCurrentContext(imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    UiPaintContext context;
    context.screenWidth = static_cast<float>(width);
    context.screenHeight = static_cast<float>(height);
    context.pictureTexture = [this](const Sprite& sprite) { return PictureTexture(sprite); };
    PaintUi(ui, *ImGui::GetBackgroundDrawList(), context);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(uiProgram);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float projection[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(uiProgram, "uProjection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    int calls = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        unsigned pointedAt = 0;
        PointUiVertices(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            StencilCommand stencil;
            if (IsStencilCommand(cmd, stencil)) {
                switch (stencil.mode) {
                case StencilMode::Off:
                    glDisable(GL_STENCIL_TEST);
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    break;
                case StencilMode::Increment:
                    glEnable(GL_STENCIL_TEST);
                    glStencilFunc(GL_EQUAL, stencil.reference, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
                    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                    break;
                case StencilMode::Equal:
                    glEnable(GL_STENCIL_TEST);
                    glStencilFunc(GL_EQUAL, stencil.reference, 0xFF);
                    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                    break;
                case StencilMode::Clear:
                    glDisable(GL_SCISSOR_TEST);
                    glClear(GL_STENCIL_BUFFER_BIT);
                    glEnable(GL_SCISSOR_TEST);
                    break;
                }
                continue;
            }
            if (cmd.UserCallback != nullptr) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) {
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            const ImVec4 clip = cmd.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) {
                continue;
            }
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(h - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            if (cmd.VtxOffset != pointedAt) {
                PointUiVertices(cmd.VtxOffset);
                pointedAt = cmd.VtxOffset;
            }
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++calls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The frame and reading it back

RenderStats GlDevice::Draw(const RenderFrame& frame, const UiSystem* ui, int width, int height) {
    State& s = *_state;
    ++s.frame;
    s.width = width;
    s.height = height;
    glViewport(0, 0, width, height);
    const glm::vec4 clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    RenderStats stats;
    stats.sceneDrawCalls = s.DrawScene(frame);
    if (ui != nullptr) {
        stats.uiDrawCalls = s.DrawUi(*ui);
    }
    if (s.frame % EVICT_AFTER_FRAMES == 0) {
        s.EvictUnused();
    }
    s.drewFrame = true;
    return stats;
}

std::vector<std::uint8_t> GlDevice::ReadPixels(int& width, int& height) {
    State& s = *_state;
    width = s.width;
    height = s.height;
    if (!s.drewFrame || width <= 0 || height <= 0) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; images are stored top row first.
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255; // the window is opaque whatever alpha the blending left behind
    }
    return pixels;
}

} // namespace engine
