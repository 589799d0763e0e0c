// The shipped level table: every entry's level reads, both its templates exist, and the sets grow.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/DecoyMaterialChanger.h"
#include "game/flow/Level.h"
#include "utils/SerializableDictionary.h"
#include "utils/SerializableDictionaryJson.h"

using namespace game;

namespace {

// Key and level come from the table during SetUp. The two counts stay zero until the test has
// built the entry's block set, and the checks across levels use them afterwards.
struct Entry {
    int key = 0;
    Level level;
    int pieces = 0;
    std::size_t blocks = 0;
};

class LevelTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The block sets have to be registered before the test looks up their templates by name.
        BlockSet::RegisterAll(_engine.GetResources(), _setting);
        const nlohmann::json& table = _engine.GetResources().LoadJson("levels/table.json");
        // Stops with a clear failure when the field is missing, where the lookup below would
        // throw.
        ASSERT_TRUE(table.contains("restartLevelIndex"));
        _restart = table.at("restartLevelIndex").get<int>();
        const auto paths =
            table.at("levelPathsByIndex").get<utils::SerializableDictionary<int, std::string>>();
        for (const auto& pair : paths) {
            Entry entry;
            entry.key = pair.Key();
            const nlohmann::json& json = _engine.GetResources().LoadJson(pair.Value());
            entry.level = Level::FromJson(json, pair.Value());
            _entries.push_back(entry);
        }
    }

    engine::Engine _engine;
    const Setting _setting{};
    int _restart = 0;
    std::vector<Entry> _entries;
};

} // namespace

TEST_F(LevelTableTest, EveryEntryLoadsWithBothTemplates) {
    EXPECT_EQ(_restart, 2);
    // Fatal, because the later checks take the first and last entries and would have nothing to
    // read in an empty table.
    ASSERT_GE(_entries.size(), 30u);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        SCOPED_TRACE("entry " + std::to_string(entry.key));
        EXPECT_EQ(entry.key, static_cast<int>(i) + 1) << "keys run 1 to N";
        const engine::ObjectTemplate* blocks =
            _engine.GetResources().FindTemplate(entry.level.breakableObjects);
        const engine::ObjectTemplate* decoy =
            _engine.GetResources().FindTemplate(entry.level.decoyBreakableObjects);
        // Both templates must be found before either is dereferenced to make an object; the
        // printed name tells which one is absent.
        ASSERT_NE(blocks, nullptr) << entry.level.breakableObjects;
        ASSERT_NE(decoy, nullptr) << entry.level.decoyBreakableObjects;
        engine::SceneObject& root = _engine.Instantiate(*blocks);
        auto* controller = root.GetComponent<BreakableObjectController>();
        ASSERT_NE(controller, nullptr);
        // Taken while the block set exists; it is destroyed below, and the band checks after the
        // loop need the numbers.
        entry.pieces = controller->GetTotalPiece();
        entry.blocks = controller->currentBreakableObjects.size();
        // The material type indexes every block's materials and the preview's.
        for (const BreakableObject* block : controller->currentBreakableObjects) {
            // Strictly greater, because the material type serves as an index: type 2 needs at
            // least three materials.
            EXPECT_GT(block->breakableObjectMaterials.size(),
                      static_cast<std::size_t>(entry.level.materialType));
        }
        // Removed at once, so that the pieces of one level do not pile up with those of the next.
        engine::DestroyImmediate(root);
        engine::SceneObject& preview = _engine.Instantiate(*decoy);
        const auto changers = preview.GetComponentsInChildren<DecoyMaterialChanger>(true);
        EXPECT_EQ(changers.size(), entry.blocks) << "one painted preview part per block";
        for (DecoyMaterialChanger* changer : changers) {
            changer->SetDecoyMaterial(static_cast<int>(entry.level.materialType));
        }
        engine::DestroyImmediate(preview);
        EXPECT_GE(entry.level.earnCoinMultiplier, 5);
    }

    // About 300 pieces at the first level, rising band by band to 3,000-6,000.
    EXPECT_GE(_entries.front().pieces, 250);
    EXPECT_LE(_entries.front().pieces, 400);
    int largest = 0;
    double previousBand = 0.0;
    for (std::size_t band = 0; band < _entries.size(); band += 5) {
        double sum = 0.0;
        // The last band may be short. With 32 entries it would hold the two at positions 30 and
        // 31, and the mean is divided by 2 and not by 5.
        const std::size_t end = std::min(band + 5, _entries.size());
        for (std::size_t i = band; i < end; ++i) {
            sum += _entries[i].pieces;
            largest = std::max(largest, _entries[i].pieces);
            EXPECT_LE(_entries[i].pieces, 6000) << "entry " << _entries[i].key;
        }
        const double mean = sum / static_cast<double>(end - band);
        // The means have to rise and not each single level, so one level may have fewer pieces
        // than the one before it. The first band is compared with zero.
        EXPECT_GT(mean, previousBand) << "levels " << band + 1 << " to " << end;
        previousBand = mean;
    }
    EXPECT_GE(largest, 3000);
    // After the loop this holds the mean of the last band, so the closing levels must be large on
    // average and not in one case alone.
    EXPECT_GE(previousBand, 3000.0);

    // Several blocks from level 5 on; one material after another as the levels rise.
    for (std::size_t i = 4; i < _entries.size(); ++i) {
        EXPECT_GE(_entries[i].blocks, 2u) << "entry " << _entries[i].key;
    }
    for (std::size_t i = 1; i < _entries.size(); ++i) {
        // Equal neighbours are allowed, so a material may last for several levels but must not go
        // back; this leans on the order of the enum's values.
        EXPECT_GE(_entries[i].level.materialType, _entries[i - 1].level.materialType) << "entry " << i + 1;
        EXPECT_GE(_entries[i].level.earnCoinMultiplier, _entries[i - 1].level.earnCoinMultiplier);
    }
    // Together with the rising order above, the two ends fix the range: the first level is stone
    // and the last is platinum.
    EXPECT_EQ(_entries.front().level.materialType, utils::EnumHolder::BreakableObjectMaterialType::Stone);
    EXPECT_EQ(_entries.back().level.materialType, utils::EnumHolder::BreakableObjectMaterialType::Platinum);
}
