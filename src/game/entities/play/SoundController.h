#pragma once
// The game's sounds, and the haptics that go with its big moments. A contact's impact is graded by
// the pieces it freed (by the block's collapse when the tuning says so: clip 0 up to 24, 1 up to
// 49, 2 up to 74, 3 up to 100, nothing above) and placed left or right where it shows; freed
// pieces rattle as they land; every button clicks; the level's end has a sting; the coin
// multiplier's pointer stops with a clunk; the coin label ticks as it counts. Each addition to the
// plain graded impact has its tuning switch.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/util/Subscription.h"
#include "game/entities/play/DebrisRattle.h"
#include "game/entities/play/FeedbackClips.h"

namespace engine {
class AudioSource;
class Camera;
class Rigidbody;
} // namespace engine

namespace game {

class IVibrationManager;
class ContactSignal;
struct Setting;

class SoundController : public engine::Component {
public:
    std::vector<engine::AudioClipRef> audioClips; // at least four, lightest first
    engine::AudioSource* audioSource = nullptr;
    FeedbackClips clips;              // the other moments' sounds
    const Setting* setting = nullptr; // null: only the graded impact, by collapse

    // The run's haptics, for the heavy thud of a won level.
    void Inject(engine::Injector& in) override;

    // `pan` places the sound from -1 (left) to 1 (right).
    void MakeSound(int collapseRate, float pan = 0.0f);
    // The clip MakeSound plays for `collapseRate`, or -1 for none.
    [[nodiscard]] static int ClipIndex(int collapseRate);
    // The impact clip for `freedPieces` with the ascending thresholds `grades` (the first 0).
    [[nodiscard]] static int ClipIndexByPieces(int freedPieces, const std::vector<std::int32_t>& grades);

    // A ball met a block: the impact, placed by where the contact shows on `camera` (centred
    // without one), and the freed pieces listened to for their landings.
    void Contact(const ContactSignal& signal, const engine::Camera* camera);
    // Where a world point shows, from -1 (left edge) to 1 (right edge); 0 without a camera.
    [[nodiscard]] static float ScreenPan(const engine::Camera* camera, glm::vec3 worldPoint);

    // A won level: its sting and a heavy haptic. A failed one: its sting.
    void LevelWon();
    void LevelFailed();
    void MultiplierStopped();
    // A counting coin label's number moved: a tick, at most one every COIN_TICK seconds (a fast
    // count is not a buzz); the count's `last` step always ticks.
    void CoinTick(bool last = false);
    static constexpr double COIN_TICK = 0.05;

protected:
    void Start() override;
    void Update() override;

private:
    void Play(const engine::AudioClipRef& clip, float volume = 1.0f, float pan = 0.0f);

    IVibrationManager* _vibrationManager = nullptr;
    const engine::Camera* _camera = nullptr; // the last contact's, for the landings' places
    DebrisRattle _rattle;
    std::size_t _nextRattle = 0;
    double _lastCoinTick = -1.0; // engine time, unscaled
    engine::Subscription _clickSubscription;
};

} // namespace game
