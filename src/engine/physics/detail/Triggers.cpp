// Triggers: the overlaps of trigger colliders with everything else, tested exactly each step,
// and the still objects the game changed, which still triggers look at again. See SimulationImpl.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// Gathers the objects of the proxies a query meets, from the broadphase or from one of its trees.
class CollectObjects : public btBroadphaseAabbCallback, public btDbvt::ICollide {
public:
    explicit CollectObjects(std::vector<const btCollisionObject*>& found) : _found(&found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        _found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        _found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    std::vector<const btCollisionObject*>* _found;
};

} // namespace

void SimulationImpl::NoteStillChange(const btCollisionObject& object) {
    const Motion motion = MotionOf(object);
    if (motion == Motion::Moving || motion == Motion::Kinematic || motion == Motion::Carried ||
        triggers.empty()) {
        return;
    }
    const ObjectKind kind = KindOf(object);
    const std::uint32_t index = RecordOf(object);
    const std::uint32_t generation =
        kind == ObjectKind::Body ? bodies[index].generation : colliders[index].generation;
    changedStill.push_back({kind, index, generation});
}

bool SimulationImpl::IsStill(const ColliderRecord& collider) const {
    if (collider.body == NONE) {
        return true;
    }
    const Motion motion = Mover(bodies[collider.body]).motion;
    return motion == Motion::Held || motion == Motion::Resting;
}

void SimulationImpl::MarkTriggersDirty(BodyRecord& body) {
    for (std::uint32_t c : body.colliders) {
        colliders[c].triggerDirty = true;
    }
    for (std::uint32_t m : body.members) {
        for (std::uint32_t c : bodies[m].colliders) {
            colliders[c].triggerDirty = true;
        }
    }
}

void SimulationImpl::UpdateTriggers() {
    // A trigger that moves tests everything near it each step. A still one (a block's volume, say)
    // only tests what sits in the broadphase's dynamic set: moving bodies and whatever the game
    // changed lately. Its overlaps with still things it did not test stay as they were, so a
    // thousand held pieces inside a still trigger cost nothing.
    events.clear();
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        const std::uint32_t triggerIndex = triggers[t];
        ColliderRecord& trigger = colliders[triggerIndex];
        const WorldShape triggerShape = ColliderWorldShape(trigger);
        const bool full = trigger.triggerDirty || !IsStill(trigger);
        const std::uint64_t pass = ++triggerPass;
        const auto consider = [&](std::uint32_t otherIndex) {
            ColliderRecord& other = colliders[otherIndex];
            other.testedStamp = pass;
            if (other.body != NONE && other.body == trigger.body) {
                return; // parts of one body never trigger each other
            }
            if (other.body == NONE && trigger.body == NONE) {
                return; // two static colliders never meet
            }
            if (!matrix.Collides(trigger.layer, other.layer)) {
                return;
            }
            if (ShapesOverlap(triggerShape, ColliderWorldShape(other))) {
                scratchOverlaps.push_back({other.sequence, HandleOfCollider(otherIndex)});
            }
        };

        scratchOverlaps.clear();
        scratchObjects.clear();
        const Aabb bounds = BoundsOf(triggerShape);
        CollectObjects collect(scratchObjects);
        if (full) {
            broadphase->aabbTest(ToBt(bounds.min), ToBt(bounds.max), collect);
        } else {
            const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(bounds.min), ToBt(bounds.max));
            broadphase->m_sets[0].collideTV(broadphase->m_sets[0].m_root, volume, collect);
            for (const StillChange& change : changedStill) {
                if (change.kind == ObjectKind::Body) {
                    const BodyRecord& body = bodies[change.index];
                    if (body.alive && body.generation == change.generation) {
                        scratchObjects.push_back(body.rigidBody.get());
                    }
                } else {
                    const ColliderRecord& collider = colliders[change.index];
                    if (collider.alive && collider.generation == change.generation && collider.staticObject) {
                        scratchObjects.push_back(collider.staticObject.get());
                    }
                }
            }
        }
        const std::uint32_t meets = matrix.LayersMeeting(trigger.layer);
        for (const btCollisionObject* object : scratchObjects) {
            if (KindOf(*object) == ObjectKind::Body && (bodies[RecordOf(*object)].solidLayers & meets) == 0) {
                continue; // none of its colliders is on a layer the trigger meets
            }
            ForEachSolidCollider(*object, consider);
        }
        // Two triggers meet once, in the list of the older one.
        for (std::size_t u = t + 1; u < triggers.size(); ++u) {
            const ColliderRecord& other = colliders[triggers[u]];
            if (full || other.triggerDirty || !IsStill(other)) {
                consider(triggers[u]);
            }
        }
        if (!full) {
            for (const Overlap& overlap : trigger.overlaps) {
                const ColliderHandle h = overlap.other;
                if (h.index < colliders.size() && colliders[h.index].alive &&
                    colliders[h.index].generation == h.generation && colliders[h.index].testedStamp != pass &&
                    IsStill(colliders[h.index])) {
                    scratchOverlaps.push_back(overlap);
                }
            }
        }
        trigger.triggerDirty = false;
        std::sort(scratchOverlaps.begin(), scratchOverlaps.end(),
                  [](const Overlap& x, const Overlap& y) { return x.sequence < y.sequence; });
        // A changed object may also sit in the dynamic tree and so be tested twice.
        scratchOverlaps.erase(
            std::unique(scratchOverlaps.begin(), scratchOverlaps.end(),
                        [](const Overlap& x, const Overlap& y) { return x.sequence == y.sequence; }),
            scratchOverlaps.end());

        // Both lists are sorted: one walk finds what ended and what began.
        const std::vector<Overlap>& old = trigger.overlaps;
        const ColliderHandle self = HandleOfCollider(triggerIndex);
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < old.size() || j < scratchOverlaps.size()) {
            if (j == scratchOverlaps.size() ||
                (i < old.size() && old[i].sequence < scratchOverlaps[j].sequence)) {
                const ColliderHandle gone = old[i].other;
                if (gone.index < colliders.size() && colliders[gone.index].alive &&
                    colliders[gone.index].generation == gone.generation) {
                    events.push_back({self, gone, false});
                }
                ++i;
            } else if (i == old.size() || scratchOverlaps[j].sequence < old[i].sequence) {
                events.push_back({self, scratchOverlaps[j].other, true});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        trigger.overlaps.swap(scratchOverlaps);
    }
    changedStill.clear();
}

void SimulationImpl::AddTrigger(std::uint32_t colliderIndex) {
    const std::uint64_t sequence = colliders[colliderIndex].sequence;
    auto at =
        std::lower_bound(triggers.begin(), triggers.end(), sequence,
                         [this](std::uint32_t t, std::uint64_t seq) { return colliders[t].sequence < seq; });
    triggers.insert(at, colliderIndex);
}

void SimulationImpl::RemoveTrigger(std::uint32_t colliderIndex) {
    triggers.erase(std::remove(triggers.begin(), triggers.end(), colliderIndex), triggers.end());
    // Freed, not just emptied: the record is reused, mostly by pieces that never fill the list, so
    // a kept buffer would stay for the rest of the run (a few KiB for every ball ever dropped).
    std::vector<Overlap>().swap(colliders[colliderIndex].overlaps);
}

} // namespace engine::physics_detail
