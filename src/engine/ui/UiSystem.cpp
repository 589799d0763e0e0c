/*
 * Keeps the registered canvases, flattens a canvas into items in drawing order, and routes finger
 * events to Selectables. CollectCanvas serves both painting and hit testing, so the topmost hit is
 * found by reading the same list backwards. A press goes from Raycast to the graphic hit, then up
 * the hierarchy to a Selectable, and is kept in _presses until that finger lifts. Canvases and
 * press targets are held as plain pointers, so RemoveCanvas and Forget must be called before those
 * objects go away.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Passed by value down the walk, so what an object adds reaches its descendants but not its
// siblings.
struct WalkState {
    int mask = -1; // nearest enclosing mask
    // Selectables at or above the current object with the graphic they tint.
    std::vector<const Selectable*> tinters;
};

} // namespace

UiSystem::UiSystem(Engine& engine) : _engine(&engine) {}
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas again keeps its serial. Removing and re-adding it gives a new one, which
    // moves it in front of others with the same sortingOrder.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        canvas._serial = _nextSerial++;
        _canvases.push_back(&canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiSystem::GetShownRootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : _canvases) {
        if (canvas->IsRootCanvas() && canvas->IsShown()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->GetSerial() < b->GetSerial();
    });
    return roots;
}

CanvasContent UiSystem::CollectCanvas(const Canvas& root) const {
    CanvasContent content;
    // Depth first in hierarchy order, which is the drawing order.
    auto walkObject = [&](auto&& self, const SceneObject& object, const UiPlacement& placement,
                          WalkState state) -> void {
        if (!object.IsActiveInHierarchy()) {
            return;
        }
        // A disabled nested canvas hides its whole subtree. An enabled one is walked in place, so
        // its items keep their hierarchy order within the root.
        if (const auto* nested = object.GetComponent<Canvas>();
            nested && nested != &root && !nested->IsActiveAndEnabled()) {
            return;
        }
        const auto* mask = object.GetComponent<Mask>();
        int ownMask = -1;
        if (mask != nullptr && mask->IsActiveAndEnabled()) {
            ownMask = static_cast<int>(content.masks.size());
            content.masks.push_back({state.mask, object.GetTransform().GetParent(), {}});
        }
        // Selectables are gathered in a pass of their own, so one listed after its graphic on the
        // same object still tints it.
        for (const auto& component : object.GetAllComponents()) {
            if (const auto* selectable = dynamic_cast<const Selectable*>(component.get());
                selectable && selectable->IsActiveAndEnabled()) {
                state.tinters.push_back(selectable);
            }
        }
        for (const auto& component : object.GetAllComponents()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic == nullptr || !graphic->IsActiveAndEnabled()) {
                continue;
            }
            CanvasItem item;
            item.graphic = graphic;
            item.placement = placement;
            // A mask's own graphic is clipped by the mask around it, not by itself, so state.mask
            // moves on to the new mask after this object's graphics are stored.
            item.enclosingMask = state.mask;
            item.ownMask = ownMask;
            item.maskVisible = ownMask >= 0 && mask->showMaskGraphic;
            item.parent = object.GetTransform().GetParent();
            item.rootCanvas = &root;
            for (const Selectable* s : state.tinters) {
                if (s->GetTargetGraphic() == graphic) {
                    item.tint *= s->GetTint();
                }
            }
            if (ownMask >= 0) {
                content.masks[static_cast<std::size_t>(ownMask)].graphics.push_back(content.items.size());
            }
            content.items.push_back(item);
        }
        if (ownMask >= 0) {
            state.mask = ownMask;
        }
        for (const auto& child : object.GetChildren()) {
            self(self, *child, ui::PlaceChild(*child, placement), state);
        }
    };
    const SceneObject& rootObject = root.GetSceneObject();
    walkObject(walkObject, rootObject, ui::PlaceRootCanvas(root), WalkState{});
    return content;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) const {
    const auto roots = GetShownRootCanvases();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const Canvas& root = **it;
        const glm::vec2 point = root.ScreenToCanvas(screenPoint);
        // Unlike the painter, the loop below does not skip hidden mask graphics, so they can still
        // catch touches.
        const CanvasContent content = CollectCanvas(root);
        // The last drawn graphic is on top.
        for (auto item = content.items.rbegin(); item != content.items.rend(); ++item) {
            if (!item->graphic->raycastTarget) {
                continue;
            }
            const glm::vec2 local = item->placement.ToLocal(point);
            // An element scaled to zero has no usable inverse, so its local point may come out
            // infinite or NaN; it then counts as missed.
            if (!std::isfinite(local.x) || !std::isfinite(local.y) ||
                !item->graphic->HitsLocalPoint(local, item->placement)) {
                continue;
            }
            // Masks are tested in canvas space, hence point and not local. A hit that is clipped
            // away falls through to the item below.
            if (content.ClipContains(content.ClipFor(*item), point)) {
                return const_cast<Graphic*>(item->graphic);
            }
        }
    }
    return nullptr;
}

Selectable* UiSystem::ResolveTarget(const Graphic& graphic) const {
    const Canvas* root = ui::FindRootCanvas(graphic.GetSceneObject());
    const SceneObject* rootObject = root != nullptr ? &root->GetSceneObject() : nullptr;
    // The nearest enabled Selectable wins even if it is not interactable, so a press on it does
    // not pass to one further up.
    for (const Transform* t = &graphic.GetTransform(); t != nullptr; t = t->GetParent()) {
        for (const auto& component : t->GetSceneObject().GetAllComponents()) {
            if (auto* selectable = dynamic_cast<Selectable*>(component.get());
                selectable && selectable->IsActiveAndEnabled()) {
                return selectable;
            }
        }
        if (&t->GetSceneObject() == rootObject) {
            break; // nothing above the root canvas takes presses
        }
    }
    return nullptr;
}

Selectable* UiSystem::FindPressTarget(glm::vec2 screenPoint) const {
    const Graphic* graphic = Raycast(screenPoint);
    return graphic != nullptr ? ResolveTarget(*graphic) : nullptr;
}

bool UiSystem::OnPointerDown(const Finger& finger) {
    const Graphic* graphic = Raycast(finger.screenPosition);
    if (graphic == nullptr) {
        return false;
    }
    Selectable* target = ResolveTarget(*graphic);
    if (target != nullptr && !target->IsInteractable()) {
        target = nullptr; // it covers what is behind it, but does nothing
    }
    // Recorded even without a target, since the touch still counts as taken by the UI. It goes in
    // before the handler runs, so a Forget made from the handler can find it.
    _presses.push_back({finger.index, target});
    if (target != nullptr) {
        target->_pressed = true;
        target->OnPointerDown({finger.index, finger.screenPosition});
    }
    return true;
}

void UiSystem::OnPointerMove(const Finger& finger) {
    for (const auto& press : _presses) {
        if (press.fingerIndex == finger.index && press.target != nullptr && press.target->IsInteractable()) {
            press.target->OnPointerDrag({finger.index, finger.screenPosition});
        }
    }
}

void UiSystem::OnPointerUp(const Finger& finger) {
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [&](const Press& p) { return p.fingerIndex == finger.index; });
    if (it == _presses.end()) {
        return;
    }
    Selectable* target = it->target;
    // The target was copied out first because erasing invalidates the iterator, and the press is
    // already gone when the handler runs.
    _presses.erase(it);
    if (target == nullptr) {
        return;
    }
    target->_pressed = false;
    if (target->IsInteractable()) {
        // The release point is resolved afresh, so lifting over another graphic of the same
        // Selectable still counts as inside.
        const bool inside = FindPressTarget(finger.screenPosition) == target;
        target->OnPointerUp({finger.index, finger.screenPosition}, inside);
    }
}

void UiSystem::Forget(const Selectable& selectable) {
    for (auto& press : _presses) {
        if (press.target == &selectable) {
            // The entry itself stays, so the finger's lift still finds and removes it, and a
            // Forget during OnPointerMove does not disturb that loop.
            press.target = nullptr;
        }
    }
}

const Font& UiSystem::GetFont() const {
    // Created at the first request and shared by later ones.
    if (!_font) {
        _font = std::make_unique<Font>();
    }
    return *_font;
}

} // namespace engine
