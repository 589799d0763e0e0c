#pragma once
// One collectible skin: the pieces a unique ball's skin is cut into, revealed one per won level.
// The skin's progress grows by 1 / skinPiecesCount per win; the piece to show is worked out from
// the stored progress, so that the pieces come in the same order whatever level the player is at.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class DebugLog;
}

namespace game {

class FallObjectSkinPiece;

class FallObjectSkin : public engine::Component {
public:
    // How far below the block's position the coming piece waits while the level is played.
    static constexpr float PIECE_DEPTH = 0.5f;

    // The piece objects, hidden until shown; never empty in a valid scene.
    std::vector<FallObjectSkinPiece*> fallObjectSkinPieces;
    // Wins that complete the skin.
    std::int32_t skinPiecesCount = 10;

    void Inject(engine::Injector& in) override;

    // Shows the piece the coming win reveals, under the block at `piecePosition`.
    void OpenNextPiece(float nextSkinProgress, glm::vec3 piecePosition);
    // The won level: the progress grows by one piece, that piece rises out of the block and
    // spins; `done` is called when the animation ends, four seconds later.
    void FallObjectPieceAnimation(float nextSkinProgress, glm::vec3 piecePosition,
                                  std::function<void()> done);
    [[nodiscard]] float GetSkinProgress() const { return _skinProgress; }
    // The progress after one more won level: one piece's share more.
    [[nodiscard]] float ProgressAfterWin(float progress) const {
        return 1.0f / static_cast<float>(skinPiecesCount) + progress;
    }

    // The piece for the win after `progress`: ((1 / n + p) * n) truncated, modulo the pieces, in
    // 32-bit floats as the progress is stored. Throws std::logic_error when the skin has no pieces.
    [[nodiscard]] std::int32_t PieceIndex(float progress) const;

private:
    FallObjectSkinPiece& Piece(float progress) const;

    float _skinProgress = 0.0f;
    const engine::DebugLog* _log = nullptr;
};

} // namespace game
