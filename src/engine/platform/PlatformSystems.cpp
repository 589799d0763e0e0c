/*
 * Fills an engine with its platform systems, building each one only when GetSystem finds none of
 * that type. A caller can therefore put in its own beforehand, and it is kept. The sequence of the
 * blocks matters, since it is the order in which the new systems are handed to the engine.
 */
#include "engine/platform/PlatformSystems.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/debug/DebugUi.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Screen.h"

namespace engine {

void AddPlatformSystems(Engine& engine) {
    if (engine.GetSystem<Screen>() == nullptr) {
        engine.AddSystem(std::make_unique<Screen>());
    }
    if (engine.GetSystem<Input>() == nullptr) {
        engine.AddSystem(std::make_unique<Input>(engine));
    }
    if (engine.GetSystem<UiSystem>() == nullptr) {
        engine.AddSystem(std::make_unique<UiSystem>(engine));
    }
    if (engine.GetSystem<VirtualCameraSystem>() == nullptr) {
        engine.AddSystem(std::make_unique<VirtualCameraSystem>(engine));
    }
    if (engine.GetSystem<Renderer>() == nullptr) {
        engine.AddSystem(std::make_unique<Renderer>(engine));
    }
    // After the renderer: the debug windows draw over the 3D view and the canvas. After input:
    // it reads the toggle key of the frame.
    if (engine.GetSystem<DebugUi>() == nullptr) {
        engine.AddSystem(std::make_unique<DebugUi>(engine));
    }
    if (engine.GetSystem<Audio>() == nullptr) {
        engine.AddSystem(std::make_unique<Audio>(engine));
    }
    if (engine.GetSystem<Haptics>() == nullptr) {
        // Haptics keeps a pointer to this engine, so the engine must stay at its address for as
        // long as the system is used.
        engine.AddSystem(std::make_unique<Haptics>(engine));
    }
    if (engine.GetSystem<AddressOpener>() == nullptr) {
        engine.AddSystem(std::make_unique<AddressOpener>());
    }
    if (engine.GetSystem<Physics2DWorld>() == nullptr) {
        // A 2D collider looks this system up when it is enabled; one enabled earlier finds none
        // and stays unlisted until it is enabled again.
        engine.AddSystem(std::make_unique<Physics2DWorld>());
    }
}

} // namespace engine
