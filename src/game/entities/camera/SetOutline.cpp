#include "game/entities/camera/SetOutline.h"

#include <algorithm>
#include <cmath>

#include "game/entities/camera/SetOnScreen.h"

namespace game {

namespace {

// Pieces per group: small enough that the groups along the silhouette hold few pieces, large
// enough that the groups are few.
constexpr std::size_t GROUP_SIZE = 16;
// A group's box must lie this far in front of the eye (in clip w) to stand for its pieces.
constexpr float FRONT = 1e-3f;

// The box of centres [begin, end), which is not empty.
engine::Bounds CentresBox(const std::vector<glm::vec3>& centres, std::size_t begin, std::size_t end) {
    engine::Bounds box{centres[begin], centres[begin]};
    for (std::size_t i = begin + 1; i < end; ++i) {
        box.min = glm::min(box.min, centres[i]);
        box.max = glm::max(box.max, centres[i]);
    }
    return box;
}

// Splits [begin, end) at the median of the axis the centres spread most along, down to groups.
void Split(std::vector<glm::vec3>& centres, std::size_t begin, std::size_t end,
           std::vector<std::size_t>& cuts) {
    if (end - begin <= GROUP_SIZE) {
        cuts.push_back(end);
        return;
    }
    const glm::vec3 spread = CentresBox(centres, begin, end).Size();
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const std::size_t middle = begin + (end - begin) / 2;
    const auto first = centres.begin() + static_cast<std::ptrdiff_t>(begin);
    std::nth_element(first, centres.begin() + static_cast<std::ptrdiff_t>(middle),
                     centres.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const glm::vec3& a, const glm::vec3& b) { return a[axis] < b[axis]; });
    Split(centres, begin, middle, cuts);
    Split(centres, middle, end, cuts);
}

} // namespace

SetOutline::SetOutline(const std::vector<glm::vec3>& centres, float pieceSize)
    : _centres(centres), _pieceSize(pieceSize) {
    if (_centres.empty()) {
        return;
    }
    std::vector<std::size_t> cuts;
    Split(_centres, 0, _centres.size(), cuts);
    const glm::vec3 half(pieceSize * 0.5f);
    std::size_t begin = 0;
    for (const std::size_t end : cuts) {
        const engine::Bounds box = CentresBox(_centres, begin, end);
        _groups.push_back({{box.min - half, box.max + half}, begin, end});
        begin = end;
    }
}

engine::Rect SetOutline::Bounds(const glm::mat4& viewProjection, glm::vec2 screen) const {
    engine::Rect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    bool any = false;
    const auto addGroup = [&](const Group& group) {
        for (std::size_t i = group.begin; i < group.end; ++i) {
            engine::Rect piece;
            if (SetOnScreen::PieceRect(viewProjection, _centres[i], _pieceSize * 0.5f, screen, piece)) {
                bounds.min = glm::min(bounds.min, piece.min);
                bounds.max = glm::max(bounds.max, piece.max);
                any = true;
            }
        }
    };
    std::vector<engine::Rect> boxes(_groups.size());
    std::vector<bool> inFront(_groups.size());
    // The groups whose boxes reach furthest each way first, so that the rest mostly fall inside.
    std::size_t extreme[4] = {0, 0, 0, 0};
    bool anyInFront = false;
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        inFront[g] = SetOnScreen::BoxRect(viewProjection, _groups[g].box, screen, FRONT, boxes[g]);
        if (!inFront[g]) {
            continue;
        }
        if (!anyInFront) {
            std::fill(std::begin(extreme), std::end(extreme), g);
            anyInFront = true;
            continue;
        }
        extreme[0] = boxes[g].min.x < boxes[extreme[0]].min.x ? g : extreme[0];
        extreme[1] = boxes[g].max.x > boxes[extreme[1]].max.x ? g : extreme[1];
        extreme[2] = boxes[g].min.y < boxes[extreme[2]].min.y ? g : extreme[2];
        extreme[3] = boxes[g].max.y > boxes[extreme[3]].max.y ? g : extreme[3];
    }
    std::vector<bool> done(_groups.size(), false);
    if (anyInFront) {
        for (const std::size_t g : extreme) {
            if (!done[g]) {
                done[g] = true;
                addGroup(_groups[g]);
            }
        }
    }
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        if (done[g]) {
            continue;
        }
        if (any && inFront[g]) {
            // Well inside, rounding of the pieces' own corners included: nothing of it can widen the
            // rectangle.
            const engine::Rect& box = boxes[g];
            const float slack = 0.01f + 1e-5f * std::max({std::abs(box.min.x), std::abs(box.min.y),
                                                          std::abs(box.max.x), std::abs(box.max.y)});
            if (box.min.x - slack >= bounds.min.x && box.min.y - slack >= bounds.min.y &&
                box.max.x + slack <= bounds.max.x && box.max.y + slack <= bounds.max.y) {
                continue;
            }
        }
        addGroup(_groups[g]);
    }
    return any ? bounds : engine::Rect{};
}

} // namespace game
