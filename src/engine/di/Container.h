#pragma once
// The injection container. Bindings map a contract type (and an optional text id) to a way of
// getting an instance; a class states what it needs in one method the container calls:
//
//     void Inject(engine::Injector& in) { _bus = &in.Resolve<SignalBus>(); }
//
// Components get it as the virtual Component::Inject. Binding statements:
//
//     c.Bind<IFoo>().To<Foo>().AsSingle();                 // one Foo per container, shared
//     c.Bind<Canvas>().WithId("SceneCanvas").FromInstance(canvas).WhenInjectedInto<MyScene>();
//     c.BindInterfacesAndSelfTo<Mediator>().AsSingle().NonLazy();
//     c.Bind<View>().FromComponentInHierarchy().AsCached();
//
// Scopes: AsTransient (a new instance per resolve; the default for FromNew and FromMethod),
// AsCached (one per statement; the default for instances and existing components), AsSingle (one
// per container for the concrete type and source, shared by every statement; the default for
// FromNewComponentOn). NonLazy creates the instance when installing ends (FinishInstall).
// Binding to interfaces, or binding one of IInitializable / ITickable / IDisposable as the
// contract (`Bind<ITickable>().To<T>()`), registers the roles; see Initialize and Dispose.
// A child container sees its parent's bindings; its own come first when both match.
// Resolving something that is not bound throws std::runtime_error naming the type and the id.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/Binding.h"
#include "engine/di/Injector.h"
#include "engine/di/Installer.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/TypeName.h"

namespace engine {

class Engine;
class Scene;
struct ObjectTemplate;
template <class T> class BindingBuilder;

class Container {
public:
    explicit Container(Engine* engine = nullptr, Container* parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    [[nodiscard]] Container* GetParent() const { return _parent; }
    [[nodiscard]] Engine* GetEngine() const { return _engine; }
    // The scene searched by FromComponentInHierarchy; null for the project container.
    [[nodiscard]] Scene* GetScene() const { return _scene; }
    void SetScene(Scene* scene) { _scene = scene; }
    [[nodiscard]] std::unique_ptr<Container> CreateChild();

    // -- binding
    template <class T> BindingBuilder<T> Bind() {
        auto& s = NewStatement();
        s.contracts.push_back({typeid(T), &detail::UpcastTo<T, T>});
        SetConcrete<T>(s);
        if constexpr (detail::IS_ROLE_INTERFACE<T>) {
            s.roles.push_back({detail::RoleOf<T>(), &detail::UpcastTo<T, T>}); // To<C> retargets it
        }
        return {*this, _statements.size() - 1};
    }
    template <class T> BindingBuilder<T> BindInterfacesTo() { return BindInterfaces<T>(false); }
    template <class T> BindingBuilder<T> BindInterfacesAndSelfTo() { return BindInterfaces<T>(true); }

    void Install(Installer& installer);
    template <class TInstaller, class... Args> void Install(Args&&... args) {
        TInstaller installer(std::forward<Args>(args)...);
        Install(installer);
    }
    // Runs the scene-object installers found under `root`, depth first.
    void InstallFrom(SceneObject& root);
    // Creates every NonLazy binding's instance, in binding order.
    void FinishInstall();

    // -- resolving (outside any injection; bindings limited to an injected type do not match)
    template <class T> T& Resolve(std::string_view id = {}) { return ResolveFor<T>(id, typeid(Container)); }
    template <class T> T* TryResolve(std::string_view id = {}) {
        return TryResolveFor<T>(id, typeid(Container));
    }
    template <class T> std::vector<T*> ResolveAll() { return ResolveAllFor<T>(typeid(Container)); }
    [[nodiscard]] bool HasBinding(std::type_index type, std::string_view id = {}) const;

    // -- building and injecting
    // A new plain object, injected, owned by this container.
    template <class T> T& Instantiate() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Own(std::move(owned));
        InjectObject(ref);
        return ref;
    }
    template <class T> void InjectObject(T& object) {
        if constexpr (detail::HasInject<T>) {
            Injector in(*this, typeid(object));
            object.Inject(in);
        }
    }
    // Runs the component's Inject and marks it injected (see Engine::InjectNew).
    void InjectComponent(Component& component);
    // Every component under `root` (included), depth first, inactive objects too.
    void InjectTree(SceneObject& root);
    // Builds the template under `parent` and injects the new tree before it wakes.
    SceneObject& InstantiateTemplate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
    SceneObject& InstantiateTemplate(const std::string& resourcePath, Transform* parent = nullptr);

    // -- roles
    // Initialize calls the initialisables in binding order and gathers the tickables that Tick
    // calls (in binding order) from then on, until Dispose; bindings added after Initialize take
    // no part in the roles.
    void Initialize();
    void Tick();
    // Runs the teardowns (last added first), then disposes what was made in REVERSE binding order:
    // a mediator bound after its services is disposed while they are still intact. Once only.
    void Dispose();
    // `teardown` runs when the container is disposed, or destroyed without having been disposed.
    // Signal routes use it to leave their bus, so nothing is delivered through a dead container.
    void AddTeardown(std::function<void()> teardown);
    [[nodiscard]] bool IsInitialized() const { return _initialized; }

    // Internal to resolution, used by Injector and BindingBuilder.
    template <class T> T& ResolveFor(std::string_view id, std::type_index target) {
        return *static_cast<T*>(ResolveRaw(typeid(T), id, target, false));
    }
    template <class T> T* TryResolveFor(std::string_view id, std::type_index target) {
        return static_cast<T*>(ResolveRaw(typeid(T), id, target, true));
    }
    template <class T> std::vector<T*> ResolveAllFor(std::type_index target) {
        std::vector<T*> all;
        for (void* p : ResolveAllRaw(typeid(T), target)) {
            all.push_back(static_cast<T*>(p));
        }
        return all;
    }
    detail::Statement& StatementAt(std::size_t index) { return _statements.at(index); }
    template <class T> void Own(std::unique_ptr<T> object) {
        _owned.emplace_back(object.release(), [](void* p) { delete static_cast<T*>(p); });
    }
    SceneObject* FindComponentOwner(std::type_index type, const std::function<bool(Component&)>& match) const;

    template <class T> static void SetConcrete(detail::Statement& s);

private:
    template <class T> BindingBuilder<T> BindInterfaces(bool self) {
        auto& s = NewStatement();
        if (self) {
            s.contracts.push_back({typeid(T), &detail::UpcastTo<T, T>});
        }
        if constexpr (requires { typename T::Interfaces; }) {
            detail::AddInterfaces<T>(s, static_cast<const typename T::Interfaces*>(nullptr));
        }
        if constexpr (std::is_base_of_v<IInitializable, T>) {
            s.contracts.push_back({typeid(IInitializable), &detail::UpcastTo<IInitializable, T>});
        }
        if constexpr (std::is_base_of_v<ITickable, T>) {
            s.contracts.push_back({typeid(ITickable), &detail::UpcastTo<ITickable, T>});
        }
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            s.contracts.push_back({typeid(IDisposable), &detail::UpcastTo<IDisposable, T>});
        }
        SetConcrete<T>(s);
        if constexpr (std::is_base_of_v<IInitializable, T>) {
            s.roles.push_back({detail::Role::Initializable, &detail::UpcastTo<IInitializable, T>});
        }
        if constexpr (std::is_base_of_v<ITickable, T>) {
            s.roles.push_back({detail::Role::Tickable, &detail::UpcastTo<ITickable, T>});
        }
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            s.roles.push_back({detail::Role::Disposable, &detail::UpcastTo<IDisposable, T>});
        }
        return {*this, _statements.size() - 1};
    }

    detail::Statement& NewStatement();
    // The installers under `object` (included), depth first, told apart by their hook mask.
    static void CollectInstallers(SceneObject& object, std::vector<ComponentInstaller*>& out);
    void* Instance(detail::Statement& s);
    void RunTeardowns();
    void* ResolveRaw(std::type_index type, std::string_view id, std::type_index target, bool optional);
    std::vector<void*> ResolveAllRaw(std::type_index type, std::type_index target);
    void Matches(std::type_index type, std::string_view id, std::type_index target, bool anyId,
                 std::vector<std::pair<detail::Statement*, detail::Upcast>>& out);
    // The role's instances in binding order, each once (an instance bound by several statements
    // is called once); lazy bindings are made here.
    std::vector<void*> RoleInstances(detail::Role role);

    Engine* _engine = nullptr;
    Container* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<detail::Statement> _statements; // binding order; never erased
    std::map<std::pair<std::type_index, const void*>, void*> _singles;
    std::vector<std::unique_ptr<void, void (*)(void*)>> _owned; // freed in reverse order
    std::vector<ITickable*> _tickables;                         // gathered when the container initialises
    std::vector<std::function<void()>> _teardowns;
    bool _initialized = false;
    bool _disposed = false;
};

// ---------------------------------------------------------------------------------------------
// Template definitions

template <class T> T& Injector::Resolve(std::string_view id) const {
    return _container->ResolveFor<T>(id, _target);
}
template <class T> T* Injector::TryResolve(std::string_view id) const {
    return _container->TryResolveFor<T>(id, _target);
}
template <class T> std::vector<T*> Injector::ResolveAll() const {
    return _container->ResolveAllFor<T>(_target);
}

template <class T> void Container::SetConcrete(detail::Statement& s) {
    s.concrete = typeid(T);
    s.source = detail::Source::New;
    s.sourceKey = nullptr;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  !std::is_base_of_v<Component, T>) {
        s.make = [](Container& c) -> void* { return &c.Instantiate<T>(); };
    } else {
        s.make = [](Container&) -> void* {
            throw std::runtime_error("Container: " + TypeName<T>() +
                                     " cannot be made with new; bind it to a source");
        };
    }
}

} // namespace engine

#include "engine/di/BindingBuilder.h"
