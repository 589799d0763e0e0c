#pragma once
// Adds the platform systems every run has, headless or windowed, in frame order: Screen, Input,
// UiSystem, VirtualCameraSystem, Renderer, Audio, Haptics, AddressOpener. Systems the engine
// already has are left as they are. Call it once, right after creating the engine and before the
// other systems (input is then polled first each frame).

namespace engine {

class Engine;

void AddPlatformSystems(Engine& engine);

} // namespace engine
