/*
 * Holds the root objects of a scene, creates and finds objects in it, and moves roots in and out.
 * A new object goes into the root list or into its parent's child list, and the unique_ptr there
 * is its one owner. Destruction has two stages: teardown hooks run while the trees are still in
 * place, then the objects are freed, and the container last.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/di/Container.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int handle)
    : _engine(&engine), _name(std::move(name)), _handle(handle) {}

Scene::~Scene() {
    TearDownRoots();
    // Freed from a list of their own: a destructor that adds a root must not free it mid-walk.
    while (!_roots.empty()) {
        // The move leaves _roots empty, so a root added by a destructor lands there and the next
        // round frees it.
        auto dying = std::move(_roots);
        dying.clear();
    }
    // Component destructors have all run by now, so what the container owns outlasts them.
    _container.reset();
}

void Scene::TearDownRoots() {
    // By index and to the end of the list as it grows: an OnDestroy may create objects (debris of a
    // piece) in this scene, and those go with it.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        _roots[i]->TearDownTree();
    }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*_engine, *this, std::move(name));
    SceneObject& ref = *object;
    if (parent == nullptr) {
        _roots.push_back(std::move(object));
    } else {
        SceneObject& parentObject = parent->GetSceneObject();
        if (&parentObject.GetScene() != this) {
            throw std::logic_error("Scene '" + _name + "': parent '" + parentObject.GetName() +
                                   "' belongs to another scene");
        }
        ref._transform._parent = parent;
        // Set directly, as a new object has no components whose hooks would have to run. Under an
        // inactive parent it starts inactive, which delays Awake for components added later.
        ref._activeInHierarchy = parentObject.IsActiveInHierarchy();
        parentObject._children.push_back(std::move(object));
    }
    return ref;
}

namespace {
SceneObject* FindIn(const SceneObject& object, const std::string& name) {
    for (const auto& child : object.GetChildren()) {
        if (child->GetName() == name) {
            return child.get();
        }
        // A child's whole subtree comes before its next sibling, so a deep match under the first
        // child wins over the second child itself.
        if (SceneObject* found = FindIn(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& root : _roots) {
        if (root->GetName() == name) {
            return root.get();
        }
        if (SceneObject* found = FindIn(*root, name)) {
            return found;
        }
    }
    return nullptr;
}

void Scene::SetContainer(std::unique_ptr<Container> container) {
    _container = std::move(container);
}
std::unique_ptr<Container> Scene::TakeContainer() {
    return std::move(_container);
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&object](auto& r) { return r.get() == &object; });
    if (it == _roots.end()) {
        throw std::logic_error("Scene '" + _name + "': '" + object.GetName() + "' is not a root object");
    }
    // Moved out first, so that the erase destroys only an empty pointer.
    auto taken = std::move(*it);
    _roots.erase(it);
    return taken;
}

// An index past the end appends: 9 in a list of 3 becomes 3. The object's own scene and parent
// links are left to the caller.
void Scene::AddRoot(std::unique_ptr<SceneObject> object, std::size_t index) {
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

} // namespace engine
