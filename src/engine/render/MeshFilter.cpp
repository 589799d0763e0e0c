/*
 * Clears the pointer in each renderer still caching this filter, so none dangles.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

MeshFilter::~MeshFilter() {
    for (MeshRenderer* renderer : _renderers) {
        renderer->_filter = nullptr;
    }
}

} // namespace engine
