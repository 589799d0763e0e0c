// Files the game reads are read as files: anything that is not a regular file (a FIFO, a device,
// a link to one, a folder) is refused at once with the file named, and each read is capped at a
// size that fits the file's kind. Each reader then does what it does with any unreadable file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"
#include "engine/data/FileReading.h"
#include "engine/i18n/Localization.h"
#include "engine/services/RemoteConfigService.h"
#include "game/TestDataDir.h"
#include "game/entities/blocks/BlockSetDecreasing.h"

namespace {

namespace fs = std::filesystem;

class FileReadingTest : public ::testing::Test {
protected:
    // Puts in place of `file` one of the things that are not regular files.
    static void MakeFifo(const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }
    static void MakeDeviceLink(const fs::path& file) { fs::create_symlink("/dev/zero", file); }
    static void MakeFolder(const fs::path& file) { fs::create_directory(file); }

    struct Kind {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Kind kinds[3] = {
        {"fifo", MakeFifo, "is a FIFO, not a regular file"},
        {"link to /dev/zero", MakeDeviceLink, "is a character device, not a regular file"},
        {"folder", MakeFolder, "is a folder, not a regular file"},
    };

    fs::path Fresh(const std::string& name) {
        const fs::path file = dir.Path() / name;
        std::error_code ignored;
        fs::remove_all(file, ignored);
        return file;
    }

    testing_support::TestDataDir dir;
};

TEST_F(FileReadingTest, OnlyRegularFilesWithinTheCapAreRead) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path file = Fresh("input.json");
        kind.make(file);
        try {
            (void)engine::ReadRegularFile(file, 1000, "a designer file");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + kind.said);
        }
    }
    const fs::path file = Fresh("input.json");
    std::ofstream(file) << std::string(1001, 'x');
    try {
        (void)engine::ReadRegularFile(file, 1000, "a remote-config file");
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() + ": is 1001 bytes, more than the 1000 a remote-config file may hold");
    }
    std::ofstream(file) << std::string(1000, 'x');
    EXPECT_EQ(engine::ReadRegularFile(file, 1000, "a designer file"), std::string(1000, 'x'));
}

// Each reader names the file and goes on as with any file it cannot read: designer files stop
// the start, the remote values and the text tables fall back to the built-in ones, the tool fails.
TEST_F(FileReadingTest, EveryReaderRefusesWhatIsNotAFileAndSaysWhich) {
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        {
            const fs::path assets = Fresh("assets");
            fs::create_directory(assets);
            kind.make(assets / "level.json");
            engine::Resources resources(assets);
            try {
                (void)resources.LoadJson("level.json");
                ADD_FAILURE() << "read a designer file";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find((assets / "level.json").string() + ": " + kind.said),
                          std::string::npos)
                    << e.what();
            }
        }
        {
            const fs::path remote = Fresh("remote-config.json");
            kind.make(remote);
            std::ostringstream errors;
            const auto service = engine::RemoteConfigService::FromFile(remote, errors);
            EXPECT_NE(errors.str().find(remote.string() + ": " + kind.said), std::string::npos)
                << errors.str();
            EXPECT_NE(errors.str().find("using the built-in values"), std::string::npos) << errors.str();
            EXPECT_EQ(service.GetString("interstitial", "built-in"), "built-in");
        }
        {
            const fs::path tables = Fresh("i18n");
            fs::create_directory(tables);
            std::ofstream(tables / "en.json") << R"({"button_on": "On"})";
            kind.make(tables / "tr.json");
            std::ostringstream errors;
            const auto localization = engine::Localization::Load(tables, "tr", errors);
            EXPECT_NE(errors.str().find((tables / "tr.json").string() + ": " + kind.said), std::string::npos)
                << errors.str();
            EXPECT_EQ(localization.Translate("button_on"), "On");
        }
        {
            const fs::path input = Fresh("blockset.json");
            kind.make(input);
            std::ostringstream log;
            EXPECT_NE(game::RunDecreasePiecesTool(input.string(), log), 0);
            EXPECT_NE(log.str().find(input.string() + ": " + kind.said), std::string::npos) << log.str();
        }
    }
}

} // namespace
