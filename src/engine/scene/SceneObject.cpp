/*
 * Runs the life cycle of an object's components and passes active state down the tree. Attaching a
 * component or changing the active state leads to RefreshOwn, which compares each component's
 * flags with what has already run and calls the hooks that are due. While the engine holds hooks
 * back, only the flags change, and a later RefreshTree catches up. TearDownTree ends the cycle
 * once, after which no component can be added.
 */
#include "engine/scene/SceneObject.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Room for a typical object's components (a piece has five) in one allocation.
constexpr std::size_t COMPONENTS_RESERVED = 6;
} // namespace

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : _name(std::move(name)), _engine(&engine), _scene(&scene), _transform(*this) {}

SceneObject::~SceneObject() {
    // Normally torn down already (destroy, scene unload); this covers objects freed any other way.
    if (!_tornDown) {
        TearDownTree();
    }
}

SceneObject* SceneObject::Parent() const {
    Transform* parent = _transform.GetParent();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    if (_tornDown) {
        throw std::logic_error("SceneObject '" + _name + "': cannot add a component to a destroyed object");
    }
    Component& c = *component;
    // The owner and mask are set before Register and Awake, so both meet a component that already
    // knows its object.
    c._object = this;
    c._hooks = hooks;
    if (_components.empty()) {
        _components.reserve(COMPONENTS_RESERVED);
    }
    _components.push_back(std::move(component));
    _engine->Register(c);
    if (!_engine->AreHooksHeld()) {
        RefreshOwn();
    }
}

void SceneObject::RefreshOwn() {
    // By index: a hook may add components to this object.
    for (std::size_t i = 0; i < _components.size() && !_tornDown; ++i) {
        Component& c = *_components[i];
        if (c._destroyed) {
            continue;
        }
        if (_activeInHierarchy && !c._awoken) {
            // Set before the call: if Awake adds a component, Attach runs RefreshOwn again over
            // the same list, and this one must not awake twice. _live is set ahead of its hooks
            // for the same reason.
            c._awoken = true;
            c.Awake();
            if (c._destroyed || _tornDown) {
                continue;
            }
        }
        // Worked out after Awake, which may have disabled the component or deactivated the object.
        const bool shouldLive = _activeInHierarchy && c._enabled && c._awoken;
        if (shouldLive && !c._live) {
            c._live = true;
            c.OnEnable();
            if (!c._started && !c._startQueued && !c._destroyed) {
                _engine->QueueStart(c); // starts at once when the type has no Start or frame hooks
            }
        } else if (!shouldLive && c._live) {
            c._live = false;
            c.OnDisable();
        }
    }
}

void SceneObject::RefreshTree() {
    RefreshOwn();
    for (std::size_t i = 0; i < _children.size() && !_tornDown; ++i) {
        _children[i]->RefreshTree();
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active || _tornDown) {
        return;
    }
    _activeSelf = active;
    UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
    const SceneObject* parent = Parent();
    // An object with its own flag on under an inactive parent gets true && false, so it is
    // inactive but comes back with the parent.
    const bool now = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    // Descendants depend on this object only through this flag, so when it stays the same the
    // whole subtree does too.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    if (!_engine->AreHooksHeld()) {
        RefreshOwn();
    }
    for (std::size_t i = 0; i < _children.size() && !_tornDown; ++i) {
        _children[i]->UpdateActiveInHierarchy();
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("SceneObject '" + _name + "': layer " + std::to_string(layer) +
                                " is not in 0..31");
    }
    if (layer == _layer) {
        return;
    }
    _layer = layer;
    _engine->OnLayerChanged(*this);
}

void SceneObject::TearDownTree() {
    if (_tornDown) {
        return;
    }
    // Set first, so that a nested call returns at once and Attach throws. The component list
    // therefore cannot grow during the walks below.
    _tornDown = true;
    for (auto& c : _components) {
        if (c->_live) {
            c->_live = false;
            c->OnDisable();
        }
    }
    // A second pass, so every live component here gets OnDisable before the first OnDestroy. One
    // that never awoke gets no OnDestroy, but the engine is still told to let go of it.
    for (auto& c : _components) {
        if (!c->_destroyed) {
            c->_destroyed = true;
            if (c->_awoken) {
                c->OnDestroy();
            }
            _engine->OnComponentTornDown(*c);
        }
    }
    // By index, as an OnDestroy may still create children here. Parents are torn down before their
    // children.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->TearDownTree();
    }
    _engine->OnObjectTornDown(*this);
}

// Changes only the scene pointers; the caller moves the owning unique_ptr between lists.
void SceneObject::SetSceneTree(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children) {
        child->SetSceneTree(scene);
    }
}

} // namespace engine
