/*
 * Checks how term tables in JSON files become translated texts. A lookup tries the chosen
 * language, then English, then gives back the term itself, and problems are written to the stream
 * passed to Load. Most tests write small tables into a temporary folder and load them from there,
 * some after spoiling a table. The rest check how a locale name is cut down to a language code and
 * that the game's own tables are complete.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/TestDataDir.h"

namespace {

using engine::Localization;

// Replaces whatever the file held. The unnamed stream is closed at the end of the statement, so
// the text is on disk before a table is loaded.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

class LocalizationTest : public ::testing::Test {
protected:
    // The Turkish table lacks "only_en" on purpose, so that one lookup has to fall back to
    // English.
    void SetUp() override {
        Write(dir.Path() / "en.json",
              R"({"button_on": "On", "button_off": "Off", "only_en": "English only"})");
        Write(dir.Path() / "tr.json", R"({"button_on": "Açık", "button_off": "Kapalı"})");
    }
    testing_support::TestDataDir dir;
    std::ostringstream errors;
};

TEST_F(LocalizationTest, ChosenLanguageThenEnglishThenTheTermItself) {
    const auto tr = Localization::Load(dir.Path(), "tr", errors);
    EXPECT_EQ(tr.GetLanguage(), "tr");
    EXPECT_EQ(tr.Translate("button_on"), "Açık");
    EXPECT_EQ(tr.Translate("only_en"), "English only");
    EXPECT_EQ(tr.Translate("nowhere"), "nowhere");
    // Falling back for a single term is not reported as an error.
    EXPECT_EQ(errors.str(), "");
}

TEST_F(LocalizationTest, UnknownLanguageIsReportedAndGivesEnglish) {
    const auto de = Localization::Load(dir.Path(), "de", errors);
    // The language reported is the one in use, not the one asked for.
    EXPECT_EQ(de.GetLanguage(), "en");
    EXPECT_EQ(de.Translate("button_off"), "Off");
    EXPECT_EQ(errors.str(), "localization: no term table for language \"de\"; using English\n");
}

TEST_F(LocalizationTest, BrokenTableGivesOneLineAndEnglish) {
    // An object cut off in the middle, an array instead of an object, and a term whose value is a
    // number: each is refused as a whole, so even "button_on" comes from English.
    for (const char* broken : {"{\"button_on\": ", "[\"On\"]", "{\"button_on\": 1}"}) {
        SCOPED_TRACE(broken);
        Write(dir.Path() / "tr.json", broken);
        // A new stream for each pass, so that the line count below covers one load only.
        std::ostringstream lines;
        const auto tr = Localization::Load(dir.Path(), "tr", lines);
        EXPECT_EQ(tr.GetLanguage(), "en");
        EXPECT_EQ(tr.Translate("button_on"), "On");
        const std::string text = lines.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("tr.json"), std::string::npos) << text;
    }
}

TEST_F(LocalizationTest, BrokenEnglishTableShowsTheTermsThemselves) {
    Write(dir.Path() / "en.json", "{\"button_on\": [");
    // With English itself broken there is no table left to fall back on.
    const auto en = Localization::Load(dir.Path(), "en", errors);
    EXPECT_EQ(en.Translate("button_on"), "button_on");
    const std::string line = errors.str();
    // The text ends just inside the array, so the place reported is its first element, [0]. The
    // closing 0 of rfind makes this a prefix test.
    EXPECT_EQ(line.rfind("localization " + (dir.Path() / "en.json").string() +
                             ": not valid JSON in field \"button_on\"[0]: ",
                         0),
              0u)
        << line;
    EXPECT_NE(line.find("; showing the terms' own names\n"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST(LocalizationLocaleTest, LanguageCodeOfALocale) {
    // A code is two or three letters, put in lower case, and what follows them matters too:
    // "tr_TR.UTF-8" gives "tr", but "tr/../../x" gives "en".
    const std::pair<const char*, const char*> cases[] = {
        {"tr_TR.UTF-8", "tr"},
        {"tr", "tr"},
        {"en_GB.UTF-8", "en"},
        {"DE_de", "de"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
        // only a language code: never a path or a name that picks another file
        {"/some/path", "en"},
        {"../../etc/passwd", "en"},
        {"tr/../../x", "en"},
        {"t", "en"},
        {"trrr_TR", "en"},
        {"t1", "en"},
        {"fil_PH.UTF-8", "fil"}};
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(Localization::LanguageFromLocale(locale), code) << locale;
    }
}

// The game's own tables: every language has every English term, and the settings terms exist.
TEST(LocalizationAssetsTest, EveryTableHasEveryEnglishTerm) {
    const auto folder = engine::Resources::DefaultAssetsDir() / Localization::DEFAULT_FOLDER;
    std::ostringstream errors;
    const auto en = nlohmann::json::parse(std::ifstream(folder / "en.json"));
    for (const char* term :
         {"button_sounds", "button_music", "button_vibration", "button_on", "button_off"}) {
        EXPECT_TRUE(en.contains(term)) << term;
    }
    // Compares in one direction only: a term that English lacks is not noticed in another table.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto table = nlohmann::json::parse(std::ifstream(entry.path()));
        for (const auto& [term, text] : en.items()) {
            EXPECT_TRUE(table.contains(term)) << entry.path() << " lacks " << term;
        }
        // For tr.json the stem is "tr". A table that failed to load would report "en" instead, and
        // a broken English one would leave a line in the shared error stream, checked after the
        // loop.
        const auto loaded = Localization::Load(folder, entry.path().stem().string(), errors);
        EXPECT_EQ(loaded.GetLanguage(), entry.path().stem().string());
    }
    EXPECT_EQ(errors.str(), "");
}

} // namespace
