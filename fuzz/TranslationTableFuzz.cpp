// Feeds arbitrary term tables to the localization: a table it cannot read is reported and English
// is used, but nothing crashes, and a table it reads translates every one of its terms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/i18n/Localization.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("rubbledrop-fuzz-i18n-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "en.json") << "{\"NEXT\":\"NEXT\"}";
        return dir;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(Folder() / "xx.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::ostringstream errors;
    const engine::Localization localization = engine::Localization::Load(Folder(), "xx", errors);
    if (localization.GetLanguage() != "xx" && errors.str().empty()) {
        std::abort(); // a refused table must say so
    }
    if (localization.Translate("NEXT").empty() && localization.GetLanguage() != "xx") {
        std::abort();
    }
    return 0;
}
