/*
 * Paints the shown root canvases back to front into one ImGui draw list. For each canvas it takes
 * the flat item list from UiSystem::CollectCanvas, switches the stencil when an item's clip
 * differs from the one before, then turns the item's graphic into filled polygons or text runs.
 * Stencil changes travel in the same list as callbacks, so they take effect between the draws
 * around them, and IsStencilCommand reads them back. Geometry stays in element units with y up
 * until ToScreen, which needs the scale of the canvas being painted.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <imgui.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The stencil callbacks carry their mode and reference value in the user data; the device
// recognises this function.
void StencilCallback(const ImDrawList*, const ImDrawCmd*) {}

// The low bits hold the mode and the reference value sits above them. Reference 2 with Equal (2)
// packs to 2 * 256 + 2 = 514, and IsStencilCommand unpacks with the same constant.
constexpr int MODE_BITS = 8;

void Stencil(ImDrawList& list, StencilMode mode, int reference = 0) {
    const std::intptr_t data =
        (static_cast<std::intptr_t>(reference) << MODE_BITS) | static_cast<std::intptr_t>(mode);
    list.AddCallback(&StencilCallback, reinterpret_cast<void*>(data));
}

ImU32 ToColor(const glm::vec4& c) {
    // Shades can push a channel above 1 (the ball's highlight multiplies by 1.6), and IM_COL32
    // shifts the channels together without masking, so an unclamped value would spill into the
    // next one. Adding 0.5 below rounds to nearest: 0.5 becomes 128.
    const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(k.r * 255.0f + 0.5f), static_cast<int>(k.g * 255.0f + 0.5f),
                    static_cast<int>(k.b * 255.0f + 0.5f), static_cast<int>(k.a * 255.0f + 0.5f));
}

class Painter {
public:
    Painter(const UiSystem& ui, ImDrawList& list, const UiPaintContext& context)
        : _ui(ui), _list(list), _context(context) {}

    void Canvas(const engine::Canvas& root) {
        _scale = root.GetScaleFactor();
        const CanvasContent content = _ui.CollectCanvas(root);
        MaskClip current;
        for (const auto& item : content.items) {
            // A mask whose own graphic is hidden is skipped here, but SetClip still draws it into
            // the stencil through content.masks.
            if (item.ownMask >= 0 && !item.maskVisible) {
                continue;
            }
            const MaskClip clip = content.ClipFor(item);
            if (clip.kind == MaskClip::Kind::Nowhere) {
                continue; // no mask area: nothing of it shows
            }
            if (!(clip == current)) {
                SetClip(content, clip, current);
                current = clip;
            }
            Draw(item, false);
        }
        // The next root canvas starts from a default clip again, so the stencil state has to be
        // put back to match it.
        SetClip(content, MaskClip{}, current);
    }

private:
    // Marks the clip's area in the stencil and tests against it from now on. Every area is drawn
    // afresh from a cleared stencil, so masks of one canvas never mark each other's areas: a
    // chain of nested masks counts up (each increments only inside the one before), and a set of
    // sibling masks marks their union with 1.
    void SetClip(const CanvasContent& content, const MaskClip& clip, const MaskClip& previous) {
        using Kind = MaskClip::Kind;
        if (previous.kind != Kind::Everywhere) {
            Stencil(_list, StencilMode::Clear);
        }
        if (clip.kind == Kind::Everywhere) {
            Stencil(_list, StencilMode::Off);
            return;
        }
        const bool chain = clip.kind == Kind::InsideChain || clip.kind == Kind::OutsideNearest;
        int level = 0;
        // In a chain of two masks, the outer raises 0 to 1 and the inner raises 1 to 2 where they
        // overlap. Siblings all use reference 0, so a pixel already at 1 is not counted twice. The
        // same test keeps overlapping parts of one mask's shape from adding more than one.
        for (const int mask : clip.masks) {
            Stencil(_list, StencilMode::Increment, level);
            for (const std::size_t index : content.masks[static_cast<std::size_t>(mask)].graphics) {
                Draw(content.items[index], true);
            }
            level += chain ? 1 : 0;
        }
        const int count = static_cast<int>(clip.masks.size());
        // With two chained masks, inside both reads 2, and inside the outer but outside the
        // nearest reads 1. For siblings, 1 means inside at least one and 0 means inside none.
        switch (clip.kind) {
        case Kind::InsideChain:
            Stencil(_list, StencilMode::Equal, count);
            break;
        case Kind::OutsideNearest:
            Stencil(_list, StencilMode::Equal, count - 1);
            break;
        case Kind::InsideAny:
            Stencil(_list, StencilMode::Equal, 1);
            break;
        case Kind::OutsideAll:
            Stencil(_list, StencilMode::Equal, 0);
            break;
        case Kind::Everywhere:
        case Kind::Nowhere:
            break;
        }
    }

    ImVec2 ToScreen(const UiPlacement& placement, glm::vec2 local) const {
        // Canvas y grows upward and ImGui y downward, so y is flipped after scaling: canvas y 100
        // at scale 0.5 on a screen 960 high lands at 910.
        const glm::vec2 p = placement.ToCanvas(local) * _scale;
        return {p.x, _context.screenHeight - p.y};
    }

    void Draw(const CanvasItem& item, bool shapeOnly) {
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(*image, item, shapeOnly);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic); text && !shapeOnly) {
            DrawText(*text, item);
        }
    }

    // Convex pieces of the fill that keep the image's shown part.
    struct Clip {
        std::vector<std::pair<glm::vec2, float>> planes; // dot(n, p) <= d
    };

    // Each returned clip is a separate piece to draw, and all its planes apply together. One clip
    // without planes keeps the whole shape; an empty list draws nothing.
    std::vector<Clip> FillClips(const Image& image, const Rect& r) const {
        if (image.type != ImageType::Filled || image.GetFillAmount() >= 1.0f) {
            return {Clip{}};
        }
        const float f = image.GetFillAmount();
        if (f <= 0.0f) {
            return {};
        }
        switch (image.fillMethod) {
        case FillMethod::Horizontal:
            if (image.fillOrigin == FillOrigin::Right) {
                // Both sides are negated to bring x >= edge into the <= form. For x from 0 to 200
                // and an amount of 0.25 this keeps x >= 150, while filling from the left keeps x
                // <= 50.
                return {Clip{{{{-1.0f, 0.0f}, -(r.max.x - r.Width() * f)}}}};
            }
            return {Clip{{{{1.0f, 0.0f}, r.min.x + r.Width() * f}}}};
        case FillMethod::Vertical:
            if (image.fillOrigin == FillOrigin::Top) {
                return {Clip{{{{0.0f, -1.0f}, -(r.max.y - r.Height() * f)}}}};
            }
            return {Clip{{{{0.0f, 1.0f}, r.min.y + r.Height() * f}}}};
        case FillMethod::Radial360: {
            // Split the sweep into wedges of at most half a turn, each the meet of two half-planes.
            const glm::vec2 c = r.Center();
            float from = Image::RadialStartAngle(image.fillOrigin);
            float sweep = f * 2.0f * PI;
            if (image.fillClockwise) {
                from -= sweep; // the same wedge, walked counter-clockwise from its other edge
            }
            std::vector<Clip> clips;
            // Two half-planes cannot bound more than half a turn, so an amount of 0.75 gives one
            // wedge of a half turn, where both planes coincide, and one of a quarter turn. The
            // small threshold drops a rounding remainder that would add a sliver.
            while (sweep > 1e-5f) {
                const float part = std::min(sweep, PI);
                const float a0 = from;
                const float a1 = from + part;
                const glm::vec2 d0(std::cos(a0), std::sin(a0));
                const glm::vec2 d1(std::cos(a1), std::sin(a1));
                // Left of the ray at a0, right of the ray at a1.
                const glm::vec2 n0(d0.y, -d0.x);
                const glm::vec2 n1(-d1.y, d1.x);
                clips.push_back(Clip{{{n0, glm::dot(n0, c)}, {n1, glm::dot(n1, c)}}});
                from = a1;
                sweep -= part;
            }
            return clips;
        }
        }
        return {Clip{}};
    }

    static Rect Fitted(const Rect& r, float aspect) {
        const glm::vec2 size = r.Size();
        glm::vec2 fitted = size;
        // 300 by 100 at aspect 1 becomes 100 by 100 around the same centre. The floor on the
        // height avoids dividing by zero for a flat rectangle.
        if (size.x / std::max(size.y, 1e-6f) > aspect) {
            fitted.x = size.y * aspect;
        } else {
            fitted.y = size.x / aspect;
        }
        return {r.Center() - fitted * 0.5f, r.Center() + fitted * 0.5f};
    }

    void DrawImage(const Image& image, const CanvasItem& item, bool shapeOnly) {
        Rect r = item.placement.rect;
        const Sprite* sprite = image.GetSprite().get();
        void* texture = nullptr;
        if (sprite != nullptr && sprite->shape == SpriteShape::Picture && _context.pictureTexture &&
            !shapeOnly) {
            texture = _context.pictureTexture(*sprite);
        }
        if (image.preserveAspect && sprite != nullptr && sprite->shape != SpriteShape::Rectangle &&
            sprite->shape != SpriteShape::RoundedRectangle) {
            r = Fitted(r, 1.0f);
        }
        const glm::vec4 base = image.GetColor() * item.tint;
        // A fully transparent image must still mark its area when it serves as a mask, so this
        // shortcut is limited to the colour pass.
        if (base.a <= 0.0f && !shapeOnly) {
            return;
        }
        const auto clips = FillClips(image, item.placement.rect);
        for (const auto& part : ui::BuildShape(sprite, r)) {
            // A fixed part ignores the image's colour but fades with its alpha, so the lock's
            // keyhole stays dark under any tint.
            glm::vec4 color =
                part.fixedColor ? glm::vec4(glm::vec3(part.shade), part.shade.a * base.a) : base * part.shade;
            if (texture == nullptr && sprite != nullptr && sprite->shape == SpriteShape::Picture) {
                color *= glm::vec4(0.6f, 0.6f, 0.6f,
                                   1.0f); // a picture that could not be loaded shows as a grey box
            }
            for (const auto& clip : clips) {
                std::vector<glm::vec2> polygon = part.polygon;
                for (const auto& [n, d] : clip.planes) {
                    polygon = ui::ClipPolygon(polygon, n, d);
                }
                if (polygon.size() >= 3) {
                    // r stays the texture frame even when the polygon has been cut, so a partial
                    // fill reveals part of the picture instead of squeezing it.
                    Fill(polygon, item.placement, ToColor(color), texture, r);
                }
            }
        }
    }

    void Fill(const std::vector<glm::vec2>& polygon, const UiPlacement& placement, ImU32 color, void* texture,
              const Rect& uvRect) {
        if (texture != nullptr) {
            _list.PushTextureID(texture);
        }
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        const auto count = static_cast<unsigned>(polygon.size());
        const unsigned base = _list._VtxCurrentIdx;
        _list.PrimReserve(static_cast<int>((count - 2) * 3), static_cast<int>(count));
        // A fan around the first point, which works because the polygons are convex. Four points
        // give the triangles 0-1-2 and 0-2-3.
        for (unsigned i = 1; i + 1 < count; ++i) {
            _list.PrimWriteIdx(static_cast<ImDrawIdx>(base));
            _list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            _list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        for (const glm::vec2& p : polygon) {
            // Untextured fills sample the font atlas's white pixel, so the vertex colour comes
            // through unchanged.
            ImVec2 uv = white;
            if (texture != nullptr) {
                const glm::vec2 t = (p - uvRect.min) / glm::max(uvRect.Size(), glm::vec2(1e-6f));
                uv = {t.x, 1.0f - t.y}; // pictures are stored top row first
            }
            _list.PrimWriteVtx(ToScreen(placement, p), uv, color);
        }
        if (texture != nullptr) {
            _list.PopTextureID();
        }
    }

    void DrawText(const Text& text, const CanvasItem& item) {
        const Font& font = _ui.GetFont();
        const TextLayout layout = LayoutText(text.GetText(), TextStyle::Of(text), item.placement.rect, font);
        // Text is laid out upright; a scale of the element (a punch) scales the glyphs with it.
        const float elementScale = std::sqrt(std::abs(glm::determinant(glm::mat2(item.placement.toCanvas))));
        for (const auto& run : layout.runs) {
            // The determinant is an area factor, so its root is the mean scale: a uniform 1.2
            // gives 1.44 and then 1.2, while a rotation leaves 1. ToScreen moves the run's corner
            // with the element, but the glyphs stay upright.
            const float size = run.size * elementScale * _scale;
            if (size < 1.0f || run.text.empty()) {
                continue;
            }
            const glm::vec4 color = run.color * item.tint;
            if (color.a <= 0.0f) {
                continue;
            }
            auto* imFont = static_cast<ImFont*>(font.GetFontHandle(size));
            _list.AddText(imFont, size, ToScreen(item.placement, run.topLeft), ToColor(color),
                          run.text.data(), run.text.data() + run.text.size());
        }
    }

    const UiSystem& _ui;
    ImDrawList& _list;
    const UiPaintContext& _context;
    float _scale = 1.0f;
};

} // namespace

void PaintUi(const UiSystem& ui, ImDrawList& list, const UiPaintContext& context) {
    Painter painter(ui, list, context);
    for (const Canvas* root : ui.GetShownRootCanvases()) {
        painter.Canvas(*root);
    }
}

bool IsStencilCommand(const ImDrawCmd& command, StencilCommand& stencil) {
    // The callback's address is the marker. For other commands the output argument is left
    // untouched.
    if (command.UserCallback != &StencilCallback) {
        return false;
    }
    const auto data = reinterpret_cast<std::intptr_t>(command.UserCallbackData);
    stencil.mode = static_cast<StencilMode>(data & ((1 << MODE_BITS) - 1));
    stencil.reference = static_cast<int>(data >> MODE_BITS);
    return true;
}

} // namespace engine
