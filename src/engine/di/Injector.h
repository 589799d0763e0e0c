#pragma once

#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Container;

// What an object's Inject method receives: resolution in the name of the object being injected,
// so that bindings limited to one injected type (WhenInjectedInto) are honoured.
class Injector {
public:
    Injector(Container& container, std::type_index target) : _container(&container), _target(target) {}

    template <class T> T& Resolve(std::string_view id = {}) const;
    template <class T> T* TryResolve(std::string_view id = {}) const;
    template <class T> std::vector<T*> ResolveAll() const;
    [[nodiscard]] Container& GetContainer() const { return *_container; }
    [[nodiscard]] std::type_index GetTarget() const { return _target; }

private:
    Container* _container;
    std::type_index _target;
};

} // namespace engine
