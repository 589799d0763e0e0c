// The notice a player sees while progress cannot be saved: it comes with the first save that fails,
// stays over level loads, and goes with the next save that works.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/storage/FaultyDisk.h"
#include "engine/storage/SettingsStore.h"
#include "game/ProjectFixture.h"
#include "game/views/SaveProblemNotice.h"
#include "utils/SceneNames.h"

namespace {

class SaveProblemNoticeTest : public projecttest::ProjectFixture {
protected:
    storetest::FaultyDisk disk; // made before the project opens its settings file
};

TEST_F(SaveProblemNoticeTest, ShowsWhileSavesFailAndGoesWhenOneWorks) {
    StartProject();
    Frames(3);
    auto* notice = engine.GetSystem<game::SaveProblemNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetShownText(), "");

    auto& store = engine.GetProjectContainer().Resolve<engine::SettingsStore>();
    disk.freeBytes = 0;
    // More than the folded-back log frees.
    store.SetString("filler", std::string(200000, 'f'));
    EXPECT_THROW(store.Save(), std::runtime_error);
    Frames(1);
    EXPECT_EQ(notice->GetShownText(), "Progress can't be saved: the disk is full");
    engine.LoadScene(utils::SceneNames::GAME);
    Frames(3);
    EXPECT_EQ(notice->GetShownText(), "Progress can't be saved: the disk is full");

    disk.freeBytes = -1;
    store.Save();
    Frames(1);
    EXPECT_EQ(notice->GetShownText(), "");
}

} // namespace
