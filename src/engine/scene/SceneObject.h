#pragma once
// A node of a scene: name, active flag, layer (0 to 31), tag, a Transform and the components it
// owns. Objects own their children; a root object is owned by its scene. Create objects with
// Scene::CreateObject or Engine::CreateObject, destroy them with engine::Destroy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class Engine;

class SceneObject {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] Transform& GetTransform() { return _transform; }
    [[nodiscard]] const Transform& GetTransform() const { return _transform; }
    [[nodiscard]] Engine& GetEngine() const { return *_engine; }
    [[nodiscard]] Scene& GetScene() const { return *_scene; }

    [[nodiscard]] bool IsActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] int GetLayer() const { return _layer; }
    void SetLayer(int layer); // 0 to 31; takes effect in the physics at once
    [[nodiscard]] const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // True from the moment Destroy is asked for (the object goes at the end of the frame).
    [[nodiscard]] bool IsDestroyRequested() const { return _destroyRequested; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), ComponentHooks::Of<T>());
        return ref;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = detail::CastComponent<T>(c.get()); t != nullptr && !c->_destroyed) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }

    // Depth first from this object (included); inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // This object, then its parent, and so on up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->Parent()) {
            if (includeInactive || o->_activeInHierarchy) {
                if (T* found = o->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const SceneObject* o = this; o != nullptr; o = o->Parent()) {
            if (includeInactive || o->_activeInHierarchy) {
                o->CollectOwn(found);
            }
        }
        return found;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& GetAllComponents() const {
        return _components;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& GetChildren() const { return _children; }

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class Engine;

    [[nodiscard]] SceneObject* Parent() const;
    // `hooks` are the hooks the component's type overrides (ComponentHooks::Of).
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);

    template <class T> void CollectOwn(std::vector<T*>& found) const {
        for (const auto& c : _components) {
            if (auto* t = detail::CastComponent<T>(c.get()); t != nullptr && !c->_destroyed) {
                found.push_back(t);
            }
        }
    }
    template <class T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        CollectOwn(found);
        for (const auto& child : _children) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    // Brings every component of this subtree to the state its flags ask for (Awake, OnEnable,
    // OnDisable); skipped while the engine holds hooks back during a build.
    void RefreshTree();
    void RefreshOwn();
    void UpdateActiveInHierarchy();
    // Detaches the subtree's components from the engine after running their OnDisable/OnDestroy.
    void TearDownTree();
    void SetSceneTree(Scene& scene);

    std::string _name;
    Engine* _engine = nullptr;
    Scene* _scene = nullptr;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _tornDown = false;
    std::size_t _pendingSlot = 0; // index in the engine's destroy list while _destroyRequested
};

template <class T> T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

} // namespace engine
