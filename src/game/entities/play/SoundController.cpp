/*
 * Chooses and plays the sounds of play through one audio source. Contact grades the impact by
 * collapse rate or by freed pieces, then can hand those pieces to the debris tracker; Update later
 * asks the tracker for landings and places them with the camera Contact stored. The remaining
 * moments check their own switch in the setting and go through Play, which stays silent when the
 * clip or the source is missing.
 */
#include "game/entities/play/SoundController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/di/Container.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Setting.h"
#include "game/project/IVibrationManager.h"
#include "game/signals/ContactSignal.h"

namespace game {

void SoundController::Inject(engine::Injector& in) {
    _vibrationManager = &in.Resolve<IVibrationManager>();
}

int SoundController::ClipIndex(int collapseRate) {
    if (collapseRate <= 24) {
        return 0;
    }
    if (collapseRate <= 49) {
        return 1;
    }
    if (collapseRate <= 74) {
        return 2;
    }
    if (collapseRate <= 100) {
        return 3;
    }
    // A rate above 100 has no clip, and MakeSound takes the -1 as silence.
    return -1;
}

int SoundController::ClipIndexByPieces(int freedPieces, const std::vector<std::int32_t>& grades) {
    int index = 0;
    // The last threshold reached wins, so the list must ascend: with 0, 5 and 12, seven pieces
    // give index 1. An empty list gives 0.
    for (std::size_t i = 0; i < grades.size(); ++i) {
        if (freedPieces >= grades[i]) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

void SoundController::MakeSound(int collapseRate, float pan) {
    const int index = ClipIndex(collapseRate);
    if (index < 0 || audioSource == nullptr) {
        return;
    }
    // A missing source is only silence, but a clip list too short for the grade throws, as
    // indexing past its end would be undefined.
    if (static_cast<std::size_t>(index) >= audioClips.size()) {
        throw std::out_of_range("SoundController: no clip " + std::to_string(index) + " of " +
                                std::to_string(audioClips.size()));
    }
    audioSource->PlayOneShot(audioClips[static_cast<std::size_t>(index)], 1.0f, pan);
}

float SoundController::ScreenPan(const engine::Camera* camera, glm::vec3 worldPoint) {
    if (camera == nullptr || camera->screenSize.x <= 0.0f) {
        return 0.0f;
    }
    // Maps x from 0..width to -1..1: x 270 on a screen 1080 wide gives 0.25 * 2 - 1 = -0.5. Points
    // off screen clamp to the nearer edge.
    return std::clamp(camera->WorldToScreenPoint(worldPoint).x / camera->screenSize.x * 2.0f - 1.0f, -1.0f,
                      1.0f);
}

void SoundController::Contact(const ContactSignal& signal, const engine::Camera* camera) {
    _camera = camera;
    const float pan = ScreenPan(camera, signal.GetPosition());
    if (setting == nullptr || !setting->gradeImpactByFreedPieces) {
        MakeSound(signal.GetCollapseRate(), pan);
    } else if (audioSource != nullptr && audioClips.size() >= setting->impactGradePieces.size()) {
        // The branch asks for at least as many clips as thresholds, so an index into the
        // thresholds also fits audioClips.
        const auto& grades = setting->impactGradePieces;
        const int freed = static_cast<int>(signal.GetFreedPieces().size());
        const auto index = static_cast<std::size_t>(ClipIndexByPieces(freed, grades));
        // Within a grade the knock grows louder towards the next one.
        float volume = 1.0f;
        if (index + 1 < grades.size()) {
            const float span = static_cast<float>(grades[index + 1] - grades[index]);
            // With neighbouring thresholds 10 and 20, fifteen freed pieces give 0.7 + 0.3 * 0.5 =
            // 0.85. The top grade has no next threshold and stays at 1.0.
            volume = 0.7f +
                     0.3f * std::min(1.0f, static_cast<float>(freed - grades[index]) / std::max(span, 1.0f));
        }
        audioSource->PlayOneShot(audioClips[index], volume, pan);
    }
    if (setting != nullptr && setting->debrisRattle) {
        _rattle.Track(signal.GetFreedPieces());
    }
}

void SoundController::LevelWon() {
    if (setting != nullptr && setting->levelEndStings) {
        Play(clips.winSting);
    }
    if (setting != nullptr && setting->heavyHaptics) {
        _vibrationManager->Haptic(engine::HapticPreset::HeavyImpact);
    }
}

void SoundController::LevelFailed() {
    if (setting != nullptr && setting->levelEndStings) {
        Play(clips.failSting);
    }
}

void SoundController::MultiplierStopped() {
    if (setting != nullptr && setting->multiplierStopSound) {
        Play(clips.multiplierStop);
    }
}

void SoundController::CoinTick(bool last) {
    if (setting == nullptr || !setting->coinCountUp) {
        return;
    }
    const double now = GetEngine().GetTime().unscaledTime;
    // A negative _lastCoinTick means no tick yet. The 1e-6 lets a tick through that rounding puts
    // a hair under the interval.
    if (!last && _lastCoinTick >= 0.0 && now - _lastCoinTick < COIN_TICK - 1e-6) {
        return;
    }
    _lastCoinTick = now;
    Play(clips.coinTick);
}

void SoundController::Start() {
    // The switch is read once, here: turning buttonClick on later subscribes nothing.
    if (setting == nullptr || !setting->buttonClick) {
        return;
    }
    if (auto* ui = GetEngine().GetSystem<engine::UiSystem>()) {
        _clickSubscription = ui->onButtonClick.Subscribe([this](engine::Button&) { Play(clips.click); });
    }
}

void SoundController::Update() {
    if (setting == nullptr || !setting->debrisRattle) {
        return;
    }
    const auto rattle = _rattle.Update(GetEngine().GetTime().deltaTime, setting->debrisLandingSpeed,
                                       setting->debrisRattlePerSecond);
    if (rattle && !clips.rattles.empty()) {
        // The rattle clips take turns by a running counter, the modulo wrapping it to the list's
        // size.
        Play(clips.rattles[_nextRattle % clips.rattles.size()], DebrisRattle::Volume(rattle->landings),
             ScreenPan(_camera, rattle->position));
        ++_nextRattle;
    }
}

void SoundController::Play(const engine::AudioClipRef& clip, float volume, float pan) {
    if (audioSource != nullptr && clip) {
        audioSource->PlayOneShot(clip, volume, pan);
    }
}

} // namespace game
