#pragma once
// The container's record of one binding statement; internal to the container and its builder.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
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
    bool scopeSet = false; // an As... call wins over the default scope of a source
    bool eager = false;
    const void* sourceKey = nullptr;       // the instance or object a source draws from
    std::function<void*(Container&)> make; // a pointer to the concrete type
    void* cached = nullptr;
    bool resolving = false;
    std::vector<std::pair<Role, Upcast>> roles;
};

// Binding one of the role interfaces as the contract registers that role.
template <class T>
inline constexpr bool IS_ROLE_INTERFACE =
    std::is_same_v<T, IInitializable> || std::is_same_v<T, ITickable> || std::is_same_v<T, IDisposable>;
template <class T> constexpr Role RoleOf() {
    if constexpr (std::is_same_v<T, IInitializable>) {
        return Role::Initializable;
    } else if constexpr (std::is_same_v<T, ITickable>) {
        return Role::Tickable;
    } else {
        static_assert(std::is_same_v<T, IDisposable>, "RoleOf: not a role interface");
        return Role::Disposable;
    }
}

template <class T>
concept HasInject = requires(T& t, Injector& in) {
    t.Inject(in);
};

template <class T, class... I> void AddInterfaces(Statement& s, const Interfaces<I...>*) {
    (s.contracts.push_back({typeid(I), &UpcastTo<I, T>}), ...);
}

} // namespace detail

} // namespace engine
