#pragma once
// The container's record of one binding statement; internal to the container and its builder.

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/Injector.h"
#include "engine/di/Lifecycle.h"

namespace engine {

class Container;

namespace detail {

using Upcast = void* (*)(void*);
template <class To, class From> void* UpcastTo(void* p) {
    return static_cast<void*>(static_cast<To*>(static_cast<From*>(p)));
}

enum class Scope { Transient, Cached, Single };
enum class Source { New, Instance, ComponentOn, NewComponentOn, ComponentInHierarchy, Method };
enum class Role { Initializable, Tickable, Disposable };

struct Contract {
    std::type_index type;
    Upcast upcast;
};

struct Statement {
    std::vector<Contract> contracts;
    std::type_index concrete = typeid(void);
    std::string id;
    std::optional<std::type_index> whenInjectedInto;
    Source source = Source::New;
    Scope scope = Scope::Transient;
    bool eager = false;
    const void* sourceKey = nullptr;       // the instance or object a source draws from
    std::function<void*(Container&)> make; // a pointer to the concrete type
    void* cached = nullptr;
    bool resolving = false;
    std::vector<std::pair<Role, Upcast>> roles;
};

template <class T>
concept HasInject = requires(T& t, Injector& in) {
    t.Inject(in);
};

template <class T, class... I> void AddInterfaces(Statement& s, const Interfaces<I...>*) {
    (s.contracts.push_back({typeid(I), &UpcastTo<I, T>}), ...);
}

} // namespace detail

} // namespace engine
