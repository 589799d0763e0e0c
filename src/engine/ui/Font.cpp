#include "engine/ui/Font.h"

#include <cfloat>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <imgui.h>
#include <stb/stb_truetype.h>

namespace engine {

namespace {

// Baked sizes: text draws from the smallest one at least as big as asked, so it stays sharp.
constexpr float BAKED_SIZES[] = {20.0f, 40.0f, 80.0f};
constexpr float LINE_HEIGHT = 1.15f;

// Latin with its extensions (Turkish letters among them), general punctuation and the euro sign.
constexpr ImWchar GLYPH_RANGES[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC, 0};

// Dear ImGui stops the program on a file that is no font; check it first.
bool IsReadableFont(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (data.size() < 12) {
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    stbtt_fontinfo info;
    return offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
}

} // namespace

struct Font::Atlas {
    ImFontAtlas atlas;
    std::vector<ImFont*> fonts; // one per baked size, smallest first
};

Font::Font(const std::filesystem::path& path) : _atlas(std::make_unique<Atlas>()) {
    if (IsReadableFont(path)) {
        for (float size : BAKED_SIZES) {
            ImFontConfig config;
            config.OversampleH = size < 30.0f ? 2 : 1;
            config.OversampleV = 1;
            ImFont* font = _atlas->atlas.AddFontFromFileTTF(path.c_str(), size, &config, GLYPH_RANGES);
            if (font == nullptr) {
                _atlas->fonts.clear();
                break;
            }
            _atlas->fonts.push_back(font);
        }
    }
    if (_atlas->fonts.empty()) {
        std::fprintf(stderr, "ui: font %s could not be read; using the built-in bitmap font\n", path.c_str());
        _atlas->atlas.Clear();
        _atlas->fonts.push_back(_atlas->atlas.AddFontDefault());
        _fallback = true;
    }
    _atlas->atlas.Build();
}

Font::~Font() = default;

float Font::MeasureWidth(std::string_view text, float size) const {
    if (text.empty() || size <= 0.0f) {
        return 0.0f;
    }
    ImFont* font = _atlas->fonts.back();
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

float Font::LineHeight(float size) const {
    return size * LINE_HEIGHT;
}

void* Font::GetAtlasHandle() const {
    return &_atlas->atlas;
}

void* Font::GetFontHandle(float size) const {
    for (ImFont* font : _atlas->fonts) {
        if (font->FontSize >= size) {
            return font;
        }
    }
    return _atlas->fonts.back();
}

} // namespace engine
