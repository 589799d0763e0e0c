#pragma once
// A fresh, empty data directory for one test, removed again afterwards.

#include <filesystem>

#include "TempFolder.h"

namespace testing_support {

class TestDataDir : public TempFolder {
public:
    TestDataDir() : TempFolder("data") {}

    [[nodiscard]] std::filesystem::path Settings() const { return Path() / "settings.sqlite"; }
};

} // namespace testing_support
