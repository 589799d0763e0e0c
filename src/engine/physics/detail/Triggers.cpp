// Triggers: the overlaps of trigger colliders with everything else, tested exactly each step,
// and the still objects the game changed, which still triggers look at again. See SimulationImpl.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// Fewer moved triggers than this test every other trigger directly; more share a grid.
constexpr std::size_t DIRECT_PAIR_LIMIT = 32;
// A trigger spanning more grid cells than this is tested against every moved trigger instead.
constexpr long MAX_TRIGGER_CELLS = 512;

bool BoundsMeet(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The pairs of triggers whose bounds meet and of which at least one is `active` (moved or
// changed): two still triggers keep the overlap they had, as still objects do. Each pair is
// (older, newer) by position. The cost grows with the triggers and the pairs found, not with
// the square of the triggers: a few active ones test all others, many share a uniform grid.
void FindTriggerPairs(const std::vector<Aabb>& bounds, const std::vector<char>& active,
                      std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    pairs.clear();
    std::vector<std::uint32_t> activeOnes;
    for (std::uint32_t p = 0; p < active.size(); ++p) {
        if (active[p] != 0) {
            activeOnes.push_back(p);
        }
    }
    const auto add = [&](std::uint32_t a, std::uint32_t p) {
        // A pair of two active triggers is found from both: keep it from the older.
        if (p == a || (active[p] != 0 && p < a) || !BoundsMeet(bounds[a], bounds[p])) {
            return;
        }
        pairs.emplace_back(std::min(a, p), std::max(a, p));
    };
    if (activeOnes.size() <= DIRECT_PAIR_LIMIT) {
        for (const std::uint32_t a : activeOnes) {
            for (std::uint32_t p = 0; p < bounds.size(); ++p) {
                add(a, p);
            }
        }
    } else {
        // Cells as large as the triggers are on average, so that each one spans a few.
        double extent = 0.0;
        for (const Aabb& box : bounds) {
            const glm::vec3 size = box.max - box.min;
            extent += std::max({size.x, size.y, size.z});
        }
        const float cell = std::max(1e-3f, static_cast<float>(extent / static_cast<double>(bounds.size())));
        const auto cellOf = [cell](float v) { return static_cast<long>(std::floor(v / cell)); };
        const auto key = [](long x, long y, long z) {
            return (static_cast<std::uint64_t>(x & 0x1fffff) << 42) |
                   (static_cast<std::uint64_t>(y & 0x1fffff) << 21) |
                   static_cast<std::uint64_t>(z & 0x1fffff);
        };
        const auto forCells = [&](const Aabb& box, const auto& visit) {
            for (long x = cellOf(box.min.x); x <= cellOf(box.max.x); ++x) {
                for (long y = cellOf(box.min.y); y <= cellOf(box.max.y); ++y) {
                    for (long z = cellOf(box.min.z); z <= cellOf(box.max.z); ++z) {
                        visit(key(x, y, z));
                    }
                }
            }
        };
        const auto cellCount = [&](const Aabb& box) {
            return (cellOf(box.max.x) - cellOf(box.min.x) + 1) * (cellOf(box.max.y) - cellOf(box.min.y) + 1) *
                   (cellOf(box.max.z) - cellOf(box.min.z) + 1);
        };
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid;
        grid.reserve(bounds.size() * 2);
        std::vector<std::uint32_t> large;
        for (std::uint32_t p = 0; p < bounds.size(); ++p) {
            if (!(cellCount(bounds[p]) <= MAX_TRIGGER_CELLS)) {
                large.push_back(p);
                continue;
            }
            forCells(bounds[p], [&](std::uint64_t k) { grid[k].push_back(p); });
        }
        std::vector<std::uint32_t> seenBy(bounds.size(), 0);
        for (const std::uint32_t a : activeOnes) {
            const auto visitOnce = [&](std::uint32_t p) {
                if (seenBy[p] != a + 1) {
                    seenBy[p] = a + 1;
                    add(a, p);
                }
            };
            if (!(cellCount(bounds[a]) <= MAX_TRIGGER_CELLS)) {
                for (std::uint32_t p = 0; p < bounds.size(); ++p) {
                    visitOnce(p);
                }
                continue;
            }
            forCells(bounds[a], [&](std::uint64_t k) {
                if (const auto found = grid.find(k); found != grid.end()) {
                    for (const std::uint32_t p : found->second) {
                        visitOnce(p);
                    }
                }
            });
            for (const std::uint32_t p : large) {
                visitOnce(p);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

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
    std::vector<Aabb> triggerBounds(triggers.size());
    std::vector<char> triggerActive(triggers.size(), 0);
    for (std::size_t t = 0; t < triggers.size(); ++t) {
        const ColliderRecord& trigger = colliders[triggers[t]];
        triggerBounds[t] = BoundsOf(ColliderWorldShape(trigger));
        triggerActive[t] = trigger.triggerDirty || !IsStill(trigger) ? 1 : 0;
    }
    FindTriggerPairs(triggerBounds, triggerActive, scratchTriggerPairs);
    std::size_t nextPair = 0;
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
        for (; nextPair < scratchTriggerPairs.size() && scratchTriggerPairs[nextPair].first == t;
             ++nextPair) {
            consider(triggers[scratchTriggerPairs[nextPair].second]);
        }
        if (!full) {
            for (const Overlap& overlap : trigger.overlaps) {
                const ColliderHandle h = overlap.other;
                if (h.index < colliders.size() && colliders[h.index].alive &&
                    colliders[h.index].generation == h.generation && colliders[h.index].testedStamp != pass &&
                    IsStill(colliders[h.index]) &&
                    // A newer trigger that changed was tested wherever its bounds now reach; not
                    // met there, it has left (it is not yet done with this pass, so still dirty).
                    !(colliders[h.index].isTrigger && colliders[h.index].triggerDirty)) {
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
