/*
 * Exercises two platform services through the logs they keep. Haptic presets are stored with the
 * frame they were played on, and addresses pass through a filter on form and scheme before being
 * accepted. Both tests act first and then read the log back by index, so entry order matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Haptics.h"

namespace {

TEST(Haptics, PresetsAreRecordedInOrder) {
    engine::Engine engine;
    auto& haptics = engine.AddSystem(std::make_unique<engine::Haptics>(engine));
    haptics.Play(engine::HapticPreset::LightImpact);
    engine.RunFrame(1.0f / 60.0f);
    haptics.Play(engine::HapticPreset::Selection);
    ASSERT_EQ(haptics.GetPlayed().size(), 2u);
    EXPECT_EQ(haptics.GetPlayed()[0].preset, engine::HapticPreset::LightImpact);
    // One RunFrame lies between the two plays, so the second entry carries frame 1.
    EXPECT_EQ(haptics.GetPlayed()[1].frame, 1);
    EXPECT_EQ(engine::HapticPresetName(engine::HapticPreset::SoftImpact), "SoftImpact");
}

TEST(AddressOpener, OpensOnlyWellFormedAddressesOfKnownSchemes) {
    const struct {
        std::string address;
        bool allowed;
    } cases[] = {
        {"market://details?id=com.example.rubbledrop", true},
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:example.com", false},
        {"market://details?id=a b", false},
        {"market://details?id=a\nb", false},
        {"https://example.com/\"", false},
        {"", false},
        {"no-scheme", false},
        {"https://" + std::string(3000, 'a'), false},
    };
    engine::AddressOpener opener;
    for (const auto& c : cases) {
        EXPECT_EQ(opener.Open(c.address), c.allowed) << c.address;
    }
    // Refused addresses are logged too, with accepted set to false, so log indices match the rows
    // of the table.
    ASSERT_EQ(opener.GetOpened().size(), std::size(cases));
    EXPECT_EQ(opener.GetOpened()[0].address, "market://details?id=com.example.rubbledrop");
    EXPECT_TRUE(opener.GetOpened()[0].accepted);
    // Row 5 is the file: address, the first refused one.
    EXPECT_FALSE(opener.GetOpened()[5].accepted);
}

} // namespace
