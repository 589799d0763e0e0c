#pragma once
// The ball catalogue of the game scene and the ball in use. (The collectible skins built on the
// catalogue's unique balls join this class later.)

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/entities/FallObjectData.h"

namespace engine {
struct ObjectTemplate;
}

namespace game {

class FallObjectSkinController : public engine::Component {
public:
    // The catalogue in designer order; the shop reads it too.
    std::vector<FallObjectData> fallObjectDataList;
    // The catalogue entries whose ball is Unique, in catalogue order; filled on creation.
    std::vector<FallObjectData*> uniqueFallObjectDataList;
    // The entry of the ball in use (an element of fallObjectDataList); the builder may set one.
    FallObjectData* usingFallObjectData = nullptr;

    void SetUniqueFallObjectDataList();
    // The template of the ball in use; throws std::logic_error when no ball is in use.
    [[nodiscard]] const engine::ObjectTemplate& GetFallTemplate() const;
    // Makes the last catalogue entry with `ID` the ball in use; an unknown id changes nothing.
    void ChangeBall(std::int32_t ID);
    [[nodiscard]] std::vector<FallObjectData>& GetFallObjectDataList() { return fallObjectDataList; }
    // Marks the first entry with the id as owned.
    void EnableProductOwnership(std::int32_t productId);
    // The first entry with the id, or null.
    [[nodiscard]] FallObjectData* GetFallObjectData(std::int32_t productId);

protected:
    void Awake() override;
};

} // namespace game
