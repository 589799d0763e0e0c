#pragma once
// The UI font: DejaVu Sans baked once into a glyph atlas at a few sizes, measured the same way
// headless and windowed (the painter draws from the same atlas). A missing font file falls back to
// the built-in bitmap font, with one message on standard error.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/ui/TextLayout.h"

namespace engine {

class Font : public FontMetrics {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit Font(const std::filesystem::path& path = DEFAULT_PATH);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] float MeasureWidth(std::string_view text, float size) const override;
    [[nodiscard]] float LineHeight(float size) const override;
    [[nodiscard]] bool IsFallback() const { return _fallback; }

    // For the painter: the atlas (an ImFontAtlas) and the baked font best for drawing at `size`.
    [[nodiscard]] void* GetAtlasHandle() const;
    [[nodiscard]] void* GetFontHandle(float size) const;

private:
    struct Atlas;
    std::unique_ptr<Atlas> _atlas;
    bool _fallback = false;
};

} // namespace engine
