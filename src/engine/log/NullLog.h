#pragma once
// The log service's sink: it takes texts and exceptions and keeps none of them. The game's log
// service wraps it, so every call site stays in place if a real sink is ever wanted.

#include <exception>
#include <string_view>

namespace engine {

class NullLog {
public:
    void Log(std::string_view /*message*/) const {}
    void Log(const std::exception& /*exception*/) const {}
};

} // namespace engine
