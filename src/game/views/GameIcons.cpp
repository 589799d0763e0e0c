/*
 * Composes each icon from flat shapes in a SpriteDrawing, with x and y running from about -1 to 1
 * and y pointing up, and turns the result into a named sprite with Make. Later shapes cover
 * earlier ones, so the order of calls matters: parts that stick out from behind a body come before
 * it, highlights after it. Shapes without a shade take the image's own colour.
 */
#include "game/views/GameIcons.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/ui/SpriteDrawing.h"

namespace game::icons {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Shades against the icon's colour: lighter details and darker ones.
constexpr glm::vec4 SHINE{1.6f, 1.6f, 1.6f, 1.0f};
constexpr glm::vec4 RIM{0.78f, 0.78f, 0.78f, 1.0f};
constexpr glm::vec4 STEEL{0.72f, 0.72f, 0.72f, 1.0f};
constexpr glm::vec4 IRON{0.62f, 0.62f, 0.62f, 1.0f};
constexpr glm::vec4 PIP{0.15f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 CAP{2.0f, 2.0f, 2.0f, 1.0f};
constexpr glm::vec4 HANDLE{1.6f, 1.6f, 1.6f, 1.0f};
// The factors go far above 1 because they multiply a dark colour: on a body of 0.2 in each channel
// this gives about 0.72, 0.64, 0.46. On black the product stays 0, which keeps a silhouette flat.
constexpr glm::vec4 FUSE{3.6f, 3.2f, 2.3f, 1.0f};  // a tan cord on the dark body
constexpr glm::vec4 SPARK{5.0f, 3.0f, 0.6f, 1.0f}; // orange on any body colour

void Sphere(engine::SpriteDrawing& d) {
    d.Circle({0.0f, 0.0f}, 0.92f);
    d.Circle({-0.32f, 0.32f}, 0.22f, SHINE, 20);
}

void SpikedBall(engine::SpriteDrawing& d) {
    constexpr int SPIKES = 10;
    for (int i = 0; i < SPIKES; ++i) {
        // The first spike points straight up and the rest follow in steps of 36 degrees: 90, 126,
        // 162 and so on.
        const float a = PI / 2.0f + 2.0f * PI * static_cast<float>(i) / SPIKES;
        const glm::vec2 out(std::cos(a), std::sin(a));
        // A quarter turn of the outward direction, used to give the spike's base its width.
        const glm::vec2 side(-out.y, out.x);
        d.Polygon({out * 0.5f - side * 0.2f, out * 0.98f, out * 0.5f + side * 0.2f}, STEEL);
    }
    // Drawn after the spikes to hide their bases: the base corners lie about 0.54 from the centre,
    // inside the 0.66 radius, so only the part from there to the tip at 0.98 shows.
    d.Circle({0.0f, 0.0f}, 0.66f);
    d.Circle({-0.22f, 0.22f}, 0.15f, SHINE, 16);
}

void Die(engine::SpriteDrawing& d) {
    d.RoundedBox({-0.76f, -0.76f}, {0.76f, 0.76f}, 0.2f);
    // The five: four corners and the middle.
    for (const glm::vec2 pip : {glm::vec2(-0.4f, -0.4f), glm::vec2(0.4f, -0.4f), glm::vec2(0.0f, 0.0f),
                                glm::vec2(-0.4f, 0.4f), glm::vec2(0.4f, 0.4f)}) {
        d.Circle(pip, 0.13f, PIP, 16);
    }
}

void Weight(engine::SpriteDrawing& d) {
    // The extra 0.35 radians at each end bring the handle's outer edge down to the body: 0.5 -
    // 0.36 * sin(0.35) is about 0.377, and the body's top is at 0.38.
    d.Arc({0.0f, 0.5f}, 0.2f, 0.36f, -0.35f, PI + 0.35f, HANDLE, 14);
    d.Polygon({{-0.92f, -0.8f}, {0.92f, -0.8f}, {0.6f, 0.38f}, {-0.6f, 0.38f}});
    d.Bar({-0.62f, -0.6f}, {-0.44f, 0.2f}, 0.1f, SHINE);
}

void Bomb(engine::SpriteDrawing& d) {
    d.Bar({0.04f, 0.74f}, {0.3f, 0.9f}, 0.1f, FUSE);
    d.Circle({0.36f, 0.9f}, 0.1f, SPARK, 12);
    d.Box({-0.2f, 0.56f}, {0.2f, 0.78f}, CAP);
    // The body's top reaches 0.68, above the cap's lower edge at 0.56, so the two overlap without
    // a gap.
    d.Circle({0.0f, -0.12f}, 0.8f);
    d.Circle({-0.3f, 0.16f}, 0.16f, CAP, 16);
}

void SpinningTop(engine::SpriteDrawing& d) {
    d.Box({-0.09f, 0.4f}, {0.09f, 0.92f}, STEEL);
    d.Polygon({{0.0f, -0.95f},
               {0.92f, 0.04f},
               {0.92f, 0.16f},
               {0.55f, 0.44f},
               {-0.55f, 0.44f},
               {-0.92f, 0.16f},
               {-0.92f, 0.04f}});
    d.Bar({-0.92f, 0.1f}, {0.92f, 0.1f}, 0.1f, STEEL);
}

void ChainBall(engine::SpriteDrawing& d) {
    // An eye on top and two links, the upper one seen edge on.
    d.Bar({0.0f, 0.78f}, {0.0f, 0.98f}, 0.1f, IRON);
    d.Arc({0.0f, 0.66f}, 0.07f, 0.14f, 0.0f, 2.0f * PI, IRON, 16);
    d.Circle({0.0f, -0.2f}, 0.76f);
    d.Circle({-0.26f, 0.06f}, 0.16f, SHINE, 16);
}

} // namespace

engine::SpriteRef Coin() {
    return engine::SpriteDrawing{}
        .Circle({0.0f, 0.0f}, 1.0f, RIM)
        .Circle({0.0f, 0.0f}, 0.8f)
        .Box({-0.12f, -0.42f}, {0.12f, 0.42f}, RIM)
        .Make("Coin");
}

engine::SpriteRef Ball() {
    return engine::SpriteDrawing{}
        .Circle({0.0f, 0.0f}, 1.0f)
        .Circle({-0.35f, 0.35f}, 0.25f, SHINE, 20)
        .Make("Ball");
}

engine::SpriteRef OfBall(BallMesh mesh, std::string name) {
    engine::SpriteDrawing drawing;
    // A new BallMesh value needs its own case; without one, Make would get a drawing with no
    // shapes.
    switch (mesh) {
    case BallMesh::Sphere:
        Sphere(drawing);
        break;
    case BallMesh::SpikedBall:
        SpikedBall(drawing);
        break;
    case BallMesh::Die:
        Die(drawing);
        break;
    case BallMesh::Weight:
        Weight(drawing);
        break;
    case BallMesh::Bomb:
        Bomb(drawing);
        break;
    case BallMesh::SpinningTop:
        SpinningTop(drawing);
        break;
    case BallMesh::ChainBall:
        ChainBall(drawing);
        break;
    }
    return drawing.Make(std::move(name));
}

} // namespace game::icons
