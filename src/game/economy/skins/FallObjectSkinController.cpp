/*
 * Keeps track of the ball in use and of ownership, and passes the skin calls of a level on to the
 * skin at a given index. The lists are linked by position and by pointer: unique entries and the
 * ball in use point into the catalogue vector, and a skin index selects from both the unique list
 * and the skins. After a win the skin plays its animation, and its callback fires the popup signal
 * with the new progress; without a skin another signal goes out at once.
 */
#include "game/economy/skins/FallObjectSkinController.h"

#include <stdexcept>
#include <string>

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/skins/FallObjectSkin.h"
#include "game/signals/OpenLevelFinishedPopUpViewSignal.h"
#include "game/signals/OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal.h"

namespace game {

void FallObjectSkinController::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
}

void FallObjectSkinController::Awake() {
    SetUniqueFallObjectDataList();
}

void FallObjectSkinController::SetUniqueFallObjectDataList() {
    // Needs the complete catalogue: the pointers kept here go stale if the vector later grows or
    // is reordered. Entries are appended without clearing, so one call per catalogue is expected.
    for (FallObjectData& data : fallObjectDataList) {
        if (data.fallObjectType == FallObjectData::FallObjectTypes::Unique) {
            uniqueFallObjectDataList.push_back(&data);
        }
    }
}

const engine::ObjectTemplate& FallObjectSkinController::GetFallTemplate() const {
    if (usingFallObjectData == nullptr) {
        throw std::logic_error("FallObjectSkinController: no ball is in use");
    }
    return usingFallObjectData->FallObject();
}

void FallObjectSkinController::ChangeBall(std::int32_t ID) {
    for (FallObjectData& data : fallObjectDataList) {
        if (data.id == ID) {
            usingFallObjectData = &data; // the last entry with the id wins
        }
    }
}

void FallObjectSkinController::EnableProductOwnership(std::int32_t productId) {
    if (FallObjectData* data = GetFallObjectData(productId)) {
        data->HasFallObject = true;
    }
}

FallObjectData* FallObjectSkinController::GetFallObjectData(std::int32_t productId) {
    for (FallObjectData& data : fallObjectDataList) {
        if (data.id == productId) {
            return &data;
        }
    }
    return nullptr;
}

// -- skins ---------------------------------------------------------------------------------------

bool FallObjectSkinController::HasSkin(std::int32_t skinIndex) const {
    return skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < fallObjectSkins.size();
}

std::int32_t FallObjectSkinController::FindEarnedSkinID(std::int32_t skinIndex) const {
    // The limit here is the unique list, not the skins, so an index can have a ball id while
    // HasSkin is false for it.
    if (skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= uniqueFallObjectDataList.size()) {
        throw std::out_of_range("FallObjectSkinController: no unique ball at skin index " +
                                std::to_string(skinIndex));
    }
    return uniqueFallObjectDataList[static_cast<std::size_t>(skinIndex)]->Id();
}

void FallObjectSkinController::OpenSkinPiece(float nextSkinProgress, std::int32_t nextSkinIndex,
                                             glm::vec3 piecePosition) {
    if (!HasSkin(nextSkinIndex)) {
        return;
    }
    fallObjectSkins[static_cast<std::size_t>(nextSkinIndex)]->OpenNextPiece(nextSkinProgress, piecePosition);
}

void FallObjectSkinController::FallObjectPieceAnimation(float nextSkinProgress, std::int32_t nextSkinIndex,
                                                        glm::vec3 piecePosition) {
    if (!HasSkin(nextSkinIndex)) {
        _signalBus->Fire(OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal{});
        return;
    }
    FallObjectSkin* skin = fallObjectSkins[static_cast<std::size_t>(nextSkinIndex)];
    engine::SignalBus* bus = _signalBus;
    // The progress is read when the callback runs, by which time the skin has stored the new
    // value. The skin and the bus are captured as plain pointers and must still exist then.
    skin->FallObjectPieceAnimation(nextSkinProgress, piecePosition, [skin, bus] {
        if (bus != nullptr) {
            bus->Fire(OpenLevelFinishedPopUpViewSignal(skin->GetSkinProgress()));
        }
    });
}

float FallObjectSkinController::ProgressAfterWin(float progress, std::int32_t skinIndex) const {
    return HasSkin(skinIndex)
               ? fallObjectSkins[static_cast<std::size_t>(skinIndex)]->ProgressAfterWin(progress)
               : progress;
}

float FallObjectSkinController::GetSkinPieceProgress(std::int32_t nextSkinIndex) const {
    // The skin starts at 0 and takes a new value only when its won-level animation begins, so
    // before that this gives 0 whatever progress the player has saved.
    return HasSkin(nextSkinIndex)
               ? fallObjectSkins[static_cast<std::size_t>(nextSkinIndex)]->GetSkinProgress()
               : 0.0f;
}

} // namespace game
