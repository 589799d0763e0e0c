/*
 * Applies the saved progress to a level: block materials and scene colours, break thresholds, and
 * the ball's mass, speed and count. CreateBreakableObject must come first, because it stores the
 * controller and blocks that SetObjects and the theme lookup work on. SetObjects then turns the
 * player's strength into thresholds and a ball mass through BallMass, and is run again by the ball
 * booster and fever mode. The injected FallObjectInitialState is shared by all these steps, and
 * its setMassForBreakableObject flag decides whether new thresholds and a new theme are made.
 */
#include "game/entities/play/FallAndBreakableObjectSetter.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/render/GradientSky.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/FinishController.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/FallObjectInitialStateSaver.h"

namespace game {

namespace {

constexpr int FALLBACK_THEME = 3;              // the theme of a material that is not in the list
constexpr std::int64_t INCOME_STEP_TENTHS = 1; // +0.1 a purchase
constexpr std::size_t FLOOR_TINT_SLOT = 1;

// Colour-tweens the named colour of one material slot of every renderer.
void TweenColour(engine::TweenManager& tweens, const void* owner,
                 const std::vector<engine::MeshRenderer*>& renderers, std::size_t slot, const char* property,
                 const glm::vec4& colour, float duration) {
    for (engine::MeshRenderer* renderer : renderers) {
        if (renderer == nullptr || renderer->GetMaterials().size() <= slot) {
            continue;
        }
        engine::MaterialRef material = renderer->GetMaterial(slot);
        // The closures outlive this call, so they hold their own copies of the material reference
        // and the name.
        const std::string name = property;
        tweens
            .ToColor([material, name] { return material->GetColor(name); },
                     [material, name](glm::vec4 c) { material->SetColor(name, c); }, colour, duration)
            .SetTarget(owner);
    }
}

} // namespace

void FallAndBreakableObjectSetter::Inject(engine::Injector& in) {
    fallObjectInitialState = in.TryResolve<FallObjectInitialState>();
    _fallObjectController = in.TryResolve<FallObjectController>();
    _store = in.TryResolve<engine::SettingsStore>();
}

void FallAndBreakableObjectSetter::CreateBreakableObject(
    BreakableObjectController& breakableObjectController,
    const std::vector<BreakableObject*>& breakableObjects,
    utils::EnumHolder::BreakableObjectMaterialType breakableObjectMaterialType) {
    _breakableObjectController = &breakableObjectController;
    _breakableObjects = breakableObjects;
    // The blocks' own material comes from the level, the same every time it is played.
    const int type = static_cast<int>(breakableObjectMaterialType);
    breakableObjectController.SetMaterials(type);
    // The block's own renderer too: a contact's debris takes its material.
    for (BreakableObject* block : breakableObjects) {
        auto* own = block->GetComponent<engine::MeshRenderer>();
        // A type past the end of a block's list leaves that block's renderer as it is. A negative
        // type would become a huge index and be refused too.
        if (own != nullptr && static_cast<std::size_t>(type) < block->breakableObjectMaterials.size()) {
            own->SetMaterial(block->breakableObjectMaterials[static_cast<std::size_t>(type)]);
        }
    }

    const int theme = ThemeOf(fallObjectInitialState != nullptr ? fallObjectInitialState->materialIndex : 0);
    if (theme < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(theme);
    // The sky, fog and floor lists are checked separately, since each may hold fewer entries than
    // there are themes.
    if (at < gradients.size()) {
        for (engine::GradientSky* sky : gradientSkyObjects) {
            sky->SetGradient(gradients[at]);
        }
    }
    if (at < fogColor.size()) {
        for (engine::MeshRenderer* fog : fogMeshRenderers) {
            if (fog != nullptr && fog->GetMaterial() != nullptr) {
                fog->GetMaterial()->SetColor(engine::Material::FOG_COLOR, fogColor[at]);
            }
        }
    }
    if (at < floorColor.size()) {
        TweenColour(GetEngine().GetTweens(), this, floorMeshRenderers, FLOOR_TINT_SLOT,
                    engine::Material::COLOR, floorColor[at], 0.0f);
    }
}

BreakableObject* FallAndBreakableObjectSetter::GetBreakableObject() const {
    return _breakableObjects.empty() ? nullptr : _breakableObjects.front();
}

// Fades fog and floor to the theme of the stored material index. While setMassForBreakableObject
// is set, a different index is drawn and saved first; once SetObjects has cleared the flag, the
// stored theme is kept. The sky gradient is not touched here.
void FallAndBreakableObjectSetter::SetFogColorForLevelPass() {
    if (fallObjectInitialState == nullptr) {
        return;
    }
    if (fallObjectInitialState->setMassForBreakableObject) {
        fallObjectInitialState->materialIndex = GetRandomMaterial(fallObjectInitialState->materialIndex);
        SaveState();
    }
    const int theme = ThemeOf(fallObjectInitialState->materialIndex);
    if (theme < 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(theme);
    engine::TweenManager& tweens = GetEngine().GetTweens();
    if (at < fogColor.size()) {
        TweenColour(tweens, this, fogMeshRenderers, 0, engine::Material::FOG_COLOR, fogColor[at], FOG_FADE);
    }
    if (at < floorColor.size()) {
        TweenColour(tweens, this, floorMeshRenderers, FLOOR_TINT_SLOT, engine::Material::COLOR,
                    floorColor[at], FOG_FADE);
    }
}

void FallAndBreakableObjectSetter::SetBallCount() {
    if (fallObjectInitialState == nullptr || _fallObjectController == nullptr) {
        return;
    }
    // The ball controller starts with one ball.
    for (std::int32_t i = 1; i < fallObjectInitialState->ballCount; ++i) {
        // A stored count of 3 adds two balls here; 0 or 1 adds none.
        _fallObjectController->IncreaseBallCountObject();
    }
}

void FallAndBreakableObjectSetter::IncreaseBallCount() {
    if (fallObjectInitialState == nullptr || _fallObjectController == nullptr) {
        return;
    }
    // The booster's ball is for this level only: the stored count for the coming level stays.
    _fallObjectController->IncreaseBallCountObject();
    // Runs after the ball is added, so that mass and speed are set with the new ball already
    // there.
    SetObjects();
}

// Compares strength, fakeMass plus speed, with the block's thresholds, which must be in ascending
// order because just the first and last are tested. Below the first the mass is 0, above the last
// it is FEVER_MASS, and between them it is looked up in the block's mass list. Either list being
// empty gives 0, unless the strength has already passed the last threshold.
float FallAndBreakableObjectSetter::BallMass(float fakeMass, float speed, const BreakableObject& block) {
    const std::vector<float>& thresholds = block.GetFakeMassListForTakeDamage();
    if (thresholds.empty()) {
        return 0.0f;
    }
    const float p = fakeMass + speed;
    const float first = thresholds.front();
    const float last = thresholds.back();
    if (p > last) {
        return FEVER_MASS;
    }
    if (p < first) {
        return 0.0f;
    }
    const std::vector<float>& masses = block.GetBreakRateMultiplier();
    if (masses.empty()) {
        return 0.0f;
    }
    // Both parts are truncated separately. With thresholds 5, 6, 7, a fakeMass of 4 and speed of 2
    // give 4 + 2 + 1 - 5 = 2, but 3.5 and 1.5 give 3 + 1 + 1 - 5 = 0, although their sum reaches
    // the first threshold.
    const int index = static_cast<int>(std::trunc(fakeMass)) + static_cast<int>(std::trunc(speed)) + 1 -
                      static_cast<int>(std::trunc(first));
    // Designer data holds one mass per threshold step and one more; a shorter list gives its last.
    return masses[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(masses.size()) - 1))];
}

void FallAndBreakableObjectSetter::SetObjects() {
    if (fallObjectInitialState == nullptr || _fallObjectController == nullptr || _breakableObjects.empty()) {
        return;
    }
    FallObjectInitialState& state = *fallObjectInitialState;
    const std::size_t n = _breakableObjects.front()->GetFakeMassListForTakeDamage().size();
    const float p = state.fakeMass + state.speed;
    if (state.setMassForBreakableObject) {
        // Cleared so that the thresholds are made once; later calls, as from IncreaseBallCount,
        // reuse the stored list and do not raise the bar in the middle of a level.
        state.setMassForBreakableObject = false;
        // The thresholds start at the player's strength, or just above the last level's highest.
        const float last = state.maxMassForBreakFromLastBreakableObject;
        for (std::size_t i = 0; i < n; ++i) {
            const float step = static_cast<float>(i);
            // The start is the lower of the two values. After a highest threshold of 7, a strength
            // of 6 gives 6, 7, 8, while a strength of 10 gives 8, 9, 10, which the player can then
            // break at once.
            state.massForBreakFromLastBreakableObjectList.push_back(p < last + 1.0f ? p + step
                                                                                    : last + 1.0f + step);
        }
        if (!state.massForBreakFromLastBreakableObjectList.empty()) {
            state.maxMassForBreakFromLastBreakableObject =
                state.massForBreakFromLastBreakableObjectList.back();
        }
    }
    const std::vector<float>& list = state.massForBreakFromLastBreakableObjectList;
    for (BreakableObject* block : _breakableObjects) {
        // The shorter list sets the count, so a block with more thresholds than the stored list
        // keeps its own values for the rest.
        const std::size_t count = std::min(block->fakeMassListForTakeDamage.size(), list.size());
        std::copy_n(list.begin(), count, block->fakeMassListForTakeDamage.begin());
        block->GetSceneObject().SetActive(true);
        float mass = 0.0f;
        if (useFeverMode) {
            _fallObjectController->useFeverMode = true;
            mass = FEVER_MASS;
        } else {
            mass = BallMass(state.fakeMass, state.speed, *block);
        }
        _fallObjectController->SetMass(mass);
        _fallObjectController->SetSpeed(std::trunc(state.speed));
    }
}

// The flag is set before SetObjects reads it. While it stays set, later calls to SetObjects also
// give FEVER_MASS instead of looking the mass up.
void FallAndBreakableObjectSetter::UseFeverMode() {
    useFeverMode = true;
    SetObjects();
}

void FallAndBreakableObjectSetter::Income() {
    if (fallObjectInitialState == nullptr) {
        return;
    }
    fallObjectInitialState->currentIncomeCostIndex += 1;
    // Counted in whole tenths, so that the stored multiplier is the float nearest x1.1, x1.2, ...
    // rather than a sum whose rounding grows with every upgrade.
    const std::int64_t tenths =
        FinishController::IncomeTenths(fallObjectInitialState->currentIncomeMultiplier);
    // The division is done in double and rounded to float once: 11 tenths become 12, stored as the
    // float nearest 1.2. The change is made in memory; SaveState is not called here.
    fallObjectInitialState->currentIncomeMultiplier =
        static_cast<float>(static_cast<double>(tenths + INCOME_STEP_TENTHS) / 10.0);
}

// Draws until the index differs from the last one, which can end only with two or more themes,
// hence the early return. The other themes are equally likely, and a last index outside the range
// lets the first draw stand. The same arguments give the same result with the same standard
// library.
int FallAndBreakableObjectSetter::GetRandomMaterial(int lastMaterialIndex, int themeCount,
                                                    std::uint32_t seed) {
    if (themeCount < 2) {
        return 0; // no other theme to choose
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> draw(0, themeCount - 1);
    int index = draw(random);
    while (index == lastMaterialIndex) {
        index = draw(random);
    }
    return index;
}

int FallAndBreakableObjectSetter::GetRandomMaterial(int lastMaterialIndex) const {
    const int count = _breakableObjectController != nullptr
                          ? static_cast<int>(_breakableObjectController->breakableObjectMaterials.size())
                          : static_cast<int>(gradients.size());
    // Seeded from the progress, so that a run repeats exactly and each won level draws afresh.
    const int levels = fallObjectInitialState != nullptr ? fallObjectInitialState->currentBreakableObject : 0;
    // Three levels and a last index of 2 give the seed 3 * 7919 + 2 = 23759. A negative sum wraps
    // to a large unsigned value, which is still a valid seed.
    return GetRandomMaterial(lastMaterialIndex, count,
                             static_cast<std::uint32_t>(levels * 7919 + lastMaterialIndex));
}

// The search does not stop at a match, so when a material is listed twice the last position wins.
int FallAndBreakableObjectSetter::GetMaterialIndex(const engine::MaterialRef& material) const {
    int found = FALLBACK_THEME;
    if (_breakableObjectController == nullptr) {
        return found;
    }
    const auto& materials = _breakableObjectController->breakableObjectMaterials;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] == material) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Maps a stored index to the theme of the material at that place. With distinct materials a valid
// index comes back unchanged, but if places 1 and 4 share a material, index 1 gives theme 4.
// Without a controller or materials the index passes through unchecked, so callers test for a
// negative result and compare it with each list's size.
int FallAndBreakableObjectSetter::ThemeOf(int materialIndex) const {
    if (_breakableObjectController == nullptr) {
        return materialIndex;
    }
    const auto& materials = _breakableObjectController->breakableObjectMaterials;
    if (materials.empty()) {
        return materialIndex;
    }
    // A stored index past this level's themes falls back to the first theme.
    const auto at = materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < materials.size()
                        ? static_cast<std::size_t>(materialIndex)
                        : 0;
    return GetMaterialIndex(materials[at]);
}

void FallAndBreakableObjectSetter::SaveState() {
    // Without a store the new state lives in memory only, and the level goes on as usual.
    if (_store != nullptr && fallObjectInitialState != nullptr) {
        FallObjectInitialStateSaver(*_store).SaveFallObjectInitialState(*fallObjectInitialState);
    }
}

} // namespace game
