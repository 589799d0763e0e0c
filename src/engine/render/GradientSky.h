#pragma once
// Draws a vertical colour gradient behind the scene: the gradient's 0 at the bottom of the screen,
// 1 at the top. The first enabled sky is drawn.

#include <utility>

#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"

namespace engine {

class GradientSky : public Component {
public:
    GradientSky() = default;
    explicit GradientSky(Gradient gradient) : _gradient(std::move(gradient)) {}

    [[nodiscard]] const Gradient& GetGradient() const { return _gradient; }
    void SetGradient(Gradient gradient) { _gradient = std::move(gradient); }

private:
    Gradient _gradient = Gradient::Vertical({0.55f, 0.75f, 0.95f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f});

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
