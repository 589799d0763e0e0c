#pragma once
// Which of the per-frame hooks (and Start and Inject) a component type overrides, found at compile
// time by SceneObject::AddComponent<T>, which always makes a T. The engine keeps a list per hook
// of the components whose type overrides it, so that thousands of pieces with no per-frame work
// cost nothing per frame; Start and Inject are skipped where only the empty base would run. The
// mask also tells a scene installer from the rest without a dynamic_cast on every component.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class ComponentInstaller;
class Injector;

// The hooks the engine calls every frame or fixed step, each from a list of its own.
enum class FrameHook : std::uint8_t { FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t FRAME_HOOK_COUNT = 3;

// Bits of a component's hook mask.
inline constexpr std::uint8_t HOOK_START = 1u << 3;
inline constexpr std::uint8_t HOOK_INJECT = 1u << 4;
inline constexpr std::uint8_t HOOK_INSTALL_BINDINGS = 1u << 5; // the type is a ComponentInstaller
[[nodiscard]] constexpr std::uint8_t HookBit(FrameHook hook) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook));
}

struct ComponentHooks {
    using Hook = void (Component::*)();

    // Games override hooks in protected or private sections, where naming them from here is refused;
    // a hook that cannot be named is therefore one the type (or a base between it and Component)
    // declares again, which is an override. A hook that can be named is the base's only when the
    // pointer's class is Component itself.
    template <class T> static constexpr std::uint8_t Of() {
        std::uint8_t mask = 0;
        if constexpr (requires { &T::Start; }) {
            mask |= std::is_same_v<decltype(&T::Start), Hook> ? 0 : HOOK_START;
        } else {
            mask |= HOOK_START;
        }
        if constexpr (requires { &T::FixedUpdate; }) {
            mask |= std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : HookBit(FrameHook::FixedUpdate);
        } else {
            mask |= HookBit(FrameHook::FixedUpdate);
        }
        if constexpr (requires { &T::Update; }) {
            mask |= std::is_same_v<decltype(&T::Update), Hook> ? 0 : HookBit(FrameHook::Update);
        } else {
            mask |= HookBit(FrameHook::Update);
        }
        if constexpr (requires { &T::LateUpdate; }) {
            mask |= std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : HookBit(FrameHook::LateUpdate);
        } else {
            mask |= HookBit(FrameHook::LateUpdate);
        }
        if constexpr (requires { &T::Inject; }) {
            mask |= std::is_same_v<decltype(&T::Inject), void (Component::*)(Injector&)> ? 0 : HOOK_INJECT;
        } else {
            mask |= HOOK_INJECT;
        }
        // A T derived from ComponentInstaller has it complete; elsewhere it may stay declared only.
        if constexpr (std::is_base_of_v<ComponentInstaller, T>) {
            mask |= HOOK_INSTALL_BINDINGS;
        }
        return mask;
    }
};

} // namespace engine
