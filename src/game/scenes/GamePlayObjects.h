#pragma once
// The gameplay components of the game scene, built for the scene builder: the ball catalogue and
// its templates, the drop (touch input, ball controller, progress bar, finish check), the level
// set-up (design tool, object setter, previews, fog), the cameras' switcher and shaker, the sound
// and the ball icon. The builder makes the world (camera rig, floor, sky, fog, markers, canvas
// widgets) and passes it in; AddGamePlayObjects puts the components on objects of their own and
// wires the designer fields; BindGamePlayObjects binds each component in the scene's container.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Container;
class GradientSky;
class Image;
class MeshRenderer;
class Scene;
class SceneObject;
class Slider;
class Text;
class Transform;
class VirtualCamera;
} // namespace engine

namespace game {

struct Setting;
class CameraShaker;
class DesignTool;
class FallAndBreakableObjectSetter;
class FallObjectController;
class FallObjectSkinController;
class FinishController;
class FogPositionController;
class ImpactFeedback;
class MassCountImageSetter;
class NextFallObjectDecoyPlacer;
class ProgressBar;
class ShakeCamera;
class SoundController;
class SwapCameras;
class TouchInput;

// What the scene builder made that the gameplay components work on. Null pointers and empty
// lists are allowed where a component can do without (no shake camera, no sky, ...).
struct GamePlayWorld {
    engine::Camera* camera = nullptr;              // the real camera, for the taps' rays
    engine::SceneObject* startCamera = nullptr;    // object of the virtual camera during play
    engine::SceneObject* finishCamera = nullptr;   // object of the virtual camera of a won level
    engine::VirtualCamera* shakenCamera = nullptr; // the one the first contact shakes
    engine::Transform* cameraTarget = nullptr;     // what the start and finish cameras look at
    std::vector<engine::GradientSky*> skies;
    std::vector<engine::MeshRenderer*> fogRenderers;   // first material has "_FogColor"
    std::vector<engine::MeshRenderer*> floorRenderers; // second material is the floor tint
    engine::SceneObject* fog = nullptr;                // moved between the two fog markers
    engine::Transform* fogClose = nullptr;
    engine::Transform* fogFar = nullptr;
    std::vector<engine::Transform*> decoyMarkers; // one per preview of a coming level
    engine::Text* leftBallText = nullptr;         // "x 2"; its parent is the counter's panel
    engine::Slider* progressSlider = nullptr;
    engine::Text* progressText = nullptr;
    engine::Image* massImage = nullptr;
    engine::Image* massFrameImage = nullptr;
};

// Colour themes of sky, fog and floor; one entry of each per theme, as many themes as the level
// block sets' theme materials.
struct GamePlayThemes {
    std::vector<engine::Gradient> gradients;
    std::vector<glm::vec4> fogColors;
    std::vector<glm::vec4> floorColors;
    [[nodiscard]] static GamePlayThemes Default();
};

struct GamePlayObjects {
    TouchInput* touchInput = nullptr;
    FallObjectController* fallObjectController = nullptr;
    ProgressBar* progressBar = nullptr;
    FinishController* finishController = nullptr;
    FallAndBreakableObjectSetter* fallAndBreakableObjectSetter = nullptr;
    DesignTool* designTool = nullptr;
    NextFallObjectDecoyPlacer* nextFallObjectDecoyPlacer = nullptr;
    FogPositionController* fogPositionController = nullptr;
    SwapCameras* swapCameras = nullptr;
    CameraShaker* cameraShaker = nullptr;
    ShakeCamera* shakeCamera = nullptr;
    ImpactFeedback* impactFeedback = nullptr;
    SoundController* soundController = nullptr;
    MassCountImageSetter* massCountImageSetter = nullptr;
    FallObjectSkinController* fallObjectSkinController = nullptr;
};

// Reads and registers the ball catalogue (once per Resources: later calls reuse the templates),
// then builds the components under one "GamePlay" root. `setting` must outlive the scene. Throws
// std::runtime_error naming the file and field of a broken catalogue.
GamePlayObjects AddGamePlayObjects(engine::Scene& scene, const GamePlayWorld& world, const Setting& setting,
                                   const GamePlayThemes& themes = GamePlayThemes::Default());
// Binds every component of `objects` in the container, each as its own type, from its instance.
void BindGamePlayObjects(engine::Container& container, const GamePlayObjects& objects);

} // namespace game
