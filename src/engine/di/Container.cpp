/*
 * Stores binding statements, turns them into objects on demand and drives those objects through
 * Initialize, Tick and Dispose. A lookup goes from ResolveRaw or ResolveAllRaw through Matches,
 * which picks statements by type, id and target, to Instance, which makes the object or returns
 * the kept one. Containers form a chain through `_parent`, and lookups that find nothing here go
 * on to the ancestors. Installers fill the statements first, then FinishInstall makes the eager
 * ones, and Initialize must run before Tick has any effect. Dispose ends ticking and runs the
 * teardowns before it disposes objects.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"

namespace engine {

namespace {

// Builds the tail of an error message, such as: type Foo with id "main" (injecting into Bar). A
// target of Container means the request came from no particular class, so that part is dropped.
std::string Describe(std::type_index type, std::string_view id, std::type_index target) {
    std::string text = "type " + TypeName(type);
    if (!id.empty()) {
        text += " with id \"" + std::string(id) + "\"";
    }
    if (target != std::type_index(typeid(Container))) {
        text += " (injecting into " + TypeName(target) + ")";
    }
    return text;
}

// Tests an object's own components before its children and stops at the first match, so a
// component on a parent wins over one further down.
bool FindInTree(SceneObject& object, const std::function<bool(Component&)>& match) {
    for (const auto& c : object.GetAllComponents()) {
        if (!c->IsDestroyed() && match(*c)) {
            return true;
        }
    }
    for (const auto& child : object.GetChildren()) {
        if (FindInTree(*child, match)) {
            return true;
        }
    }
    return false;
}

void CollectComponents(SceneObject& object, std::vector<Component*>& out) {
    for (const auto& c : object.GetAllComponents()) {
        out.push_back(c.get());
    }
    for (const auto& child : object.GetChildren()) {
        CollectComponents(*child, out);
    }
}

} // namespace

void Container::CollectInstallers(SceneObject& object, std::vector<ComponentInstaller*>& out) {
    for (const auto& c : object.GetAllComponents()) {
        if ((c->_hooks & HOOK_INSTALL_BINDINGS) != 0) {
            // The cast is unchecked: the hook bit must be set only on components that derive from
            // ComponentInstaller.
            out.push_back(static_cast<ComponentInstaller*>(c.get()));
        }
    }
    for (const auto& child : object.GetChildren()) {
        CollectInstallers(*child, out);
    }
}

Container::Container(Engine* engine, Container* parent) : _engine(engine), _parent(parent) {}

Container::~Container() {
    RunTeardowns(); // while what they refer to still exists
    // Popping from the back destroys the latest entry first, so an object can still use earlier
    // ones in its destructor. Clearing the vector would not promise that order.
    while (!_owned.empty()) {
        _owned.pop_back();
    }
}

// The child keeps a plain pointer to this container for its lookups, so it must be destroyed
// first.
std::unique_ptr<Container> Container::CreateChild() {
    return std::make_unique<Container>(_engine, this);
}

detail::Statement& Container::NewStatement() {
    // Statements live in a vector that grows while installing; builders hold indexes, not pointers.
    _statements.emplace_back();
    return _statements.back();
}

void Container::Install(Installer& installer) {
    installer._container = this;
    installer.InstallBindings();
}

void Container::InstallFrom(SceneObject& root) {
    // Gathered first: an installer may add objects and components.
    std::vector<ComponentInstaller*> installers;
    // An installer that another one adds during the loop below is not in this list and does not
    // run in this pass.
    CollectInstallers(root, installers);
    for (ComponentInstaller* installer : installers) {
        installer->_container = this;
        installer->InstallBindings();
    }
}

// Making eager objects is a step apart from installing, so a NonLazy binding may depend on one
// that a later installer adds.
void Container::FinishInstall() {
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        if (_statements[i].eager) {
            Instance(_statements[i]);
        }
    }
}

void* Container::Instance(detail::Statement& s) {
    // A statement with roles keeps its object even when transient: Initialize, Tick and Dispose
    // have to reach the same object, and Dispose finds it through `cached`.
    const bool keep = s.scope != detail::Scope::Transient || !s.roles.empty();
    // Null means "not made yet", so a cached binding whose method returned null calls that method
    // again on the next resolve.
    if (keep && s.cached != nullptr) {
        return s.cached;
    }
    // Single statements share an object when concrete type and source object agree, whatever their
    // contracts or ids. Two AsSingle bindings of Foo with no source object give one Foo;
    // FromNewComponentOn for objects a and b gives one component on each.
    const std::pair<std::type_index, const void*> singleKey{s.concrete, s.sourceKey};
    if (s.scope == detail::Scope::Single) {
        if (auto it = _singles.find(singleKey); it != _singles.end()) {
            s.cached = it->second;
            return s.cached;
        }
    }
    // Catches a loop before it overflows the stack: making A asks for B, B asks for A, and A's
    // statement is still marked.
    if (s.resolving) {
        throw std::runtime_error("Container: circular dependency while making " + TypeName(s.concrete));
    }
    s.resolving = true;
    void* made = nullptr;
    try {
        made = s.make(*this);
    } catch (...) {
        // Without this reset, a later attempt after a failed one would be reported as a circular
        // dependency.
        s.resolving = false;
        throw;
    }
    s.resolving = false;
    if (keep) {
        s.cached = made;
    }
    if (s.scope == detail::Scope::Single) {
        _singles[singleKey] = made;
    }
    return made;
}

void Container::Matches(std::type_index type, std::string_view id, std::type_index target, bool anyId,
                        std::vector<std::pair<detail::Statement*, detail::Upcast>>& out) {
    for (auto& s : _statements) {
        // An empty id is compared like any other, so a plain request does not find a binding that
        // was given an id.
        if (!anyId && s.id != id) {
            continue;
        }
        if (s.whenInjectedInto && *s.whenInjectedInto != target) {
            continue;
        }
        for (const auto& contract : s.contracts) {
            if (contract.type == type) {
                out.emplace_back(&s, contract.upcast);
            }
        }
    }
}

// The nearest container with a match wins, so a child's binding hides its parent's.
void* Container::ResolveRaw(std::type_index type, std::string_view id, std::type_index target,
                            bool optional) {
    for (Container* c = this; c != nullptr; c = c->_parent) {
        std::vector<std::pair<detail::Statement*, detail::Upcast>> found;
        c->Matches(type, id, target, false, found);
        // Only matches within one container compete. A plain binding of Foo and one with
        // WhenInjectedInto<Bar> both match when Bar asks for Foo, and that is an error: the
        // conditional one takes no precedence.
        if (found.size() > 1) {
            throw std::runtime_error("Container: more than one binding for " + Describe(type, id, target));
        }
        if (found.size() == 1) {
            // The container that holds the binding makes the object, so its dependencies are
            // looked up from there upwards and a child's bindings don't reach into it.
            return found.front().second(c->Instance(*found.front().first));
        }
    }
    // `optional` excuses a missing binding, while ambiguity and errors thrown during creation
    // still get through.
    if (optional) {
        return nullptr;
    }
    throw std::runtime_error("Container: no binding for " + Describe(type, id, target));
}

// Gathers matches from the whole chain whatever their id; here a child's binding adds to its
// parent's and hides nothing. No match gives an empty vector, not an error.
std::vector<void*> Container::ResolveAllRaw(std::type_index type, std::type_index target) {
    std::vector<Container*> chain;
    for (Container* c = this; c != nullptr; c = c->_parent) {
        chain.push_back(c);
    }
    // Ancestors first, so the result follows the order in which things were bound over the run.
    std::vector<void*> all;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        std::vector<std::pair<detail::Statement*, detail::Upcast>> found;
        (*it)->Matches(type, {}, target, true, found);
        for (auto& [statement, upcast] : found) {
            all.push_back(upcast((*it)->Instance(*statement)));
        }
    }
    return all;
}

bool Container::HasBinding(std::type_index type, std::string_view id) const {
    for (const Container* c = this; c != nullptr; c = c->_parent) {
        for (const auto& s : c->_statements) {
            // No target is known here, so bindings limited to one target don't count.
            if (s.id != id || s.whenInjectedInto) {
                continue;
            }
            for (const auto& contract : s.contracts) {
                if (contract.type == type) {
                    return true;
                }
            }
        }
    }
    return false;
}

void Container::InjectComponent(Component& component) {
    // Marked before it runs: the scene load's own pass skips what a container injected already
    // (a component made by a FromNewComponentOn binding while the scene is built).
    component._injected = true;
    // Component is polymorphic, so typeid yields the object's real class, which is what
    // WhenInjectedInto<S> is compared with.
    Injector in(*this, typeid(component));
    component.Inject(in);
}

void Container::InjectTree(SceneObject& root) {
    // Collected before injecting, so an Inject that adds components or objects doesn't disturb the
    // walk through the tree.
    std::vector<Component*> components;
    CollectComponents(root, components);
    for (Component* c : components) {
        InjectComponent(*c);
    }
}

SceneObject& Container::InstantiateTemplate(const ObjectTemplate& objectTemplate, Transform* parent) {
    if (_engine == nullptr) {
        throw std::runtime_error("Container: instantiating '" + objectTemplate.name + "' needs an engine");
    }
    return _engine->Instantiate(objectTemplate, parent, this);
}

SceneObject& Container::InstantiateTemplate(const std::string& resourcePath, Transform* parent) {
    // Checked here as well as in the overload, because the template is fetched through the engine
    // before that overload runs.
    if (_engine == nullptr) {
        throw std::runtime_error("Container: instantiating '" + resourcePath + "' needs an engine");
    }
    return InstantiateTemplate(_engine->GetResources().GetTemplate(resourcePath), parent);
}

// The type argument is unused: `match` alone decides. The result is the root object whose tree
// holds the match, not the object that carries the component.
SceneObject* Container::FindComponentOwner(std::type_index,
                                           const std::function<bool(Component&)>& match) const {
    if (_scene == nullptr) {
        return nullptr;
    }
    for (const auto& root : _scene->GetRootObjects()) {
        if (FindInTree(*root, match)) {
            return root.get();
        }
    }
    return nullptr;
}

// Makes what isn't made yet, so a binding with this role is created even without NonLazy. Objects
// come in binding order, from this container's statements and not its parents'.
std::vector<void*> Container::RoleInstances(detail::Role role) {
    std::vector<void*> instances;
    std::set<void*> seen;
    for (auto& s : _statements) {
        for (const auto& [r, upcast] : s.roles) {
            if (r == role) {
                void* instance = upcast(Instance(s));
                // Two single statements can share one object; the set keeps it from being
                // initialized or ticked twice.
                if (seen.insert(instance).second) {
                    instances.push_back(instance);
                }
            }
        }
    }
    return instances;
}

void Container::Initialize() {
    if (_initialized) {
        return;
    }
    // Set before the loop, so a nested call from some object's Initialize returns at once.
    _initialized = true;
    for (void* instance : RoleInstances(detail::Role::Initializable)) {
        static_cast<IInitializable*>(instance)->Initialize();
    }
    // Ticks run every frame: the list is made once, not searched for in every frame.
    for (void* instance : RoleInstances(detail::Role::Tickable)) {
        _tickables.push_back(static_cast<ITickable*>(instance));
    }
}

void Container::Tick() {
    if (_initialized && !_disposed) {
        for (ITickable* tickable : _tickables) {
            tickable->Tick();
        }
    }
}

void Container::AddTeardown(std::function<void()> teardown) {
    _teardowns.push_back(std::move(teardown));
}

void Container::RunTeardowns() {
    while (!_teardowns.empty()) {
        // Moved out and removed before the call, so a teardown may add another, which this loop
        // then runs too. The last one added runs first, and the destructor's call after a Dispose
        // finds none left to repeat.
        auto teardown = std::move(_teardowns.back());
        _teardowns.pop_back();
        teardown();
    }
}

void Container::Dispose() {
    if (_disposed) {
        return;
    }
    _disposed = true;
    // Routes go first: nothing is delivered to objects while they are being disposed.
    RunTeardowns();
    // Only what was made gets disposed; a lazy binding never resolved has nothing to tear down.
    // Backwards, so whatever was bound later (and may use what came before) goes first.
    std::set<void*> called;
    for (auto it = _statements.rbegin(); it != _statements.rend(); ++it) {
        auto& s = *it;
        for (const auto& [r, upcast] : s.roles) {
            // Reads `cached` directly, since going through Instance would create objects just to
            // dispose them.
            if (r == detail::Role::Disposable && s.cached != nullptr) {
                void* instance = upcast(s.cached);
                if (called.insert(instance).second) {
                    static_cast<IDisposable*>(instance)->Dispose();
                }
            }
        }
    }
}

} // namespace engine
