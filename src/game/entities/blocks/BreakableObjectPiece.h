#pragma once
// A piece of a block. While it is held in its block (layer 6) a passing gathering sphere adds the
// piece's rigid body to its list, once; a freed piece (layer 7) is never gathered again.

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BreakableObjectPiece : public engine::Component {
public:
    engine::Rigidbody* rb = nullptr;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    std::weak_ptr<const int> _gatheredBy; // the mark of the last gathering sphere that listed it
};

} // namespace game
