#pragma once
// Readable type names for error messages ("game::GameScene", not a mangled symbol).

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

std::string DemangleTypeName(const char* mangled);

inline std::string TypeName(const std::type_info& type) {
    return DemangleTypeName(type.name());
}
inline std::string TypeName(std::type_index type) {
    return DemangleTypeName(type.name());
}
template <class T> std::string TypeName() {
    return TypeName(typeid(T));
}

} // namespace engine
