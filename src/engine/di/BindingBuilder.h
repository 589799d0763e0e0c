/*
 * Records how one binding is to be made, kept and matched, as a chain of calls that each edit the
 * same detail::Statement inside the container. Nothing is created while the chain runs: the
 * From... calls store a `make` function, which Container::Instance calls when the binding is
 * resolved. The As... calls choose how long the result is kept, while WithId and WhenInjectedInto
 * narrow which requests Container::Matches accepts. To<C> switches the chain to a builder for C,
 * so source calls after it work with the concrete type.
 */
#pragma once
// The chained form of a binding statement, returned by Container::Bind and its relatives.

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/TypeName.h"

namespace engine {

// Refers to its statement by container and index, so copies of a builder edit the same statement.
// The container must outlive the builder.
template <class T> class BindingBuilder {
public:
    BindingBuilder(Container& container, std::size_t index) : _container(&container), _index(index) {}

    // The concrete type behind the contract; default is the contract type itself.
    template <class TConcrete> BindingBuilder<TConcrete> To();
    BindingBuilder& WithId(std::string id);
    BindingBuilder& FromNew();
    BindingBuilder& FromInstance(T& instance);
    BindingBuilder& FromComponentOn(SceneObject& object);
    // Adds the component on first resolve; single (one per object and type) unless an As... call
    // says otherwise.
    BindingBuilder& FromNewComponentOn(SceneObject& object);
    // The first T found in the container's scene, depth first, inactive objects included.
    BindingBuilder& FromComponentInHierarchy();
    // `method` returns an instance the container does not own.
    BindingBuilder& FromMethod(std::function<T*(Injector&)> method);
    BindingBuilder& AsTransient();
    BindingBuilder& AsCached();
    BindingBuilder& AsSingle();
    BindingBuilder& NonLazy();
    template <class S> BindingBuilder& WhenInjectedInto();

private:
    detail::Statement& Get() const;
    Container* _container;
    std::size_t _index;
};

// Looks the statement up afresh on each call. Don't hold the reference across anything that adds a
// binding, since growth of the vector can move the statement.
template <class T> detail::Statement& BindingBuilder<T>::Get() const {
    return _container->StatementAt(_index);
}

template <class T> template <class TConcrete> BindingBuilder<TConcrete> BindingBuilder<T>::To() {
    static_assert(std::is_base_of_v<T, TConcrete> || std::is_same_v<T, TConcrete>,
                  "To<C>: C must derive from the contract");
    auto& s = Get();
    for (auto& contract : s.contracts) {
        if (contract.type == std::type_index(typeid(T))) {
            // `make` returns a void* to the concrete object, and the upcast must start from that
            // same type to find T inside it. If T is a base 8 bytes into TConcrete, an object at
            // 0x1000 has to be handed out as 0x1008.
            contract.upcast = &detail::UpcastTo<T, TConcrete>;
        }
    }
    // A role keeps an upcast of its own, apart from the contract's, so it needs the same change or
    // the role calls would go through a wrong pointer.
    if constexpr (detail::IS_ROLE_INTERFACE<T>) {
        for (auto& [role, upcast] : s.roles) {
            if (role == detail::RoleOf<T>()) {
                upcast = &detail::UpcastTo<T, TConcrete>;
            }
        }
    }
    Container::SetConcrete<TConcrete>(s);
    return {*_container, _index};
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::WithId(std::string id) {
    Get().id = std::move(id);
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromNew() {
    Container::SetConcrete<T>(Get());
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromInstance(T& instance) {
    auto& s = Get();
    s.source = detail::Source::Instance;
    s.sourceKey = &instance;
    T* p = &instance;
    s.make = [p](Container&) -> void* { return p; };
    // An explicit As... call wins whichever side of the source call it stands on:
    // AsTransient().FromInstance(x) and FromInstance(x).AsTransient() both end up transient.
    if (!s.scopeSet) {
        s.scope = detail::Scope::Cached;
    }
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromComponentOn(SceneObject& object) {
    auto& s = Get();
    s.source = detail::Source::ComponentOn;
    s.sourceKey = &object;
    SceneObject* o = &object;
    // The component is looked up at resolve time, so it may be added to the object after the
    // binding is written. The object is held by plain pointer and must still exist then.
    s.make = [o](Container&) -> void* {
        T* found = o->GetComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("Container: no " + TypeName<T>() + " on object '" + o->GetName() + "'");
        }
        return found;
    };
    if (!s.scopeSet) {
        s.scope = detail::Scope::Cached;
    }
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromNewComponentOn(SceneObject& object) {
    static_assert(std::is_base_of_v<Component, T>, "FromNewComponentOn needs a component type");
    auto& s = Get();
    s.source = detail::Source::NewComponentOn;
    s.sourceKey = &object;
    SceneObject* o = &object;
    s.make = [o](Container& c) -> void* {
        T& added = o->AddComponent<T>();
        // Injection happens inside `make`, before Instance has stored the result. A component
        // whose Inject asks for this same binding therefore ends in the circular dependency error.
        c.InjectComponent(added);
        return &added;
    };
    // Each resolve of a transient binding would add another component to the object.
    if (!s.scopeSet) {
        s.scope = detail::Scope::Single;
    }
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromComponentInHierarchy() {
    auto& s = Get();
    s.source = detail::Source::ComponentInHierarchy;
    s.make = [](Container& c) -> void* {
        T* found = nullptr;
        // The lambda does the type test and keeps the component it found; the object that
        // FindComponentOwner returns is not needed. With no scene set the search finds nothing and
        // the error below is thrown.
        c.FindComponentOwner(typeid(T), [&found](Component& comp) {
            found = dynamic_cast<T*>(&comp);
            return found != nullptr;
        });
        if (found == nullptr) {
            throw std::runtime_error("Container: no " + TypeName<T>() + " in the scene's hierarchy");
        }
        return found;
    };
    if (!s.scopeSet) {
        s.scope = detail::Scope::Cached;
    }
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::FromMethod(std::function<T*(Injector&)> method) {
    auto& s = Get();
    s.source = detail::Source::Method;
    s.make = [method = std::move(method)](Container& c) -> void* {
        // typeid(Container) stands for "no particular target", the value Describe leaves out of
        // its messages.
        Injector in(c, typeid(Container));
        return method(in);
    };
    // No default scope is set here, so without an As... call a statement that is still transient
    // and has no roles runs `method` on each resolve.
    return *this;
}

template <class T> BindingBuilder<T>& BindingBuilder<T>::AsTransient() {
    auto& s = Get();
    s.scope = detail::Scope::Transient;
    s.scopeSet = true;
    return *this;
}
template <class T> BindingBuilder<T>& BindingBuilder<T>::AsCached() {
    auto& s = Get();
    s.scope = detail::Scope::Cached;
    s.scopeSet = true;
    return *this;
}
template <class T> BindingBuilder<T>& BindingBuilder<T>::AsSingle() {
    auto& s = Get();
    s.scope = detail::Scope::Single;
    s.scopeSet = true;
    return *this;
}
template <class T> BindingBuilder<T>& BindingBuilder<T>::NonLazy() {
    Get().eager = true;
    return *this;
}
template <class T> template <class S> BindingBuilder<T>& BindingBuilder<T>::WhenInjectedInto() {
    // Matches compares this type for equality, so a class derived from S does not qualify.
    Get().whenInjectedInto = std::type_index(typeid(S));
    return *this;
}

} // namespace engine
