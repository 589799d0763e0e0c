#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Container;

// A plain installer: InstallBindings adds bindings to the container it is installed into.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings() = 0;

protected:
    [[nodiscard]] Container& GetContainer() const { return *_container; }

private:
    friend class Container;
    Container* _container = nullptr;
};

// An installer placed on a scene object; the scene loader runs every one of them in the scene, in
// depth-first order, before anything is injected.
class ComponentInstaller : public Component {
public:
    virtual void InstallBindings() = 0;

protected:
    [[nodiscard]] Container& GetContainer() const { return *_container; }

private:
    friend class Container;
    Container* _container = nullptr;
};

} // namespace engine
