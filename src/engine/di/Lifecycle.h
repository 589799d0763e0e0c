#pragma once
// The three roles a container calls on the objects it binds through their interfaces (or binds
// with the role interface as the contract): Initialize once after the container is installed
// (binding order), Tick every frame while the container lives (binding order), Dispose once when
// it is torn down (reverse binding order, so later bindings go before what they use).

namespace engine {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A class lists the interfaces it is bound to by BindInterfacesTo: `using Interfaces =
// engine::Interfaces<IFoo, IBar>;`. The three roles above are found without being listed.
template <class... I> struct Interfaces {};

} // namespace engine
