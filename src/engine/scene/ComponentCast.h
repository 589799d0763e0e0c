#pragma once
// dynamic_cast from Component to T, remembered per most-derived type. Look-ups by type walk every
// component of a tree (a block's thousands of pieces); a failed dynamic_cast compares type names
// along the whole class chain, while the answer for one most-derived type never changes: either
// no T at all, or T at a fixed offset in the object.

#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine::detail {

template <class T> T* CastComponent(Component* component) {
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0; // of T from the most-derived object, or NOT_A_T
        };
        constexpr std::ptrdiff_t NOT_A_T = std::numeric_limits<std::ptrdiff_t>::min();
        constexpr std::size_t ENTRIES = 8; // the few types a look-up of T meets in one tree
        static thread_local std::array<Entry, ENTRIES> remembered{};
        static thread_local std::size_t nextEntry = 0;

        const std::type_info* type = &typeid(*component);
        char* whole = static_cast<char*>(dynamic_cast<void*>(component));
        for (const Entry& e : remembered) {
            if (e.type == type) {
                return e.offset == NOT_A_T ? nullptr : reinterpret_cast<T*>(whole + e.offset);
            }
        }
        T* cast = dynamic_cast<T*>(component);
        remembered[nextEntry] = {type, cast != nullptr ? reinterpret_cast<char*>(cast) - whole : NOT_A_T};
        nextEntry = (nextEntry + 1) % ENTRIES;
        return cast;
    }
}

} // namespace engine::detail
