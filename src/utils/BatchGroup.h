#pragma once
// Static batching for a group of objects that never move: Combine merges the meshes of every mesh
// filter on this object and below into one mesh per material, placed on a new child of this object
// ("Combined Mesh"), and switches the original renderers off. The renderer then draws the whole
// group in one call per material, whatever meshes it was made of. Moving a merged part afterwards
// does not move what is drawn; move the group's root instead.

#include <cstddef>

#include "engine/scene/Component.h"

namespace utils {

class BatchGroup : public engine::Component {
public:
    BatchGroup() = default;
    explicit BatchGroup(bool startOnInit) : _startOnInit(startOnInit) {}

    bool _startOnInit = true; // combine when the component is created

    // Merges what is not merged yet; returns the number of renderers merged.
    std::size_t Combine();

protected:
    void Awake() override;
};

} // namespace utils
