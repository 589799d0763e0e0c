#pragma once
// A loaded scene: its root objects and the container that composed it. The engine also keeps one
// scene of its own for objects kept across loads (see Engine::DontDestroyOnLoad).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

class Container;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(Engine& engine, std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& GetName() const { return _name; }
    // A number unique to this load of the scene (reloading a scene gives a new handle).
    [[nodiscard]] int GetHandle() const { return _handle; }
    [[nodiscard]] Engine& GetEngine() const { return *_engine; }

    // A new object under `parent`, or a new root of this scene when parent is null.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& GetRootObjects() const { return _roots; }
    // First object with this name, depth first over the whole scene (inactive ones too).
    [[nodiscard]] SceneObject* Find(const std::string& name) const;

    // The container that composed the scene; null for the engine's own scene.
    [[nodiscard]] Container* GetContainer() const { return _container.get(); }
    void SetContainer(std::unique_ptr<Container> container);
    std::unique_ptr<Container> TakeContainer();

private:
    friend class Transform;
    friend class Engine;
    friend class SceneObject;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void AddRoot(std::unique_ptr<SceneObject> object, std::size_t index);
    // Runs the teardown hooks of every root tree, including roots those hooks create.
    void TearDownRoots();

    Engine* _engine = nullptr;
    std::string _name;
    int _handle = 0;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::unique_ptr<Container> _container;
};

} // namespace engine
