/*
 * Finds where the start camera must stand for a block set's outline to have the wanted size and
 * lie between the interface bands. LateUpdate gathers the built outline, the screen size and the
 * tuning, FreeBand turns the insets into a pixel rectangle, and Frame tries pitches through a
 * Framer, which solves distance and aim by repeated projection. Inject must run before LateUpdate,
 * which reads the DesignTool resolved there. The last framed set and screen are remembered, so the
 * search runs again only when one of them changes.
 */
#include "game/entities/camera/StartCameraFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Screen.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "game/entities/camera/SetOutline.h"
#include "game/entities/play/DesignTool.h"

namespace game {

namespace {

constexpr float PITCH_STEP = 2.5f; // degrees
constexpr float NEAREST = 0.5f;    // world units from the set's centre
constexpr float FARTHEST = 500.0f;
constexpr int SEARCH_STEPS = 24;

struct Trial {
    StartCameraFraming::View view;
    engine::Rect rect;
};

class Framer {
public:
    Framer(const std::vector<glm::vec3>& outline, float pieceSize, glm::vec2 screen, float fov,
           const engine::Rect& band)
        : _outline(outline, pieceSize), _screen(screen), _fov(fov), _band(band),
          _projection(glm::perspective(glm::radians(fov), screen.x / screen.y, 0.3f, 1000.0f)) {
        // Opposite infinities let the first point set both bounds. At least one point is needed,
        // since with none the centre would be NaN; LateUpdate returns before this on an empty
        // outline.
        glm::vec3 low(INFINITY);
        glm::vec3 high(-INFINITY);
        for (const glm::vec3& p : outline) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        _centre = (low + high) * 0.5f;
    }

    // The view at `pitch` whose outline spans `width` of the screen, centred in the band.
    [[nodiscard]] Trial At(float pitch, float width) const {
        const float radians = glm::radians(pitch);
        // The view has no sideways turn: forward runs along +Z and down, about (0, -0.57, 0.82) at
        // 35 degrees, and up is perpendicular to it.
        const glm::vec3 forward(0.0f, -std::sin(radians), std::cos(radians));
        const glm::vec3 up(0.0f, std::cos(radians), std::sin(radians));
        glm::vec3 target = _centre;
        Trial trial;
        // Distance and aim depend on each other, because sliding the aim changes the perspective
        // and so the width. Each pass solves the distance again from the aim the previous one
        // corrected.
        for (int pass = 0; pass < 3; ++pass) {
            float nearD = NEAREST;
            float farD = FARTHEST;
            for (int i = 0; i < SEARCH_STEPS; ++i) {
                // The geometric mean gives near and far distances the same relative accuracy; the
                // first try is sqrt(0.5 * 500), about 15.8. A span that is too wide, or a
                // projection without width, pushes the near end out, otherwise the far end comes
                // in.
                const float d = std::sqrt(nearD * farD);
                const engine::Rect r = Project(target, forward, d);
                (r.Width() > width * _screen.x || r.Width() <= 0.0f ? nearD : farD) = d;
            }
            const float distance = farD;
            trial.view = {target, -forward * distance};
            trial.rect = Project(target, forward, distance);
            // Slide the aim so the outline sits in the middle of the band.
            const float worldPerPixel = 2.0f * distance * std::tan(glm::radians(_fov) * 0.5f) / _screen.y;
            // The aim moves against the wanted shift: to raise the outline, the aim goes down.
            // Looking along +Z, the screen's right is world -X, hence the opposite sign for x. At
            // distance 20, with 60 degrees over 1000 pixels, one pixel is about 0.023 units.
            const glm::vec2 shift = _band.Center() - trial.rect.Center();
            target -= (up * shift.y + glm::vec3(1.0f, 0.0f, 0.0f) * -shift.x) * worldPerPixel;
        }
        // View and rectangle both come from the last projection; the slide after the third pass
        // goes into neither, so they match.
        return trial;
    }

    [[nodiscard]] bool Fits(const engine::Rect& r) const {
        constexpr float SLACK = 1.0f; // pixels
        return r.min.x >= _band.min.x - SLACK && r.max.x <= _band.max.x + SLACK &&
               r.min.y >= _band.min.y - SLACK && r.max.y <= _band.max.y + SLACK;
    }
    [[nodiscard]] const engine::Rect& GetBand() const { return _band; }

private:
    [[nodiscard]] engine::Rect Project(const glm::vec3& target, const glm::vec3& forward,
                                       float distance) const {
        const glm::mat4 view = glm::lookAt(target - forward * distance, target, glm::vec3(0.0f, 1.0f, 0.0f));
        return _outline.Bounds(_projection * view, _screen);
    }

    SetOutline _outline;
    glm::vec2 _screen;
    float _fov;
    engine::Rect _band;
    glm::mat4 _projection;
    glm::vec3 _centre{0.0f};
};

} // namespace

StartCameraFraming::View StartCameraFraming::Frame(const std::vector<glm::vec3>& outline, float pieceSize,
                                                   glm::vec2 screen, float fov, const engine::Rect& band,
                                                   const Aim& aim) {
    const Framer framer(outline, pieceSize, screen, fov, band);
    // Pitches nearest the usual one first: a tall set needs a steeper look, a deep one a flatter.
    std::vector<float> pitches{aim.pitch};
    // With the default Aim the order is 35, 37.5, 32.5, 40, 30 and so on; once 15 is reached, only
    // the steeper side continues, up to 65.
    for (float step = PITCH_STEP; aim.pitch - step >= aim.minPitch || aim.pitch + step <= aim.maxPitch;
         step += PITCH_STEP) {
        if (aim.pitch + step <= aim.maxPitch) {
            pitches.push_back(aim.pitch + step);
        }
        if (aim.pitch - step >= aim.minPitch) {
            pitches.push_back(aim.pitch - step);
        }
    }
    Trial best;
    float bestShare = -1.0f;
    for (const float pitch : pitches) {
        Trial trial = framer.At(pitch, aim.width);
        if (framer.Fits(trial.rect)) {
            return trial.view;
        }
        // Narrower, as far as the least width allows, to fit the band's height and width.
        const float tall = band.Height() / std::max(trial.rect.Height(), 1.0f);
        const float wide = band.Width() / std::max(trial.rect.Width(), 1.0f);
        // Height shrinks roughly with width, so the tighter ratio scales both, with one percent to
        // spare. From a share of 0.6, a ratio of 0.95 gives 0.564, which is tried when minWidth is
        // 0.55, while 0.9 gives 0.535, which is not.
        const float narrower = aim.width * std::min(tall, wide) * 0.99f;
        if (narrower >= aim.minWidth) {
            trial = framer.At(pitch, narrower);
            if (framer.Fits(trial.rect)) {
                return trial.view;
            }
        }
        // Failing a fit, the pitch that leaves the least of the set outside the band.
        if (std::min(tall, wide) > bestShare) {
            bestShare = std::min(tall, wide);
            best = framer.At(pitch, aim.minWidth);
        }
    }
    return best.view;
}

engine::Rect StartCameraFraming::FreeBand(glm::vec2 screen) const {
    const float scale = canvas != nullptr ? canvas->GetScaleFactor() : 1.0f;
    engine::Rect band{{sideInset * scale, bottomInset * scale},
                      {screen.x - sideInset * scale, screen.y - topInset * scale}};
    // A screen too small for the bands keeps at least its middle third for the set.
    if (band.Width() < screen.x / 3.0f) {
        // With a screen 300 wide and 110 kept at each side, 80 would be left, less than a third,
        // so the band becomes 100 to 200.
        band.min.x = screen.x / 3.0f;
        band.max.x = screen.x * 2.0f / 3.0f;
    }
    if (band.Height() < screen.y / 3.0f) {
        band.min.y = screen.y / 3.0f;
        band.max.y = screen.y * 2.0f / 3.0f;
    }
    return band;
}

void StartCameraFraming::Inject(engine::Injector& in) {
    _designTool = &in.Resolve<DesignTool>();
}

void StartCameraFraming::LateUpdate() {
    if (setting == nullptr || !setting->frameBlockSet || startCamera == nullptr || target == nullptr ||
        camera == nullptr) {
        return;
    }
    BreakableObjectController* controller = _designTool->GetBreakableObjectController();
    auto* support = controller != nullptr ? controller->GetComponent<BreakableObjectSupport>() : nullptr;
    const auto* screenSystem = GetEngine().GetSystem<engine::Screen>();
    const glm::vec2 screen = screenSystem != nullptr ? screenSystem->GetSize() : camera->screenSize;
    if (support == nullptr || (support == _framedSet && screen == _framedScreen)) {
        return;
    }
    const std::vector<glm::vec3> outline = support->GetBuiltOutline();
    // Nothing is recorded as framed here, so a set without an outline yet is asked again on the
    // next frame.
    if (outline.empty()) {
        return;
    }
    Aim aim;
    aim.width = setting->frameSetWidth;
    // The limits are stretched to include the preferred value, so Frame starts inside its range
    // even if the tuning puts the least pitch above the usual one.
    aim.minWidth = std::min(setting->frameSetMinWidth, setting->frameSetWidth);
    aim.pitch = setting->framePitch;
    aim.minPitch = std::min(setting->framePitchMin, setting->framePitch);
    aim.maxPitch = std::max(setting->framePitchMax, setting->framePitch);
    // A longer lens than the scene's: less perspective, so a tall set is less tall on screen.
    startCamera->fieldOfView = setting->frameFieldOfView;
    const View view =
        Frame(outline, support->pieceSize, screen, startCamera->fieldOfView, FreeBand(screen), aim);
    target->SetPosition(view.target);
    startCamera->followOffset = view.offset;
    camera->screenSize = screen;
    _framedSet = support;
    _framedScreen = screen;
}

} // namespace game
