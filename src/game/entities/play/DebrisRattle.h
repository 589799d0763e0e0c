#pragma once
// Hears freed pieces land: each tracked piece's downward speed is watched for a few seconds, and a
// fall of at least the landing speed that stops within a frame counts as a landing. Landings are
// pooled into rattles, at most a given number a second (a heap of pieces landing at once is one
// louder rattle, not a hundred voices). A heap of pieces is listened to through a sample of at
// most MAX_TRACKED, each standing for its share of the heap. Pieces live with the scene, as this
// does.

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

namespace game {

class DebrisRattle {
public:
    static constexpr float TRACK_TIME = 4.0f; // seconds a freed piece is listened to
    static constexpr std::size_t MAX_TRACKED = 256;

    struct Rattle {
        int landings = 0;
        glm::vec3 position{0.0f}; // the mean of the landed pieces'
    };

    void Track(const std::vector<engine::Rigidbody*>& pieces);
    // Advances by `deltaTime`; a rattle when pieces have landed and the budget of `perSecond`
    // rattles a second allows one (landings wait for it), else none.
    std::optional<Rattle> Update(float deltaTime, float landingSpeed, float perSecond);
    [[nodiscard]] std::size_t GetTrackedCount() const { return _tracked.size(); }
    // The loudness of a rattle of `landings` pieces: 0.3 for one, up to 1 from about ten.
    [[nodiscard]] static float Volume(int landings);

private:
    struct Tracked {
        engine::Rigidbody* body = nullptr;
        float lastVerticalSpeed = 0.0f;
        float age = 0.0f;
        int weight = 1; // the pieces it stands for
    };

    std::vector<Tracked> _tracked;
    float _budget = 0.0f;
    int _pending = 0;
    glm::vec3 _pendingSum{0.0f};
};

} // namespace game
