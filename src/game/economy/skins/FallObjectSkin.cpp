/*
 * Works out from a skin's stored progress which of its pieces the coming win reveals, then places
 * and shows that piece. While the level is played, OpenNextPiece leaves it waiting below the
 * block; after the win, FallObjectPieceAnimation moves it to the block and starts the piece's own
 * animation. Both expect the progress from before the win, so they reach the same piece through
 * Piece.
 */
#include "game/economy/skins/FallObjectSkin.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/economy/skins/FallObjectSkinPiece.h"

namespace game {

void FallObjectSkin::Inject(engine::Injector& in) {
    _log = in.TryResolve<engine::DebugLog>();
}

std::int32_t FallObjectSkin::PieceIndex(float progress) const {
    if (fallObjectSkinPieces.empty()) {
        throw std::logic_error("FallObjectSkin '" + GetSceneObject().GetName() + "' has no pieces");
    }
    const float n = static_cast<float>(skinPiecesCount);
    const float share = 1.0f / n + progress;
    // With n = 4, four pieces and progress 0.5, share is 0.75 and scaled is 3, so piece 3 shows.
    // Progress 0 gives piece 1, and 0.75 gives 4, which wraps to piece 0.
    const float scaled = share * n;
    // A broken stored progress (not a number, or far out of range) counts from the first piece
    // rather than reaching an undefined conversion.
    const auto q =
        std::isfinite(scaled) && std::fabs(scaled) < 2.0e9f ? static_cast<std::int32_t>(scaled) : 0;
    const auto index = q % static_cast<std::int32_t>(fallObjectSkinPieces.size());
    if (_log != nullptr) {
        _log->Write("Skin piece index : " + std::to_string(index));
    }
    return index;
}

FallObjectSkinPiece& FallObjectSkin::Piece(float progress) const {
    std::int32_t index = PieceIndex(progress);
    // A broken progress (below 0) gives a negative remainder; the piece counts from the end then.
    if (index < 0) {
        index += static_cast<std::int32_t>(fallObjectSkinPieces.size());
    }
    return *fallObjectSkinPieces[static_cast<std::size_t>(index)];
}

void FallObjectSkin::OpenNextPiece(float nextSkinProgress, glm::vec3 piecePosition) {
    FallObjectSkinPiece& piece = Piece(nextSkinProgress);
    piece.GetTransform().SetPosition(piecePosition - glm::vec3(0.0f, PIECE_DEPTH, 0.0f));
    piece.GetSceneObject().SetActive(true);
}

void FallObjectSkin::FallObjectPieceAnimation(float nextSkinProgress, glm::vec3 piecePosition,
                                              std::function<void()> done) {
    // Stored before the animation starts, so that `done` can read the new value through
    // GetSkinProgress.
    _skinProgress = ProgressAfterWin(nextSkinProgress);
    FallObjectSkinPiece& piece = Piece(nextSkinProgress);
    piece.GetTransform().SetPosition(piecePosition);
    piece.GetSceneObject().SetActive(true);
    piece.FallObjectPieceAnimation(std::move(done));
}

} // namespace game
