#pragma once
// An engine with its platform systems and a real window, its renderer drawing into the window, for
// the window tests. The renderer lets go of its GL device before the window and its context close.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace windowtest {

struct WindowedEngine {
    engine::Engine engine{WindowedOptions()};
    std::string error;
    std::unique_ptr<engine::Window> window; // null when no window could be opened: see error
    engine::Renderer* renderer = nullptr;

    WindowedEngine() {
        engine::AddPlatformSystems(engine);
        window = engine::Window::Open({}, error);
        if (window != nullptr) {
            renderer = engine.GetSystem<engine::Renderer>();
            renderer->AttachDevice(std::make_unique<engine::GlDevice>(engine.GetResources().GetAssetsDir()));
        }
    }
    ~WindowedEngine() {
        if (renderer != nullptr) {
            renderer->AttachDevice(nullptr);
        }
    }
    WindowedEngine(const WindowedEngine&) = delete;
    WindowedEngine& operator=(const WindowedEngine&) = delete;

    static engine::EngineOptions WindowedOptions() {
        engine::EngineOptions options;
        options.headless = false;
        return options;
    }
};

} // namespace windowtest
