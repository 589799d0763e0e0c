#pragma once
// The ball catalogue of the game scene, the ball in use, and the collectible skins: every unique
// ball of the catalogue is also a skin whose pieces are revealed one per won level. A skin index
// is a position in the unique list and, with the same value, in the skins; indexes outside the
// skins (a player who has every skin, or a broken save) show no piece and give no progress.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "game/entities/ball/FallObjectData.h"

namespace engine {
class SignalBus;
struct ObjectTemplate;
} // namespace engine

namespace game {

class FallObjectSkin;

class FallObjectSkinController : public engine::Component {
public:
    // The catalogue in designer order; the shop reads it too.
    std::vector<FallObjectData> fallObjectDataList;
    // The catalogue entries whose ball is Unique, in catalogue order; filled on creation.
    std::vector<FallObjectData*> uniqueFallObjectDataList;
    // One skin per entry of the unique list, same index (there may be fewer skins than entries).
    std::vector<FallObjectSkin*> fallObjectSkins;
    // The entry of the ball in use (an element of fallObjectDataList); the builder may set one.
    FallObjectData* usingFallObjectData = nullptr;

    void Inject(engine::Injector& in) override;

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

    // -- skins
    // Whether `skinIndex` names a skin (0 to the number of skins less one).
    [[nodiscard]] bool HasSkin(std::int32_t skinIndex) const;
    // The catalogue id of the unique ball at `skinIndex`; throws std::out_of_range for an index
    // outside the unique list.
    [[nodiscard]] std::int32_t FindEarnedSkinID(std::int32_t skinIndex) const;
    // Shows the skin's coming piece under the block at `piecePosition`; nothing without a skin.
    void OpenSkinPiece(float nextSkinProgress, std::int32_t nextSkinIndex, glm::vec3 piecePosition);
    // The won level's piece rises and spins; when it is done, OpenLevelFinishedPopUpViewSignal
    // carries the skin's new progress. Without a skin the popup opens at once without one.
    void FallObjectPieceAnimation(float nextSkinProgress, std::int32_t nextSkinIndex,
                                  glm::vec3 piecePosition);
    // What the won-level animation will bring `progress` of skin `skinIndex` to; `progress` itself
    // when that skin does not exist (every skin collected).
    [[nodiscard]] float ProgressAfterWin(float progress, std::int32_t skinIndex) const;
    // The skin's progress after the won-level animation; 0 without a skin.
    [[nodiscard]] float GetSkinPieceProgress(std::int32_t nextSkinIndex) const;

protected:
    void Awake() override;

private:
    engine::SignalBus* _signalBus = nullptr;
};

} // namespace game
