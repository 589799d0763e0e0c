// Stored records and designer files come from outside: whatever their text, reading them either
// succeeds or fails with the reader's own error, and never crashes (the sanitizer build checks
// the memory side). The texts here are random mutations of good ones, from a fixed seed.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/PreferencesData.h"
#include "game/save/RecordText.h"

namespace {

constexpr int ROUNDS = 3000;

// One to four edits: drop, insert, replace or repeat a few characters, or cut the text short.
std::string Mutate(const std::string& good, std::mt19937& random) {
    static constexpr char ALPHABET[] = "{}[]\":,0123456789.-+eEtrufalsn \\x";
    std::string text = good;
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
        const char c = ALPHABET[std::uniform_int_distribution<std::size_t>(0, sizeof(ALPHABET) - 2)(random)];
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
            text.erase(at, 1);
            break;
        case 1:
            text.insert(at, 1, c);
            break;
        case 2:
            text[at] = c;
            break;
        case 3:
            text.insert(at, text.substr(at, std::min<std::size_t>(8, text.size() - at)));
            break;
        default:
            text.resize(at);
            break;
        }
    }
    return text;
}

std::string ReadAsset(const std::string& relative) {
    std::ifstream in(engine::Resources::DefaultAssetsDir() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(RecordMutation, PreferencesReadOrRefuseWithARecordError) {
    std::mt19937 random(1234);
    const std::string good = game::PreferencesData{}.ToJson();
    int refused = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        const std::string text = Mutate(good, random);
        try {
            const auto data = game::PreferencesData::FromJson(text);
            // What was read writes back as a record that reads again.
            EXPECT_NO_THROW((void)game::PreferencesData::FromJson(data.ToJson())) << text;
        } catch (const game::RecordError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(RecordMutation, ProgressReadsOrRefusesAndKeepsItsValuesWhenRefused) {
    engine::Engine engine;
    auto& state = engine.CreateObject("state").AddComponent<game::FallObjectInitialState>();
    const std::string good = state.ToJson();
    std::mt19937 random(5678);
    int refused = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        const std::string text = Mutate(good, random);
        const std::string before = state.ToJson();
        try {
            state.ReadJson(text);
        } catch (const game::RecordError&) {
            ++refused;
            EXPECT_EQ(state.ToJson(), before) << "a refused text changes nothing: " << text;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(RecordMutation, DesignerFilesLoadOrFailNamingTheFile) {
    struct Case {
        const char* file;
        std::function<void(const nlohmann::json&, const std::string&)> read;
    };
    const Case cases[] = {
        {"setting.json",
         [](const nlohmann::json& j, const std::string& f) { (void)game::Setting::FromJson(j, f); }},
        {"blocksets/tower.json",
         [](const nlohmann::json& j, const std::string& f) { (void)game::BlockSetData::FromJson(j, f); }},
    };
    std::mt19937 random(91011);
    for (const auto& c : cases) {
        const std::string good = ReadAsset(c.file);
        ASSERT_FALSE(good.empty()) << c.file;
        int read = 0;
        for (int i = 0; i < ROUNDS / 3; ++i) {
            const std::string text = Mutate(good, random);
            const auto json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded()) {
                continue; // the resource loader refuses text that is not JSON, naming the file
            }
            ++read;
            try {
                c.read(json, c.file);
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            }
        }
        EXPECT_GT(read, 50) << c.file << ": too few mutations were still JSON to test the reader";
    }
}
