/*
 * Demangles through the C++ ABI, whose malloc'd result must go back to std::free; a name that
 * cannot be demangled is returned unchanged.
 */
#include "engine/util/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

} // namespace engine
