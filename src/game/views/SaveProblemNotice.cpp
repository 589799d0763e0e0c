/*
 * Watches the settings store and shows or hides a warning strip when its save problem changes.
 * LateFrame compares the store's state with the last one shown and does nothing while they match.
 * The strip is built on the first problem and afterwards only switched on and off.
 */
#include "game/views/SaveProblemNotice.h"

#include "engine/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr glm::vec4 STRIP{0.62f, 0.08f, 0.10f, 0.92f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float HEIGHT = 56.0f;

} // namespace

SaveProblemNotice::SaveProblemNotice(engine::Engine& engine, const engine::SettingsStore& store,
                                     const engine::Localization& localization)
    : _engine(&engine), _store(&store), _localization(&localization) {}

void SaveProblemNotice::Build() {
    auto& notice = _engine->GetPersistentScene().CreateObject(OBJECT_NAME);
    notice.AddComponent<engine::Canvas>().sortingOrder = SORTING_ORDER;
    auto& strip = _engine->GetPersistentScene().CreateObject("SaveProblemStrip", &notice.GetTransform());
    auto& rect = strip.AddComponent<engine::RectTransform>();
    rect.SetPinned({0.5f, 1.0f}, {0.0f, -HEIGHT * 0.5f}, {0.0f, HEIGHT});
    // Set after SetPinned, to replace its single anchor point by the whole top edge. The width of
    // 0 then adds nothing to the parent's width, and the offset of -28 is half the height of 56.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    auto& image = strip.AddComponent<engine::Image>();
    image.SetColor(STRIP);
    image.raycastTarget = false; // the game goes on under it
    auto& label = _engine->GetPersistentScene().CreateObject("SaveProblemText", &strip.GetTransform());
    label.AddComponent<engine::RectTransform>().SetStretched({16.0f, 0.0f}, {-16.0f, 0.0f});
    _text = &label.AddComponent<engine::Text>();
    _text->fontSize = 26.0f;
    _text->SetColor(WHITE);
    _notice = &notice;
}

void SaveProblemNotice::LateFrame() {
    using Problem = engine::SettingsStore::SaveProblem;
    const Problem problem = _store->GetSaveProblem();
    // _shown starts as None, so a session without failures creates no objects.
    if (problem == _shown) {
        return;
    }
    if (_notice == nullptr) {
        Build();
    }
    // Recorded for None too, so that a later failure counts as a change again. Going from a full
    // disk to another error also passes here and swaps the text.
    _shown = problem;
    _notice->SetActive(problem != Problem::None);
    if (problem != Problem::None) {
        _text->SetText(
            _localization->Translate(problem == Problem::DiskFull ? TERM_DISK_FULL : TERM_DISK_ERROR));
    }
}

std::string SaveProblemNotice::GetShownText() const {
    return _notice != nullptr && _notice->IsActiveSelf() ? _text->GetText() : std::string();
}

} // namespace game
