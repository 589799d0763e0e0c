#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Container;

// The container an installer is installed into, set by the container just before it calls
// InstallBindings; both kinds of installer hold it.
class InstalledInto {
protected:
    [[nodiscard]] Container& GetContainer() const { return *_container; }

private:
    friend class Container;
    Container* _container = nullptr;
};

// A plain installer: InstallBindings adds bindings to the container it is installed into.
class Installer : public InstalledInto {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings() = 0;
};

// An installer placed on a scene object; the scene loader runs every one of them in the scene, in
// depth-first order, before anything is injected.
class ComponentInstaller : public Component, public InstalledInto {
public:
    virtual void InstallBindings() = 0;
};

} // namespace engine
