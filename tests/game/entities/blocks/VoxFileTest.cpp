/*
 * Builds small voxel files in memory from byte-level helpers and feeds them to the reader, the
 * importer and the command-line tool. The helpers nest: numbers and strings form dictionaries,
 * these fill chunks, and File wraps the chunks in one parent. The tests follow the data from bytes
 * to VoxScene, then to BlockSetData and its JSON, and check that broken input is refused with a
 * one-line message. The last test runs a Python script against the built program instead of
 * calling the code directly.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "engine/data/JsonReading.h"
#include "game/TestDataDir.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/VoxFile.h"
#include "game/entities/blocks/VoxImport.h"

using namespace game;

namespace {

// Builds .vox bytes chunk by chunk, as the editor lays them out.
std::string Int(std::int32_t v) {
    // Writes the lowest byte first: 300 becomes 2c 01 00 00. The cast to unsigned keeps the shift
    // well defined for negative values, so -1 gives four ff bytes.
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] =
            static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    }
    return out;
}
// The length goes in front and no terminator follows, so "Bar" takes 4 + 3 = 7 bytes.
std::string Str(const std::string& s) {
    return Int(static_cast<std::int32_t>(s.size())) + s;
}
// An empty dictionary is still written as its count, four zero bytes; leaving it out would shift
// all the fields behind it.
std::string Dict(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = Int(static_cast<std::int32_t>(entries.size()));
    for (const auto& [k, v] : entries) {
        out += Str(k) + Str(v);
    }
    return out;
}
// The two sizes cover content and children but not the 12 bytes of id and sizes. A SIZE chunk with
// three numbers is thus 12 + 12 = 24 bytes long.
std::string Chunk(const std::string& id, const std::string& content, const std::string& children = "") {
    return id + Int(static_cast<std::int32_t>(content.size())) +
           Int(static_cast<std::int32_t>(children.size())) + content + children;
}
std::string Size(int x, int y, int z) {
    return Chunk("SIZE", Int(x) + Int(y) + Int(z));
}
// Each voxel is x, y, z and colour index, one byte each, so values must fit in 0 to 255.
std::string Voxels(const std::vector<std::array<int, 4>>& voxels) {
    std::string content = Int(static_cast<std::int32_t>(voxels.size()));
    for (const auto& v : voxels) {
        for (int b : v) {
            content += static_cast<char>(b);
        }
    }
    return Chunk("XYZI", content);
}
// Colour i is red 10 * i, green 200, blue 255 - i, opaque. Red wraps past colour 25 (26 gives 260,
// stored as 4), so checks on red should use low indices. Colour i lands at position i - 1, as
// indices start at 1.
std::string Palette(int colours) {
    std::string content;
    for (int i = 1; i <= colours; ++i) {
        content += std::string{static_cast<char>(i * 10), static_cast<char>(200), static_cast<char>(255 - i),
                               '\xff'};
    }
    return Chunk("RGBA", content);
}
// Name and rotation are left out of their dictionaries when empty, not written as empty strings.
// The 1 before the frame is the number of frame dictionaries that follow and has to match the
// single one written.
std::string Transform(int id, int child, const std::string& name, const std::string& translation,
                      const std::string& rotation = "") {
    std::vector<std::pair<std::string, std::string>> frame{{"_t", translation}};
    if (!rotation.empty()) {
        frame.emplace_back("_r", rotation);
    }
    return Chunk("nTRN",
                 Int(id) +
                     Dict(name.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                       : std::vector<std::pair<std::string, std::string>>{{"_name", name}}) +
                     Int(child) + Int(-1) + Int(0) + Int(1) + Dict(frame));
}
std::string Group(int id, const std::vector<int>& children) {
    std::string content = Int(id) + Dict({}) + Int(static_cast<std::int32_t>(children.size()));
    for (int c : children) {
        content += Int(c);
    }
    return Chunk("nGRP", content);
}
// The model number counts the SIZE and XYZI pairs from zero in file order. The 1 is the number of
// models listed.
std::string Shape(int id, int model) {
    return Chunk("nSHP", Int(id) + Dict({}) + Int(1) + Int(model) + Dict({}));
}
// MAIN has no content of its own; everything else is passed in as its children, so its second size
// covers the rest of the file.
std::string File(const std::string& children) {
    return "VOX " + Int(150) + Chunk("MAIN", "", children);
}

// Two models, a 2 x 1 x 1 bar and a single voxel, placed apart by the scene, with a material chunk
// and a chunk no editor writes between them.
std::string TwoModels() {
    // Node 0 leads to group 1, which holds transforms 2 and 4; these lead to shape 3 with model 0
    // and shape 5 with model 1. The ids must stay consistent when a node is added, as the links
    // are by number.
    return File(Size(2, 1, 1) + Voxels({{0, 0, 0, 1}, {1, 0, 0, 2}}) + Size(1, 1, 1) +
                Voxels({{0, 0, 0, 9}}) + Transform(0, 1, "", "0 0 0") + Group(1, {2, 4}) +
                Transform(2, 3, "Bar", "1 0 0") + Shape(3, 0) +
                Chunk("MATL", Int(1) + Dict({{"_type", "_diffuse"}})) + Chunk("ZZZZ", "anything") +
                Transform(4, 5, "Top", "0 0 5") + Shape(5, 1) + Palette(255));
}

} // namespace

TEST(VoxFileTest, PlacesEveryModelWhereTheSceneDoesAndSkipsOtherChunks) {
    // The last argument is the most voxels the file may hold; this one has three.
    const VoxScene scene = ReadVoxFile(TwoModels(), "two.vox", 100);
    ASSERT_EQ(scene.models.size(), 2u);
    ASSERT_EQ(scene.instances.size(), 2u);
    EXPECT_EQ(scene.instances[0].name, "Bar");
    EXPECT_EQ(scene.instances[0].translation, glm::ivec3(1, 0, 0));
    EXPECT_EQ(scene.instances[1].name, "Top");
    EXPECT_EQ(scene.instances[1].translation, glm::ivec3(0, 0, 5));
    EXPECT_EQ(scene.colours, 255u);
    EXPECT_EQ(scene.palette[8], glm::u8vec4(90, 200, 246, 255)); // colour index 9
}

TEST(VoxFileTest, ImportGivesABlockPerModelInTheGameAxesWithItsColoursAsShades) {
    VoxImportOptions options;
    options.pieceSize = 0.5f;
    const BlockSetData set =
        BlockSetFromVox(ReadVoxFile(TwoModels(), "two.vox", 100), "Two", options, "two.vox");
    ASSERT_EQ(set.blocks.size(), 2u);
    const BlockData& bar = set.blocks[0];
    const BlockData& top = set.blocks[1];
    EXPECT_EQ(bar.name, "Bar");
    // The bar's voxels sit at x 0 and 1 (translation 1 minus half its size 2); z up is the game's y.
    EXPECT_EQ(bar.gridSize, glm::ivec3(2, 1, 1));
    EXPECT_EQ(top.gridSize, glm::ivec3(1, 1, 1));
    // Five voxels up at half a unit each gives 2.5.
    EXPECT_FLOAT_EQ(top.position.y, 5 * 0.5f);
    EXPECT_FLOAT_EQ(bar.position.y, 0.0f);
    // Centred on the set's origin in x: the bar spans x 0 to 2, the set too.
    EXPECT_FLOAT_EQ(bar.position.x, 0.0f);
    // The set's middle is at voxel x 1 and the single voxel's middle at 0.5, so it sits half a
    // voxel to the left: -0.5 * 0.5 = -0.25.
    EXPECT_FLOAT_EQ(top.position.x, -0.5f * 0.5f);
    ASSERT_EQ(bar.shades.size(), 2u);
    EXPECT_EQ(bar.cellShades, (std::vector<std::uint8_t>{1, 2}));
    // The second shade comes from colour 2, whose red is 2 * 10 = 20 in Palette.
    EXPECT_NEAR(bar.shades[1].r, 20.0f / 255.0f, 1e-6f);
    // The shades survive the set's file.
    const BlockSetData again = BlockSetData::FromJson(set.ToJson(), "two.json");
    EXPECT_EQ(again.blocks[0].cellShades, bar.cellShades);
    EXPECT_EQ(again.blocks[1].shades, top.shades);

    // Blocks now follow the colours and no longer the models. The counts of 2 and 1 cells below
    // match the bar and the single voxel only because their colours fall in different rows.
    options.blocks = VoxImportOptions::Blocks::PaletteRow;
    const BlockSetData rows =
        BlockSetFromVox(ReadVoxFile(TwoModels(), "two.vox", 100), "Two", options, "two.vox");
    ASSERT_EQ(rows.blocks.size(), 2u); // colours 1 and 2 in the first row, 9 in the second
    EXPECT_EQ(rows.blocks[0].cells.size(), 2u);
    EXPECT_EQ(rows.blocks[1].cells.size(), 1u);
}

TEST(VoxFileTest, RotationTurnsAModelAboutItsCentre) {
    // _r 1: row 0 takes column 1, row 1 column 0, row 2 column 2: x and y swap.
    const std::string file = File(Size(3, 1, 1) + Voxels({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}) +
                                  Transform(0, 1, "", "0 0 0", "1") + Shape(1, 0));
    // The scene here has no group: the root transform leads straight to the shape.
    const VoxScene scene = ReadVoxFile(file, "turned.vox", 100);
    const BlockSetData set = BlockSetFromVox(scene, "Turned", {}, "turned.vox");
    ASSERT_EQ(set.blocks.size(), 1u);
    // A bar along the file's x lies along its y, the game's z.
    EXPECT_EQ(set.blocks[0].gridSize, glm::ivec3(1, 1, 3));
}

TEST(VoxFileTest, BrokenFilesGetOneLineNamingTheFileAndTheFault) {
    const std::string model = Size(1, 1, 1) + Voxels({{0, 0, 0, 1}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The cuts in the table are measured on these bytes. The first 14 hold the 8 byte file header,
    // the name MAIN and half of its content size. Dropping the last 2 bytes leaves a voxel
    // incomplete while the sizes still promise it.
    const std::string good = File(model);
    // Each row holds one fault, so the expected words can only come from the matching check. The
    // count of 50 has bytes for one voxel behind it, the loop comes from group 1 listing its own
    // parent 0, and rotation 3 asks row 0 for a fourth column that a 3 x 3 matrix lacks.
    const std::vector<Case> cases{
        {"not a vox file", "{\"name\": 1}", "not a MagicaVoxel file"},
        {"header cut short", good.substr(0, 14), "truncated"},
        {"chunk cut short", good.substr(0, good.size() - 2), "truncated"},
        {"voxel count past the chunk", File(Size(1, 1, 1) + Chunk("XYZI", Int(50) + std::string(4, '\0'))),
         "truncated"},
        {"size past 256", File(Size(300, 2, 2) + Voxels({{0, 0, 0, 1}})), "past 1 to 256"},
        {"more voxels than a set holds",
         File(Size(4, 1, 1) + Voxels({{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}})),
         "more than 3 voxels"},
        {"voxel outside the model", File(Size(1, 1, 1) + Voxels({{1, 0, 0, 1}})), "outside the model's size"},
        {"palette index past the palette", File(Size(1, 1, 1) + Voxels({{0, 0, 0, 7}}) + Palette(4)),
         "palette index 7, past the palette's 4"},
        {"palette index 0", File(Size(1, 1, 1) + Voxels({{0, 0, 0, 0}})), "palette index 0"},
        {"a chunk with no name", File(model + std::string("\x01\x02\x03\x04", 4) + Int(0) + Int(0)),
         "not four letters"},
        {"voxels without a size", File(Voxels({{0, 0, 0, 1}})), "without a SIZE"},
        {"no model", File(Palette(8)), "holds no model"},
        {"scene naming a missing node", File(model + Transform(0, 7, "", "0 0 0")), "node 7"},
        {"scene naming a missing model", File(model + Transform(0, 1, "", "0 0 0") + Shape(1, 3)), "model 3"},
        {"scene that loops", File(model + Transform(0, 1, "", "0 0 0") + Group(1, {0})), "loops"},
        {"translation not numbers", File(model + Transform(0, 1, "", "a b c") + Shape(1, 0)), "translation"},
        {"rotation not one", File(model + Transform(0, 1, "", "0 0 0", "3") + Shape(1, 0)), "rotation"},
    };
    for (const Case& c : cases) {
        // The limit of 3 voxels lets the other rows through and stops the one with four. Reaching
        // the line after the call means the broken file was accepted.
        try {
            (void)ReadVoxFile(c.bytes, "bad.vox", 3);
            ADD_FAILURE() << c.what << ": read";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // rfind with start position 0 can match only at the beginning, so this checks the
            // prefix.
            EXPECT_EQ(message.rfind("bad.vox: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
        }
    }
}

TEST(VoxFileTest, ToolWritesTheSetAndListsItOrWritesNothing) {
    const testing_support::TestDataDir dir;
    const auto vox = dir.Path() / "two.vox";
    const auto bad = dir.Path() / "bad.vox";
    const auto out = dir.Path() / "twoTowers.json";
    const auto index = dir.Path() / "blocksets.json";
    std::ofstream(vox, std::ios::binary) << TwoModels();
    // 60 bytes end right after the first model's voxel count: 8 for the file header, 12 for
    // MAIN's, 24 for SIZE, 12 for the XYZI header and 4 for the count. Two voxels are promised and
    // none follow.
    std::ofstream(bad, std::ios::binary) << TwoModels().substr(0, 60);
    // The tool is not told about this index; it has to find it beside the output file. The gloss
    // values are there to show that other keys stay when the list is extended.
    std::ofstream(index) << R"({"blockSets": ["cube.json"], "materialGloss": [0, 0, 0, 0, 0, 0]})";

    std::ostringstream log;
    ASSERT_EQ(RunImportVoxTool(vox.string(), out.string(), {}, log), 0) << log.str();
    std::ifstream written(out);
    std::stringstream text;
    text << written.rdbuf();
    const BlockSetData set =
        BlockSetData::FromJson(engine::ParseJsonDocument(text.str(), out.string()), out.string());
    // The name comes from the output file's name with its first letter in upper case.
    EXPECT_EQ(set.name, "TwoTowers");
    EXPECT_EQ(set.blocks.size(), 2u);
    std::ifstream indexFile(index);
    const nlohmann::json listed = nlohmann::json::parse(indexFile);
    // The new file goes behind the existing entry, which must stay.
    EXPECT_EQ(listed.at("blockSets"), nlohmann::json::array({"cube.json", "twoTowers.json"}));
    EXPECT_EQ(listed.at("materialGloss").size(), 6u);

    // A broken file leaves the written set as it was and says why in one line.
    std::ostringstream badLog;
    // Uses the same output path as the good import, so a tool that opened the output before
    // reading its input would destroy the first result and fail the comparison at the end.
    EXPECT_EQ(RunImportVoxTool(bad.string(), out.string(), {}, badLog), 1);
    const std::string line = badLog.str();
    EXPECT_EQ(line.rfind("import-vox: " + bad.string() + ": ", 0), 0u) << line;
    // The single line break is the one that ends the message.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    std::ifstream still(out);
    std::stringstream after;
    after << still.rdbuf();
    EXPECT_EQ(after.str(), text.str());
}

// Every designed shape, written as a .vox file by the designers' script and imported with the
// program, comes back as the block set the level script makes of it.
TEST(VoxFileTest, DesignedShapesComeBackThroughTheEditorsFormat) {
    // The quotes keep paths with spaces in one piece, and 2>&1 brings the script's errors into the
    // text shown on failure. python3 must be on the path.
    const std::string command = std::string("python3 '") + test::SourceDir() +
                                "/scripts/vox_roundtrip.py' '" + test::ProgramPath() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    // Reads until the script closes its output, before pclose waits for it. Lines longer than the
    // buffer arrive in parts and are joined again by appending.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    // pclose gives the command's exit status, so a shell that cannot start python3 fails here too,
    // even though popen itself succeeded.
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("0 faults"), std::string::npos) << output;
}
