/*
 * Turns a set of blocks into a graph of pieces that touch face to face and answers questions about
 * it with breadth-first walks. Build fills the piece list, the flat neighbour arrays and the body
 * lookup once, and the public queries run it first, so callers need not. Whether a piece is held
 * and where its body is now are read afresh in each query, while start, ground, outer and faces
 * stay as built. Supported walks from the ground through held pieces and serves FreeUnsupported
 * and CountUnsupported; WaysOut walks from open air inwards through loose ones.
 */
#include "game/entities/blocks/BreakableObjectSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include <glm/glm.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectPiece.h"
#include "utils/LayerNames.h"

namespace game {

namespace {

// Pieces are found by their centres on a grid of half pieces, so that blocks laid half a piece
// apart still meet their neighbours.
glm::ivec3 HalfCell(const glm::vec3& position, float size) {
    // One piece spans two cells: with size 0.5, x = 1.0 lands in cell 4 and the face neighbour at
    // 1.5 in cell 6. The size must not be 0.
    return glm::ivec3(glm::round(position * (2.0f / size)));
}

// The pieces of each half cell, in the order they were listed. A set's first frame asks it for
// thousands of pieces, so a set whose box is small enough gets a dense array of cells; a sparse
// one (blocks far apart) falls back to a sorted list of cells.
class CellIndex {
public:
    explicit CellIndex(const std::vector<glm::ivec3>& cells) {
        if (cells.empty()) {
            return;
        }
        glm::ivec3 low = cells.front();
        glm::ivec3 high = low;
        for (const glm::ivec3& cell : cells) {
            low = glm::min(low, cell);
            high = glm::max(high, cell);
        }
        // Two cells of margin on every side: a neighbour is looked for up to two cells away.
        _low = low - MARGIN;
        std::int64_t volume = 1;
        bool spansFit = true; // each span within MAX_SPAN, so that the product cannot overflow
        for (int axis = 0; axis < 3; ++axis) {
            // Cells 0 to 9 give a span of 10 + 4 = 14 with both margins.
            const std::int64_t span = std::int64_t{high[axis]} - low[axis] + 1 + 2 * MARGIN;
            spansFit = spansFit && span <= MAX_SPAN;
            // Capping each dimension at 2^16 holds the product to 2^48 even when a span does not
            // fit; the sparse path then ignores _dims.
            _dims[axis] = static_cast<int>(std::min(span, MAX_SPAN));
            volume *= _dims[axis];
        }
        // For 1000 pieces the dense array may have up to 64 * 1000 + 65536 = 129536 cells.
        _dense = spansFit &&
                 volume <= DENSE_CELLS_PER_PIECE * static_cast<std::int64_t>(cells.size()) + DENSE_CELLS_MIN;
        if (_dense) {
            // A counting sort. Counts are stored one slot ahead, so after the running sum
            // _first[s] is where cell s starts and _first[s + 1] where it ends: counts 2, 0, 1
            // become 0, 2, 2, 3. The extra entry gives the last cell an end.
            _first.assign(static_cast<std::size_t>(volume) + 1, 0);
            for (const glm::ivec3& cell : cells) {
                ++_first[Slot(cell) + 1];
            }
            for (std::size_t s = 1; s < _first.size(); ++s) {
                _first[s] += _first[s - 1];
            }
            _pieces.resize(cells.size());
            // A copy of the starts serves as the moving write positions, since At still needs
            // _first unchanged. Going through i in order keeps each cell's pieces ascending.
            std::vector<std::uint32_t> next(_first.begin(), _first.end() - 1);
            for (std::uint32_t i = 0; i < cells.size(); ++i) {
                _pieces[next[Slot(cells[i])]++] = i;
            }
            return;
        }
        std::vector<std::pair<std::int64_t, std::uint32_t>> sorted;
        sorted.reserve(cells.size());
        for (std::uint32_t i = 0; i < cells.size(); ++i) {
            sorted.emplace_back(Key(cells[i]), i);
        }
        // Pairs sort by key and then by index, so a cell's pieces are ascending here too, and
        // _keys and _pieces stay parallel.
        std::sort(sorted.begin(), sorted.end());
        for (const auto& [key, i] : sorted) {
            _keys.push_back(key);
            _pieces.push_back(i);
        }
    }

    // The pieces in `cell`, ascending; `cell` at most two cells outside the listed ones.
    [[nodiscard]] std::span<const std::uint32_t> At(const glm::ivec3& cell) const {
        if (_pieces.empty()) {
            return {};
        }
        if (_dense) {
            const std::size_t slot = Slot(cell);
            return {_pieces.data() + _first[slot], _first[slot + 1] - _first[slot]};
        }
        const auto range = std::equal_range(_keys.begin(), _keys.end(), Key(cell));
        return {_pieces.data() + (range.first - _keys.begin()),
                static_cast<std::size_t>(range.second - range.first)};
    }

private:
    static constexpr int MARGIN = 2;
    static constexpr std::int64_t DENSE_CELLS_PER_PIECE = 64;
    static constexpr std::int64_t DENSE_CELLS_MIN = 1 << 16;
    static constexpr std::int64_t MAX_SPAN = 1 << 16;
    static constexpr std::int64_t KEY_BIAS = 1 << 20;

    [[nodiscard]] std::size_t Slot(const glm::ivec3& cell) const {
        // There is no bounds check: a cell beyond the margin would give another cell's slot or one
        // past the array. With _dims 5, 6, 7, the offset (1, 2, 3) gives (3 * 6 + 2) * 5 + 1 =
        // 101.
        const glm::ivec3 at = cell - _low;
        return (static_cast<std::size_t>(at.z) * static_cast<std::size_t>(_dims.y) +
                static_cast<std::size_t>(at.y)) *
                   static_cast<std::size_t>(_dims.x) +
               static_cast<std::size_t>(at.x);
    }
    [[nodiscard]] static std::int64_t Key(const glm::ivec3& cell) {
        // Each axis gets 21 bits. The bias moves -2^20 .. 2^20 - 1 to 0 .. 2^21 - 1; a coordinate
        // outside that range would spill into another axis's bits and mix up cells.
        return ((static_cast<std::int64_t>(cell.x) + KEY_BIAS) << 42) |
               ((static_cast<std::int64_t>(cell.y) + KEY_BIAS) << 21) |
               (static_cast<std::int64_t>(cell.z) + KEY_BIAS);
    }

    bool _dense = false;
    glm::ivec3 _low{0};
    glm::ivec3 _dims{0};
    std::vector<std::uint32_t> _first; // per dense cell, where its pieces start in _pieces
    std::vector<std::int64_t> _keys;   // sparse: the cell of each entry of _pieces, ascending
    std::vector<std::uint32_t> _pieces;
};

// A bottom this close to the set's lowest counts as standing on the ground.
constexpr float GROUND_TOLERANCE = 0.25f; // of a piece
// Two pieces share a face when their centres are one piece apart along one axis (within this)
// and less than NEIGHBOUR_OVERLAP apart along the others.
constexpr float NEIGHBOUR_GAP = 0.25f;
constexpr float NEIGHBOUR_OVERLAP = 0.9f;

} // namespace

void BreakableObjectSupport::Start() {
    Build();
}

void BreakableObjectSupport::Build() {
    if (_built) {
        return;
    }
    // Set before the early return, so a set with no controller or no piece size is not tried
    // again: its graph stays empty and the queries give empty or zero results.
    _built = true;
    auto* controller = GetComponent<BreakableObjectController>();
    if (controller == nullptr || pieceSize <= 0.0f) {
        return;
    }
    const engine::Transform& root = GetTransform();
    _blocks = controller->currentBreakableObjects.size();
    float lowest = INFINITY;
    for (std::size_t b = 0; b < _blocks; ++b) {
        BreakableObject* block = controller->currentBreakableObjects[b];
        const engine::Transform& blockTransform = block->GetTransform();
        for (std::size_t c = 0; c < blockTransform.GetChildCount(); ++c) {
            engine::SceneObject& child = blockTransform.GetChild(c).GetSceneObject();
            auto* body = child.GetComponent<engine::Rigidbody>();
            // Only direct children with both a rigid body and the piece component enter the graph.
            if (body == nullptr || child.GetComponent<BreakableObjectPiece>() == nullptr) {
                continue;
            }
            Piece piece;
            piece.body = body;
            piece.block = block;
            piece.blockIndex = b;
            // Kept in the root's space, so that moving or turning the whole set does not by itself
            // count as displacement; IsDisplaced maps it back through the root's present
            // transform.
            piece.start = root.InverseTransformPoint(child.GetTransform().GetPosition());
            lowest = std::min(lowest, piece.start.y);
            _pieces.push_back(piece);
        }
    }
    if (!_pieces.empty()) {
        _builtLow = _builtHigh = _pieces.front().start;
        for (const Piece& piece : _pieces) {
            _builtLow = glm::min(_builtLow, piece.start);
            _builtHigh = glm::max(_builtHigh, piece.start);
        }
    }
    std::vector<glm::ivec3> cells;
    cells.reserve(_pieces.size());
    _indexOf.reserve(_pieces.size());
    for (std::uint32_t i = 0; i < _pieces.size(); ++i) {
        Piece& piece = _pieces[i];
        // Needs the lowest centre of all blocks, hence a second pass. Centres stand in for bottoms
        // because the pieces share one size: with pieceSize 2 and a lowest centre at 1, centres up
        // to 1.5 are on the ground.
        piece.ground = piece.start.y <= lowest + GROUND_TOLERANCE * pieceSize;
        cells.push_back(HalfCell(piece.start, pieceSize));
        _indexOf.emplace(piece.body, i);
    }
    const CellIndex byCell(cells);
    _firstNeighbour.assign(1, 0);
    // Six is one neighbour per face, a reserve and not a limit: with blocks laid half a piece
    // apart, one face can meet several pieces.
    _neighbours.reserve(6 * _pieces.size());
    for (std::uint32_t i = 0; i < _pieces.size(); ++i) {
        const glm::ivec3 cell = cells[i];
        for (int axis = 0; axis < 3; ++axis) {
            const int b = (axis + 1) % 3;
            const int c = (axis + 2) % 3;
            // Two half cells are one piece edge. The offsets tried have exactly one axis at 2 and
            // the others at most 1, so they are all different cells and no neighbour is listed
            // twice.
            for (int side : {-2, 2}) {
                for (int db = -1; db <= 1; ++db) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        glm::ivec3 near = cell;
                        near[axis] += side;
                        near[b] += db;
                        near[c] += dc;
                        for (std::uint32_t j : byCell.At(near)) {
                            const glm::vec3 d = glm::abs(_pieces[j].start - _pieces[i].start) / pieceSize;
                            // The cells only narrow the search; the real distances decide. In
                            // piece units, (1, 0.5, 0) shares a face, while (1, 1, 0) touches
                            // along an edge only and is refused.
                            if (std::abs(d[axis] - 1.0f) <= NEIGHBOUR_GAP && d[b] < NEIGHBOUR_OVERLAP &&
                                d[c] < NEIGHBOUR_OVERLAP) {
                                _neighbours.push_back(j);
                                // A neighbour on the +y side sets bit 2 * 1 + 1 = 3.
                                _pieces[i].faces |=
                                    static_cast<std::uint8_t>(1u << (2 * axis + (side > 0 ? 1 : 0)));
                            }
                        }
                    }
                }
            }
        }
        _firstNeighbour.push_back(static_cast<std::uint32_t>(_neighbours.size()));
        _pieces[i].outer = _firstNeighbour[i + 1] - _firstNeighbour[i] < 6;
    }
}

bool BreakableObjectSupport::IsHeld(const Piece& piece) {
    return piece.body->GetSceneObject().GetLayer() == utils::LayerNames::PASSİVE_PİECES_INT;
}

std::vector<bool> BreakableObjectSupport::Supported() {
    Build();
    std::vector<bool> reached(_pieces.size(), false);
    std::vector<bool> held(_pieces.size(), false);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < _pieces.size(); ++i) {
        // The layer is read once per piece and kept, as the walk below may meet the same piece
        // from several neighbours.
        held[i] = IsHeld(_pieces[i]);
        if (held[i] && _pieces[i].ground) {
            reached[i] = true;
            queue.push_back(i);
        }
    }
    // The queue grows while it is read and nothing is removed. Marking a piece as reached before
    // it is pushed lets it in only once, which is what ends the loop.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::uint32_t i = queue[next];
        for (std::uint32_t n = _firstNeighbour[i]; n < _firstNeighbour[i + 1]; ++n) {
            const std::uint32_t j = _neighbours[n];
            if (held[j] && !reached[j]) {
                reached[j] = true;
                queue.push_back(j);
            }
        }
    }
    for (std::uint32_t i = 0; i < _pieces.size(); ++i) {
        // Pieces no longer held come out true, so false means held but hanging. Otherwise
        // FreeUnsupported would free loose pieces again and count their damage twice.
        reached[i] = reached[i] || !held[i];
    }
    return reached;
}

int BreakableObjectSupport::FreeUnsupported(std::vector<engine::Rigidbody*>& freed) {
    // One pass is enough: a hanging piece has no held neighbour that is supported, so freeing it
    // takes support from nothing else. The answer is taken before FreePiece starts to change
    // layers.
    const std::vector<bool> supported = Supported();
    int count = 0;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        if (supported[i]) {
            continue;
        }
        _pieces[i].block->FreePiece(*_pieces[i].body);
        _pieces[i].block->HideSolidMesh();
        freed.push_back(_pieces[i].body);
        ++count;
    }
    return count;
}

bool BreakableObjectSupport::IsDisplaced(const Piece& piece) const {
    const glm::vec3 start = GetTransform().TransformPoint(piece.start);
    return glm::length(piece.body->GetTransform().GetPosition() - start) > 0.5f * pieceSize;
}

std::vector<glm::vec3> BreakableObjectSupport::WaysOut(const std::vector<engine::Rigidbody*>& bodies) {
    Build();
    const std::size_t count = _pieces.size();
    // Held pieces are walls; a loose piece that has left its place leaves open air behind.
    std::vector<bool> wall(count);
    std::vector<bool> gone(count);
    for (std::size_t i = 0; i < count; ++i) {
        wall[i] = IsHeld(_pieces[i]);
        gone[i] = !wall[i] && IsDisplaced(_pieces[i]);
    }
    // Steps to open air, from the loose pieces beside it outwards (-1: shut in).
    constexpr std::uint8_t SIDES = 0b110011; // the faces along x and z
    std::vector<int> steps(count, -1);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (wall[i] || gone[i]) {
            continue;
        }
        // Only the x and z faces count as open from the start, since the mask leaves out bits 2
        // and 3, the y faces. A neighbour that has gone opens the piece in any direction, above
        // and below included.
        bool open = (_pieces[i].faces & SIDES) != SIDES;
        for (std::uint32_t n = _firstNeighbour[i]; !open && n < _firstNeighbour[i + 1]; ++n) {
            open = gone[_neighbours[n]];
        }
        if (open) {
            steps[i] = 0;
            queue.push_back(i);
        }
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::uint32_t i = queue[next];
        for (std::uint32_t n = _firstNeighbour[i]; n < _firstNeighbour[i + 1]; ++n) {
            const std::uint32_t j = _neighbours[n];
            // The first visit comes by a shortest path, so steps is never lowered later. Walls and
            // gone pieces are not entered and keep -1.
            if (!wall[j] && !gone[j] && steps[j] < 0) {
                steps[j] = steps[i] + 1;
                queue.push_back(j);
            }
        }
    }
    std::vector<glm::vec3> ways(bodies.size(), glm::vec3(0.0f));
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        const auto found = _indexOf.find(bodies[k]);
        if (found == _indexOf.end() || steps[found->second] < 0) {
            continue;
        }
        const std::uint32_t i = found->second;
        glm::vec3 way(0.0f);
        if (steps[i] == 0) {
            for (int face = 0; face < 6; ++face) {
                // Picks the level faces that had no neighbour. Face 5 is axis 5 / 2 = 2 and odd,
                // so it adds +z; open faces on opposite sides cancel out.
                if ((SIDES & ~_pieces[i].faces & (1u << face)) != 0) {
                    glm::vec3 side(0.0f);
                    side[face / 2] = face % 2 == 1 ? 1.0f : -1.0f;
                    way += side;
                }
            }
        }
        for (std::uint32_t n = _firstNeighbour[i]; n < _firstNeighbour[i + 1]; ++n) {
            const std::uint32_t j = _neighbours[n];
            // An open piece heads for neighbours that have left, a deeper one for neighbours one
            // step nearer to air: at step 2 it follows those at step 1. Walls cannot match, as
            // their -1 is below any value sought here.
            if ((steps[i] == 0 && gone[j]) || (steps[i] > 0 && steps[j] == steps[i] - 1)) {
                way += glm::normalize(_pieces[j].start - _pieces[i].start);
            }
        }
        // Turned into world space before y is dropped, so that the result is level in the world
        // even if the root is tilted.
        way = GetTransform().TransformDirection(way);
        way.y = 0.0f;
        const float length = glm::length(way);
        // Directions that cancel or point straight up or down leave almost no length; dividing by
        // it would give a meaningless or non-finite direction, so the way is zero.
        ways[k] = length > 1e-3f ? way / length : glm::vec3(0.0f);
    }
    return ways;
}

int BreakableObjectSupport::CountUnsupported() {
    const std::vector<bool> supported = Supported();
    return static_cast<int>(std::count(supported.begin(), supported.end(), false));
}

std::vector<glm::vec3> BreakableObjectSupport::GetBuiltOutline() {
    Build();
    std::vector<glm::vec3> outline;
    const engine::Transform& root = GetTransform();
    for (const Piece& piece : _pieces) {
        if (piece.outer) {
            outline.push_back(root.TransformPoint(piece.start));
        }
    }
    return outline;
}

float BreakableObjectSupport::GetBuiltWidth() {
    Build();
    if (_pieces.empty()) {
        return 0.0f;
    }
    // The bounds hold centres, so half a piece is missing at each end: four pieces of size 1 span
    // 3 between centres and 4 in full. The x scale is used for both sides, which takes the root's
    // x and z scales as equal.
    const glm::vec3 size = _builtHigh - _builtLow + pieceSize;
    return std::max(size.x, size.z) * GetTransform().GetLossyScale().x;
}

float BreakableObjectSupport::GetDisplacedRate() {
    Build();
    if (_blocks == 0) {
        return 0.0f;
    }
    std::vector<int> moved(_blocks, 0);
    std::vector<int> total(_blocks, 0);
    for (const Piece& piece : _pieces) {
        ++total[piece.blockIndex];
        if (IsDisplaced(piece)) {
            ++moved[piece.blockIndex];
        }
    }
    float sum = 0.0f;
    for (std::size_t b = 0; b < _blocks; ++b) {
        // Blocks weigh the same whatever their piece count: 2 of 8 moved in one block and none in
        // another give (25 + 0) / 2 = 12.5. A block without pieces adds 0 but still counts in the
        // divisor.
        sum += total[b] > 0 ? 100.0f * static_cast<float>(moved[b]) / static_cast<float>(total[b]) : 0.0f;
    }
    return sum / static_cast<float>(_blocks);
}

} // namespace game
