/*
 * Parses the bytes of a .vox file into models, a palette and placed instances. Reader walks the
 * children of MAIN one by one: ChunkAt checks the bounds of a chunk, Content reads its fields
 * through a Cursor, and scene nodes are gathered in a map by id. Only after the last chunk are the
 * colours checked and the node graph walked from its root, since both may refer to things that
 * come later in the file. Each problem found ends the read with an exception that names the file.
 */
#include "game/entities/blocks/VoxFile.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace game {

namespace {

// One struct serves all three node kinds; fields that do not belong to a node's kind keep their
// defaults.
struct Node {
    enum class Kind { Transform, Group, Shape } kind = Kind::Transform;
    std::string name;
    glm::ivec3 translation{0};
    glm::imat3x3 rotation{1};
    std::vector<std::int32_t> children; // a transform's one child, a group's children
    std::int32_t model = -1;            // a shape's model
};

// Good for one Read: the scene is moved out at the end, and the budgets and nodes are used up on
// the way.
class Reader {
public:
    Reader(std::string_view bytes, std::string fileName, std::size_t maxVoxels)
        : _bytes(bytes), _fileName(std::move(fileName)), _budget(maxVoxels), _maxVoxels(maxVoxels) {}

    VoxScene Read() {
        // Four bytes of signature and four of version must be there; the version itself is not
        // looked at, so the chunks start at byte 8.
        if (_bytes.size() < 8 || _bytes.substr(0, 4) != "VOX ") {
            Fail("is not a MagicaVoxel file (it does not start with \"VOX \")");
        }
        std::size_t at = 8;
        const Chunk main = ChunkAt(at, _bytes.size());
        if (main.id != "MAIN") {
            Fail("has chunk " + main.id + " where MAIN must come first");
        }
        // Each chunk takes at least its 12 header bytes, so the walk moves forward even over empty
        // chunks and must end.
        for (std::size_t child = main.childrenStart; child < main.end;) {
            const Chunk chunk = ChunkAt(child, main.end);
            Content(chunk);
            child = chunk.end;
        }
        if (_scene.models.empty()) {
            Fail("holds no model (no SIZE and XYZI chunks)");
        }
        // Content catches a second SIZE after an unfilled one; this catches a SIZE that is the
        // last of its kind.
        if (_pendingSize) {
            Fail("has a SIZE chunk without the XYZI chunk of its voxels");
        }
        // Waits for the end of the file, because the palette may come after the voxels that use
        // it.
        CheckColours();
        Place();
        // The scene is a member, so without the move the return would copy it.
        return std::move(_scene);
    }

private:
    // Positions count from the start of the file, not of the parent chunk, with contentStart <=
    // contentEnd = childrenStart <= end.
    struct Chunk {
        std::string id;
        std::size_t offset = 0;
        std::size_t contentStart = 0;
        std::size_t contentEnd = 0;
        std::size_t childrenStart = 0;
        std::size_t end = 0;
    };

    // Reads a chunk's content from `at` to `end`, failing when it runs past it.
    class Cursor {
    public:
        // Keeps references to both arguments, so the reader and the chunk must outlive the cursor.
        Cursor(const Reader& reader, const Chunk& chunk)
            : _reader(reader), _chunk(chunk), _at(chunk.contentStart) {}
        // Builds the value from its highest byte down, as the file stores the lowest first: the
        // bytes 2c 01 00 00 give 0x12c, which is 300. The copy through memcpy keeps the bit
        // pattern, so ff ff ff ff gives -1.
        std::int32_t Int() {
            Need(4);
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i) {
                v = (v << 8) | static_cast<std::uint8_t>(_reader._bytes[_at + static_cast<std::size_t>(i)]);
            }
            _at += 4;
            std::int32_t out = 0;
            std::memcpy(&out, &v, sizeof out);
            return out;
        }
        std::uint8_t Byte() {
            Need(1);
            return static_cast<std::uint8_t>(_reader._bytes[_at++]);
        }
        // A count of items of at least `itemBytes` bytes each that must fit in what is left.
        std::size_t Count(std::size_t itemBytes, const char* what) {
            const std::int32_t n = Int();
            // Refusing the count here keeps a damaged one from driving a huge reserve or a long
            // loop. With 10 bytes left and items of 4, a count of 3 needs 12 and fails, and the
            // message reports room for 2.
            if (n < 0 || static_cast<std::size_t>(n) * itemBytes > Left()) {
                _reader.Fail("has chunk " + _chunk.id + " at byte " + std::to_string(_chunk.offset) +
                             " that is truncated: it counts " + std::to_string(n) + " " + what +
                             " and holds room for " + std::to_string(Left() / itemBytes));
            }
            return static_cast<std::size_t>(n);
        }
        std::string String() {
            const std::size_t n = Count(1, "string bytes");
            std::string s(_reader._bytes.substr(_at, n));
            _at += n;
            return s;
        }
        std::map<std::string, std::string> Dict() {
            std::map<std::string, std::string> dict;
            // An entry is at least two strings of length zero, and each string has a 4-byte
            // length, hence 8.
            const std::size_t pairs = Count(8, "dictionary entries");
            for (std::size_t i = 0; i < pairs; ++i) {
                // The key is read in its own statement, because an assignment evaluates its right
                // side first and dict[String()] = String() would swap key and value. A repeated
                // key keeps its last value.
                std::string key = String();
                dict[key] = String();
            }
            return dict;
        }
        // Cannot wrap below zero, since Need and Count are consulted before _at moves.
        [[nodiscard]] std::size_t Left() const { return _chunk.contentEnd - _at; }

    private:
        void Need(std::size_t n) const {
            if (Left() < n) {
                _reader.Fail("has chunk " + _chunk.id + " at byte " + std::to_string(_chunk.offset) +
                             " that is truncated: its content ends before its fields do");
            }
        }
        const Reader& _reader;
        const Chunk& _chunk;
        std::size_t _at;
    };

    [[noreturn]] void Fail(const std::string& problem) const {
        throw std::runtime_error(_fileName + ": " + problem);
    }

    // Does no bounds check of its own: ChunkAt first makes sure that the whole 12-byte header is
    // there.
    static std::uint32_t Word(std::string_view bytes, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return v;
    }

    // Expects `at` to be no further than `limit`, or the unsigned subtraction would wrap. The
    // limit is the end of the parent, so a child cannot reach past it.
    Chunk ChunkAt(std::size_t at, std::size_t limit) const {
        if (limit - at < 12) {
            Fail("is truncated: a chunk header at byte " + std::to_string(at) + " needs 12 bytes, " +
                 std::to_string(limit - at) + " are left");
        }
        Chunk chunk;
        chunk.offset = at;
        chunk.id = std::string(_bytes.substr(at, 4));
        for (char c : chunk.id) {
            // Bytes from 0x80 up are refused whether char is signed (they are below 0x20) or
            // unsigned (they are above 0x7e).
            if (c < 0x20 || c > 0x7e) {
                Fail("has no chunk at byte " + std::to_string(at) + " (its id is not four letters)");
            }
        }
        const std::uint32_t content = Word(_bytes, at + 4);
        const std::uint32_t children = Word(_bytes, at + 8);
        const std::size_t left = limit - at - 12;
        // Content is compared first, so that left - content cannot wrap, and the two sizes are not
        // added in 32 bits, where the sum could overflow. With 100 bytes left, content 60 and
        // children 50, the second test sees 50 > 40 and fails.
        if (content > left || children > left - content) {
            Fail("has chunk " + chunk.id + " at byte " + std::to_string(at) +
                 " that is truncated: it needs " +
                 std::to_string(static_cast<std::uint64_t>(content) + children) + " bytes, " +
                 std::to_string(left) + " are left");
        }
        chunk.contentStart = at + 12;
        chunk.contentEnd = chunk.contentStart + content;
        chunk.childrenStart = chunk.contentEnd;
        chunk.end = chunk.childrenStart + children;
        return chunk;
    }

    // Handles one child of MAIN by its id. A SIZE and its XYZI are tied together by _pendingSize,
    // and bytes left over after the fields of a chunk are ignored.
    void Content(const Chunk& chunk) {
        Cursor in(*this, chunk);
        if (chunk.id == "SIZE") {
            if (_pendingSize) {
                Fail("has two SIZE chunks in a row (model " + std::to_string(_scene.models.size()) +
                     " has no voxels)");
            }
            // One at a time: the order of a constructor's arguments is unspecified.
            glm::ivec3 size;
            size.x = in.Int();
            size.y = in.Int();
            size.z = in.Int();
            if (glm::any(glm::lessThan(size, glm::ivec3(1))) ||
                glm::any(glm::greaterThan(size, glm::ivec3(VOX_MAX_SIDE)))) {
                Fail("has model " + std::to_string(_scene.models.size()) + " of size " +
                     std::to_string(size.x) + " x " + std::to_string(size.y) + " x " +
                     std::to_string(size.z) + ", past 1 to " + std::to_string(VOX_MAX_SIDE) + " a side");
            }
            _pendingSize = true;
            // The model is added without voxels; the next XYZI fills the last model of the list.
            _scene.models.push_back({size, {}});
        } else if (chunk.id == "XYZI") {
            if (!_pendingSize) {
                Fail("has an XYZI chunk at byte " + std::to_string(chunk.offset) +
                     " without a SIZE before it");
            }
            _pendingSize = false;
            VoxModel& model = _scene.models.back();
            const std::size_t count = in.Count(4, "voxels");
            // The budget is shared by all models in the file. With a limit of 1000 and a first
            // model of 700, 300 remain; a second of 400 fails and is reported as 1000 - 300 + 400
            // = 1100. The test comes before the reserve, so no memory is taken for a refused
            // model.
            if (count > _budget) {
                Fail("holds more than " + std::to_string(_maxVoxels) +
                     " voxels, the most pieces a block set may hold (model " +
                     std::to_string(_scene.models.size() - 1) + " brings it to " +
                     std::to_string(_maxVoxels - _budget + count) + ")");
            }
            _budget -= count;
            model.voxels.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                VoxVoxel v;
                // Braces evaluate their items from left to right, so the three reads arrive as x,
                // y, z; parentheses would not promise that order.
                v.position = {in.Byte(), in.Byte(), in.Byte()};
                v.colour = in.Byte();
                // Only the upper side needs a test, because an unsigned byte cannot be negative.
                if (glm::any(glm::greaterThanEqual(v.position, model.size))) {
                    Fail("has voxel " + std::to_string(i) + " of model " +
                         std::to_string(_scene.models.size() - 1) + " at " + std::to_string(v.position.x) +
                         " " + std::to_string(v.position.y) + " " + std::to_string(v.position.z) +
                         ", outside the model's size");
                }
                model.voxels.push_back(v);
            }
        } else if (chunk.id == "RGBA") {
            if (in.Left() % 4 != 0 || in.Left() > 1024) {
                Fail("has an RGBA chunk of " + std::to_string(in.Left()) +
                     " bytes, not up to 256 colours of 4 bytes");
            }
            // The count is saved before the loop, as every Byte call makes Left smaller. A palette
            // may be shorter than 256 colours.
            _scene.colours = in.Left() / 4;
            _scene.hasPalette = true;
            for (std::size_t i = 0; i < _scene.colours; ++i) {
                _scene.palette[i] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
            }
        } else if (chunk.id == "nTRN" || chunk.id == "nGRP" || chunk.id == "nSHP") {
            const std::int32_t id = in.Int();
            Node node;
            // Read for every node kind, even if no name is in it, to bring the cursor to the
            // fields behind it.
            const auto attributes = in.Dict();
            if (auto name = attributes.find("_name"); name != attributes.end()) {
                node.name = name->second;
            }
            if (chunk.id == "nTRN") {
                node.kind = Node::Kind::Transform;
                // Gives a transform exactly one child, which Visit relies on when it takes the
                // front of the list.
                node.children.push_back(in.Int());
                (void)in.Int(); // reserved
                (void)in.Int(); // layer
                // A frame is a dictionary, and even an empty one holds its 4-byte entry count.
                const std::size_t frames = in.Count(4, "frames");
                // The first frame places the model; later ones animate it.
                for (std::size_t f = 0; f < frames; ++f) {
                    // Later frames are still read, so a damaged one is reported. With no frame at
                    // all the node keeps zero translation and no rotation.
                    const auto frame = in.Dict();
                    if (f == 0) {
                        Frame(chunk, frame, node);
                    }
                }
            } else if (chunk.id == "nGRP") {
                node.kind = Node::Kind::Group;
                const std::size_t count = in.Count(4, "children");
                for (std::size_t i = 0; i < count; ++i) {
                    node.children.push_back(in.Int());
                }
            } else {
                node.kind = Node::Kind::Shape;
                // Each entry is a 4-byte model number and a dictionary of at least 4 bytes.
                const std::size_t count = in.Count(8, "models");
                for (std::size_t i = 0; i < count; ++i) {
                    const std::int32_t model = in.Int();
                    (void)in.Dict();
                    // A shape with several models shows its first one; with none, model stays -1
                    // and Visit refuses it if the scene reaches it.
                    if (i == 0) {
                        node.model = model;
                    }
                }
            }
            // emplace does not replace an existing entry, so a false result means that the id was
            // already used.
            if (!_nodes.emplace(id, std::move(node)).second) {
                Fail("has two scene nodes with the id " + std::to_string(id));
            }
        }
        // Anything else (PACK, MATL, LAYR, rOBJ, rCAM, NOTE, IMAP, ...) places no voxel: skipped.
    }

    // Both keys are optional, and a missing one leaves the node's default in place.
    void Frame(const Chunk& chunk, const std::map<std::string, std::string>& frame, Node& node) const {
        if (auto t = frame.find("_t"); t != frame.end()) {
            std::istringstream text(t->second);
            long x = 0;
            long y = 0;
            long z = 0;
            // The bound also keeps sums in range: turns by these matrices only swap axes and flip
            // signs, so 64 nested nodes add up to at most 6.4 million per axis, well within an
            // int.
            if (!(text >> x >> y >> z) || std::labs(x) > 100000 || std::labs(y) > 100000 ||
                std::labs(z) > 100000) {
                Fail("has chunk nTRN at byte " + std::to_string(chunk.offset) + " whose translation \"" +
                     t->second + "\" is not three whole numbers up to 100000");
            }
            node.translation = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)};
        }
        if (auto r = frame.find("_r"); r != frame.end()) {
            // One byte: the column of each row's one non-zero entry (two bits each, for rows 0 and 1;
            // row 2 takes the third) and the sign of each row (bits 4 to 6, set when negative).
            int bits = -1;
            std::istringstream text(r->second);
            // A column has two bits but only the values 0 to 2 exist, and two rows may not share a
            // column, as the matrix would then lose an axis.
            if (!(text >> bits) || bits < 0 || bits > 127 || (bits & 3) == 3 || ((bits >> 2) & 3) == 3 ||
                (bits & 3) == ((bits >> 2) & 3)) {
                Fail("has chunk nTRN at byte " + std::to_string(chunk.offset) + " whose rotation \"" +
                     r->second + "\" is not a rotation");
            }
            // The three columns add up to 0 + 1 + 2 = 3, so the last is what the first two leave.
            // For 17 (binary 0010001) row 0 takes column 1, row 1 column 0 and row 2 column 2,
            // with row 0 negative: x becomes -y, y becomes x, a quarter turn about z.
            const int columns[3] = {bits & 3, (bits >> 2) & 3, 3 - (bits & 3) - ((bits >> 2) & 3)};
            node.rotation = glm::imat3x3(0);
            for (int row = 0; row < 3; ++row) {
                // glm indexes a matrix by column first, then row.
                node.rotation[columns[row]][row] = (bits >> (4 + row)) & 1 ? -1 : 1;
            }
        }
    }

    void CheckColours() const {
        for (std::size_t m = 0; m < _scene.models.size(); ++m) {
            const auto& voxels = _scene.models[m].voxels;
            for (std::size_t i = 0; i < voxels.size(); ++i) {
                const std::size_t colour = voxels[i].colour;
                // Index 0 is refused with or without a palette. A palette of 16 colours allows 1
                // to 16; with no palette in the file, 1 to 255 pass.
                if (colour == 0 || (_scene.hasPalette && colour > _scene.colours)) {
                    Fail("has voxel " + std::to_string(i) + " of model " + std::to_string(m) +
                         " with palette index " + std::to_string(colour) + ", past the palette's " +
                         std::to_string(_scene.hasPalette ? _scene.colours : 255) + " colours");
                }
            }
        }
    }

    void Place() {
        // A file without scene nodes shows every model once, unturned, at the origin.
        if (_nodes.empty()) {
            for (std::size_t m = 0; m < _scene.models.size(); ++m) {
                _scene.instances.push_back({m, "", glm::ivec3(0), glm::imat3x3(1)});
            }
            return;
        }
        if (_nodes.count(0) == 0) {
            Fail("has a scene without its root node 0");
        }
        std::set<std::int32_t> path;
        Visit(0, glm::ivec3(0), glm::imat3x3(1), "", path);
    }

    // Walks the graph depth first, carrying the placement gathered from the ancestors. `path`
    // holds the nodes from the root down to this one, not every node seen, so a node may be
    // reached by several branches and is placed once for each.
    void Visit(std::int32_t id, const glm::ivec3& translation, const glm::imat3x3& rotation,
               const std::string& name, std::set<std::int32_t>& path) {
        const auto found = _nodes.find(id);
        if (found == _nodes.end()) {
            Fail("has a scene node that names node " + std::to_string(id) + ", which is not in the file");
        }
        // An id already on the path is its own ancestor; without this test the recursion would go
        // round until the depth limit.
        if (!path.insert(id).second) {
            Fail("has a scene that loops through node " + std::to_string(id));
        }
        // The current node is already counted: 64 nodes on a path pass, the 65th fails.
        if (path.size() > MAX_DEPTH) {
            Fail("has a scene nested deeper than " + std::to_string(MAX_DEPTH) + " nodes");
        }
        const Node& node = found->second;
        if (node.kind == Node::Kind::Shape) {
            if (node.model < 0 || static_cast<std::size_t>(node.model) >= _scene.models.size()) {
                Fail("has scene node " + std::to_string(id) + " that shows model " +
                     std::to_string(node.model) + ", past the file's " +
                     std::to_string(_scene.models.size()) + " models");
            }
            // A model shown many times counts every time: the set gets a piece per voxel shown.
            const std::size_t voxels = _scene.models[static_cast<std::size_t>(node.model)].voxels.size();
            // Separate from the budget of stored voxels, because a small file can show one model
            // many times. With a limit of 1000, a model of 300 fits three times; the fourth finds
            // 100 left and fails.
            if (voxels > _placeBudget) {
                Fail("shows more than " + std::to_string(_maxVoxels) +
                     " voxels in its scene, the most pieces a block set may hold");
            }
            _placeBudget -= voxels;
            _scene.instances.push_back({static_cast<std::size_t>(node.model), name, translation, rotation});
        } else if (node.kind == Node::Kind::Transform) {
            // The child's offset is turned by the parent before it is added: under the quarter
            // turn 17, an offset of (2, 0, 0) moves the child by (0, 2, 0). The nearest named
            // transform above a shape gives it its name.
            Visit(node.children.front(), translation + rotation * node.translation, rotation * node.rotation,
                  node.name.empty() ? name : node.name, path);
        } else {
            for (std::int32_t child : node.children) {
                Visit(child, translation, rotation, name, path);
            }
        }
        // Taken off again on the way back, so that a sibling branch may use the same node.
        path.erase(id);
    }

    // A view, not a copy: the caller's bytes must stay alive while the reader works.
    std::string_view _bytes;
    std::string _fileName;
    std::size_t _budget;
    std::size_t _maxVoxels;
    VoxScene _scene;
    std::map<std::int32_t, Node> _nodes;
    bool _pendingSize = false;
    // Initialised from _maxVoxels, which must therefore stay declared above it, as members are
    // initialised in the order of their declaration.
    std::size_t _placeBudget = _maxVoxels;
    // Editors nest a few groups; a deeper scene is a broken one, and would run the stack out.
    static constexpr std::size_t MAX_DEPTH = 64;
};

} // namespace

VoxScene ReadVoxFile(std::string_view bytes, const std::string& fileName, std::size_t maxVoxels) {
    // The reader lives for this one call, and the returned scene owns its data, so `bytes` may be
    // released afterwards.
    return Reader(bytes, fileName, maxVoxels).Read();
}

} // namespace game
