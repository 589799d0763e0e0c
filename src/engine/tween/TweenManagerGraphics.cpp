// The UI and material tweens of TweenManager: value tweens that read and write one element or
// material and take it as their target, so they die with it.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/Material.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {

Tween TweenManager::Color(Graphic& graphic, glm::vec4 end, float duration) {
    Graphic* g = &graphic;
    return ToColor([g] { return g->GetColor(); }, [g](glm::vec4 c) { g->SetColor(c); }, end, duration)
        .SetTarget(g);
}

Tween TweenManager::FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return ToFloat([i] { return i->GetFillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration)
        .SetTarget(i);
}

Tween TweenManager::SliderValue(Slider& slider, float end, float duration) {
    Slider* s = &slider;
    return ToFloat([s] { return s->GetValue(); }, [s](float v) { s->SetValue(v); }, end, duration)
        .SetTarget(s);
}

Tween TweenManager::MaterialColor(const std::shared_ptr<Material>& material, std::string_view property,
                                  glm::vec4 end, float duration) {
    if (!material) {
        throw std::invalid_argument("TweenManager::MaterialColor: no material");
    }
    if (!material->HasColor(property)) {
        // Setting it would add a colour no shader reads: a misspelt name would animate nothing.
        throw std::invalid_argument("TweenManager::MaterialColor: material '" + material->GetName() +
                                    "' has no colour \"" + std::string(property) + "\"");
    }
    // Materials are shared and outlive scenes unpredictably; the tween keeps no material alive and
    // writes nothing once it is gone.
    std::weak_ptr<Material> weak = material;
    auto get = [weak, name = std::string(property)] {
        auto m = weak.lock();
        return m ? m->GetColor(name) : glm::vec4(1.0f);
    };
    auto set = [weak, name = std::string(property)](glm::vec4 c) {
        if (auto m = weak.lock()) {
            m->SetColor(name, c);
        }
    };
    return ToColor(get, set, end, duration).SetTarget(material.get());
}

} // namespace engine
