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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>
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
layout(location = 9) in vec3 aOrigin;
layout(location = 10) in uvec2 aOcclusion;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec3 vLocal;
out float vShade;
#if OCCLUSION
uniform int uOcclusionBox;
uniform vec3 uOcclusionCenter;
out float vOcclusion;

// The occlusion at this vertex: a box's vertex is one corner of one face, whose level the
// instance carries (PieceOcclusion); the rasteriser blends it across the face.
float CornerOcclusion() {
    if (uOcclusionBox == 0 || (aOcclusion.y & 0x80000000u) == 0u) {
        return 1.0;
    }
    vec3 q = aPosition - uOcclusionCenter;
    vec3 an = abs(aNormal);
    int face;
    vec2 side;
    if (an.x > an.y && an.x > an.z) {
        face = aNormal.x > 0.0 ? 0 : 1;
        side = q.yz;
    } else if (an.y > an.z) {
        face = aNormal.y > 0.0 ? 2 : 3;
        side = q.xz;
    } else {
        face = aNormal.z > 0.0 ? 4 : 5;
        side = q.xy;
    }
    int corner = (side.x > 0.0 ? 1 : 0) + (side.y > 0.0 ? 2 : 0);
    uint word = face < 4 ? aOcclusion.x : aOcclusion.y;
    uint level = (word >> uint((face & 3) * 8 + corner * 2)) & 3u;
    uint cavity = (aOcclusion.y >> uint(16 + face * 2)) & 3u;
    return (1.0 - 0.15 * float(level)) * (1.0 - 0.1 * float(cavity));
}
#endif
#if PATTERNS
out vec3 vPattern;
#endif
#if SHADOW_TAPS > 0
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vShade = aInstanceShade;
#if OCCLUSION
    vOcclusion = CornerOcclusion();
#endif
#if PATTERNS
    vPattern = aOrigin + aPosition;
#endif
    vNormal = mat3(model) * aNormal;
    vColor = aColor * aInstanceColor;
#if SHADOW_TAPS > 0
    // Pushed out along the normal by about a texel, so that a face does not shadow itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit shading, in linear light and tone mapped to the display at the end (the colours given are
// the display's, sRGB). Diffuse light is the sun (shadowed by the sun's map) and a sky-to-ground
// ambient, darkened by occlusion; the specular part is a sun highlight whose size follows the
// glossiness, and a reflection of an analytic environment (the sky's gradient above the horizon,
// the lit ground below) weighted by Fresnel. Metals have no diffuse colour and tint both by their
// colour; stone and marble reflect little, so they stay matte. "_Pattern" adds stone grain (1) or
// marble veins (2) from noise over the instance's origin, so held pieces continue one pattern.
// Each instance's shade is moved a little off the material's, and box meshes darken towards their
// edges, so that the pieces of a block stand apart.
constexpr const char* MESH_FRAGMENT = R"(
precision highp int; // the noise hashes need 32-bit integers (GL ES defaults to mediump here)
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec3 vLocal;
in float vShade;
#if OCCLUSION
in float vOcclusion;
#endif
#if PATTERNS
in vec3 vPattern;
#endif
#if SHADOW_TAPS > 0
in vec3 vShadow;
#endif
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
uniform int uBox;
uniform vec3 uBoxCenter;
uniform vec3 uBoxHalfSize;
uniform int uPattern;
uniform float uPatternStrength;
uniform float uPatternScale;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uGroundHeight;
uniform float uExposure;
#if SHADOW_TAPS > 0
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#endif
out vec4 fragColor;

const float PI = 3.14159265;

// The display's transfer curve taken as a power of 2 (close to sRGB's, and a square and a square
// root cost far less than pow on weak GPUs).
vec3 ToLinear(vec3 c) { return c * c; }

vec3 ToDisplay(vec3 c) {
    c *= uExposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0); // filmic curve
    return sqrt(c);
}

vec3 Schlick(vec3 f0, vec3 f90, float cosine) {
    float t = 1.0 - cosine;
    float t2 = t * t;
    return f0 + (f90 - f0) * (t2 * t2 * t);
}

float Hash(vec3 p) {
    uvec3 q = uvec3(ivec3(floor(p)) + ivec3(65536));
    uint h = (q.x * 73856093u) ^ (q.y * 19349663u) ^ (q.z * 83492791u);
    h ^= h >> 16u;
    h *= 0x7feb352du;
    h ^= h >> 15u;
    h *= 0x846ca68bu;
    h ^= h >> 16u;
    return float(h & 0xFFFFFFu) / 16777216.0;
}

float Noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(Hash(i), Hash(i + vec3(1.0, 0.0, 0.0)), f.x);
    float b = mix(Hash(i + vec3(0.0, 1.0, 0.0)), Hash(i + vec3(1.0, 1.0, 0.0)), f.x);
    float c = mix(Hash(i + vec3(0.0, 0.0, 1.0)), Hash(i + vec3(1.0, 0.0, 1.0)), f.x);
    float d = mix(Hash(i + vec3(0.0, 1.0, 1.0)), Hash(i + vec3(1.0, 1.0, 1.0)), f.x);
    return mix(mix(a, b, f.y), mix(c, d, f.y), f.z);
}

vec3 Surface(vec3 base) {
#if PATTERNS
    if (uPattern == 1) {
        // Grain: blotches a few pieces wide and a fine speckle.
        vec3 p = vPattern / max(uPatternScale, 1e-3);
        float coarse = Noise(p) - 0.5;
        float fine = Noise(p * 6.3) - 0.5;
        // Pits and pores darken rough stone more than its flecks lighten it.
        return base * (1.0 + uPatternStrength * (coarse * 0.9 + fine * 0.8 - 0.2));
    }
    if (uPattern == 2) {
        // Veins: thin dark bands along a warped direction, over a faintly clouded ground.
        vec3 p = vPattern / max(uPatternScale, 1e-3);
        float warp = Noise(p) * 0.6 + Noise(p * 2.1) * 0.3 + Noise(p * 4.3) * 0.1;
        float band = abs(sin((p.x * 0.9 + p.y * 0.55 + p.z * 0.35 + warp * 3.2) * PI));
        float vein = 1.0 - smoothstep(0.0, 0.1, band);
        float halo = 1.0 - smoothstep(0.0, 0.45, band);
        vec3 veinColor = base * vec3(0.30, 0.31, 0.36);
        return mix(base * (0.93 + 0.12 * warp), veinColor, uPatternStrength * (0.8 * vein + 0.2 * halo));
    }
#endif
    return base;
}

float Occlusion() {
    if (uBox == 0) {
        return 1.0;
    }
#if OCCLUSION
    // Any piece, held or freed: darker towards the ground it rests on.
    float h = (vWorld.y - uGroundHeight) / max(uBoxHalfSize.y * 3.0, 1e-3);
    return vOcclusion * mix(0.72, 1.0, smoothstep(0.0, 1.0, h));
#else
    return 1.0;
#endif
}

float SunShadow() {
#if SHADOW_TAPS > 0
    vec3 p = vShadow;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) {
        return 1.0;
    }
    p.z = min(p.z, 1.0);
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#else
    // A few filtered lookups spread over two texels: soft edges at a fixed cost.
    float sum = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i) {
        float a = float(i) * (2.0 * PI / float(SHADOW_TAPS)) + 0.6;
        vec2 offset = vec2(cos(a), sin(a)) * (1.25 * uShadowTexel);
        sum += texture(uShadowMap, vec3(p.xy + offset, p.z));
    }
    return sum / float(SHADOW_TAPS);
#endif
#else
    return 1.0;
#endif
}

vec3 Environment(vec3 r, float rough) {
    vec3 l = -uLightDirection;
    // A bright sky, whitest at the horizon; the ground lit by the sun, its colour half washed out
    // (a metal should read as its own colour, not the floor's).
    // The sky's gradient spans the heights a top face seen from the game's camera mirrors, so
    // that the faces of a metal block run from a bright horizon to a deeper sky across the set.
    vec3 sky = mix(uSkyHorizon * 2.6, uSkyZenith * 0.9, smoothstep(0.3, 0.85, r.y));
    // Washed out on rough metal, its own blue in a polished one.
    sky = mix(sky, vec3(dot(sky, vec3(0.3, 0.55, 0.15))), mix(0.0, 0.75, rough));
    // The sun seen in the mirror: a glow around it, tighter on polished metal.
    float toSun = max(dot(r, l), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    sky += uLightColor * (glow * mix(0.6, 2.5, 1.0 - rough));
    vec3 groundColor = mix(uGround, vec3(dot(uGround, vec3(0.3, 0.55, 0.15))), 0.7);
    vec3 ground = groundColor * (uAmbient + uLightColor * max(l.y, 0.0));
    // Below the horizon the haze of the distance first, the ground only looking well down: the
    // game's camera looks down at about 35 degrees, and a block's walls should mirror more than
    // the lawn at their feet.
    vec3 haze = uSkyHorizon * 0.6;
    float edge = 0.04 + rough * 0.5;
    vec3 below = mix(ground, haze, smoothstep(-0.95, -0.15, r.y));
    vec3 env = mix(below, sky, smoothstep(-edge, edge, r.y));
    // Rough surfaces see a blurred world: towards its average.
    vec3 average = 0.5 * (ground + mix(uSkyHorizon, uSkyZenith, 0.4));
    return mix(env, average, rough * rough * 0.7);
}

void main() {
    vec4 base = uColor * vColor;
    if (uLit == 0) {
        fragColor = base;
        return;
    }
    vec3 albedo = ToLinear(base.rgb) * (1.0 + (vShade - 0.5) * 2.0 * uShadeVariation);
    albedo = Surface(albedo);
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPosition - vWorld;
    if (dot(n, toCamera) < 0.0) {
        n = -n; // light both sides, whatever the winding
    }
    vec3 v = normalize(toCamera);
    vec3 l = -uLightDirection;
    float ndl = max(dot(n, l), 0.0);
    float ndv = max(dot(n, v), 1e-3);
    float gloss = clamp(uGlossiness, 0.0, 1.0);
    float metal = clamp(uMetallic, 0.0, 1.0);
    float rough = mix(0.9, 0.16, gloss);
    float a2 = rough * rough * rough * rough;
    vec3 f0 = mix(vec3(0.04), albedo, metal);

    float shadow = ndl > 0.0 ? SunShadow() : 1.0;
    float ao = Occlusion();
    vec3 sun = uLightColor * ndl * shadow;
    vec3 ambient = uAmbient * mix(0.55, 1.1, n.y * 0.5 + 0.5) * ao;
    // Metals keep a little diffuse colour: the look of metal in this game, not of a mirror.
    vec3 color = albedo * (1.0 - 0.92 * metal) * (ambient + sun);

    // The sun's highlight (a microfacet lobe), sharper the glossier.
    vec3 h = normalize(l + v);
    float ndh = max(dot(n, h), 0.0);
    float ldh = max(dot(l, h), 0.0);
    float lobe = ndh * ndh * (a2 - 1.0) + 1.0;
    float d = a2 / (PI * lobe * lobe);
    vec3 fresnel = Schlick(f0, vec3(1.0), ldh);
    color += fresnel * min(d, 80.0) * (0.25 / max(ldh * ldh, 0.1)) * sun * (0.3 + 0.7 * gloss);

    // The environment, mirrored: strongest at grazing angles.
    vec3 r = reflect(-v, n);
    vec3 fresnelView = Schlick(f0, max(vec3(1.0 - rough), f0), ndv);
    color += fresnelView * Environment(r, rough) * ao * mix(gloss * 0.6, 1.0, metal);

    if (uEdgeDarkening > 0.0) {
        // On a box's face one coordinate is at its half size; the next largest tells how near the
        // face's edge the point is.
        vec3 q = abs(vLocal - uBoxCenter) / max(uBoxHalfSize, vec3(1e-6));
        float nearest = max(max(min(q.x, q.y), min(q.y, q.z)), min(q.x, q.z));
        color *= 1.0 - uEdgeDarkening * smoothstep(0.8, 1.0, nearest);
    }
    vec3 shown = ToDisplay(color);
    if (uFog != 0) {
        float f = clamp((length(toCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        shown = mix(shown, uFogColor.rgb, f);
    }
    fragColor = vec4(shown, base.a);
}
)";

// The sun's shadow map: depth only.
constexpr const char* DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uShadowMatrix;
void main() {
    gl_Position = uShadowMatrix * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

constexpr const char* DEPTH_FRAGMENT = R"(
void main() {}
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

// Edge smoothing after the 3D pass, where multisampling is dear: where the brightness steps
// sharply, blend along the edge (a light version of FXAA).
constexpr const char* SMOOTH_FRAGMENT = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uScene, uv).rgb;
    float lm = Luma(m);
    float ln = Luma(texture(uScene, uv + vec2(0.0, uTexel.y)).rgb);
    float ls = Luma(texture(uScene, uv - vec2(0.0, uTexel.y)).rgb);
    float le = Luma(texture(uScene, uv + vec2(uTexel.x, 0.0)).rgb);
    float lw = Luma(texture(uScene, uv - vec2(uTexel.x, 0.0)).rgb);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    if (hi - lo < max(0.05, hi * 0.1)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 along = vec2(ls - ln, le - lw);
    along = along / max(length(along), 1e-4) * uTexel;
    vec3 near = 0.5 * (texture(uScene, uv + along * 0.5).rgb + texture(uScene, uv - along * 0.5).rgb);
    vec3 far = 0.5 * near + 0.25 * (texture(uScene, uv + along * 1.5).rgb + texture(uScene, uv - along * 1.5).rgb);
    float lf = Luma(far);
    fragColor = vec4(lf < lo || lf > hi ? near : far, 1.0);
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

// Throws with the driver's log, after freeing `object`, when its `status` is not set: the one
// check of a compiled shader and of a linked program.
void ThrowUnlessBuilt(GLuint object, GLenum status, void (*getStatus)(GLuint, GLenum, GLint*),
                      void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*free)(GLuint),
                      const char* what) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok == 0) {
        char log[2048] = {};
        getLog(object, sizeof(log), nullptr, log);
        free(object);
        throw std::runtime_error(std::string("render: ") + what + ": " + log);
    }
}

GLuint Compile(GLenum type, const char* defines, const char* body) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {HEADER, defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    ThrowUnlessBuilt(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
                     "shader does not compile");
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* defines = "") {
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    ThrowUnlessBuilt(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
                     "shaders do not link");
    return program;
}

// What each quality switches on in the lit shader, and how it smooths edges.
struct QualityLevel {
    const char* defines;
    int samples; // multisampling of the 3D pass; 0 for none
};
constexpr QualityLevel QUALITY_LEVELS[] = {
    {"#define SHADOW_TAPS 0\n#define OCCLUSION 0\n#define PATTERNS 0\n", 0},
    {"#define SHADOW_TAPS 1\n#define OCCLUSION 1\n#define PATTERNS 1\n", 0},
    {"#define SHADOW_TAPS 4\n#define OCCLUSION 1\n#define PATTERNS 1\n", 4},
};
constexpr int QUALITY_COUNT = 3;

// Bilinear sampling without wrapping, for the bound 2D texture: every texture the device makes
// but the font's is sampled this way.
void SampleSmoothlyInside() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Draws only where the stencil holds `reference`; a drawn pixel's stencil gets `onPass`, and its
// colour is written when `writeColor` is set.
void TestStencil(GLint reference, GLenum onPass, GLboolean writeColor) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, reference, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, onPass);
    glColorMask(writeColor, writeColor, writeColor, writeColor);
}

// The depth test both 3D passes draw with; faces are culled per mesh.
void DepthTestWithoutCulling() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
}

glm::vec3 ToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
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
    std::string rendererName;
    GLuint meshPrograms[QUALITY_COUNT] = {}; // made when a quality is first drawn
    GLuint depthProgram = 0;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    int shadowSize = 0;
    bool shadowDrawn = false;
    GLuint sceneFramebuffer = 0; // multisampled 3D pass, resolved into the window
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    int sceneSamples = 0;
    int sceneWidth = 0;
    int sceneHeight = 0;
    GLuint smoothProgram = 0;
    GLuint smoothFramebuffer = 0; // the 3D pass drawn into a texture for smoothing
    GLuint smoothTexture = 0;
    GLuint smoothDepth = 0;
    int smoothWidth = 0;
    int smoothHeight = 0;
    bool weakRenderer = false;
    GLuint resolveFramebuffer = 0; // for a window whose format a multisampled blit cannot take
    GLuint resolveColor = 0;
    bool resolveDirect = true;
    bool timerQueries = false;
    GLuint queries[3] = {};
    bool queryPending[3] = {};
    int queryNext = 0;
    double gpuMilliseconds = -1.0;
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
    // Uploads the batch's instances and draws its sub-mesh once per instance.
    void DrawInstances(const DrawBatch& batch, const GpuMesh& gpu);
    void EvictUnused();
    GLuint MeshProgram(RenderQuality quality);
    int DrawShadowMap(const RenderFrame& frame);
    bool BindSceneTarget(int samples);
    void ResolveScene();
    bool BindSmoothTarget();
    void SmoothScene();
    void FreeSmoothTarget();
    void FreeSceneTarget();
    void BeginTimer();
    void EndTimer();
    int DrawScene(const RenderFrame& frame);
    int DrawUi(const UiSystem& ui);
    void EnsureImGui(const UiSystem& ui);
    void* PictureTexture(const Sprite& sprite);
};

GlDevice::GlDevice(std::filesystem::path assetsDir) : _state(std::make_unique<State>()) {
    State& s = *_state;
    s.assetsDir = std::move(assetsDir);
    s.meshPrograms[static_cast<int>(RenderQuality::Low)] =
        Link(MESH_VERTEX, MESH_FRAGMENT, QUALITY_LEVELS[0].defines);
    s.depthProgram = Link(DEPTH_VERTEX, DEPTH_FRAGMENT);
    s.smoothProgram = Link(SKY_VERTEX, SMOOTH_FRAGMENT);
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        s.rendererName = name;
    }
    // A software rasteriser pays for every sample: it smooths edges after the pass instead.
    s.weakRenderer = DefaultRenderQuality(s.rendererName) != RenderQuality::High;
    // Desktop GL 3.3 has timer queries; GL ES and WebGL only by an extension this device does not ask for.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    s.timerQueries = version != nullptr && std::strstr(version, "OpenGL ES") == nullptr;
    if (s.timerQueries) {
        glGenQueries(3, s.queries);
    }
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
    for (GLuint program : s.meshPrograms) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
    glDeleteProgram(s.depthProgram);
    glDeleteProgram(s.smoothProgram);
    s.FreeSmoothTarget();
    if (s.shadowTexture != 0) {
        glDeleteTextures(1, &s.shadowTexture);
        glDeleteFramebuffers(1, &s.shadowFramebuffer);
    }
    s.FreeSceneTarget();
    if (s.timerQueries) {
        glDeleteQueries(3, s.queries);
    }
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
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offsetof(InstanceData, origin)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribIPointer(10, 2, GL_UNSIGNED_INT, sizeof(InstanceData),
                           reinterpret_cast<void*>(offsetof(InstanceData, occlusion)));
    glVertexAttribDivisor(10, 1);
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

GLuint GlDevice::State::MeshProgram(RenderQuality quality) {
    GLuint& program = meshPrograms[static_cast<int>(quality)];
    if (program == 0) {
        program = Link(MESH_VERTEX, MESH_FRAGMENT, QUALITY_LEVELS[static_cast<int>(quality)].defines);
    }
    return program;
}

void GlDevice::State::DrawInstances(const DrawBatch& batch, const GpuMesh& gpu) {
    const SubMesh& sub = batch.mesh->GetSubMeshes()[batch.subMesh];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(InstanceData)),
                 batch.instances.data(), GL_STREAM_DRAW);
    glBindVertexArray(gpu.vao);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(batch.instances.size()));
}

int GlDevice::State::DrawShadowMap(const RenderFrame& frame) {
    if (frame.shadow.unchanged && shadowSize == frame.shadowMapSize && shadowDrawn) {
        return 0; // the map drawn last still shows the casters
    }
    shadowDrawn = true;
    if (shadowSize != frame.shadowMapSize) {
        if (shadowTexture == 0) {
            glGenTextures(1, &shadowTexture);
            glGenFramebuffers(1, &shadowFramebuffer);
        }
        shadowSize = frame.shadowMapSize;
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Filtered comparisons: each lookup is already a 2x2 blend of lit and shadowed texels.
        SampleSmoothlyInside();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DepthTestWithoutCulling();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uShadowMatrix"), 1, GL_FALSE,
                       glm::value_ptr(frame.shadow.viewProjection));
    int calls = 0;
    for (const DrawBatch* batch : frame.batches) {
        if (batch->transparent || !batch->mesh->IsClosed()) {
            continue;
        }
        DrawInstances(*batch, MeshFor(*batch->mesh));
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    return calls;
}

void GlDevice::State::FreeSceneTarget() {
    if (sceneFramebuffer != 0) {
        glDeleteFramebuffers(1, &sceneFramebuffer);
        glDeleteRenderbuffers(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        sceneFramebuffer = sceneColor = sceneDepth = 0;
    }
    if (resolveFramebuffer != 0) {
        glDeleteFramebuffers(1, &resolveFramebuffer);
        glDeleteRenderbuffers(1, &resolveColor);
        resolveFramebuffer = resolveColor = 0;
    }
    sceneSamples = sceneWidth = sceneHeight = 0;
}

bool GlDevice::State::BindSceneTarget(int samples) {
    if (samples <= 0) {
        FreeSceneTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (sceneFramebuffer == 0 || sceneSamples != samples || sceneWidth != width || sceneHeight != height) {
        FreeSceneTarget();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        const int used = std::min(samples, static_cast<int>(most));
        if (used < 2) {
            return false;
        }
        glGenFramebuffers(1, &sceneFramebuffer);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            FreeSceneTarget();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        sceneSamples = samples;
        sceneWidth = width;
        sceneHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    return true;
}

void GlDevice::State::ResolveScene() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
    if (resolveDirect) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A window of another pixel format refuses a multisampled source: resolve through a
        // plain buffer of the same format from then on.
        resolveDirect = glGetError() == GL_NO_ERROR;
    }
    if (!resolveDirect) {
        if (resolveFramebuffer == 0) {
            glGenFramebuffers(1, &resolveFramebuffer);
            glGenRenderbuffers(1, &resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      resolveColor);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::State::FreeSmoothTarget() {
    if (smoothFramebuffer != 0) {
        glDeleteFramebuffers(1, &smoothFramebuffer);
        glDeleteTextures(1, &smoothTexture);
        glDeleteRenderbuffers(1, &smoothDepth);
        smoothFramebuffer = smoothTexture = smoothDepth = 0;
    }
    smoothWidth = smoothHeight = 0;
}

bool GlDevice::State::BindSmoothTarget() {
    if (smoothFramebuffer == 0 || smoothWidth != width || smoothHeight != height) {
        FreeSmoothTarget();
        glGenFramebuffers(1, &smoothFramebuffer);
        glGenTextures(1, &smoothTexture);
        glGenRenderbuffers(1, &smoothDepth);
        glBindTexture(GL_TEXTURE_2D, smoothTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SampleSmoothlyInside();
        glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, smoothDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            FreeSmoothTarget();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        smoothWidth = width;
        smoothHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFramebuffer);
    return true;
}

void GlDevice::State::SmoothScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(smoothProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smoothTexture);
    glUniform1i(glGetUniformLocation(smoothProgram, "uScene"), 0);
    glUniform2f(glGetUniformLocation(smoothProgram, "uTexel"), 1.0f / static_cast<float>(width),
                1.0f / static_cast<float>(height));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlDevice::State::BeginTimer() {
#if defined(__EMSCRIPTEN__)
    // WebGL 2 has no timer queries: the GPU time is left unknown there.
}
#else
    if (!timerQueries) {
        return;
    }
    // Read the oldest query of the ring if the GPU has finished it; never wait for it.
    const int slot = queryNext;
    if (queryPending[slot]) {
        GLint available = 0;
        glGetQueryObjectiv(queries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available != 0) {
            GLuint64 nanoseconds = 0;
            glGetQueryObjectui64v(queries[slot], GL_QUERY_RESULT, &nanoseconds);
            gpuMilliseconds = static_cast<double>(nanoseconds) / 1e6;
        }
        queryPending[slot] = false;
    }
    glBeginQuery(GL_TIME_ELAPSED, queries[slot]);
}

#endif

void GlDevice::State::EndTimer() {
#if !defined(__EMSCRIPTEN__)
    if (!timerQueries) {
        return;
    }
    glEndQuery(GL_TIME_ELAPSED);
    queryPending[queryNext] = true;
    queryNext = (queryNext + 1) % 3;
#endif
}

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

    DepthTestWithoutCulling();
    const bool shadows = frame.shadow.enabled && frame.shadowMapSize > 0;
    const GLuint meshProgram = MeshProgram(shadows ? frame.settings.quality : RenderQuality::Low);
    glUseProgram(meshProgram);
    const glm::mat4 viewProjection = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    Uniform(meshProgram, "uLightDirection", frame.lightDirection);
    // The light's colours are given as the display shows them; the shader lights in linear terms.
    Uniform(meshProgram, "uLightColor", ToLinear(frame.lightColor));
    Uniform(meshProgram, "uAmbient", ToLinear(frame.settings.ambientColor));
    Uniform(meshProgram, "uCameraPosition", frame.camera.position);
    glUniform1i(glGetUniformLocation(meshProgram, "uFog"), frame.settings.fogEnabled ? 1 : 0);
    Uniform(meshProgram, "uFogColor", frame.settings.fogColor);
    glUniform2f(glGetUniformLocation(meshProgram, "uFogRange"), frame.settings.fogStart,
                frame.settings.fogEnd);
    Uniform(meshProgram, "uSkyZenith", ToLinear(frame.skyZenith));
    Uniform(meshProgram, "uSkyHorizon", ToLinear(frame.skyHorizon));
    Uniform(meshProgram, "uGround", ToLinear(frame.groundColor));
    glUniform1f(glGetUniformLocation(meshProgram, "uGroundHeight"), frame.groundHeight);
    glUniform1f(glGetUniformLocation(meshProgram, "uExposure"), frame.settings.exposure);
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(glGetUniformLocation(meshProgram, "uShadowMap"), 1);
        glUniform1f(glGetUniformLocation(meshProgram, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
        glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uShadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(frame.shadow.viewProjection));
        glUniform1f(glGetUniformLocation(meshProgram, "uShadowNormalOffset"),
                    frame.shadow.texelWorldSize * 1.5f);
    }
    const GLint colorLocation = glGetUniformLocation(meshProgram, "uColor");
    const GLint litLocation = glGetUniformLocation(meshProgram, "uLit");
    const GLint glossLocation = glGetUniformLocation(meshProgram, "uGlossiness");
    const GLint metalLocation = glGetUniformLocation(meshProgram, "uMetallic");
    const GLint variationLocation = glGetUniformLocation(meshProgram, "uShadeVariation");
    const GLint edgeLocation = glGetUniformLocation(meshProgram, "uEdgeDarkening");
    const GLint boxLocation = glGetUniformLocation(meshProgram, "uBox");
    const GLint boxCenterLocation = glGetUniformLocation(meshProgram, "uBoxCenter");
    const GLint boxHalfLocation = glGetUniformLocation(meshProgram, "uBoxHalfSize");
    const GLint occlusionBoxLocation = glGetUniformLocation(meshProgram, "uOcclusionBox");
    const GLint occlusionCenterLocation = glGetUniformLocation(meshProgram, "uOcclusionCenter");
    const GLint patternLocation = glGetUniformLocation(meshProgram, "uPattern");
    const GLint patternStrengthLocation = glGetUniformLocation(meshProgram, "uPatternStrength");
    const GLint patternScaleLocation = glGetUniformLocation(meshProgram, "uPatternScale");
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
        glUniform1i(boxLocation, mesh.IsBox() ? 1 : 0);
        glUniform1i(occlusionBoxLocation, mesh.IsBox() ? 1 : 0);
        glUniform1i(patternLocation, static_cast<GLint>(material.GetFloat(Material::PATTERN)));
        glUniform1f(patternStrengthLocation, material.GetFloat(Material::PATTERN_STRENGTH));
        glUniform1f(patternScaleLocation, material.GetFloat(Material::PATTERN_SCALE));
        const glm::vec3 boxCenter = mesh.GetBounds().Center();
        const glm::vec3 boxHalf = mesh.GetBounds().Size() * 0.5f;
        glUniform3fv(boxCenterLocation, 1, glm::value_ptr(boxCenter));
        glUniform3fv(boxHalfLocation, 1, glm::value_ptr(boxHalf));
        glUniform3fv(occlusionCenterLocation, 1, glm::value_ptr(boxCenter));
        DrawInstances(*batch, gpu);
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
            SampleSmoothlyInside();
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
                case StencilMode::Increment: // the mask's shape, counted into the stencil only
                    TestStencil(stencil.reference, GL_INCR, GL_FALSE);
                    break;
                case StencilMode::Equal: // what the mask lets through
                    TestStencil(stencil.reference, GL_KEEP, GL_TRUE);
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
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    RenderStats stats;
    s.BeginTimer();
    if (frame.shadow.enabled && frame.shadowMapSize > 0) {
        stats.shadowDrawCalls = s.DrawShadowMap(frame);
    }
    const glm::vec4 clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    const int samples = QUALITY_LEVELS[static_cast<int>(frame.settings.quality)].samples;
    const bool smoothed = samples > 0 && s.weakRenderer && s.BindSmoothTarget();
    const bool multisampled = samples > 0 && !smoothed && s.BindSceneTarget(samples);
    if (!smoothed && !multisampled) {
        s.FreeSmoothTarget();
        s.BindSceneTarget(0);
    }
    const bool offscreen = smoothed || multisampled;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (offscreen ? 0 : GL_STENCIL_BUFFER_BIT));
    stats.sceneDrawCalls = s.DrawScene(frame);
    if (multisampled) {
        s.ResolveScene();
    } else if (smoothed) {
        s.SmoothScene();
        ++stats.sceneDrawCalls;
    }
    if (offscreen) {
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    s.EndTimer();
    stats.gpuMilliseconds = s.gpuMilliseconds;
    if (ui != nullptr) {
        stats.uiDrawCalls = s.DrawUi(*ui);
    }
    if (s.frame % EVICT_AFTER_FRAMES == 0) {
        s.EvictUnused();
    }
    s.drewFrame = true;
    return stats;
}

void GlDevice::Finish() {
    glFinish();
}

std::string GlDevice::GetRendererName() const {
    return _state->rendererName;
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
